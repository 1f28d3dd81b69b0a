#pragma once
/// The feed-ad view: when shown it puts the bridge's ready feed ad on screen (picture,
/// icon, description, button text); when hidden it drops the ad, closes the feed ad on
/// the Android side and destroys itself.

#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/Picture.h"

namespace ash::Tidewreck {

class mmAdFeed : public Behaviour {
    ASH_COMPONENT(mmAdFeed)
public:
    static constexpr const char* kDefaultButtonText = "点击下载";

    Ref<Image> image;
    Ref<Image> icon;
    Ref<GameObject> iconObj;
    Ref<Text> adDes;
    Ref<Text> buttonDes;

    /// What the view shows: the ad's picture and icon (none when it has none).
    std::shared_ptr<const Picture> shownPicture;
    std::shared_ptr<const Picture> shownIcon;

    template <class F>
    static void Describe(F& f) {
        f.Field("image", &mmAdFeed::image);
        f.Field("icon", &mmAdFeed::icon);
        f.Field("iconObj", &mmAdFeed::iconObj);
        f.Field("adDes", &mmAdFeed::adDes);
        f.Field("buttonDes", &mmAdFeed::buttonDes);
    }

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash::Tidewreck
