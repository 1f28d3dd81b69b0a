/*
 * Runs the shared life of a craft site: deliveries fill collectedList, a timer runs the
 * assembling, and completion raises the level and consumes the delivery. ReceiveResource also
 * settles the bookings of survivors on their way. StartAssembling binds and starts craftTimer,
 * FixedUpdate advances it, and its callback AssemblingComplete does the finishing steps in a fixed
 * order. Spending goes through TakeFromEntry, so counts stop at 0 and listeners hear of the
 * change. The look of a level depends on child objects found by name, so renaming them in the
 * scene changes what is shown.
 */
#include "craft/ItemImprovement.h"

#include <charconv>

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

ItemImprovement::ItemImprovement() = default;

// Events, bookings, the ghost, the tutorial action and the timer are left out of the initialiser
// list, so they start from their defaults.
ItemImprovement::ItemImprovement(const ItemImprovement& o)
    : MainRefs(o),
      ISODataHandler(o),
      IIDExtention(o),
      level(o.level),
      id(o.id),
      collectedList(o.collectedList),
      isInImproveProgress(o.isInImproveProgress) {
    // The copy's timer is its own: a callback bound to the original must never fire here.
}

// ---- engine calls ----

void ItemImprovement::Start() {
    MainRefs::Start();
    SetItemLevel(level);
    craftTimer.OnTimerReached = [this] { AssemblingComplete(); };
}

void ItemImprovement::FixedUpdate() { craftTimer.TimerUpdate(); }

// ---- levels ----

void ItemImprovement::SetItemLevel(int lvl) {
    Transform* t = transform();
    if (!t) return;
    // Hiding comes first and covers every level child, so two looks never stay visible together.
    // If no child has the wanted name, all of them remain hidden.
    for (Transform* child : t->children())
        if (child->gameObject()->name().find(kLevelNamePart) != std::string::npos) child->gameObject()->SetActive(false);
    const std::string wanted = LevelChildName(lvl);
    for (Transform* child : t->children())
        if (child->gameObject()->name() == wanted) {
            child->gameObject()->SetActive(true);
            break;
        }
}

void ItemImprovement::ImproveLevel() {
    level += 1;
    SetItemLevel(level);
}

// Each valid child overwrites the result, so children in the order "Level 1", "Level 3", "Level 2"
// give 2.
int ItemImprovement::GetLevelsCount() const {
    const Transform* t = transform();
    if (!t) return 0;
    int result = 0;
    for (const Transform* child : t->children()) {
        const std::string& name = child->gameObject()->name();
        if (name.find(kLevelNamePart) == std::string::npos) continue;
        // "Level 3": the piece after the first blank, up to the next one
        const size_t first = name.find(' ');
        if (first == std::string::npos) continue;
        const size_t second = name.find(' ', first + 1);
        // In "Level 12 b" the blanks are at 5 and 8, so the piece is 8 - 5 - 1 = 2 characters
        // long: "12". It is a view into `name` and must not outlive it.
        std::string_view piece(name.data() + first + 1, (second == std::string::npos ? name.size() : second) - first - 1);
        int value = 0;
        // Parsing must use up the whole piece: "3" passes, while "3b" stops early and is skipped
        // below.
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) continue;  // not a level child
        result = value;
    }
    return result;
}

// ---- receiving and reading ----

CollectablesItemCount* ItemImprovement::FindEntry(ResourceType type) {
    for (auto& e : collectedList)
        if (e.resourceType == type) return &e;
    return nullptr;
}

const CollectablesItemCount* ItemImprovement::FindEntry(ResourceType type) const {
    for (const auto& e : collectedList)
        if (e.resourceType == type) return &e;
    return nullptr;
}

void ItemImprovement::ReceiveResource(ResourceType resourceType, float count, bool reduceInCollectingResource) {
    // A zero or negative count leaves the ghost standing, since nothing has really arrived yet.
    if (count > 0 && ghostItem) {
        if (GameObject* g = ghostItem.get(); g->scene()) g->scene()->Destroy(g);
        ghostItem.reset();
    }
    CollectablesItemCount* entry = FindEntry(resourceType);
    if (entry) {
        entry->count += count;
    } else {
        collectedList.emplace_back(resourceType, count);
        entry = &collectedList.back();
    }
    const float newCount = entry->count;  // the hooks below may change the list
    if (reduceInCollectingResource) {
        auto it = inProcessCollectingResourcePair.find(resourceType);
        if (it != inProcessCollectingResourcePair.end()) {
            // Delivering 5 against a booking of 3 leaves 0, not -2, so a later booking doesn't
            // start in debt. The entry itself stays in the map.
            it->second -= count;
            if (it->second < 0) it->second = 0;
        }
    }
    OnReceiveResourceProcedure(resourceType, count);
    OnReceiveResource.Raise();
    // Reports the count as it stood right after this delivery: 4 held plus 3 received gives 7,
    // even if the hook or a listener has spent some since.
    OnResourceCountChanged.Raise(resourceType, newCount);
}

float ItemImprovement::GetAlreadyCollectedResource(ResourceType resourceType) const {
    const CollectablesItemCount* e = FindEntry(resourceType);
    return e ? e->count : 0.0f;
}

// ---- in-process collecting book ----

float ItemImprovement::GetInProcessCollectingResourceCount(ResourceType resourceType) const {
    auto it = inProcessCollectingResourcePair.find(resourceType);
    return it == inProcessCollectingResourcePair.end() ? 0.0f : it->second;
}

void ItemImprovement::AddInProcessCollectingResourceCount(ResourceType resourceType, float count) {
    inProcessCollectingResourcePair[resourceType] += count;  // a new entry starts at 0
}

void ItemImprovement::RemoveInProcessCollectingResourceCount(ResourceType resourceType, float count) {
    auto it = inProcessCollectingResourcePair.find(resourceType);
    if (it == inProcessCollectingResourcePair.end()) return;
    it->second -= count;
    if (it->second < 0) it->second = 0;
}

// ---- assembling ----

void ItemImprovement::StartAssembling(float time, int count) {
    // An order may start before this item's first frame (a restored request): the
    // completion must still be bound, or the item would assemble for ever.
    craftTimer.OnTimerReached = [this] { AssemblingComplete(); };
    // With a count of 0 the timer is started but stands still until IncreaseAssemblingCount is
    // called.
    craftTimer.StartTimer(time, count);
    OnAssemblingStartProcedure();
    OnAssemblingStart.Raise();
    OnAssemblingStartSendItem.Raise(this);
}

// Starting from 0, two survivors joining bring the count to 2, so the timer uses up two steps per
// physics step.
void ItemImprovement::IncreaseAssemblingCount() { craftTimer.count += 1; }

void ItemImprovement::ChangeAssemblingTime(float time) {
    craftTimer.OnTimerReached = [this] { AssemblingComplete(); };
    // The count of 1 keeps the timer moving even if no survivor has joined.
    craftTimer.StartTimer(time, 1);
}

void ItemImprovement::AssemblingComplete() {
    // The level rises before anything else, so the visual, the storage, the hook and the listeners
    // all work with the new value.
    level += 1;
    SetItemLevel(level);
    // Cleared before the events, so a listener that checks the flag finds the finished request
    // closed.
    isInImproveProgress = false;
    if (Main* m = main ? main.get() : Main::shared(*this)) m->AddItemToStorage(this, ResourceType::unknown);
    // Runs before the events: with the base hook, listeners find the delivered resources already
    // consumed. An override that still wants that must call the base, as Farm does.
    OnAssemblingCompleteProcedure();
    OnAssemblingComplete.Raise();
    OnAssemblingCompleteSendItem.Raise(this);
}

void ItemImprovement::OnAssemblingCompleteProcedure() {
    if (collectedList.empty()) return;
    // Copied before the clear, which destroys the entry it is read from. Only this one type is
    // reported, however many the list held.
    const ResourceType first = collectedList.front().resourceType;
    collectedList.clear();
    OnResourceCountChanged.Raise(first, 0.0f);
}

// ---- spending ----

void ItemImprovement::TakeFromEntry(ResourceType type, float amount) {
    CollectablesItemCount* e = FindEntry(type);
    if (!e) return;
    float rest = e->count - amount;
    // Taking 5 from 3 leaves 0. The emptied entry is kept, so the type holds its place in the list
    // and can be spent from or refilled later.
    if (rest <= 0) rest = 0;
    e->count = rest;
    OnResourceCountChanged.Raise(type, rest);
}

// `price` is written only when the result is true, so callers must check the result before using
// it.
bool ItemImprovement::PriceOf(ResourceType type, int lvl, const IScriptableObjectData* SOData, float& price) {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("ItemImprovement " + (gameObject() ? gameObject()->name() : id) +
                        ": no Main in the scene to price " + std::string(ToString(type)));
        return false;
    }
    price = m->GetCraftPrice(type, SOData, lvl, nullptr);
    return true;
}

void ItemImprovement::SpendResource(const NeedResource& item, int lvl, const IScriptableObjectData* SOData) {
    // Only the resource type of the need is used; the amount comes from the price for `lvl`, not
    // from the count stored in the need.
    SpendResource(item.collectablesItemCount.resourceType, lvl, SOData);
}

void ItemImprovement::SpendResource(ResourceType type, float count) { TakeFromEntry(type, count); }

// The third parameter selects this overload: here the number is a level to be priced, while in the
// two-parameter form it is the amount itself.
void ItemImprovement::SpendResource(ResourceType type, int lvl, const IScriptableObjectData* SOData) {
    if (!FindEntry(type)) return;  // nothing to take from, nothing to price
    float price = 0;
    if (!PriceOf(type, lvl, SOData, price)) return;
    TakeFromEntry(type, price);
}

// ---- ghost ----

void ItemImprovement::CreateGhost(const GameObject* ghostTemplate) {
    if (!ghostTemplate || level > 0 || !gameObject()) return;
    // a second ghost replaces the first rather than leaving it standing for good
    if (GameObject* old = ghostItem.get()) old->scene()->Destroy(old);
    // Takes the item's position but not its rotation: the ghost stands unrotated however the item
    // is turned.
    ghostItem = gameObject()->scene()->Instantiate(ghostTemplate, transform()->position(), Quaternion::identity());
}

// ---- hooks and identity ----

void ItemImprovement::OnItemClick() {
    if (actionTutorial) actionTutorial();
}

// The marker is not a base of this class, so only a runtime cast on the actual object can find it;
// a Farm, which inherits it, gives true.
bool ItemImprovement::IsIStorageItem() const { return dynamic_cast<const IStorageItem*>(this) != nullptr; }

bool ItemImprovement::ShowConstructionSite(ResourceType resourceType, const std::function<bool(GameObject*)>& keep) {
    Transform* t = transform();
    Transform* site = t ? t->Find(LevelChildName(0)) : nullptr;
    if (!site) return false;
    site->gameObject()->SetActive(true);
    // An empty `keep` hides all the children. The stage is shown only after this loop, which would
    // otherwise hide it again.
    for (Transform* child : site->children())
        if (!keep || !keep(child->gameObject())) child->gameObject()->SetActive(false);
    // The type `none`, which the Craft button passes, selects "PreCraftStage"; any other type
    // selects "CraftStage". A missing stage child is logged, yet the result is still true because
    // the site itself was found.
    const char* stage = resourceType != ResourceType::none ? "CraftStage" : "PreCraftStage";
    if (Transform* s = site->Find(stage)) s->gameObject()->SetActive(true);
    else Debug::LogError(gameObject()->name() + ": \"Level 0\" has no child \"" + stage + "\"");
    return true;
}

// ---- dump ----

nlohmann::json DumpResourceList(const std::vector<CollectablesItemCount>& list) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : list) a.push_back({{"resourceType", std::string(ToString(e.resourceType))}, {"count", e.count}});
    return a;
}

nlohmann::json DumpResourceMap(const std::map<ResourceType, float>& map) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [type, value] : map) o[std::string(ToString(type))] = value;
    return o;
}

void ItemImprovement::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);  // the designer fields
    // GetSOData is not const, and the price call below is given the item as a mutable pointer, so
    // the const is cast away here.
    auto* self = const_cast<ItemImprovement*>(this);
    const std::shared_ptr<IScriptableObjectData> data = self->GetSOData();
    out["id"] = id;
    out["craftType"] = data ? nlohmann::json(std::string(ToString(data->GetCraftItem()))) : nlohmann::json();
    out["level"] = level;
    out["collectedList"] = DumpResourceList(collectedList);
    out["isInImproveProgress"] = isInImproveProgress;
    out["inProcessCollectingResourcePair"] = DumpResourceMap(inProcessCollectingResourcePair);
    out["craftTimer"] = {{"isTimerActive", craftTimer.isTimerActive},
                         {"isTimerDone", craftTimer.isTimerDone},
                         {"duration", craftTimer.duration},
                         {"count", craftTimer.count},
                         {"timerCounter", craftTimer.timerCounter},
                         {"remainSeconds", craftTimer.GetRemainSeconds()}};
    // what the next level costs: the needs that apply from the current level on
    nlohmann::json prices = nlohmann::json::object();
    Main* m = main ? main.get() : Main::shared(*this);
    if (data && m) {
        for (const NeedResource& need : data->GetNeedResourceList()) {
            // At level 2 a need with fromLevel 2 is listed, while one with fromLevel 3 is left out
            // until the item gets there.
            if (need.fromLevel > level) continue;
            const ResourceType type = need.collectablesItemCount.resourceType;
            const std::string key(ToString(type));
            // Several needs may name the same type; it is priced once, at its first appearance.
            if (!prices.contains(key)) prices[key] = m->GetCraftPrice(type, data.get(), level, self);
        }
    }
    out["nextLevelPrices"] = prices;
}

}  // namespace ash
