#pragma once
/// The data part of one tutorial step: a plain, copyable record that a step kind (a
/// module) keeps in its `dataList` and finds by `id`. Every `...DataTutorial` kind derives
/// from it.

#include <memory>
#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace ash {

class AbstractTutorialBlockPart {
public:
    /// 1000 to 9999, unique within its module's list.
    int id = 0;
    /// The name by which other code finds this step; "tutorial_" + id when left empty in
    /// the scene file (the module fills it in at its creation step).
    std::string tag;
    /// Colour of the step in the authoring view.
    Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);

    virtual ~AbstractTutorialBlockPart() = default;

    template <class F>
    static void Describe(F& f) {
        f.Field("id", &AbstractTutorialBlockPart::id);
        f.Field("tag", &AbstractTutorialBlockPart::tag);
        f.Field("color", &AbstractTutorialBlockPart::color);
    }

    // ---- virtual operations, in slot order ----
    /// A member-wise copy.
    virtual std::shared_ptr<AbstractTutorialBlockPart> Clone() const = 0;
    /// True when `t` equals this part's tag (exact, case-sensitive).
    virtual bool IsTagExist(const std::string& t) const { return t == tag; }
    /// The tip text of the tip kinds; none here.
    virtual std::optional<std::string> GetText() const { return std::nullopt; }

    /// "tutorial_" + id: the default tag and the localisation term of a tip text.
    std::string GetIDTag() const { return "tutorial_" + std::to_string(id); }
};

/// Implements Clone for a concrete part kind.
template <class Self>
class TutorialBlockPartOf : public AbstractTutorialBlockPart {
public:
    std::shared_ptr<AbstractTutorialBlockPart> Clone() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace ash
