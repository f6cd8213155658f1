/*
 * Checks the localization singleton against the shipped tables: key coverage, the fallback from a
 * language to English and then to the bare term, names matched with or without a region, and the
 * device language taken from locale variables. Tests share state only through l10n(), so a
 * language set early in a test still holds for its later lines. The disabled-language test swaps
 * the search path and builds its own Localization, and the environment test clears the locale
 * variables around every case.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class LocalizationTest : public testing_support::WorldTest {
protected:
    // gtest builds a new fixture for each test, so the default paths are set again after the test
    // that clears them.
    LocalizationTest() { BuildPaths::UseDefaultResourcePaths(); }
    Localization& l10n() { return world.Singleton<Localization>(); }
};

// English is the last table tried before the bare term, so a key it lacks would reach players as a
// raw term. The check runs one way: another language may lack keys that English has, as the
// traditional table lacks test_scene_hint.
TEST_F(LocalizationTest, EnglishIsCompleteForEveryOtherLanguage) {
    auto read = [](const std::string& code) {
        auto bytes = Resources::LoadBytes("l10n/" + code);
        EXPECT_TRUE(bytes) << code;
        // An unreadable file fails the expectation and then parses as {}, whose "terms" is null
        // and has no entries, so the other languages are still checked.
        return nlohmann::json::parse(bytes.value_or("{}"))["terms"];
    };
    auto english = read("en");
    ASSERT_FALSE(english.empty());
    for (const LanguageInfo& l : l10n().languages()) {
        auto terms = read(l.code);
        for (auto it = terms.begin(); it != terms.end(); ++it)
            EXPECT_TRUE(english.contains(it.key())) << l.name << " has '" << it.key() << "' that English lacks";
    }
}

TEST_F(LocalizationTest, TranslationFallsBackToEnglishThenToTheTermLoggingOnce) {
    EXPECT_EQ(l10n().currentLanguage(), "English");
    ASSERT_TRUE(l10n().SetCurrentLanguage("Chinese (Traditional)"));
    EXPECT_EQ(l10n().GetTranslation("test_scene_title"), "Halbrook 引擎測試");
    // Not in the traditional table: the English text.
    EXPECT_EQ(l10n().GetTranslation("test_scene_hint").rfind("Move:", 0), 0u);
    std::string out;
    // TryGetTranslation looks in the current language only: the term that GetTranslation just
    // found in English is a miss here.
    EXPECT_FALSE(l10n().TryGetTranslation("test_scene_hint", out));

    LogCapture log;
    EXPECT_EQ(l10n().GetTranslation("no_such_term"), "no_such_term");
    EXPECT_EQ(L10n::Term("no_such_term"), "no_such_term");
    // The two lookups, one through the singleton and one through L10n::Term, share the record of
    // reported terms and so leave one line.
    EXPECT_EQ(log.Count("no_such_term"), 1);
}

// A title shown in Chinese beside the English one, whatever the current language.
TEST_F(LocalizationTest, ATermInAGivenLanguageFallsBackAsTheCurrentOneDoes) {
    EXPECT_EQ(l10n().GetTranslation("test_scene_title", "Chinese"), "Halbrook 引擎测试");
    EXPECT_EQ(L10n::Term("test_scene_title", "Chinese (PRC)"), "Halbrook 引擎测试");
    EXPECT_EQ(L10n::Term("test_scene_title", ""), "Halbrook engine test");
    EXPECT_EQ(l10n().GetTranslation("test_scene_hint", "Chinese (Traditional)").rfind("Move:", 0), 0u);
    // Asking for a term in a named language must leave the current language alone.
    EXPECT_EQ(l10n().currentLanguage(), "English");

    LogCapture log;
    EXPECT_EQ(l10n().GetTranslation("test_scene_title", "Klingon"), "Halbrook engine test");
    EXPECT_EQ(l10n().GetTranslation("test_scene_hint", "Klingon").rfind("Move:", 0), 0u);
    // The report is once per unknown language, not once per term: two different terms were asked
    // for above.
    EXPECT_EQ(log.Count("Klingon"), 1);
}

// A listed name wins as it stands; otherwise the region in brackets is dropped. "Chinese
// (Traditional)" is listed and kept, "Chinese (Singapore)" is not and becomes "Chinese". No match
// gives an empty string.
TEST_F(LocalizationTest, LanguagesMatchWithOrWithoutTheirRegion) {
    struct Case {
        const char* asked;
        const char* found;
    };
    for (Case c : {Case{"English", "English"}, Case{"English (United States)", "English"},
                   Case{"Chinese (PRC)", "Chinese"}, Case{"Chinese (Traditional)", "Chinese (Traditional)"},
                   Case{"Chinese (Singapore)", "Chinese"}, Case{"French", ""}, Case{"", ""}})
        EXPECT_EQ(l10n().FindLanguage(c.asked), c.found) << c.asked;
    // With false the region is not dropped, so only an exact name counts.
    EXPECT_FALSE(l10n().HasLanguage("English (United States)", false));
    EXPECT_EQ(l10n().ChooseLanguage("French"), "English");  // the first enabled language

    int changes = 0;
    l10n().languageChanged.Connect([&] { ++changes; });
    LogCapture log;
    EXPECT_FALSE(l10n().SetCurrentLanguage("Klingon"));
    EXPECT_EQ(l10n().currentLanguage(), "English");
    EXPECT_TRUE(log.Contains("Klingon"));
    EXPECT_TRUE(l10n().SetCurrentLanguage("Chinese (PRC)"));
    EXPECT_EQ(l10n().currentLanguage(), "Chinese");
    // Connected before both calls, the counter shows that the refused language raised no signal.
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, DisabledLanguagesAreSkippedUnlessAskedFor) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "l10n");
    // The temporary stream closes at the end of the statement, so the list is on disk before
    // Localization reads it. An entry without "enabled" counts as enabled.
    std::ofstream(content.path() / "l10n/languages.json")
        << R"({"languages": [{"name": "German", "code": "de", "enabled": false},
                             {"name": "English", "code": "en"}, {"name": "Japanese", "code": "ja"}]})";
    // The temporary folder becomes the only search path, and must be so before the Localization
    // below is built.
    Resources::ClearSearchPaths();
    Resources::AddSearchPath(content.str());
    Localization l;
    EXPECT_EQ(l.enabledLanguages(), (std::vector<std::string>{"English", "Japanese"}));
    EXPECT_EQ(l.FindLanguage("German"), "");
    // The second argument drops the region and the third admits disabled languages, so both are
    // needed to get from "German (Austria)" to "German".
    EXPECT_EQ(l.FindLanguage("German (Austria)", true, true), "German");
    EXPECT_FALSE(l.SetCurrentLanguage("German"));
    LogCapture log;
    EXPECT_EQ(l.GetTranslation("anything"), "anything");  // no English table at all: the term, logged
    EXPECT_TRUE(log.Contains("anything"));
}

// Clears the locale variables for its lifetime and then restores them, so neither the machine's
// locale nor an earlier case affects a result.
class EnvGuard {
public:
    EnvGuard() {
        // The value is copied into a string because getenv's pointer may not outlive the unsetenv
        // below. A variable that was unset is not saved, and so ends up unset again, not empty.
        for (const char* v : kVars)
            if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
        for (const char* v : kVars) unsetenv(v);
    }
    ~EnvGuard() {
        // Clearing first removes variables the test set but the machine never had.
        for (const char* v : kVars) unsetenv(v);
        for (auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    }

private:
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(LocalizationTest, DeviceLanguageComesFromTheEnvironment) {
    struct Case {
        const char* var;
        const char* value;
        const char* device;
        const char* chosen;
    };
    // For "fr_FR:en" the first entry counts, giving French; no such language is listed, so the
    // choice is English, the first enabled one. A code that names no known language gives English
    // at once.
    Case cases[] = {
        {"LANG", "zh_CN.UTF-8", "Chinese (PRC)", "Chinese"},
        {"LANG", "zh_TW.UTF-8", "Chinese (Taiwan)", "Chinese"},  // the game maps it to Traditional itself
        {"LC_ALL", "en_US.UTF-8", "English (United States)", "English"},
        {"LANGUAGE", "fr_FR:en", "French", "English"},
        {"LANG", "C.UTF-8", "English", "English"},
        {"LANG", "xx_YY", "English", "English"},
        {"LC_MESSAGES", "pt-BR", "Portuguese (Brazil)", "English"},
    };
    for (const Case& c : cases) {
        // Built before setenv and destroyed at the end of each pass, so a case sees just its own
        // variable.
        EnvGuard guard;
        setenv(c.var, c.value, 1);
        std::string device = l10n().DeviceLanguage();
        EXPECT_EQ(device, c.device) << c.var << "=" << c.value;
        EXPECT_EQ(l10n().ChooseLanguage(device), c.chosen) << c.value;
    }
    EnvGuard none;
    EXPECT_EQ(l10n().DeviceLanguage(), "English");
}

}  // namespace
