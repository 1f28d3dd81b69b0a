/*
 * Owns the objects of a running scene and drives their behaviours through creation, first frame
 * and destruction. New behaviours are entered in one list sorted by execution order, awake at once
 * or when the outermost batch ends, and then wait in pendingStart_ until RunStarts. Delayed
 * destroys queue up until FlushDestroys; destroying runs the callbacks first, then clears the
 * handles, then frees the memory. Removed behaviours leave null slots that CompactBehaviours
 * closes later, so indices into the list hold until then. Version counters tell holders of cached
 * lists that these have changed.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/log/Assert.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {
// The counter is atomic, so scenes made on different threads still get distinct ids. fetch_add
// returns the old value, hence the + 1: the first scene is 1. Relaxed order is enough, because
// only uniqueness matters.
uint64_t NextSceneId() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

Scene::Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)), id_(NextSceneId()) {}

Scene::~Scene() {
    // unloading calls OnDisable / OnDestroy like any destroy, roots in order; the object
    // and behaviour lists are freed once at the end rather than searched per root
    unloading_ = true;
    // Walks a copy, as the callbacks run by DestroyNow may add or remove roots.
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->IsAlive()) DestroyNow(r);
    roots_.clear();
    objects_.clear();
    templateObjects_.clear();
}

// Marks the root above the given object, since Unload tests the flag on roots only; a whole tree
// is therefore kept or destroyed together. Null and templates are ignored.
void Scene::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->isTemplate_) return;
    while (go->transform()->parent()) go = go->transform()->parent()->gameObject();
    go->dontDestroyOnLoad_ = true;
}

// Empties the scene for a new one while keeping the marked roots, their behaviours and any delayed
// destroys still aimed at living objects. The roots are copied first because DestroyNow takes each
// destroyed one out of roots_.
void Scene::Unload(const std::string& newName) {
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->IsAlive() && !r->dontDestroyOnLoad_) DestroyNow(r);
    CompactBehaviours();
    // what was destroyed now no longer waits for a delayed destroy
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(), [](const PendingDestroy& d) { return !d.target; }),
                    destroys_.end());
    templates_.clear();
    assets_.clear();
    settings_ = nlohmann::json::object();
    name_ = newName;
    ++structureVersion_;
}

// ---- creating ----

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    ++structureVersion_;
    auto go = std::make_unique<GameObject>(this, name);
    GameObject* raw = go.get();
    raw->creationOrder_ = ++createdObjects_;
    objects_.push_back(std::move(go));
    // A running object is not hung below a template; with such a parent it becomes a root instead.
    if (parent && !parent->gameObject()->isTemplate()) {
        raw->transform_.parent_ = parent;
        raw->transform_.Touch();
        parent->children_.push_back(&raw->transform_);
        // Set directly, without RefreshActive: a new object is active itself and has no components
        // or children to notify.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

// Template objects go into neither objects_ nor roots_, so the scene's searches do not meet them,
// and isTemplate_ keeps AddComponent from registering their behaviours. A null parent makes the
// root of a template.
GameObject* Scene::CreateTemplateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(this, name);
    GameObject* raw = go.get();
    raw->isTemplate_ = true;
    templateObjects_.push_back(std::move(go));
    if (parent) {
        raw->transform_.parent_ = parent;
        raw->transform_.Touch();
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    }
    return raw;
}

// Stores only the pointer, under a name; a second template of the same name replaces the first in
// the lookup.
void Scene::AddTemplate(const std::string& name, GameObject* root) { templates_[name] = root; }

GameObject* Scene::GetTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

// Copies one object and then its children, noting each original and its copy in the map for the
// later re-pointing of references. Instantiate calls it inside a batch, so no behaviour awakes
// while the tree is half built or its references still point at the source.
GameObject* Scene::CopyTree(const GameObject* src, Transform* parent, std::map<const Object*, Object*>& map) {
    GameObject* go = CreateObject(src->name(), nullptr);
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    go->transform_.localPosition_ = src->transform_.localPosition_;
    go->transform_.localRotation_ = src->transform_.localRotation_;
    go->transform_.localScale_ = src->transform_.localScale_;
    go->transform_.Touch();
    if (parent) {
        // CreateObject was given no parent and listed the copy as a root; a child must leave that
        // list again.
        RemoveRoot(go);
        go->transform_.parent_ = parent;
        go->transform_.Touch();
        parent->children_.push_back(&go->transform_);
    }
    // Worked out before components are added, because Register reads it outside a batch. An object
    // inactive itself stays inactive whatever its parent; without a parent its own flag decides.
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    ++treeChanges_;  // tag, activity and parent were set after the object was made
    map[src] = go;
    map[&src->transform_] = &go->transform_;
    for (const auto& c : src->components_) {
        if (!c->IsAlive()) continue;
        Component* copy = go->AddComponent(c->Clone());
        map[c.get()] = copy;
    }
    for (Transform* child : src->transform_.children_) CopyTree(child->gameObject(), &go->transform_, map);
    return go;
}

GameObject* Scene::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    GameObject* go = Instantiate(original, parent);
    if (go) {
        go->transform_.SetPosition(position);
        go->transform_.SetRotation(rotation);
    }
    return go;
}

// Copies the tree, re-points its references and attaches it to the parent within one batch, so the
// creation steps see the finished tree in its place. The root is renamed, so "Crate" yields
// "Crate(Clone)". A null original is logged and gives nullptr.
GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    BeginBatch();
    std::map<const Object*, Object*> map;
    GameObject* root = CopyTree(original, nullptr, map);
    root->name_ = original->name_ + "(Clone)";
    // references inside the copied tree now point into the copy
    RefRemap remap = [&map](Object* o) -> Object* {
        // A reference to something outside the copied tree is not in the map and stays as it is,
        // so the copy shares that target with the original.
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (const auto& [from, to] : map) {
        auto* comp = dynamic_cast<Component*>(to);
        if (!comp) continue;
        for (const auto& f : comp->Type().fields)
            if (f.remap) f.remap(comp, remap);
    }
    if (parent) {
        root->transform_.SetParent(parent, false);
    }
    EndBatch();
    return root;
}

void Scene::BeginBatch() { ++batchDepth_; }

// Only the end of the outermost batch runs the creation steps: at depth 2 the first call merely
// lowers the depth to 1. They run by execution order, and equal orders keep the order in which
// they were queued.
void Scene::EndBatch() {
    ASH_ASSERT(batchDepth_ > 0, "EndBatch without its BeginBatch");
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out before any Awake runs, as an Awake may open a batch of its own and fill
    // pendingAwake_ again.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        int oa = a ? a->ExecutionOrder() : 0, ob = b ? b->ExecutionOrder() : 0;
        return oa < ob;
    });
    for (auto& r : pending) {
        Behaviour* b = r.get();
        // The queue can hold the same behaviour twice, from Register and from OnActivated; awoken_
        // lets it through once. One on an inactive object is dropped here and awakes through
        // OnActivated later.
        if (b && !b->awoken_ && b->gameObject()->activeInHierarchy()) Awaken(b);
    }
}

// Closes a batch without running the creation steps. The queue is emptied only at the outermost
// level; an inner call just lowers the depth.
void Scene::CancelBatch() {
    ASH_ASSERT(batchDepth_ > 0, "CancelBatch without its BeginBatch");
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    pendingAwake_.clear();
}

void Scene::AddRoot(GameObject* go) {
    if (!go->isTemplate_ && std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) { roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end()); }

void Scene::Register(Component* c) {
    ++structureVersion_;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    // Breaks ties between equal execution orders, so RunStarts and FirstSlotAfter follow the order
    // of registration.
    b->orderSeq_ = seq_++;
    const int order = b->ExecutionOrder();
    b->executionOrder_ = order;
    // upper_bound places the newcomer behind its equals: into orders 0, 0, 10 a new 0 goes to
    // index 2.
    auto pos = std::upper_bound(behaviours_.begin(), behaviours_.end(), b, [order](const Behaviour*, const Behaviour* x) {
        return x && order < x->ExecutionOrder();
    });
    // (a null slot left by a destroy compares as order 0; compaction removes it at frame end)
    behaviourCalls_.insert(behaviourCalls_.begin() + (pos - behaviours_.begin()), static_cast<unsigned char>(b->FrameCalls()));
    // This insert invalidates pos, so the parallel list above has to use it first. Both lists must
    // keep the same length and order.
    behaviours_.insert(pos, b);
    ++behavioursLayout_;
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(Ref<Behaviour>(b));
    } else if (c->gameObject()->activeInHierarchy()) {
        Awaken(b);
    }
}

void Scene::Awaken(Behaviour* b) {
    if (b->awoken_) return;
    // Set before Awake, so that an Awake which switches its own object off and on does not start
    // the creation step again.
    b->awoken_ = true;
    Ref<Behaviour> alive(b);
    pendingStart_.push_back(alive);
    startsMayRun_ = true;
    b->Awake();
    // Awake may have destroyed or disabled the behaviour, or OnEnable may already have run through
    // OnActivated; each case is ruled out before the call.
    if (alive && b->enabled_ && b->gameObject()->activeInHierarchy() && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void Scene::OnActivated(GameObject* go) {
    startsMayRun_ = true;
    // Walks by index, reading the size anew, because the callbacks may add components to this
    // object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b || !b->IsAlive()) continue;
        if (!b->awoken_) {
            if (batchDepth_ > 0) pendingAwake_.push_back(Ref<Behaviour>(b));
            else Awaken(b);
        } else if (b->enabled_ && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            b->OnEnable();
        }
    }
}

void Scene::OnDeactivated(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b || !b->IsAlive()) continue;
        if (b->enabledCalled_) {
            // Cleared before the call, so each OnDisable answers one OnEnable even if the callback
            // causes another deactivation.
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        // routines stop with their object's deactivation
        engine_->StopRoutinesOf(*b);
    }
}

void Scene::RunStarts() {
    // only behaviours that have had their creation step and not their first frame wait
    // here, so a frame does not walk every behaviour to find the few new ones; those
    // created by a Start run in the same pass, as they would in a walk of the whole list
    // the waiting ones are disabled or inactive; until something awakes, activates or is
    // enabled, none of them can start, and the frame skips the sort of the list
    if (!startsMayRun_) return;
    startsMayRun_ = false;  // (a Start that activates an object sets it again for the next frame)
    std::vector<Ref<Behaviour>> waiting;
    // Each round runs the behaviours that awoke during the one before. After 64 rounds the
    // remainder is kept for a later frame, so Starts that keep creating objects cannot hold the
    // frame forever.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            const Behaviour* x = a.get();
            const Behaviour* y = b.get();
            // Dead handles sort behind living ones. Then execution order decides, then
            // registration: (5, seq 1), (0, seq 9), (0, seq 4) run as seq 4, 9, 1.
            if (!x || !y) return x != nullptr && y == nullptr;
            if (x->ExecutionOrder() != y->ExecutionOrder()) return x->ExecutionOrder() < y->ExecutionOrder();
            return x->orderSeq_ < y->orderSeq_;
        });
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b || b->started_) continue;
            if (b->enabled_ && b->gameObject()->activeInHierarchy()) {
                b->started_ = true;
                b->Start();
            } else {
                waiting.push_back(r);  // disabled or inactive: its first frame comes later
            }
        }
    }
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(waiting);
}

// ---- destroying ----

void Scene::Destroy(Object* target, float delay) {
    // Nothing is destroyed yet; the request waits for FlushDestroys. At time 10 a delay of 2 is
    // due at 12, and a negative delay counts as 0. Repeated requests do no harm, as later ones
    // find their handle empty.
    if (!target || !target->IsAlive()) return;
    destroys_.push_back({engine_->time() + std::max(0.0f, delay), destroyOrder_++, Ref<Object>(target)});
}

void Scene::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->isTemplate_) return;
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(c);
    }
    CompactBehaviours();
}

void Scene::FlushDestroys(double now) {
    // Callbacks may ask for further destroys, which land in destroys_ and are examined in the next
    // round. The bound of 64 ends a chain that keeps feeding itself; what is left waits for the
    // next flush.
    for (int round = 0; round < 64; ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_) (d.due <= now + 1e-9 ? due : later).push_back(d);
        if (due.empty()) break;
        destroys_ = std::move(later);
        std::stable_sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& d : due) {
            Object* t = d.target.get();
            if (!t) continue;
            if (auto* go = dynamic_cast<GameObject*>(t)) {
                if (!go->isTemplate_) DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(t)) {
                DestroyComponentNow(c);
            }
        }
    }
    CompactBehaviours();
}

namespace {
// Lists a parent before its children, so DestroyNow can walk the result backwards to reach
// children first.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}
}  // namespace

void Scene::DestroyNow(GameObject* go) {
    if (!go->IsAlive() || go->destroyMarked_) return;
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    ++structureVersion_;
    // The whole tree is marked before the first callback: a nested DestroyNow on any of it returns
    // at once, and RefreshActive no longer sends activation callbacks for it.
    for (GameObject* g : tree) g->destroyMarked_ = true;
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b || !b->IsAlive()) continue;
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
            // A behaviour that never awoke gets no OnDestroy, just as it got no Awake.
            if (b->awoken_) b->OnDestroy();
        }
    }
    // children first, so systems never see a child whose parent is gone
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            if (!c->IsAlive()) continue;
            engine_->NotifyDestroyed(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !unloading_) {
                ForgetBehaviour(b);
            }
        }
        engine_->NotifyDestroyed(*g);
    }
    // detach the subtree
    if (Transform* p = go->transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go->transform_), sib.end());
        go->transform_.parent_ = nullptr;
        go->transform_.Touch();
    } else if (!unloading_) {  // unloading: dead roots are skipped by every search, freed at the end
        RemoveRoot(go);
    }
    // Handles are cleared for the whole tree before any memory goes, so a Ref reads as none from
    // here on.
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->Kill();
        g->transform_.Kill();
        g->Kill();
    }
    if (unloading_) return;  // freed with the whole scene
    // free
    std::vector<const GameObject*> dead(tree.begin(), tree.end());
    // Sorted by address for the binary search below, so a single pass over objects_ frees the tree
    // and leaves the rest in creation order.
    std::sort(dead.begin(), dead.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& o) {
                                      return std::binary_search(dead.begin(), dead.end(), o.get());
                                  }),
                   objects_.end());
    // Counted again, as the callbacks ran while the tree was still listed and may have led to
    // caches built in between.
    ++structureVersion_;
}

void Scene::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    ++structureVersion_;
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        ForgetBehaviour(b);
    }
    engine_->NotifyDestroyed(*c);
    c->Kill();
    auto& cs = go->components_;
    // This frees the component, so c must not be used afterwards. Its null slot in behaviours_
    // stays until the caller compacts.
    cs.erase(std::remove_if(cs.begin(), cs.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
             cs.end());
    ++structureVersion_;
}

// Closes the gaps in both parallel lists, keeping their order: A, null, B with calls 1, 0, 4
// becomes A, B with 1, 4. Slots shift, so the layout number changes and CallSlots rebuilds its
// lists.
void Scene::CompactBehaviours() {
    if (!behavioursDirty_) return;
    size_t kept = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i]) {
            behaviours_[kept] = behaviours_[i];
            behaviourCalls_[kept] = behaviourCalls_[i];
            ++kept;
        }
    if (kept != behaviours_.size()) ++behavioursLayout_;
    behaviours_.resize(kept);
    behaviourCalls_.resize(kept);
    behavioursDirty_ = false;
}

// Finds the first living behaviour past the given order and sequence, or the list's size when
// there is none. For (0, 3), (0, 7), (5, 1), asking after (0, 3) gives 1. This works even when
// inserts or compaction have shifted the slots.
size_t Scene::FirstSlotAfter(int order, long long seq) const {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        const Behaviour* b = behaviours_[i];
        if (!b) continue;
        const int o = b->executionOrder_;
        if (o > order || (o == order && b->orderSeq_ > seq)) return i;
    }
    return behaviours_.size();
}

// Returns the slots whose call bits share a bit with the mask, rebuilt only when the layout has
// changed. With bits 1, 0, 6 a mask of 2 gives slot 2. ForgetBehaviour does not change the layout,
// so a listed slot may hold null and the caller must check it.
const std::vector<uint32_t>& Scene::CallSlots(unsigned calls) {
    CallSlotList& list = callSlots_[calls & 7u];
    if (list.layout != behavioursLayout_) {
        list.slots.clear();
        for (size_t i = 0; i < behaviourCalls_.size(); ++i)
            if (behaviourCalls_[i] & calls) list.slots.push_back(static_cast<uint32_t>(i));
        list.layout = behavioursLayout_;
    }
    return list.slots;
}

void Scene::ForgetBehaviour(Behaviour* b) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i] == b) {
            // Nulled rather than erased, so the slots of a walk in progress do not move. The
            // cleared call bits keep the slot out of lists built before compaction.
            behaviours_[i] = nullptr;
            behaviourCalls_[i] = 0;
        }
    behavioursDirty_ = true;
}

// ---- finding ----

GameObject* Scene::FindByPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != head || r->destroyMarked_) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Text with a slash is taken as a path, anything else as a plain name. Only active objects count;
// among equal names the one created first wins, as objects_ keeps creation order.
GameObject* Scene::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        GameObject* g = FindByPath(nameOrPath);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyMarked_ && o->name() == nameOrPath) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyMarked_ && o->tag() == tag) return o.get();
    return nullptr;
}

// Gives the matches in creation order, or an empty list when there are none.
std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyMarked_ && o->tag() == tag) out.push_back(o.get());
    return out;
}

}  // namespace ash
