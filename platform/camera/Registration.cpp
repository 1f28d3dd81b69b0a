/*
 * Registers the three camera component types with the registry it is given, which the caller owns.
 */
#include "platform/camera/Registration.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraGestures.h"
#include "platform/camera/CanvasScaler.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterCameraComponents(ComponentRegistry& r) {
    r.Register<Camera>();
    r.Register<CameraGestures>();
    r.Register<CanvasScaler>();
}

}  // namespace ash
