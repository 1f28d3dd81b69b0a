#include "sound/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "sound/SoundHelper.h"

namespace ash {

// SoundMusic is registered with the other managers (core/RegisterComponents.cpp)
void RegisterSoundComponents(ComponentRegistry& r) { r.Register<SoundHelper>(); }

}  // namespace ash
