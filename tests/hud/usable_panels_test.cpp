// The panels of usable objects built from their layouts: the weapon card
// against the held weapon, on the floor and in a shop, with its sell
// progress; the price tag and message; the boss-rush records and awards.
// One price tag is drawn offscreen above an object.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../player/PlayerTestSupport.h"
#include "../ui/PanelTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameMode.h"
#include "frame/LogicManager.h"
#include "frame/TextRead.h"
#include "frame/data/TableWriter.h"
#include "hud/InputActionIcon.h"
#include "hud/PanelBossRush.h"
#include "hud/UsablePanels.h"
#include "loot/LootObject.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using panel_test::Usable;

// Builds each panel from its layout in a test world, hands it made-up weapons, prices or records,
// and reads back which children are active and what they show. A panel starts hidden; its own
// setter fills and shows it, and a frame is run where sizes or positions follow later. Several
// tests reuse one panel across calls, so they also check that the marks of the previous call are
// cleared. On reads the object's own active flag and ignores its parents, and a null reference
// counts as hidden, so an expected false also passes for a child the layout lacks.
bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
bool On(const engine::Ref<engine::RectTransform>& rt) { return rt && rt->gameObject().activeSelf(); }

// The Make declared here hides the one in PlayerWorld, so code that wants a weapon has to name
// PlayerWorld::Make explicitly.
struct PanelsWorld : player_test::PlayerWorld {
    template <class P>
    P* Make(const char* path) {
        const engine::Template* t = engine::Resources::Load(path);
        // A layout that cannot be loaded gives null, which the callers' ASSERT_TRUE turns into a
        // failed test before the panel is dereferenced.
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t);
        go->SetActive(false);  // hidden until asked for, as the window manager keeps it
        return go->GetComponent<P>();
    }
    // The weapon gets just the stats the card compares, set inside the creation callback. With
    // onFloor it also carries a LootObject, which a test can fetch and pass as the card's target.
    Weapon* Gun(float damage, float interval, float crit, int stars, bool onFloor = false) {
        return PlayerWorld::Make<NormalRangedWeapon>([&](NormalRangedWeapon& w) {
            w.SetDamage(damage);
            w.SetAttackInterval(interval);
            w.SetCritRate(crit);
            w.SetInitalStarRate(stars);
            // The fixed price is what the expected sell money is worked out from: 50 with no
            // stars, times 0.4, gives 20.
            w.price = 50;
            if (onFloor) w.gameObject().AddComponent<LootObject>();
        });
    }
};

// --- the weapon card ---------------------------------------------------------------------------------

TEST_F(PanelsWorld, TheWeaponCardMarksEachStatAgainstTheHeldWeapon) {
    auto* card = Make<PanelWeaponInfo>("UI/PanelWeaponInfo");
    ASSERT_TRUE(card);
    // Each pair is {offered, held}. The flags follow the order damage, rate, crit, and an empty
    // list leaves all three false.
    struct Case {
        const char* name;
        float damage[2], interval[2], crit[2];
        bool better[3], worse[3];
    };
    // The interval works inversely: 0.2 against 0.25 is 5 shots against 4, so the second flag is
    // better. In the last case 6 beats 5 on damage, while the interval of 0.3 and the crit of 0.05
    // are both worse.
    const Case cases[] = {
        {"all equal: no marks", {5, 5}, {0.25f, 0.25f}, {0.1f, 0.1f}, {}, {}},
        {"a shorter interval is a better rate", {5, 5}, {0.2f, 0.25f}, {0.1f, 0.1f}, {false, true, false}, {}},
        {"more damage, slower, less crit", {6, 5}, {0.3f, 0.25f}, {0.05f, 0.1f}, {true, false, false},
         {false, true, true}},
    };
    Usable shop;
    // The same card serves all the cases, so a mark left over from one would fail the next: the
    // second case lights the rate's up icon, and the third needs it off and the down icon on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon* offered = Gun(c.damage[0], c.interval[0], c.crit[0], 1);
        Weapon* held = Gun(c.damage[1], c.interval[1], c.crit[1], 1);
        card->SetWeaponInfo({offered, held}, &shop, {1, 2, 0});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(On(card->upIcon[i]), c.better[i]) << "stat " << i;
            EXPECT_EQ(On(card->downIcon[i]), c.worse[i]) << "stat " << i;
        }
    }
    // Nothing held compares as nothing.
    card->SetWeaponInfo({Gun(9, 0.1f, 0.5f, 1), nullptr}, &shop, {});
    // The last case left one up icon and two down icons lit, so this also shows that they are
    // switched off when there is no held weapon.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(On(card->upIcon[i]) || On(card->downIcon[i]));
}

TEST_F(PanelsWorld, TheWeaponCardShowsItsNumbersAndTheStarPlacesItLacks) {
    auto* card = Make<PanelWeaponInfo>("UI/PanelWeaponInfo");
    ASSERT_TRUE(card);
    Usable shop;
    // starIcon marks the missing places, not the earned ones: place i is on when i is at least the
    // star count. One star leaves place 0 off and places 1 and 2 on.
    const struct {
        int stars;
        bool lack[3];
    } stars[] = {{3, {false, false, false}}, {1, {false, true, true}}, {0, {true, true, true}}};
    for (const auto& s : stars) {
        card->SetWeaponInfo({Gun(12.25f, 0.4f, 0.07f, s.stars), nullptr}, &shop, {});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(On(card->starIcon[i]), s.lack[i]) << s.stars << " stars, place " << i;
    }
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_EQ(card->target, &shop);
    // These checks read the card as the loop's last pass left it. 12.25 lies exactly between two
    // one-decimal values and is expected to go to the even digit, 12.2; the frequency is 1 / 0.4 =
    // 2.5.
    EXPECT_EQ(card->damageText->text(), "12.2");
    EXPECT_EQ(card->frequencyText->text(), "2.5");
    EXPECT_EQ(card->critText->text(), "7") << "0.07 is 7 percent, no sign";
    // As a float, 0.29 is stored slightly below its decimal value, so a percentage that is cut off
    // instead of rounded can come out one too low.
    card->SetWeaponInfo({Gun(1, 0.4f, 0.29f, 0), nullptr}, &shop, {});
    EXPECT_EQ(card->critText->text(), "29") << "not 28 from the float product";
    EXPECT_EQ(card->sellMoney->text(), "20") << "(50 + 0 stars) x 0.4";
    EXPECT_EQ(card->transform().localScale(), (engine::Vector3{0.01f, 0.01f, 0.01f}));
}

// The steps build on each other: one weapon held, then a shop item, a floor item, a second held
// weapon and finally a running sale. Moving a step changes what the later checks mean.
TEST_F(PanelsWorld, ShopAndFloorWeaponsAndAPlayerHoldingTwo) {
    auto* card = Make<PanelWeaponInfo>("UI/PanelWeaponInfo");
    ASSERT_TRUE(card);
    PlayerObject* p = Player();
    Weapon* held = Gun(5, 0.25f, 0.1f, 1);
    p->AddWeapon(held);
    ASSERT_EQ(p->CurrentWeapon(), held);

    Usable shop;
    card->SetWeaponInfo({Gun(5, 0.25f, 0.1f, 1), held}, &shop, {});
    EXPECT_FALSE(On(card->downPanel)) << "a shop item has no pick-up prompt";

    Weapon* floor = Gun(5, 0.25f, 0.1f, 1, true);
    LootObject* loot = floor->GetComponent<LootObject>();
    // The stats equal those of the shop weapon, so the prompt appears because of the LootObject
    // target and not because of the weapon's numbers.
    card->SetWeaponInfo({floor, held}, loot, {});
    EXPECT_TRUE(On(card->downPanel));
    EXPECT_TRUE(On(card->pickupPanel));
    EXPECT_FALSE(On(card->sellPanel)) << "one weapon held: nothing to sell for";
    // Measured while the sell row is hidden, as the baseline for the taller prompt below.
    const float shortPrompt = card->downPanel->height();

    p->AddWeapon(Gun(3, 0.25f, 0.1f, 1));
    ASSERT_EQ(p->weaponList.size(), 2u);
    // The card is filled again after the second weapon is added; the floor weapon and its target
    // stay the same, so the sell row comes from the player now holding two.
    card->SetWeaponInfo({floor, p->CurrentWeapon()}, loot, {});
    EXPECT_TRUE(On(card->sellPanel));
    EXPECT_GT(card->downPanel->height(), shortPrompt) << "the prompt grows by the sell row";
    EXPECT_FALSE(On(card->sellBar)) << "not selling yet";
    EXPECT_TRUE(On(card->sellIcons[0]));

    // The progress is written straight to the loot object and SetWeaponInfo is not called again,
    // so the card has to pick it up by itself during the frame.
    loot->SellProgress = 0.5f;
    Frames(1);
    const float full = engine::RectTransform::Of(card->sellBar->transform().parent()->gameObject())->width();
    // Without this a parent of zero width would let the half-width check pass as 0 equals 0.
    ASSERT_GT(full, 0);
    EXPECT_FLOAT_EQ(card->sellBar->width(), full / 2);
    EXPECT_TRUE(On(card->sellBar));
    EXPECT_TRUE(On(card->sellIcons[1]));
    EXPECT_FALSE(On(card->sellIcons[0])) << "the selling icon replaces the rest icon";
    EXPECT_FALSE(On(card->pickupPanel));
}

TEST_F(PanelsWorld, TheCardsHalvesSitAboveAndBelowTheWeaponsPicture) {
    auto* card = Make<PanelWeaponInfo>("UI/PanelWeaponInfo");
    ASSERT_TRUE(card);
    // The renderer is added in the creation callback, and the check below confirms that the weapon
    // has it as its render; the expected positions are taken from that picture's bounds.
    Weapon* w = PlayerWorld::Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.gameObject().AddComponent<engine::LookRenderer>()->SetLook("weapon/pistol");
    }, {2, 1, 0});
    ASSERT_TRUE(w->render);
    const engine::Bounds b = w->render->bounds();
    ASSERT_GT(b.size.y, 0) << "the pistol look has a size";
    Usable shop;
    // The point handed in is at y 1.5, but the halves are expected 0.2 beyond the picture's top
    // and bottom edges, so the bounds decide their height. Positions are read after one frame.
    card->SetWeaponInfo({w, nullptr}, &shop, {2, 1.5f, 0});
    Frames(1);
    EXPECT_NEAR(card->upPanel->transform().position().y, b.max().y + 0.2f, 1e-3f);
    EXPECT_NEAR(card->downPanel->transform().position().y, b.min().y - 0.2f, 1e-3f);
}

// --- price tag, hint and message ------------------------------------------------------------------------

TEST_F(PanelsWorld, APriceTagShowsTheIconOfItsPriceType) {
    auto* tag = Make<PanelPrice>("UI/PanelPrice");
    ASSERT_TRUE(tag);
    Usable item;
    // The type number is the icon's index in the order coin, core, hp, maxHp. Exactly one may be
    // on, so each pass also needs the previous icon to go off. The last pass leaves the price at
    // 15 + 3 = 18.
    for (int type = 0; type < 4; ++type) {
        tag->SetCostPrice(15 + type, &item, {1, 2, 0}, type);
        const bool icons[4] = {On(tag->coin), On(tag->core), On(tag->hp), On(tag->maxHp)};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(icons[i], i == type) << "type " << type << ", icon " << i;
    }
    EXPECT_EQ(tag->price->text(), "18");
    EXPECT_EQ(tag->panel->transform().localScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(tag->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_TRUE(tag->gameObject().activeSelf());
}

TEST_F(PanelsWorld, HintsShowForAButtonOnlyAndMessagesForATextOnly) {
    auto* tip = Make<PanelTip>("UI/PanelTip");
    ASSERT_TRUE(tip);
    Usable item;
    tip->SetTip(IconInfo{}, &item, engine::Vector3{1, 1, 0});
    EXPECT_FALSE(tip->gameObject().activeSelf()) << "no button: the hint stays hidden";
    EXPECT_EQ(tip->target, nullptr);
    // With a null picture the button's name goes into the keyboard frame, even though the first
    // argument here is "Pad".
    tip->SetTip(IconInfo("Pad", 2, "Start", nullptr), &item, engine::Vector3{1, 1, 0});
    EXPECT_TRUE(tip->gameObject().activeSelf());
    EXPECT_TRUE(On(tip->keyboardFrame));
    EXPECT_FALSE(On(tip->joypadFrame));
    EXPECT_EQ(tip->text->text(), "Start") << "a button without a picture shows its name";
    auto glyph = std::make_shared<engine::Look>();
    tip->SetTip(IconInfo("Xbox", 0, "A", glyph), &item);
    EXPECT_FALSE(On(tip->keyboardFrame));
    EXPECT_TRUE(On(tip->joypadFrame));
    EXPECT_EQ(tip->transform().position(), (engine::Vector3{1, 1, 0})) << "no position: it stays";

    auto* message = Make<PanelMessage>("UI/PanelMessage");
    ASSERT_TRUE(message);
    // Read before any ShowPanel call, so the enlarged scale must already be in place once the
    // panel has been made.
    EXPECT_EQ(message->transform().localScale().x, 0.015f) << "made 1.5 times its layout's size";
    const TextRead empty("");
    // The panel is still hidden from Make, so these two calls check that neither of them opens it.
    message->ShowPanel(&empty, &item, {});
    message->ShowPanel(nullptr, &item, {});
    EXPECT_FALSE(message->gameObject().activeSelf());
    const TextRead note("A note");
    message->ShowPanel(&note, &item, {0, 3, 0});
    EXPECT_TRUE(message->gameObject().activeSelf());
    EXPECT_EQ(message->text->text(), "A note");
}

// --- boss rush ------------------------------------------------------------------------------------------------

TEST_F(PanelsWorld, TheRecordPanelShowsTimesStarsAndHidesAMissingRow) {
    auto* panel = Make<PanelBossRushRecord>("UI/PanelBossRushRecord");
    ASSERT_TRUE(panel);
    // The number of characters picks the slot: one fills the solo record, two the duo record.
    // 125.5 seconds is 2 minutes, 5 seconds and 50 hundredths, hence "02:05:50".
    ASSERT_TRUE(data->SetBossRushRecord(125.5f, {Character::player_ponpon}, 0));
    panel->Show({0, 1, 0});
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(On(panel->record));
    EXPECT_EQ(panel->timeText->text(), "02:05:50");
    EXPECT_EQ(panel->avatar->lookName(), "Textures/PlayerAvatar/player_ponpon");
    EXPECT_EQ(panel->numberText->text(), "X0");
    EXPECT_FALSE(On(panel->starGO)) << "zero stars hide the star but keep the count";
    EXPECT_FALSE(On(panel->record2)) << "no duo record";

    ASSERT_TRUE(data->SetBossRushRecord(300, {Character::player_alpha, static_cast<Character>(42)}, 4));
    engine::LogCapture log;
    // A stored record reaches the panel through Show, so it is called again; the log capture is
    // opened first to catch the avatar message.
    panel->Show({});
    EXPECT_TRUE(On(panel->record2));
    EXPECT_TRUE(On(panel->starGO2));
    EXPECT_EQ(panel->numberText2->text(), "X4");
    EXPECT_EQ(panel->avatar2->lookName(), "Textures/PlayerAvatar/player_alpha");
    EXPECT_EQ(panel->avatar3->look(), nullptr) << "a character outside the ten gets no avatar";
    EXPECT_TRUE(log.Contains("no avatar"));
    panel->Hide();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// The hub's award panel from its layout: as many items as the weapon table
// has boss-rush weapons (none yet), so it refreshes without the mismatch error.
TEST_F(PanelsWorld, TheHubAwardLayoutMatchesTheBossRushWeaponsOfTheTable) {
    engine::LogCapture log;
    const engine::Template* t = world.FindTemplate("UI/PanelBossRushAwardInfo");
    ASSERT_NE(t, nullptr);
    auto* p = world.Instantiate(*t)->GetComponent<PanelBossRushAwardInfo>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->highlighBar);
    Frames(1);
    // A count of 0 means the refresh went through; a panel that does not match the table stays at
    // -1.
    EXPECT_EQ(p->currentCount, 0);
    EXPECT_FALSE(log.Contains("item数不符"));
}

struct AwardsTest : PanelsWorld {
    // Three boss weapons (lock levels 2, 1, 3) and one ordinary weapon.
    AwardsTest() {
        TableWriter w;
        w.Header();
        int id = 1;
        // The lock levels are deliberately out of step with the IDs, so table order and sorted
        // order differ and the sort becomes visible.
        for (const auto& [key, lock] : std::vector<std::pair<std::string, int>>{
                 {"weapon_b", 2}, {"weapon_a", 1}, {"weapon_plain", 0}, {"weapon_c", 3}}) {
            WeaponDefine d;
            d.ID = id++;
            d.Key = key;
            d.LockLevel = lock;
            w.Record(4, d);
        }
        // The table is written and loaded back through Config, and replaces the world's config
        // before a test builds its panel.
        data->config = Config::Load(w.bytes());
    }
    PanelBossRushAwardInfo* Panel(size_t items) {
        engine::GameObject* go = world.CreateGameObject("Awards");
        // Kept inactive while the sprites, bar and items are filled in, so that the component
        // first becomes active with everything in place.
        go->SetActive(false);
        engine::RectTransform::Ensure(*go);
        go->AddComponent<engine::UICanvas>();
        auto* p = go->AddComponent<PanelBossRushAwardInfo>();
        p->highlightStarSprite = "ui/panels/star";
        p->unhighlightStarSprite = "ui/panels/star_empty";
        // The tests expect the first length at degree 0 and the last one at the highest degree.
        p->barLength = {40, 60, 300};
        engine::GameObject* bar = world.CreateGameObject("Bar");
        bar->transform().SetParent(&go->transform(), false);
        p->highlighBar = engine::MakeRef(&engine::RectTransform::Ensure(*bar));
        for (size_t i = 0; i < items; ++i) {
            PanelBossRushAwardInfoItem item;
            auto make = [&](const char* name) {
                engine::GameObject* e = world.CreateGameObject(name);
                e->transform().SetParent(&go->transform(), false);
                engine::RectTransform::Ensure(*e);
                return e;
            };
            item.weapon = engine::MakeRef(make("Weapon")->AddComponent<engine::UIImage>());
            item.shadow = engine::MakeRef(make("Shadow"));
            item.unlockSign = engine::MakeRef(make("Sign"));
            item.star = engine::MakeRef(make("Star")->AddComponent<engine::UIImage>());
            p->items.push_back(item);
        }
        go->SetActive(true);
        return p;
    }
};

TEST_F(AwardsTest, AwardsLightUpWithTheHardModesAndUnlockedWeaponsShowInColour) {
    data->SetItemAvailable("weapon_b");
    PanelBossRushAwardInfo* p = Panel(3);
    Frames(1);
    EXPECT_EQ(p->currentCount, 0);
    // Sorted by lock level: a, b, c; only b is unlocked.
    const bool unlocked[3] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        const auto& item = p->items[i];
        EXPECT_EQ(item.isUnlock, unlocked[i]) << i;
        EXPECT_EQ(On(item.unlockSign), unlocked[i]);
        EXPECT_EQ(On(item.shadow), unlocked[i]);
        EXPECT_EQ(item.weapon->color(), unlocked[i] ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 127 / 255.f}));
        EXPECT_EQ(item.star->lookName(), i == 0 ? "ui/panels/star" : "ui/panels/star_empty") << "degree 0: the first star";
    }
    EXPECT_FLOAT_EQ(p->highlighBar->width(), 40);

    auto* logic = GameManager::GetManager<LogicManager>();
    ASSERT_TRUE(logic);
    // Two hard modes make degree 2. A star is lit when its index is not above the degree, so with
    // three items the last star lights and the bar reaches its full 300.
    logic->SetHardModes({std::make_shared<GameMode>(), std::make_shared<GameMode>()});
    Frames(1);
    EXPECT_EQ(p->currentCount, 2);
    EXPECT_EQ(p->items[2].star->lookName(), "ui/panels/star");
    EXPECT_FLOAT_EQ(p->highlighBar->width(), 300) << "degree items - 1 or more: full";
    logic->SetHardModes({});
}

TEST_F(AwardsTest, AMismatchWithTheTableIsLoggedOnceAndLeavesTheItems) {
    engine::LogCapture log;
    // Two items stand against the table's three boss weapons, so the refresh cannot complete; over
    // three frames the message must still appear just once.
    PanelBossRushAwardInfo* p = Panel(2);
    Frames(3);
    EXPECT_EQ(log.Count("表中boss武器与item数不符"), 1);
    EXPECT_EQ(p->currentCount, -1) << "tried again every frame";
    EXPECT_FALSE(p->items[0].isUnlock);
}

// --- damage numbers ------------------------------------------------------------------------------------------

struct FakeHurtNumbers : engine::Component, IPanelHurtNumber {
    std::vector<std::pair<int, engine::Vector3>> pushed;
    void Push(int id, engine::Vector3 pos, float, bool, DamageAttribute) override { pushed.emplace_back(id, pos); }
};

TEST_F(PanelsWorld, ADamageNumberStartsOneUnitAboveTheCreaturesCentreAtDepthZero) {
    // Registered before Init, which builds the panel host from the template of this name.
    world.templates().Register("UI/PanelManager", [](engine::GameObject& go) {
        engine::GameObject* numbers = go.world().CreateGameObject("Numbers");
        numbers->transform().SetParent(&go.transform(), false);
        numbers->AddComponent<FakeHurtNumbers>();
    });
    UIManager ui;
    ui.Init();
    auto* numbers = world.FindObjectOfType<FakeHurtNumbers>(true);
    ASSERT_TRUE(numbers) << "found under the panel host";
    PlayerObject* p = Player({2, 3, 0});
    // The centre is moved away from the root so the two can be told apart: 3.4 + 1 gives 4.4,
    // where the root would give 4. The depth of 5 must come out as 0.
    p->Center().SetPosition({2, 3.4f, 5});
    ui.ShowHurtNumber(p, 12.5f, true, DamageAttribute::Fire);
    ui.ShowHurtNumber(nullptr, 1, false, DamageAttribute::Normal);
    // The call with a null creature must add nothing, which leaves the one push for the player.
    ASSERT_EQ(numbers->pushed.size(), 1u);
    EXPECT_EQ(numbers->pushed[0].first, p->ID());
    EXPECT_EQ(numbers->pushed[0].second, (engine::Vector3{2, 4.4f, 0}));
    ui.Release();
}

// --- a price tag on screen --------------------------------------------------------------------------------------

TEST_F(PanelsWorld, APriceTagIsDrawnAboveItsObject) {
    auto target = engine::RenderTarget::OpenOffscreen({640, 360});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // Size 5: 36 pixels per world unit, world (0, 0) at pixel (320, 180).
    world.CreateGameObject("Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.1f, 0.3f, 0.15f, 1};
    engine::GameObject* pad = world.CreateGameObject("Pad");
    pad->AddComponent<engine::LookRenderer>()->SetLook("ui/toolkit/block");
    auto* tag = Make<PanelPrice>("UI/PanelPrice");
    ASSERT_TRUE(tag);
    Usable item;
    tag->SetCostPrice(25, &item, {0, 0.6f, 0}, 0);
    Frames(1);
    target->Draw(world);
    target->SavePNG((std::filesystem::path(BINARY_DIR) / "price_tag.png").string());
    // The tag is 84 by 34 canvas units at 0.015 world units each: 1.26 by
    // 0.51 world units, about 45 by 18 pixels, its bottom at y 0.6.
    auto count = [&](engine::Rect box, auto test) {
        // Box edges are cut to whole pixels and the far edge is left out. The tag's box runs from
        // row 140.4 to 158.4, so rows 140 to 157 are counted: 18 rows of 44, or 792 pixels.
        int n = 0;
        for (int y = int(box.y); y < int(box.y + box.height); ++y)
            for (int x = int(box.x); x < int(box.x + box.width); ++x) n += test(target->PixelAt(x, y));
        return n;
    };
    // Pixel rows grow downwards, so 0.6 units up is 180 - 21.6, and the tag's height of 18 is
    // taken off again to reach its top.
    const engine::Rect tagBox{298, 180 - 0.6f * 36 - 18, 44, 18};
    // The background (0.1, 0.3, 0.15) is dark enough to pass the first two limits, but its green
    // and blue differ by 0.15, so the last one keeps it out of the count.
    auto face = [](engine::Color c) { return c.r < 0.35f && c.g < 0.35f && std::fabs(c.g - c.b) < 0.1f; };
    const int dark = count(tagBox, face);
    const int gold = count(tagBox, [](engine::Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f; });
    EXPECT_GT(dark, 300) << "the tag's dark face";
    EXPECT_GT(gold, 20) << "the coin and the gold price";
    EXPECT_EQ(count({298, 190, 44, 20}, face), 0)
        << "nothing of the tag under the object's info point";
}

}  // namespace
}  // namespace game
