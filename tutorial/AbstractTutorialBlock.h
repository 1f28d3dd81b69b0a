#pragma once
/// The base of every tutorial step kind (a module): a scene behaviour that runs the steps
/// naming it. It decides what happens when one of its steps starts and answers, each
/// frame while that step is current, whether the step's goal has been reached. Signals
/// (SetGoal) from the rest of the game reach the module of the current step; a module
/// ignores them unless it runs that step.
///
/// Concrete kinds derive from TutorialBlockOf<Part> (below), which holds `dataList` and
/// implements the list operations once.

#include <memory>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "tutorial/AbstractTutorialBlockPart.h"

namespace ash {

class Main;
class Transform;
class Tutorial;

/// The display label of a kind in the authoring step list.
struct TutorialBlockName {
    std::string text;     ///< the class name without its "Tutorial" ending
    std::string tooltip;  ///< the class name
};

class AbstractTutorialBlock : public MainRefs {
public:
    using PartPtr = std::shared_ptr<AbstractTutorialBlockPart>;

    /// Layout options of the authoring inspector (expand in width, in height).
    bool horizontalOption = true;
    bool verticalOption = true;

    // ---- virtual operations, in slot order ----
    /// Authoring: draws the part's fields; nothing in the game.
    virtual void GetGUI(AbstractTutorialBlockPart* part) {}
    /// Authoring: creates a part with a fresh random id in 1000..9999 (not used by any part
    /// of this module), appends it to dataList and hands back the part and its id.
    virtual PartPtr AddNewItem(int& id) = 0;
    /// Authoring: removes the part from dataList.
    virtual void RemoveItem(const AbstractTutorialBlockPart* part) = 0;
    /// The first part of dataList whose id equals `id`, or none.
    virtual PartPtr GetBlockPart(int id) const = 0;
    /// Polled each frame while this module's step is current; true ends the step.
    /// Answers false when handed no part.
    virtual bool IsGoalReached(AbstractTutorialBlockPart* part) { return false; }
    /// The kind's label: its class name without the "Tutorial" ending.
    virtual TutorialBlockName GetName() const;
    /// Called when a step of this module becomes current; nothing when handed no part.
    virtual void OnStepStartProcedure(AbstractTutorialBlockPart* part) {}
    /// dataList as base parts.
    virtual std::vector<PartPtr> GetDataList() const = 0;
    /// Authoring: GetGUI of the part at `index`.
    virtual void GetDataListGUI(int index);
    /// Authoring: replaces `part` in dataList by a clone of the part at `index` that keeps
    /// the id, tag and colour of `part`; `part` then names the clone.
    virtual void SetCopyIndex(int index, PartPtr& part) = 0;
    /// A signal without argument; nothing here.
    virtual void SetGoal() {}
    /// A signal naming a scene object; nothing here.
    virtual void SetGoal(Transform* object) {}

    /// The runner's module check: true when this module runs the current step.
    bool IsCurrentBlock();

    /// The module's parts, and which step it runs now when it runs the current one.
    void DumpState(nlohmann::json& out) const override;
    /// For the dump: whether the kind's goal flag is raised (kinds without one: false).
    virtual bool GoalRaised() const { return false; }

protected:
    /// The part's id and tag for the dump, or null.
    static nlohmann::json PartJson(const AbstractTutorialBlockPart* part);
    /// The game context and the runner: the references once taken, else the scene's.
    Main* GameMain() const;
    Tutorial* Runner() const;
    /// A random id in 1000..9999 that no part of this module uses.
    int DrawNewId() const;
    /// Switches a mask panel on or off when there is one.
    static void SetMask(const Ref<GameObject>& mask, bool on);
};

/// A module kind whose data parts are of kind `Part`.
template <class Part>
class TutorialBlockOf : public AbstractTutorialBlock {
public:
    std::vector<std::shared_ptr<Part>> dataList;

    template <class F>
    static void Describe(F& f) {
        f.Field("dataList", &TutorialBlockOf::dataList);
    }

    /// Creation step: parts without a tag get "tutorial_" + id (as the authoring tool
    /// gives them); parts left out of the scene file's list entries are made empty.
    void Awake() override {
        for (auto& p : dataList) {
            if (!p) p = std::make_shared<Part>();
            if (p->tag.empty()) p->tag = p->GetIDTag();
        }
    }

    PartPtr AddNewItem(int& id) override {
        id = DrawNewId();
        auto p = std::make_shared<Part>();
        p->id = id;
        dataList.push_back(p);
        return p;
    }
    void RemoveItem(const AbstractTutorialBlockPart* part) override {
        for (auto it = dataList.begin(); it != dataList.end(); ++it)
            if (it->get() == part) {
                dataList.erase(it);
                return;
            }
    }
    PartPtr GetBlockPart(int id) const override {
        for (const auto& p : dataList)
            if (p && p->id == id) return p;
        return nullptr;
    }
    std::vector<PartPtr> GetDataList() const override { return {dataList.begin(), dataList.end()}; }
    void SetCopyIndex(int index, PartPtr& part) override {
        if (index < 0 || index >= static_cast<int>(dataList.size()) || !part) return;
        auto clone = std::static_pointer_cast<Part>(dataList[index]->Clone());
        clone->id = part->id;
        clone->tag = part->tag;
        clone->color = part->color;
        for (auto& p : dataList)
            if (p.get() == part.get()) p = clone;
        part = clone;
    }

protected:
    /// The part as this kind's data, or none.
    static Part* As(AbstractTutorialBlockPart* part) { return dynamic_cast<Part*>(part); }
    /// The list entry holding `part` when it is one of this module's parts, or none.
    std::shared_ptr<Part> Own(AbstractTutorialBlockPart* part) const {
        for (const auto& p : dataList)
            if (p.get() == part && part) return p;
        return nullptr;
    }
};

/// A module kind that remembers its current part in `dataBlock` and keeps a goal flag
/// `isGoal` that SetGoal() raises while it runs the current step.
template <class Part>
class TutorialGoalBlockOf : public TutorialBlockOf<Part> {
public:
    /// The part of this module's current step.
    std::shared_ptr<Part> dataBlock;
    bool isGoal = false;

    /// Remembers the part.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override {
        if (part) dataBlock = this->Own(part);
    }
    /// Raises isGoal when this module runs the current step.
    void SetGoal() override {
        if (this->IsCurrentBlock()) isGoal = true;
    }
    using AbstractTutorialBlock::SetGoal;
    bool GoalRaised() const override { return isGoal; }
    void DumpState(nlohmann::json& out) const override {
        TutorialBlockOf<Part>::DumpState(out);
        out["dataBlock"] = AbstractTutorialBlock::PartJson(dataBlock.get());
        out["isGoal"] = isGoal;
    }
};

}  // namespace ash
