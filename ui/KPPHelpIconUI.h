#pragma once
/// The checkpoint's status icon: two bars and "{remaining}/{maximum}" labels for the
/// building materials and parts the checkpoint's goods hold; its market button opens and
/// closes the checkpoint market.

#include <cstdint>
#include <string>

#include "core/MainRefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class KPPResourceProducer;

class KPPHelpIconUI : public MainRefs {
    ASH_COMPONENT(KPPHelpIconUI)
public:
    KPPHelpIconUI() = default;
    /// A copy keeps the designer fields only.
    KPPHelpIconUI(const KPPHelpIconUI& o)
        : MainRefs(o), bmBar(o.bmBar), pBar(o.pBar), bmCountText(o.bmCountText), pCountText(o.pCountText) {}

    Ref<Image> bmBar, pBar;
    Ref<Text> bmCountText, pCountText;
    Ref<KPPResourceProducer> kppResourceProducer;  ///< the checkpoint's goods, taken at the first frame

    template <class F>
    static void Describe(F& f) {
        f.Field("bmBar", &KPPHelpIconUI::bmBar);
        f.Field("pBar", &KPPHelpIconUI::pBar);
        f.Field("bmCountText", &KPPHelpIconUI::bmCountText);
        f.Field("pCountText", &KPPHelpIconUI::pCountText);
    }

    /// References and the checkpoint's goods.
    void Start() override;
    /// Bars and labels from the goods' remaining and maximum amounts.
    void Update() override;
    /// Opens or closes the checkpoint market.
    void OnClickMarketBtn();
    /// Answers "OnClickMarketBtn".
    bool CallMethod(std::string_view name) override;

private:
    /// What a label was last given, from which amounts: the label is written again only
    /// when the amounts (to the bit) or the label changed, or someone else wrote to it.
    struct Shown {
        uint32_t remain = 0, most = 0;
        const Text* label = nullptr;
        std::string text;
        bool valid = false;
    };
    Shown shown_[2];
};

}  // namespace ash
