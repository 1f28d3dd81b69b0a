#pragma once
/// The remote ad configuration: which ad formats are on and their cooldowns. Read from a
/// JSON object whose keys are the field names; a key that is missing (or of the wrong
/// type) keeps the type's zero value, so a file without "ivTag" turns interstitials off.
/// When the file cannot be had at all, Defaults() stands in.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ash {

struct AdsTime {
    std::string status;        ///< not read
    bool ivTag = false;        ///< interstitials allowed
    int32_t ivTime = 0;        ///< seconds between interstitials at least
    bool bannerTag = false;    ///< banner calls allowed
    int32_t bannerTime = 0;    ///< not read
    bool FullAdTag = false;    ///< full-screen videos allowed
    int32_t FullAdTime = 0;    ///< seconds between full-screen videos at least
    int32_t autoFullAdTime = 0;  ///< period of CallBanner's counters, seconds
    bool messageAdTag = false;   ///< template ads allowed
    int32_t messageTime = 0;     ///< not read
    bool FeedAd = false;         ///< feed ads allowed
    float FeedAdTime = 0;        ///< not read
    bool isShowIcon = false;     ///< icon ad allowed
    float isShowIconTime = 0;    ///< not read

    /// What the game runs with when the configuration cannot be fetched.
    static AdsTime Defaults();

    /// Reads a downloaded body. False (with `error`) when it is not a JSON object; else
    /// true, with one line per key in `notes` ("ivTime = 30", "ivTag missing: false").
    static bool Parse(const std::string& body, AdsTime& out, std::string& error, std::vector<std::string>& notes);

    nlohmann::json ToJson() const;
};

}  // namespace ash
