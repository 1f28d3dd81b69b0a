/*
 * Gives tutorial step kinds their shared behaviour: a label, unused part ids, and the test whether
 * a module runs the current step. That test asks the runner, which Runner() takes from the stored
 * reference or else from the scene, and it also decides what the state dump says. The parts
 * themselves are held by derived classes and reached through GetDataList and GetBlockPart.
 */
#include "tutorial/AbstractTutorialBlock.h"

#include <string_view>

#include "core/Main.h"
#include "platform/loop/Engine.h"
#include "tutorial/Tutorial.h"

namespace ash {

TutorialBlockName AbstractTutorialBlock::GetName() const {
    std::string_view name = TypeName();
    constexpr std::string_view kEnding = "Tutorial";
    std::string text(name);
    // Strictly longer, so a class named just "Tutorial" keeps its name instead of getting an empty
    // label.
    if (name.size() > kEnding.size() && name.ends_with(kEnding)) text = name.substr(0, name.size() - kEnding.size());
    return {text, std::string(name)};
}

void AbstractTutorialBlock::GetDataListGUI(int index) {
    const std::vector<PartPtr> list = GetDataList();
    if (index >= 0 && index < static_cast<int>(list.size())) GetGUI(list[index].get());
}

Main* AbstractTutorialBlock::GameMain() const { return main ? main.get() : Main::shared(*this); }

Tutorial* AbstractTutorialBlock::Runner() const { return tutorial ? tutorial.get() : Tutorial::shared(*this); }

int AbstractTutorialBlock::DrawNewId() const {
    int id = 0;
    do {
        // Draws again while the id is taken, so at least one id in 1000..9999 must be free.
        id = engine().random().Range(1000, 10000);
    } while (GetBlockPart(id));
    return id;
}

void AbstractTutorialBlock::SetMask(const Ref<GameObject>& mask, bool on) {
    if (GameObject* m = mask.get()) m->SetActive(on);
}

bool AbstractTutorialBlock::IsCurrentBlock() {
    Tutorial* t = Runner();
    return t && t->CheckActiveTutorialBlock(this);
}

nlohmann::json AbstractTutorialBlock::PartJson(const AbstractTutorialBlockPart* part) {
    if (!part) return nullptr;
    return {{"id", part->id}, {"tag", part->tag}};
}

void AbstractTutorialBlock::DumpState(nlohmann::json& out) const {
    nlohmann::json ids = nlohmann::json::array();
    // An empty entry is written as null, which keeps positions in the dump equal to those in the
    // list.
    for (const PartPtr& p : GetDataList()) ids.push_back(p ? nlohmann::json(p->id) : nlohmann::json());
    out["parts"] = std::move(ids);
    Tutorial* t = Runner();
    auto* self = const_cast<AbstractTutorialBlock*>(this);
    if (t && t->CheckActiveTutorialBlock(self)) {
        out["runsStep"] = t->step;
        out["currentPart"] = PartJson(t->stepDatasList[t->step].block.get());
    } else {
        out["runsStep"] = nullptr;
    }
}

}  // namespace ash
