#pragma once
/// Tweens: a value (a transform's position, rotation or scale, or any float, vector or
/// colour reached through a getter and a setter) moved from where it is to a target over
/// a duration of simulated seconds, along an easing curve, with loops, a delay and
/// callbacks. Tweens advance once per frame after the behaviours' Update.
///
///   Tween::Scale(t, {1, 1.2f, 1}, 0.1f).SetLoops(2, LoopType::Yoyo);   // one squash
///   airPlaneTween = Tween::Move(plane, target, 30).SetEase(Ease::Linear)
///                       .OnComplete([this] { … });
///
/// The start value is taken when the tween starts (after its delay). A tween on a
/// transform dies silently (no callbacks) with the transform's object; a value tween dies
/// with the object given to SetTarget. A Tween is a handle: copies name the same tween,
/// and a handle to a finished or killed tween does nothing.

#include <functional>
#include <memory>

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

namespace ash {

class GameObject;
class Object;
class Transform;

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    // ---- transforms (durations in seconds; positions in world units, angles in degrees) ----
    static Tween Move(Transform* t, const Vector3& to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, const Vector3& to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    /// To world Euler angles `to`.
    static Tween Rotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, const Quaternion& to, float duration);
    /// Local scale (as set in the object's parent).
    static Tween Scale(Transform* t, const Vector3& to, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);
    /// World scale (the local scale is set so that the lossy scale reaches `to`).
    static Tween WorldScale(Transform* t, const Vector3& to, float duration);

    // ---- values ----
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& to,
                    float duration);
    static Tween ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                         float duration);
    /// Only the alpha of the colour moves.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
                         float duration);

    // ---- settings (before the tween starts; each returns the handle for chaining) ----
    /// Default OutQuad.
    Tween& SetEase(Ease ease);
    /// `loops` rounds in all (1 = play once, -1 = forever); a yoyo round trip is 2 loops.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds of simulated time before it starts.
    Tween& SetDelay(float seconds);
    /// The target is the start value plus the given one (taken when it starts).
    Tween& SetRelative(bool relative = true);
    /// The tween dies silently when this object (a game object, component or transform)
    /// is destroyed; KillAll(target) finds it.
    Tween& SetTarget(Object* target);
    /// Once, after the last loop (or when completed at once).
    Tween& OnComplete(std::function<void()> fn);
    /// After each loop.
    Tween& OnStepComplete(std::function<void()> fn);
    /// After each frame's value is applied.
    Tween& OnUpdate(std::function<void()> fn);

    // ---- control ----
    /// Jumps to the end value of the last loop and runs the callbacks (step, then
    /// completion). Has no effect on a tween that loops forever.
    void Complete();
    /// Stops it where it is; with `complete`, completes it first.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    /// Not yet finished nor killed (also while delayed or paused).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played (after the delay), over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const;
    /// One loop's duration, or all loops' (-1 for endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

    // ---- by target ----
    /// Kills every tween of `target` (or whose lifetime is tied to it); returns how many.
    static int KillAll(const Object* target, bool complete = false);
    /// Completes every tween of `target`; returns how many.
    static int CompleteAll(const Object* target);
    static bool IsTweening(const Object* target);
    /// Tweens alive in the current engine.
    static int ActiveCount();

    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace ash
