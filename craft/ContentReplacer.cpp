/*
 * Swaps pictures and object templates while a period of dates holds. Start writes the new sprites
 * into their images, whereas templates are chosen anew at each GetNewGameObject call and so follow
 * the clock during the scene. Both ways go through IsInPeriod, which parses its two texts with
 * ParseDate every time.
 */
#include "craft/ContentReplacer.h"

#include <cctype>

#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {
/// Reads 1 to `maxDigits` digits at `i`.
bool DateNumber(const std::string& s, size_t& i, int maxDigits, int& out) {
    // On return, i stands behind the digits read. Surplus digits stay unread: "123" with maxDigits
    // 2 gives 12 and leaves the 3, on which the caller's separator check then fails.
    size_t start = i;
    out = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < static_cast<size_t>(maxDigits))
        out = out * 10 + (s[i++] - '0');
    return i > start;
}
bool DateExpect(const std::string& s, size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

std::optional<DateTime> ContentReplacer::ParseDate(const std::string& raw) {
    size_t b = raw.find_first_not_of(" \t"), e = raw.find_last_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    const std::string s = raw.substr(b, e - b + 1);
    size_t i = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!DateNumber(s, i, 2, day) || !DateExpect(s, i, '.') || !DateNumber(s, i, 2, month) || !DateExpect(s, i, '.') ||
        !DateNumber(s, i, 4, year))
        return std::nullopt;
    // A date without a time keeps 00:00:00, the start of that day.
    if (i < s.size()) {
        if (!DateExpect(s, i, ' ')) return std::nullopt;
        while (i < s.size() && s[i] == ' ') ++i;
        if (!DateNumber(s, i, 2, hour) || !DateExpect(s, i, ':') || !DateNumber(s, i, 2, minute)) return std::nullopt;
        if (i < s.size() && (!DateExpect(s, i, ':') || !DateNumber(s, i, 2, second))) return std::nullopt;
        // Text left over after the time makes the whole date unreadable.
        if (i != s.size()) return std::nullopt;
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it indexes the table of days below.
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // 29.02.2024 passes because February gets a 29th day in a leap year; 29.02.2025 is refused.
    if (day > days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Unspecified);
}

bool ContentReplacer::IsInPeriod(const std::string& startDate, const std::string& endDate) const {
    auto start = ParseDate(startDate), end = ParseDate(endDate);
    if (!start || !end) {
        Debug::LogError("ContentReplacer: dates \"" + startDate + "\" and \"" + endDate +
                        "\" are not day.month.year dates; nothing is replaced for them");
        return false;
    }
    const int64_t now = engine().clock().UtcNow().ticks;
    // An end of 25.12.2025 parses to midnight, and the added day carries the period to 26.12.2025
    // 00:00 inclusive. An end with a time gets the same 24 hours on top.
    return start->ticks <= now && now <= end->ticks + DateTime::TicksPerDay;
}

void ContentReplacer::Start() {
    MainRefs::Start();
    ReplaceAllContent();
}

void ContentReplacer::ReplaceAllContent() {
    for (const SpriteToReplace& s : spritesToReplaceList) {
        // A record without an image is skipped before its dates are parsed, so it logs no date
        // error.
        if (!s.image || !IsInPeriod(s.startReplaceDate, s.endReplaceDate)) continue;
        s.image->sprite = s.newSprite;
    }
}

GameObject* ContentReplacer::GetNewGameObject(GameObject* defaultGameObject) {
    for (const GameObjectToReplace& r : gameObjectsToReplaceList) {
        if (r.defaultGameObject.get() != defaultGameObject) continue;
        if (r.newGameObject && IsInPeriod(r.startReplaceDate, r.endReplaceDate)) return r.newGameObject.get();
        // The first record for this template decides, even if a later one for the same template is
        // in its period.
        return defaultGameObject;
    }
    return defaultGameObject;
}

}  // namespace ash
