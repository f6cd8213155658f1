/*
 * Exercises saving and loading of JSON documents through the real files in a temporary data
 * folder, often by planting damaged bytes and then reading the folder back. Save writes a checksum
 * sidecar and then the document. Load reads the main file and refreshes its backup; if the main
 * file is missing or unreadable it turns to the backup and writes a dated copy of what it returns,
 * unless there was no main file and no backup either. Unreadable bytes are kept under a "Broken"
 * name before anything can overwrite them. The rule behind most cases is that a bad file never
 * replaces a good one.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "FrameTestSupport.h"
#include "engine/core/Log.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using frame_test::Names;
using frame_test::ReadDoc;
using frame_test::ReadRaw;
using frame_test::Today;
using frame_test::WriteRaw;

class FileIOTest : public testing_support::WorldTest {
protected:
    // Always points into the test's own folder, even after a test has sent the world's data path
    // elsewhere.
    std::filesystem::path P(const std::string& name) const { return dir.path() / name; }
    std::string Dated(const std::string& name) const { return MultiPlatformFileIO::DatedName(name); }
    // The first broken copy of a day has no number and the later ones count from 2: name,
    // "Broken", today's date, then "-2".
    std::string Broken(const std::string& name, int n = 1) const {
        return name + "Broken" + Today() + (n == 1 ? "" : "-" + std::to_string(n));
    }
};

TEST_F(FileIOTest, SavingNothingWritesAnEmptyObject) {
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", JsonNothing()));
    // The length is given because the bytes contain zeros; without it the literal would end after
    // its first byte.
    EXPECT_EQ(ReadRaw(P("ROUND_DATA")), std::string("\x02\0\0\0\0", 5));
    ASSERT_TRUE(MultiPlatformFileIO::Clear("HARD_MODE"));
    EXPECT_EQ(ReadRaw(P("HARD_MODE")), std::string("\x02\0\0\0\0", 5));
}

TEST_F(FileIOTest, SaveReplacesTheFileAndCreatesTheFolder) {
    // Two folder levels are missing, so creating only the last one would not be enough.
    world.SetDataPath((dir.path() / "new" / "folder").string());
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"a", 1}}));
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"b", 2}}));
    // The second save replaces the document and does not merge into it: "a" is gone.
    EXPECT_EQ(ReadDoc(dir.path() / "new" / "folder" / "PLAYERPREFS"), (Json{{"b", 2.0}}));
    EXPECT_EQ(Names(dir.path() / "new" / "folder"), (std::vector<std::string>{"PLAYERPREFS", "PLAYERPREFS.sum"}))
        << "no temporary left";
}

TEST_F(FileIOTest, LoadKeepsABackupOfWhatItRead) {
    Json doc = {{"Core", 12}, {"list", Json::array({"x"})}};
    MultiPlatformFileIO::Save("PLAYERPREFS", doc);
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), doc);
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), doc);
    // The dated copy belongs to the fallback path; a normal load must not leave one.
    EXPECT_FALSE(std::filesystem::exists(P(Dated("PLAYERPREFS"))));
}

TEST_F(FileIOTest, TrailingBytesAreIgnored) {
    // WriteRaw writes no sidecar, so these bytes go straight to the decoder. With a sidecar from
    // Save, the extra bytes would fail the checksum first.
    WriteRaw(P("ROUND_DATA"), BinaryJson::Encode(Json{{"IsBossRush", true}}) + "junk after the document");
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), (Json{{"IsBossRush", true}}));
}

TEST_F(FileIOTest, MissingFileLoadsAsEmptyObjectAndLeavesAnEmptyBackup) {
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), Json::object());
    EXPECT_EQ(ReadDoc(P("ROUND_DATABackups")), Json::object());
    // Loading must not create the main file; only the backup appears.
    EXPECT_FALSE(std::filesystem::exists(P("ROUND_DATA")));
}

TEST_F(FileIOTest, MissingFileNeverWipesAGoodBackup) {
    Json good = {{"FRUIT_CORE", 250}};
    WriteRaw(P("PLAYERPREFSBackups"), BinaryJson::Encode(good));
    // With no main file the backup is the only copy of the data. Treating the missing file as an
    // empty document and backing that up would wipe it.
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), good);
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), good);
    EXPECT_EQ(ReadDoc(P(Dated("PLAYERPREFS"))), good);
}

TEST_F(FileIOTest, UnreadableFileTakesTheBackupAndWritesTheDatedCopy) {
    const Json backup = {{"FRUIT_CORE", 7}};
    std::string valid = BinaryJson::Encode(Json{{"key", "value"}, {"n", 1}});
    // Each case breaks the decoder in another way. The last one claims a length of 0x7FFFFFFF, or
    // 2147483647, in a file of nine bytes, so lengths have to be checked against the bytes that
    // are left. Explicit sizes keep the zero bytes in the strings.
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
        // Removes the dated copy of the previous case, so that each case has to write its own. On
        // the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(P(Dated("ROUND_DATA")));
        engine::LogCapture log;
        EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), backup) << c.name;
        EXPECT_EQ(ReadDoc(P(Dated("ROUND_DATA"))), backup) << c.name;
        EXPECT_EQ(ReadRaw(P("ROUND_DATA")), c.bytes) << c.name << ": the broken file is left as it is";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ROUND_DATA"), 1) << c.name;
    }
}

TEST_F(FileIOTest, UnreadableFileWithoutBackupKeepsItsBytesBeforeTheNextSave) {
    // Cutting a real document after 12 bytes gives a file that starts well and then ends too soon.
    const std::string broken = BinaryJson::Encode(Json{{"FRUIT_CORE", 900}}).substr(0, 12);
    WriteRaw(P("ROUND_DATA"), broken);
    engine::LogCapture log;
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), Json::object());
    // Even with no backup to fall back on, the dated copy is written, holding the empty object
    // that was returned.
    EXPECT_EQ(ReadDoc(P(Dated("ROUND_DATA"))), Json::object());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, Broken("ROUND_DATA")), 1) << "the log names the copy";
    // The order matters: Load has already set the bytes aside, so this save may overwrite the main
    // file without losing them.
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", Json::object()));
    EXPECT_EQ(ReadRaw(P(Broken("ROUND_DATA"))), broken) << "the bytes outlive the save over them";

    // The same bytes again are not copied twice; other bytes never replace the copy.
    WriteRaw(P("ROUND_DATA"), broken);
    MultiPlatformFileIO::Load("ROUND_DATA");
    EXPECT_FALSE(std::filesystem::exists(P(Broken("ROUND_DATA", 2))));
    // Different bytes on the same day need a second name, since the first copy must keep what it
    // has.
    WriteRaw(P("ROUND_DATA"), "\x07 other bytes");
    MultiPlatformFileIO::Load("ROUND_DATA");
    EXPECT_EQ(ReadRaw(P(Broken("ROUND_DATA"))), broken);
    EXPECT_EQ(ReadRaw(P(Broken("ROUND_DATA", 2))), "\x07 other bytes");
}

TEST_F(FileIOTest, NothingWhenFileAndBackupAreBothUnreadableAndBothAreKept) {
    WriteRaw(P("ROUND_DATA"), "\x07");
    WriteRaw(P("ROUND_DATABackups"), std::string("\x00", 1));
    engine::LogCapture log;
    // DefaultLoad tells "nothing could be read" apart from an empty document. That takes a backup
    // that exists but can't be read; with the backup merely missing, the tests above get an empty
    // object.
    EXPECT_FALSE(MultiPlatformFileIO::DefaultLoad("ROUND_DATA"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ROUND_DATA"), 1);
    EXPECT_EQ(ReadRaw(P(Broken("ROUND_DATA"))), "\x07");
    EXPECT_EQ(ReadRaw(P(Broken("ROUND_DATABackups"))), std::string("\x00", 1));
}

TEST_F(FileIOTest, MissingFileKeepsABrokenBackupBeforeStartingEmpty) {
    WriteRaw(P("PLAYERPREFSBackups"), "\x02\x05");
    engine::LogCapture log;
    // With no main file the load starts empty and writes an empty backup over the broken one, so
    // the broken bytes must be copied aside before that.
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), Json::object());
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), Json::object());
    EXPECT_EQ(ReadRaw(P(Broken("PLAYERPREFSBackups"))), "\x02\x05");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, Broken("PLAYERPREFSBackups")), 1);
}

// A root of another kind must not reach the backup: the next save would then
// empty the main file too, and both copies would be gone.
TEST_F(FileIOTest, ARootThatIsNotAnObjectIsUnreadableAndLeavesTheBackupAlone) {
    const Json backup = {{"FRUIT_CORE", 7}};
    const std::string backupBytes = BinaryJson::Encode(backup);
    const std::string good = BinaryJson::Encode(Json{{"FRUIT_CORE", 8}, {"name", "abc"}});
    // These four decode without error, but their roots are null, a number, an array and a string.
    // Callers expect an object, so such files count as unreadable.
    std::vector<std::string> mains = {BinaryJson::Encode(Json()), BinaryJson::Encode(Json(3.5)),
                                      BinaryJson::Encode(Json::array({1, 2})), BinaryJson::Encode(Json("text"))};
    for (int bit = 0; bit < 8; ++bit) {  // every one-bit flip of the tag
        std::string flipped = good;
        // An object's tag is 2, so the eight flips give 3, 0, 6, 10, 18, 34, 66 and 130. None of
        // them is 2, and therefore none may be accepted as an object.
        flipped[0] = char(flipped[0] ^ (1 << bit));
        mains.push_back(flipped);
    }
    for (const std::string& main : mains) {
        WriteRaw(P("PLAYERPREFS"), main);
        WriteRaw(P("PLAYERPREFSBackups"), backupBytes);
        engine::LogCapture log;
        EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), backup) << "tag " << int(uint8_t(main[0]));
        EXPECT_EQ(MultiPlatformFileIO::DefaultLoad("PLAYERPREFS"), backup);
        // Compared as raw bytes, so even rewriting the backup with an equal document in another
        // encoding would show.
        EXPECT_EQ(ReadRaw(P("PLAYERPREFSBackups")), backupBytes) << "tag " << int(uint8_t(main[0]));
        // One warning from Load and one from DefaultLoad.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Can't read PLAYERPREFS"), 2);
    }
}

TEST_F(FileIOTest, AGoodFileIsTakenEvenWhenItsBackupCannotBeWritten) {
    const Json doc = {{"FRUIT_CORE", 31}};
    WriteRaw(P("PLAYERPREFS"), BinaryJson::Encode(doc));
    std::filesystem::create_directory(P("PLAYERPREFSBackups"));  // no file can be renamed over it
    engine::LogCapture log;
    // The document was read, so a failed backup costs only a warning and not the load.
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), doc);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "backup of PLAYERPREFS"), 1);
}

TEST_F(FileIOTest, LoadSweepsTheTemporariesOfDeadWritersOnly) {
    // A child that exits at once provides a process id known to be dead. It must be waited for:
    // until then it remains as a zombie and its id still counts as existing. It leaves through
    // _exit so that it does not run the parent's exit handlers or flush its copied buffers.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The writer's process id follows ".tmp." in the name, and that is how a leftover is told from
    // a write still going on. The live name carries this test's own id.
    const std::string stale = "ROUND_DATA.tmp." + std::to_string(dead) + ".0.1234abcd";
    const std::string live = "ROUND_DATA.tmp." + std::to_string(::getpid()) + ".99.1234abcd";
    WriteRaw(P(stale), "half a document");
    WriteRaw(P(live), "a write in progress");
    WriteRaw(P("PLAYERPREFS.tmp.1.0.0"), "another file's");
    MultiPlatformFileIO::Load("ROUND_DATA");
    EXPECT_FALSE(std::filesystem::exists(P(stale)));
    EXPECT_TRUE(std::filesystem::exists(P(live)));
    EXPECT_TRUE(std::filesystem::exists(P("PLAYERPREFS.tmp.1.0.0")));
}

TEST_F(FileIOTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"keep", true}});
    // A data folder below a plain file can never be created, even by root.
    WriteRaw(P("not-a-folder"), "x");
    world.SetDataPath((dir.path() / "not-a-folder" / "saves").string());
    engine::LogCapture log;
    // A failed save is reported twice, by the false result and by one error in the log.
    EXPECT_FALSE(MultiPlatformFileIO::Save("PLAYERPREFS", Json{{"keep", false}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can't save"), 1);
    world.SetDataPath(dir.str());
    EXPECT_EQ(ReadDoc(P("PLAYERPREFS")), (Json{{"keep", true}}));
}

// A flipped bit can leave a document that still decodes; the sidecar tells.
TEST_F(FileIOTest, AFileThatDoesNotMatchItsChecksumIsUnreadableAndTheBackupSurvives) {
    const Json older = {{"FRUIT_CORE", 40}, {"name", "Ann"}};
    const Json newer = {{"FRUIT_CORE", 41}, {"name", "Ann"}};
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", older));
    ASSERT_TRUE(MultiPlatformFileIO::Load("PLAYERPREFS"));  // leaves the backup of `older`
    // Saving does not touch the backup, only loading does. The main file now holds 41 and the
    // backup 40, so the value returned shows which one was read.
    ASSERT_TRUE(MultiPlatformFileIO::Save("PLAYERPREFS", newer));
    std::string bytes = *ReadRaw(P("PLAYERPREFS"));
    const size_t at = bytes.find("Ann") + 1;
    bytes[at] = char(bytes[at] ^ 0x01);  // "Aon": still a whole document
    // Makes sure the changed bytes still decode; otherwise the load could fail without the
    // checksum having any part in it.
    ASSERT_TRUE(BinaryJson::Decode(bytes));
    // The sidecar still describes the undamaged bytes, which is what gives the change away.
    WriteRaw(P("PLAYERPREFS"), bytes);

    engine::LogCapture log;
    EXPECT_EQ(MultiPlatformFileIO::Load("PLAYERPREFS"), older);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "checksum"), 1);
    EXPECT_EQ(ReadDoc(P("PLAYERPREFSBackups")), older) << "the backup is not replaced by the damaged file";
    EXPECT_EQ(ReadDoc(P(Dated("PLAYERPREFS"))), older);
    EXPECT_EQ(ReadRaw(P(Broken("PLAYERPREFS"))), bytes);

    // A damaged backup is caught the same way: nothing is returned, nothing is lost.
    std::string backup = *ReadRaw(P("PLAYERPREFSBackups"));
    // Changes the last letter this time. The main file is still damaged, so no good copy is left
    // and both load calls must return nothing.
    backup[backup.find("Ann") + 2] ^= 0x01;
    WriteRaw(P("PLAYERPREFSBackups"), backup);
    EXPECT_FALSE(MultiPlatformFileIO::DefaultLoad("PLAYERPREFS"));
    EXPECT_FALSE(MultiPlatformFileIO::DefaultLoadFile("PLAYERPREFS"));
}

TEST_F(FileIOTest, AFileWithoutChecksumLoadsAsItIs) {
    const Json doc = {{"FRUIT_CORE", 12}};
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", doc));
    // A missing sidecar is not a mismatch: the file is taken without a warning, and the backup
    // written from it gets a sidecar of its own.
    std::filesystem::remove(P("ROUND_DATA.sum"));
    engine::LogCapture log;
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), doc);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ROUND_DATA"), 0);
    EXPECT_TRUE(std::filesystem::exists(P("ROUND_DATABackups.sum")));
}

// The sidecar is written before the file: a save cut off between the two
// leaves the previous file, which its new sidecar still accepts.
TEST_F(FileIOTest, ASaveCutOffAfterItsChecksumKeepsThePreviousFileReadable) {
    const Json before = {{"FRUIT_CORE", 1}};
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", before));
    const std::string bytes = *ReadRaw(P("ROUND_DATA"));
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", Json{{"FRUIT_CORE", 2}}));
    // The sidecar now comes from the second save while the file is from the first. It must accept
    // the previous bytes as well as the new ones; one that knew only the latest checksum would
    // turn this file away.
    WriteRaw(P("ROUND_DATA"), bytes);  // as if the rename of the file never happened
    EXPECT_EQ(MultiPlatformFileIO::Load("ROUND_DATA"), before);
}

TEST_F(FileIOTest, DatedNameHasEightDigits) {
    std::string name = Dated("ROUND_DATA");
    ASSERT_EQ(name.size(), std::string("ROUND_DATADate").size() + 8);
    EXPECT_EQ(name.rfind("ROUND_DATADate", 0), 0u);
    // "ROUND_DATADate" is 14 characters long, so the search starts at the first digit and checks
    // all eight.
    EXPECT_EQ(name.find_first_not_of("0123456789", 14), std::string::npos);
}

}  // namespace
}  // namespace game
