/*
 * Registers AudioSource alone; the mixer is an engine system, not a component.
 */
#include "platform/audio/Registration.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterAudioComponents(ComponentRegistry& r) { r.Register<AudioSource>(); }

}  // namespace ash
