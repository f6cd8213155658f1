#pragma once
// Localisation (world.Singleton<Localization>()): term tables per language,
// read from content/l10n/. Languages have display names as devices name them
// ("English", "Chinese", "Chinese (Traditional)"); a name with a region
// ("English (United States)") also matches the language without it.
// Translation falls back to English, then to the term itself; a term missing
// everywhere is logged once.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class World;

struct LanguageInfo {
    std::string name;
    std::string code;   // names its term file: content/l10n/<code>.json
    bool enabled = true;
};

class Localization {
public:
    static constexpr const char* kFallbackLanguage = "English";

    Localization() = default;
    explicit Localization(World&) {}

    const std::vector<LanguageInfo>& languages();
    std::vector<std::string> enabledLanguages();
    // The language of that name, else (when allowed) the first whose name
    // without its region matches; disabled ones only when asked. "" if none.
    std::string FindLanguage(std::string_view name, bool allowRegionless = true, bool includeDisabled = false);
    bool HasLanguage(std::string_view name, bool allowRegionless = true, bool includeDisabled = false) {
        return !FindLanguage(name, allowRegionless, includeDisabled).empty();
    }
    // FindLanguage, else the first enabled language.
    std::string ChooseLanguage(std::string_view wanted);

    // English until set. Unknown or disabled names are logged and change nothing.
    const std::string& currentLanguage();
    bool SetCurrentLanguage(std::string_view name);
    Signal<> languageChanged;

    std::string GetTranslation(std::string_view term);
    // The term in a language other than the current one (a name FindLanguage
    // knows), falling back to English, then to the term; an unknown language
    // is logged and gives the current language's text.
    std::string GetTranslation(std::string_view term, std::string_view language);
    // Only the current language's own text; false when it has none.
    bool TryGetTranslation(std::string_view term, std::string& out);

    // The device's language name from the environment (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG); "English" when none is set or known.
    std::string DeviceLanguage();
    // "zh_CN.UTF-8" -> "Chinese (PRC)", "en" -> "English"; "" when unknown.
    std::string LanguageFromLocale(std::string_view locale);

private:
    void Load();
    const std::map<std::string, std::string, std::less<>>* Terms(const std::string& language);

    bool loaded_ = false;
    std::vector<LanguageInfo> languages_;
    std::map<std::string, std::string, std::less<>> locales_;  // locale code -> device language name
    std::string current_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    std::set<std::string, std::less<>> reported_;
};

// The current world's translation of a term (the term itself without a world).
namespace L10n {
std::string Term(std::string_view term);
// In that language; the current one when `language` is empty.
std::string Term(std::string_view term, std::string_view language);
}

}  // namespace engine
