// Paths, dashes, the speed percent, turning and the control move, on the host.
#include <cmath>
#include <limits>

#include "CreatureTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/path/PathFinder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game::creaturetest {
namespace {

// Stands in for a player's controller; the test flips the flag between two moves to show that it
// is asked anew for each.
struct Controller : engine::Component, ICreatureController {
    bool disabled = false;
    bool IsDisableValue() const override { return disabled; }
};

struct PlayerLike : CreatureObject {
    bool IsPlayer() const override { return true; }
};

class MovementTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        auto* finder = world.CreateGameObject("PathFinder")->AddComponent<engine::PathFinder>();
        finder->SetBounds({-10, -10}, 20, 20);
    }
    // A frame without an argument is 1/60 s: 12 frames make 0.2 s, 60 make a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    engine::GameObject* Wall(engine::Vector2 at, bool trigger) {
        engine::GameObject* go = world.CreateGameObject(trigger ? "Trigger" : "Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        // Half a unit wide, so a wall at x = 2 has its near face at 2 - 0.25 = 1.75, the bound the
        // dash test checks against.
        box->SetSize({0.5f, 4});
        box->SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(MovementTest, ASecondSeekSoonAfterIsIgnoredUnlessItInterrupts) {
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt);
        // Each pass uses its own lane, 6 units apart, because the creature of the first pass is
        // still there in the second.
        CreatureObject* c = Creature(Faction::Monster, {0, interrupt ? 3.0f : -3.0f});
        const float y = c->transform().position().y;
        int first = 0, second = 0;
        c->SeekTo({3, y}, [&] { ++first; });
        Frames(12);  // 0.2 s
        c->SeekTo({-3, y}, [&] { ++second; }, interrupt);
        Frames(180);
        // A seek that is cut off does not call back, and neither does one that is ignored, so
        // exactly one of the two callbacks runs in each pass.
        EXPECT_EQ(first, interrupt ? 0 : 1);
        EXPECT_EQ(second, interrupt ? 1 : 0);
        EXPECT_NEAR(c->transform().position().x, interrupt ? -3 : 3, 1e-4);
        EXPECT_EQ(c->velocity.Get(), engine::Vector3{});
    }
}

TEST_F(MovementTest, APathOfOneWaypointIsFollowedFromWhereTheCreatureStands) {
    CreatureObject* c = Creature(Faction::Monster, {1, 1});
    engine::Path p;
    p.error = false;
    p.vectorPath = {{2, 1, 0}};
    c->movePath = p;
    c->isSeeking = true;
    // One past the end of a one-point path, whose only index is 0. The creature must still walk
    // from x = 1 to 2 and not read beyond the list or take the path as finished.
    c->currentPathIdx = 1;
    Frame();
    EXPECT_GT(c->velocity.Get().x, 0);
    Frames(60);
    EXPECT_NEAR(c->transform().position().x, 2, 1e-4);
    EXPECT_FALSE(c->movePath);
    EXPECT_TRUE(c->isSeeking);  // until Idle
}

TEST_F(MovementTest, ASlowDownStopsAtThirtyPercentForPlayersOnly) {
    engine::GameObject* go = world.CreateGameObject("Player");
    CreatureObject* player = go->AddComponent<PlayerLike>();
    player->Init();
    CreatureObject* enemy = Creature();
    // The call returns the change really made, not the one asked for: from 100 a player can fall
    // only to 30, so -90 becomes -70. The enemy has no such floor and goes to 10.
    EXPECT_FLOAT_EQ(player->ChangeMoveSpeed(-90), -70);
    EXPECT_FLOAT_EQ(player->moveSpeedPercent.Get(), 30);
    EXPECT_FLOAT_EQ(enemy->ChangeMoveSpeed(-90), -90);
    EXPECT_FLOAT_EQ(enemy->moveSpeedPercent.Get(), 10);
    EXPECT_FLOAT_EQ(enemy->ChangeMoveSpeed(500), 500);
}

TEST_F(MovementTest, ADashAtAWallStopsShortButATriggerDoesNotStopIt) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger);
        const float y = trigger ? 4.0f : -4.0f;
        Wall({2, y}, trigger);
        CreatureObject* c = Creature(Faction::Monster, {0, y}, true);
        bool ended = false;
        // At speed 5 for 2 s the dash would cover 10 units. After 30 frames, 0.5 s, it has gone
        // 2.5, already past x = 2 if nothing stopped it.
        c->Move({5, 0, 0}, 2, [&] { ended = true; }, true);
        Frames(30);
        // The callback fires as soon as the wall stops the dash, long before its 2 s are over;
        // through the trigger it is still running.
        EXPECT_EQ(ended, !trigger);
        EXPECT_EQ(c->CanNotMove(), trigger);  // the dash holds "Move" while it runs
        if (trigger) EXPECT_GT(c->transform().position().x, 2);
        else EXPECT_LT(c->transform().position().x, 1.75f);
    }
}

TEST_F(MovementTest, AStunHoldsADashWhichThenRunsItsFullTime) {
    CreatureObject* c = Creature();
    bool ended = false;
    c->Move({1, 0, 0}, 0.5f, [&] { ended = true; });
    c->Stun("s", false);
    // A full second, twice the dash's length. If its time ran on during the stun, the dash would
    // be over by now.
    Frames(60);
    EXPECT_FALSE(ended);
    EXPECT_FLOAT_EQ(c->transform().position().x, 0);
    c->HealStun("s", false);
    // A third of a second after the stun, less than the 0.5 s still owed. The next 20 frames bring
    // it to 0.67 s, so the dash ends in between, after 1 x 0.5 = 0.5 units.
    Frames(20);
    EXPECT_FALSE(ended);
    Frames(20);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(c->transform().position().x, 0.5f, 0.05f);
}

TEST_F(MovementTest, FlipXTurnsByTheSignOfXOnly) {
    CreatureObject* c = Creature();
    c->FlipX({-1, 0});
    EXPECT_TRUE(c->isFlipX);
    // An x of zero gives no side to turn to, so the creature keeps facing the way it did.
    c->FlipX({0, 5});
    EXPECT_TRUE(c->isFlipX);
    c->FlipX({2, 0});
    EXPECT_FALSE(c->isFlipX);
}

TEST_F(MovementTest, ADisabledControllerRecordsTheMoveWithoutMoving) {
    engine::GameObject* go = world.CreateGameObject("Hero");
    // The controller is on the object before Init runs on the creature.
    auto* controller = go->AddComponent<Controller>();
    controller->disabled = true;
    auto* c = go->AddComponent<CreatureObject>();
    c->Init();
    c->CmdMoveBody({1, 0});
    // The wish is recorded while the velocity stays at zero, so a disabled controller holds back
    // the movement but not the input.
    EXPECT_EQ(c->ControlVelocity(), (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(c->velocity.Get(), engine::Vector3{});
    controller->disabled = false;
    c->CmdMoveBody({1, 0});
    EXPECT_FLOAT_EQ(c->velocity.Get().x, c->MoveSpeed());
}

TEST_F(MovementTest, AGuestsMoveIsClampedToUnitLengthAndANonNumberIsRefused) {
    CreatureObject* c = Creature();
    const float speed = c->MoveSpeed();
    struct Case {
        engine::Vector2 in;
        float speedShare;
    };
    // Only vectors longer than 1 are shortened: 5 gives full speed, 0.5 stays at half. The
    // downward move has to come last, as the final check expects it to be still in force.
    for (Case k : {Case{{5, 0}, 1}, Case{{0.5f, 0}, 0.5f}, Case{{0, -3}, 1}}) {
        c->CmdMoveBody(k.in);
        EXPECT_NEAR(c->velocity.Get().xy().magnitude(), speed * k.speedShare, 1e-4);
    }
    engine::LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c->CmdMoveBody({nan, 0});
    // Infinity is refused as well: scaling such a vector to unit length would divide infinity by
    // infinity and give a NaN.
    c->CmdMoveBody({std::numeric_limits<float>::infinity(), 1});
    c->CmdAimBody({nan, nan}, true);
    // Each of the three calls warns once, the aim included, even though both its parts are bad.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "not a number"), 3);
    EXPECT_TRUE(std::isfinite(c->velocity.Get().x) && std::isfinite(c->faceDirection.Get().x));
    EXPECT_NEAR(c->velocity.Get().y, -speed, 1e-4);  // the last honest move stands
}

}  // namespace
}  // namespace game::creaturetest
