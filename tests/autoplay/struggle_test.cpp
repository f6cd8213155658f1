// The automatic player caught in a run: it presses until the catch lets go,
// so a trap or a snare never leaves its run stuck.

#include <gtest/gtest.h>

#include "app/App.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/Screen.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffQTE.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace {

using autoplay::AutoPlayer;

struct StruggleTest : testing_support::WorldTest {};

// The player first gets into a room by its own play, so the catch meets it in the middle of a real
// run rather than in a prepared state.
TEST_F(StruggleTest, ACaughtAutomaticPlayerPressesItselfFree) {
    engine::BuildPaths::UseDefaultResourcePaths();
    // The world's random numbers and the player both get a fixed seed, so the run does not change
    // from one execution to the next.
    world.random().Seed(3);
    AutoPlayer player(world, 3);
    world.scenes().LoadScene("RunStart");
    game::GameManager::Managers();
    if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
    // Asks `done` before each frame and once more at the end, so a condition that comes true
    // during the last frame still counts. It also stops when the player ends its run.
    auto play = [&](int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done() && !player.Ended(); ++i) {
            player.BeforeFrame();
            Frames(1);
        }
        return done();
    };
    // Allows 3600 frames, a minute of game time, to get into the room.
    ASSERT_TRUE(play(60 * 60, [&] { return player.phase() == AutoPlayer::Phase::Room; })) << player.Record().SummaryLine();
    game::PlayerObject* p = autoplay::FirstPlayer();
    ASSERT_TRUE(p);
    auto* controller = p->GetComponent<game::PlayerController>();
    ASSERT_TRUE(controller);

    // The shared pointer takes over the buff that GetBuff returns.
    p->AddBuff(std::shared_ptr<game::Buff>(game::BuffCreater::GetBuff<game::Buff>("BuffQTE(5)")));
    ASSERT_TRUE(p->IsBuffExsit<game::BuffQTE>());
    EXPECT_TRUE(controller->isBlock);
    EXPECT_TRUE(autoplay::IsCaught(*p));
    // Five presses, one every few frames.
    EXPECT_TRUE(play(120, [&] { return !p->IsBuffExsit<game::BuffQTE>(); }));
    // The buff must give the controls back as it goes, or the player would be free of it and still
    // unable to act.
    EXPECT_FALSE(controller->isBlock);
    EXPECT_FALSE(player.Ended()) << player.Record().SummaryLine();
}

}  // namespace
