/*
 * Gives objects their identity and keeps a scene object's state in step with its place in the
 * tree. A changed active flag and a changed parent both end in RefreshActive, which carries the
 * effective state down the subtree and has the scene run the behaviours' callbacks. Those
 * callbacks may alter or destroy objects, so the walk holds its targets through Ref.
 */
#include "platform/scene/GameObject.h"

#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"

namespace ash {

namespace {
uint64_t gNextId = 1;
}

Object::Object() : life_(std::make_shared<LifeBlock>()), id_(gNextId++) { life_->target = this; }
// Delegates so that the copy gets its own LifeBlock and id; handles to the source never follow the
// copy.
Object::Object(const Object&) : Object() {}
Object::~Object() {
    if (life_) life_->target = nullptr;
}

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // components go before the transform they may reach
    components_.clear();
}

std::string GameObject::Path() const {
    // gather the names first and join once: prepending would copy the path at every level
    std::vector<const std::string*> names{&name_};
    // For C below B below A the length is 1 + 2 + 2 = 5, the size of "A/B/C".
    size_t length = name_.size();
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        names.push_back(&t->gameObject()->name());
        length += names.back()->size() + 1;
    }
    std::string p;
    p.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) p += '/';
        p += **it;
    }
    return p;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Register, which reads gameObject() to decide whether the behaviour awakes at
    // once.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    raw->OnAttached();
    if (!isTemplate_ && scene_) scene_->Register(raw);
    return raw;
}

void GameObject::SetTag(std::string t) {
    tag_ = std::move(t);
    if (scene_) scene_->NoteTreeChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool was = activeInHierarchy_;
    // Children take only this result from above, so an unchanged one ends the walk here.
    if (now == was) return;
    activeInHierarchy_ = now;
    if (scene_) scene_->NoteTreeChanged();
    Ref<GameObject> self(this);
    if (!isTemplate_ && scene_ && !destroyMarked_) {
        if (now) scene_->OnActivated(this);
        else scene_->OnDeactivated(this);
    }
    if (!self) return;
    auto kids = transform_.children();
    std::vector<Ref<GameObject>> refs;
    refs.reserve(kids.size());
    for (Transform* k : kids) refs.emplace_back(k->gameObject());
    for (auto& r : refs)
        if (GameObject* g = r.get(); g && g->transform_.parent() == &transform_) g->RefreshActive(activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view name) {
    bool any = false;
    // The size is read anew each turn, as a called method may add components. CallMethod stands
    // left of ||, so an earlier true does not skip the call.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && b->IsAlive()) any = b->CallMethod(name) || any;
    return any;
}

}  // namespace ash
