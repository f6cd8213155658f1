// The panels over creatures from their templates: damage numbers (text,
// size, colour, queue and return), reload bars, charge bars as the charge's
// clock, and the dodge gauge under a player. Damage numbers are drawn
// offscreen in their colours.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "../player/PlayerTestSupport.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/LogicManager.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "hud/CreaturePanels.h"
#include "net/HBPlayer.h"

namespace game {
namespace {

// A null reference counts as off, the same as an object hidden by itself or by a parent.
bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// Each test gets a fresh world with its own panel host, so panels, bars and numbers do not carry
// over between tests. A test fetches its panel with Panel and stops if it is null.
struct CreaturePanelsWorld : player_test::PlayerWorld {
    CreaturePanelsWorld() {
        // A template that fails to load leaves host null. Panel then returns null and the ASSERT
        // in the test body reports it, since a fatal gtest assertion cannot be used in a
        // constructor.
        const engine::Template* t = engine::Resources::Load("UI/PanelManager");
        if (t) host = world.Instantiate(*t);
    }
    template <class P>
    P* Panel() {
        return host ? host->GetComponentInChildren<P>(true) : nullptr;
    }
    // The damage-number items out of the pool, shown or waiting.
    std::vector<PanelHurtNumberItem*> Numbers() {
        // Items put back in the pool are inactive and so are left out, which is why an empty
        // result stands for "all returned". The order is that of the world search; tests that
        // depend on age use the panel's Alive() instead.
        std::vector<PanelHurtNumberItem*> out;
        for (auto* item : world.FindObjectsOfType<PanelHurtNumberItem>())
            if (item->gameObject().activeInHierarchy()) out.push_back(item);
        return out;
    }
    // A creature to hang bars over.
    PlayerObject* Creature() {
        // Made on first use and kept, so repeated calls within a test give the same creature. Bars
        // looked up by creature rely on that.
        if (!creature) creature = Player({1, 2, 0});
        return creature;
    }
    engine::GameObject* host = nullptr;
    PlayerObject* creature = nullptr;
};

// Turns 0 to 255 channels into the engine's 0 to 1 range with full alpha: 194 becomes about 0.76.
engine::Color Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// --- damage numbers -------------------------------------------------------------------------------------------

TEST_F(CreaturePanelsWorld, ADamageNumberShowsItsRoundedNumberSizedAndColouredByItsHit) {
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel) << "the panel host carries the numbers";
    struct Case {
        const char* name;
        float num;
        bool crit;
        DamageAttribute attribute;
        const char* text;
        float size;
        // Left empty for the critical case, whose colour is looked for in the drawing test at the
        // end.
        std::optional<engine::Color> color;  // of a normal number
    };
    // The normal sizes follow 50 plus the number, up to 100: 20 gives 70, 60 would give 110 and is
    // held at 100. The size uses the unrounded number, so 12.5 shows as "12" but is 62.5 high.
    const Case cases[] = {
        {"a critical 60 is capped at 120", 60, true, DamageAttribute::Normal, "60", 120, std::nullopt},
        {"a normal 20", 20, false, DamageAttribute::Normal, "20", 70, Bytes(30, 30, 30)},
        {"a normal 60 is capped at 100", 60, false, DamageAttribute::Normal, "60", 100, Bytes(30, 30, 30)},
        {"a half goes to the even 12", 12.5f, false, DamageAttribute::Fire, "12", 62.5f, Bytes(255, 0, 0)},
        {"a half goes to the even 14", 13.5f, false, DamageAttribute::Ice, "14", 63.5f, Bytes(50, 145, 255)},
        {"poison", 3, false, DamageAttribute::Poison, "3", 53, Bytes(231, 27, 208)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 at{4, 5, 0};
        panel->Push(99, at, c.num, c.crit, c.attribute);
        Frames(1);
        auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), 1u);
        PanelHurtNumberItem* item = numbers[0];
        ASSERT_TRUE(item->text && item->textCrit);
        // An item carries two texts, one for normal and one for critical hits, and just one of
        // them may be visible at a time.
        engine::UIText* shown = c.crit ? item->textCrit.get() : item->text.get();
        engine::UIText* other = c.crit ? item->text.get() : item->textCrit.get();
        EXPECT_TRUE(shown->gameObject().activeInHierarchy());
        EXPECT_FALSE(other->gameObject().activeInHierarchy());
        EXPECT_EQ(shown->text(), c.text);
        EXPECT_GT(shown->outlineWidth, 0) << "the text draws its own outline";
        EXPECT_FLOAT_EQ(shown->fontSize(), c.size);
        if (c.color) {
            EXPECT_EQ(shown->color(), *c.color);
        }
        EXPECT_EQ(item->animator->currentState(), c.crit ? "numberXL_Out" : "numberOut");
        // The last 0.0001 is room for float error on top of the 0.4 limit.
        EXPECT_LE(engine::Vector3::Distance(item->transform().position(), at), 0.4001f) << "a small random offset";
        // At 60 frames a second this is about 2.08 s. It also clears the item away before the next
        // case, which expects to find exactly one number at the same spot.
        Frames(125);  // 2 s after it was shown
        EXPECT_TRUE(Numbers().empty()) << "back in the pool";
    }
}

TEST_F(CreaturePanelsWorld, AnItemShowsItsQueuedNumbersInTurnAndGoesBackOnce) {
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel);
    // Both pushes share the id, place and attribute, to show that such numbers are neither merged
    // nor queued on one item.
    panel->Push(1, {}, 5, false, DamageAttribute::Fire);
    panel->Push(1, {}, 6, false, DamageAttribute::Fire);
    Frames(1);
    auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 2u) << "every number gets its own item";

    PanelHurtNumberItem* item = numbers[0];
    int putBack = 0;
    // This takes the place of any callback the item held, so the count covers the calls made from
    // here on.
    item->OnPutBack = [&] { ++putBack; };
    // Pushed straight to the item and not through the panel, so both numbers must wait in this
    // item's own queue behind the one it already shows.
    item->Push({}, 7, false, DamageAttribute::Ice);
    item->Push({}, 8, true, DamageAttribute::Normal);
    // Six frames are 0.1 s, just enough for the 7 to replace the first number. The 8 must then
    // wait another 0.1 s, so it is not there yet.
    Frames(6);  // a number shows for at least 0.1 s before the next
    EXPECT_EQ(item->text->text(), "7");
    EXPECT_NE(item->textCrit->text(), "8");
    Frames(7);
    EXPECT_EQ(item->textCrit->text(), "8");
    // The item's first number is now 6 + 7 + 110 = 123 frames old, or 2.05 s, while the 8 is at
    // most 116 frames old, or 1.93 s. Still being out shows that the 2 s restart with each number
    // shown.
    Frames(110);
    EXPECT_EQ(putBack, 0) << "2 s after the last one shown, not after the first";
    // The 8 is now at least 125 frames old, about 2.08 s, so the item has gone back.
    Frames(15);
    EXPECT_EQ(putBack, 1);
    EXPECT_FALSE(item->isShowing);
    EXPECT_FALSE(item->OnPutBack) << "cleared after its one call";
}

TEST_F(CreaturePanelsWorld, DamageNumbersAtOneSpotStackUpwardsWithoutCoveringEachOther) {
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel);
    for (int i = 0; i < 5; ++i) panel->Push(1, {10, 0, 0}, float(10 + i), false, DamageAttribute::Normal);
    Frames(1);
    auto numbers = panel->Alive();
    ASSERT_EQ(numbers.size(), 5u);
    float top = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const engine::Vector3 p = numbers[i]->transform().position();
        top = std::max(top, p.y);
        // Comparing only with earlier numbers checks each pair once, ten pairs for five numbers. A
        // pair is clear of each other if it is far enough apart in either direction; it need not
        // be both.
        for (size_t j = 0; j < i; ++j) {
            const engine::Vector3 q = numbers[j]->transform().position();
            EXPECT_TRUE(std::fabs(p.x - q.x) >= PanelHurtNumber::kNumberWidth ||
                        std::fabs(p.y - q.y) >= PanelHurtNumber::kStackStep - 1e-4f)
                << "numbers " << j << " and " << i << " overlap at " << p.x << "," << p.y;
        }
    }
    // The fifth number stands four steps above the first. The 0.8 leaves room for the random
    // offset, twice its 0.4 limit.
    EXPECT_GT(top, 4 * PanelHurtNumber::kStackStep - 0.8f) << "a column, not a spread";
    // Once the first ones have risen away, a new number takes the spot again.
    Frames(40);
    // Only about 0.7 s have passed, so the earlier numbers are still out, and the spot is free
    // because they have moved and not because they were returned. The newest number is the last in
    // Alive().
    panel->Push(1, {10, 0, 0}, 20, false, DamageAttribute::Normal);
    Frames(1);
    EXPECT_LE(panel->Alive().back()->transform().position().y, 0.4001f);
}

TEST_F(CreaturePanelsWorld, ADamageNumberOverAPlayerShowsAboveItsFigure) {
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel);
    PlayerObject* p = Creature();
    // Creature() only makes the object; this adds a player record pointing to it to the
    // LogicManager's list.
    GameManager::GetManager<LogicManager>()->GetPlayers().push_back(std::make_shared<HBPlayer>(0, Character::player_alpha, p));
    const engine::Vector3 c = p->Center().position();
    // Both numbers start 0.5 above the centre and differ only sideways, 0.1 against 3 units, so
    // any difference in lift comes from being over the figure.
    panel->Push(1, c + engine::Vector3{0.1f, 0.5f, 0}, 9, false, DamageAttribute::Normal);
    panel->Push(1, c + engine::Vector3{3, 0.5f, 0}, 9, false, DamageAttribute::Normal);
    Frames(1);
    auto numbers = panel->Alive();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_GE(numbers[0]->transform().position().y, c.y + PanelHurtNumber::kPlayerAbove - 1e-4f) << "over the player: lifted";
    // Without a lift the highest place is 0.5 plus the 0.4 random offset, 0.9 above the centre and
    // so under this bound.
    EXPECT_LT(numbers[1]->transform().position().y, c.y + 1) << "beside it: where it was";
}

TEST_F(CreaturePanelsWorld, PastTheCapTheOldestNumberGivesWayToTheNewest) {
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel);
    // A small cap lets eight pushes fill the panel. They lie 3 units apart and carry 1 to 8, so
    // each item can be told by its text.
    panel->maxAlive = 8;
    for (int i = 0; i < 8; ++i) panel->Push(1, {float(3 * i), 0, 0}, float(i + 1), false, DamageAttribute::Normal);
    Frames(1);
    // Alive() runs from oldest to newest. The pointer is kept to show below that the same item is
    // used again.
    PanelHurtNumberItem* oldest = panel->Alive().front();
    EXPECT_EQ(oldest->text->text(), "1");
    // The new 50, 51 and 52 take over the items that showed 1, 2 and 3. That leaves 4 as the
    // oldest, while the reused items move to the back of the list.
    for (int i = 0; i < 3; ++i) panel->Push(1, {float(3 * i), 5, 0}, float(50 + i), false, DamageAttribute::Normal);
    Frames(1);
    EXPECT_EQ(Numbers().size(), 8u) << "no more items than the cap";
    EXPECT_EQ(panel->Alive().size(), 8u);
    EXPECT_EQ(oldest->text->text(), "50") << "the oldest item shows the first number past the cap";
    EXPECT_EQ(panel->Alive().front()->text->text(), "4");
    Frames(125);
    EXPECT_TRUE(Numbers().empty()) << "all back in the pool";
    EXPECT_TRUE(panel->Alive().empty());
}

TEST_F(CreaturePanelsWorld, ABrokenItemTemplateIsToldOnceAndShowsNothing) {
    // Must exist before the first push, since the messages counted below are logged while the
    // panels fail.
    engine::LogCapture log;
    auto* numbers = Panel<PanelHurtNumber>();
    auto* reloads = Panel<PanelReloadTip>();
    auto* charges = Panel<PanelAccumulatorBar>();
    ASSERT_TRUE(numbers && reloads && charges);
    numbers->itemPrefab = "UI/PanelCantDodgeTip";  // a template without a number
    reloads->itemPrefab = "UI/NoSuchBar";
    charges->itemPrefab = "";
    // Three rounds, so that a count of one message per panel proves a repeated failure is not
    // logged again.
    for (int i = 0; i < 3; ++i) {
        numbers->Push(1, {}, 5, false, DamageAttribute::Normal);
        reloads->ShowReloadBar(Creature(), 1);
        charges->ShowAccumulatorBar(1, Creature(), 1, 2, true);
    }
    Frames(1);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(reloads->panels.empty());
    // With no bar made there is no charge to read, and ending it gives level 0.
    EXPECT_EQ(charges->EndAccumulatorBar(1), 0);
    EXPECT_EQ(log.Count("PanelHurtNumber: the item template 'UI/PanelCantDodgeTip' is missing or has no "
                        "PanelHurtNumberItem"), 1);
    EXPECT_EQ(log.Count("PanelReloadTip: the item template 'UI/NoSuchBar'"), 1);
    EXPECT_EQ(log.Count("PanelAccumulatorBar: the item template ''"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4) << "and the one failed look-up of the missing bar";
}

// --- reload bars -----------------------------------------------------------------------------------------------

TEST_F(CreaturePanelsWorld, AReloadBarFillsOverTheReloadAndGoesBackAfterIt) {
    auto* panel = Panel<PanelReloadTip>();
    ASSERT_TRUE(panel);
    PlayerObject* c = Creature();
    panel->ShowReloadBar(c, 1);
    ASSERT_EQ(panel->panels.size(), 1u);
    ReloadTip* tip = panel->panels[c].get();
    ASSERT_TRUE(tip && tip->reloadBar);
    Frames(1);
    EXPECT_TRUE(On(tip->reloadShell));
    EXPECT_TRUE(On(tip->reloadingTip));
    // The bar stands at the creature's centre plus that creature's own barOffset.
    EXPECT_NEAR(engine::Vector3::Distance(tip->transform().position(), c->Center().position() + c->barOffset), 0,
                1e-3f)
        << "over the creature";
    // Thirty frames in all, half of the 1 s reload. The width runs from 10 when empty to 110 when
    // full, so halfway is 10 + 50 = 60.
    Frames(29);
    EXPECT_NEAR(tip->reloadBar->width(), 60, 1);

    panel->ShowReloadBar(c, 1);  // a new reload restarts the bar in place
    EXPECT_EQ(panel->panels.size(), 1u);
    EXPECT_EQ(panel->panels[c].get(), tip);
    EXPECT_NEAR(tip->reloadBar->width(), 10, 1e-3f);
    // One frame more than the 60 of a full reload, so the fill has reached its end and stays at
    // 110 without going past it.
    Frames(61);
    EXPECT_NEAR(tip->reloadBar->width(), 110, 1e-3f);
    EXPECT_FALSE(On(tip->reloadingTip)) << "done";
    EXPECT_EQ(panel->panels.size(), 1u) << "lingers 0.3 s";
    // Now 79 frames since the restart, about 1.32 s, just past the 1 s reload plus the 0.3 s
    // linger.
    Frames(18);
    EXPECT_TRUE(panel->panels.empty()) << "forgotten on its way back to the pool";
    // Reading tip here relies on the pool switching the item off and keeping it, not destroying
    // it.
    EXPECT_FALSE(tip->gameObject().activeSelf());
}

TEST_F(CreaturePanelsWorld, ACutReloadEndsItsBarAndAnEndWithoutABarDoesNothing) {
    auto* panel = Panel<PanelReloadTip>();
    ASSERT_TRUE(panel);
    PlayerObject* c = Creature();
    // No bar has been shown yet, so this end must pass without effect.
    panel->EndReloadBar(c);
    panel->ShowReloadBar(c, 2);
    ReloadTip* tip = panel->panels[c].get();
    Frames(10);
    // Cut at about 0.17 s of a 2 s reload. The bar is gone at once, with no frame run in between,
    // unlike a finished reload, which lingers.
    panel->EndReloadBar(c);
    EXPECT_TRUE(panel->panels.empty());
    EXPECT_FALSE(tip->gameObject().activeSelf());
    panel->ShowReloadBar(c, 2);
    EXPECT_EQ(panel->panels.size(), 1u) << "the next reload takes a bar again";
}

// --- charge bars -----------------------------------------------------------------------------------------------

TEST_F(CreaturePanelsWorld, AChargeReleasedAfterATimeGivesTheLevelItReached) {
    auto* panel = Panel<PanelAccumulatorBar>();
    ASSERT_TRUE(panel);
    struct Case {
        const char* name;
        int frames;  // at 60 a second
        int level;
        bool full;
    };
    // Three levels over 1.5 s take 0.5 s each. At 1.2 s two are complete and the third is under
    // way, giving level 2; at 1.6 s all three are done and the bar is full.
    const Case cases[] = {
        {"1.5 s over 3 levels, released at 1.2 s", 72, 2, false},
        {"released at 1.6 s", 96, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->ShowAccumulatorBar(5, Creature(), 1.5f, 3, true);
        AccumulatorBar* bar = panel->panels[5].get();
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->maxTimeEachLevel, 0.5f);
        Frames(c.frames);
        EXPECT_TRUE(On(bar->display));
        EXPECT_EQ(On(bar->fullDisplay), c.full);
        EXPECT_EQ(On(bar->fx), !c.full) << "the glow shows while charging";
        // The marks are indexed by level with 0 for none reached, so three levels need four
        // entries. Only the current mark stays lit; the one before it goes out.
        EXPECT_TRUE(On(bar->levels[c.level])) << "the mark of the level reached";
        EXPECT_FALSE(On(bar->levels[c.level - 1]));
        // Ending the bar both gives the level and forgets the id, so the next case can start over
        // with the same id 5.
        EXPECT_EQ(panel->EndAccumulatorBar(5), c.level);
        EXPECT_TRUE(panel->panels.empty());
        EXPECT_FALSE(bar->gameObject().activeSelf());
    }
    EXPECT_EQ(panel->EndAccumulatorBar(5), 0) << "an id without a bar";
}

TEST_F(CreaturePanelsWorld, AQuickReleaseNeverShowsTheBarAndARestartBeginsAgain) {
    auto* panel = Panel<PanelAccumulatorBar>();
    ASSERT_TRUE(panel);
    panel->ShowAccumulatorBar(2, Creature(), 1.5f, 3, true);
    AccumulatorBar* bar = panel->panels[2].get();
    // Eight frames are about 0.13 s, inside the delay before a bar appears. It is checked after
    // each frame so that a brief flash would be caught too.
    for (int i = 0; i < 8; ++i) {  // within 0.15 s
        Frames(1);
        EXPECT_FALSE(On(bar->display));
    }
    EXPECT_EQ(panel->EndAccumulatorBar(2), 0);

    panel->ShowAccumulatorBar(3, Creature(), 1.5f, 3, false);
    bar = panel->panels[3].get();
    // 40 frames are about 0.67 s, past one level of 0.5 s but short of two.
    Frames(40);
    EXPECT_FALSE(On(bar->display)) << "a bar not asked to display only keeps the time";
    EXPECT_EQ(bar->Level(), 1);
    // The same id with a bar still running resets its clock and takes the new display flag,
    // instead of fetching a second bar.
    panel->ShowAccumulatorBar(3, Creature(), 1.5f, 3, true);
    EXPECT_EQ(panel->panels[3].get(), bar) << "restarted in place";
    EXPECT_EQ(bar->Level(), 0);
    // 0.2 s after the restart, past the 0.15 s delay.
    Frames(12);
    EXPECT_TRUE(On(bar->display));
}

// With no length the time per level is 0, and a fill share worked out by dividing by it would not
// be finite. The levels must still climb, one a frame, up to the 2 asked for.
TEST_F(CreaturePanelsWorld, AChargeOfNoLengthFillsALevelEachFrame) {
    auto* panel = Panel<PanelAccumulatorBar>();
    ASSERT_TRUE(panel);
    panel->ShowAccumulatorBar(4, Creature(), 0, 2, true);
    AccumulatorBar* bar = panel->panels[4].get();
    Frames(2);
    EXPECT_EQ(bar->Level(), 2);
    EXPECT_TRUE(std::isfinite(bar->slider->fillAmount()));
    EXPECT_FLOAT_EQ(bar->audioSource->pitch, 1) << "the tick keeps its pitch";
}

// --- the dodge gauge ---------------------------------------------------------------------------------------------

TEST_F(CreaturePanelsWorld, TheDodgeGaugeShowsTheEnergyShareWhileADodgeIsNotPossible) {
    PlayerObject* p = Creature();
    engine::GameObject* gauge = p->panelCantDodgeTip.get();
    ASSERT_TRUE(gauge) << "taken from the pool when the player is made";
    auto* tip = gauge->GetComponent<PanelCantDodgeTip>();
    ASSERT_TRUE(tip && tip->tipImage);
    p->energyMax = 3;
    // The fill is the share of the one energy point a dodge needs, not of energyMax: 0.4 fills 0.4
    // of the gauge, where a share of 3 would be about 0.13. At 1 the dodge is possible and the
    // gauge hides.
    p->currentEnergy = 0.4f;
    Frames(2);
    EXPECT_TRUE(gauge->activeSelf());
    EXPECT_NEAR(tip->tipImage->fillAmount(), 0.4f, 0.01f) << "less the little regained in two frames";
    p->currentEnergy = 1;
    Frames(2);
    EXPECT_FALSE(gauge->activeSelf());
}

// --- damage numbers on screen ------------------------------------------------------------------------------------

TEST_F(CreaturePanelsWorld, DamageNumbersAreDrawnInTheirColours) {
    auto target = engine::RenderTarget::OpenOffscreen({640, 360});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // Size 5: 36 pixels per world unit, world (0, 0) at pixel (320, 180).
    world.CreateGameObject("Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.16f, 0.18f, 0.21f, 1};  // the floor
    auto* panel = Panel<PanelHurtNumber>();
    ASSERT_TRUE(panel);
    struct Shown {
        float x;
        float num;
        bool crit;
        DamageAttribute attribute;
    };
    // At 36 pixels a unit the 3.5 unit spacing is 126 pixels, so the 60 pixel wide boxes searched
    // below do not overlap.
    const Shown shown[] = {{-7, 40, false, DamageAttribute::Fire},
                           {-3.5f, 40, false, DamageAttribute::Ice},
                           {0, 40, false, DamageAttribute::Poison},
                           {3.5f, 40, false, DamageAttribute::Normal},
                           {7, 60, true, DamageAttribute::Normal}};
    // A charge bar in its first level and a reload bar under way, below the numbers, for review.
    PlayerObject* c = Creature();
    c->barOffset = {};
    c->transform().SetPosition({-2, -3, 0});
    auto* charges = Panel<PanelAccumulatorBar>();
    auto* reloads = Panel<PanelReloadTip>();
    ASSERT_TRUE(charges && reloads);
    charges->ShowAccumulatorBar(1, c, 1.5f, 3, true);
    Frames(40);
    reloads->ShowReloadBar(c, 1);
    reloads->panels[c]->transform().SetParent(nullptr);  // off the creature, to the right
    // Without clearing the target the bar would keep following the creature and leave the place
    // set below.
    reloads->panels[c]->GetComponent<FollowTarget>()->target = {};
    reloads->panels[c]->transform().SetPosition({2, -3, 0});
    reloads->panels[c]->transform().SetLocalScale({0.008f, 0.008f, 1});
    Frames(30);
    for (const Shown& s : shown) panel->Push(0, {s.x, 0, 0}, s.num, s.crit, s.attribute);
    Frames(1);
    // The random offset is up to 0.4 units; each number is looked for in a box round its place.
    for (PanelHurtNumberItem* item : Numbers()) {
        // Only the height is put back to 0. The sideways offset stays, at most 0.4 units or about
        // 14 pixels, which keeps the number's middle inside its box of 30 pixels to each side.
        engine::Vector3 p = item->transform().position();
        p.y = 0;
        item->transform().SetPosition(p);
    }
    Frames(12);  // past the pop
    target->Draw(world);
    // The picture is for looking at; the checks below read the pixels from the target itself.
    target->SavePNG((std::filesystem::path(BINARY_DIR) / "damage_numbers.png").string());
    // Counts the pixels that pass the test in a box 60 wide and 70 high round world x. For x = -7
    // the middle is 320 - 252 = 68, so columns 38 to 97 are read.
    auto count = [&](float x, auto test) {
        int n = 0;
        for (int py = 130; py < 200; ++py)
            for (int px = int(320 + x * 36 - 30); px < int(320 + x * 36 + 30); ++px) n += test(target->PixelAt(px, py));
        return n;
    };
    auto near = [](engine::Color want) {
        // The wanted colour is captured by value because the returned test outlives the call to
        // near. The tolerance of 0.12 is about 30 steps of 255 in each channel, which allows for
        // blended edges.
        return [want](engine::Color c) {
            return std::fabs(c.r - want.r) < 0.12f && std::fabs(c.g - want.g) < 0.12f && std::fabs(c.b - want.b) < 0.12f;
        };
    };
    EXPECT_GT(count(-7, near(Bytes(255, 0, 0))), 30) << "fire is red";
    EXPECT_GT(count(-3.5f, near(Bytes(50, 145, 255))), 30) << "ice is light blue";
    EXPECT_GT(count(0, near(Bytes(231, 27, 208))), 30) << "poison is magenta";
    EXPECT_GT(count(3.5f, near(Bytes(30, 30, 30))), 30) << "a normal hit is dark grey";
    EXPECT_GT(count(3.5f, [](engine::Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.65f; }), 30)
        << "in a pale halo that lifts it off the dark floor";
    EXPECT_GT(count(7, near(Bytes(255, 194, 26))), 30) << "a critical number is gold";
    EXPECT_EQ(count(-7, near(Bytes(50, 145, 255))), 0) << "each keeps its own colour";
}

}  // namespace
}  // namespace game
