#pragma once
/// The running scene: every object in creation order, the root objects, the behaviours in
/// frame order, the template store, find operations, instantiation and destruction.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class Engine;

class Scene {
public:
    explicit Scene(Engine* engine, std::string name = "Scene");
    Scene(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    /// Unique per run among all scenes (a cache keyed on treeVersion() adds it, so that a
    /// later scene at the same address never passes for an earlier one).
    uint64_t id() const { return id_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Keeps `go`'s root object (and its tree) when the scene is replaced by another. The
    /// engine systems (physics, navigation, tweens) start anew with the next scene, so a
    /// kept object must not use them.
    void DontDestroyOnLoad(GameObject* go);
    /// The scene is replaced: every root object not kept is destroyed now (OnDisable,
    /// OnDestroy), the templates, designer data and settings go, and the scene takes
    /// `newName`. The engine calls it at the end of a frame.
    void Unload(const std::string& newName);
    Engine* engine() const { return engine_; }

    // ---- creating ----
    /// A new active object under `parent` (nullptr = root), at the parent's origin.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// A new object in the template store (kept outside the scene; never called by the
    /// engine). Children are added by passing a template object's transform as parent.
    GameObject* CreateTemplateObject(const std::string& name, Transform* parent = nullptr);
    /// Registers a template root under a name (also reachable as "template:Name").
    void AddTemplate(const std::string& name, GameObject* root);
    GameObject* GetTemplate(const std::string& name) const;
    const std::map<std::string, GameObject*>& templates() const { return templates_; }

    /// Copies `original` (a template or a scene object) with its children, components and
    /// designer fields; references inside the copied tree point into the copy. The copy is
    /// placed at `position`/`rotation` (world) under `parent` and its creation steps run at
    /// once (when it is active).
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Copies at the original's local pose under `parent`.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

    /// Objects created between Begin and End get their creation steps at End, in
    /// (execution order, creation order): a scene load or a template copy.
    void BeginBatch();
    void EndBatch();
    /// Ends a batch without running the creation steps (a load that failed).
    void CancelBatch();

    // ---- designer data and scene settings ----
    /// Designer data assets by kind and name (loaded with the scene; read-only for the game).
    void AddAsset(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) {
        assets_[{kind, name}] = std::move(asset);
    }
    std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) const {
        auto it = assets_.find({kind, name});
        return it == assets_.end() ? nullptr : it->second;
    }
    template <class A>
    std::shared_ptr<A> FindAsset(const std::string& name) const {
        return std::static_pointer_cast<A>(FindAsset(A::kAssetKind, name));
    }
    const std::map<std::pair<std::string, std::string>, std::shared_ptr<void>>& assets() const { return assets_; }
    /// The scene file's "settings" object (flags such as "debugMode").
    nlohmann::json& settings() { return settings_; }
    const nlohmann::json& settings() const { return settings_; }

    // ---- destroying ----
    /// Destroys the object (with its children) or the component at the end of the frame,
    /// or `delay` seconds of simulated time later.
    void Destroy(Object* target, float delay = 0.0f);
    /// Destroys now (loaders and tests; never inside engine calls of the target).
    void DestroyImmediate(Object* target);
    /// Runs the destroys that are due; the engine calls it at the end of each frame.
    void FlushDestroys(double now);

    // ---- finding ----
    /// First / all objects carrying T, in creation order; inactive ones only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& [t, c] : ComponentsOfType<T>()) {
            const GameObject* o = c->gameObject();
            if (o->destroyMarked_ || !c->IsAlive()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [t, c] : ComponentsOfType<T>()) {
            const GameObject* o = c->gameObject();
            if (o->destroyMarked_ || !c->IsAlive()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            out.push_back(t);
        }
        return out;
    }
private:
    /// Every component of class T on scene objects (active or not), in creation order of
    /// their objects. Kept per class and made again after any object or component is
    /// added or destroyed, so repeated searches do not walk the whole scene. The list is
    /// replaced on the next change: only the finds above read it, and they call nothing
    /// while they walk it.
    template <class T>
    using Matches = std::vector<std::pair<T*, const Component*>>;
    template <class T>
    const Matches<T>& ComponentsOfType() const {
        TypeCache& c = typeCache_[std::type_index(typeid(T))];
        if (c.version != structureVersion_ || !c.items) {
            auto items = std::make_shared<Matches<T>>();
            for (const auto& o : objects_) {
                if (!o->IsAlive()) continue;
                for (const auto& comp : o->components_)
                    if (auto* t = dynamic_cast<T*>(comp.get()); t && comp->IsAlive()) items->emplace_back(t, comp.get());
            }
            c.items = items;
            c.version = structureVersion_;
        }
        return *static_cast<const Matches<T>*>(c.items.get());
    }

public:
    /// Changes whenever an object or component is added to or leaves the scene.
    uint64_t structureVersion() const { return structureVersion_; }
    /// Changes whenever a search by tag, activity, parent or enabled flag may find something
    /// else: besides the structure changes above, an object (de)activated, given a tag, moved
    /// to another parent or among its siblings, a behaviour enabled or disabled. (Both
    /// counters only grow, so their sum changes whenever either does.)
    uint64_t treeVersion() const { return structureVersion_ + treeChanges_; }
    /// Called by objects, transforms and behaviours on the changes treeVersion() follows.
    void NoteTreeChanged() { ++treeChanges_; }
    /// An active object by name, or by path "A/B/C" from a root.
    GameObject* Find(const std::string& nameOrPath) const;
    /// Any object (active or not) by path "A/B/C" from a root.
    GameObject* FindByPath(const std::string& path) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    /// Every object in creation order (destroyed ones leave at the end of their frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Behaviours in frame order.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // ---- engine side ----
    void RunStarts();
    /// Calls `f` on every started, enabled behaviour of an active object whose class has
    /// code for one of the FrameCall bits in `calls`, in frame order.
    template <class F>
    void ForEachActiveBehaviour(unsigned calls, F&& f) {
        // the frame walks only the slots whose class has code for these calls. A behaviour
        // added during the pass waits for the next one (it has not started). When a call
        // reshapes the list (a behaviour added, or the list compacted by an immediate
        // destroy), the pass goes on after the behaviour just called, found by its place
        // in frame order, so every behaviour gets its one call of the pass
        const std::vector<uint32_t>& list = CallSlots(calls);
        // both buffers stay where they are until the layout changes, and then the walk ends
        const uint32_t* slots = list.data();
        const size_t count = list.size();
        Behaviour* const* all = behaviours_.data();
        const uint64_t layout = behavioursLayout_;
        for (size_t k = 0; k < count; ++k) {
            Behaviour* b = all[slots[k]];
            if (!(b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy())) continue;
            const int order = b->executionOrder_;  // (b may be gone after its call)
            const long long seq = b->orderSeq_;
            f(*b);
            if (behavioursLayout_ != layout) [[unlikely]] {
                WalkAfter(order, seq, calls, f);
                return;
            }
        }
    }
    /// The rest of a pass whose list was reshaped: the behaviours after (order, seq).
    template <class F>
    [[gnu::noinline]] void WalkAfter(int order, long long seq, unsigned calls, F& f) {
        for (size_t j = FirstSlotAfter(order, seq); j < behaviours_.size(); ++j) {
            if (!(behaviourCalls_[j] & calls)) continue;
            Behaviour* c = behaviours_[j];
            if (c && c->started_ && c->enabled_ && c->gameObject()->activeInHierarchy()) f(*c);
        }
    }
    /// Called on every behaviour (quit, focus), active or not.
    template <class F>
    void ForEachBehaviour(F&& f) {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = behaviours_[i]) f(*b);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void Register(Component* c);
    void Awaken(Behaviour* b);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CompactBehaviours();
    /// Leaves the behaviour's slot empty (compaction removes it at the end of the frame).
    void ForgetBehaviour(Behaviour* b);
    GameObject* CopyTree(const GameObject* src, Transform* parent, std::map<const Object*, Object*>& map);

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t createdObjects_ = 0;  ///< objects created so far (the next one's creation order)
    std::vector<std::unique_ptr<GameObject>> templateObjects_;
    std::map<std::string, GameObject*> templates_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<unsigned char> behaviourCalls_;  ///< FrameCalls of behaviours_[i] (0 for a freed slot)
    /// bumped when behaviours_ is inserted into or compacted (slots move)
    uint64_t behavioursLayout_ = 0;
    struct CallSlotList {
        uint64_t layout = ~0ull;
        std::vector<uint32_t> slots;  ///< indices of behaviours_ with one of the calls
    };
    CallSlotList callSlots_[8];
    const std::vector<uint32_t>& CallSlots(unsigned calls);
    /// The first slot whose behaviour comes after (order, seq) in frame order.
    size_t FirstSlotAfter(int order, long long seq) const;
    bool behavioursDirty_ = false;
    bool unloading_ = false;  ///< the scene is being torn down: lists are freed once, at the end
    long long seq_ = 0;
    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<Ref<Behaviour>> pendingStart_;  ///< awoken, first frame not yet run
    /// set when a behaviour awoke, an object became active or a behaviour was enabled:
    /// only then can one of the waiting behaviours have its first frame
    bool startsMayRun_ = false;
    struct PendingDestroy {
        double due;
        long long order;
        Ref<Object> target;
    };
    std::vector<PendingDestroy> destroys_;
    long long destroyOrder_ = 0;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> assets_;
    nlohmann::json settings_ = nlohmann::json::object();
    struct TypeCache {
        uint64_t version = 0;
        std::shared_ptr<void> items;  ///< a std::vector<T*> for the cached class
    };
    // looked up by class only, never iterated, so its order does not matter
    mutable std::unordered_map<std::type_index, TypeCache> typeCache_;
    uint64_t structureVersion_ = 1;
    uint64_t treeChanges_ = 0;
    const uint64_t id_;
};

}  // namespace ash
