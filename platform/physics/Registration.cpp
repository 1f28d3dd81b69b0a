/*
 * Each call stores a factory and field info under the class's kTypeName, so registering a type
 * again replaces its entry.
 */
#include "platform/physics/Registration.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterPhysicsComponents(ComponentRegistry& r) {
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<MeshCollider>();
    r.Register<Rigidbody>();
}

}  // namespace ash
