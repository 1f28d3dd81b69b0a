#pragma once
/// A particle effect on a scene object. Headless, it counts what it was asked to emit
/// and whether it plays, for tests and the run dump.

#include "platform/scene/Behaviour.h"

namespace ash {

class ParticleSystem : public Behaviour {
    ASH_COMPONENT(ParticleSystem)
public:
    /// Plays on its own from the first frame.
    bool playOnAwake = false;

    template <class F>
    static void Describe(F& f) {
        f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    }

    /// Emits `count` particles at once.
    void Emit(int count);
    void Play() { isPlaying_ = true; }
    void Stop() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }
    /// Particles emitted so far.
    long long emittedCount() const { return emitted_; }
    /// Emit calls so far.
    int emitCalls() const { return emitCalls_; }

    void Awake() override { isPlaying_ = playOnAwake; }
    void DumpState(nlohmann::json& out) const override;

private:
    bool isPlaying_ = false;
    long long emitted_ = 0;
    int emitCalls_ = 0;
};

}  // namespace ash
