/*
 * Empties a source visibly, hiding one prop for each portion taken, then removes the whole object.
 */
#include "producers/NotRecoveryDestroyResource.h"

#include "platform/loop/Engine.h"
#include "producers/PropFolder.h"

namespace ash {

void NotRecoveryDestroyResource::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                      AbstractResourceCollector* collector) {
    // The portion size is not used: taking 1 or 5 units hides the same single prop.
    props::HideFirstShown(resourceFolder.get());
}

void NotRecoveryDestroyResource::ResourceIsEmpty() {
    isEnable = false;
    engine().scene().Destroy(gameObject());
}

void NotRecoveryDestroyResource::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["propsShown"] = props::ShownCount(resourceFolder.get());
}

}  // namespace ash
