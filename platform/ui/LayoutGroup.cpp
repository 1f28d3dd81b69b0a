/*
 * Lays out the shown children of a folder by writing their local positions. Arrange takes the rows
 * in child order, measures each through LocalSizeOf and PivotOf, and moves a cursor inward from
 * the leading edge. No layout is stored between runs, so a row that was hidden, resized or added
 * is accounted for the next time Arrange runs.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash {

bool ParseEnumName(std::string_view name, LayoutAxis& out) {
    if (name == "Vertical") out = LayoutAxis::Vertical;
    else if (name == "Horizontal") out = LayoutAxis::Horizontal;
    else return false;
    return true;
}

Vector2 LocalSizeOf(const GameObject& go) {
    Vector2 s;
    // The order of the tests matters: a button that also carries an Image counts as 160 × 30, not
    // 100 × 100, and a ScreenRect overrides all the defaults.
    if (const ScreenRect* r = go.GetComponent<ScreenRect>()) s = r->size;
    else if (go.GetComponent<Slider>() || go.GetComponent<Toggle>()) s = {160, 20};
    else if (go.GetComponent<Button>() || go.GetComponent<Text>()) s = {160, 30};
    else if (go.GetComponent<Image>()) s = {100, 100};
    const Vector3& k = go.transform()->localScale();
    return {s.x * k.x, s.y * k.y};
}

Vector2 PivotOf(const GameObject& go) {
    const ScreenRect* r = go.GetComponent<ScreenRect>();
    return r ? r->pivot : Vector2{0.5f, 0.5f};
}

std::vector<GameObject*> LayoutGroup::Rows() const {
    std::vector<GameObject*> rows;
    if (const Transform* t = transform())
        for (Transform* c : t->children())
            if (c->gameObject()->activeSelf()) rows.push_back(c->gameObject());
    return rows;
}

GameObject* LayoutGroup::AddRow(const GameObject* rowTemplate) {
    if (!rowTemplate) return nullptr;
    GameObject* row = engine().scene().Instantiate(rowTemplate, transform());
    Arrange();
    return row;
}

void LayoutGroup::Arrange() {
    GameObject* go = gameObject();
    if (!go) return;
    // the folder's own size and pivot, before its scale (rows sit in its local space)
    const ScreenRect* own = go->GetComponent<ScreenRect>();
    const Vector2 size = own ? own->size : Vector2{};
    const Vector2 pivot = own ? own->pivot : Vector2{0.5f, 0.5f};
    // The folder's local origin is its pivot, so the edge is measured from there. Vertical, height
    // 200, pivot 0.5, padding 10: the cursor starts at 200 × 0.5 - 10 = 90.
    float cursor = axis == LayoutAxis::Vertical ? size.y * (1.0f - pivot.y) - padding : -size.x * pivot.x + padding;
    for (GameObject* row : Rows()) {
        const Vector2 rs = LocalSizeOf(*row);
        const Vector2 rp = PivotOf(*row);
        Vector3 p = row->transform()->localPosition();
        if (axis == LayoutAxis::Vertical) {
            // Puts the row's centre, not its pivot, on the folder's centre line.
            p.x = size.x * (0.5f - pivot.x) + rs.x * (rp.x - 0.5f);
            // The cursor is the row's top edge. With cursor 90, a row 30 high and pivot 0.5 gets y
            // = 75; with spacing 5 the next top edge is 55.
            p.y = cursor - rs.y * (1.0f - rp.y);
            cursor -= rs.y + spacing;
        } else {
            p.x = cursor + rs.x * rp.x;
            p.y = size.y * (0.5f - pivot.y) + rs.y * (rp.y - 0.5f);
            cursor += rs.x + spacing;
        }
        p.z = 0.0f;
        row->transform()->SetLocalPosition(p);
    }
}

}  // namespace ash
