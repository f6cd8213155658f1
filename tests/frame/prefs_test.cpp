/*
 * Runs the stored preferences against real files in a temporary folder. Setters and getters work
 * on a store in memory, and Save writes it to PLAYERPREFS. Restart puts a new world on the same
 * folder, so what is read after it comes from disk. The store belongs to the current world, which
 * the fixture's WorldScope selects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FrameTestSupport.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using Prefs = HalbrookPlayerPrefs;

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() { Restart(); }
    // A fresh world on the same data folder: what a new start of the game sees.
    void Restart() {
        // The scope refers to the old world, so it has to go before that world is replaced.
        scope.reset();
        world = std::make_unique<engine::World>(1);
        world->SetDataPath(dir.str());
        scope = std::make_unique<engine::WorldScope>(*world);
    }
    std::filesystem::path P(const std::string& name) const { return dir.path() / name; }

    // Members are destroyed in reverse order: the scope, then the world, and the folder last.
    testing_support::TempDir dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::WorldScope> scope;
};

TEST_F(PrefsTest, FreshInstallReadsDefaultsAndWritesOnlyTheBackup) {
    EXPECT_EQ(Prefs::GetInt("FRUIT_CORE", 0), 0);
    EXPECT_EQ(Prefs::GetString("LANGUAGE", "English"), "English");
    EXPECT_TRUE(Prefs::GetBool("IS_AUTO_AIM_MOBILE", true));
    EXPECT_FALSE(std::filesystem::exists(P("PLAYERPREFS")));
    EXPECT_EQ(frame_test::ReadDoc(P("PLAYERPREFSBackups")), Json::object());
}

TEST_F(PrefsTest, SettersStayInMemoryUntilSave) {
    Prefs::SetInt("NEW_KEY", 5);
    EXPECT_EQ(Prefs::GetInt("NEW_KEY", -1), 5);
    Restart();
    EXPECT_EQ(Prefs::GetInt("NEW_KEY", -1), -1);

    Prefs::SetInt("NEW_KEY", 5);
    Prefs::SetBool("FLAG", true);
    Prefs::SetFloat("VOLUME", 0.25f);
    Prefs::SetString("NAME", "halbrook");
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("NEW_KEY", -1), 5);
    EXPECT_TRUE(Prefs::GetBool("FLAG", false));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("VOLUME", 1.0f), 0.25f);
    EXPECT_EQ(Prefs::GetString("NAME"), "halbrook");
}

TEST_F(PrefsTest, StoredValuesConvertInsteadOfFallingBackToTheDefault) {
    Prefs::SetFloat("RATIO", 0.3f);
    // Conversion drops the fraction: 0.3 gives 0 and -1.7 below gives -1, not -2. The default of 9
    // would show a failed read.
    EXPECT_EQ(Prefs::GetInt("RATIO", 9), 0);
    Prefs::SetFloat("NEG", -1.7f);
    EXPECT_EQ(Prefs::GetInt("NEG", 9), -1);
}

TEST_F(PrefsTest, DeleteKeyReadsAsMissingButIsSavedAsNull) {
    Prefs::SetInt("FRUIT_CORE", 40);
    Prefs::DeleteKey("FRUIT_CORE");
    EXPECT_FALSE(Prefs::HasKey("FRUIT_CORE"));
    EXPECT_EQ(Prefs::GetInt("FRUIT_CORE", 3), 3);
    ASSERT_TRUE(Prefs::Save());
    auto doc = frame_test::ReadDoc(P("PLAYERPREFS"));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->contains("FRUIT_CORE"));
    EXPECT_TRUE((*doc)["FRUIT_CORE"].is_null());
}

TEST_F(PrefsTest, DeleteAllLeavesAnEmptyObject) {
    Prefs::SetInt("A", 1);
    Prefs::Save();
    ASSERT_TRUE(Prefs::DeleteAll());
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one.
    EXPECT_EQ(frame_test::ReadRaw(P("PLAYERPREFS")), std::string("\x02\0\0\0\0", 5));
    EXPECT_FALSE(Prefs::HasKey("A"));
}

TEST_F(PrefsTest, ARootThatIsNotAnObjectReadsDefaultsAndIsReplacedOnSave) {
    const std::string list = BinaryJson::Encode(Json::array({1, 2}));
    frame_test::WriteRaw(P("PLAYERPREFS"), list);
    Restart();
    ASSERT_NE(Prefs::JSON(), nullptr);
    EXPECT_EQ(*Prefs::JSON(), Json::object()) << "unreadable, and no backup to take";
    EXPECT_EQ(Prefs::GetInt("A", 4), 4);
    // The unreadable file is kept byte for byte under a dated name, so the later save does not
    // lose it.
    EXPECT_EQ(frame_test::ReadRaw(P("PLAYERPREFSBroken" + frame_test::Today())), list);
    Prefs::SetInt("A", 1);
    Prefs::Save();
    EXPECT_EQ(frame_test::ReadDoc(P("PLAYERPREFS")), (Json{{"A", 1}}));
}

TEST_F(PrefsTest, EachWorldKeepsItsOwnStore) {
    Prefs::SetInt("A", 1);
    testing_support::TempDir otherDir;
    engine::World other(2);
    other.SetDataPath(otherDir.str());
    {
        engine::WorldScope s(other);
        EXPECT_FALSE(Prefs::HasKey("A"));
    }
    // Closing the inner scope makes the first world current again, with its unsaved value intact.
    EXPECT_EQ(Prefs::GetInt("A"), 1);
}

}  // namespace
}  // namespace game
