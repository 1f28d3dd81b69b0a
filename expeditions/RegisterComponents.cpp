/*
 * Gives the caller's ComponentRegistry one Register call for each expedition component type; it
 * keeps no state of its own, so another component type here needs its own line.
 */
#include "expeditions/RegisterComponents.h"

#include "expeditions/AirPlane.h"
#include "expeditions/AirdropResource.h"
#include "expeditions/GoldenAirdropBtn.h"
#include "expeditions/GoldenAirdropResource.h"
#include "expeditions/PickupTruck.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterExpeditionComponents(ComponentRegistry& reg) {
    reg.Register<PickupTruck>();
    reg.Register<AirPlane>();
    reg.Register<AirdropResource>();
    reg.Register<GoldenAirdropResource>();
    reg.Register<GoldenAirdropBtn>();
}

}  // namespace ash
