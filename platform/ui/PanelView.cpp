#include "platform/ui/PanelView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

namespace {

void Walk(const GameObject& panel, const GameObject& go, nlohmann::json& texts, nlohmann::json& images,
          nlohmann::json& buttons) {
    if (!go.activeInHierarchy()) return;
    const std::string path = PathBelow(panel, go);
    for (Text* t : go.GetComponents<Text>())
        if (t->enabled()) texts[path] = t->text;
    for (Image* i : go.GetComponents<Image>())
        if (i->enabled()) {
            const Color& c = i->color;
            images[path] = {{"sprite", i->sprite}, {"color", {c.r, c.g, c.b, c.a}}, {"fillAmount", i->fillAmount}};
        }
    for (Button* b : go.GetComponents<Button>())
        buttons[path] = {{"interactable", b->interactable}, {"pressable", b->CanPress()}};
    for (Transform* c : go.transform()->children()) Walk(panel, *c->gameObject(), texts, images, buttons);
}

}  // namespace

std::string PathBelow(const GameObject& panel, const GameObject& obj) {
    std::string path;
    for (const Transform* t = obj.transform(); t; t = t->parent()) {
        if (t == panel.transform()) return path;
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    return obj.Path();
}

nlohmann::json DescribePanel(const GameObject& panel) {
    nlohmann::json texts = nlohmann::json::object(), images = nlohmann::json::object(),
                   buttons = nlohmann::json::object();
    Walk(panel, panel, texts, images, buttons);
    nlohmann::json out = nlohmann::json::object();
    if (!texts.empty()) out["texts"] = std::move(texts);
    if (!images.empty()) out["images"] = std::move(images);
    if (!buttons.empty()) out["buttons"] = std::move(buttons);
    return out;
}

Button* FindButton(const GameObject& panel, const std::string& path) {
    if (path.empty()) return panel.GetComponent<Button>();
    Transform* t = panel.transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

}  // namespace ash
