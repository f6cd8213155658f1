// Followers, fixers, frame sequences, stains and the chain-lightning line.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "frame/effects/Animations.h"
#include "frame/effects/Followers.h"
#include "frame/effects/OneShots.h"
#include "frame/pool/PoolManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Gives the motion tests a way to place objects and compare positions. Frames can be given a
// length in seconds, which the tests use where the expected distance depends on the time step.
class MotionTest : public testing_support::WorldTest {
protected:
    GameObject* At(const char* name, Vector3 p, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform().SetPosition(p);
        return go;
    }
    // Compares x and y within a small tolerance and leaves z unchecked, so a test that cares about
    // depth has to look at it separately.
    static void ExpectAt(GameObject* go, Vector3 p) {
        Vector3 q = go->transform().position();
        EXPECT_NEAR(q.x, p.x, 1e-4f);
        EXPECT_NEAR(q.y, p.y, 1e-4f);
    }
};

TEST_F(MotionTest, FollowTargetSitsOnItsGoalOrClosesOnIt) {
    GameObject* hero = At("hero", {3, 1, 0});
    auto* tag = At("tag", {})->AddComponent<FollowTarget>();
    tag->SetTarget(&hero->transform(), {0, 1, 0});
    // No frame has passed since SetTarget: without a speed the follower jumps inside the call
    // itself, to {3, 1} plus the offset {0, 1}.
    ExpectAt(&tag->gameObject(), {3, 2, 0});  // at once
    for (int i = 0; i < 5; ++i) {
        hero->transform().Translate({0.7f, 0, 0});
        Frames(1);
        ExpectAt(&tag->gameObject(), hero->transform().position() + Vector3{0, 1, 0});
    }

    // With a speed it closes a share of the gap each frame, never past the
    // goal, and lands on it once the gap is at most speed x frame time.
    auto* slow = At("slow", {0, 0, 0})->AddComponent<FollowTarget>();
    GameObject* post = At("post", {1, 0, 0});
    slow->SetMaxSpeed(2);
    Frames(1, 0.1);
    slow->SetTarget(&post->transform());
    float last = 0;
    int frames = 0;
    while (slow->transform().position().x < 1 && frames < 100) {
        Frames(1, 0.1);
        float x = slow->transform().position().x;
        EXPECT_GT(x, last);
        EXPECT_LE(x, 1);
        // At speed 2 and 0.1 s frames the limit is 0.2. Since the approach slows as the gap
        // shrinks, it would only creep closer without this final landing. The exact comparison
        // with 1 checks that it lands.
        if (1 - last <= 0.2f) {
            EXPECT_EQ(x, 1) << "left on a gap it could have closed";
        }
        last = x;
        ++frames;
    }
    ExpectAt(&slow->gameObject(), {1, 0, 0});
    // A constant speed of 2 would cover the distance of 1 in five frames of 0.2 each, so needing
    // more shows that the approach slows down.
    EXPECT_GT(frames, 5);

    // A long frame at a high speed does not throw it past the goal.
    slow->SetMaxSpeed(10);
    // The gap is 5 while speed x frame time is 3, so the rule for small gaps does not apply. This
    // checks that the share of the gap is held to the whole of it.
    post->transform().SetPosition({6, 0, 0});
    Frames(1, 0.3);
    ExpectAt(&slow->gameObject(), {6, 0, 0});
}

TEST_F(MotionTest, FollowRotateApproachesAtItsRateThenOrbits) {
    GameObject* boss = At("boss", {0, 0, 0});
    auto* soul = At("soul", {10, 0, 0})->AddComponent<FollowRotate>();
    soul->SetTarget(&boss->transform(), engine::Vector2{0, 0}, engine::Vector2{1, 1});
    Frames(1, 0.02);  // one physics step
    const float moved = 10 - soul->transform().position().magnitude();
    // The length of the step is 25 x 0.02 = 0.5. The next check asks that more than 0.4 of it
    // brings the soul nearer, so the path may bend a little but must lead mostly inwards.
    EXPECT_NEAR(Vector3::Distance(soul->transform().position(), {10, 0, 0}), 25 * 0.02f, 1e-4f);
    EXPECT_GT(moved, 0.4f);
    // Ample time to arrive: 9 units separate the start from the circle of radius 1, about 18 steps
    // of 0.5.
    Frames(100, 0.02);
    // On the circle, a step's turn apart each physics step.
    const Vector3 p0 = soul->transform().position();
    Frames(1, 0.02);
    const Vector3 p1 = soul->transform().position();
    EXPECT_NEAR(p0.magnitude(), 1, 1e-3f);
    EXPECT_NEAR(p1.magnitude(), 1, 1e-3f);
    float turn = std::atan2(p1.y, p1.x) - std::atan2(p0.y, p0.x);
    // atan2 jumps from PI to -PI on the left side of the circle. Adding a full turn keeps the
    // difference right when the step crosses that line.
    if (turn < 0) turn += 2 * engine::Mathf::PI;
    EXPECT_NEAR(turn, 2 * 0.02f, 1e-3f);
}

TEST_F(MotionTest, AFrameSequenceStopsOnItsLastLookUnlessItLoops) {
    GameObject* go = world.CreateGameObject("spin");
    // Kept inactive while the components are added and filled in, so the sequence first becomes
    // enabled with its sprites and duration in place.
    go->SetActive(false);
    auto* look = go->AddComponent<engine::LookRenderer>();
    auto* seq = go->AddComponent<BiboxAnimation>();
    seq->sprites = {"f0", "f1", "f2", "f3"};
    seq->duration = 0.5f;
    seq->loop = false;
    go->SetActive(true);
    EXPECT_EQ(look->lookName(), "f0");
    // Each look lasts 0.5 s, so f2 covers about 1.0 to 1.5 s and f3 begins after that. The frame
    // counts stay clear of the borders.
    Frames(89);  // 1.48 s
    EXPECT_EQ(look->lookName(), "f2");
    Frames(6);  // 1.58 s
    EXPECT_EQ(look->lookName(), "f3");
    Frames(300);
    EXPECT_EQ(look->lookName(), "f3");
    EXPECT_TRUE(seq->isStop);
    seq->Replay();
    EXPECT_EQ(look->lookName(), "f0");
    Frames(35);
    EXPECT_EQ(look->lookName(), "f1");

    // Stop holds nothing that loops.
    seq->loop = true;
    seq->Replay();
    seq->Stop();
    // 155 frames are about 2.58 s. Four looks take 2 s, so the sequence has wrapped once and is
    // 0.58 s into its second round, on f1. A Stop that took effect would have left another look.
    Frames(31 * 5);
    EXPECT_EQ(look->lookName(), "f1");
}

TEST_F(MotionTest, BloodStainsDropOnceAfterEachEnable) {
    world.templates().Register("Stain", [](GameObject& g) { g.AddComponent<engine::LookRenderer>(); });
    GameObject* reg = world.CreateGameObject("PoolManager");
    reg->AddComponent<PoolManager>();
    engine::ParticleSettings splash;
    splash.startColor = {0.7f, 0.1f, 0.1f, 1};
    GameObject* hit = world.CreateGameObject("hit");
    hit->SetActive(false);
    hit->AddComponent<engine::ParticleSystem>(splash);
    auto* stains = hit->AddComponent<BloodStains>();
    stains->targetObject = "Stain";
    hit->transform().SetPosition({2, 3, 0});
    hit->SetActive(true);
    // Counts the stains in use, not the size of the pool, whose list can also hold inactive
    // objects. It needs the pool to exist, hence the assertion before the first call.
    auto active = [&] {
        int n = 0;
        for (const auto& o : PoolManager::SharedInstance()->FindPool("Stain")->objList) n += o->activeSelf();
        return n;
    };
    Frames(1);
    ASSERT_NE(PoolManager::SharedInstance()->FindPool("Stain"), nullptr);
    const int first = active();
    // The number of stains varies between two and three, as do their size and offset below, so the
    // checks use ranges. The colour is fixed: it is taken from the start colour of the particles.
    EXPECT_TRUE(first == 2 || first == 3) << first;
    for (const auto& o : PoolManager::SharedInstance()->FindPool("Stain")->objList) {
        if (!o->activeSelf()) continue;
        EXPECT_EQ(o->GetComponent<engine::Renderer>()->color().r, 0.7f);
        const float s = o->transform().localScale().x;
        EXPECT_TRUE(s >= 1 && s <= 1.2f) << s;
        const Vector3 d = o->transform().position() - Vector3{2, 3, 0};
        EXPECT_LE(std::fabs(d.x), 0.4f);
        EXPECT_LE(std::fabs(d.y), 0.4f);
    }
    Frames(30);
    // Thirty more frames add nothing, so the drop belongs to the enabling and not to the passing
    // of time. Switching the object off and on again brings the next one.
    EXPECT_EQ(active(), first);
    hit->SetActive(false);
    hit->SetActive(true);
    Frames(1);
    EXPECT_GT(active(), first);
}

TEST_F(MotionTest, FlipXTurnsUnderAParentPointingLeftAndComplainsWithoutOne) {
    GameObject* gun = At("gun", {});
    GameObject* sprite = At("sprite", {}, gun);
    auto* flip = sprite->AddComponent<FlipX>();
    struct Case {
        float z;
        bool flipped;
    };
    // The sprite flips for angles beyond 90 and below 270 degrees. Exactly 90 does not flip, 269
    // does and 271 does not, and -95 counts as 265.
    for (Case c : {Case{0, false}, Case{45, false}, Case{90, false}, Case{120, true}, Case{200, true},
                   Case{-95, true}, Case{300, false}, Case{269, true}, Case{271, false}}) {
        SCOPED_TRACE(c.z);
        gun->transform().SetEulerAngles({0, 0, c.z});
        Frames(1);
        const engine::Quaternion q = sprite->transform().localRotation();
        // A half turn about x has a quaternion x of 1, and no turn has 0. The sign is dropped
        // because q and -q describe the same rotation.
        EXPECT_NEAR(std::fabs(q.x), c.flipped ? 1 : 0, 1e-4f);
    }
    flip->transform().SetParent(nullptr);
    engine::LogCapture log;
    const engine::Quaternion before = sprite->transform().localRotation();
    Frames(3);
    // One error per frame, without stopping the component, and the rotation is left as it was.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "FlipX脚本必须有父物体"), 3);
    EXPECT_EQ(sprite->transform().localRotation().x, before.x);
}

TEST_F(MotionTest, ChainLightningFollowsItsDetailAndHoldsWhilePaused) {
    struct Case {
        float detail;
        int points;
    };
    // Ends 1 apart with the displacement 15: halving 15 until it falls below the detail.
    for (Case c : {Case{1, 17}, Case{4, 5}, Case{20, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.detail);
        GameObject* bolt = world.CreateGameObject("bolt");
        bolt->SetActive(false);
        auto* line = bolt->AddComponent<engine::LineRenderer>();
        auto* chain = bolt->AddComponent<UVChainLightning>();
        chain->start = engine::MakeRef(At("from", {}, bolt));
        chain->target = engine::MakeRef(At("to", {}, bolt));
        chain->detail = c.detail;
        bolt->SetActive(true);
        chain->SetPos({0, 0, 0}, {1, 0, 0});
        Frames(1);
        ASSERT_EQ(line->positionCount(), c.points);
        EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 0}));
        EXPECT_EQ(line->GetPosition(c.points - 1), (Vector3{1, 0, 0}));

        // Paused, the line stays as it was, even when asked to move.
        const std::vector<Vector3> drawn = line->positions();
        engine::Time::SetTimeScale(0);
        chain->SetPos({0, 0, 0}, {3, 0, 0});
        Frames(20);
        EXPECT_EQ(line->positions(), drawn);
        // The new end from the paused SetPos was remembered and is drawn on the first running
        // frame. Restoring the scale also matters for the next case, which needs its line to be
        // built.
        engine::Time::SetTimeScale(1);
        Frames(1);
        EXPECT_EQ(line->GetPosition(line->positionCount() - 1), (Vector3{3, 0, 0}));
        bolt->SetActive(false);
        EXPECT_EQ(line->positionCount(), 0);
    }
}

TEST_F(MotionTest, ATrailStopsEmittingWhenItsTargetGoesAndStaysPutUntilItsParticlesAreGone) {
    GameObject* bullet = At("bullet", {1, 1, 0});
    GameObject* trailObject = world.CreateGameObject("trail");
    engine::ParticleSettings s;
    s.loop = true;
    s.rate = 120;  // puffs from the first frames on
    auto* particles = trailObject->AddComponent<engine::ParticleSystem>(s);
    auto* trail = trailObject->AddComponent<FollowTrail>();
    trail->offset = {0, -0.5f, 0};
    trail->SetTarget(&bullet->transform());
    Frames(2);
    EXPECT_TRUE(particles->isEmitting());
    bullet->transform().SetPosition({4, 2, 0});
    Frames(1);
    // The bullet at {4, 2} plus the offset of -0.5 in y. The same place is expected again after
    // the bullet has gone.
    ExpectAt(trailObject, {4, 1.5f, 0});
    bullet->SetActive(false);
    Frames(1);
    EXPECT_FALSE(particles->isEmitting());
    Frames(5);
    ExpectAt(trailObject, {4, 1.5f, 0});
    EXPECT_TRUE(trailObject->activeSelf());
    while (particles->particleCount() > 0 && world.time().frameCount < 1000) Frames(1);
    // One more frame, for the trail to notice that its particles are gone. The loop before it
    // stops at frame 1000, so particles that never died would fail the check instead of hanging
    // the test.
    Frames(1);
    EXPECT_FALSE(trailObject->activeSelf());  // its last particle gone, it is free for the next user
}

TEST_F(MotionTest, LockScaleKeepsItsWorldScaleUnderAScaledParent) {
    GameObject* body = world.CreateGameObject("body");
    GameObject* badge = world.CreateGameObject("badge", body);
    badge->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Added while the parent still has scale 1, so the world scale to be kept is 0.5. Adding it
    // after the parent was scaled would make it remember a different value.
    badge->AddComponent<LockScale>();
    body->transform().SetLocalScale({2, 4, 1});
    Frames(1);
    const Vector3 world_ = badge->transform().lossyScale();
    EXPECT_NEAR(world_.x, 0.5f, 1e-5f);
    EXPECT_NEAR(world_.y, 0.5f, 1e-5f);
    // The local scale makes up for the parent: 0.5 / 2 = 0.25 in x.
    EXPECT_NEAR(badge->transform().localScale().x, 0.25f, 1e-5f);
    // Dividing by zero has no usable result, so the local x goes back to 0.5 instead of keeping
    // 0.25 or becoming infinite.
    body->transform().SetLocalScale({0, 1, 1});  // a zero axis leaves the remembered scale
    Frames(1);
    EXPECT_NEAR(badge->transform().localScale().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace game
