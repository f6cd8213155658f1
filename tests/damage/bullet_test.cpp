// Bullets: flight, range, penetration, the re-hit guard and rebounds.
#include <gmock/gmock.h>

#include "damage/ThroughObject.h"
#include "DamageFixture.h"

namespace damage_test {
namespace {

// A bullet ends when its distance has gone past the range, not when it equals it: it is still
// active after two steps with distance equal to range, and the third step ends it.
TEST_F(DamageTest, TheRangeEndIsStrict) {
    Bullet* b = MakeBullet({0, 0});
    // Read before Setup, so it relies on the fixture's bullet already flying at the 10 that Setup
    // then gives. With 0.02 s a step this is 0.2 units. Adding step to itself repeats the sum the
    // bullet builds up, which is why distance and range can be compared exactly.
    const float step = b->speed.Get() * world.time().fixedDeltaTime;
    b->Setup(10, step + step, false);  // exactly two steps of flight
    Steps(2);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(b->distance, b->range);
    Steps(1);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

// The first hit uses up isPenetration and lets the bullet fly on smaller; the second hit then ends
// it like an ordinary one.
TEST_F(DamageTest, APenetratingBulletShrinksThenEndsOnTheSecondCreature) {
    Target* first = MakeTarget({1.5f, 0}, Faction::Monster, 100, {0.4f, 1});
    Target* second = MakeTarget({3.5f, 0}, Faction::Monster, 101, {0.4f, 1});
    Bullet* b = MakeBullet({0, 0});
    b->Setup(10, 100, true);
    Steps(10);  // 2 units: through the first
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->isPenetration);
    Steps(5);  // 0.1 s later: shrunk
    EXPECT_NEAR(b->transform().localScale().x, 0.6f, 1e-3);
    // The bullet stands near x = 3 here, and twelve more steps would carry it 2.4 units on, well
    // beyond the second target at 3.5.
    Steps(12);
    EXPECT_EQ(second->hits.size(), 1u);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // Back from the pool at its template size.
    b->gameObject().SetActive(true);
    EXPECT_NEAR(b->transform().localScale().x, 1, 1e-5);
}

// With isPowerPenetration a hit neither ends nor shrinks the bullet, so its scale still reads 1
// after three creatures.
TEST_F(DamageTest, APowerPenetratingBulletGoesThroughEveryCreature) {
    std::vector<Target*> row;
    for (int i = 0; i < 3; ++i) row.push_back(MakeTarget({1.5f + 2 * i, 0}, Faction::Monster, 100 + i, {0.4f, 1}));
    Bullet* b = MakeBullet({0, 0});
    b->Setup(10, 100, true);
    b->isPowerPenetration = true;
    // 40 steps of 0.2 units make 8 units, past the last target at x = 5.5 and far below the range
    // of 100, so the range cannot be what decides the result.
    Steps(40);
    for (Target* t : row) EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_NEAR(b->transform().localScale().x, 1, 1e-5);
}

// The guard remembers one collider, the last one hit, so a hit on another collider replaces it and
// frees the first at once.
TEST_F(DamageTest, TheReHitGuardHoldsTheLastColliderForHalfASecond) {
    // Off the bullet's path: only the calls below reach them.
    Target* a = MakeTarget({0, 5}, Faction::Monster, 100);
    Target* c = MakeTarget({0, -5}, Faction::Monster, 101);
    Bullet* b = MakeBullet({0, 0});
    // Both flags are needed so that the bullet outlives several hits.
    b->isPenetration = b->isPowerPenetration = true;
    b->DetectDamage(HurtBox(a));
    b->DetectDamage(HurtBox(a));
    b->DetectDamage(HurtBox(c));  // another collider: at once
    EXPECT_EQ(a->hits.size(), 1u);
    EXPECT_EQ(c->hits.size(), 1u);
    b->DetectDamage(HurtBox(a));  // no longer the last one
    EXPECT_EQ(a->hits.size(), 2u);
    Seconds(0.46f);
    b->DetectDamage(HurtBox(a));
    EXPECT_EQ(a->hits.size(), 2u);
    // Now 0.52 s have passed since the last hit on this target. The refused call at 0.46 s did not
    // restart the half second, or this one would be refused as well.
    Seconds(0.06f);
    b->DetectDamage(HurtBox(a));
    EXPECT_EQ(a->hits.size(), 3u);
}

// A creature carrying a ThroughObject still takes the hit, but the bullet neither ends nor spends
// its penetration on it.
TEST_F(DamageTest, ABulletFliesThroughAThroughObjectKeepingItsPenetration) {
    Target* t = MakeTarget({0, 0});
    t->gameObject().AddComponent<ThroughObject>();
    Bullet* b = MakeBullet({0, 0});
    b->Setup(10, 100, true);
    b->OnTriggerEnter2D(HurtBox(t));
    EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->isPenetration);
}

// A heading of 45 degrees mirrored by an upright wall becomes 135, and the speed of 10 times the
// ratio 0.5 becomes 5. A rebound does not raise OnDamageEnd; the contact with no rebound left
// does.
TEST_F(DamageTest, AReboundMirrorsTheBulletAndScalesItsSpeedThenTheWallEndsIt) {
    Wall({3, 0}, {1, 20});
    Wall({-3, 0}, {1, 20});
    Bullet* b = MakeBullet({0, 0}, 45);
    b->refractionTimes = 1;
    b->refractionSpeedRatio = 0.5f;
    b->Init(1, Faction::Player, 1.0f, 0, 0, 2);
    b->Setup(10, 100, false);
    int ends = 0;
    b->OnDamageEnd.Connect([&](Vector3) { ++ends; });
    // The wall's face is at x = 2.5, about 3.5 units away along the diagonal, so roughly 18 of the
    // 60 steps are used. The count drops one step before the new heading can be read.
    ASSERT_TRUE(StepUntil([&] { return b->remainRefractionTimes == 0; }, 60));
    Steps(1);  // the rebound call arrives
    EXPECT_NEAR(b->transform().rotation().PlanarAngle(), 135, 0.5);
    EXPECT_FLOAT_EQ(b->speed.Get(), 5);
    EXPECT_EQ(ends, 0);
    // The faces are 5 units apart, about 7.1 along the diagonal, and 1.5 s at speed 5 covers 7.5.
    // The walls are 20 high so that the bullet, by then near y = 7.5, still meets one.
    Seconds(1.5f);  // across to the other wall: none left, it ends there
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(DamageTest, AReboundBeforeTheFirstStepIsIgnoredAndPenetrationWithNoneLeftEnds) {
    GameObject* wall = Wall({3, 0}, {1, 4});
    Bullet* b = MakeBullet({2.4f, 0});
    b->refractionTimes = 1;
    b->Init(1, Faction::Player, 1.0f, 0, 0, 2);
    // Called by hand before the bullet has made a step: the call must neither use up the rebound
    // nor end the bullet.
    b->Refraction(*wall->GetComponent<engine::Collider2D>());
    EXPECT_EQ(b->remainRefractionTimes, 1);
    EXPECT_TRUE(b->gameObject().activeSelf());

    Target* t = MakeTarget({0, 5});
    Bullet* p = MakeBullet({0, 4.8f}, 90);
    // This bullet is given no rebounds, so with this flag its first hit ends it although it was
    // set up as penetrating.
    p->refractionOnPenetration = true;
    p->Init(1, Faction::Player, 1.0f, 0, 0, 2);
    p->Setup(10, 100, true);
    Steps(1);
    EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_FALSE(p->gameObject().activeSelf());
}

// A movement added during play belongs to that one flight: switching the bullet off removes it,
// and the next flight is straight again.
TEST_F(DamageTest, APooledBulletComesBackStraightWithoutItsRunTimeMovement) {
    Bullet* b = MakeBullet({0, 0});
    b->gameObject().AddComponent<BulletMovementSine>();
    EXPECT_EQ(b->range, 150);  // the wave lengthens the flight by half
    b->gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(b->GetComponent<BulletMovementSine>(), nullptr);
    b->gameObject().SetActive(true);
    // The heading is reset by hand, so the straight flight below depends on the missing wave and
    // not on a turn left from the first flight.
    b->transform().SetRotation(engine::Quaternion::identity());
    b->Setup(10, 100, false);
    Steps(5);
    EXPECT_NEAR(b->transform().position().y, 0, 1e-5);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-3);
}

}  // namespace
}  // namespace damage_test
