// A shooter on a host and its copy on a guest: the guest sees it walk, play
// its attack and flash its muzzle, while every rule and every shot stays
// with the host.

#include <gtest/gtest.h>

#include "ClientPeers.h"
#include "damage/Bullet.h"
#include "enemies/CantaloupeObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/effects/Lifetime.h"

namespace game::shooters_test {
namespace {

// Runs one shooter on a host and watches its copy on a guest. Host code goes through Host, and
// steps carry the results over. Both worlds are then searched with the same two helpers, so
// flashes and shots can be compared side by side.
class ShooterPeers : public nettest::ClientPeers {
protected:
    static int Muzzles(engine::World& w) {
        int n = 0;
        for (AutoHideParticle* fx : w.FindObjectsOfType<AutoHideParticle>())
            if (fx->gameObject().name().find("EnemyMuzzle") != std::string::npos) ++n;
        return n;
    }
    // Inactive bullets are left out, so a spent one still in the world does not add to the count.
    static std::vector<Bullet*> Shots(engine::World& w) {
        std::vector<Bullet*> out;
        for (Bullet* b : w.FindObjectsOfType<Bullet>())
            if (b->gameObject().activeInHierarchy()) out.push_back(b);
        return out;
    }
};

TEST_F(ShooterPeers, TheGuestSeesAShooterMoveAttackAndFlashButMakesNoShotOfItsOwn) {
    ASSERT_TRUE(Start());
    engine::GameObject* go = Spawn("Enemy/Cantaloupe");
    ASSERT_TRUE(go);
    auto* host = go->GetComponent<CantaloupeObject>();
    // Init runs for the host's enemy alone; the steps after it give the guest time to build its
    // copy.
    Host([&] { host->Init(); });
    Step(3);
    engine::GameObject* copy = OnGuest(go);
    ASSERT_TRUE(copy);
    auto* guest = copy->GetComponent<CantaloupeObject>();
    ASSERT_TRUE(guest);
    EXPECT_FALSE(guest->IsInit()) << "the guest's copy is never started as a fighter";

    Host([&] { host->velocity = engine::Vector3{2, 0, 0}; });
    ASSERT_TRUE(peers.StepUntil([&] { return guest->transform().position().x > 0.5f; }, 90)) << "the guest sees it walk";
    // The walk ends before the attack, so the target below is placed from a resting position.
    Host([&] { host->velocity = engine::Vector3{}; });
    Step(10);

    engine::GameObject* mark = Host([&] {
        engine::GameObject* t = peers.host.CreateGameObject("Target");
        t->transform().SetPosition(host->transform().position() + engine::Vector3{-5, 0, 0});
        host->target = engine::MakeRef(t);
        // Nothing calls the attack event by hand here: it has to come from the animation as it
        // plays.
        host->PlayAnimation(0, "attack", false);
        return t;
    });
    ASSERT_TRUE(mark);
    ASSERT_TRUE(peers.StepUntil([&] {
        engine::TrackEntryPtr e = guest->skeleton->state()->GetCurrent(0);
        return e && e->animationName() == "attack";
    }, 30)) << "the guest plays the attack";
    ASSERT_TRUE(peers.StepUntil([&] { return Muzzles(peers.guest) > 0; }, 60)) << "and shows the muzzle flash";
    EXPECT_GT(Muzzles(peers.host), 0);

    // The flash may show before the bullet has reached the guest, so two more steps run before
    // counting.
    Step(2);
    const std::vector<Bullet*> hostShots = Shots(peers.host);
    const std::vector<Bullet*> guestShots = Shots(peers.guest);
    ASSERT_EQ(hostShots.size(), 1u);
    ASSERT_EQ(guestShots.size(), 1u) << "only the host's shot, spawned to the guest";
    // Equal, non-zero ids prove that the guest's bullet is the host's spawned one and not a second
    // bullet made locally.
    const uint32_t hostId = hostShots[0]->GetComponent<engine::NetworkIdentity>()->netId();
    EXPECT_NE(hostId, 0u);
    EXPECT_EQ(guestShots[0]->GetComponent<engine::NetworkIdentity>()->netId(), hostId);
    // The target stands 5 units to the left, so the copied shot must head almost exactly along
    // minus x.
    EXPECT_LT(guestShots[0]->Heading().x, -0.99f);
}

}  // namespace
}  // namespace game::shooters_test
