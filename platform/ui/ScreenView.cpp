/*
 * Turns the scene's transforms and widgets into screen boxes and answers questions about them.
 * ScreenRoots picks and orders the outermost canvases, and the recursive Walk visits their active
 * objects in draw order, carrying the scroll window down. HitTest and DescribeScreen are both
 * visitors on that walk: one keeps the last match, the other rebuilds the tree from depths.
 * Nothing is cached, so each call reads the scene as it stands, and ScreenBoxOf is the shared
 * source of every box.
 */
#include "platform/ui/ScreenView.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash {

namespace {

// An object outside a scene, or in a scene without an engine, gets a 1080 × 1920 portrait screen,
// so boxes can still be computed.
ScreenBox WholeScreen(const GameObject& go) {
    Engine* e = go.scene() ? go.scene()->engine() : nullptr;
    if (!e) return {0, 0, 1080, 1920};
    const ScreenSystem& s = e->GetSystem<ScreenSystem>();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

// A disabled canvas counts as no canvas, and root finding, tree membership and boxes here all rely
// on that.
const Canvas* CanvasOn(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

// `window` is what the object itself is seen through. An inactive object ends the branch, so its
// whole subtree is skipped. An object outside the window is still visited, with inView false.
void Walk(GameObject& go, int depth, const ScreenBox& window, const std::function<void(const ScreenItem&)>& visit) {
    if (!go.activeInHierarchy()) return;
    ScreenItem item;
    item.object = &go;
    item.depth = depth;
    item.box = ScreenBoxOf(go);
    item.window = window;
    item.inView = item.box.Overlaps(window);
    visit(item);
    ScreenBox inner = window;
    // A scroll window narrows the view for its children, not for itself. Intersecting with the
    // inherited window makes nested scroll windows add up: a child must lie inside all of them.
    if (const ScrollRect* s = go.GetComponent<ScrollRect>(); s && s->enabled()) inner = window.Intersect(item.box);
    for (Transform* c : go.transform()->children()) Walk(*c->gameObject(), depth + 1, inner, visit);
}

// Texts do not count, so a finger passes through a label to the image or control beneath it.
bool IsRaycastTarget(const GameObject& go) {
    for (const Image* i : go.GetComponents<Image>())
        if (i->enabled() && i->raycastTarget) return true;
    for (const Selectable* s : go.GetComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

// For example, 12.3456 becomes 1235 after rounding and is stored as 12.35.
nlohmann::json Num(float v) {
    // two decimals are plenty for pixels and keep the text stable across compilers
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::json ColorJson(const Color& c) { return {Num(c.r), Num(c.g), Num(c.b), Num(c.a)}; }

// Adds a key just for what the object carries. With several enabled texts or images on one object,
// the last one overwrites the earlier ones.
void DescribeWidgets(const GameObject& go, nlohmann::json& n) {
    if (go.GetComponent<Panel>()) n["panel"] = true;
    if (const Canvas* c = CanvasOn(go)) n["canvas"] = {{"sortingOrder", c->sortingOrder}};
    for (const Text* t : go.GetComponents<Text>())
        if (t->enabled()) {
            n["text"] = t->text;
            if (const LocalizedText* l = go.GetComponent<LocalizedText>()) n["term"] = l->term;
        }
    for (const Image* i : go.GetComponents<Image>())
        if (i->enabled()) {
            nlohmann::json im = {{"sprite", i->sprite}, {"color", ColorJson(i->color)}};
            if (i->type == ImageType::Filled) {
                im["fillAmount"] = Num(i->fillAmount);
                im["fillMethod"] = EnumName(i->fillMethod);
            }
            n["image"] = std::move(im);
        }
    // `interactable` is the bare flag, while `pressable`, like `usable` on the other controls, is
    // the control's own answer on whether it can be used now. The two can differ, for instance on
    // a disabled component.
    if (const Button* b = go.GetComponent<Button>())
        n["button"] = {{"interactable", b->interactable}, {"pressable", b->CanPress()}, {"label", b->Label()}};
    if (const Slider* s = go.GetComponent<Slider>())
        n["slider"] = {{"value", s->GetValue()}, {"minValue", s->minValue}, {"maxValue", s->maxValue},
                       {"wholeNumbers", s->wholeNumbers}, {"interactable", s->interactable},
                       {"usable", s->IsInteractable()}};
    if (const Toggle* t = go.GetComponent<Toggle>())
        n["toggle"] = {{"isOn", t->isOn}, {"interactable", t->interactable}, {"usable", t->IsInteractable()}};
    if (const LayoutGroup* l = go.GetComponent<LayoutGroup>())
        n["layout"] = {{"axis", l->axis == LayoutAxis::Vertical ? "vertical" : "horizontal"},
                       {"rows", l->Rows().size()}};
    if (const ScrollRect* s = go.GetComponent<ScrollRect>())
        n["scroll"] = {{"vertical", Num(s->verticalNormalizedPosition)},
                       {"horizontal", Num(s->horizontalNormalizedPosition)}};
    if (const ScreenFollower* f = go.GetComponent<ScreenFollower>())
        n["follows"] = {{"target", f->target ? nlohmann::json(f->target->gameObject()->Path()) : nlohmann::json()},
                        {"onScreen", f->onScreen()}};
}

bool CarriesWidgets(const GameObject& go) {
    return go.GetComponentInChildren<Text>(false) || go.GetComponentInChildren<Image>(false) ||
           go.GetComponentInChildren<Selectable>(false) || go.GetComponentInChildren<Panel>(false);
}

}  // namespace

ScreenBox ScreenBoxOf(const GameObject& go) {
    // Applies to a canvas without a parent. A canvas under another object is measured like any
    // other object.
    if (CanvasOn(go) && !go.transform()->parent()) return WholeScreen(go);
    const Vector2 size = [&] {
        const Vector2 local = LocalSizeOf(go);  // × own local scale
        const Transform* p = go.transform()->parent();
        // LocalSizeOf has already applied the object's own scale, so just the parent's world scale
        // is missing; using the object's own would count its scale twice. A local size of 100 × 40
        // under a parent scaled by 2 gives 200 × 80. With a centred pivot at (300, 500) the box
        // starts at (200, 460).
        const Vector3 k = p ? p->lossyScale() : Vector3::one();
        return Vector2{local.x * std::abs(k.x), local.y * std::abs(k.y)};
    }();
    const Vector2 pivot = PivotOf(go);
    const Vector3 pos = go.transform()->position();
    return {pos.x - size.x * pivot.x, pos.y - size.y * pivot.y, size.x, size.y};
}

bool IsOnScreenTree(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (CanvasOn(*t->gameObject())) return true;
    return false;
}

// Looks all the way up for another enabled canvas, so nested canvases are left to the walk of the
// outer one and are not visited twice.
std::vector<GameObject*> ScreenRoots(const Scene& scene) {
    std::vector<std::pair<int, GameObject*>> found;
    for (const Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        GameObject* go = c->gameObject();
        const Transform* p = go->transform()->parent();
        bool nested = false;
        for (; p && !nested; p = p->parent()) nested = CanvasOn(*p->gameObject()) != nullptr;
        if (!nested) found.emplace_back(c->sortingOrder, go);
    }
    // The sort must be stable so that equal orders keep the order in which they were found: A, B,
    // C with orders 1, 0, 1 become B, A, C.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    for (auto& [order, go] : found) out.push_back(go);
    return out;
}

void WalkScreen(const Scene& scene, const std::function<void(const ScreenItem&)>& visit) {
    for (GameObject* root : ScreenRoots(scene)) Walk(*root, 0, WholeScreen(*root), visit);
}

// Runs the whole walk without stopping early, as a later match lies above an earlier one and
// replaces it.
ScreenHit HitTest(const Scene& scene, const Vector2& point) {
    ScreenHit hit;
    WalkScreen(scene, [&](const ScreenItem& it) {
        if (!it.box.Contains(point) || !it.window.Contains(point) || !IsRaycastTarget(*it.object)) return;
        hit.object = it.object;  // later in the walk = drawn above
    });
    if (!hit.object) return hit;
    // Climbs from the hit object to the nearest enabled control, so touching an image inside a
    // button reaches the button. `controlBox` is the box of the control's object, which may differ
    // from that of the object hit.
    for (Transform* t = hit.object->transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->enabled()) {
                hit.control = s;
                hit.controlBox = ScreenBoxOf(*t->gameObject());
                return hit;
            }
        // Checked after the canvas object's own controls, so a control on the canvas itself still
        // counts but nothing above it does.
        if (CanvasOn(*t->gameObject())) break;
    }
    return hit;
}

std::vector<GameObject*> OffCanvasRoots(const Scene& scene) {
    std::vector<GameObject*> out;
    // A root in which a canvas is found is left out as a whole, even if some of its widgets stand
    // beside that canvas.
    for (GameObject* root : scene.roots())
        if (root->activeInHierarchy() && !root->GetComponentInChildren<Canvas>() && CarriesWidgets(*root))
            out.push_back(root);
    return out;
}

// The given width and height are just reported; the boxes come from the engine's own screen size.
nlohmann::json DescribeScreen(const Scene& scene, int screenWidth, int screenHeight) {
    nlohmann::json out = {{"width", screenWidth}, {"height", screenHeight}};
    nlohmann::json canvases = nlohmann::json::array();
    // the walk comes parent-first with depths: a stack of open nodes builds the tree
    std::vector<nlohmann::json> stack;
    // Moves finished nodes into their parents until `depth` nodes remain open. Nodes are stored by
    // value, so one may be attached only once its own children are complete. With depths 0, 1, 1,
    // the second child first closes its sibling into the canvas node.
    auto closeTo = [&](size_t depth) {
        while (stack.size() > depth) {
            nlohmann::json done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) canvases.push_back(std::move(done));
            else stack.back()["children"].push_back(std::move(done));
        }
    };
    WalkScreen(scene, [&](const ScreenItem& it) {
        closeTo(static_cast<size_t>(it.depth));
        nlohmann::json n = {{"name", it.object->name()},
                            {"path", it.object->Path()},
                            {"box", {Num(it.box.x), Num(it.box.y), Num(it.box.width), Num(it.box.height)}}};
        if (!it.inView) n["inView"] = false;
        DescribeWidgets(*it.object, n);
        stack.push_back(std::move(n));
    });
    // Closes the last branch, which would otherwise be missing from the result.
    closeTo(0);
    out["canvases"] = std::move(canvases);
    nlohmann::json off = nlohmann::json::array();
    for (GameObject* root : OffCanvasRoots(scene)) off.push_back(root->Path());
    if (!off.empty()) out["offCanvas"] = std::move(off);
    return out;
}

}  // namespace ash
