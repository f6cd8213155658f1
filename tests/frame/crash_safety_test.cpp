// A save killed at any point leaves the file on disk whole: it loads as
// either the old or the new document, never as a broken one. Two processes
// saving one file leave one whole document or the other.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "support/TestSupport.h"

namespace game {
namespace {

Json BigDocument(const std::string& tag, int rooms) {
    Json doc = Json::object();
    doc["tag"] = tag;
    Json list = Json::array();
    for (int i = 0; i < rooms; ++i)
        list.push_back({{"room", i}, {"name", tag + "_room_" + std::to_string(i)}, {"cleared", i % 2 == 0}});
    doc["rooms"] = std::move(list);
    return doc;
}

// Temporary files in the folder: each one was left by a writer killed between
// creating it and renaming it into place.
int Temporaries(const std::filesystem::path& dir) {
    int n = 0;
    for (const std::string& name : frame_test::Names(dir)) n += name.find(".tmp.") != std::string::npos;
    return n;
}

class CrashSafetyTest : public testing_support::WorldTest {};

TEST_F(CrashSafetyTest, KilledWhileSavingLeavesTheOldOrTheNewDocument) {
    // Two megabytes each, most of it in one long text that is quick to encode:
    // writing and flushing the file is then most of what a save does.
    Json docs[2] = {BigDocument("first", 400), BigDocument("second", 500)};
    docs[0]["map"] = std::string(2 << 20, 'a');
    docs[1]["map"] = std::string(2 << 20, 'b');
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", docs[0]));

    constexpr int kRounds = 40;
    std::mt19937 rng(12345);
    int onDisk = 0, landed = 0, cutInside = 0;
    // How long a whole save took in the last child let finish: the kills are
    // timed from it, so most land while the file is being written and
    // flushed, whatever the machine's speed.
    std::chrono::microseconds saveTime{0};
    for (int round = 0; round < kRounds; ++round) {
        const int next = 1 - onDisk;
        // Every fourth save is let finish: those must land, whatever the timing.
        const bool letItFinish = round % 4 == 0;
        const int temporariesBefore = Temporaries(dir.path());
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            char mark = 'b';  // the save begins now
            if (::write(pipe[1], &mark, 1) != 1) ::_exit(2);
            mark = MultiPlatformFileIO::DefaultSave("ROUND_DATA", docs[next]) ? 'd' : 'f';
            if (::write(pipe[1], &mark, 1) != 1) ::_exit(2);
            for (;;) ::pause();  // until killed
        }
        ::close(pipe[1]);
        char mark = 0;
        ASSERT_EQ(::read(pipe[0], &mark, 1), 1);
        const auto began = std::chrono::steady_clock::now();
        if (letItFinish) {
            ASSERT_EQ(::read(pipe[0], &mark, 1), 1);
            EXPECT_EQ(mark, 'd') << "round " << round << ": the save failed";
            saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        } else {
            // The middle half of a save's time: the file is then being
            // written or flushed (the encoding comes before, the rename after).
            const auto t = unsigned(saveTime.count());
            ::usleep(std::uniform_int_distribution<unsigned>(t / 4, t * 3 / 4)(rng));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe[0]);

        cutInside += Temporaries(dir.path()) - temporariesBefore;
        auto doc = frame_test::ReadDoc(dir.path() / "ROUND_DATA");
        ASSERT_TRUE(doc) << "round " << round << ": the file does not load";
        if (*doc == docs[next]) {
            onDisk = next;
            ++landed;
        } else {
            EXPECT_TRUE(*doc == docs[onDisk]) << "round " << round << ": neither the old nor the new document";
        }
        if (letItFinish) {
            EXPECT_EQ(onDisk, next) << "round " << round << ": a finished save did not land";
        }
    }
    EXPECT_GE(landed, kRounds / 4);
    // How many kills cut a write short; it depends on timing, so it is shown,
    // not checked.
    RecordProperty("KillsInsideTheWrite", cutInside);
    std::printf("%d of %d kills landed inside the file write\n", cutInside, kRounds - kRounds / 4);

    // The next load removes what the killed writers left behind.
    EXPECT_TRUE(MultiPlatformFileIO::Load("ROUND_DATA") == docs[onDisk]);
    EXPECT_EQ(Temporaries(dir.path()), 0);
}

TEST_F(CrashSafetyTest, TwoProcessesSavingOneFileNeverLeaveAMixedFile) {
    const Json docs[2] = {BigDocument("host", 3000), BigDocument("guest", 2000)};
    constexpr int kSaves = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i) failed += !MultiPlatformFileIO::DefaultSave("ROUND_DATA", docs[w]);
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    // Read while they write: every read finds nothing yet or one whole document.
    int reads = 0;
    for (bool running = true; running;) {
        running = false;
        for (pid_t& w : writers)
            if (w > 0) {
                int status = 0;
                if (::waitpid(w, &status, WNOHANG) == w) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                    w = 0;
                } else {
                    running = true;
                }
            }
        auto raw = frame_test::ReadRaw(dir.path() / "ROUND_DATA");
        if (!raw) continue;
        ++reads;
        auto doc = BinaryJson::Decode(*raw);
        ASSERT_TRUE(doc) << "read " << reads << " does not decode";
        EXPECT_TRUE(*doc == docs[0] || *doc == docs[1]) << "read " << reads << " is a mix";
    }
    auto doc = frame_test::ReadDoc(dir.path() / "ROUND_DATA");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(*doc == docs[0] || *doc == docs[1]);
    EXPECT_EQ(Temporaries(dir.path()), 0);
}

}  // namespace
}  // namespace game
