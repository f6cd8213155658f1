// The Forest's boss room on a host and a guest, each with a player, entered
// and left through the level flow as a run does: the guest sees the focus
// and the full bar, the death camera and the chest where the host has it;
// back in the room after leaving it, the boss is gone on both peers and the
// room stays open.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KillingBlow.h"
#include "bosses/BossObject.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider2D.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/camera/CameraController.h"
#include "frame/ports/ISceneStorageManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using engine::Vector3;
using engine::Vector3Int;
using game::BossObject;
using game::RoomExitLocation;

// The boss bar as each peer makes it, and the values it hears afterwards, in
// order; the game's own bar is still made.
struct BarRecord {
    static inline std::vector<std::pair<engine::World*, std::string>> log;
    static inline game::LeaderObjectAddon::BarMaker game = nullptr;
    static void Make(game::CreatureObject& boss) {
        engine::World* w = &boss.world();
        log.emplace_back(w, "bar");
        boss.OnHPChanged.Connect([w](float v, float m) { log.emplace_back(w, fmt::format("hp {}/{}", v, m)); });
        boss.OnShieldChanged.Connect(
            [w](float v, float m) { log.emplace_back(w, fmt::format("shield {}/{}", v, m)); });
        if (game) game(boss);
    }
    static std::vector<std::string> Of(engine::World& w, size_t first) {
        std::vector<std::string> out;
        for (const auto& [world, what] : log)
            if (world == &w && out.size() < first) out.push_back(what);
        return out;
    }
};

class TowserRoomPeers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        BarRecord::log.clear();
        BarRecord::game = game::LeaderObjectAddon::SetBarMaker(&BarRecord::Make);
        testing_support::StartRangeSession(peers);
        if (HasFatalFailure()) return;
        testing_support::RangePlayers players;
        testing_support::WaitForRangePlayers(peers, players);
        if (HasFatalFailure()) return;
        // The Forest begins as a run begins it, in its start room on both peers.
        peers.OnHost([] { game::LevelManager::Get()->JumpForestLevel(); });
        ASSERT_TRUE(Settled(Vector3Int{0, 0, 0}));
    }
    void TearDown() override { game::LeaderObjectAddon::SetBarMaker(BarRecord::game); }

    game::LevelManager* Level(engine::World& w) {
        engine::WorldScope s(w);
        return game::LevelManager::Get();
    }
    game::RoomNode* Node(Vector3Int pos) { return peers.OnHost([&] { return Level(peers.host)->Map()->GetNode(pos); }); }
    game::RoomNode* BossRoom() { return peers.OnHost([&] { return Level(peers.host)->Map()->BossNode(); }); }

    // Steps until both peers stand in the room at `pos`, its scene loaded
    // and no fade running.
    bool Settled(Vector3Int pos) {
        return peers.StepUntil(
            [&] {
                for (engine::World* w : {&peers.host, &peers.guest}) {
                    engine::WorldScope s(*w);
                    game::LevelManager* level = game::LevelManager::Get();
                    const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
                    auto* store = game::ISceneStorageManager::SharedInstance();
                    if (!room || room->pos != pos || (store && store->IsLoading())) return false;
                    if (w->scenes().GetActiveScene().name != room->sceneName) return false;
                }
                return true;
            },
            1200);
    }
    // The host walks everyone out of the current room into `to`, through
    // the side that faces it.
    void Enter(game::RoomNode* to, RoomExitLocation side) {
        peers.OnHost([&] { Level(peers.host)->LoadRoom(to, side); });
    }

    static BossObject* Boss(engine::World& w) {
        engine::WorldScope s(w);
        for (engine::GameObject* go : w.FindGameObjectsWithTag("BOSS"))
            if (auto* b = go->GetComponent<BossObject>()) return b;
        return nullptr;
    }
    static game::CameraController* Camera(engine::World& w) {
        engine::WorldScope s(w);
        return game::CameraController::Main();
    }
    static bool Plays(const engine::Ref<engine::SequencePlayer>& seq) { return seq && seq->isPlaying(); }

    testing_support::TwoPeers peers;
};

TEST_F(TowserRoomPeers, TheGuestFollowsTheFightInTheForestBossRoomAndFindsTheBossGoneOnReturn) {
    engine::LogCapture log;  // the mascot's pool key is not registered yet
    game::RoomNode* bossRoom = BossRoom();
    ASSERT_TRUE(bossRoom);
    ASSERT_EQ(bossRoom->sceneName, "Forest_Boss_01");
    Enter(bossRoom, RoomExitLocation::Top);
    ASSERT_TRUE(Settled(bossRoom->pos));
    BossObject* host = Boss(peers.host);
    BossObject* guest = Boss(peers.guest);
    ASSERT_TRUE(host && guest);
    ASSERT_EQ(guest->netId(), host->netId()) << "the room's boss is one object on both peers";

    // The walk-in, the guest's focus on its copy, then the fight and its bar.
    bool focused = false;
    int framesToLock = 0;
    ASSERT_TRUE(peers.StepUntil(
        [&] {
            ++framesToLock;
            game::CameraController* camera = Camera(peers.guest);
            if (camera && Plays(camera->bossFocusDirector))
                focused |= (camera->bossFocusDirector->transform().position().xy() -
                            guest->Center().position().xy()).magnitude() < 0.1f;
            return peers.OnHost([&] { return Level(peers.host)->IsRoomLocked(); });
        },
        1200))
        << "the fight never began";
    EXPECT_TRUE(focused) << "the guest's camera never focused on the boss";
    peers.Step(3);
    const float hpMax = peers.OnHost([&] { return host->HpMax(); });
    const std::vector<std::string> full{"bar", fmt::format("hp {}/{}", hpMax, hpMax),
                                        fmt::format("shield {}/{}", hpMax / 4, hpMax / 4)};
    EXPECT_EQ(BarRecord::Of(peers.guest, 3), full);
    EXPECT_EQ(BarRecord::Of(peers.host, 3), full);

    // The kill: the death camera at the corpse and the chest at one spot on both.
    peers.OnHost([&] { towser_peers::StrikeDown(*host); });
    const Vector3 corpse = peers.OnHost([&] { return host->transform().position(); });
    EXPECT_TRUE(peers.StepUntil([&] {
        game::CameraController* camera = Camera(peers.guest);
        return camera && Plays(camera->bossDeadDirector) &&
               (camera->bossDeadDirector->transform().position().xy() - corpse.xy()).magnitude() < 0.1f;
    })) << "the guest's camera never played the boss's death";
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnHost([&] { return !Level(peers.host)->IsRoomLocked(); }); },
                                600));
    engine::GameObject* chest = peers.OnHost([&] { return host->chest.get(); });
    ASSERT_TRUE(chest);
    const Vector3 spot = peers.OnHost([&] { return chest->transform().position(); });
    const uint32_t chestId = peers.OnHost([&] { return chest->GetComponent<engine::NetworkIdentity>()->netId(); });
    EXPECT_TRUE(peers.StepUntil([&] {
        return peers.OnGuest([&] {
            engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(chestId);
            return twin && twin->gameObject().activeInHierarchy() &&
                   (twin->transform().position() - spot).magnitude() < 0.05f;
        });
    }, 120)) << "the guest's chest is not where the host's is";
    // The guest's copy was driven by the host alone, through the room's flow too.
    EXPECT_EQ(peers.OnGuest([&] { return guest->behavior->tickCount(); }), 0u);

    // Out to the start room and back: the boss stays dead and the room open.
    peers.Step(30);
    Enter(Node({0, 0, 0}), RoomExitLocation::Bottom);
    ASSERT_TRUE(Settled({0, 0, 0}));
    peers.Step(10);
    Enter(bossRoom, RoomExitLocation::Top);
    ASSERT_TRUE(Settled(bossRoom->pos));
    peers.Step(framesToLock + 60);  // past the walk-in and focus, when a living boss locked the room
    EXPECT_EQ(Boss(peers.host), nullptr);
    EXPECT_EQ(Boss(peers.guest), nullptr);
    EXPECT_FALSE(peers.OnHost([&] { return Level(peers.host)->IsRoomLocked(); }));
    peers.OnGuest([&] {
        for (game::RoomExit* exit : Level(peers.guest)->GetRoomExits())
            if (exit->IsUsable()) {
                EXPECT_TRUE(exit->exitCollider->isTrigger()) << "a usable exit is closed";
            }
    });
    EXPECT_TRUE(log.Contains("HBboy"));
}

}  // namespace
