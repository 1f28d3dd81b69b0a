#pragma once
/// Position, rotation and scale of a game object, local to its parent, and the parent /
/// children tree. World values are computed through the parent chain on each call.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace ash {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner), stamp_(NextStamp()) {}
    Transform(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // ---- local pose ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    /// Degrees.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = Quaternion::Euler(e);
        Touch();
    }

    // ---- world pose ----
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// The world scale, ignoring rotation skew.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Local point → world point.
    Vector3 TransformPoint(const Vector3& p) const;
    /// World point → local point.
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    /// Turns the object so that its forward axis points at `target`.
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    /// Moves under `parent` (nullptr = scene root). With `worldPositionStays` the world pose
    /// is kept (the local pose changes); without, the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    /// Moves this object to place `index` among its parent's children (clamped), which
    /// changes the order screen trees draw in (later siblings above). A root keeps its place.
    void SetSiblingIndex(int index);
    /// First among its siblings: drawn below them.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Last among its siblings: drawn above them.
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    /// A direct child by name, or a path "a/b/c" below this one; nullptr when none.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* t) const;

    // ---- change stamps ----
    /// Changes whenever the world pose may have changed: the newest change stamp along the
    /// parent chain (stamps come from one counter that only grows, so a pose read under
    /// one chain stamp is the pose as long as the chain stamp stays the same).
    uint64_t chainStamp() const {
        uint64_t s = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = t->stamp_ > s ? t->stamp_ : s;
        return s;
    }

private:
    friend class GameObject;
    friend class Scene;
    static uint64_t NextStamp();
    void Touch() { stamp_ = NextStamp(); }
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t stamp_;  ///< when the local pose or the parent last changed
    // the world pose as last worked out, under the chain stamp it was worked out at (0: none)
    mutable uint64_t positionStamp_ = 0, rotationStamp_ = 0;
    mutable Vector3 position_;
    mutable Quaternion rotation_;
};

}  // namespace ash
