// The automatic player on the screens before a run, from the binary's first
// scene as a newcomer sees it: the opening, the title menu, the character
// select window, the tutorial and the hub's stairs; and the select window as
// the place a run that cannot pick its character is stuck in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SplashScene.h"
#include "support/TestSupport.h"

namespace {

using autoplay::AutoPlayer;

struct ScreensTest : testing_support::WorldTest {
    ScreensTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        // A newcomer: the opening plays and the tutorial is still to pass.
        game::HalbrookPlayerPrefs::SetBool(game::SplashScene::IS_NOT_FIRST_GAME, false);
        game::HalbrookPlayerPrefs::SetBool(std::string(game::GlobalConstant::PASS_GUIDE), false);
        app::MakeEventSystemWithFirstScene(world);
    }
    // Plays from the first scene, a frame at a time as the binary does, until
    // `done` holds or the player ends; whether `done` holds.
    bool PlayUntil(AutoPlayer& player, const std::function<bool()>& done, int frames) {
        world.scenes().LoadScene("Start");
        for (int i = 0; i < frames && !done() && !player.Ended(); ++i) {
            player.BeforeFrame();
            Frames(1);
        }
        return done();
    }
};

TEST_F(ScreensTest, ANewcomerPassesTheMenusTheTutorialAndTheHubIntoTheRun) {
    AutoPlayer player(world, 1);
    const bool inRun = PlayUntil(
        player, [&] { return player.phase() == AutoPlayer::Phase::Room; }, 60 * 150);
    const autoplay::RunRecord& record = player.Record();
    ASSERT_TRUE(inRun) << record.SummaryLine();
    EXPECT_EQ(record.phases, (std::vector<std::string>{"title", "select", "tutorial", "hub", "run"}));
    EXPECT_EQ(record.characters, std::vector<std::string>{"alpha"});
    auto* data = game::GameManager::GetManager<game::DataManager>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->PassGuide()) << "the tutorial counts as passed";
}

// A card that takes no pick (locked for a newcomer) ends the run stuck in the
// window, saying so, rather than pressing on it for ever.
TEST_F(ScreensTest, ACharacterThatCannotBePickedIsStuckInTheSelectWindow) {
    AutoPlayer player(world, 1, "emy");
    ASSERT_TRUE(PlayUntil(
        player, [&] { return player.Ended(); }, 60 * 200));
    const autoplay::RunRecord& record = player.Record();
    EXPECT_EQ(record.outcome, autoplay::Outcome::Stuck);
    EXPECT_EQ(record.where, "character select");
    EXPECT_NE(record.reason.find("player_emy, whose card takes no pick"), std::string::npos) << record.reason;
    EXPECT_NE(autoplay::ExitCode(record.outcome), 0);
}

}  // namespace
