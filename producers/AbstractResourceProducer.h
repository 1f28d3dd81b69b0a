#pragma once
/// The base of every resource source of the scene: heaps, wrecks, trees, pallets, props
/// that recover, dropped loot, storages handing out their stock, airdrops. A producer
/// knows what it can give (its designer data), how much it has given so far and whether
/// it is available, and hands resources to a survivor one timed portion at a time. When
/// its last type runs out it switches itself off and, after its recovery time, asks the
/// subclass to recover.
///
/// Producers offer their types to the task scheduler once the saved game has loaded; the
/// scheduler keeps (type, producer) pairs of available sources for storage filling.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ISODataHandler.h"
#include "core/vocabulary/ProduceResource.h"
#include "core/vocabulary/IProducerControl.h"
#include "economy/ResourceProducerSO.h"
#include "platform/routines/Routine.h"

namespace ash {

class AbstractResourceCollector;
class ResourceManager;

class AbstractResourceProducer : public MainRefs, public ISODataHandler, public IIDExtention, public IProducerControl {
public:
    /// The portion callback: (units given now, units of the type still held).
    using ResourceCallback = std::function<void(float given, float remaining)>;

    AbstractResourceProducer() = default;
    /// A copy (a template instance) keeps the designer fields and starts with nothing given.
    AbstractResourceProducer(const AbstractResourceProducer& o);

    /// What the producer gives, its recovery time and its priority. Designer-set.
    std::shared_ptr<ResourceProducerSO> SOData;
    /// The survivor animation used while taking from this producer. Designer-set.
    CollectAnimationType animationType = CollectAnimationType::none;
    /// The survivor that has claimed this producer; none when free.
    Ref<AbstractResourceCollector> reservedCollector;
    /// Units handed out so far, per type. An entry appears (with 0) the first time a type
    /// is asked about. Saved.
    std::map<ResourceType, float> resourceGiven;
    /// Available for collecting. Designer-set initial value; saved.
    bool isEnable = false;
    /// Every output's maximum is multiplied by `level`.
    bool isMaxCountDependsOnLevel = false;
    /// Producer level; 1 after construction. Saved.
    int level = 1;
    /// Keys the save record; "0" = not saved individually.
    std::string id;

    template <class F>
    static void Describe(F& f) {
        f.Field("SOData", &AbstractResourceProducer::SOData);
        f.Field("animationType", &AbstractResourceProducer::animationType);
        f.Field("isEnable", &AbstractResourceProducer::isEnable);
        f.Field("isMaxCountDependsOnLevel", &AbstractResourceProducer::isMaxCountDependsOnLevel);
        f.Field("level", &AbstractResourceProducer::level);
        f.Field("id", &AbstractResourceProducer::id);
    }

    // ---- engine calls ----
    /// Joins the engine's producer registry (a scene object's producer only).
    void OnAttached() override;
    /// First frame: manager references; an enabled producer offers itself (SetEnable(true)).
    void Start() override;
    /// Answers "RecoverResource" (the timed call after running dry).
    bool CallMethod(std::string_view name) override;

    // ---- designer data ----
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }

    // ---- availability ----
    /// Sets isEnable. Switching on also starts a routine that waits until the saved game
    /// has loaded and then offers every output type that passes CanProduce to the
    /// scheduler (in output order). Switching off only clears the flag.
    void SetEnable(bool b) override;
    /// A shallow copy of the first output giving `t`, its maximum scaled by `level` when
    /// isMaxCountDependsOnLevel; none when no output gives `t`.
    virtual std::optional<ProduceResource> GetCurrentItem(ResourceType t);
    /// The largest portion of the first output giving `t` (not level-scaled); 0 if none.
    float GetResourceProduceCount(ResourceType t);
    /// Units of `t` still held: the (level-scaled) maximum minus what was given; 0 when
    /// the producer does not give `t`. Creates the resourceGiven entry of `t`.
    float GetRemainResourceCount(ResourceType t) override;
    /// Metres a survivor stands from the producer for `t`; 2 when it does not give `t`.
    float GetStopDistance(ResourceType t);
    /// Whether the producer can give `t` now: enabled, something left, and the tool and
    /// stock conditions of every output up to the first one giving `t` are met.
    virtual bool CanProduce(ResourceType t);

    // ---- taking ----
    /// Starts one portion of `t` for `collector`: after the output's produce time at most
    /// its produceCount (never more than is left) is given and `callback` hears
    /// (given, remaining). Several portions may run at once.
    /// @param[in] needCount  units wanted (clamped to [0, produceCount])
    virtual void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                             AbstractResourceCollector* collector);
    /// The last type ran out: hides the producer's object and switches it off.
    virtual void ResourceIsEmpty();
    /// Per portion, after the bookkeeping and before the callback; nothing here.
    /// @param[in] canGive  units given by this portion
    virtual void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) {}
    /// Called recoveryTime seconds after the producer ran dry; nothing here.
    virtual void RecoverResource() {}

    // ---- identity ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    /// id, producer class, enabled flag, level, given and remaining per output type,
    /// reserved survivor.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// The scheduler: the reference once set, else the scene's instance.
    ResourceManager* Scheduler() const;
    /// Whether the saved game has finished loading (no save manager yet: loaded).
    bool IsLoadComplete() const;
    /// Offers every output type that passes CanProduce to the scheduler.
    void OfferTypes();

private:
    Routine OfferWhenLoaded();
    Routine PortionRoutine(ProduceResource item, float needCount, ResourceCallback callback,
                           Ref<AbstractResourceCollector> collector, bool hasCollector);
};

}  // namespace ash
