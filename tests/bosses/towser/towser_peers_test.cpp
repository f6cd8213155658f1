// The melon tower between a host and a guest joined in memory: the host
// creates it from its template and fights with it; the guest's copy runs no
// tree and sees the weak and healthy looks, the shield bursting, the sneeze,
// the landing's explosion and the minions that the host makes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KillingBlow.h"
#include "app/RangeScene.h"
#include "bosses/BossTowserObject.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/camera/CameraController.h"
#include "frame/effects/Lifetime.h"
#include "hud/UIBossHp.h"
#include "level/LevelManager.h"
#include "level/rooms/EnemySpawn.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using engine::Vector3;
using game::BossTowserObject;

// Two joined worlds with a range session running. Code meant for one side goes through OnHost or
// OnGuest, and what the host does is awaited on the guest with StepUntil, because it shows there
// only after some steps.
class TowserPeers : public ::testing::Test {
protected:
    // The tower made on the host as the room makes it, its tree off until
    // the fight; and its copy on the guest.
    std::pair<BossTowserObject*, BossTowserObject*> Tower() {
        BossTowserObject* host = peers.OnHost([&]() -> BossTowserObject* {
            game::PlayerObject* alpha = peers.host.FindObjectOfType<app::RangeKeeper>()->Players().front();
            // Six units to the right of the first player: a player at (1, 2) puts the tower at (7,
            // 2).
            const Vector3 at = alpha->transform().position() + Vector3{6, 0, 0};
            engine::GameObject* go = game::EnemySpawn::CreateEnemy("Towser", {at.x, at.y}, false, false);
            auto* boss = go ? go->GetComponent<BossTowserObject>() : nullptr;
            if (boss) boss->Pause();
            return boss;
        });
        // The guest's copy appears only after some steps, so it is polled for. A failed creation
        // skips the wait, and a time-out gives a null second pointer; tests assert both before
        // going on.
        if (!host || !peers.StepUntil([&] { return Copy(host) != nullptr; })) return {host, nullptr};
        return {host, Copy(host)};
    }

    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        testing_support::StartRangeSession(peers);
        // A fatal assertion inside the helper returns only from the helper, so this check keeps
        // SetUp from stepping a session that did not start.
        if (HasFatalFailure()) return;
        peers.Step(10);
    }

    template <class T>
    T* Copy(T* hostSide) {
        // Gives null while the guest has no copy yet, which is what Tower() polls for.
        return testing_support::GuestCopy(peers, hostSide);
    }
    // Effects shown now whose object's name holds `part`.
    static int Shown(engine::World& w, const std::string& part) {
        // Matching a part of the name lets an effect count even if its instance name has something
        // added before or after.
        int n = 0;
        for (game::AutoHideParticle* fx : w.FindObjectsOfType<game::AutoHideParticle>())
            if (fx->gameObject().name().find(part) != std::string::npos) ++n;
        return n;
    }
    // Counted by creature key, so the tower and the players do not add to the number.
    int MinionsOnGuest() {
        return peers.OnGuest([&] {
            int n = 0;
            for (game::CreatureObject* c : peers.guest.FindObjectsOfType<game::CreatureObject>())
                if (c->key == "monster_whatmelonMelee") ++n;
            return n;
        });
    }

    testing_support::TwoPeers peers;
};

// The host's methods are called directly with its tree off, so each look or attack is tested alone
// and not at a moment the tree picks. The tree is switched on only at the end.
TEST_F(TowserPeers, TheGuestSeesTheTowersLooksAndAttacksButRunsNoTreeOfIt) {
    auto [host, guest] = Tower();
    ASSERT_TRUE(host && guest);
    // Reads the skin afresh on each call, so it can serve as a polling condition.
    auto skin = [&] { return peers.OnGuest([&] { return guest->skeleton->skin(); }); };

    // Broken shield: the weak look and the burst on the guest too.
    peers.OnHost([&] { host->EnterWeakStatus(); });
    // An assertion, because the later wait for "towser_heathy" would prove no change if the weak
    // skin had never been seen.
    ASSERT_TRUE(peers.StepUntil([&] { return skin() == "towser_weak"; }));
    EXPECT_TRUE(peers.StepUntil([&] { return peers.OnGuest([&] { return Shown(peers.guest, "TowserShieldBreak") > 0; }); }));
    peers.OnHost([&] { host->ExitWeakStatus(); });
    EXPECT_TRUE(peers.StepUntil([&] { return skin() == "towser_heathy"; }));

    // A sneeze's shot: the muzzle flash at the guest's emitter.
    peers.OnHost([&] {
        // The aim is set first, five units to the left, and the animation is started so that track
        // 0 has an entry to pass on. The event is then raised by hand, without waiting for the
        // animation to reach it.
        host->TargetPos(host->transform().position() + Vector3{-5, 0, 0});
        host->PlayAnimation(0, "sneeze", false);
        engine::AnimationEvent e;
        e.name = "sneeze_shoot";
        host->OnSkeletonEvent(*host->skeleton->state()->GetCurrent(0), e);
    });
    EXPECT_TRUE(peers.StepUntil([&] { return peers.OnGuest([&] { return Shown(peers.guest, "EnemyMuzzle") > 0; }); }));

    // A landing: the explosion and the minions.
    const int before = MinionsOnGuest();
    // The minion count was taken just before this call, so only an increase passes: from 0, at
    // least 5 must appear on the guest.
    peers.OnHost([&] {
        host->CreateAroundAOE();
        host->SummonMinion();
    });
    EXPECT_TRUE(peers.StepUntil([&] { return peers.OnGuest([&] { return Shown(peers.guest, "BombBoom_L") > 0; }); }));
    EXPECT_TRUE(peers.StepUntil([&] { return MinionsOnGuest() >= before + 5; }));

    // The guest never runs the tree, even once the host's runs.
    peers.OnHost([&] { host->behavior->EnableBehavior(); });
    peers.Step(30);
    // Shows that enabling worked on the host; without it, a guest tree that is off would say
    // little. The guest's tick count of 0 covers the whole test, not only these 30 steps.
    EXPECT_TRUE(peers.OnHost([&] { return host->behavior->IsOn(); }));
    EXPECT_FALSE(peers.OnGuest([&] { return guest->behavior->IsOn(); }));
    EXPECT_EQ(peers.OnGuest([&] { return guest->behavior->tickCount(); }), 0u);
}

TEST_F(TowserPeers, TheGuestSeesTheFullBarAtTheStartAndTheChestWhereTheHostShowsItAfterTheKill) {
    engine::LogCapture log;  // the mascot's pool key is not registered yet
    auto [host, guest] = Tower();
    ASSERT_TRUE(host && guest);
    std::vector<std::pair<float, float>> hp, shield;
    // The listeners are connected before Active() runs on the host, so the first values to reach
    // the guest are recorded and front() is the opening state.
    peers.OnGuest([&] {
        guest->OnHPChanged.Connect([&](float v, float m) { hp.emplace_back(v, m); });
        guest->OnShieldChanged.Connect([&](float v, float m) { shield.emplace_back(v, m); });
    });

    peers.OnHost([&] { host->Active(); });
    // Must be an assertion, since front() on an empty vector is undefined.
    ASSERT_TRUE(peers.StepUntil([&] { return !hp.empty() && !shield.empty(); }));
    EXPECT_EQ(hp.front(), std::make_pair(900.0f, 900.0f));
    EXPECT_EQ(shield.front(), std::make_pair(225.0f, 225.0f)) << "a quarter of its health";
    // The bar is recognised by its target, so a bar that belongs to another creature does not
    // pass.
    EXPECT_TRUE(peers.OnGuest([&] {
        for (game::UIBossHp* bar : peers.guest.FindObjectsOfType<game::UIBossHp>())
            if (bar->target.get() == guest) return true;
        return false;
    })) << "the guest's bar shows its copy";
    // Makes the later unlock meaningful: a room that never locked would pass that wait at once.
    EXPECT_TRUE(peers.OnHost([] { return game::LevelManager::Get()->IsRoomLocked(); }));
    peers.Step(30);
    EXPECT_EQ(peers.OnGuest([&] { return guest->behavior->tickCount(); }), 0u) << "the guest ran its tree";

    // The hit of 100000 far exceeds the 900 health and 225 shield seen above, 1125 together.
    peers.OnHost([&] { towser_peers::StrikeDown(*host); });
    // Taken right after the hit, before any further step, as the reference for where the death
    // must play.
    const Vector3 corpse = peers.OnHost([&] { return host->transform().position(); });
    EXPECT_TRUE(peers.StepUntil([&] {
        return peers.OnGuest([&] {
            game::CameraController* camera = game::CameraController::Main();
            engine::SequencePlayer* death = camera ? camera->bossDeadDirector.get() : nullptr;
            // Only x and y are compared, so a different depth of the sequence does not matter. A
            // camera or director that is still missing counts as not yet, and the polling goes on.
            return death && death->isPlaying() && (death->transform().position().xy() - corpse.xy()).magnitude() < 0.1f;
        });
    })) << "the guest's camera plays the boss's death at the corpse";
    // The limit of 300 leaves time for the death sequence to finish. The chest is read only after
    // this wait.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnHost([] { return !game::LevelManager::Get()->IsRoomLocked(); }); },
                                300))
        << "the room unlocks after the death sequence";
    engine::GameObject* chest = peers.OnHost([&] { return host->chest.get(); });
    ASSERT_TRUE(chest);
    const Vector3 spot = peers.OnHost([&] { return chest->transform().position(); });
    // Object pointers differ between the two worlds; the network id is what names the same chest
    // on both.
    const uint32_t id = peers.OnHost([&] { return chest->GetComponent<engine::NetworkIdentity>()->netId(); });
    engine::GameObject* copy = nullptr;
    ASSERT_TRUE(peers.StepUntil([&] {
        // Looked up again on every poll, so the position is read only from a chest that is spawned
        // and active at that moment. It must then come within 0.05 of the host's spot.
        copy = peers.OnGuest([&]() -> engine::GameObject* {
            engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
            return twin && twin->gameObject().activeInHierarchy() ? &twin->gameObject() : nullptr;
        });
        return copy && peers.OnGuest([&] { return (copy->transform().position() - spot).magnitude() < 0.05f; });
    }, 120)) << "the guest's chest stands where the host's does";
    // Confirms that the message the capture was set up for was really logged during the test.
    EXPECT_TRUE(log.Contains("HBboy"));
}

}  // namespace
