/*
 * Each poll searches the sector folder afresh and ends the step at the first producer that can
 * yield the resource. Without a folder the step keeps waiting.
 */
#include "tutorial/DelayForResourceEnableInSectorTutorial.h"

#include "producers/AbstractResourceProducer.h"

namespace ash {

bool DelayForResourceEnableInSectorTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    DelayForResourceEnableInSectorDataTutorial* p = As(part);
    if (!p || !p->sectorFolder) return false;
    for (AbstractResourceProducer* producer : p->sectorFolder->gameObject()->GetComponentsInChildren<AbstractResourceProducer>())
        if (producer->CanProduce(p->resourceType)) return true;
    return false;
}

}  // namespace ash
