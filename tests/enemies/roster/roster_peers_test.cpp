// A Forest shooter between a host and a guest joined in memory: the host
// creates it from its template as a room does, alerted; the guest's copy
// carries its gun, runs no tree, and shows the crouch and the shots the
// host's copy makes.

#include <gtest/gtest.h>

#include "app/RangeScene.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/net/NetworkIdentity.h"
#include "level/rooms/EnemySpawn.h"
#include "player/HumanoidObject.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"
#include "weapons/RangedWeapon.h"

namespace {

using engine::Vector3;

class RosterPeers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        testing_support::StartRangeSession(peers);
        // A fatal assertion inside a helper returns from that helper alone. Without this check the
        // steps below would run on a session that never started.
        if (HasFatalFailure()) return;
        peers.Step(10);
    }

    // Finds the guest's twin of a host component by network id: the id is read on the host's side
    // and looked up on the guest's. Null means that the object has not spawned there yet or lacks
    // the component, so callers can poll it.
    template <class T>
    T* Copy(T* hostSide) {
        const uint32_t id = peers.OnHost([&] { return hostSide->template GetComponent<engine::NetworkIdentity>()->netId(); });
        return peers.OnGuest([&]() -> T* {
            engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
            return twin ? twin->gameObject().template GetComponent<T>() : nullptr;
        });
    }

    testing_support::TwoPeers peers;
};

TEST_F(RosterPeers, TheGuestSeesAShooterWithItsGunCrouchAndShootButRunsNoTreeOfIt) {
    game::HumanoidObject* host = peers.OnHost([&]() -> game::HumanoidObject* {
        game::PlayerObject* alpha = peers.host.FindObjectOfType<app::RangeKeeper>()->Players().front();
        // Four units to the right of the first player, so that the shooter has somebody near to
        // fight.
        const Vector3 at = alpha->transform().position() + Vector3{4, 0, 0};
        engine::GameObject* go = game::EnemySpawn::CreateEnemy("Pear_Yellow", {at.x, at.y}, true, false);
        return go ? go->GetComponent<game::HumanoidObject>() : nullptr;
    });
    ASSERT_TRUE(host);
    auto* hostGun = peers.OnHost([&] { return dynamic_cast<game::RangedWeapon*>(host->CurrentWeapon()); });
    ASSERT_TRUE(hostGun);
    // The load before the fight; a smaller number later is how the host's shot is recognised.
    const float loaded = hostGun->bulletRemains;
    // The copy and its gun are awaited separately, since the copy may exist on the guest before it
    // holds a weapon.
    ASSERT_TRUE(peers.StepUntil([&] { return Copy(host) != nullptr; }));
    game::HumanoidObject* guest = Copy(host);
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnGuest([&] { return guest->CurrentWeapon() != nullptr; }); }))
        << "the guest's copy has no gun";
    EXPECT_EQ(peers.OnGuest([&] { return guest->CurrentWeapon()->keyName; }), "weapon_enemyPearGun");

    // Both flags gather over the steps, because the crouch comes before the bullet and may no
    // longer be playing when the bullet is seen.
    bool crouched = false, bulletSeen = false;
    const bool shot = peers.StepUntil(
        [&] {
            peers.OnGuest([&] {
                engine::TrackEntryPtr e = guest->skeleton->state()->GetCurrent(0);
                crouched |= e && e->animationName() == "attack";
                for (game::Bullet* b : peers.guest.FindObjectsOfType<game::Bullet>()) bulletSeen |= b->GetFaction() == game::Faction::Monster;
                // Checked at each step of the fight, so a tree that ran only for a moment would be
                // caught too.
                EXPECT_FALSE(guest->behavior->IsOn()) << "the guest runs the tree";
            });
            // Both sides must agree: a monster's bullet has been seen on the guest and the host's
            // gun holds less than it did.
            return bulletSeen && peers.OnHost([&] { return hostGun->bulletRemains < loaded; });
        },
        240);
    EXPECT_TRUE(shot) << "no shot reached the guest";
    EXPECT_TRUE(crouched) << "the guest never saw the crouch before the shot";
    // The host's tree is on, so the guest's being off is a difference between the peers and not a
    // tree that is off everywhere.
    EXPECT_TRUE(peers.OnHost([&] { return host->behavior->IsOn(); }));
}

}  // namespace
