// A save killed at any point leaves the file on disk whole: it loads as
// either the old or the new document, never as a broken one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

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

class CrashSafetyTest : public testing_support::WorldTest {};

TEST_F(CrashSafetyTest, KilledWhileSavingLeavesTheOldOrTheNewDocument) {
    // Large enough that a write takes a while, so kills land mid-write.
    const Json a = BigDocument("old", 4000);
    const Json b = BigDocument("new", 6000);
    ASSERT_TRUE(MultiPlatformFileIO::Save("ROUND_DATA", a));

    std::mt19937 rng(12345);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) MultiPlatformFileIO::DefaultSave("ROUND_DATA", i % 2 ? a : b);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        auto doc = frame_test::ReadDoc(dir.path() / "ROUND_DATA");
        ASSERT_TRUE(doc) << "round " << round << ": the file does not load";
        std::string tag = JsonToString(JsonMember(*doc, "tag"));
        if (tag == "old") {
            EXPECT_EQ(*doc, a);
            ++sawOld;
        } else {
            EXPECT_EQ(*doc, b) << "round " << round;
            ++sawNew;
        }
    }
    EXPECT_EQ(sawOld + sawNew, 40);
}

}  // namespace
}  // namespace game
