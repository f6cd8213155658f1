// Two players of one machine in the Forest's start room, drawn offscreen and
// checked by pixels: each HUD keeps its side of the screen, and what comes up
// over the play field (the saving tip, the weapon card with its pick-up
// prompt) draws on no pixel of a HUD plate or of the hero standing at the
// weapon. The pictures are written beside the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ForestRun.h"
#include "app/RunStart.h"
#include "app/SharedPixels.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "hud/UIPlayerHUD.h"
#include "hud/UsablePanels.h"
#include "loot/LootObject.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"
#include "weapons/Weapon.h"

namespace {

using engine::Vector3;
using shared_pixels::Result;
using shared_pixels::Toggle;

// Both tests work the same way: they bring two things on screen, wrap each in a Toggle that
// switches its drawing on and off, and hand the pair to Measure. The Result holds the pixels of
// the first, of the second and of those they share, and the tests pass when nothing is shared.
// SetUp must have a two-player run going and its start room open before either test looks for a
// HUD or a hero.
class OverlapShot : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        // Set before StartRun so that the run begins with two players. The count outlives the
        // fixture, so TearDown puts it back to 1; gtest calls TearDown even when an ASSERT here
        // fails.
        app::RunStart::LocalPlayers() = 2;
        StartRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(Settle()) << "the start room never came or never opened";
        TakeThePad();
        Frames(60);
    }
    void TearDown() override { app::RunStart::LocalPlayers() = 1; }

    // The HUD of input player `id`.
    game::UIPlayerHUD* Hud(int id) {
        // The match is by input id, not by the order in which HUDs are found. A HUD still without
        // a player, controller or input is passed over, and null means none matched.
        for (game::UIPlayerHUD* hud : world.FindObjectsOfType<game::UIPlayerHUD>()) {
            game::PlayerObject* p = hud->player.get();
            const game::PlayerController* c = p ? p->Controller() : nullptr;
            if (c && c->input && c->input->id() == id) return hud;
        }
        return nullptr;
    }
    // A missing canvas fails the test through EXPECT, since ASSERT cannot be used in a function
    // that returns a value; the toggle then does nothing.
    static Toggle CanvasOf(engine::GameObject& go) {
        auto* canvas = go.GetComponent<engine::UICanvas>();
        EXPECT_TRUE(canvas) << go.name();
        return [canvas](bool on) {
            if (canvas) canvas->SetDrawEnabled(on);
        };
    }
    static Toggle Figure(engine::GameObject& go) {
        std::vector<engine::Renderer*> renderers;
        go.GetComponentsInChildren(renderers);
        // Renderers already off are dropped, or switching the figure back on would reveal parts
        // the game keeps hidden.
        std::erase_if(renderers, [](engine::Renderer* r) { return !r->enabled(); });
        return [renderers](bool on) {
            for (engine::Renderer* r : renderers) r->SetEnabled(on);
        };
    }
    bool Measure(const Toggle& a, const Toggle& b, const std::string& name, Result& out) {
        return shared_pixels::Measure(world, a, b, BINARY_DIR, name, out);
    }
    engine::GameObject* SavingTip() {
        for (engine::GameObject* go : world.RootObjects(engine::World::kPersistentScene))
            if (go->name() == "UISaving") return go;
        return nullptr;
    }
};

TEST_P(OverlapShot, EachHudKeepsItsSideAndTheSavingTipKeepsOffBoth) {
    game::UIPlayerHUD* one = Hud(0);
    game::UIPlayerHUD* two = Hud(1);
    ASSERT_TRUE(one && two) << "a HUD for each input player";
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    engine::GameObject* saving = SavingTip();
    ASSERT_TRUE(ui && saving);
    ui->ShowSavingTip();
    Frames(3);
    ASSERT_TRUE(saving->activeSelf());
    struct Case {
        const char* name;
        game::UIPlayerHUD* hud;
        bool left;
    };
    for (const Case& c : {Case{"player one", one, true}, Case{"player two", two, false}}) {
        SCOPED_TRACE(c.name);
        Result r;
        // The suffix gives each pass its own name, overlap_saving_p1 and overlap_saving_p2. The
        // skip leaves the whole test, not just this case.
        if (!Measure(CanvasOf(c.hud->gameObject()), CanvasOf(*saving), std::string("overlap_saving_") + (c.left ? "p1" : "p2"), r))
            GTEST_SKIP() << "no offscreen drawing here";
        // Without a minimum for each side, a HUD or tip that drew nothing would pass the overlap
        // check with 0 shared pixels.
        ASSERT_GT(r.first.n, 3000) << "the HUD draws";
        if (c.left) {
            // The bounds are strict around column 640: a right edge at 639 passes for player one,
            // and a left edge at 641 for player two, while 640 fails both.
            EXPECT_LT(r.first.x1, 640) << "player one's HUD stays in the left half";
        } else {
            EXPECT_GT(r.first.x0, 640) << "player two's HUD stays in the right half";
        }
        EXPECT_GT(r.second.n, 1000) << "the saving tip draws";
        EXPECT_EQ(r.both.n, 0) << "the saving tip covers a plate around (" << r.both.cx() << ", " << r.both.cy() << ")";
    }
}

TEST_P(OverlapShot, TheWeaponCardAndItsPromptKeepOffTheHeroStandingAtTheWeapon) {
    auto* loot = game::GameManager::GetManager<game::LootManager>();
    ASSERT_TRUE(loot);
    game::Weapon* weapon = loot->GenerateWeaponLoot(0, 0, 0);
    ASSERT_TRUE(weapon);
    auto* floor = weapon->GetComponent<game::LootObject>();
    ASSERT_TRUE(floor);
    const Vector3 at = Player()->transform().position();
    weapon->transform().SetPosition(at);
    Frames(70);  // it lands
    struct Case {
        const char* name;
        Vector3 stand;  // from the weapon
    };
    const Case cases[] = {{"below", {0, -0.6f, 0}}, {"above", {0, 0.7f, 0}}, {"beside", {0.7f, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The weapon's position is read afresh, after its landing. With the weapon at (5, 2),
        // "below" stands the hero at (5, 1.4).
        Player()->transform().SetPosition(weapon->transform().position() + c.stand);
        ASSERT_TRUE(RunUntil([&] { return Player()->CurrentInteraction() == floor; }, 60)) << "the hero is at the weapon";
        Frames(10);
        game::PanelWeaponInfo* card = nullptr;
        // Other weapon cards may exist, so the one whose target is this weapon's loot is taken.
        for (game::PanelWeaponInfo* p : world.FindObjectsOfType<game::PanelWeaponInfo>())
            if (p->target == floor) card = p;
        ASSERT_TRUE(card) << "the card shows";
        ASSERT_TRUE(card->downPanel && card->downPanel->gameObject().activeSelf()) << "with its pick-up prompt";
        Result r;
        if (!Measure(CanvasOf(card->gameObject()), Figure(Player()->gameObject()), std::string("overlap_card_") + c.name, r))
            GTEST_SKIP() << "no offscreen drawing here";
        EXPECT_GT(r.first.n, 3000) << "the card draws";
        EXPECT_GT(r.second.n, 500) << "the hero draws";
        EXPECT_EQ(r.both.n, 0) << "the card covers the hero around (" << r.both.cx() << ", " << r.both.cy() << ")";
        // Walking off ends the interaction; otherwise the next case's wait would succeed at once
        // on the old one.
        Player()->transform().SetPosition(weapon->transform().position() + Vector3{4, 0, 0});
        ASSERT_TRUE(RunUntil([&] { return Player()->CurrentInteraction() != floor; }, 60));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OverlapShot, ::testing::Values(82u));

}  // namespace
