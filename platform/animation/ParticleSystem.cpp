/*
 * Keeps running totals of emissions for the dump; a zero or negative count leaves both totals
 * unchanged.
 */
#include "platform/animation/ParticleSystem.h"

namespace ash {

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emitted_ += count;
    ++emitCalls_;
}

void ParticleSystem::DumpState(nlohmann::json& out) const {
    out["isPlaying"] = isPlaying_;
    out["emittedCount"] = emitted_;
    out["emitCalls"] = emitCalls_;
}

}  // namespace ash
