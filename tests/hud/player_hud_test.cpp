// The player HUD made from its layout and bound to a player creature (no
// session: the host's answers arrive at once); the player's events are
// raised as its broadcasts raise them.

#include <gtest/gtest.h>

#include <cmath>

#include "../player/PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/events/EventDispatcher.h"
#include "frame/pool/PoolManager.h"
#include "hud/HudPieces.h"
#include "hud/UIPlayerHUD.h"

namespace game {
namespace {

// The creature and its HUD are held as raw pointers and belong to the test world, which can
// destroy them; hud is null when the layout cannot be made.
class PlayerHud : public player_test::PlayerWorld {
protected:
    PlayerHud() {
        GameManager::Managers();
        player = Player({}, 10);
        hud = MakeHud(player);
    }
    // Each call makes one more HUD, even for a player that already has one. Setup binds it to the
    // player and must come before any event that the HUD should follow.
    UIPlayerHUD* MakeHud(PlayerObject* p) {
        const engine::Template* t = engine::Resources::Load("UI/UIPlayerHUD_Mobile");
        if (!t) return nullptr;
        auto* h = world.Instantiate(*t)->GetComponent<UIPlayerHUD>();
        if (h) h->Setup(static_cast<IPlayerObject*>(p));
        return h;
    }
    RangedWeapon* Gun(bool energy, float capacity = 12) {
        return Make<RangedWeapon>([&](RangedWeapon& w) {
            w.isEnergyAmmo = energy;
            w.magazineCapacity = capacity;
            w.reloadTime = 1;
        });
    }
    bool Shown(const engine::Component* c) const { return c && c->gameObject().activeSelf(); }
    // The index is not checked, so a test asserts the number of pips before it reads one.
    float Fill(size_t pip) const { return hud->energyItems[pip]->bar->fillAmount(); }

    PlayerObject* player = nullptr;
    UIPlayerHUD* hud = nullptr;
};

TEST_F(PlayerHud, HealthSetsTheBarTheAlarmTheNumberAndTheHearts) {
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->hpNormalBar && hud->hpAlarm && hud->hpText && hud->uiHeart);
    ASSERT_EQ(hud->uiHeart->heartGOs.size(), 15u);
    engine::RectTransform* fill = hud->hpNormalBar->bar.get();
    // The full length is read from the bar's parent in the layout, so the expected widths follow
    // the layout rather than a fixed number.
    const float full = hud->hpNormalBar->barParent->width();
    struct Case {
        float current, max;
        bool alarm;
        const char* text;
        int hearts, filled;
        float barShare;  // of the full length
    };
    // The rows run in order on one HUD, and the third depends on the second for its five hearts.
    // The alarm goes by share, not by points: 2 of 10 raises it, while 2 of 5 and 2.3 of 10 do
    // not. The number is rounded up, so 0.5 reads 1 and 2.3 reads 3, and hearts fill the same way.
    const Case cases[] = {
        {2, 10, true, "2", 10, 2, 0.2f},
        {2, 5, false, "2", 5, 2, 0.4f},
        {0.5f, 100, true, "1", 5, 2, 0.005f},  // 100 hearts are refused: the last ones stay
        {2.3f, 10, false, "3", 10, 3, 0.23f},
        {7, 10, false, "7", 10, 7, 0.7f},
        // No usable maximum, or health that is no number: an empty bar.
        {3, 0, true, "3", 0, 0, 0},
        {3, NAN, true, "3", 0, 0, 0},
        {NAN, 10, true, "0", 10, 0, 0},
        {3, INFINITY, true, "3", 0, 0, 0},
    };
    for (const Case& c : cases) {
        player->OnHPChanged.Raise(c.current, c.max);
        Frames(1);
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.max);
        EXPECT_EQ(hud->hpAlarm->activeSelf(), c.alarm);
        EXPECT_EQ(hud->hpText->text(), c.text);
        // A bar with any health left is at least 73 wide, so a share of 0.005 can still be seen; a
        // share of zero gives no width at all.
        const float width = c.barShare == 0 ? 0 : std::max(73.0f, full * c.barShare);
        EXPECT_NEAR(fill->width(), width, 0.01f);
        int shown = 0, filled = 0;
        // A heart's first child is its filled look. It is counted only under a heart that is
        // itself shown, since a hidden heart may keep that child active.
        for (auto& h : hud->uiHeart->heartGOs)
            if (h->activeSelf()) ++shown, filled += h->transform().GetChild(0)->gameObject().activeSelf();
        EXPECT_EQ(shown, c.hearts);
        EXPECT_EQ(filled, c.filled);
    }
}

TEST_F(PlayerHud, TheHealthModeSwitchesBetweenBarAndHearts) {
    // The mode switches the bar's parent object, not the bar, so that is what has to be checked.
    engine::GameObject* barMode = &hud->hpNormalBar->transform().parent()->gameObject();
    player->OnHpUIModeChanged.Raise(HpUIMode::Heart);
    EXPECT_TRUE(Shown(hud->uiHeart.get()));
    EXPECT_FALSE(barMode->activeSelf());
    player->OnHpUIModeChanged.Raise(HpUIMode::Normal);
    EXPECT_FALSE(Shown(hud->uiHeart.get()));
    EXPECT_TRUE(barMode->activeSelf());
    player->OnHpUIModeChanged.Raise(static_cast<HpUIMode>(7));
    EXPECT_FALSE(Shown(hud->uiHeart.get()));
    EXPECT_FALSE(barMode->activeSelf()) << "an unknown mode shows neither";
}

TEST_F(PlayerHud, AHudBoundToAPlayerInHeartModeShowsItsHeartsAndAHitEmptiesOne) {
    // With no shield left, the hit below reaches the hearts.
    player->SetCurrentShield(0);
    auto hearts = BuffCreater::GetBuff<Buff>("BuffSimpleHp(5)");
    ASSERT_TRUE(hearts);
    player->AddBuff(std::shared_ptr<Buff>(std::move(hearts)));
    UIPlayerHUD* bound = MakeHud(player);  // binds after the buff: its refresh finds it
    ASSERT_TRUE(bound && bound->uiHeart);
    EXPECT_TRUE(Shown(bound->uiHeart.get()));
    auto count = [&] {
        std::pair<int, int> shownFilled{0, 0};
        for (auto& h : bound->uiHeart->heartGOs)
            if (h->activeSelf()) ++shownFilled.first, shownFilled.second += h->transform().GetChild(0)->gameObject().activeSelf();
        return shownFilled;
    };
    EXPECT_EQ(count(), (std::pair{5, 5}));
    // A hit of 3 costs a single heart, not three: the damage amount does not set how many hearts
    // are lost.
    DamageInfo hit;
    hit.damage = 3;
    player->OnDamage(hit);
    EXPECT_EQ(count(), (std::pair{5, 4}));
}

TEST_F(PlayerHud, EnergyPipsComeFromThePoolAndFillInTurn) {
    // The amount is spread over the pips from the first on: 2.5 fills two, leaves the third at a
    // half and the fourth empty.
    player->OnEnegryChanged.Raise(2.5f, 4);
    ASSERT_EQ(hud->energyItems.size(), 4u);
    EXPECT_FLOAT_EQ(Fill(0), 1);
    EXPECT_FLOAT_EQ(Fill(1), 1);
    EXPECT_FLOAT_EQ(Fill(2), 0.5f);
    EXPECT_FLOAT_EQ(Fill(3), 0);
    // The pointer is kept from before the list shrinks. The pip leaves energyItems but its object
    // lives on inactive in the pool, so it can still be read.
    UIPlayerHUDEnergyItem* third = hud->energyItems[2].get();
    player->OnEnegryChanged.Raise(1, 2);
    ASSERT_EQ(hud->energyItems.size(), 2u);
    EXPECT_FALSE(third->gameObject().activeSelf()) << "put back";
    player->OnEnegryChanged.Raise(1, INFINITY);
    EXPECT_TRUE(hud->energyItems.empty()) << "a maximum that is no number shows none";
}

TEST_F(PlayerHud, TheBulletColumnGrowsWithTheShotsAndIsCappedWithACount) {
    RangedWeapon* gun = Gun(false);
    player->OnWeaponChanged.Raise({gun});
    ASSERT_TRUE(Shown(hud->magazinePanel.get()) && Shown(hud->bulletStyle.get()));
    // The heights below are worked out from this 30, so a different picture stops the test here
    // instead of failing them one by one.
    ASSERT_FLOAT_EQ(hud->ammoHeight, 30) << "the bullet picture's height";
    const float width = hud->ammoWidth + 43;
    player->OnAmmoChanged.Raise(gun, 6, 12);
    // Six rounds of 30 and a fixed 82 make 262.
    EXPECT_FLOAT_EQ(hud->ammoPanel->height(), 30 * 6 + 82);
    EXPECT_FALSE(Shown(hud->magazineText.get()));
    player->OnAmmoChanged.Raise(gun, 40, 40);
    // Forty rounds would need 30 * 40 + 82 = 1282. The column stops at 1102, the height of 34
    // rounds, and the number then tells what the picture cannot.
    EXPECT_FLOAT_EQ(hud->ammoPanel->height(), 1102);
    EXPECT_FLOAT_EQ(hud->ammoPanel->width(), width);
    EXPECT_TRUE(Shown(hud->magazineText.get()));
    EXPECT_EQ(hud->magazineText->text(), "40");

    // An energy weapon fills its gauge; an empty capacity leaves it at its foot.
    RangedWeapon* laser = Gun(true, 20);
    player->OnWeaponChanged.Raise({laser});
    EXPECT_TRUE(Shown(hud->energyStyle.get()));
    EXPECT_FALSE(Shown(hud->bulletStyle.get()));
    EXPECT_FLOAT_EQ(hud->energyAmmoBase->height(), 300);
    player->OnAmmoChanged.Raise(laser, 10, 20);
    // The bar runs from a foot of 50 up over the 300 base less 95: half a charge gives 0.5 * 205 +
    // 50 = 152.5.
    EXPECT_FLOAT_EQ(hud->energyAmmoBar->height(), 0.5f * (300 - 95) + 50);
    // A capacity of zero must not be divided by; the bar drops to its foot of 50.
    player->OnAmmoChanged.Raise(laser, 10, 0);
    EXPECT_FLOAT_EQ(hud->energyAmmoBar->height(), 50);
    // Setting the flag raises no event here; the picture is checked after the next ammo change.
    laser->IsCoolDown = true;
    player->OnAmmoChanged.Raise(laser, 10, 20);
    EXPECT_EQ(hud->energyAmmoBar->GetComponent<engine::UIImage>()->lookName(), hud->energyAmmoCooldownIcon);
}

TEST_F(PlayerHud, CoinsCountUpOnRealTimeAndRestartFromTheNumberShown) {
    world.time().timeScale = 0;  // a paused game counts on
    player->OnCoinChanged.Raise(500);
    // The time follows the difference at 200 coins a second: 500 take 2.5 s and the last 100 take
    // 0.5 s. The step of 2000 would take 10 s and is held to 4.
    EXPECT_FLOAT_EQ(hud->coinTweener.duration(), 2.5f);
    Frames(160);
    EXPECT_EQ(hud->currentCoin, 500);
    EXPECT_EQ(hud->moneyText->text(), "500");
    player->OnCoinChanged.Raise(2500);
    EXPECT_FLOAT_EQ(hud->coinTweener.duration(), 4);
    // Stops partway through the 4 s count, so that the next change arrives while the number is
    // still moving.
    Frames(60);
    const int shown = hud->currentCoin;
    ASSERT_GT(shown, 500);
    ASSERT_LT(shown, 2500);
    // The new goal lies 100 above the number on screen and below the old goal of 2500. Counting
    // from the old goal instead would give a longer time than 0.5 s.
    player->OnCoinChanged.Raise(shown + 100);
    EXPECT_FLOAT_EQ(hud->coinTweener.duration(), 0.5f) << "from the number shown";
    Frames(40);
    EXPECT_EQ(hud->currentCoin, shown + 100);
}

TEST_F(PlayerHud, TheSkillItemCountsReadyChargesAndFillsTheNext) {
    struct Case {
        float timer, duration;
        const char* count;
        float fill;
    };
    // Timer over duration gives the charges: 7.5 / 5 is 1.5, so one is ready and the next is half
    // filled. At the limit of 2 the bar stays full instead of starting again from 0. A duration of
    // zero or less counts as all charges ready.
    for (const Case& c : {Case{10, 5, "2", 1}, Case{7.5f, 5, "1", 0.5f}, Case{2, 5, "0", 0.4f},
                          Case{3, 0, "2", 1}, Case{3, -1, "2", 1}}) {
        // The last argument goes straight to the use bar, whatever the timer says.
        player->OnSkillUpdate.Raise(c.timer, c.duration, 2, 0.25f);
        SCOPED_TRACE(testing::Message() << c.timer << " of " << c.duration);
        EXPECT_EQ(hud->gadgetCount->text(), c.count);
        EXPECT_FLOAT_EQ(hud->gadgetCdBar->fillAmount(), c.fill);
        EXPECT_FLOAT_EQ(hud->gadgetUseBar->fillAmount(), 0.25f);
    }
}

TEST_F(PlayerHud, WeaponsFillTheFramesAndStarsAndOneWeaponHidesTheSecond) {
    RangedWeapon* a = Gun(false);
    RangedWeapon* b = Gun(false);
    // Only the first weapon is given a star rate, so the two lit stars counted below are its own.
    a->SetInitalStarRate(2);
    player->OnWeaponChanged.Raise({a, b});
    EXPECT_TRUE(Shown(hud->weaponPanel[1].get()));
    int stars = 0;
    for (auto& s : hud->starList) stars += s->gameObject().activeSelf();
    EXPECT_EQ(stars, 2);
    player->OnWeaponChanged.Raise({a});
    EXPECT_FALSE(Shown(hud->weaponPanel[1].get()));
    player->OnWeaponChanged.Raise({});
    EXPECT_FALSE(Shown(hud->weaponPanel[1].get())) << "an empty list changes nothing";
}

TEST_F(PlayerHud, PauseHidesTheHudUntilItClosesAndGameOverKeepsItHidden) {
    auto& events = EventDispatcher::Instance();
    // The HUD is hidden by switching off its canvas's drawing. It goes on listening meanwhile,
    // which is how the closing pause window can bring it back.
    auto drawn = [&] { return hud->curCanvas->drawEnabled(); };
    UIWindowShowEvent pause("UIPause"), over("UIGameOver"), settings("UISetting");
    UIWindowHideEvent pauseGone("UIPause"), overGone("UIGameOver");
    // Some other window, such as the settings, leaves the HUD drawn.
    events.Raise(settings);
    EXPECT_TRUE(drawn());
    events.Raise(pause);
    EXPECT_FALSE(drawn());
    events.Raise(pauseGone);
    EXPECT_TRUE(drawn());
    events.Raise(over);
    events.Raise(overGone);
    EXPECT_FALSE(drawn()) << "only the pause window's hide shows it again";
    // The test event sets the drawing directly, so its show works even after the game over has
    // hidden the HUD.
    UITestHideEvent hide(true), show(false);
    events.Raise(hide);
    EXPECT_FALSE(drawn());
    events.Raise(show);
    EXPECT_TRUE(drawn());
}

TEST_F(PlayerHud, TheFirstCompleteAnswerStopsTheRequests) {
    int answers = 0;
    // The player answers a HUD's request by raising its state events, so counting this one counts
    // the requests that were answered.
    player->OnHpUIModeChanged.Connect([&](HpUIMode) { ++answers; });
    Frames(6 * 60);
    // The late request half a second after it showed, and the one after the first wait.
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(hud->hadInit);
    // Hiding and showing clears hadInit, which starts the requests afresh: two more answers bring
    // the total to 4.
    hud->OnUIShow(false);
    hud->OnUIShow(true);
    EXPECT_FALSE(hud->hadInit);
    Frames(6 * 60);
    EXPECT_EQ(answers, 4) << "showing again asks again, and stops again";
}

TEST_F(PlayerHud, TheWeaponCardOpensForItsOwnPlayerOnly) {
    ASSERT_TRUE(hud->weaponInfoAnimator);
    PlayerObject* other = Player({3, 0, 0}, 10);
    auto& events = EventDispatcher::Instance();
    // These events go through the shared dispatcher and reach this HUD whoever raised them, so it
    // has to compare the player they carry with its own.
    PanelWeaponOpenEvent otherOpens(other), opens(player);
    PanelWeaponCloseEvent closes(player);
    events.Raise(otherOpens);
    EXPECT_FALSE(hud->weaponInfoAnimator->GetBool("IsOpen"));
    events.Raise(opens);
    EXPECT_TRUE(hud->weaponInfoAnimator->GetBool("IsOpen"));
    events.Raise(closes);
    EXPECT_FALSE(hud->weaponInfoAnimator->GetBool("IsOpen"));
}

TEST_F(PlayerHud, TheSecondHudSitsTopRightMirroredAndAHudGoesWithItsPlayer) {
    PlayerObject* second = Player({3, 0, 0}, 10);
    UIPlayerHUD* right = MakeHud(second);
    ASSERT_TRUE(right);
    // The first HUD made in the set-up holds slot 0, so the next one takes slot 1 and with it the
    // mirrored layout.
    EXPECT_EQ(hud->screenSlot, 0);
    EXPECT_EQ(right->screenSlot, 1);
    auto* left = engine::RectTransform::Of(hud->transform().Find("Status")->gameObject());
    auto* mirrored = engine::RectTransform::Of(right->transform().Find("Status")->gameObject());
    ASSERT_TRUE(left && mirrored);
    // Mirroring swaps the anchors as well as turning them: the right HUD's minimum comes from the
    // left one's maximum, so a maximum of 0 becomes a minimum of 1. The offset changes sign in x
    // and keeps its y.
    EXPECT_EQ(mirrored->anchorMin().x, 1 - left->anchorMax().x);
    EXPECT_EQ(mirrored->pivot().x, 1 - left->pivot().x);
    EXPECT_EQ(mirrored->anchoredPosition().x, -left->anchoredPosition().x);
    EXPECT_EQ(mirrored->anchoredPosition().y, left->anchoredPosition().y);

    // The reference turns null when its object is destroyed, while the raw pointer would dangle
    // and could not be tested.
    engine::Ref<UIPlayerHUD> ref = engine::MakeRef(right);
    world.Destroy(&second->gameObject());
    Frames(2);
    EXPECT_FALSE(ref) << "destroyed with its creature";
}

TEST_F(PlayerHud, ShakesOverlappingEachOtherEndAtTheRestPositions) {
    RangedWeapon* gun = Gun(false);
    player->OnWeaponChanged.Raise({gun, Gun(false)});
    // The rest positions are read before any frame has run, so no shake has moved the panels yet.
    const engine::Vector2 coins = hud->moneyPanel->anchoredPosition();
    const engine::Vector2 ammo = hud->magazinePanel->anchoredPosition();
    const engine::Vector2 frame = hud->weaponPanel[1]->anchoredPosition();
    world.time().timeScale = 0;  // refusals and shots shake on real time
    // A new shake starts after three frames, while the last is still running. If a shake took the
    // panel's present place as its rest, the offsets would add up and the panel would not come
    // back.
    for (int i = 0; i < 6; ++i) {
        player->OnCoinNotEnough.Raise();
        player->OnAttack.Raise();
        Frames(3);
    }
    EXPECT_NE(hud->moneyPanel->anchoredPosition(), coins) << "shaking";
    Frames(30);
    EXPECT_EQ(hud->moneyPanel->anchoredPosition(), coins);
    EXPECT_EQ(hud->magazinePanel->anchoredPosition(), ammo);
    world.time().timeScale = 1;
    // The weapon frames get the same check with game time running: the second change comes four
    // frames into the first.
    player->OnWeaponChanged.Raise({gun, Gun(false)});
    Frames(4);
    player->OnWeaponChanged.Raise({gun, Gun(false)});
    Frames(30);
    EXPECT_EQ(hud->weaponPanel[1]->anchoredPosition(), frame);
}

TEST_F(PlayerHud, RidingARobotSwapsTheHealthForTheRobotsBar) {
    ASSERT_TRUE(hud->robotHp && hud->robotHpBar);
    player->OnRobotChanged.Raise(true);
    EXPECT_TRUE(Shown(hud->robotHp.get()));
    EXPECT_FALSE(hud->hpGO->activeSelf());
    // The width follows the maximum: with the same health of 1, a maximum of 2 gives 240 and a
    // maximum of 0 falls back to 80.
    player->OnRobotHpChanged.Raise(1, 2);
    EXPECT_FLOAT_EQ(hud->robotHp->minWidthValue, 240);
    player->OnRobotHpChanged.Raise(1, 0);
    EXPECT_FLOAT_EQ(hud->robotHp->minWidthValue, 80) << "no maximum: the bare frame";
    player->OnRobotChanged.Raise(false);
    EXPECT_FALSE(Shown(hud->robotHp.get()));
    EXPECT_TRUE(hud->hpGO->activeSelf());
}

TEST_F(PlayerHud, TalentAndAvatarTakeTheirPictures) {
    // The level number becomes part of the picture's name, while the avatar event below already
    // carries the whole path, which is kept unchanged.
    player->OnUpdateTalent.Raise(3);
    EXPECT_EQ(hud->talentLevelIcon->lookName(), "Textures/PlayerLevel/player_lv_3");
    player->OnAvatarChanged.Raise("Textures/PlayerAvatar/player_alpha");
    EXPECT_EQ(hud->CurrentAvatar(), "Textures/PlayerAvatar/player_alpha");
}

}  // namespace
}  // namespace game
