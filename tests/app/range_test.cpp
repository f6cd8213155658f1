// The weapon range as its file builds it, played by alpha and ponpon on two
// virtual controllers: move, aim, fire, dodge, item, take, switch, pay and
// sell, with the dummies' health, the wallet and the HUD checked; and a
// picture of both players in mid-fire with their HUDs, written for review.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <filesystem>

#include "app/RangeScene.h"
#include "damage/DamageObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "hud/CreaturePanels.h"
#include "hud/HudPieces.h"
#include "hud/UIBossHp.h"
#include "hud/UIComboCounter.h"
#include "hud/UIPlayerHUD.h"
#include "creatures/BuffCreater.h"
#include "frame/ports/ILootManager.h"
#include "loot/ConsumableItem.h"
#include "loot/InteractiveObject.h"
#include "loot/WeaponBuffItem.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"
#include "weapons/RangedWeapon.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace Pad = engine::JoystickElement;

// The tests play through the same input path as a real player: set a button or axis on pads[i],
// step frames, then read what the game made of it. SetUp must finish first, since the helpers use
// its pointers unchecked. Index 0 is alpha and index 1 is ponpon in both pads and p.
class RangeTest : public testing_support::WorldTest {
protected:
    // The resource paths come before the scene is loaded, and the players are read last, after
    // frames have run. A failed ASSERT here makes GoogleTest skip the test body, so no test runs
    // with null players.
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto& input = world.Singleton<engine::InputManager>();
        // The fixture keeps the addresses of the returned references, so each controller has to
        // stay where it is in memory for the whole test, even after the next one is added.
        pads[0] = &input.AddVirtualController();
        pads[1] = &input.AddVirtualController();
        world.scenes().LoadScene("WeaponRange");
        // As the game runs: a solo host decides the hits.
        game::GameManager::Managers();
        // Instance may be null, and then no session starts and the scene runs on without one.
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        Frames(3);
        ASSERT_EQ(world.scenes().GetActiveScene().name, "WeaponRange");
        keeper = world.FindObjectOfType<app::RangeKeeper>();
        ASSERT_TRUE(keeper);
        std::vector<game::PlayerObject*> made = keeper->Players();
        ASSERT_EQ(made.size(), 2u);
        p[0] = made[0];
        p[1] = made[1];
    }
    // Null means either that no object has this name or that it has no CreatureObject. The search
    // runs anew on every call, so the result is not kept across a death and return. The penned
    // enemies are looked up through it too.
    game::CreatureObject* Dummy(const char* name) {
        engine::GameObject* go = world.Find(name);
        return go ? go->GetComponent<game::CreatureObject>() : nullptr;
    }
    // Puts a player somewhere, at rest, aiming along its right stick.
    void Place(int i, Vector3 at, Vector2 aim) {
        // The position is written straight to the transform, so the player does not walk there or
        // meet anything on the way.
        p[i]->transform().SetPosition(at);
        pads[i]->SetAxis(Pad::RightStickX, aim.x);
        pads[i]->SetAxis(Pad::RightStickY, aim.y);
        // The tilt has to last over stepped frames: an axis set and cleared between two frames
        // would go unseen. Afterwards the stick is centred again, so shots fired after Place are
        // fired with no aim input.
        Frames(3);
        pads[i]->SetAxis(Pad::RightStickX, 0);
        pads[i]->SetAxis(Pad::RightStickY, 0);
        Frames(1);
    }
    // The button is down for held frames and up for two more, so two calls in a row count as
    // separate presses. The default is a tap; a hold passes its length, and Press(0, Pad::X, 135)
    // moves the world on by 137 frames.
    void Press(int i, int button, int held = 1) {
        pads[i]->SetButton(button, true);
        Frames(held);
        pads[i]->SetButton(button, false);
        Frames(2);
    }
    // The HUD this machine shows for a player.
    game::UIPlayerHUD* HudOf(game::PlayerObject* player) const {
        // The match is by the player a HUD is bound to, so the order in which the search returns
        // the HUDs does not matter. The result is null when no HUD is bound to that player.
        for (game::UIPlayerHUD* h : world.FindObjectsOfType<game::UIPlayerHUD>())
            if (h->player.get() == player) return h;
        return nullptr;
    }
    // This reads the weapon in hand at the moment of the call, so a switch changes the result. It
    // is null with empty hands or with a weapon that is not a RangedWeapon.
    game::RangedWeapon* Gun(int i) const { return dynamic_cast<game::RangedWeapon*>(p[i]->CurrentWeapon()); }
    // Pooled panel items of a kind out on the field.
    template <class T>
    int Shown() const {
        int n = 0;
        // Each bool adds 0 or 1. The activity check keeps items resting in the pool out of the
        // count.
        for (T* item : world.FindObjectsOfType<T>()) n += item->gameObject().activeInHierarchy();
        return n;
    }

    // These pointers do not own anything; the objects belong to the input manager and the world.
    engine::Controller* pads[2] = {};
    app::RangeKeeper* keeper = nullptr;
    game::PlayerObject* p[2] = {};
};

TEST_F(RangeTest, AlphaAndPonponEachTakeTheirOwnControllerAndFirstWeapon) {
    EXPECT_EQ(p[0]->Key(), "player_alpha");
    EXPECT_EQ(p[1]->Key(), "player_ponpon");
    ASSERT_TRUE(Gun(0) && Gun(1));
    EXPECT_EQ(Gun(0)->keyName, "weapon_pistol");
    EXPECT_EQ(Gun(1)->keyName, "weapon_blaster");
    auto& input = world.Singleton<engine::InputManager>();
    // Comparing whole lists also proves that nobody else shares the device: the keyboard serves
    // player 0 alone, and the second pad serves player 1 alone.
    EXPECT_EQ(input.PlayersOf(input.keyboard()), std::vector<engine::InputPlayer*>{input.GetPlayer(0)});
    EXPECT_EQ(input.PlayersOf(*pads[1]), std::vector<engine::InputPlayer*>{input.GetPlayer(1)});

    // Moving one stick moves only its player.
    const Vector3 before0 = p[0]->transform().position(), before1 = p[1]->transform().position();
    pads[1]->SetAxis(Pad::LeftStickX, 1);
    Frames(20);
    pads[1]->SetAxis(Pad::LeftStickX, 0);
    Frames(5);
    // Twenty frames of full tilt must carry ponpon more than one unit to the right, while alpha
    // may drift by no more than 0.05.
    EXPECT_GT(p[1]->transform().position().x - before1.x, 1);
    EXPECT_NEAR((p[0]->transform().position() - before0).magnitude(), 0, 0.05f);
}

TEST_F(RangeTest, FiringAtADummyDodgingAndTheItemSpendTheirOwnMeasures) {
    auto health = [&] {
        float sum = 0;
        // Summing all three makes the check independent of which dummy the aim assist picks. A
        // whole dummy has 40 health, so the untouched sum is 3 x 40 = 120, and one hit on any of
        // them brings it below that.
        for (const char* d : {"Dummy A", "Dummy B", "Dummy C"}) sum += Dummy(d)->CurrentHp();
        return sum;
    };
    // The stick points at the dummies; the aim assist settles on one of them.
    Place(0, {1, -0.5f, 0}, {1, 0});
    Place(1, {-6, 3, 0}, {0, 1});
    game::RangedWeapon* pistol = Gun(0);
    const float full = pistol->bulletRemains;
    pads[0]->SetButton(Pad::RightShoulder, true);
    // The trigger is held for 40 frames, and the 30 after its release give rounds still in flight
    // time to land before health is read.
    Frames(40);
    pads[0]->SetButton(Pad::RightShoulder, false);
    Frames(30);
    // Only a minimum of two spent rounds is asked for, so the test does not depend on the exact
    // rate of fire.
    EXPECT_LE(pistol->bulletRemains, full - 2);
    EXPECT_LT(health(), 120) << "the pistol's rounds reached a dummy";
    EXPECT_GT(Shown<game::PanelHurtNumberItem>(), 0) << "damage numbers over the hit dummy";

    // Reload refills the magazine after its 1.2 s, under a reload bar.
    Press(0, Pad::B);
    EXPECT_EQ(Shown<game::ReloadTip>(), 1);
    // At 60 frames a second 1.2 s is 72 frames. Press has already run two frames after the
    // release, so the bar is checked while the reload is under way, and these 75 go just past its
    // end.
    Frames(75);
    EXPECT_EQ(pistol->bulletRemains, full);

    // The dodge spends one energy; the item spends one charge.
    Frames(300);  // energy and charges back to full
    const float energy = p[1]->currentEnergy;
    Press(1, Pad::A);
    // The tolerance leaves room for the little energy that flows back during the frames Press
    // runs.
    EXPECT_NEAR(p[1]->currentEnergy, energy - 1, 0.1f);
    ASSERT_TRUE(p[1]->currentSkill);
    const float timer = p[1]->currentSkill->Timer();
    ASSERT_TRUE(p[1]->currentSkill->CanUse());
    // The trigger is an axis and not a button, so Press cannot work it; the pull and the release
    // are written out here.
    pads[1]->SetAxis(Pad::LeftTrigger, 1);
    Frames(2);
    pads[1]->SetAxis(Pad::LeftTrigger, 0);
    Frames(2);
    // Timer holds the charges as stored time, and one use takes one Cd off it. With a Cd of 10 and
    // a timer of 20, for example, it falls to about 10 and must read below 10.5; the half covers
    // what recharges in the frames between.
    EXPECT_LT(p[1]->currentSkill->Timer(), timer - p[1]->currentSkill->Cd() + 0.5f);
}

TEST_F(RangeTest, TakingSwitchingSellingAndPayingChangeHandsAndWallets) {
    // Next to the rifle on the floor, a tap takes it beside the pistol; Switch goes back.
    Place(0, {-4, -3.2f, 0}, {1, 0});
    Press(0, Pad::X);
    ASSERT_EQ(p[0]->weaponList.size(), 2u);
    EXPECT_EQ(p[0]->CurrentWeapon()->keyName, "weapon_rifle");
    Press(0, Pad::Y);
    EXPECT_EQ(p[0]->CurrentWeapon()->keyName, "weapon_pistol");

    // With two in hand, holding 2 s on the hunting rifle sells it: it is gone from the floor.
    Place(0, {-2.5f, -3.2f, 0}, {1, 0});
    // The pointer is taken before the sale because Find may no longer return an object that has
    // left the floor, as the relic test shows for taken relics.
    engine::GameObject* hunting = world.Find("Floor HuntingRifle");
    ASSERT_TRUE(hunting);
    // 135 frames are 2.25 s, a little over the 2 s hold. A tap on the same button takes a weapon,
    // so the length of the press alone decides what happens.
    Press(0, Pad::X, 135);
    EXPECT_EQ(p[0]->weaponList.size(), 2u);
    EXPECT_FALSE(hunting->activeInHierarchy()) << "the sold weapon left the floor";

    // C gives each local player 10 coins; the coin pad takes 5, the health pads 1 each.
    auto& kb = world.Singleton<engine::InputManager>().keyboard();
    // SetButton wants the element's number, so the key is looked up by its name first.
    const int coinKey = kb.FindElement("C")->id;
    const int coins0 = p[0]->Coin(), coins1 = p[1]->Coin();
    kb.SetButton(coinKey, true);
    Frames(1);
    kb.SetButton(coinKey, false);
    Frames(2);
    EXPECT_EQ(p[0]->Coin(), coins0 + 10);
    EXPECT_EQ(p[1]->Coin(), coins1 + 10);

    Place(1, {3, 3.2f, 0}, {1, 0});
    Press(1, Pad::X);
    // Ten coins came from the key and five went to the pad, which leaves five more than at the
    // start.
    EXPECT_EQ(p[1]->Coin(), coins1 + 5);
    // Both values are read before either health pad is used. The pad at x = 5 takes one from
    // current health, and the one at x = 7 takes one from the maximum.
    const float hp = p[1]->CurrentHp(), hpMax = p[1]->HpMax();
    Place(1, {5, 3.2f, 0}, {1, 0});
    Press(1, Pad::X);
    EXPECT_FLOAT_EQ(p[1]->CurrentHp(), hp - 1);
    Place(1, {7, 3.2f, 0}, {1, 0});
    Press(1, Pad::X);
    EXPECT_FLOAT_EQ(p[1]->HpMax(), hpMax - 1);

    // Ponpon's HUD shows what the events said, once the coins have counted up.
    Frames(30);
    game::UIPlayerHUD* hud = HudOf(p[1]);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->moneyText->text(), std::to_string(coins1 + 5));
    // The text rounds health up: 38.2 shows as 39, and a living player with 0.3 left still reads 1
    // and not 0.
    EXPECT_EQ(hud->hpText->text(), std::to_string(int(std::ceil(p[1]->CurrentHp()))));
    EXPECT_EQ(hud->weaponIcon[0]->lookName(), Gun(1)->render->lookName()) << "the blaster's picture";
}

TEST_F(RangeTest, ADeadDummyComesBackWholeWhereItStood) {
    game::CreatureObject* dummy = Dummy("Dummy A");
    ASSERT_TRUE(dummy);
    // The place is noted before the hit, because the hit carries a force that can push the dummy
    // away from it.
    const Vector3 at = dummy->transform().position();
    game::DamageInfo hit;
    // 100 is well over the dummy's 40 health, so one hit kills.
    hit.damage = 100;
    hit.faction = game::Faction::Player;
    hit.forceVector = {3, 0};
    dummy->OnDamage(hit);
    EXPECT_FALSE(dummy->IsAlive());
    // 150 frames are 2.5 s, still short of the 3 s wait. The 40 that follow make 190, about 3.2 s,
    // which is just past it.
    Frames(150);
    EXPECT_FALSE(dummy->IsAlive()) << "not before 3 s";
    Frames(40);
    EXPECT_TRUE(dummy->IsAlive());
    EXPECT_FLOAT_EQ(dummy->CurrentHp(), 40);
    EXPECT_NEAR((dummy->transform().position() - at).magnitude(), 0, 0.05f);
}

TEST_F(RangeTest, APictureOfBothPlayersInMidFireShowsTheBullets) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    Place(0, {0, -0.5f, 0}, {1, 0});
    Place(1, {0, 1.5f, 0}, {1, 0});
    pads[0]->SetButton(Pad::RightShoulder, true);
    pads[1]->SetButton(Pad::RightShoulder, true);
    // Both fire buttons are still down when the picture is drawn, so there are bullets in the air
    // to count.
    Frames(21);
    target->Draw(world);
    const std::string path = (std::filesystem::path(BINARY_DIR) / "range_two_players.png").string();
    EXPECT_TRUE(target->SavePNG(path));
    // The bullets' warm yellow (#FFE890 at their core) lies right of the players.
    int warm = 0;
    // The scan covers the right half of the picture and leaves out the top and bottom 200 rows,
    // which keeps the HUDs at the top from adding warm pixels.
    for (int y = 200; y < 520; ++y)
        for (int x = 640; x < 1200; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            // The core colour is about (1.0, 0.91, 0.56) as fractions, so it passes all three
            // limits, while white fails on blue.
            warm += c.r > 0.9f && c.g > 0.8f && c.b < 0.7f;
        }
    EXPECT_GT(warm, 10) << "see " << path;

    // Each player's HUD: alpha's top left, ponpon's mirrored top right. The
    // health bars are full (the layout's green along the bar), and the energy
    // pips stand in their row in their yellow-green.
    auto count = [&](engine::Rect r, auto&& is) {
        int n = 0;
        // The rectangle's float edges are cut to whole pixels, and the far edges are left out, so
        // a row 8 pixels high gives 8 rows.
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) n += is(target->PixelAt(x, y));
        return n;
    };
    // Green needs red below 0.4 and the pip colour needs it above 0.45, so no pixel can count as
    // both.
    auto green = [](engine::Color c) { return c.g > 0.65f && c.r < 0.4f && c.b < 0.45f; };
    auto pip = [](engine::Color c) { return c.g > 0.75f && c.r > 0.45f && c.r < 0.85f && c.b < 0.45f; };
    std::vector<game::UIPlayerHUD*> huds = world.FindObjectsOfType<game::UIPlayerHUD>();
    ASSERT_EQ(huds.size(), 2u);
    // The search promises no order, so the HUDs are sorted by the left edge of their health bars:
    // huds[0] is the left one.
    std::sort(huds.begin(), huds.end(), [](game::UIPlayerHUD* a, game::UIPlayerHUD* b) {
        return a->hpNormalBar->barParent->screenRect().x < b->hpNormalBar->barParent->screenRect().x;
    });
    for (int side = 0; side < 2; ++side) {
        const engine::Rect bar = huds[side]->hpNormalBar->barParent->screenRect();
        // The left bar is measured from the left edge and the right bar from the right edge. A
        // right bar at x = 1000 that is 200 wide lies 1280 - 1000 - 200 = 80 pixels in.
        EXPECT_LT(side == 0 ? bar.x : 1280 - bar.x - bar.width, 200) << "HUD " << side << " keeps its side";
        // This is a strip 8 pixels high along the bar's middle, with 3% left off at each end to
        // stay clear of the border. A bar 200 wide gives a strip of 188 x 8 = 1504 pixels, of
        // which more than 1203 must be green.
        const engine::Rect row{bar.x + bar.width * 0.03f, bar.y + bar.height / 2 - 4, bar.width * 0.94f, 8};
        EXPECT_GT(count(row, green), row.width * 8 * 0.8) << "health bar " << side << ", see " << path;
        EXPECT_GT(count(huds[side]->energyItemPoint->screenRect(), pip), 60) << "energy pips " << side << ", see " << path;
    }
}

TEST_F(RangeTest, TakingEachRelicInTurnRaisesItsOneValueForGood) {
    game::PlayerObject* a = p[0];
    auto* loot = game::GameManager::GetManager<game::ILootManager>();
    ASSERT_TRUE(loot);
    ASSERT_TRUE(a->HasActiveItem());
    struct Values {
        // The order of these fields is fixed by two places that fill them by position: now() below
        // and the rows of the case table.
        float hpMax, speed, energy, refill, recharge, charges, magnet, money;
    };
    auto now = [&] {
        return Values{a->HpMax(), a->moveSpeedInitial, a->energyMax.Get(), a->EnergyHealRateMultiple(),
                      a->ItemCDSpeed(), float(a->ActiveItemCountMax()), a->magnetCoinRange, loot->GetUpgradeMoney()};
    };
    struct Case {
        const char* relic;  // the scene object "Relic " + this
        Values change;      // over the values before it
    };
    // A row of {} is all zeros: that relic must leave all eight values as they were. The row order
    // matters as well, since it is the order of taking that the held list and the HUD row are
    // checked against.
    const Case cases[] = {
        {"HpUp", {2, 0, 0, 0, 0, 0, 0, 0}},
        {"SpeedUp", {0, 1, 0, 0, 0, 0, 0, 0}},
        {"EnergyUp", {0, 0, 1, 0, 0, 0, 0, 0}},
        {"EnergyBoost", {0, 0, 0, 0.5f, 0, 0, 0, 0}},
        {"ItemCDSpeed", {0, 0, 0, 0, 0.3f, 0, 0, 0}},
        {"ItemCount", {0, 0, 0, 0, 0, 1, 0, 0}},
        {"LootMoreMoney", {0, 0, 0, 0, 0, 0, 0, 0.3f}},
        {"MagnetMoney", {0, 0, 0, 0, 0, 0, 36.5f, 0}},
        {"HurtClearBullet", {}},
        {"HurtStunEnemy", {}},
        {"ImmuneAOE", {}},
        {"ImmunePoison", {}},
        {"ImmuneSlow", {}},
    };
    std::vector<int> taken;
    const size_t heldBefore = a->ResidentBuffTexts().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relic);
        engine::GameObject* relic = world.Find(std::string("Relic ") + c.relic);
        ASSERT_TRUE(relic);
        auto* item = relic->GetComponent<game::MonumentItem>();
        ASSERT_TRUE(item);
        // The values are read afresh for each relic, so gains already made are part of the base.
        // After HpUp, the SpeedUp case starts from the raised maximum health and expects no
        // further change to it.
        const Values before = now();
        const Vector3 at = relic->transform().position();
        // The player stands 0.3 below the relic, near enough for a tap to take it.
        Place(0, {at.x, at.y - 0.3f, 0}, {1, 0});
        Press(0, Pad::X);
        EXPECT_FALSE(relic->activeInHierarchy()) << "taken";
        taken.push_back(item->id);
        EXPECT_EQ(a->MonumentList(), taken);
        const Values after = now();
        EXPECT_NEAR(after.hpMax, before.hpMax + c.change.hpMax, 1e-4f);
        EXPECT_NEAR(after.speed, before.speed + c.change.speed, 1e-4f);
        EXPECT_NEAR(after.energy, before.energy + c.change.energy, 1e-4f);
        EXPECT_NEAR(after.refill, before.refill + c.change.refill, 1e-4f);
        EXPECT_NEAR(after.recharge, before.recharge + c.change.recharge, 1e-4f);
        EXPECT_NEAR(after.charges, before.charges + c.change.charges, 1e-4f);
        EXPECT_NEAR(after.magnet, before.magnet + c.change.magnet, 1e-4f);
        EXPECT_NEAR(after.money, before.money + c.change.money, 1e-4f);
    }
    EXPECT_EQ(a->ResidentBuffTexts().size() - heldBefore, size_t(std::count_if(std::begin(cases), std::end(cases), [](const Case& c) {
        // This builds the buff's registered name from the relic's: HpUp gives BuffHpUp, and
        // ItemCount gives BuffAddItemCount. A relic whose name is not registered is expected to
        // add no held buff.
        const std::string kind = std::string("Buff") + (std::string(c.relic).starts_with("Item") ? "Add" : "") + c.relic;
        return game::BuffCreater::IsRegistered(kind);
    }))) << "one held buff for each relic whose kind is built";

    // The HUD's relic row shows each relic's own look, in the order taken.
    world.templates().Register("Test/RelicIcon", [](engine::GameObject& go) { go.AddComponent<engine::UIImage>(); });
    engine::GameObject* row = world.CreateGameObject("RelicRow");
    auto* list = row->AddComponent<game::UIMonumentBuffList>();
    // The list makes its icons from the template of this name, so the template has to be
    // registered before the update below. A bare image is enough, as only its look is read.
    list->buffItemPrefab = "Test/RelicIcon";
    list->UpdateMonumentBuffList(a->MonumentList());
    ASSERT_EQ(list->items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* look = world.Find(std::string("Relic ") + cases[i].relic);
        EXPECT_EQ(look, nullptr) << "taken relics are gone from the floor";
        ASSERT_TRUE(list->items[i]);
        std::string key = cases[i].relic;
        // Look names begin with a small letter, so HpUp becomes loot/relic_hpUp. Only the first
        // letter changes: ItemCDSpeed becomes itemCDSpeed.
        key[0] = char(std::tolower(key[0]));
        EXPECT_EQ(list->items[i]->lookName(), "loot/relic_" + key);
    }
}

TEST_F(RangeTest, APictureOfTheRangesRightSideShowsRelicsCardsTheSlowAreaAndThePen) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    Place(0, {15, 2.4f, 0}, {1, 0});
    Place(1, {15, -2.4f, 0}, {1, 0});
    Frames(30);
    target->Draw(world);
    const std::string path = (std::filesystem::path(BINARY_DIR) / "range_relics_and_pen.png").string();
    EXPECT_TRUE(target->SavePNG(path));
    auto count = [&](auto&& is) {
        int n = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) n += is(target->PixelAt(x, y));
        return n;
    };
    // The health relic's red medallion, the slow area's blue, the penned enemies are drawn.
    EXPECT_GT(count([](engine::Color c) { return c.r > 0.8f && c.g < 0.35f && c.b > 0.25f && c.b < 0.45f; }), 40)
        << "see " << path;
    // The slowing area's pale blue over the dark floor, where the camera puts it.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    // The area's centre is turned into screen pixels through the camera, so the sample follows
    // wherever the view has come to rest.
    const engine::Vector2 mid = cam->WorldToScreenPoint({22, -3.5f, 0});
    int blue = 0;
    for (int y = int(mid.y) - 20; y < int(mid.y) + 20; ++y)
        for (int x = int(mid.x) - 120; x < int(mid.x) + 120; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            // Blue is compared with the pixel's own red and green, so a grey pixel fails at any
            // brightness.
            blue += c.b > c.r + 0.12f && c.b > c.g + 0.06f;
        }
    // The window is 240 x 40 = 9600 pixels, and more than half of them, 4800, must be blue.
    EXPECT_GT(blue, 240 * 40 / 2) << "see " << path;
    int penned = 0;
    for (const char* n : {"Pen GrapeDog", "Pen GrapeDog 2", "Pen Melon", "Pen Leader"}) {
        auto* c = Dummy(n);
        ASSERT_TRUE(c) << n;
        penned += c->IsAlive();
        EXPECT_GT(c->transform().position().x, 16.5f) << n << " stays in its pen";
    }
    EXPECT_EQ(penned, 4);
    EXPECT_TRUE(Dummy("Pen Leader")->IsLeader());
    EXPECT_GE(Shown<game::WeaponBuffItem>(), 7) << "the seven on-hit cards lie on the floor";
}

TEST_F(RangeTest, TheBarredDummyShowsItsBarAndThreeQuickKillsPayACombo) {
    // The bar is held through a Ref because it goes away when its dummy dies: the Ref then tests
    // false further down, where a raw pointer would dangle.
    auto bar = engine::MakeRef(world.FindObjectOfType<game::UIBossHp>());
    ASSERT_TRUE(bar && bar->hpBar);
    EXPECT_EQ(bar->target.get(), Dummy("Dummy B"));
    game::DamageInfo hit;
    hit.damage = 20;
    hit.faction = game::Faction::Player;
    Dummy("Dummy B")->OnDamage(hit);
    Frames(1);
    // 20 damage leaves 20 of 40 health, so the fill is half of its full 300 width.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bar->hpBar->gameObject())->width(), 150);

    auto* combo = world.FindObjectOfType<game::UIComboCounter>();
    ASSERT_TRUE(combo);
    const int coins0 = p[0]->Coin(), coins1 = p[1]->Coin();
    hit.damage = 100;
    // The kills come only ten frames apart, which keeps all three in one chain.
    for (const char* name : {"Dummy A", "Dummy B", "Dummy C"}) {
        Dummy(name)->OnDamage(hit);
        Frames(10);
    }
    EXPECT_FALSE(bar) << "the bar goes with its dummy";
    EXPECT_EQ(combo->count, 3);
    EXPECT_TRUE(combo->comboUI->activeSelf());
    // Four seconds on the dummies are back, the chain has paid 4 coins
    // between the two players, and the bonus shows.
    Frames(240);
    EXPECT_EQ(p[0]->Coin(), coins0 + 2);
    EXPECT_EQ(p[1]->Coin(), coins1 + 2);
    EXPECT_EQ(combo->coinCount->text(), "+4");
    // The first bar is gone for good, so the new one has to be searched for and cannot be reached
    // through the old Ref.
    ASSERT_TRUE(world.FindObjectOfType<game::UIBossHp>()) << "a new bar for the dummy back on its feet";

    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    target->Draw(world);
    const std::string path = (std::filesystem::path(BINARY_DIR) / "range_bar_and_combo.png").string();
    EXPECT_TRUE(target->SavePNG(path));
    // The mini-boss bar's red fill at the top centre, the bonus's gold at the right.
    int red = 0, gold = 0;
    // The band is 20 rows by 300 columns, 6000 pixels, which is the whole fill of a dummy back at
    // full health. More than half must be red.
    for (int y = 100; y < 120; ++y)
        for (int x = 490; x < 790; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            red += c.r > 0.7f && c.g < 0.5f && c.b < 0.5f;
        }
    for (int y = 215; y < 265; ++y)
        for (int x = 1130; x < 1245; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            gold += c.r > 0.9f && c.g > 0.8f && c.b < 0.6f;
        }
    EXPECT_GT(red, 3000) << "see " << path;
    EXPECT_GT(gold, 40) << "see " << path;
}

TEST_F(RangeTest, AFloorWeaponShowsItsCardAndAPadItsPriceTagWhileHighlighted) {
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    ASSERT_TRUE(ui);
    Place(0, {-4, -3.2f, 0}, {1, 0});
    Place(1, {3, 3.2f, 0}, {1, 0});
    Frames(3);
    // Panels are pooled, so only those enabled now count. The cast goes from the panel interface
    // across to Component, and a panel that is not a Component is passed over. Because the whole
    // list is compared, a second open panel of the same kind fails the check too.
    auto shownFor = [&](const char* key) {
        std::vector<game::IInteraction*> out;
        for (game::IUIPoolPanel* panel : ui->PanelsOf(key))
            if (auto* c = dynamic_cast<engine::Component*>(panel); c && c->isActiveAndEnabled())
                out.push_back(panel->Target());
        return out;
    };
    engine::GameObject* rifle = world.Find("Floor Rifle");
    engine::GameObject* pad = world.Find("Pad Coins");
    ASSERT_TRUE(rifle && pad);
    EXPECT_EQ(shownFor("PanelWeaponInfo"),
              std::vector<game::IInteraction*>{rifle->GetComponent<game::InteractiveObject>()});
    EXPECT_EQ(shownFor("PanelPrice"), std::vector<game::IInteraction*>{pad->GetComponent<game::InteractiveObject>()});
    EXPECT_EQ(shownFor("PanelTip"), std::vector<game::IInteraction*>{pad->GetComponent<game::InteractiveObject>()})
        << "ponpon plays on a controller: its use button shows";

    // The picture is optional here and the test does not skip without it, so the closing checks
    // below run on machines that cannot draw.
    if (auto target = engine::RenderTarget::OpenOffscreen({1280, 720})) {
        target->Draw(world);
        EXPECT_TRUE(target->SavePNG((std::filesystem::path(BINARY_DIR) / "range_panels.png").string()));
    }
    // Walking away closes them.
    Place(0, {-6, 0.6f, 0}, {1, 0});
    Place(1, {-6, -0.8f, 0}, {1, 0});
    Frames(3);
    EXPECT_TRUE(shownFor("PanelWeaponInfo").empty());
    EXPECT_TRUE(shownFor("PanelPrice").empty());
}

}  // namespace
