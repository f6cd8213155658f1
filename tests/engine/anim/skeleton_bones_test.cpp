// Bones as objects, slots, the skeleton's colour and the after-image trail.
// Drawing checks use an offscreen target of 200 by 100 with a camera of
// orthographic size 5: 10 pixels per world unit, world (0, 0) at pixel (100, 50).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AfterImageTrail.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// A humanoid's stand-in: the aim pivot turns a quarter in one second of
// "aim" while the body rises by one unit.
constexpr const char* kHumanoid = R"({
  "bones": [
    {"name": "root"},
    {"name": "MAIN_CTRL", "parent": "root", "position": [0, 1]},
    {"name": "AimPivot", "parent": "MAIN_CTRL", "position": [0, 0.5]},
    {"name": "OneHand", "parent": "AimPivot", "position": [1, 0]},
    {"name": "Mask", "parent": "MAIN_CTRL", "position": [0, 1.5], "scale": [2, 2]}
  ],
  "slots": [{"name": "glasses", "bone": "Mask", "attachment": "test/green", "order": 2}],
  "bind": {"arm": "AimPivot"},
  "animations": {
    "aim": {"duration": 1, "bones": {"MAIN_CTRL": {"move": [[0, 0, 0], [1, 0, 1]]},
                                     "AimPivot": {"rotate": [[0, 0], [1, 90]]}}}
  }})";

Look BoxLook(const char* name, Color c, Vector2 size, Vector2 offset = {}, const char* shape = "body") {
    Look l;
    l.name = name;
    Shape s;
    s.name = shape;
    s.size = size;
    s.offset = offset;
    s.fill = c;
    l.shapes.push_back(s);
    return l;
}

void ExpectNear(Vector3 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f && std::fabs(a.b - b.b) < 0.04f;
}

class SkeletonBonesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        data = SkeletonData::Parse(kHumanoid, "humanoid");
        ASSERT_TRUE(data);
        auto& lib = world.Singleton<LookLibrary>();
        // The body: a white box at the origin, and an arm bound to the aim pivot.
        Look body = BoxLook("test/body", Color::white(), {1, 1});
        Shape arm = body.shapes[0];
        arm.name = "arm";
        arm.offset = {0.5f, 1.5f};
        arm.size = {1, 0.2f};
        body.shapes.push_back(arm);
        lib.Add(body);
        lib.Add(BoxLook("test/green", Color::green(), {0.3f, 0.3f}));
        lib.Add(BoxLook("test/blue", Color::blue(), {0.3f, 0.3f}));
    }
    // A creature at `pos` with the body look and the humanoid skeleton.
    SkeletonAnimation* Creature(Vector3 pos = {}) {
        GameObject* go = world.CreateGameObject("Creature");
        go->transform().SetPosition(pos);
        go->AddComponent<LookRenderer>("test/body");
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->SetData(data);
        return sk;
    }
    std::shared_ptr<const SkeletonData> data;
};

TEST_F(SkeletonBonesTest, BonesCarryChildrenFollowTheAnimationAndYieldToCode) {
    SkeletonAnimation* sk = Creature({10, 0, 0});
    Transform* pivot = sk->FindBone("root/MAIN_CTRL/AimPivot");
    ASSERT_TRUE(pivot);
    EXPECT_EQ(pivot, sk->FindBone("AimPivot"));
    EXPECT_EQ(pivot, sk->transform().Find("Bones/root/MAIN_CTRL/AimPivot"));
    EXPECT_FALSE(sk->FindBone("Nope"));
    GameObject* weapon = world.CreateGameObject("Weapon");
    weapon->transform().SetParent(sk->FindBone("OneHand"), false);
    ExpectNear(weapon->transform().position(), {11, 1.5f}, "setup pose");

    // Half way through "aim": the body is up 0.5 and the pivot turned 45 degrees.
    sk->state()->SetAnimation(0, "aim", false);
    sk->Advance(0.5f);
    const float h = std::sqrt(0.5f);
    ExpectNear(weapon->transform().position(), {10 + h, 2 + h}, "animated");
    // The bound arm turns with the pivot about the pivot.
    LookRenderer* body = sk->GetComponent<LookRenderer>();
    LookRenderer::ShapePose* arm = body->Pose("arm");
    EXPECT_NEAR(arm->rotation, 45, 1e-3);
    EXPECT_NEAR(0.5f + arm->offset.x, 0.5f * h, 1e-4);
    EXPECT_NEAR(1.5f + arm->offset.y, 2 + 0.5f * h, 1e-4);

    // Overridden: code turns the pivot every frame and wins; the body still moves.
    SkeletonBone* bone = sk->FindBoneComponent("AimPivot");
    bone->mode = SkeletonBone::Mode::Override;
    bone->overridePosition = false;  // the pivot still rides on the body
    for (int i = 0; i < 15; ++i) {  // to 0.75 s
        pivot->SetLocalEulerAngles({0, 0, -90});
        Frames(1, 1.0 / 60);
    }
    ExpectNear(weapon->transform().position(), {10, 1.25f}, "overridden");  // the pivot at (10, 2.25) points down
    EXPECT_NEAR(body->Pose("arm")->rotation, -90, 1e-3);
    // Following again, the animation places it.
    bone->mode = SkeletonBone::Mode::Follow;
    sk->Advance(0.25f);
    ExpectNear(weapon->transform().position(), {10, 3.5f}, "following again");

    // Mirrored to face left, the weapon goes with the bones.
    sk->skeletonScale = {-1, 1};
    sk->Advance(0);
    ExpectNear(weapon->transform().position(), {10, 3.5f}, "mirrored");
    sk->state()->ClearTracks();
    sk->SetToSetupPose();
    ExpectNear(weapon->transform().position(), {9, 1.5f}, "mirrored setup pose");

    // A follower keeps to the bone without being its child.
    GameObject* emitter = world.CreateGameObject("Emitter");
    auto* f = emitter->AddComponent<BoneFollower>();
    f->skeleton = MakeRef(sk);
    f->bone = "OneHand";
    Frames(1);
    ExpectNear(emitter->transform().position(), {9, 1.5f}, "follower");
    EXPECT_NEAR(emitter->transform().eulerAngles().z, 180, 1e-3);  // the mirrored hand points left
}

TEST_F(SkeletonBonesTest, ASwappedLookOrDataIsPosedByItsOwnShapesAndBones) {
    SkeletonAnimation* sk = Creature();
    LookRenderer* body = sk->GetComponent<LookRenderer>();
    sk->state()->SetAnimation(0, "aim", false);
    sk->Advance(0.5f);
    EXPECT_NEAR(body->Pose("arm")->rotation, 45, 1e-3);

    // The same shapes in another order: each still follows its own bone.
    Look swapped = BoxLook("test/swapped", Color::white(), {1, 0.2f}, {0.5f, 1.5f}, "arm");
    swapped.shapes.push_back(BoxLook("", Color::white(), {1, 1}).shapes[0]);
    world.Singleton<LookLibrary>().Add(swapped);
    body->SetLook("test/swapped");
    sk->Advance(0);
    EXPECT_NEAR(body->Pose("arm")->rotation, 45, 1e-3);
    EXPECT_NEAR(body->Pose("body")->rotation, 0, 1e-3);
    EXPECT_NEAR(body->Pose("body")->offset.y, 0, 1e-4);  // bound to no bone: it stays

    // New data that binds the arm to no bone: the arm no longer turns.
    std::string unbound = kHumanoid;
    const std::string bind = R"("bind": {"arm": "AimPivot"},)";
    unbound.erase(unbound.find(bind), bind.size());
    sk->SetData(SkeletonData::Parse(unbound, "humanoid unbound"));
    sk->state()->SetAnimation(0, "aim", false);
    sk->Advance(0.5f);
    EXPECT_NEAR(body->Pose("arm")->rotation, 0, 1e-3);
}

// Shapes on bones that kept their place keep their poses from the last
// frame: a skeleton posed in many small steps, with poses written over in
// between, ends where one posed once does, bit for bit.
TEST_F(SkeletonBonesTest, KeptPosesMatchPosesMadeAfresh) {
    SkeletonAnimation* stepped = Creature();
    SkeletonAnimation* once = Creature();
    LookRenderer* steppedBody = stepped->GetComponent<LookRenderer>();
    LookRenderer* onceBody = once->GetComponent<LookRenderer>();
    stepped->state()->SetAnimation(0, "aim", false);
    for (int i = 0; i < 6; ++i) {
        stepped->Advance(0.05f);
        stepped->Advance(0);  // nothing moved
        if (i == 2) steppedBody->Pose("arm")->rotation = 7;  // code wrote over it: the skeleton poses it again
        if (i == 4) stepped->skeletonScale = {-1, 1};
    }
    stepped->Advance(0);
    once->skeletonScale = {-1, 1};
    once->state()->SetAnimation(0, "aim", false);
    once->Advance(0.3f);
    const LookRenderer::ShapePose &a = *steppedBody->Pose("arm"), &b = *onceBody->Pose("arm");
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
    EXPECT_NEAR(a.offset.x, b.offset.x, 1e-4);
    EXPECT_NEAR(a.offset.y, b.offset.y, 1e-4);
    EXPECT_NEAR(a.scale.x, b.scale.x, 1e-4);

    // An overridden bone moved by code carries its shapes the same frame.
    Transform* pivot = stepped->FindBone("AimPivot");
    stepped->FindBoneComponent("AimPivot")->mode = SkeletonBone::Mode::Override;
    pivot->SetLocalEulerAngles({0, 0, 10});
    stepped->Advance(0);
    const float first = steppedBody->Pose("arm")->rotation;
    pivot->SetLocalEulerAngles({0, 0, 40});
    stepped->Advance(0);
    EXPECT_NEAR(std::fabs(steppedBody->Pose("arm")->rotation - first), 30, 1e-3);
}

TEST_F(SkeletonBonesTest, CopiesAndNewDataUseTheBoneObjectsAgain) {
    SkeletonAnimation* sk = Creature();
    GameObject* weapon = world.CreateGameObject("Weapon");
    weapon->transform().SetParent(sk->FindBone("OneHand"), false);
    sk->SetData(SkeletonData::Parse(kHumanoid, "humanoid again"));
    EXPECT_EQ(weapon->transform().parent(), sk->FindBone("OneHand"));

    GameObject* copy = world.Instantiate(sk->gameObject());
    auto* csk = copy->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(csk);
    int holders = 0;
    for (Transform* c : copy->transform().children()) holders += c->gameObject().name() == "Bones";
    EXPECT_EQ(holders, 1);
    Transform* hand = csk->FindBone("OneHand");
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->IsChildOf(copy->transform()));
    EXPECT_EQ(hand->childCount(), 1u);  // the copied weapon, and no second set of bones
    EXPECT_EQ(csk->FindBoneComponent("OneHand")->skeleton(), csk);
    EXPECT_EQ(csk->attachment("glasses"), "test/green");
}

class SkeletonDrawTest : public SkeletonBonesTest {
protected:
    void SetUp() override {
        SkeletonBonesTest::SetUp();
        target = RenderTarget::OpenOffscreen({200, 100});
        ASSERT_TRUE(target);
        auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::black();
    }
    Color At(Vector2 world) {
        target->Draw(this->world);
        return target->PixelAt(int(100 + world.x * 10), int(50 - world.y * 10));
    }
    std::unique_ptr<RenderTarget> target;
};

TEST_F(SkeletonDrawTest, SlotsShowTheirAttachmentAtTheirBone) {
    SkeletonAnimation* sk = Creature({-3, -2, 0});
    const Vector2 mask{-3, 0.5f};  // root + MAIN_CTRL + Mask
    EXPECT_TRUE(Near(At(mask), Color::green()));  // the setup attachment, scaled by its bone
    EXPECT_TRUE(Near(At(mask + Vector2{0.25f, 0}), Color::green()));

    EXPECT_TRUE(sk->SetAttachment("glasses", "test/blue"));
    EXPECT_TRUE(Near(At(mask), Color::blue()));
    EXPECT_EQ(sk->attachment("glasses"), "test/blue");
    EXPECT_TRUE(sk->ClearAttachment("glasses"));
    EXPECT_TRUE(Near(At(mask), Color::black()));
    EXPECT_EQ(sk->attachment("glasses"), "");

    // The slot moves with its bone.
    sk->SetAttachment("glasses", "test/blue");
    sk->state()->SetAnimation(0, "aim", false);
    sk->Advance(1);
    EXPECT_TRUE(Near(At(mask + Vector2{0, 1}), Color::blue()));

    LogCapture log;
    EXPECT_FALSE(sk->SetAttachment("hat", "test/blue"));
    EXPECT_TRUE(log.Contains("no slot 'hat'"));
    EXPECT_FALSE(sk->SetAttachment("glasses", "test/none"));
    EXPECT_EQ(sk->attachment("glasses"), "");  // a missing look empties the slot
    sk->SetToSetupPose();
    EXPECT_EQ(sk->attachment("glasses"), "test/green");
    EXPECT_TRUE(Near(At(mask), Color::green()));
}

TEST_F(SkeletonDrawTest, TheSkeletonsColourTintsShapesAndSlots) {
    SkeletonAnimation* sk = Creature({-3, -2, 0});
    const Vector2 body{-3, -2}, mask{-3, 0.5f};
    EXPECT_TRUE(Near(At(body), Color::white()));
    sk->SetColor({0.1f, 0.1f, 0.1f, 1});  // a locked station's dark skeleton
    EXPECT_TRUE(Near(At(body), {0.1f, 0.1f, 0.1f, 1}));
    EXPECT_TRUE(Near(At(mask), {0, 0.1f, 0, 1}));
    sk->Advance(0.1f);  // kept from frame to frame
    EXPECT_TRUE(Near(At(body), {0.1f, 0.1f, 0.1f, 1}));
    sk->SetColor(Color::white());
    EXPECT_TRUE(Near(At(body), Color::white()));
    EXPECT_TRUE(Near(At(mask), Color::green()));
}

// A hurt flash: the override swaps the look's and the slots' materials for
// the world's shared one, and clearing it gives the look its own back.
TEST_F(SkeletonDrawTest, MaterialOverrideSwapsTheLookAndSlotsMaterialsAndGivesThemBack) {
    SkeletonAnimation* sk = Creature({-3, -2, 0});
    const Vector2 body{-3, -2}, mask{-3, 0.5f};
    Material flash("test/flash");
    flash.SetColor("_Black", Color::white());
    auto shared = world.Singleton<MaterialLibrary>().Add(flash);
    LookRenderer* look = sk->GetComponent<LookRenderer>();
    LookRenderer* glasses = sk->FindSlotRenderer("glasses");
    ASSERT_TRUE(glasses);
    look->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});  // the look's own, grey
    auto own = look->sharedMaterial();
    EXPECT_TRUE(Near(At(body), {0.5f, 0.5f, 0.5f, 1}));

    sk->SetMaterialOverride("test/flash");
    EXPECT_EQ(look->sharedMaterial(), shared);
    EXPECT_EQ(glasses->sharedMaterial(), shared);
    sk->Advance(0.1f);
    EXPECT_TRUE(Near(At(body), Color::white()));
    EXPECT_TRUE(Near(At(mask), Color::white()));  // green, plus white

    sk->SetMaterialOverride("");
    EXPECT_EQ(look->sharedMaterial(), own);
    EXPECT_TRUE(look->hasOwnMaterial());
    EXPECT_EQ(glasses->sharedMaterial(), nullptr);
    EXPECT_TRUE(Near(At(body), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Near(At(mask), Color::green()));

    // A material that does not exist draws with the default, and says so.
    LogCapture log;
    sk->SetMaterialOverride("test/no_such_material");
    EXPECT_EQ(look->sharedMaterial(), nullptr);
    EXPECT_FALSE(log.lines().empty());
    sk->SetMaterialOverride("");
    EXPECT_EQ(look->sharedMaterial(), own);
}

TEST_F(SkeletonDrawTest, TrailLeavesFadingCopiesBehind) {
    SkeletonAnimation* sk = Creature({-6, -2, 0});
    auto* trail = sk->gameObject().AddComponent<AfterImageTrail>();
    trail->SetEnabled(false);  // as a player is made: off until a dodge
    Frames(10);
    EXPECT_TRUE(trail->images().empty());

    // A dash to the right at 60 units a second, the trail on.
    trail->SetEnabled(true);
    for (int i = 0; i < 12; ++i) {
        sk->transform().Translate({1, 0, 0});
        Frames(1, 1.0 / 60);
    }
    std::vector<GameObject*> images = trail->images();
    ASSERT_EQ(images.size(), 3u);  // left at 0, 0.08 and 0.16 s
    EXPECT_LT(images[0]->transform().GetChild(0)->position().x, images[2]->transform().GetChild(0)->position().x);
    // Each copy holds the look and the slot; the older, the fainter.
    EXPECT_EQ(images[0]->transform().childCount(), 2u);
    auto alpha = [](GameObject* image) {
        return image->transform().GetChild(0)->gameObject().GetComponent<LookRenderer>()->alpha();
    };
    EXPECT_LT(alpha(images[0]), alpha(images[2]));
    EXPECT_LE(alpha(images[2]), 0.7f);
    // A copy stays where it was left: the oldest one, at the dash's start.
    float first = images[0]->transform().GetChild(0)->position().x;
    EXPECT_NEAR(first, -5, 1e-4);
    EXPECT_TRUE(Near(At({-5, -2}), Color::black()) == false);

    // Never more than maxImages.
    for (int i = 0; i < 30; ++i) Frames(1, 1.0 / 60);
    EXPECT_LE(trail->images().size(), 4u);
    // Switched off: no new copies, and those left fade away.
    trail->SetEnabled(false);
    Frames(60, 1.0 / 60);
    EXPECT_TRUE(trail->images().empty());
    EXPECT_TRUE(Near(At({-5, -2}), Color::black()));
    EXPECT_FALSE(world.Find("AfterImage"));
}

TEST_F(SkeletonBonesTest, MalformedBonesAndSlotsAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "not a bone listed before it"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
        {R"({"bones": [{"name": "a/b"}]})", "no '/'"},
        {R"({"bones": [{"name": "a", "position": [1]}]})", "position is [x, y]"},
        {R"({"slots": [{"name": "s", "bone": "a"}]})", "no bone \"a\""},
        {R"({"bones": [{"name": "a"}], "bind": {"head": "b"}})", "no bone \"b\""},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"b": {}}}}})", "no bone \"b\""},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"tint": [[0, "#FFFFFF"]]}}}}})",
         "bones have no tint"},
    };
    for (auto [text, logged] : cases) {
        LogCapture capture;
        EXPECT_FALSE(SkeletonData::Parse(text, "bad")) << text;
        EXPECT_TRUE(capture.Contains(logged)) << text;
    }
}

}  // namespace
