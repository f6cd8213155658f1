#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "engine/core/Log.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using frame_test::ReadDoc;
using frame_test::ReadRaw;
using frame_test::WriteRaw;

class FileIOTest : public testing_support::WorldTest {
protected:
    std::filesystem::path P(const std::string& name) const { return dir.path() / name; }
    std::string Dated(const std::string& name) const { return MultiPlatformFileIO::DatedName(name); }
};

TEST_F(FileIOTest, SavingNothingWritesAnEmptyObject) {
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", JsonNothing()));
    EXPECT_EQ(ReadRaw(P("ROUND_DATA")), std::string("\x02\0\0\0\0", 5));
    ASSERT_TRUE(MultiPlatformFileIO::Clear("HARD_MODE"));
    EXPECT_EQ(ReadRaw(P("HARD_MODE")), std::string("\x02\0\0\0\0", 5));
}

TEST_F(FileIOTest, SaveReplacesTheFileAndCreatesTheFolder) {
    world.SetDataPath((dir.path() / "new" / "folder").string());
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"a", 1}}));
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"b", 2}}));
    EXPECT_EQ(ReadDoc(dir.path() / "new" / "folder" / "PLAYERPREFS"), (Json{{"b", 2.0}}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new" / "folder" / "PLAYERPREFS.tmp"));
}

TEST_F(FileIOTest, LoadKeepsABackupOfWhatItRead) {
    Json doc = {{"Core", 12}, {"list", Json::array({"x"})}};
    MultiPlatformFileIO::Save("PLAYERPREFS", doc);
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), doc);
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), doc);
    EXPECT_FALSE(std::filesystem::exists(P(Dated("PLAYERPREFS"))));
}

TEST_F(FileIOTest, TrailingBytesAreIgnored) {
    WriteRaw(P("ROUND_DATA"), BinaryJson::Encode(Json{{"IsBossRush", true}}) + "junk after the document");
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), (Json{{"IsBossRush", true}}));
}

TEST_F(FileIOTest, MissingFileLoadsAsEmptyObjectAndLeavesAnEmptyBackup) {
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), Json::object());
    EXPECT_EQ(ReadDoc(P("ROUND_DATABackups")), Json::object());
    EXPECT_FALSE(std::filesystem::exists(P("ROUND_DATA")));
}

TEST_F(FileIOTest, MissingFileNeverWipesAGoodBackup) {
    Json good = {{"FRUIT_CORE", 250}};
    WriteRaw(P("PLAYERPREFSBackups"), BinaryJson::Encode(good));
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), good);
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), good);
    EXPECT_EQ(ReadDoc(P(Dated("PLAYERPREFS"))), good);
}

TEST_F(FileIOTest, UnreadableFileTakesTheBackupAndWritesTheDatedCopy) {
    const Json backup = {{"FRUIT_CORE", 7}};
    std::string valid = BinaryJson::Encode(Json{{"key", "value"}, {"n", 1}});
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"first byte 0", std::string(1, '\0') + "rest"},
        {"first byte 7", std::string("\x07", 1)},
        {"truncated", valid.substr(0, valid.size() - 3)},
        {"empty file", ""},
        {"huge string length", std::string("\x02\x01\0\0\0\xFF\xFF\xFF\x7F", 9)},
    };
    for (const Case& c : cases) {
        WriteRaw(P("ROUND_DATA"), c.bytes);
        WriteRaw(P("ROUND_DATABackups"), BinaryJson::Encode(backup));
        std::filesystem::remove(P(Dated("ROUND_DATA")));
        engine::LogCapture log;
        EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), backup) << c.name;
        EXPECT_EQ(ReadDoc(P(Dated("ROUND_DATA"))), backup) << c.name;
        EXPECT_EQ(ReadRaw(P("ROUND_DATA")), c.bytes) << c.name << ": the broken file is left as it is";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ROUND_DATA"), 1) << c.name;
    }
}

TEST_F(FileIOTest, UnreadableFileWithoutBackupGivesAnEmptyObject) {
    WriteRaw(P("ROUND_DATA"), "\x07");
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), Json::object());
    EXPECT_EQ(ReadDoc(P(Dated("ROUND_DATA"))), Json::object());
}

TEST_F(FileIOTest, NothingWhenFileAndBackupAreBothUnreadable) {
    WriteRaw(P("ROUND_DATA"), "\x07");
    WriteRaw(P("ROUND_DATABackups"), "\x00");
    engine::LogCapture log;
    EXPECT_FALSE(MultiPlatformFileIO::DefaultLoad("ROUND_DATA"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ROUND_DATA"), 1);
}

TEST_F(FileIOTest, LoadOfANonObjectRootGivesNothing) {
    MultiPlatformFileIO::Save("ROUND_DATA", Json::array({1, 2}));
    EXPECT_FALSE(MultiPlatformFileIO::Load("ROUND_DATA"));
    EXPECT_EQ(MultiPlatformFileIO::DefaultLoad("ROUND_DATA"), Json::array({1.0, 2.0}));
}

TEST_F(FileIOTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"keep", true}});
    // A data folder below a plain file can never be created, even by root.
    WriteRaw(P("not-a-folder"), "x");
    world.SetDataPath((dir.path() / "not-a-folder" / "saves").string());
    engine::LogCapture log;
    EXPECT_FALSE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"keep", false}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can't save"), 1);
    world.SetDataPath(dir.str());
    EXPECT_EQ(ReadDoc(P("PLAYERPREFS")), (Json{{"keep", true}}));
}

TEST_F(FileIOTest, DatedNameHasEightDigits) {
    std::string name = Dated("ROUND_DATA");
    ASSERT_EQ(name.size(), std::string("ROUND_DATADate").size() + 8);
    EXPECT_EQ(name.rfind("ROUND_DATADate", 0), 0u);
    EXPECT_EQ(name.find_first_not_of("0123456789", 14), std::string::npos);
}

}  // namespace
}  // namespace game
