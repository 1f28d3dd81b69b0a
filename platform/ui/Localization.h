#pragma once
/// The localisation seam: player-visible texts are terms looked up in the current
/// language's tables, falling back to a default text (usually the term itself) when the
/// term has no text there. Tables are designer-data files of kind "LocalizationTable":
///
///   {"kind": "LocalizationTable", "name": "English", "data": {"language": "English",
///    "terms": {"CRAFT": "Craft", "tutorial_3": "Tap the heap"}}}
///
/// Several tables may serve one language; they are searched in name order. The language
/// at start is the scene's setting "language", else the language of the first table,
/// else "English". Changing it tells the listeners of `onLanguageChanged`.

#include <map>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Behaviour.h"

namespace ash {

struct LocalizationTable {
    static constexpr const char* kAssetKind = "LocalizationTable";
    std::string name;
    std::string language;
    /// Term → the text in this language.
    std::map<std::string, std::string> terms;

    template <class F>
    static void Describe(F& f) {
        f.Field("language", &LocalizationTable::language);
        f.Field("terms", &LocalizationTable::terms);
    }
};

class LocalizationSystem : public EngineSystem {
public:
    const char* Name() const override { return "localization"; }
    /// The language and the languages there are (nothing without tables).
    void Dump(nlohmann::json& out) const override;

    const std::string& CurrentLanguage() const;
    /// The languages of the loaded tables, in table name order.
    std::vector<std::string> Languages() const;
    /// Switches to a language that has a table; a change is announced.
    /// @return false (nothing changes) when no table is of that language
    bool SetLanguage(const std::string& language);
    /// The text of `term` in the current language; false when it has none (or an empty one).
    bool TryGetTranslation(const std::string& term, std::string& out) const;
    /// That text, or `defaultValue`.
    std::string GetLocalizedString(const std::string& term, const std::string& defaultValue) const;

    /// Raised after the language changed.
    Event<> onLanguageChanged;

private:
    std::vector<const LocalizationTable*> Tables() const;
    mutable std::string language_;  ///< empty until first asked
};

/// The current engine's localisation, for game code.
struct Localization {
    /// The text of `term`, or `defaultValue` (no engine, no table, no such term).
    static std::string Get(const std::string& term, const std::string& defaultValue);
    /// The same with the term as its own default.
    static std::string Get(const std::string& term) { return Get(term, term); }
    static std::string CurrentLanguage();
    static bool SetLanguage(const std::string& language);
};

/// Keeps the Text on its object showing the term `term` in the current language: when
/// it is enabled and whenever the language changes. Without a text for the term it shows
/// the Text's own designer text.
class LocalizedText : public Behaviour {
    ASH_COMPONENT(LocalizedText)
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText& o) : Behaviour(o), term(o.term) {}

    std::string term;

    template <class F>
    static void Describe(F& f) {
        f.Field("term", &LocalizedText::term);
    }

    void Awake() override;
    void OnEnable() override { Refresh(); }
    /// Shows the term's text now.
    void Refresh();

private:
    std::string fallback_;
    bool haveFallback_ = false;
};

}  // namespace ash
