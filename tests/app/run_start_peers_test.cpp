// The run's start on a host that listens and its guest, joined in memory: the
// run waits for the guest, then the host makes alpha for itself and ponpon
// for the guest's connection, both peers come into the Forest's first room,
// and on the guest the automatic player's view finds ponpon as its own, which
// the guest's camera follows.

#include <gtest/gtest.h>

#include "autoplay/Screen.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/BuildPaths.h"
#include "frame/camera/CameraController.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

game::LogicManager* Logic() { return game::GameManager::GetManager<game::LogicManager>(); }

TEST(RunStartPeers, TheRunWaitsForTheGuestThenGivesItPonponAndBothEnterTheFirstRoom) {
    engine::BuildPaths::UseDefaultResourcePaths();
    testing_support::TwoPeers peers;
    ASSERT_NO_FATAL_FAILURE(testing_support::LoadSceneOnBothPeers(peers, "RunStart"));
    ASSERT_TRUE(peers.OnHost([&] { return peers.hostManager->StartHost(); }));

    // Alone, the host makes nobody and stays out of the Forest.
    peers.Step(120);
    peers.OnHost([] {
        EXPECT_TRUE(Logic()->GetPlayers().empty());
        EXPECT_EQ(autoplay::OwnPlayer(), nullptr);
    });

    ASSERT_NO_FATAL_FAILURE(testing_support::JoinTheGuest(peers));
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnHost([] { return Logic()->GetPlayers().size() == 2; }); }, 300));
    const int guestConnection = peers.guestConnection()->connectionId();
    peers.OnHost([&] {
        const auto& players = Logic()->GetPlayers();
        EXPECT_EQ(players[0]->GetCharacter(), game::Character::player_alpha);
        EXPECT_EQ(players[0]->Con(), 0);
        EXPECT_EQ(players[1]->GetCharacter(), game::Character::player_ponpon);
        EXPECT_EQ(players[1]->Con(), guestConnection);
        EXPECT_EQ(autoplay::OwnPlayer()->Key(), "player_alpha");
    });

    // Both peers in the same room of the same map, each with its own player.
    auto roomOf = [] {
        game::LevelManager* level = game::LevelManager::Get();
        const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
        return room ? room->sceneName : std::string();
    };
    ASSERT_TRUE(peers.StepUntil(
        [&] {
            return peers.OnHost([&] { return autoplay::RoomIn(peers.host); }) &&
                   peers.OnGuest([&] { return autoplay::RoomIn(peers.guest); });
        },
        1200));
    const std::string hostRoom = peers.OnHost(roomOf);
    EXPECT_FALSE(hostRoom.empty());
    EXPECT_EQ(peers.OnGuest(roomOf), hostRoom);
    peers.OnGuest([] {
        game::PlayerObject* own = autoplay::OwnPlayer();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Key(), "player_ponpon");
        EXPECT_TRUE(own->hasAuthority());
        ASSERT_NE(autoplay::FirstPlayer(), nullptr);
        EXPECT_EQ(autoplay::FirstPlayer()->Key(), "player_alpha");
        // The guest's camera follows the guest's own player.
        game::CameraController* camera = game::CameraController::Main();
        ASSERT_TRUE(camera && camera->targetGroup);
        EXPECT_GE(camera->targetGroup->FindMember(&own->transform()), 0);
    });
}

// A guest that leaves in any of the first frames after its player appears,
// while the host guides both players into the first room: the host plays on
// with its own player (the sanitizer build stops at a player kept past its end).
TEST(RunStartPeers, AGuestLeavingInAnyOfTheFirstFramesAfterItsPlayerAppearsLeavesTheHostPlaying) {
    engine::BuildPaths::UseDefaultResourcePaths();
    for (int frames = 0; frames <= 24; ++frames) {
        SCOPED_TRACE(testing::Message() << "the guest leaves " << frames << " frames after its player appears");
        testing_support::TwoPeers peers;
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadSceneOnBothPeers(peers, "RunStart"));
        ASSERT_TRUE(peers.OnHost([&] { return peers.hostManager->StartHost(); }));
        ASSERT_NO_FATAL_FAILURE(testing_support::JoinTheGuest(peers));
        ASSERT_TRUE(
            peers.StepUntil([&] { return peers.OnHost([] { return Logic()->GetPlayers().size() == 2; }); }, 300));
        peers.Step(frames);
        peers.OnGuest([&] { peers.guestManager->StopClient(); });
        peers.Step(90);  // past the guide into the room
        peers.OnHost([] {
            ASSERT_NE(autoplay::OwnPlayer(), nullptr);
            EXPECT_EQ(autoplay::OwnPlayer()->Key(), "player_alpha");
        });
    }
}

}  // namespace
