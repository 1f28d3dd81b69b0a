#pragma once
/// A folder of item rows: its shown children are laid out one after the other, in child
/// order, top to bottom (vertical) or left to right (horizontal), from the folder's top or
/// left edge inward by `padding`, with `spacing` between rows, centred across. Rows are
/// usually copies of a row template (AddRow). The layout is made again each frame.

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ash {

enum class LayoutAxis { Vertical = 0, Horizontal = 1 };
bool ParseEnumName(std::string_view name, LayoutAxis& out);

class LayoutGroup : public Behaviour {
    ASH_COMPONENT(LayoutGroup)
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0.0f;  ///< folder units
    float padding = 0.0f;  ///< folder units

    template <class F>
    static void Describe(F& f) {
        f.Field("axis", &LayoutGroup::axis);
        f.Field("spacing", &LayoutGroup::spacing);
        f.Field("padding", &LayoutGroup::padding);
    }

    /// The shown rows, in order.
    std::vector<GameObject*> Rows() const;
    /// A copy of `rowTemplate` as the last row (laid out at once).
    GameObject* AddRow(const GameObject* rowTemplate);
    /// Places the shown rows.
    void Arrange();

    void Start() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

/// The size of a screen object in its parent's units (its ScreenRect, or the default size
/// for what it carries, times its local scale).
Vector2 LocalSizeOf(const GameObject& go);
/// Its pivot (0.5, 0.5 without a ScreenRect).
Vector2 PivotOf(const GameObject& go);

}  // namespace ash
