// Boss and mini-boss bars: the health width with its 80-unit floor (also
// for maxima of 0 and values that are not numbers), the shield strip that
// hides at 0, hiding while paused or while a prop takes the screen, and
// removal on game over and on the creature's death; and a bar at 1 % drawn
// offscreen.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "creatures/CreatureObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "hud/UIBossHp.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

namespace game {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class BossHpTest : public testing_support::WorldTest {
protected:
    BossHpTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        engine::GameObject* go = world.CreateGameObject("Boss");
        go->AddComponent<engine::LookRenderer>();
        boss = go->AddComponent<CreatureObject>();
    }
    UIBossHp* Bar(const char* layout = "UI/UIBossHp_mobile") {
        UIBossHp* bar = MakeBossBar(layout, *boss);
        Frames(1);
        return bar;
    }
    static float Width(const engine::Ref<engine::UIImage>& image) {
        return engine::RectTransform::Of(image->gameObject())->width();
    }
    bool Alive(UIBossHp* bar) { return world.FindObjectOfType<UIBossHp>() == bar && bar; }

    CreatureObject* boss = nullptr;
};

TEST_F(BossHpTest, HealthWidthFollowsTheRatioButNeverDropsBelowEighty) {
    UIBossHp* bar = Bar();
    ASSERT_TRUE(bar && bar->hpBar && bar->shieldBar);
    ASSERT_FLOAT_EQ(bar->hpWidthMax, 380);
    struct Case {
        float current, max, width;
    };
    for (const Case& c : {Case{6, 600, 80}, Case{300, 600, 190}, Case{600, 600, 380}, Case{900, 600, 380},
                          Case{0, 600, 80},
                          // No maximum or a broken value: an empty bar, at its floor.
                          Case{5, 0, 80}, Case{5, -3, 80}, Case{kNaN, 100, 80}, Case{kInf, 100, 80},
                          Case{50, kInf, 80}, Case{50, kNaN, 80}}) {
        boss->OnHPChanged.Raise(c.current, c.max);
        EXPECT_FLOAT_EQ(Width(bar->hpBar), c.width) << c.current << " of " << c.max;
    }
}

TEST_F(BossHpTest, TheShieldStripHidesAtZeroAndShowsAgain) {
    UIBossHp* bar = Bar();
    boss->OnShieldChanged.Raise(50, 100);
    EXPECT_TRUE(bar->shieldBar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Width(bar->shieldBar), 190);
    boss->OnShieldChanged.Raise(0, 100);
    EXPECT_FALSE(bar->shieldBar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Width(bar->shieldBar), 80);
    boss->OnShieldChanged.Raise(10, 100);
    EXPECT_TRUE(bar->shieldBar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Width(bar->shieldBar), 80);
    // A boss without a shield sends a maximum of 0.
    for (float current : {0.0f, 5.0f}) {
        boss->OnShieldChanged.Raise(current, 0);
        EXPECT_FALSE(bar->shieldBar->gameObject().activeSelf()) << current;
        EXPECT_FLOAT_EQ(Width(bar->shieldBar), 80);
    }
}

TEST_F(BossHpTest, PausingOrAPropOnScreenHidesTheBarUntilItEnds) {
    UIBossHp* bar = Bar();
    auto* logic = GameManager::GetManager<LogicManager>();
    ASSERT_TRUE(logic && bar->curCanvas);
    logic->PauseGame("UIPause");
    EXPECT_FALSE(bar->curCanvas->drawEnabled());
    logic->ResumeGame("UIPause");
    EXPECT_TRUE(bar->curCanvas->drawEnabled());
    EventDispatcher::Instance().Raise(UITestHideEvent(true));
    EXPECT_FALSE(bar->curCanvas->drawEnabled());
    EventDispatcher::Instance().Raise(UITestHideEvent(false));
    EXPECT_TRUE(bar->curCanvas->drawEnabled());
}

TEST_F(BossHpTest, GameOverRemovesTheBar) {
    UIBossHp* bar = Bar();
    EventDispatcher::Instance().Raise(GameOverEvent());
    Frames(1);
    EXPECT_EQ(world.FindObjectOfType<UIBossHp>(), nullptr);
    // Gone for good: the creature's changes and the game's events reach nothing.
    boss->OnHPChanged.Raise(10, 100);
    EventDispatcher::Instance().Raise(GamePauseEvent());
    (void)bar;
}

TEST_F(BossHpTest, TheCreaturesDeathOrDisappearanceRemovesTheBarInTheNextFrame) {
    UIBossHp* bar = Bar();
    boss->isAlive = false;
    EXPECT_TRUE(Alive(bar));
    Frames(1);
    EXPECT_EQ(world.FindObjectOfType<UIBossHp>(), nullptr);
    boss->OnHPChanged.Raise(10, 100);

    // A leader taken off the field without dying.
    boss->isAlive = true;
    bar = Bar();
    ASSERT_TRUE(Alive(bar));
    world.Destroy(&boss->gameObject());
    Frames(2);
    EXPECT_EQ(world.FindObjectOfType<UIBossHp>(), nullptr);
}

TEST_F(BossHpTest, TheAddonGivesItsCreatureAMiniBossBar) {
    auto* addon = boss->gameObject().AddComponent<HpBarAddon>();
    addon->Active();
    Frames(1);
    auto* bar = world.FindObjectOfType<UIBossHp>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->target.get(), boss);
    EXPECT_FLOAT_EQ(bar->hpWidthMax, 300);
    boss->OnHPChanged.Raise(1, 100);
    EXPECT_FLOAT_EQ(Width(bar->hpBar), 80);
    // Without a creature it makes nothing.
    engine::LogCapture log;
    world.CreateGameObject("Prop")->AddComponent<HpBarAddon>()->Active();
    EXPECT_TRUE(log.Contains("HpBarAddon needs a creature"));
    EXPECT_EQ(world.FindObjectsOfType<UIBossHp>().size(), 1u);
}

TEST_F(BossHpTest, ABarAtOnePercentDrawsEightyUnitsOfHealthAndNoShield) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    ASSERT_TRUE(target);
    world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    UIBossHp* bar = Bar();
    boss->OnHPChanged.Raise(6, 600);
    boss->OnShieldChanged.Raise(0, 0);
    Frames(1);
    target->Draw(world);
    const std::string png = (std::filesystem::path(BINARY_DIR) / "boss_bar_one_percent.png").string();
    EXPECT_TRUE(target->SavePNG(png));
    // The frame spans x 440..840 and y 28..68 (screen, from the top), clear
    // of the status panel that ends at x 432; the health runs from x 450
    // along y 35..53, the shield strip along y 55..61.
    auto reddish = [](engine::Color c) { return c.r > 0.6f && c.g < 0.5f && c.b < 0.5f; };
    auto dark = [](engine::Color c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; };
    EXPECT_TRUE(reddish(target->PixelAt(455, 44)));
    EXPECT_TRUE(reddish(target->PixelAt(525, 44)));
    EXPECT_TRUE(dark(target->PixelAt(540, 44)));
    EXPECT_TRUE(dark(target->PixelAt(640, 44)));
    EXPECT_TRUE(dark(target->PixelAt(490, 58)));
    // The same bar with half its shield.
    boss->OnShieldChanged.Raise(50, 100);
    target->Draw(world);
    engine::Color shield = target->PixelAt(560, 58);
    EXPECT_TRUE(shield.b > 0.6f && shield.r < 0.6f);
    EXPECT_TRUE(dark(target->PixelAt(660, 58)));
    (void)bar;
}

}  // namespace
}  // namespace game
