#pragma once
/// A source that refills: crop beds and other props that grow back. Survivors see its
/// stock shrink (one prop hidden per unit taken); when it runs dry it only switches off
/// and keeps its props as they are, and after its recovery time it refills and shows its
/// props again. One prop set per level: the set of the producer's level is the one in use.

#include <functional>
#include <vector>

#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

class RecoverableResourceProducer : public AbstractResourceProducer {
    ASH_COMPONENT(RecoverableResourceProducer)
public:
    /// The per-portion hook that replaces the prop hiding (the farm sets it).
    using PortionAction = std::function<void(const ProduceResource& item)>;

    RecoverableResourceProducer() = default;
    /// A copy keeps the designer fields; the portion hook is not copied.
    RecoverableResourceProducer(const RecoverableResourceProducer& o)
        : AbstractResourceProducer(o), resourceItemsFolder(o.resourceItemsFolder), resourceFoldersList(o.resourceFoldersList) {}

    /// The prop set in use (its children are the visible stock).
    Ref<GameObject> resourceItemsFolder;
    /// One prop set per level (index level − 1, the last one for higher levels).
    std::vector<Ref<GameObject>> resourceFoldersList;
    /// Called per portion instead of hiding props, when set.
    PortionAction action;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("resourceItemsFolder", &RecoverableResourceProducer::resourceItemsFolder);
        f.Field("resourceFoldersList", &RecoverableResourceProducer::resourceFoldersList);
    }

    /// First frame: the producer set-up, then the prop set of the level.
    void Start() override;

    /// Hides every prop set; an enabled producer then takes the set of its level (the last
    /// set for levels beyond the list), shows it and shows the level's props.
    void SetResourceItemsFolder();
    /// When the maximum depends on the level and the producer is enabled: shows the first
    /// level × (food maximum) props of the set in use.
    void ShowLevelProps();

    /// The hook when set; otherwise one prop hidden per started unit given.
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;
    /// Only switches off: the props stay until the refill.
    void ResourceIsEmpty() override;
    /// Refill: nothing given, enabled again (offered once loaded), props shown (the
    /// level's props, or every prop of the set when the maximum does not depend on level).
    void RecoverResource() override;

    void DumpState(nlohmann::json& out) const override;
};

/// Shared by the recoverable producer and the checkpoint goods: the prop set of a level and
/// the level's props.
namespace recoverable_props {
/// @param[in,out] folder  the prop set in use (replaced by the level's set)
void SelectLevelSet(AbstractResourceProducer& producer, const std::vector<Ref<GameObject>>& sets, Ref<GameObject>& folder);
/// Shows level × (maximum of the food output) props of `folder`; logs and shows nothing
/// when the producer has no food output.
void ShowLevelProps(AbstractResourceProducer& producer, GameObject* folder);
/// The portion hook or ⌈canGive⌉ props hidden.
void OnPortion(const RecoverableResourceProducer::PortionAction& action, const ProduceResource& item, float canGive,
               GameObject* folder);
}  // namespace recoverable_props

}  // namespace ash
