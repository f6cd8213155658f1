// The engine test scene as its file builds it: the tile layers drawn and
// solid, the gun carried by the hero's hand bone and aimed through the
// overridden pivot, the chest that glows while the hero is near and opens
// through its animator's events, and the title in English and Chinese;
// and, for every test scene, which map holds the floor.

#include <gtest/gtest.h>

#include <cmath>

#include "app/TestScene.h"
#include "creatures/CreatureObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/animator/Animator.h"
#include "engine/core/BuildPaths.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputManager.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "frame/GameManager.h"
#include "frame/services/SceneTransition.h"
#include "support/TestSupport.h"

namespace {

using engine::Vector3;
namespace Pad = engine::JoystickElement;

class EngineTestSceneTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto& input = world.Singleton<engine::InputManager>();
        pad = &input.AddVirtualController();
        input.GetPlayer(0)->AddController(*pad, true);
        world.scenes().LoadScene("EngineTestScene");
        Frames(2);
        ASSERT_EQ(world.scenes().GetActiveScene().name, "EngineTestScene");
        hero = world.Find("Hero");
        ASSERT_NE(hero, nullptr);
    }
    engine::GameObject* At(std::string_view root, std::string_view below = {}) {
        engine::GameObject* go = world.Find(root);
        if (!go || below.empty()) return go;
        engine::Transform* t = go->transform().Find(below);
        return t ? &t->gameObject() : nullptr;
    }
    // Puts the hero somewhere, at rest.
    void Place(Vector3 p) {
        hero->transform().SetPosition(p);
        Frames(2);
    }

    engine::Controller* pad = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(EngineTestSceneTest, TheTileLayersAreDrawnAndTheWallsAreSolid) {
    engine::GameObject* floor = At("Grid", "Floor");
    engine::GameObject* walls = At("Grid", "Walls");
    ASSERT_TRUE(floor && walls);
    auto* floorDrawn = floor->GetComponent<engine::TilemapRenderer>();
    auto* wallsDrawn = walls->GetComponent<engine::TilemapRenderer>();
    ASSERT_TRUE(floorDrawn && wallsDrawn);
    EXPECT_EQ(floorDrawn->tileLook('.'), "test/floor_tile");
    EXPECT_EQ(floorDrawn->sortingLayerName(), "Floor");
    EXPECT_EQ(wallsDrawn->tileLook('#'), "test/tile");
    EXPECT_EQ(floor->GetComponent<engine::TilemapCollider2D>(), nullptr);
    ASSERT_NE(walls->GetComponent<engine::TilemapCollider2D>(), nullptr);
    // The middle wall: four cells of 1 by 0.6 from (-2, 0).
    auto* map = walls->GetComponent<engine::Tilemap>();
    EXPECT_TRUE(map->IsSolidAt({-1.5f, 0.3f, 0}));
    EXPECT_TRUE(map->IsSolidAt({1.5f, 0.3f, 0}));
    EXPECT_FALSE(map->IsSolidAt({2.5f, 0.3f, 0}));

    // Walking up into the middle wall, the hero stops below it.
    pad->SetAxis(Pad::LeftStickY, 1);
    Frames(90);
    EXPECT_LT(hero->transform().position().y, -0.45f);
    EXPECT_GT(hero->transform().position().y, -1.0f);
}

TEST_F(EngineTestSceneTest, TheGunHangsOnTheHandBoneAndTurnsWithTheAim) {
    engine::GameObject* gun = At("Hero", "Bones/root/MAIN_CTRL/AimPivot/OneHand/Gun");
    ASSERT_NE(gun, nullptr);
    auto* skeleton = hero->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(&gun->transform().parent()->gameObject(), &skeleton->FindBone("OneHand")->gameObject());
    EXPECT_EQ(skeleton->FindBoneComponent("OneHand")->skeleton(), skeleton);
    EXPECT_EQ(skeleton->FindBoneComponent("AimPivot")->mode, engine::SkeletonBone::Mode::Override);

    // The right stick aims; the gun swings round the pivot, 0.35 out.
    struct Case {
        float x, y;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{-1, 0}, Case{0.6f, -0.8f}}) {
        SCOPED_TRACE(testing::Message() << "aim " << c.x << ", " << c.y);
        pad->SetAxis(Pad::RightStickX, c.x);
        pad->SetAxis(Pad::RightStickY, c.y);
        Frames(3);
        engine::Transform& pivot = *skeleton->FindBone("AimPivot");
        Vector3 d = gun->transform().position() - pivot.position();
        EXPECT_NEAR(d.x, 0.35f * c.x, 1e-3);
        EXPECT_NEAR(d.y, 0.35f * c.y, 1e-3);
        // Facing the way it aims: its creature turns it round when aiming
        // left, so the gun is never upside down.
        EXPECT_EQ(hero->GetComponent<game::CreatureObject>()->isFlipX, c.x < 0);
        EXPECT_EQ(skeleton->skeletonScale.x, 1);
    }
}

TEST_F(EngineTestSceneTest, TheChestGlowsWhileTheHeroIsNearAndOpensOnUse) {
    engine::GameObject* chest = world.Find("Chest");
    ASSERT_NE(chest, nullptr);
    auto* look = chest->GetComponent<engine::LookRenderer>();
    auto glowing = [&] { return look->hasOwnMaterial() && look->material().GetFloat("_GlowWidth") > 0; };
    auto coins = [&] {
        int n = 0;
        for (engine::LookRenderer* r : world.FindObjectsOfType<engine::LookRenderer>()) n += r->lookName() == "ui/coin";
        return n;
    };
    EXPECT_TRUE(glowing()) << "the hero starts near it";
    Place({4, -2.5f, 0});
    EXPECT_FALSE(glowing());

    // Use far away does nothing.
    pad->SetButton(Pad::X, true);
    Frames(2);
    pad->SetButton(Pad::X, false);
    EXPECT_FALSE(chest->GetComponent<app::TestChest>()->opened());

    Place({-1, -1.5f, 0});
    EXPECT_TRUE(glowing());
    pad->SetButton(Pad::X, true);
    Frames(1);
    pad->SetButton(Pad::X, false);
    Frames(1);  // the animator takes the trigger on its next update
    auto* animator = chest->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("open"));
    EXPECT_FALSE(glowing()) << "used up";
    EXPECT_EQ(coins(), 0) << "before the clip's event";

    // The clip's events: DropLoot throws the coins and bursts the sparks.
    Frames(30);
    EXPECT_EQ(coins(), 5);
    EXPECT_TRUE(chest->transform().Find("Sparks")->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(look->lookName(), "test/chest_open");
    Frames(30);
    EXPECT_TRUE(animator->IsInState("open_idle"));
}

TEST_F(EngineTestSceneTest, TheTitleShowsInEnglishAndInChinese) {
    EXPECT_EQ(world.Find("Title")->GetComponent<engine::TextRenderer>()->text(), "Halbrook engine test");
    EXPECT_EQ(world.Find("Title (Chinese)")->GetComponent<engine::TextRenderer>()->text(), "Halbrook 引擎测试");
}

// The frame's services on keys, as the hint line says: the skill puffs a
// pooled smoke at the hero that goes back to its pool, and R (B on a pad)
// loads the scene again through the fade.
TEST_F(EngineTestSceneTest, TheSkillPuffsPooledSmokeAndReloadingFadesOutAndIn) {
    game::GameManager::Managers();
    Frames(2);
    auto smokes = [&] {
        int n = 0;
        engine::GameObject* pool = world.Find("FX_SmokeS");  // the pool's holder
        if (pool)
            for (engine::Transform* t : pool->transform().children()) n += t->gameObject().activeSelf();
        return n;
    };
    pad->SetAxis(Pad::LeftTrigger, 1);
    Frames(1);
    pad->SetAxis(Pad::LeftTrigger, 0);
    Frames(1);
    EXPECT_EQ(smokes(), 1);
    Frames(300);
    EXPECT_EQ(smokes(), 0) << "back in its pool";

    game::SceneTransition* fade = game::SceneTransition::Instance();
    ASSERT_NE(fade, nullptr);
    engine::Ref<engine::GameObject> before(hero);
    pad->SetButton(Pad::B, true);
    Frames(1);
    pad->SetButton(Pad::B, false);
    Frames(5);
    EXPECT_GT(fade->Alpha(), 0.3f) << "fading out";
    Frames(30);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "EngineTestScene");
    EXPECT_FALSE(before) << "the old scene is gone";
    EXPECT_NE(world.Find("Hero"), nullptr) << "a fresh scene";
    EXPECT_EQ(fade->Alpha(), 0.0f) << "faded in again";
}

TEST_F(EngineTestSceneTest, TheMonsterSeeksTheHeroAndAttackKillsItUntilItComesBack) {
    auto* arena = world.Find("Arena")->GetComponent<app::TestArena>();
    game::CreatureObject* monster = arena->Monster();
    ASSERT_NE(monster, nullptr);
    ASSERT_FLOAT_EQ(monster->HpMax(), 12);  // three hits of the hero's 4
    auto gap = [&] {
        return (monster->transform().position().xy() - hero->transform().position().xy()).magnitude();
    };
    const float before = gap();
    Frames(60);
    EXPECT_LT(gap(), before - 1) << "the monster seeks the hero";

    monster->transform().SetPosition(hero->transform().position() + Vector3{1.2f, 0, 0});
    pad->SetAxis(Pad::RightStickX, 1);
    for (int i = 0; i < 3; ++i) {
        pad->SetButton(Pad::RightShoulder, true);
        Frames(1);
        pad->SetButton(Pad::RightShoulder, false);
        Frames(1);
    }
    EXPECT_FALSE(monster->IsAlive());
    Frames(90);  // "dead" (0.9 s), the spirit and the shrink
    EXPECT_FALSE(monster->gameObject().activeSelf());
    Frames(4 * 60);
    EXPECT_TRUE(monster->gameObject().activeSelf());
    EXPECT_TRUE(monster->IsAlive());
    EXPECT_FLOAT_EQ(monster->CurrentHp(), 12);
}

}  // namespace

// The out-of-map rescue and the safe-spot search read the map tagged
// "Terrain" as where one may stand: in each test scene that is the floor, so
// a player in the room is on the map and one beyond the walls is not.
TEST(TestScenesTerrain, TheTaggedMapIsTheFloor) {
    engine::BuildPaths::UseDefaultResourcePaths();
    for (const char* scene : {"EngineTestScene", "DataTestScene", "WeaponRange"}) {
        SCOPED_TRACE(scene);
        engine::World w;
        engine::WorldScope scope(w);
        w.scenes().LoadScene(scene);
        w.Step(1.0 / 60);
        engine::GameObject* terrain = w.FindWithTag("Terrain");
        ASSERT_NE(terrain, nullptr);
        auto* map = terrain->GetComponentInChildren<engine::Tilemap>();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->HasTileAt({-6, 0.6f, 0})) << "the players' spawn, inside the room";
        EXPECT_FALSE(map->HasTileAt({-40, 0, 0}));
    }
}
