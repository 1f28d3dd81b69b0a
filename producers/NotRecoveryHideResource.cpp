/*
 * Runs the base producer's start-up, then records the first output.
 */
#include "producers/NotRecoveryHideResource.h"

namespace ash {

void NotRecoveryHideResource::Start() {
    DataResourceProducer::Start();
    RecordFirstOutput();
}

}  // namespace ash
