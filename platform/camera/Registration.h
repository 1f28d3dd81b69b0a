#pragma once
/// Puts the camera components (Camera, CameraGestures, CanvasScaler) into the registry
/// scene files use.

namespace ash {
class ComponentRegistry;
void RegisterCameraComponents(ComponentRegistry& registry);
}  // namespace ash
