// The HUD's pieces on their own: the health bar's width and colour (drawn a
// frame late), the hearts, the shield and energy pips and the weapon card.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "hud/HudPieces.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

using engine::Color;
using testing_support::Near;

// Listed from low health to full, the order in which Blend takes them. The bar and the expected
// values share these constants, so a changed shade stays in step on both sides.
const Color kRed{0.9f, 0.1f, 0.1f, 1}, kYellow{0.9f, 0.8f, 0.1f, 1}, kGreen{0.2f, 0.8f, 0.3f, 1};

class HudPieces : public testing_support::WorldTest {
protected:
    HudPieces() {
        // The resource paths are set before Managers() runs and before any template is loaded by
        // name. Elements made later without a parent hang under this canvas.
        engine::BuildPaths::UseDefaultResourcePaths();
        GameManager::Managers();
        canvas = world.CreateGameObject("Canvas");
        engine::RectTransform::Ensure(*canvas).SetSizeDelta({1280, 720});
        canvas->AddComponent<engine::UICanvas>();
    }
    engine::RectTransform* Element(const char* name, engine::GameObject* parent, engine::Vector2 size) {
        engine::GameObject* go = world.CreateGameObject(name, parent ? parent : canvas);
        auto& rt = engine::RectTransform::Ensure(*go);
        // Both anchors lie on one point, so the size delta is the size itself and width() reads
        // back what was given. The pivot at the left middle keeps the left edge still when a bar's
        // width changes.
        rt.SetAnchors({0, 0.5f}, {0, 0.5f});
        rt.SetPivot({0, 0.5f});
        rt.SetSizeDelta(size);
        return &rt;
    }
    // A health bar 254 long with red, yellow and green.
    UIPlayerHUDHpBar* HpBar() {
        engine::RectTransform* frame = Element("Bar", nullptr, {254, 22});
        // The frame is off while the references are filled in and goes on again last, so whatever
        // the bar does on becoming active finds its parts and colours already set.
        frame->gameObject().SetActive(false);
        engine::RectTransform* fill = Element("Fill", &frame->gameObject(), {254, 22});
        auto* image = fill->gameObject().AddComponent<engine::UIImage>();
        auto* bar = frame->gameObject().AddComponent<UIPlayerHUDHpBar>();
        bar->barParent = engine::MakeRef(frame);
        bar->bar = engine::MakeRef(fill);
        bar->image = engine::MakeRef(image);
        bar->colors = {kRed, kYellow, kGreen};
        frame->gameObject().SetActive(true);
        return bar;
    }
    template <class T>
    T* FromTemplate(const char* path) {
        // A missing template, a failed instance and an absent component all come back as null, so
        // a caller has to assert before using the result.
        const engine::Template* t = engine::Resources::Load(path);
        engine::GameObject* go = t ? world.Instantiate(*t, canvas) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::GameObject* canvas = nullptr;
};

// With three colours the stops lie at 1/3, 2/3 and 1. A ratio of 0.5 is halfway between the first
// two and gives the mean of red and yellow; 0.2 is under the first stop, so red stays unmixed.
TEST_F(HudPieces, HealthColoursBlendAtEachThirdAndTheFirstHoldsBelow) {
    const std::vector<Color> three{kRed, kYellow, kGreen};
    const Color redYellow{(kRed.r + kYellow.r) / 2, (kRed.g + kYellow.g) / 2, (kRed.b + kYellow.b) / 2, 1};
    struct Case {
        float ratio;
        Color want;
    };
    // NAN is what 0 health out of 0 would divide to. It has to end at the first colour instead of
    // spreading into the channels.
    for (const Case& c : {Case{1, kGreen}, Case{0.5f, redYellow}, Case{0.2f, kRed}, Case{2.0f / 3, kYellow},
                          Case{0, kRed}, Case{NAN, kRed}})
        EXPECT_TRUE(Near(UIPlayerHUDHpBar::Blend(three, c.ratio), c.want)) << "ratio " << c.ratio;
    EXPECT_TRUE(Near(UIPlayerHUDHpBar::Blend({kYellow}, 0.4f), kYellow)) << "one colour is every colour";
}

// The width is the ratio times 254, so 0.5 gives 127. At 0.01 that would be 2.54, so the floor of
// 73 takes over, while exactly 0 leaves no width at all.
TEST_F(HudPieces, HealthBarDrawsAFrameLateNeverNarrowerThan73UntilEmpty) {
    UIPlayerHUDHpBar* bar = HpBar();
    auto* fill = bar->bar.get();
    struct Case {
        float ratio, width;
        bool darkText;
    };
    for (const Case& c : {Case{1, 254, true}, Case{0.5f, 127, false}, Case{0.01f, 73, false}, Case{0, 0, false}}) {
        bar->SetValue(c.ratio);
        // Read before a frame passes, so it still holds the width of the previous case. The ratio
        // 1 is exempt below because the fill starts at 254 and would not differ.
        const float before = fill->width();
        Frames(1);
        if (c.ratio != 1) {
            EXPECT_NE(before, c.width) << "drawn at once at " << c.ratio;
        }
        EXPECT_NEAR(fill->width(), c.width, 0.01f) << c.ratio;
    }
    // The text's colour follows too.
    engine::RectTransform* label = Element("Text", &bar->gameObject(), {50, 20});
    // HpBar leaves the text unset, so the loop above has also run the bar without a label.
    bar->text = engine::MakeRef(label->gameObject().AddComponent<engine::UIText>());
    bar->SetValue(0.8f);
    Frames(1);
    EXPECT_TRUE(Near(bar->text->color(), Color{47 / 255.f, 43 / 255.f, 43 / 255.f, 1}));
    bar->SetValue(0.5f);
    Frames(1);
    EXPECT_TRUE(Near(bar->text->color(), Color::white()));
}

TEST_F(HudPieces, ABarDestroyedBeforeItsDrawIsSkipped) {
    UIPlayerHUDHpBar* bar = HpBar();
    // The fill outlives the bar here, so a late draw would show on it.
    engine::RectTransform* fill = bar->bar.get();
    fill->transform().SetParent(&canvas->transform(), false);
    // Set and destroyed during a frame, as play does: gone by the next one.
    bool once = false;
    // The hook can be called again in later frames. The exchange returns the old flag, so only the
    // first call gets through and the destroyed bar is not touched again.
    world.AddHook(engine::FramePhase::AfterUpdate, [&] {
        if (std::exchange(once, true)) return;
        bar->SetValue(0.5f);
        world.Destroy(&bar->gameObject());
    });
    Frames(3);
    // A draw that still ran would have left 127, half of the full length.
    EXPECT_FLOAT_EQ(fill->width(), 254);
}

TEST_F(HudPieces, HeartsShowTheMaximumFilledToTheCurrentAndRefuseMoreThan15) {
    engine::RectTransform* row = Element("Hearts", nullptr, {300, 20});
    auto* hearts = row->gameObject().AddComponent<UIHeart>();
    hearts->heartPrefab = "UI/HUD/Heart";
    hearts->Init();
    ASSERT_EQ(hearts->heartGOs.size(), 15u);
    auto shown = [&] {
        int n = 0, filled = 0;
        // Child 0 of a heart is its filled part. It is counted only for hearts that are on, since
        // a hidden heart can keep its child switched on.
        for (auto& h : hearts->heartGOs)
            if (h->activeSelf()) ++n, filled += h->transform().GetChild(0)->gameObject().activeSelf();
        return std::pair{n, filled};
    };
    hearts->SetHp(2, 5);
    EXPECT_EQ(shown(), (std::pair{5, 2}));
    {
        // The capture ends with this block, so the error logged here cannot mix with the second
        // capture, which has to stay empty.
        engine::LogCapture log;
        hearts->SetHp(2, 16);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "上限过大"), 1);
    }
    EXPECT_EQ(shown(), (std::pair{5, 2})) << "unchanged";
    row->gameObject().SetActive(false);
    engine::LogCapture log;
    hearts->SetHp(2, 16);
    EXPECT_EQ(log.lines().size(), 0u) << "only logged while visible";
}

// A healValue above 0 takes the first place as a partly filled point and pushes the full ones
// along by one. With one full point and 0.4 recharged, places 0 and 1 are on and place 2 is off.
TEST_F(HudPieces, ARechargingShieldPointShowsFirstAndTheFullOnesMoveOn) {
    engine::RectTransform* row = Element("Shield", nullptr, {80, 24});
    auto* view = row->gameObject().AddComponent<UIPlayerHUDShield>();
    view->itemPrefab = "UI/HUD/ShieldItem";
    view->Init();
    ASSERT_EQ(view->items.size(), 3u);
    view->shield = 1;
    view->healValue = 0.4f;
    view->UpdateView();
    const auto& pip = view->items;
    EXPECT_TRUE(pip[0]->gameObject().activeSelf());
    EXPECT_FALSE(pip[0]->okGO->activeSelf());
    EXPECT_FLOAT_EQ(pip[0]->fill->fillAmount(), 0.4f);
    EXPECT_TRUE(pip[1]->gameObject().activeSelf());
    EXPECT_TRUE(pip[1]->okGO->activeSelf());
    EXPECT_FALSE(pip[2]->gameObject().activeSelf());
    // Recharged: two full points from the first place.
    view->shield = 2;
    view->healValue = 0;
    view->UpdateView();
    EXPECT_TRUE(pip[0]->okGO->activeSelf());
    EXPECT_TRUE(pip[1]->okGO->activeSelf());
    EXPECT_FALSE(pip[2]->gameObject().activeSelf());
}

TEST_F(HudPieces, AnEnergyPipPunchesOnceWhenItFills) {
    auto* pip = FromTemplate<UIPlayerHUDEnergyItem>("UI/HUD/UIPlayerHUDEnergyItem");
    ASSERT_TRUE(pip && pip->bar);
    // Two frames in, a punch is still under way and the scale is off 1. The 20 frames after that
    // let it settle, so one punch is not counted again by the next call.
    auto punched = [&] {
        Frames(2);
        const bool moved = std::fabs(pip->transform().localScale().x - 1) > 1e-3f;
        Frames(20);
        return moved;
    };
    pip->SetValue(0.9f);
    EXPECT_FALSE(punched());
    pip->SetValue(1);
    EXPECT_TRUE(punched());
    pip->SetValue(1);
    EXPECT_FALSE(punched()) << "staying full";
    EXPECT_NEAR(pip->transform().localScale().x, 1, 1e-4f);
}

TEST_F(HudPieces, TheWeaponCardShowsTheWeaponsNumbers) {
    engine::RectTransform* card = Element("Card", nullptr, {230, 160});
    auto* info = card->gameObject().AddComponent<UIWeaponInfo>();
    auto text = [&](const char* name) {
        return engine::MakeRef(Element(name, &card->gameObject(), {50, 20})->gameObject().AddComponent<engine::UIText>());
    };
    info->damageText = text("Damage");
    info->frequencyText = text("Frequency");
    info->critText = text("Crit");
    info->rangeText = text("Range");
    // The dark stars cover the places not yet earned: a star rate of 1 switches off the first and
    // leaves the other two on.
    for (int i = 0; i < 3; ++i) info->darkStarArray.push_back(engine::MakeRef(world.CreateGameObject("Dark", canvas)));
    engine::GameObject* go = world.CreateGameObject("Rifle");
    auto* weapon = go->AddComponent<RangedWeapon>();
    weapon->SetDamage(12);
    // 15.5 percent is shown as 15%: the fraction is cut, not rounded up.
    weapon->SetCritRate(0.155f);
    // The card shows attacks per second, the inverse of the interval: 1 / 0.25 gives 4.0.
    weapon->SetAttackInterval(0.25f);
    weapon->SetRange(7.5f);
    weapon->SetInitalStarRate(1);
    info->UpdateWeaponInfo(*weapon);
    EXPECT_EQ(info->damageText->text(), "12.0");
    EXPECT_EQ(info->critText->text(), "15%");
    EXPECT_EQ(info->frequencyText->text(), "4.0");
    EXPECT_EQ(info->rangeText->text(), "7.5");
    EXPECT_FALSE(info->darkStarArray[0]->activeSelf()) << "the star it has";
    EXPECT_TRUE(info->darkStarArray[1]->activeSelf());
    EXPECT_TRUE(info->darkStarArray[2]->activeSelf());
}

}  // namespace
}  // namespace game
