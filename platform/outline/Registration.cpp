/*
 * Registers the Outlinable component type with the registry the caller passes in.
 */
#include "platform/outline/Registration.h"

#include "platform/outline/Outlinable.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterOutlineComponents(ComponentRegistry& r) { r.Register<Outlinable>(); }

}  // namespace ash
