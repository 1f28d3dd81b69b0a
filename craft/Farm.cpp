/*
 * Ties a crop bed to the farm's life cycle. Awake installs the harvest hook on the bed, and
 * SetActive switches the bed on, either from Start for a farm that is already built or from the
 * completion hook when assembling ends.
 */
#include "craft/Farm.h"

#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/PropFolder.h"

namespace ash {

void Farm::Awake() {
    ItemImprovement::Awake();
    RecoverableResourceProducer* bed = resourceProducer.get();
    if (!bed) {
        Debug::LogError("Farm " + gameObject()->name() + ": no crop bed (resourceProducer) set");
        return;
    }
    // the bed may outlive the farm: the hook reads the farm through a handle
    bed->action = [farm = Ref<Farm>(this)](const ProduceResource& item) {
        if (Farm* f = farm.get()) f->GetResourceProcedure(item);
    };
}

void Farm::Start() {
    ItemImprovement::Start();
    if (level > 0) SetActive();
}

void Farm::ImproveLevelWithResource(ResourceType resourceType) {
    if (level > 0 || !isShowLevelStudies) return;
    ShowConstructionSite(resourceType);
}

void Farm::OnAssemblingCompleteProcedure() {
    // AssemblingComplete has already raised the level, so the bed receives the new one, for
    // example 1 after the first build.
    SetActive();
    ItemImprovement::OnAssemblingCompleteProcedure();
}

void Farm::SetActive() {
    RecoverableResourceProducer* bed = resourceProducer.get();
    if (!bed) {
        Debug::LogError("Farm " + gameObject()->name() + ": no crop bed (resourceProducer) to switch on");
        return;
    }
    bed->SetEnable(true);
    // The level goes in before the folder call, because the prop set shown depends on it.
    bed->level = level;
    bed->SetResourceItemsFolder();
}

void Farm::GetResourceProcedure(const ProduceResource& item) {
    if (RecoverableResourceProducer* bed = resourceProducer.get()) props::HideFirstShown(bed->resourceItemsFolder.get());
}

}  // namespace ash
