// Bullet movements: priorities, homing choice, the drop and the float.
#include <gmock/gmock.h>

#include "DamageFixture.h"

namespace damage_test {
namespace {

// In degrees and signed: above 0 is a turn to the left of the x axis, below 0 to the right.
float Heading(const Bullet& b) { return b.transform().rotation().PlanarAngle(); }

// Several movements may sit on one bullet, and the one with the highest priority steers it. Homing
// has 100 and wins whether it is added before or after the wave; between equals, the one added
// last steers.
TEST_F(DamageTest, HomingBeatsTheWaveAndTheLaterEqualMovementWins) {
    MakeTarget({3, 3}, Faction::Monster, 100);  // up and to the right
    for (bool trackFirst : {true, false}) {
        SCOPED_TRACE(trackFirst);
        Bullet* b = MakeBullet({0, 0});
        if (trackFirst) b->gameObject().AddComponent<BulletMovementTrack>();
        b->gameObject().AddComponent<BulletMovementSine>();
        if (!trackFirst) b->gameObject().AddComponent<BulletMovementTrack>();
        EXPECT_EQ(b->movementPriority, 100);
        Steps(3);
        EXPECT_GT(Heading(*b), 0);  // turning toward the target
        world.Destroy(&b->gameObject());
        Steps(1);
    }
    Bullet* b = MakeBullet({0, -5});
    b->gameObject().AddComponent<BulletMovementSine>();
    auto* random = b->gameObject().AddComponent<BulletMovementRandom>();
    random->maxAngle = 0;  // the random one moves it: straight, so no wave
    Steps(10);
    EXPECT_NEAR(Heading(*b), 0, 1e-3);
    // Switching off the wave, which was not even steering, also drops the priority to 0 rather
    // than handing control to the random movement.
    b->GetComponent<BulletMovementSine>()->SetEnabled(false);  // either one off: straight flight again
    EXPECT_EQ(b->movementPriority, 0);
}

// The ally, the dead creature and the hidden one all stand closer to the bullet than the expected
// target, so a missing check would change the choice.
TEST_F(DamageTest, HomingTakesTheLivingEnemyInSightNearestThePointAhead) {
    // Covers y from -3 to -1 at x = 2. The line from the bullet to the hidden target crosses there
    // at about y = -1.3, while the line to the chosen one passes above the wall.
    Wall({2, -2}, {0.2f, 2});
    Target* ally = MakeTarget({3, 0}, Faction::Player, 10);          // own side
    Target* dead = MakeTarget({3, 0.2f}, Faction::Monster, 11);
    dead->SetAlive(false);
    Target* hidden = MakeTarget({3, -2}, Faction::Monster, 12);      // behind the wall
    // This target and the far one lie in the same direction, as 1.5 / 4 equals 3 / 8, so distance
    // decides between them and not the angle.
    Target* near = MakeTarget({4, 1.5f}, Faction::Monster, 13);
    Target* far = MakeTarget({8, 3}, Faction::Monster, 14);
    Bullet* b = MakeBullet({0, 0});
    auto* track = b->gameObject().AddComponent<BulletMovementTrack>();
    Steps(1);
    ASSERT_TRUE(track->trackTarget);
    EXPECT_EQ(track->trackTarget->ID(), near->ID());
    (void)ally, (void)hidden, (void)far;

    // A target beyond 90 degrees is kept, but the bullet does not turn.
    b->transform().SetRotation(engine::Quaternion::AngleAxis(180, {0, 0, 1}));
    Steps(2);
    EXPECT_EQ(track->trackTarget->ID(), near->ID());
    // The target lies about 20 degrees above the x axis, some 160 from the new heading. The
    // absolute value is taken because a half turn may read as 180 or -180.
    EXPECT_NEAR(std::fabs(Heading(*b)), 180, 1e-3);
}

// One side is present at a time, so the bullet must accept each faction and cannot pass by finding
// the other.
TEST_F(DamageTest, ANeutralHomingBulletMayChooseEitherSide) {
    for (Faction side : {Faction::Player, Faction::Monster}) {
        SCOPED_TRACE(int(side));
        Target* t = MakeTarget({4, 0.5f}, side, 20);
        Bullet* b = MakeBullet({0, 0}, 0, Faction::Neutral, 7);
        auto* track = b->gameObject().AddComponent<BulletMovementTrack>();
        Steps(1);
        ASSERT_TRUE(track->trackTarget);
        EXPECT_EQ(track->trackTarget->ID(), t->ID());
        world.Destroy(&t->gameObject());
        world.Destroy(&b->gameObject());
        Steps(1);
    }
}

// A landing turns the fall into a rise at half the speed, here 0.2 down into 0.1 up. That is too
// slow to continue, so the drop stops but keeps the 0.1 as its vertical speed.
TEST_F(DamageTest, ADropStopsAtAWeakFirstBounce) {
    Bullet* b = MakeBullet({0, 0});
    auto* drop = b->gameObject().AddComponent<BulletMovementDrop>();
    // Without gravity the landing speed stays exactly the one set below, so the halved value can
    // be checked closely.
    drop->gravity = 0;
    drop->verticalSpeedBegin = -0.2f;  // lands at -0.2: half of it is too weak to rise
    // A fall of 0.2 a second covers 0.004 in one step, so this height is used up in the first.
    drop->casingHeightBegin = 0.001f;
    Steps(2);
    EXPECT_TRUE(drop->isStopped);
    EXPECT_FLOAT_EQ(drop->verticalSpeed, 0.1f);
    Vector3 at = b->transform().position();
    Steps(3);
    EXPECT_EQ(b->transform().position().x, at.x);  // a stopped drop does not move
}

// The upward speed grows by 5 a second and stops at 20, while the sideways 3 stays. After six
// seconds the speed is the length of both together, about 20.2.
TEST_F(DamageTest, AFloatingBulletsUpwardSpeedGrowsToTwentyAndItsSpeedFollows) {
    Bullet* b = MakeBullet({0, 0});
    // The long range keeps the bullet flying through all six seconds.
    b->Setup(3, 1000, false);
    b->gameObject().AddComponent<BulletMovementFloat>();
    Seconds(1);
    Vector2 v = b->Heading() * b->speed.Get();
    // One step adds 0.1 to the upward speed, so the tolerance allows for a step more or less.
    EXPECT_NEAR(v.y, 5, 0.11);
    EXPECT_NEAR(v.x, 3, 1e-3);
    Seconds(5);
    v = b->Heading() * b->speed.Get();
    EXPECT_NEAR(v.y, 20, 0.11);
    EXPECT_NEAR(b->speed.Get(), std::sqrt(9 + v.y * v.y), 1e-3);
}

}  // namespace
}  // namespace damage_test
