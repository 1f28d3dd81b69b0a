#pragma once
/// The engine's resource producers, for the survivors' producer choice: every producer
/// joins when it is attached to a scene object and leaves when it is destroyed, kept in
/// the order the scene's own search gives (object creation order, then component order).
/// Per resource type it answers the producers that may give the type: a heap, scrap pile
/// or bush whose designer data has no output of the type is left out; every other kind
/// decides by its own rules and is always listed. A producer's designer data is not
/// swapped while it is in the scene.

#include <cstdint>
#include <map>
#include <vector>

#include "core/vocabulary/Enums.h"
#include "platform/loop/Engine.h"

namespace ash {

class AbstractResourceProducer;

class ProducerRegistry : public EngineSystem {
public:
    const char* Name() const override { return "ProducerRegistry"; }

    /// The registry of `engine`, made on first use from the producers already in its
    /// scene (the registry goes with a replaced scene; kept objects come back this way).
    static ProducerRegistry& Of(Engine& engine);

    /// Joins a producer of a scene object (again: nothing changes).
    void Add(AbstractResourceProducer* producer);
    void OnComponentDestroyed(Component& c) override;

    /// The producers that may give `type`, in scene order, whose objects are active and
    /// not being destroyed: what a search of the scene's active producers gives, less
    /// those that surely cannot give the type.
    std::vector<AbstractResourceProducer*> ProducersFor(ResourceType type);
    /// The registered producers that may give `type`, in scene order, active or not (valid
    /// until the next join or leave): ProducersFor is this list less those for which
    /// InScene is false. Walking it and asking InScene spares a copy of the list.
    const std::vector<AbstractResourceProducer*>& RegisteredFor(ResourceType type);
    /// Whether a registered producer is one the scene's search of active producers finds:
    /// its object active and not being destroyed (a registered producer is alive).
    static bool InScene(const AbstractResourceProducer& producer);

    /// Whether the producer is a heap, scrap pile or bush whose designer data has no output
    /// of `type` (it would refuse the type whatever its state).
    static bool NeverGives(const AbstractResourceProducer& producer, ResourceType type);

    /// Producers registered (active or not).
    size_t size() const { return all_.size(); }

private:
    struct Entry {
        uint64_t object = 0;     ///< the object's creation order
        uint64_t component = 0;  ///< registration order (within one object: component order)
        AbstractResourceProducer* producer = nullptr;
    };
    struct TypeList {
        uint64_t version = 0;
        std::vector<AbstractResourceProducer*> producers;
    };
    std::vector<Entry> all_;  ///< sorted by (object, component)
    uint64_t registered_ = 0;
    uint64_t version_ = 1;  ///< bumped at each join and leave
    std::map<ResourceType, TypeList> byType_;
};

}  // namespace ash
