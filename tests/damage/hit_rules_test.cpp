// The host-side hit rules every damage object shares.
#include <gmock/gmock.h>

#include "DamageFixture.h"

namespace damage_test {
namespace {

// An effect that records its calls and may rewrite the damage first.
struct Probe : Effect {
    // Borrowed from the test, so the vector must outlive every damage object that holds this
    // effect.
    std::vector<std::string>* log;
    std::optional<float> setDamage;
    explicit Probe(std::vector<std::string>* l, std::optional<float> d = std::nullopt) : log(l), setDamage(d) {}
    void OnCast(DamageObject&) override { log->push_back("cast"); }
    void OnDamageBefore(DamageObject& d, ICreature&) override {
        log->push_back("before");
        // Changes the damage object itself, not a copy for this hit, so the new amount stays until
        // Init sets another.
        if (setDamage) d.damage = *setDamage;
    }
    void OnDamageAfter(DamageObject&, ICreature&, const DamageInfo&) override { log->push_back("after"); }
};

// One row of the table: who attacks, who is struck and whether a hit is expected. Equal owner and
// targetId mean that the creature is struck by its own damage.
struct SideCase {
    const char* name;
    Faction attacker;
    int owner;
    Faction target;
    int targetId;
    bool alive;
    bool hit;
};

// A creature is spared if it owns the damage, is dead or is on the same side, with one exception:
// neutral damage also hits neutral creatures. The owner check works on ids, so it holds even where
// the factions differ.
TEST_F(DamageTest, OwnerLifeAndSideDecideWhoIsHit) {
    const SideCase cases[] = {
        {"another side", Faction::Player, 1, Faction::Monster, 100, true, true},
        {"its own owner, whatever the sides", Faction::Player, 100, Faction::Monster, 100, true, false},
        {"a dead creature", Faction::Player, 1, Faction::Monster, 100, false, false},
        {"the same side", Faction::Monster, 7, Faction::Monster, 100, true, false},
        {"neutral against neutral", Faction::Neutral, 7, Faction::Neutral, 100, true, true},
        {"neutral against a monster", Faction::Neutral, 7, Faction::Monster, 100, true, true},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Target* t = MakeTarget({0, 0}, c.target, c.targetId);
        t->SetAlive(c.alive);
        auto* d = MakeDamage({0, 0}, c.attacker, c.owner, 1);
        // The contact is reported by hand and the hits are read before a step runs, so the
        // overlapping colliders cannot add a second hit through physics.
        d->OnTriggerEnter2D(HurtBox(t));
        EXPECT_EQ(t->hits.size(), c.hit ? 1u : 0u);
        world.Destroy(&t->gameObject());
        // Both objects go before the next row, as all rows use the same spot and a leftover pair
        // would meet during the step.
        world.Destroy(&d->gameObject());
        Steps(1);
    }
}

// Between players the shot does no damage. With a positive amount it gives a push of force 10
// along its heading, here straight up; with 0 it does not even push. Either way it ends without
// recording the collider as its last hit.
TEST_F(DamageTest, APlayersShotPushesTheOtherPlayerAndEndsWithoutHurtingOrMarkingIt) {
    for (float damage : {1.0f, 0.0f}) {
        SCOPED_TRACE(damage);
        auto* other = MakeTarget<PlayerTarget>({0, 0}, Faction::Player, 2);
        Bullet* b = MakeBullet({0, 0}, 90);
        b->Init(1, Faction::Player, damage, 10, 0, 2);
        b->OnTriggerEnter2D(HurtBox(other));
        EXPECT_TRUE(other->hits.empty());
        if (damage > 0) {
            ASSERT_EQ(other->pushes.size(), 1u);
            EXPECT_NEAR(other->pushes[0].y, 10, 1e-4);  // the push vector; the player multiplies it by 5
        } else {
            EXPECT_TRUE(other->pushes.empty());
        }
        EXPECT_FALSE(b->gameObject().activeSelf());  // ended as after a hit
        EXPECT_FALSE(b->lastDamageCollider);
        world.Destroy(&other->gameObject());
        Steps(1);
    }
}

// The amount is 3 and the critical factor 2, so the monster takes 6 while the player's hit is cut
// to 2 and still marked critical.
TEST_F(DamageTest, ACriticalHitIsCappedAtTwoOnAPlayerOnly) {
    auto* player = MakeTarget<PlayerTarget>({0, 0}, Faction::Player, 2);
    Target* enemy = MakeTarget({0, 0}, Faction::Monster, 100);
    auto* d = MakeDamage({0, 0}, Faction::Neutral, 7, 3);
    // Neutral, so that one damage object can hit both sides; the critical rate of 1 makes both
    // hits critical.
    d->Init(7, Faction::Neutral, 3.0f, 0, 1.0f, 2);
    d->DetectDamage(HurtBox(player));
    d->DetectDamage(HurtBox(enemy));
    ASSERT_EQ(player->hits.size(), 1u);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(player->hits[0].damage, 2);
    EXPECT_TRUE(player->hits[0].isCrit);
    EXPECT_EQ(enemy->hits[0].damage, 6);
}

// One collider can lead to several creatures, itself and its parents. An amount of 0 found at the
// first of them ends the search, so the parent is not hit either.
TEST_F(DamageTest, AHitOfNothingStopsTheWholeDetection) {
    Target* outer = MakeTarget({0, 0}, Faction::Monster, 100);
    // A damageable child below the creature: both would be hit, the child first.
    GameObject* child = world.CreateGameObject("part", &outer->gameObject());
    auto* box = child->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    Target* inner = child->AddComponent<Target>();
    inner->id = 100;

    std::vector<std::string> log;
    auto* d = MakeDamage({0, 0});
    // Init gives a damage of 1 and the effect lowers it to 0 in its before call, so the amount is
    // judged after those calls. The cast entry comes from Init, not from the detection.
    d->Init(1, Faction::Player, 1.0f, 0, 0, 2, {std::make_shared<Probe>(&log, 0.0f)});
    int raised = 0;
    d->OnDamage.Connect([&] { ++raised; });
    d->DetectDamage(*box);
    EXPECT_TRUE(inner->hits.empty());
    EXPECT_TRUE(outer->hits.empty());
    EXPECT_EQ(raised, 0);
    EXPECT_THAT(log, ::testing::ElementsAre("cast", "before"));  // no after, no second target

    log.clear();
    // Init is needed again for two reasons: it puts the damage back to 1 after the effect
    // overwrote it with 0, and it replaces the effect by one that leaves the amount alone.
    d->Init(1, Faction::Player, 1.0f, 0, 0, 2, {std::make_shared<Probe>(&log)});
    d->DetectDamage(*box);
    EXPECT_EQ(inner->hits.size(), 1u);
    EXPECT_EQ(outer->hits.size(), 1u);
    // Raised once for each creature hit, not once for each detection.
    EXPECT_EQ(raised, 2);
    EXPECT_THAT(log, ::testing::ElementsAre("cast", "before", "after", "before", "after"));
}

// Each condition is broken alone and restored before the next, so each 0 has a single cause.
TEST_F(DamageTest, TheContactRuleNeedsATriggerAMaskAndTheReadyHost) {
    Target* t = MakeTarget({0, 0});
    auto* d = MakeDamage({0, 0});
    // Empties the old hits first, so the result is what this one contact did.
    auto contact = [&] {
        t->hits.clear();
        d->OnTriggerEnter2D(HurtBox(t));
        return t->hits.size();
    };
    EXPECT_EQ(contact(), 1u);

    HurtBox(t).SetIsTrigger(false);
    EXPECT_EQ(contact(), 0u);
    HurtBox(t).SetIsTrigger(true);

    // An empty mask matches no layer, so the contact is dropped although the collider is a
    // trigger.
    d->collisionMask = 0;
    EXPECT_EQ(contact(), 0u);
    d->collisionMask = engine::Physics2D::GetLayerCollisionMask(L("Damage"));

    session.network->ready = false;
    EXPECT_EQ(contact(), 0u);
    session.network->ready = true;
    session.network->server = false;  // a guest
    EXPECT_EQ(contact(), 0u);
    session.network->server = true;
    EXPECT_EQ(contact(), 1u);  // nothing was queued meanwhile
}

// Facing 90 degrees points the push straight up, and the force of 100 is cut to 88, so the vector
// is (0, 88). A plain damage object reports the category Unknown and the id given to Init as the
// owner.
TEST_F(DamageTest, APushIsTheFacingTimesTheForceCappedAt88) {
    Target* t = MakeTarget({0, 0});
    auto* d = MakeDamage({0, 0});
    d->transform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    d->Init(1, Faction::Player, 1.0f, 100, 0, 2);
    d->OnTriggerEnter2D(HurtBox(t));
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_NEAR(t->hits[0].forceVector.x, 0, 1e-4);
    EXPECT_NEAR(t->hits[0].forceVector.y, 88, 1e-3);
    EXPECT_EQ(t->hits[0].category, DamageCategory::Unknown);
    EXPECT_EQ(t->hits[0].ownerID, 1);
}

// The short Init changes owner and side and leaves the 7 in place. Effects go whether they came
// from the earlier Init or from AddEffect.
TEST_F(DamageTest, InitWithoutADamageKeepsItAndAlwaysDropsTheOldEffects) {
    std::vector<std::string> log;
    auto* d = MakeDamage({0, 0});
    d->Init(1, Faction::Player, 7.0f, 0, 0, 2, {std::make_shared<Probe>(&log)});
    d->AddEffect(std::make_shared<Probe>(&log));
    EXPECT_EQ(d->effectList.size(), 2u);
    d->Init(3, Faction::Monster);
    EXPECT_EQ(d->damage, 7);
    EXPECT_TRUE(d->effectList.empty());
    EXPECT_EQ(d->ID(), 3);
    EXPECT_EQ(d->GetFaction(), Faction::Monster);
}

// Of the three bullets, one has the barrier's owner, one has another owner on its side, and one
// differs in both. Just the last is cancelled, which raises its own end event and the barrier's
// cancel event once each.
TEST_F(DamageTest, ABarrierCancelsBulletsOfOtherOwnersAndSidesOnly) {
    auto* barrier = MakeDamage<MutexDamage>({0, 0}, Faction::Monster, 50);
    int cancels = 0;
    barrier->OnDamageMutex.Connect([&] { ++cancels; });
    Bullet* mine = MakeBullet({0, 0}, 0, Faction::Monster, 50);
    Bullet* sameSide = MakeBullet({0, 0}, 0, Faction::Monster, 51);
    Bullet* theirs = MakeBullet({0, 0}, 0, Faction::Player, 1);
    int ends = 0;
    theirs->OnDamageEnd.Connect([&](Vector3) { ++ends; });
    for (Bullet* b : {mine, sameSide, theirs}) barrier->OnTriggerEnter2D(*b->GetComponent<engine::Collider2D>());
    EXPECT_TRUE(mine->gameObject().activeSelf());
    EXPECT_TRUE(sameSide->gameObject().activeSelf());
    EXPECT_FALSE(theirs->gameObject().activeSelf());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(cancels, 1);
    // A bullet asks its own rule of the barrier: it cancels nothing.
    Bullet* other = MakeBullet({0, 0}, 0, Faction::Player, 1);
    // The contact is now reported to the bullet instead of the barrier, and both stay active.
    // Cancelling therefore depends on the barrier receiving the contact.
    other->OnTriggerEnter2D(HurtBox(barrier));
    EXPECT_TRUE(barrier->gameObject().activeSelf());
    EXPECT_TRUE(other->gameObject().activeSelf());
}

}  // namespace
}  // namespace damage_test
