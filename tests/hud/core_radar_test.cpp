// The core counter, as the window manager drives it (two stations' show
// keys, a gain's 1.5 s flash, the shortage shake), and the enemy radar
// against a main camera and the run's monster list: it never appears while
// an enemy is on screen, fades in once 6 s have passed without one and then
// follows the nearest, and fades out when one comes back into view.

#include <gtest/gtest.h>

#include <filesystem>

#include "creatures/CreatureObject.h"
#include "engine/animator/Animator.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/events/EventDispatcher.h"
#include "hud/UICoreCounter.h"
#include "hud/UIEnemyRadar.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

constexpr engine::Color kBlack = engine::Color::black();
const std::string kRadarKey(GlobalConstant::KeyUIEnemyRader);

// --- core counter ---------------------------------------------------------------------------------------

class CoreCounterTest : public testing_support::WorldTest {
protected:
    CoreCounterTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        ui = GameManager::GetManager<UIManager>();
        counter = world.FindObjectOfType<UICoreCounter>(true);
    }
    void SetUp() override {
        ASSERT_TRUE(ui && counter && counter->coreCount && counter->counterAnimator && counter->coreGetDt &&
                    counter->coreNotEnoughDt);
        GameManager::GetManager<DataManager>()->SetCore(42);
    }
    bool Shown() const { return counter->gameObject().activeInHierarchy(); }
    engine::Color NumberColor() const { return counter->coreCount->color(); }

    UIManager* ui = nullptr;
    UICoreCounter* counter = nullptr;
};

TEST_F(CoreCounterTest, TwoStationsHoldItByTheirOwnKeys) {
    EXPECT_FALSE(Shown()) << "made hidden";
    EXPECT_EQ(NumberColor(), kBlack);
    EXPECT_NE(counter->originalColor, kBlack) << "the template's colour is kept for gains";
    ui->FruitCoreShow("Npc");
    ui->FruitCoreShow("UIPlayerSelect");
    Frames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(counter->coreCount->text(), "42");
    EXPECT_EQ(NumberColor(), kBlack);
    ui->FruitCoreHide("Npc");
    ui->FruitCoreHide("Npc");  // not held any more: changes nothing
    EXPECT_TRUE(Shown());
    // Too few cores: the plate shakes and comes back to its place.
    engine::RectTransform* plate = engine::RectTransform::Of(counter->coreNotEnoughDt->gameObject());
    const engine::Vector2 rest = plate->anchoredPosition();
    ui->FruitCoreNotEnough();
    Frames(6, 0.02f);
    EXPECT_TRUE(counter->coreNotEnoughDt->tween().IsPlaying());
    EXPECT_NE(plate->anchoredPosition(), rest);
    Frames(20, 0.05f);
    EXPECT_EQ(plate->anchoredPosition(), rest);
    GameManager::GetManager<DataManager>()->SetCore(7);
    Frames(1);
    EXPECT_EQ(counter->coreCount->text(), "7") << "the number follows the stored cores";
    ui->FruitCoreHide("UIPlayerSelect");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(NumberColor(), kBlack);
}

TEST_F(CoreCounterTest, AGainAloneShowsItInTheTemplateColourForOneAndAHalfSeconds) {
    ui->FruitCoreGet();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(NumberColor(), counter->originalColor);
    Frames(1, 0.25f);
    EXPECT_TRUE(counter->counterAnimator->IsInState("Gain"));
    EXPECT_TRUE(counter->coreGetDt->tween().IsPlaying());
    // Game time: a pause holds the counter up.
    engine::Time::SetTimeScale(0);
    Frames(20, 0.25f);
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(Shown());
    Frames(4, 0.25f);
    EXPECT_TRUE(Shown()) << "1.25 s";
    Frames(2, 0.25f);
    EXPECT_FALSE(Shown()) << "1.75 s";
    EXPECT_EQ(NumberColor(), kBlack);
    // The gain's animation stays paused when a station shows the counter next.
    ui->FruitCoreShow("Npc");
    EXPECT_FALSE(counter->coreGetDt->tween().IsPlaying());
    ui->FruitCoreHide("Npc");
}

TEST_F(CoreCounterTest, AGainWhileAStationHoldsItStaysInColourUntilTheStationLetsGo) {
    ui->FruitCoreShow("Npc");
    ui->FruitCoreGet();
    Frames(8, 0.25f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(NumberColor(), counter->originalColor);
    ui->FruitCoreHide("Npc");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(NumberColor(), kBlack);
}

// --- enemy radar -----------------------------------------------------------------------------------------

class RadarTest : public testing_support::WorldTest {
protected:
    RadarTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        // The scene's camera exists before the rig looks for it. Size 5 on
        // 1280 by 720: the view is x in (-8.9, 8.9), y in (-5, 5).
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        ui = GameManager::GetManager<UIManager>();
    }
    void SetUp() override {
        ASSERT_TRUE(ui);
        ui->OpenUIWindow(kRadarKey);
        radar = world.FindObjectOfType<UIEnemyRadar>();
        ASSERT_TRUE(radar && radar->main && radar->indicator && radar->canvasGroup);
    }
    CreatureObject* Monster(engine::Vector2 at) {
        engine::GameObject* go = world.CreateGameObject("Monster");
        go->AddComponent<engine::LookRenderer>();
        auto* m = go->AddComponent<CreatureObject>();
        m->SetFaction(Faction::Monster);
        go->transform().SetPosition({at.x, at.y, 0});
        EventDispatcher::Instance().Raise(CreatureBornEvent(m));
        return m;
    }
    static void MoveTo(CreatureObject* m, engine::Vector2 at) { m->transform().SetPosition({at.x, at.y, 0}); }
    float Alpha() const { return radar->canvasGroup->alpha(); }
    engine::Vector2 BodyAt() const { return engine::RectTransform::Of(radar->main->gameObject())->anchoredPosition(); }
    float ArrowAngle() const { return radar->indicator->transform().localEulerAngles().z; }

    engine::Camera* camera = nullptr;
    UIManager* ui = nullptr;
    UIEnemyRadar* radar = nullptr;
};

TEST_F(RadarTest, NeverFadesInWhileAnEnemyIsOnScreen) {
    Monster({3, 2});
    Monster({40, 0});  // another far off does not matter
    for (int i = 0; i < 80; ++i) {
        Frames(1, 0.25f);
        ASSERT_EQ(Alpha(), 0) << "at " << (i + 1) * 0.25f << " s";
        ASSERT_FALSE(radar->isFading || radar->isRadarShow);
    }
}

TEST_F(RadarTest, FadesInSixSecondsAfterOpeningWithNoEnemyInViewAndFollowsTheNearest) {
    CreatureObject* near = Monster({2, 1});
    CreatureObject* far = Monster({30, 0});
    Frames(8, 0.25f);  // 2 s with one on screen: the clock runs all the same
    MoveTo(near, {0, -20});
    Frames(16, 0.25f);  // 6 s
    EXPECT_FALSE(radar->isFading);
    EXPECT_EQ(Alpha(), 0);
    // It points already, while still clear.
    EXPECT_EQ(BodyAt(), (engine::Vector2{0, -600}));
    EXPECT_NEAR(ArrowAngle(), 270, 0.01f);
    Frames(1, 0.25f);
    EXPECT_TRUE(radar->isFading) << "past 6 s";
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(radar->isRadarShow);
    // The nearest changes: it follows.
    MoveTo(far, {6, 8});
    MoveTo(near, {0, -30});
    Frames(1, 0.25f);
    EXPECT_NEAR(BodyAt().x, 360, 0.01f);
    EXPECT_NEAR(BodyAt().y, 480, 0.01f);
    EXPECT_NEAR(ArrowAngle(), 53.13f, 0.01f);
    // One back on screen: it fades out at once.
    MoveTo(near, {-4, 0});
    Frames(1, 0.25f);
    EXPECT_TRUE(radar->isFading);
    Frames(2, 0.25f);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(radar->isRadarShow);
}

TEST_F(RadarTest, FadesOutWhenNoLivingEnemyIsLeft) {
    CreatureObject* m = Monster({30, 0});
    Frames(28, 0.25f);
    ASSERT_TRUE(radar->isRadarShow);
    m->isAlive = false;
    Frames(3, 0.25f);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(radar->isRadarShow);
    // A dead one listed is no reason to show again.
    Frames(40, 0.25f);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(RadarTest, ReopeningStartsClearWithTheClockAtZero) {
    Monster({30, 0});
    Frames(28, 0.25f);
    ASSERT_FLOAT_EQ(Alpha(), 1);
    ui->CloseUIWindow(kRadarKey);
    ui->OpenUIWindow(kRadarKey);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(radar->isRadarShow || radar->isFading);
    EXPECT_EQ(radar->radarTimer, 0);
}

TEST_F(RadarTest, WithoutACameraNothingIsInViewAndTheRadarPointsNowhere) {
    CreatureObject* a = Monster({1, 1});
    CreatureObject* b = Monster({-1, -1});
    const std::vector<ICreature*> both = {a, b};
    EXPECT_TRUE(UIEnemyRadar::AnyInView(both, camera));
    // Equally near: the first listed wins.
    EXPECT_NEAR(UIEnemyRadar::NearestDirection(both, camera).x, 0.7071f, 1e-4f);
    EXPECT_EQ(UIEnemyRadar::NearestDirection({}, camera), (engine::Vector2{}));
    EXPECT_FALSE(UIEnemyRadar::AnyInView(both, nullptr));
    EXPECT_EQ(UIEnemyRadar::NearestDirection(both, nullptr), (engine::Vector2{}));
    // The scene's camera gone: the radar shows after 6 s, at the centre.
    world.Destroy(&camera->gameObject());
    Frames(28, 0.25f);
    EXPECT_TRUE(radar->isRadarShow);
    EXPECT_EQ(BodyAt(), (engine::Vector2{}));
}

// Drawn: the red body at the edge of the screen towards the enemy (up and to
// the right), the arrow beyond it on that side, and nothing at the centre.
TEST_F(RadarTest, IsDrawnAtTheScreensEdgeTowardsTheEnemy) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    camera->backgroundColor = engine::Color{0.1f, 0.3f, 0.15f, 1};
    Monster({12, 16});
    Frames(28, 0.25f);
    ASSERT_TRUE(radar->isRadarShow);
    target->Draw(world);
    target->SavePNG((std::filesystem::path(BINARY_DIR) / "enemy_radar.png").string());
    auto red = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color p = target->PixelAt(x, y);
                n += p.r > 0.7f && p.g < 0.45f && p.b < 0.4f;
            }
        return n;
    };
    // 600 canvas units at 1280 / 2400 pixels each: 320 pixels out along
    // (0.6, 0.8), the body at (832, 104).
    EXPECT_GT(red(822, 94, 842, 114), 200) << "the body";
    EXPECT_EQ(red(600, 320, 680, 400), 0) << "the centre";
    auto white = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += target->PixelAt(x, y).g > 0.9f;
        return n;
    };
    // The arrow's head, 30 to 48 pixels out from the body's centre.
    EXPECT_GT(white(832 + 18, 104 - 38, 832 + 30, 104 - 24), 20) << "the arrow, up and right of the body";
    EXPECT_EQ(white(832 - 30, 104 + 24, 832 - 18, 104 + 38), 0) << "nothing on the far side";
}

}  // namespace
}  // namespace game
