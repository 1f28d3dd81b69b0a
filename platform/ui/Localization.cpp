/*
 * Resolves terms to texts by searching the scene's tables. Lookups go through ForEachTable, which
 * reads the scene's assets each time, so no copy of the tables is kept; only the chosen language
 * is stored, settled when it is first asked for. SetLanguage stores a new language and then raises
 * onLanguageChanged, on which each subscribed LocalizedText rewrites the Text beside it. The
 * static Localization calls forward to the current engine's system and have a plain answer ready
 * when there is no engine.
 */
#include "platform/ui/Localization.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/ui/Text.h"

namespace ash {

namespace {
/// Calls f(table) for the engine's tables in name order until f returns true.
/// @return whether f returned true
template <class F>
bool ForEachTable(const Engine* e, F&& f) {
    if (!e) return false;
    // the scene keeps its assets by (kind, name): the tables lie together, in name order
    static const std::pair<std::string, std::string> kFirst{LocalizationTable::kAssetKind, std::string()};
    constexpr std::string_view kKind = LocalizationTable::kAssetKind;
    const auto& assets = e->scene().assets();
    // Starts at the first key of this kind and stops at the first key of another, so unrelated
    // assets are not visited. The kind check is also what makes the static_cast valid. Entries
    // without an object are skipped.
    for (auto it = assets.lower_bound(kFirst); it != assets.end() && std::string_view(it->first.first) == kKind; ++it)
        if (it->second && f(*static_cast<const LocalizationTable*>(it->second.get()))) return true;
    return false;
}
}  // namespace

// The callback returns false for each table, so the walk runs to the end instead of stopping at
// the first.
std::vector<const LocalizationTable*> LocalizationSystem::Tables() const {
    std::vector<const LocalizationTable*> out;
    ForEachTable(engine(), [&out](const LocalizationTable& t) {
        out.push_back(&t);
        return false;
    });
    return out;
}

const std::string& LocalizationSystem::CurrentLanguage() const {
    // Once language_ is filled, later changes to the setting or the tables do not alter it; only
    // SetLanguage does. The setting is taken without asking whether a table has that language; if
    // none has, lookups give their default texts.
    if (language_.empty()) {
        const Engine* e = engine();
        const nlohmann::json* set = e ? &e->scene().settings() : nullptr;
        if (set && set->contains("language") && (*set)["language"].is_string())
            language_ = (*set)["language"].get<std::string>();
        else if (auto t = Tables(); !t.empty() && !t.front()->language.empty())
            language_ = t.front()->language;
        else
            language_ = "English";
    }
    return language_;
}

std::vector<std::string> LocalizationSystem::Languages() const {
    std::vector<std::string> out;
    for (const LocalizationTable* t : Tables())
        if (std::find(out.begin(), out.end(), t->language) == out.end()) out.push_back(t->language);
    return out;
}

bool LocalizationSystem::SetLanguage(const std::string& language) {
    const std::vector<std::string> all = Languages();
    if (std::find(all.begin(), all.end(), language) == all.end()) return false;
    // Asking CurrentLanguage() rather than language_ settles a language not chosen yet, so
    // selecting the one already in effect raises no event.
    if (language == CurrentLanguage()) return true;
    language_ = language;
    // Must follow the assignment: listeners look up their texts during the call and would
    // otherwise get the old language.
    onLanguageChanged.Raise();
    return true;
}

bool LocalizationSystem::TryGetTranslation(const std::string& term, std::string& out) const {
    const std::string& lang = CurrentLanguage();
    return ForEachTable(engine(), [&](const LocalizationTable& t) {
        if (t.language != lang) return false;
        auto it = t.terms.find(term);
        // An empty text counts as missing and the search goes on. If table A has "CRAFT" as "" and
        // table B of the same language has "Craft", the result is "Craft".
        if (it == t.terms.end() || it->second.empty()) return false;
        out = it->second;
        return true;
    });
}

std::string LocalizationSystem::GetLocalizedString(const std::string& term, const std::string& defaultValue) const {
    std::string s;
    if (TryGetTranslation(term, s)) return s;  // moved out, not copied
    return defaultValue;
}

void LocalizationSystem::Dump(nlohmann::json& out) const {
    const std::vector<std::string> all = Languages();
    if (all.empty()) return;
    out["language"] = CurrentLanguage();
    out["languages"] = all;
}

// ---- static access ----

std::string Localization::Get(const std::string& term, const std::string& defaultValue) {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<LocalizationSystem>().GetLocalizedString(term, defaultValue) : defaultValue;
}

std::string Localization::CurrentLanguage() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<LocalizationSystem>().CurrentLanguage() : std::string("English");
}

bool Localization::SetLanguage(const std::string& language) {
    Engine* e = Engine::Current();
    return e && e->GetSystem<LocalizationSystem>().SetLanguage(language);
}

// ---- LocalizedText ----

void LocalizedText::Awake() {
    // Takes the designer's text before Refresh first overwrites it; taken later, the fallback
    // could be a translation.
    if (Text* t = GetComponent<Text>()) {
        fallback_ = t->text;
        haveFallback_ = true;
    }
    engine().GetSystem<LocalizationSystem>().onLanguageChanged.Subscribe(this, &LocalizedText::Refresh);
}

void LocalizedText::Refresh() {
    Text* t = GetComponent<Text>();
    if (!t || !gameObject()) return;
    // Covers a Text that was not there in Awake. A flag is used because the designer's text may
    // itself be empty.
    if (!haveFallback_) {
        fallback_ = t->text;
        haveFallback_ = true;
    }
    t->text = engine().GetSystem<LocalizationSystem>().GetLocalizedString(term, fallback_);
}

}  // namespace ash
