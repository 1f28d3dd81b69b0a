#pragma once
/// The small records of the Android ad bridge: the callback message from the Android
/// side, the feed ad's description in such a message, and the feed ad ready to show.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/web/Picture.h"

namespace ash {

/// A callback from the Android side; JSON keys are the field names.
struct Message {
    std::string function;  ///< the event name
    std::string message;   ///< payload (JSON itself for feed ads)
    std::string position;
    int32_t callbackObj = 0;

    /// Reads a message; false with `error` when the text is not a JSON object. Missing or
    /// mistyped keys keep their zero values.
    static bool Parse(const std::string& text, Message& out, std::string& error);
};

/// The feed ad's description sent by the Android side.
struct ImageInfo {
    std::string AdDes, mImageUrl, Icon, AdTitle, CTAText;
    static bool Parse(const std::string& text, ImageInfo& out, std::string& error);
};

/// A feed ad ready for display.
struct AdInfo {
    std::shared_ptr<const Picture> Sprite;  ///< the picture (none until downloaded)
    std::shared_ptr<const Picture> icon;    ///< the icon (none when the ad has none)
    std::string AdDes, AdTitle, CTAText;
};

}  // namespace ash
