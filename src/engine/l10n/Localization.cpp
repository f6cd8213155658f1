/*
 * Turns terms into text through JSON tables that are read only when first needed. Load runs once,
 * at the first public call that needs it, and fills the language list and the locale map and makes
 * English current. Terms then reads one language's table at its first use and keeps it. Lookups
 * resolve a language name with FindLanguage, take its table from Terms and fall back from there.
 * Even plain lookups fill these caches and no lock guards them, so calls on one instance must not
 * overlap.
 */
#include "engine/l10n/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

// "Chinese (Traditional)" gives "Chinese"; a name without " (" comes back whole. The result is a
// view into the argument and must not outlive it.
std::string_view BaseName(std::string_view name) {
    size_t p = name.find(" (");
    return p == std::string_view::npos ? name : name.substr(0, p);
}

}  // namespace

void Localization::Load() {
    if (loaded_) return;
    // Set before any work: FindLanguage below calls Load again, and this stops the recursion. It
    // also means a failed read is not retried.
    loaded_ = true;
    auto bytes = Resources::LoadBytes("l10n/languages");
    // With exceptions off, broken JSON yields a discarded value that is not an object, so a
    // missing file and a malformed one both end in the error branch.
    json j = bytes ? json::parse(*bytes, nullptr, false) : json();
    if (j.is_object() && j.contains("languages") && j["languages"].is_array()) {
        for (const json& l : j["languages"]) {
            if (!l.is_object() || !l.contains("name") || !l["name"].is_string() || !l.contains("code") ||
                !l["code"].is_string())
                continue;
            LanguageInfo info{l["name"].get<std::string>(), l["code"].get<std::string>(), true};
            if (l.contains("enabled") && l["enabled"].is_boolean()) info.enabled = l["enabled"].get<bool>();
            languages_.push_back(std::move(info));
        }
        if (j.contains("locales") && j["locales"].is_object())
            for (auto it = j["locales"].begin(); it != j["locales"].end(); ++it)
                if (it.value().is_string()) locales_[it.key()] = it.value().get<std::string>();
    } else {
        Log::Error("Localisation: no readable l10n/languages.json; only terms themselves will show");
    }
    // Keeps English in the list whatever the file says. The search is exact and counts disabled
    // entries, so an English that is listed but disabled is not added twice.
    if (FindLanguage(kFallbackLanguage, false, true).empty()) languages_.insert(languages_.begin(), {kFallbackLanguage, "en", true});
    current_ = kFallbackLanguage;
}

const std::vector<LanguageInfo>& Localization::languages() {
    Load();
    return languages_;
}

std::vector<std::string> Localization::enabledLanguages() {
    Load();
    std::vector<std::string> out;
    for (const auto& l : languages_)
        if (l.enabled) out.push_back(l.name);
    return out;
}

std::string Localization::FindLanguage(std::string_view name, bool allowRegionless, bool includeDisabled) {
    Load();
    for (const auto& l : languages_)
        if ((l.enabled || includeDisabled) && l.name == name) return l.name;
    if (!allowRegionless) return {};
    // Exact names have failed by now. Asked for "Chinese (PRC)" with "Chinese (Traditional)" and
    // "Chinese" listed in that order, the next loop picks "Chinese"; were it not listed, the last
    // loop would pick "Chinese (Traditional)". Among several siblings, list order decides.
    std::string_view base = BaseName(name);
    // A language named just the base wins over a sibling with another region.
    for (const auto& l : languages_)
        if ((l.enabled || includeDisabled) && l.name == base) return l.name;
    for (const auto& l : languages_)
        if ((l.enabled || includeDisabled) && BaseName(l.name) == base) return l.name;
    return {};
}

std::string Localization::ChooseLanguage(std::string_view wanted) {
    std::string found = FindLanguage(wanted);
    if (!found.empty()) return found;
    // Something is returned even when every language is disabled: English then.
    auto enabled = enabledLanguages();
    return enabled.empty() ? std::string(kFallbackLanguage) : enabled.front();
}

const std::string& Localization::currentLanguage() {
    Load();
    return current_;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    std::string found = FindLanguage(name);
    if (found.empty()) {
        Log::Warning("Localisation: no language '{}'; staying with {}", name, currentLanguage());
        return false;
    }
    // Compares the resolved name, not the one asked for: "English (United States)" while on
    // "English" succeeds without a signal if only "English" is listed. current_ changes before the
    // signal, so a handler that reads it sees the new language.
    if (found != current_) {
        current_ = found;
        languageChanged.Raise();
    }
    return true;
}

// Expects Load to have run. The pointer is never null and stays valid as more languages are read,
// because std::map does not move its elements; GetTranslation relies on this when it holds two
// tables.
const std::map<std::string, std::string, std::less<>>* Localization::Terms(const std::string& language) {
    if (auto it = terms_.find(language); it != terms_.end()) return &it->second;
    // The entry exists before the file is read, so an unreadable file leaves an empty table: the
    // error is logged once and later lookups find nothing without reading again.
    auto& table = terms_[language];
    std::string code;
    for (const auto& l : languages_)
        if (l.name == language) code = l.code;
    auto bytes = Resources::LoadBytes("l10n/" + code);
    json j = bytes ? json::parse(*bytes, nullptr, false) : json();
    if (j.is_object() && j.contains("terms") && j["terms"].is_object()) {
        for (auto it = j["terms"].begin(); it != j["terms"].end(); ++it)
            if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    } else {
        Log::Error("Localisation: the terms of {} (l10n/{}.json) can't be read", language, code);
    }
    return &table;
}

bool Localization::TryGetTranslation(std::string_view term, std::string& out) {
    Load();
    const auto* t = Terms(current_);
    auto it = t->find(term);
    // `out` keeps its old value when the term is missing.
    if (it == t->end()) return false;
    out = it->second;
    return true;
}

std::string Localization::GetTranslation(std::string_view term) { return GetTranslation(term, currentLanguage()); }

std::string Localization::GetTranslation(std::string_view term, std::string_view language) {
    Load();
    // Disabled languages count here, so text can be shown in a language that SetCurrentLanguage
    // would refuse.
    std::string found = FindLanguage(language, true, true);
    if (found.empty()) {
        // The set also holds missing terms; the prefix keeps a language "Menu" apart from a term
        // "Menu". insert().second is true only the first time, which limits the warning to one.
        if (reported_.insert("language:" + std::string(language)).second)
            Log::Warning("Localisation: no language '{}'; showing '{}' in {}", language, term, current_);
        found = current_;
    }
    const auto* t = Terms(found);
    if (auto it = t->find(term); it != t->end()) return it->second;
    const auto* en = Terms(kFallbackLanguage);
    if (auto it = en->find(term); it != en->end()) return it->second;
    if (reported_.insert(std::string(term)).second) Log::Warning("Localisation: missing term '{}'", term);
    return std::string(term);
}

std::string Localization::LanguageFromLocale(std::string_view locale) {
    Load();
    // "pt-BR.UTF-8" is cut to "pt-BR", becomes "pt_BR" and is looked up; if that is unknown, "pt"
    // is tried. The name found need not be in the language list, so it still has to go through
    // ChooseLanguage or FindLanguage.
    std::string_view code = locale.substr(0, locale.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") return {};
    std::string norm(code);
    std::replace(norm.begin(), norm.end(), '-', '_');
    if (auto it = locales_.find(norm); it != locales_.end()) return it->second;
    std::string lang = norm.substr(0, norm.find('_'));
    if (auto it = locales_.find(lang); it != locales_.end()) return it->second;
    return {};
}

std::string Localization::DeviceLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string_view value(v);
        // LANGUAGE may list several, best first.
        std::string_view first = value.substr(0, value.find(':'));
        // An unknown locale, or "C", gives "" and the next variable gets its turn. The later
        // entries of a LANGUAGE list are not tried.
        std::string name = LanguageFromLocale(first);
        if (!name.empty()) return name;
    }
    return kFallbackLanguage;
}

namespace L10n {
std::string Term(std::string_view term) {
    World* w = World::Current();
    return w ? w->Singleton<Localization>().GetTranslation(term) : std::string(term);
}

std::string Term(std::string_view term, std::string_view language) {
    World* w = World::Current();
    if (!w) return std::string(term);
    auto& l10n = w->Singleton<Localization>();
    return language.empty() ? l10n.GetTranslation(term) : l10n.GetTranslation(term, language);
}
}  // namespace L10n

}  // namespace engine
