#pragma once
/// What the tip steps share: making a tip from its template in a screen folder, moving it
/// by a correction in screen units (times the main screen's scale), its localized text,
/// the bobbing of its bubble, and the stored-resource test.
///
/// A tip template's first child is the bubble; the bubble has a child "Text" carrying the
/// text (and, for the tips that show a resource, a child "Image Mask" whose first child
/// carries the icon).

#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class AbstractTutorialBlockPart;
class Component;
class Main;

namespace tips {

/// The vertical scale of the main screen's root object; 1 without a main screen.
float UiScale(const Component& asker);
/// A new tip from `tmpl` under `folder` (at the template's own place there); none
/// (logged, naming `who`) without a template.
GameObject* Create(const Component& asker, const Ref<GameObject>& tmpl, Transform* folder, const std::string& who);
/// Moves the tip by `correction` × the screen's scale.
void MoveBy(const Component& asker, GameObject* tip, const Vector3& correction);
/// The text of the tip's bubble: the term "tutorial_" + id in the current language, else
/// `tipText`.
void SetText(const Component& asker, GameObject* tip, const AbstractTutorialBlockPart& part, const std::string& tipText);
/// The bubble (first child) goes 30 units up and back over a second, over and over.
void Bob(GameObject* tip);
/// Destroys the tip (none: nothing) and forgets it.
void Remove(const Component& asker, Ref<GameObject>& tip);
/// Every entry is held by one storage beyond its reservations (an empty list is met).
bool ResourcesMet(Main* main, const std::vector<CollectablesItemCount>& needs);

}  // namespace tips

/// A tip kind that makes one tip in `tipsFolder` (kept in `tipGO`) and keeps its current
/// part and a goal flag.
template <class Part>
class TipGoalBlockOf : public TutorialGoalBlockOf<Part> {
public:
    Ref<Transform> tipsFolder;
    Ref<GameObject> tipGO;  ///< the tip shown

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf<Part>::Describe(f);
        f.Field("tipsFolder", &TipGoalBlockOf::tipsFolder);
    }
    void DumpState(nlohmann::json& out) const override {
        TutorialGoalBlockOf<Part>::DumpState(out);
        out["tipGO"] = tipGO ? nlohmann::json(tipGO->Path()) : nlohmann::json();
    }
};

}  // namespace ash
