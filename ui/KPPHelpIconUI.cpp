/*
 * Mirrors the checkpoint goods' amounts into two bars and two labels. Start looks the goods up
 * through the kpp craft item; Update then polls them on each call and compares with shown_ to
 * decide whether a label needs new text. The market button only toggles the panel and leaves that
 * state alone.
 */
#include "ui/KPPHelpIconUI.h"

#include <bit>
#include <iterator>

#include "core/Main.h"
#include "craft/KPP.h"
#include "platform/ui/Panel.h"
#include "producers/KPPResourceProducer.h"
#include "ui/PanelFormat.h"
#include "ui/UI.h"

namespace ash {

void KPPHelpIconUI::Start() {
    MainRefs::Start();
    Main* m = main ? main.get() : Main::shared(*this);
    if (KPP* kpp = m ? dynamic_cast<KPP*>(m->GetCraftItemImprovement(ResourceType::kpp)) : nullptr)
        kppResourceProducer = kpp->kppResourceProducer;
}

void KPPHelpIconUI::Update() {
    KPPResourceProducer* goods = kppResourceProducer.get();
    // If Start found no goods, bars and labels keep what they had, since Update does not look for
    // them again.
    if (!goods) return;
    const struct {
        Image* bar;
        Text* label;
        ResourceType type;
    } rows[] = {{bmBar.get(), bmCountText.get(), ResourceType::buildingMaterial}, {pBar.get(), pCountText.get(), ResourceType::parts}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const float remain = goods->GetRemainResourceCount(r.type);
        const float most = goods->GetMaxResourceCount(r.type);
        // A maximum of 0 gives an empty bar instead of a division by zero; 30 left of 120 fills
        // 0.25.
        if (r.bar) r.bar->SetFillAmount(most > 0.0f ? remain / most : 0.0f);
        if (!r.label) continue;
        Shown& s = shown_[i];
        // Comparing bits lets an unchanged NaN count as equal, which a float comparison would not,
        // so it does not force a rewrite on each update.
        const uint32_t remainBits = std::bit_cast<uint32_t>(remain), mostBits = std::bit_cast<uint32_t>(most);
        if (s.valid && s.remain == remainBits && s.most == mostBits && s.label == r.label && r.label->text == s.text)
            continue;
        r.label->text = FormatNumber(remain) + "/" + FormatNumber(most);
        s = {remainBits, mostBits, r.label, r.label->text, true};
    }
}

void KPPHelpIconUI::OnClickMarketBtn() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (GameObject* p = u ? u->kppPanel.get() : nullptr) TogglePanel(*p);
}

bool KPPHelpIconUI::CallMethod(std::string_view name) {
    if (name == "OnClickMarketBtn") {
        OnClickMarketBtn();
        return true;
    }
    return MainRefs::CallMethod(name);
}

}  // namespace ash
