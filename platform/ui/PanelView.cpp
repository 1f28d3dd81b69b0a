/*
 * Turns a panel's active objects into JSON and finds buttons by path. DescribePanel lets Walk go
 * down the tree and sort what it finds into one section per widget kind, then moves the filled
 * sections into the result. PathBelow supplies the keys, and FindButton takes paths of the same
 * form.
 */
#include "platform/ui/PanelView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash {

namespace {

struct Sections {
    nlohmann::json texts = nlohmann::json::object(), images = nlohmann::json::object(),
                   buttons = nlohmann::json::object(), sliders = nlohmann::json::object(),
                   toggles = nlohmann::json::object();
};

// `panel` stays the same through the recursion, so the keys are relative to it, while `go` is the
// object being read.
void Walk(const GameObject& panel, const GameObject& go, Sections& out) {
    if (!go.activeInHierarchy()) return;
    const std::string path = PathBelow(panel, go);
    // Keys are assigned, not appended: if two enabled texts share a path, as with siblings of the
    // same name, the last one read remains.
    for (Text* t : go.GetComponents<Text>())
        if (t->enabled()) out.texts[path] = t->text;
    for (Image* i : go.GetComponents<Image>())
        if (i->enabled()) {
            const Color& c = i->color;
            out.images[path] = {{"sprite", i->sprite}, {"color", {c.r, c.g, c.b, c.a}}, {"fillAmount", i->fillAmount}};
        }
    // Unlike texts and images, these are listed without an enabled() test; the "pressable" and
    // "usable" entries carry their state.
    for (Button* b : go.GetComponents<Button>())
        out.buttons[path] = {{"interactable", b->interactable}, {"pressable", b->CanPress()}};
    for (Slider* s : go.GetComponents<Slider>())
        out.sliders[path] = {{"value", s->GetValue()}, {"minValue", s->minValue}, {"maxValue", s->maxValue},
                             {"usable", s->IsInteractable()}};
    for (Toggle* t : go.GetComponents<Toggle>()) out.toggles[path] = {{"isOn", t->isOn}, {"usable", t->IsInteractable()}};
    for (Transform* c : go.transform()->children()) Walk(panel, *c->gameObject(), out);
}

}  // namespace

std::string PathBelow(const GameObject& panel, const GameObject& obj) {
    std::string path;
    // Climbs from `obj`, putting each name in front: for B in A in the panel, the path is "B",
    // then "A/B". The panel is tested before its name is added, so its own name stays out.
    for (const Transform* t = obj.transform(); t; t = t->parent()) {
        if (t == panel.transform()) return path;
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    // The climb passed the root without meeting the panel.
    return obj.Path();
}

nlohmann::json DescribePanel(const GameObject& panel) {
    Sections sec;
    Walk(panel, panel, sec);
    nlohmann::json out = nlohmann::json::object();
    // The pairs hold pointers because elements of an initializer list are const; the sections
    // themselves can still be moved out.
    for (const auto& [name, part] : {std::pair{"texts", &sec.texts}, std::pair{"images", &sec.images},
                               std::pair{"buttons", &sec.buttons}, std::pair{"sliders", &sec.sliders},
                               std::pair{"toggles", &sec.toggles}})
        if (!part->empty()) out[name] = std::move(*part);
    return out;
}

Button* FindButton(const GameObject& panel, const std::string& path) {
    if (path.empty()) return panel.GetComponent<Button>();
    Transform* t = panel.transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

}  // namespace ash
