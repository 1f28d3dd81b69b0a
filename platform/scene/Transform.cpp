/*
 * Keeps an object's local pose under an optional parent and works out world values by walking up
 * the parent chain. World position and rotation are cached per transform against the chain's
 * stamp, while world scale is multiplied afresh on each call. World setters convert into the
 * parent's space, store the local value and then call Touch. Changes of parent or sibling order
 * are also reported to the scene, which keeps the list of parentless objects.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // worked out again only when something up the chain has changed
    const uint64_t s = chainStamp();
    if (s != positionStamp_) {
        position_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = s;
    }
    return position_;
}

uint64_t Transform::NextStamp() {
    // engines may run on several threads: one counter for all keeps stamps growing
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t s = chainStamp();
    // Position and rotation have separate stamps, because reading one does not refresh the other.
    if (s != rotationStamp_) {
        rotation_ = (parent_->rotation() * localRotation_).Normalized();
        rotationStamp_ = s;
    }
    return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
    Touch();
}

// Multiplies axis by axis and ignores rotation: a local x scale of 3 under a parent scaled 2 gives
// 6.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse: ancestors first, then translation, rotation and scale. An axis
// scaled to 0 cannot be inverted and yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A loop in the chain would keep root() and IsChildOf() from ever ending.
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // no cycles
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // The world pose must be read before parent_ changes, since it is derived from the old chain.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Scene* scene = owner_->scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene) {
        scene->RemoveRoot(owner_);
    }
    parent_ = parent;
    Touch();
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->AddRoot(owner_);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scaled 2 becomes local 3; under a parent axis of 0 the
        // world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        Touch();
    }
    if (Scene* s = owner_->scene()) s->NoteTreeChanged();
    owner_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // The index counts positions with this transform already taken out: moving A to 2 in A, B, C
    // gives B, C, A. Negative values go first, too large ones last.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    const int at = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + at, this);
    if (Scene* s = owner_->scene()) s->NoteTreeChanged();
}

// Matches one level per path part and takes the first child of that name, without trying later
// namesakes. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Without this stop, npos + 1 would wrap to 0 and the path would never shrink.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

}  // namespace ash
