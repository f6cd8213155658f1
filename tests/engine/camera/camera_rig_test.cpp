// The headless screen is 1280 by 720, so the view is 16/9 as wide as high.

#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/sequence/SequencePlayer.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// The fixture wires one camera object, one target group and one default shot, so a test has only
// to add group members and step frames. The raw pointers belong to the world's objects and are
// never freed here.
class CameraRigTest : public testing_support::WorldTest {
protected:
    CameraRigTest() {
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraRig>();
        post = cam->AddComponent<PostProcessLayer>();
        GameObject* g = world.CreateGameObject("Targets");
        group = g->AddComponent<CameraTargetGroup>();
        player = NewShot("PlayerShot", 10);
        // A Ref is never made implicitly from a raw pointer, hence MakeRef.
        player->follow = engine::MakeRef(group);
        // With no easing the camera reaches its framing within a single frame, so tests can
        // compare exact values after Frames(1). A test about easing has to set damping itself.
        player->damping = player->sizeDamping = 0;
    }
    CameraShot* NewShot(const char* name, int priority) {
        auto* s = world.CreateGameObject(name)->AddComponent<CameraShot>();
        s->priority = priority;
        return s;
    }
    Transform* Target(Vector2 at) {
        GameObject* t = world.CreateGameObject("Target");
        t->transform().SetPosition(at);
        return &t->transform();
    }
    Vector2 CameraAt() const { return camera->transform().position().xy(); }

    Camera* camera;
    CameraRig* rig;
    PostProcessLayer* post;
    CameraTargetGroup* group;
    CameraShot* player;
};

TEST_F(CameraRigTest, GroupFramingWeightsRadiiAndSizeLimits) {
    struct Case {
        const char* what;
        Vector2 a, b;
        float weightB, radius;
        Vector2 centre;
        float size;
    };
    // The expected sizes follow from a 16/9 view whose middle 0.75 is to be filled, with the size
    // held between 4 and 12. The wide pair spans -9 to 9 with its radii: 9 / (16/9) = 5.0625, and
    // / 0.75 gives 6.75. With weights 1 and 3 at x = 0 and 4 the centre is 12 / 4 = 3. For the
    // light member at 28 the weighted mean is about 2.5, but its edge at 29 must lie within 16 of
    // the centre, which gives 13. At 44 the box runs from -1 to 45, wider than 32, so its middle
    // 22 is used.
    const Case cases[] = {
        {"close pair: the smallest size", {-1, 0}, {1, 0}, 1, 1, {0, 0}, 4},
        {"a wide pair frames by width", {-8, 0}, {8, 0}, 1, 1, {0, 0}, 9.0f / (16.0f / 9.0f) / 0.75f},
        {"a tall pair frames by height", {0, -5}, {0, 5}, 1, 1, {0, 0}, 6.0f / 0.75f},
        {"weight pulls the centre", {0, 0}, {4, 0}, 3, 1, {3, 0}, 4},
        {"radius keeps room", {0, -5}, {0, 5}, 1, 2, {0, 0}, 7.0f / 0.75f},
        {"far apart: the largest size", {-40, 0}, {40, 0}, 1, 1, {0, 0}, 12},
        // At the largest size (half 16 wide in its filled part) a light member
        // moves the frame just far enough to stay in it; a group too wide for
        // that is framed about its box.
        {"a light member held in at the largest size", {0, 0}, {28, 0}, 0.1f, 1, {13, 0}, 12},
        {"a light member out of reach", {0, 0}, {44, 0}, 0.1f, 1, {22, 0}, 12},
    };
    for (const Case& c : cases) {
        // The targets of earlier cases stay in the world, so the group must forget them or they
        // would pull on the next frame.
        group->members().clear();
        group->AddMember(Target(c.a), 1, c.radius);
        group->AddMember(Target(c.b), c.weightB, c.radius);
        Frames(1);
        EXPECT_NEAR(CameraAt().x, c.centre.x, 1e-3) << c.what;
        EXPECT_NEAR(CameraAt().y, c.centre.y, 1e-3) << c.what;
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3) << c.what;
    }
    EXPECT_EQ(camera->transform().position().z, -10);  // depth stays
}

TEST_F(CameraRigTest, TargetsThatLeaveStopCountingAndDampingEases) {
    Transform* a = Target({2, 0});
    Transform* b = Target({6, 0});
    group->AddMember(a, 1, 1);
    group->AddMember(b, 1, 1);
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 4, 1e-3);
    // Destruction waits for the end of the frame, so the second of the two frames is the one sure
    // to see a alone. The pointer b dangles from then on and must not be used again.
    world.Destroy(&b->gameObject());
    Frames(2);
    EXPECT_NEAR(CameraAt().x, 2, 1e-3);
    group->RemoveMember(a);
    // The object of a still exists, and -1 shows that membership alone has ended.
    EXPECT_EQ(group->FindMember(a), -1);
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 2, 1e-3);  // nothing to frame: the shot holds

    // The target jumps from 2 to 12. The first damped frame must cover some of those 10 units but
    // less than a tenth of them.
    player->damping = 0.5f;
    group->AddMember(Target({12, 0}), 1, 1);
    Frames(1);
    float first = CameraAt().x;
    EXPECT_GT(first, 2);
    EXPECT_LT(first, 3);
    Frames(300);  // five time constants
    EXPECT_NEAR(CameraAt().x, 12, 1e-2);
}

// Moves its object on the fixed step, drawn interpolated, as bodies are.
struct Runner : Component {
    void Awake() override { transform().SetInterpolate(true); }
    // Moving on the fixed step makes the stepped position and the drawn one differ between steps,
    // which is what the test below relies on.
    void FixedUpdate() override { transform().Translate({0.3f, 0, 0}); }
};

TEST_F(CameraRigTest, ACameraFollowingAnInterpolatedTargetKeepsItStillOnScreen) {
    Transform* t = Target({0, 0});
    t->gameObject().AddComponent<Runner>();
    group->AddMember(t, 1, 1);
    Frames(2);
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        // Framed where it is drawn, not where its last step left it.
        EXPECT_NEAR(CameraAt().x, t->drawnPosition().x, 1e-4) << frame;
        Vector2 onScreen = camera->WorldToScreenPoint(t->drawnPosition());
        // Half of the 1280 pixel width: a target followed exactly stays on the middle column.
        EXPECT_NEAR(onScreen.x, 640, 1e-2) << frame;
    }
}

TEST_F(CameraRigTest, HigherShotTakesOverWithABlendEvenWhilePaused) {
    group->AddMember(Target({0, 0}), 1, 1);
    Frames(1);
    // Priority 20 outranks the player shot's 10. This shot follows nothing, so it frames from its
    // own transform and its own size.
    CameraShot* pause = NewShot("PauseShot", 20);
    pause->transform().SetPosition({6, 0});
    pause->orthographicSize = 8;
    rig->blendTime = 0.5f;
    // Game time stands still from here to the end of the test, so the blend can advance on real
    // time alone.
    Time::SetTimeScale(0);
    Frames(15);  // 0.25 s of real time
    EXPECT_EQ(rig->liveShot(), pause);
    EXPECT_TRUE(rig->IsBlending());
    // Half of the 0.5 s blend has gone by. The loose bounds between 0 and 6 prove that it is under
    // way without fixing the shape of its curve.
    EXPECT_GT(CameraAt().x, 0.5f);
    EXPECT_LT(CameraAt().x, 5.5f);
    // Now 45 frames, or 0.75 s, have passed, more than the blend needs.
    Frames(30);
    EXPECT_NEAR(CameraAt().x, 6, 1e-3);
    EXPECT_NEAR(camera->orthographicSize, 8, 1e-3);

    // Switched off, the player shot is live again; equal priorities go to the last enabled.
    pause->gameObject().SetActive(false);
    // Without a blend time the switch back is a cut, complete after one frame.
    rig->blendTime = 0;
    Frames(1);
    EXPECT_EQ(rig->liveShot(), player);
    EXPECT_NEAR(CameraAt().x, 0, 1e-3);
    CameraShot* twin = NewShot("Twin", 10);
    Frames(1);
    EXPECT_EQ(rig->liveShot(), twin);
}

TEST_F(CameraRigTest, ShakeRaisesTheNoiseForItsDurationOnGameTime) {
    group->AddMember(Target({0, 0}), 1, 1);
    Frames(1);
    EXPECT_EQ(rig->noiseOffset(), Vector2());
    player->Shake(0.3f, 7, 0.5f);
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        most = std::max(most, rig->noiseOffset().magnitude());
        // Each axis may reach the amplitude 0.3, so the length is bounded by 0.3 times the square
        // root of 2, rounded up to 1.42.
        EXPECT_LE(rig->noiseOffset().magnitude(), 0.3f * 1.42f);
    }
    // A lower bound is needed too, as an offset stuck at zero would pass the check in the loop.
    EXPECT_GT(most, 0.05f);
    EXPECT_TRUE(player->IsShaking());
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(player->IsShaking());  // a paused game holds the shake
    Time::SetTimeScale(1);
    // The 20 frames before the pause and these 15 make about 0.58 s of game time, past the 0.5 s
    // asked for. Had the paused frames counted, the shake would have ended during them.
    Frames(15);
    EXPECT_FALSE(player->IsShaking());
    Frames(1);
    EXPECT_EQ(rig->noiseOffset(), Vector2());
    // The noise must leave nothing behind in the camera's own position.
    EXPECT_NEAR(CameraAt().x, 0, 1e-6);
}

TEST_F(CameraRigTest, AuthoredCameraSequenceTakesOverByWeight) {
    group->AddMember(Target({0, 0}), 1, 1);
    GameObject* director = world.CreateGameObject("BossFocus");
    director->transform().SetPosition({10, 0});
    auto* seq = director->AddComponent<SequencePlayer>();
    // The clip aims at the director's position plus the offset, (10, 2), with size 3. At weight
    // 0.5 against the player shot at (0, 0) with size 4, that gives (5, 1) and 3.5.
    ASSERT_TRUE(seq->LoadFromText(R"({"duration": 2, "tracks": [{"name": "BossFocusTrack", "kind": "CameraRigTrack",
        "clips": [{"start": 0, "duration": 2, "easeIn": 1, "params": {"offset": [0, 2], "orthographicSize": 3}}]}]})",
                                  "focus"));
    // The binding is found by the track's name, so this string must match the one in the text
    // above.
    EXPECT_TRUE(seq->SetBinding("BossFocusTrack", rig));
    seq->Play();
    Frames(30);  // half way in: weight 0.5
    EXPECT_NEAR(CameraAt().x, 5, 0.1);
    EXPECT_NEAR(CameraAt().y, 1, 0.05);
    EXPECT_NEAR(camera->orthographicSize, (4 + 3) / 2.0f, 0.05);
    // 70 frames are past the one-second ease-in, so the clip has full weight.
    Frames(40);
    EXPECT_NEAR(CameraAt().x, 10, 1e-3);
    EXPECT_NEAR(camera->orthographicSize, 3, 1e-3);
    Frames(60);  // the sequence ended: back to the player shot
    EXPECT_FALSE(seq->isPlaying());
    EXPECT_NEAR(CameraAt().x, 0, 1e-3);
}

TEST_F(CameraRigTest, PostProcessingSwitchAndProfileOfTheLiveShot) {
    // The profile is set on the shot and reaches the layer on the camera object through the rig,
    // within one frame.
    player->postProfile = "Level1";
    Frames(1);
    EXPECT_TRUE(post->IsOn());
    EXPECT_EQ(post->profile, "Level1");
    post->SetEnabled(false);
    EXPECT_FALSE(post->IsOn());
    EXPECT_EQ(CameraRig::main(), rig);
}

}  // namespace
