// A follower riding on a bone, and an aim that bends a skeleton toward a target.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// A shooter's stand-in: the gun turns about (0, 1) with its muzzle one unit
// along it, and a pivot that code moves sits 20 units ahead. "bob" lifts the
// gun by one unit and turns it a quarter in one second.
constexpr const char* kShooter = R"({
  "bones": [
    {"name": "root"},
    {"name": "AimPivot", "parent": "root", "position": [20, 0]},
    {"name": "gun", "parent": "root", "position": [0, 1]},
    {"name": "muzzle", "parent": "gun", "position": [1, 0]}
  ],
  "animations": {
    "bob": {"duration": 1, "bones": {"gun": {"move": [[0, 0, 0], [1, 0, 1]], "rotate": [[0, 0], [1, 90]]}}}
  }})";

void ExpectNear(Vector3 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// The direction the muzzle points in the world, in degrees.
float WorldAngle(Transform* from, Transform* to) {
    Vector3 d = to->position() - from->position();
    return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

class BoneFollowAimTest : public testing_support::WorldTest {
protected:
    SkeletonAnimation* Shooter(Vector3 pos = {}) {
        GameObject* go = world.CreateGameObject("Shooter");
        go->transform().SetPosition(pos);
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->overriddenBones = {"AimPivot"};
        sk->SetData(SkeletonData::Parse(kShooter, "shooter"));
        return sk;
    }
    BoneAim* Aim(SkeletonAnimation* sk) {
        auto* aim = sk->gameObject().AddComponent<BoneAim>();
        aim->bone = "gun";
        aim->maxAngle = 80;
        return aim;
    }
};

TEST_F(BoneFollowAimTest, FollowerTracksItsBoneThroughAnAnimationAndStaysWhenSwitchedOff) {
    SkeletonAnimation* sk = Shooter({5, 0, 0});
    GameObject* emitter = world.CreateGameObject("Emitter", &sk->gameObject());
    auto* follower = emitter->AddComponent<BoneFollower>();  // finds the skeleton above it
    follower->bone = "muzzle";
    Transform* muzzle = sk->FindBone("muzzle");
    sk->state()->SetAnimation(0, "bob", false);

    Frames(5, 0.1);  // half way: the gun up 0.5 and turned 45 degrees
    const float h = std::sqrt(0.5f);
    ExpectNear(emitter->transform().position(), {5 + h, 1.5f + h}, "half way");
    EXPECT_NEAR(emitter->transform().eulerAngles().z, 45, 1e-3);
    Frames(2, 0.1);
    ExpectNear(emitter->transform().position(), muzzle->position().xy(), "still on the bone");

    // Switched off, it stays where it was left while the bone moves on.
    follower->SetEnabled(false);
    const Vector3 left = emitter->transform().position();
    const float turned = emitter->transform().eulerAngles().z;
    Frames(3, 0.1);
    ExpectNear(muzzle->position(), {5, 3}, "the bone at the end");  // up one unit, pointing up
    ExpectNear(emitter->transform().position(), left.xy(), "switched off");
    EXPECT_NEAR(emitter->transform().eulerAngles().z, turned, 1e-3);

    // On again, it is back on the bone in the next frame; without the turn, it keeps its own.
    follower->followRotation = false;
    emitter->transform().SetRotation(Quaternion::Euler(0, 0, 10));
    follower->SetEnabled(true);
    Frames(1);
    ExpectNear(emitter->transform().position(), {5, 3}, "on again");
    EXPECT_NEAR(emitter->transform().eulerAngles().z, 10, 1e-3);
}

TEST_F(BoneFollowAimTest, AimTurnsTheBoneTowardTargetsAroundItWithinItsClamp) {
    SkeletonAnimation* sk = Shooter({2, 0, 0});
    BoneAim* aim = Aim(sk);
    Transform* gun = sk->FindBone("gun");
    Transform* muzzle = sk->FindBone("muzzle");
    // Targets around the gun at (2, 1), with the aim and the muzzle's turn they give.
    struct Case {
        Vector2 target;
        float angle;
        const char* what;
    };
    const Case cases[] = {
        {{7, 1}, 0, "ahead"},
        {{5, 4}, 45, "up ahead"},
        {{4, -1}, -45, "down ahead"},
        {{2, 9}, 80, "straight above: clamped"},
        {{2, -9}, -80, "straight below: clamped"},
        {{-3, 2}, 80, "behind, a little up: clamped"},
    };
    for (const Case& c : cases) {
        aim->SetTargetPoint({c.target.x, c.target.y, 0});
        Frames(1);
        ASSERT_TRUE(aim->angle()) << c.what;
        EXPECT_NEAR(*aim->angle(), c.angle, 1e-3) << c.what;
        EXPECT_NEAR(WorldAngle(gun, muzzle), c.angle, 1e-3) << c.what;
    }

    // An animation that turns the gun yields to the aim, and has it back when the aim is off.
    sk->state()->SetAnimation(0, "bob", false);
    aim->SetTargetPoint({7, 1, 0});
    Frames(5, 0.1);
    EXPECT_NEAR(WorldAngle(gun, muzzle), *aim->angle(), 1e-3);  // a little down, to the target from the raised gun
    EXPECT_NEAR(*aim->angle(), std::atan2(-0.5f, 5.0f) * Mathf::Rad2Deg, 1e-3);
    aim->SetEnabled(false);
    EXPECT_FALSE(aim->angle());
    Frames(1, 0.1);
    EXPECT_NEAR(WorldAngle(gun, muzzle), 54, 1e-3);  // 0.6 s into "bob"

    // A target on the bone itself leaves the turn as the animation has it.
    aim->SetEnabled(true);
    aim->SetTargetPoint(gun->position());
    Frames(1, 0);
    EXPECT_FALSE(aim->angle());
    EXPECT_NEAR(WorldAngle(gun, muzzle), 54, 1e-3);
}

TEST_F(BoneFollowAimTest, AimFollowsAPivotMovedByCodeAndFacesWithTheSkeleton) {
    SkeletonAnimation* sk = Shooter();
    BoneAim* aim = Aim(sk);
    aim->targetBone = "AimPivot";
    aim->SetTargetPoint({0, -50, 0});  // the pivot comes first
    Transform* pivot = sk->FindBone("root/AimPivot");
    Transform* gun = sk->FindBone("gun");
    Transform* muzzle = sk->FindBone("muzzle");
    GameObject* emitter = world.CreateGameObject("Emitter");
    auto* follower = emitter->AddComponent<BoneFollower>();
    follower->skeleton = MakeRef(sk);
    follower->bone = "muzzle";

    // The pivot straight ahead, then turned 30 degrees up about the root.
    Frames(1);
    EXPECT_NEAR(*aim->angle(), std::atan2(-1.0f, 20.0f) * Mathf::Rad2Deg, 1e-3);
    const float r = 30 * Mathf::Deg2Rad;
    pivot->SetLocalPosition({20 * std::cos(r), 20 * std::sin(r), 0});
    Frames(1);
    const float want = std::atan2(20 * std::sin(r) - 1, 20 * std::cos(r)) * Mathf::Rad2Deg;
    EXPECT_NEAR(*aim->angle(), want, 1e-3);
    EXPECT_NEAR(WorldAngle(gun, muzzle), want, 1e-3);
    EXPECT_NEAR(emitter->transform().eulerAngles().z, want, 1e-3);  // the muzzle's follower, in the same frame

    // Turned to face left (as creatures turn), the same pivot aims up to the left.
    sk->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_NEAR(*aim->angle(), want, 1e-3);
    EXPECT_NEAR(WorldAngle(gun, muzzle), 180 - want, 1e-3);
    EXPECT_NEAR(emitter->transform().eulerAngles().z, 180 - want, 1e-3);
    // Mirrored by its scale instead, and a world target up to the left: clamped to 80 on that side.
    sk->transform().SetRotation(Quaternion::identity());
    sk->skeletonScale = {-1, 1};
    aim->targetBone.clear();
    aim->SetTargetPoint({-0.5f, 9, 0});
    Frames(1);
    EXPECT_NEAR(*aim->angle(), 80, 1e-3);
    EXPECT_NEAR(WorldAngle(gun, muzzle), 100, 1e-3);
}

TEST_F(BoneFollowAimTest, AimAtAnObjectCopiesAimTheirOwnSkeletonAndNoSkeletonIsLogged) {
    SkeletonAnimation* sk = Shooter();
    BoneAim* aim = Aim(sk);
    GameObject* target = world.CreateGameObject("Target");
    target->transform().SetPosition({-4, 5, 0});
    aim->target = MakeRef(target);
    aim->SetTargetPoint({9, 1, 0});  // the object comes first
    Frames(1);
    EXPECT_NEAR(*aim->angle(), 80, 1e-3);  // up and behind: clamped
    target->transform().SetPosition({3, 4, 0});
    Frames(1);
    EXPECT_NEAR(WorldAngle(sk->FindBone("gun"), sk->FindBone("muzzle")), 45, 1e-3);

    // A copy bends its own skeleton toward the same object; the original keeps its aim.
    GameObject* copy = world.Instantiate(sk->gameObject());
    copy->transform().SetPosition({0, -10, 0});
    Frames(1);
    auto* csk = copy->GetComponent<SkeletonAnimation>();
    ASSERT_NE(csk, sk);
    EXPECT_NEAR(WorldAngle(csk->FindBone("gun"), csk->FindBone("muzzle")), std::atan2(13.0f, 3.0f) * Mathf::Rad2Deg, 1e-3);
    EXPECT_NEAR(WorldAngle(sk->FindBone("gun"), sk->FindBone("muzzle")), 45, 1e-3);

    LogCapture log;
    auto* lone = world.CreateGameObject("Lone")->AddComponent<BoneAim>();
    EXPECT_TRUE(log.Contains("finds no skeleton"));
    lone->SetTargetPoint({1, 1, 0});
    Frames(1);
    EXPECT_FALSE(lone->angle());
}

}  // namespace
