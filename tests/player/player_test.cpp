// The player creature in one world without a session: hits on the shield,
// the blinking, energy and the dodge, revival, weapons, the wallet, the
// active item and the target choice.

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/anim/AfterImageTrail.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Physics2D.h"
#include "frame/ports/IInteraction.h"

namespace game::player_test {
namespace {

// Each test builds a fresh player, sets the few values it needs, calls the player's methods
// directly and steps time with Frames, where 60 frames are one second. Results are read from the
// player's fields, from its signals or from the log. States such as immunity or being busy are
// held as named keys in a MultiBool, so tests ask Holds for the key of the one cause they mean.
// Small fakes, FakeCoin and Usable, record the calls the player makes on the objects around it.
struct PlayerTest : PlayerWorld {};

// Looks for one key, so a test can tell the dodge's immunity from the blinking's, though both are
// kept in canNotHurt.
bool Holds(const MultiBool& m, const std::string& key) {
    return std::find(m.list.begin(), m.list.end(), key) != m.list.end();
}

TEST_F(PlayerTest, AShieldPointTakesAWholeHitAndNothingElseOfTheHurt) {
    PlayerObject* p = Player();
    p->SetCurrentShield(2);
    int hurts = 0;
    p->OnHurt.Connect([&](DamageInfo) { ++hurts; });
    const engine::Vector3 before = p->transform().position();
    // The hit of 50 is far above the 6 health, yet it costs one shield point and the rest of it is
    // lost.
    p->OnDamage(Hit(50));
    EXPECT_EQ(p->CurrentShield(), 1);
    EXPECT_EQ(p->CurrentHp(), 6);
    EXPECT_EQ(hurts, 0);
    EXPECT_TRUE(p->CanNotBeHurt()) << "the blinking's immunity";
    Frames(10);
    EXPECT_EQ(p->transform().position(), before) << "no push";
    // 85 frames are about 1.42 s, just inside the blinking. The next ten bring it to 1.58 s, just
    // past the end.
    Frames(75);
    EXPECT_TRUE(p->CanNotBeHurt());
    Frames(10);  // 1.5 s in all
    EXPECT_FALSE(p->CanNotBeHurt());
    // Blinking switches this renderer on and off, so it must not stop in a hidden phase.
    EXPECT_TRUE(p->bodyRenderer->enabled());
}

TEST_F(PlayerTest, AHitToNoHealthStartsNoBlinking) {
    PlayerObject* p = Player({}, 2);
    p->OnDamage(Hit(5));
    EXPECT_FALSE(p->IsAlive());
    EXPECT_FALSE(Holds(p->canNotHurt, "IgnoreDamage"));
}

TEST_F(PlayerTest, ADodgeCostsOneEnergyThatComesBackInFiveSeconds) {
    PlayerObject* p = Player();
    // 0.99 is just short of the one point a dodge costs, so neither the energy nor the immunity
    // may change.
    p->currentEnergy = 0.99f;
    p->energyMax = 0.99f;
    p->MinorSkill();
    EXPECT_FLOAT_EQ(p->currentEnergy, 0.99f) << "refused";
    EXPECT_FALSE(Holds(p->canNotHurt, "Dodge"));

    p->energyMax = 3;
    p->currentEnergy = 1.0f;
    p->faceDirection = engine::Vector2{-1, 0};
    p->MinorSkill();
    EXPECT_FLOAT_EQ(p->currentEnergy, 0);
    EXPECT_TRUE(Holds(p->canNotHurt, "Dodge"));
    Frames(3);
    EXPECT_LT(p->transform().position().x, 0) << "no move input: along the face direction";
    // Energy returns at 0.2 a second, so three frames give 3 / 60 * 0.2 = 0.01.
    EXPECT_NEAR(p->cantDodgeTipFill, 3.0f / 60 * 0.2f, 1e-4f);
    Frames(28);
    EXPECT_FALSE(Holds(p->canNotHurt, "Dodge"));
    // 31 frames after the start the dodge is over and has carried the player about 4 units.
    EXPECT_NEAR(p->transform().position().x, -4, 0.3f);
    // 291 frames since the dodge give 4.85 s * 0.2 = 0.97, still short of a point. The 15 after
    // them make 5.1 s and 1.02.
    Frames(60 * 5 - 40);
    EXPECT_LT(p->currentEnergy, 1);
    Frames(15);
    EXPECT_GE(p->currentEnergy, 1);
}

// The figure blinks and dodges as one: the body, every slot of its skeleton
// (the visor) and the weapon in hand are hidden and shown together, never a
// part alone, and the dodge's after-images copy the weapon with the body.
TEST_F(PlayerTest, TheBlinkAndTheDodgeTakeEverySlotAndTheWeaponAlong) {
    // The visor is a slot of its own with the look "test/visor", which is the name searched for in
    // the after-images below.
    static constexpr const char* kVisored = R"({
      "bones": [{"name": "root"}, {"name": "MAIN_CTRL", "parent": "root"},
                {"name": "AimPivot", "parent": "MAIN_CTRL", "position": [0, 0.5]},
                {"name": "OneHand", "parent": "AimPivot", "position": [0.4, 0]},
                {"name": "Mask", "parent": "MAIN_CTRL", "position": [0, 1]}],
      "slots": [{"name": "visor", "bone": "Mask", "attachment": "test/visor", "order": 1}],
      "animations": {"idle": {"duration": 1}, "hited": {"duration": 0.2}, "ranged_onehand_idle": {"duration": 1},
                     "ranged_onehand_attack": {"duration": 0.2}, "ranged_onehand_reload": {"duration": 1}}})";
    PlayerObject* p = Player({}, 6, [](PlayerObject& q) {
        q.GetComponent<engine::SkeletonAnimation>()->SetData(engine::SkeletonData::Parse(kVisored, "player"));
    });
    auto* gun = Make<NormalRangedWeapon>([](NormalRangedWeapon& w) {
        w.world().CreateGameObject("Gun", &w.gameObject())->AddComponent<engine::LookRenderer>("weapon/pistol");
    });
    p->ReplaceWeapon(gun);
    Frames(2);
    engine::LookRenderer* visor = p->skeleton->FindSlotRenderer("visor");
    ASSERT_TRUE(visor && gun->render);
    auto shown = [](const engine::Renderer* r) { return r->isActiveAndEnabled(); };
    ASSERT_TRUE(shown(p->bodyRenderer.get()) && shown(visor) && shown(gun->render.get()));

    p->OnDamage(Hit(1));
    int hidden = 0;
    // Visibility is compared after every single frame, so even one frame out of step fails. 100
    // frames outlast the 1.5 s of blinking.
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        const bool body = shown(p->bodyRenderer.get());
        ASSERT_EQ(shown(visor), body) << "frame " << frame;
        ASSERT_EQ(shown(gun->render.get()), body) << "frame " << frame;
        hidden += !body;
    }
    // Without this count the loop would also pass if nothing had ever been hidden.
    EXPECT_GT(hidden, 30) << "the body blinked";
    EXPECT_TRUE(shown(p->bodyRenderer.get()) && shown(visor) && shown(gun->render.get())) << "all back after it";

    p->currentEnergy = 3;
    p->faceDirection = engine::Vector2{1, 0};
    p->MinorSkill();
    // Twelve frames are still within the dodge, while its after-images exist.
    Frames(12);
    const std::vector<engine::GameObject*> images = p->ghost->images();
    ASSERT_FALSE(images.empty());
    for (engine::GameObject* image : images) {
        std::vector<std::string> looks;
        // An after-image is a parent with one child for each copied piece, so the look names are
        // gathered from the children.
        for (engine::Transform* piece : image->transform().children())
            if (auto* r = piece->gameObject().GetComponent<engine::LookRenderer>()) looks.push_back(r->lookName());
        auto has = [&](const std::string& n) { return std::find(looks.begin(), looks.end(), n) != looks.end(); };
        EXPECT_TRUE(has("test/visor") && has("weapon/pistol")) << "an after-image holds the visor and the gun";
    }
}

TEST_F(PlayerTest, ADodgeIntoAWallStopsAtOnceAndGivesBackTheTriggers) {
    engine::GameObject* wall = world.CreateGameObject("Wall");
    wall->SetLayer(engine::Layers::NameToLayer("Terrain"));
    // The wall's near face is at 0.6 - 0.1 = 0.5. A free dodge would go on to about 4.
    wall->transform().SetPosition({0.6f, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 4});
    PlayerObject* p = Player();
    Frames(1);
    p->faceDirection = engine::Vector2{1, 0};
    p->MinorSkill();
    auto* hitBox = p->GetComponent<engine::CircleCollider2D>();
    // The dodge switches this collider off at its start. A dodge cut short must undo that and the
    // immunity key just as a full one does, or the player would stay out of reach of hits.
    EXPECT_FALSE(hitBox->enabled());
    Frames(3);
    EXPECT_LT(p->transform().position().x, 0.3f);
    EXPECT_FALSE(Holds(p->canNotHurt, "Dodge"));
    EXPECT_TRUE(hitBox->enabled());
}

TEST_F(PlayerTest, RevivalGivesUpToTwoHealth) {
    // With a maximum of 6 the player returns with 2 health. With 1.5 it returns with 1, not with
    // the whole 1.5.
    for (auto [hpMax, expected] : {std::pair{1.5f, 1.0f}, std::pair{6.0f, 2.0f}}) {
        PlayerObject* p = Player({}, hpMax);
        int revived = 0;
        p->OnRevice.Connect([&] { ++revived; });
        // Death switches the controller off and Revive has to switch it on again, or the revived
        // player could not act.
        p->TryDead(true);
        EXPECT_FALSE(p->Controller()->IsActive());
        p->Revive();
        EXPECT_TRUE(p->IsAlive());
        EXPECT_EQ(p->CurrentHp(), expected) << hpMax;
        EXPECT_TRUE(p->Controller()->IsActive());
        EXPECT_EQ(revived, 1);
    }
}

TEST_F(PlayerTest, ReplaceWeaponDropsTheOneInHandOrOnlyAdds) {
    PlayerObject* p = Player();
    auto* a = Make<NormalRangedWeapon>();
    // With empty hands nothing is dropped and the list grows to one. The second call drops the
    // first gun, so the size stays 1.
    p->ReplaceWeapon(a);
    EXPECT_EQ(p->weaponList.size(), 1u);
    auto* b = Make<NormalRangedWeapon>([](NormalRangedWeapon& w) {
        w.world().CreateGameObject("Look", &w.gameObject())->AddComponent<engine::LookRenderer>("weapon/rifle");
    });
    p->ReplaceWeapon(b);
    Frames(1);
    EXPECT_EQ(p->weaponList.size(), 1u);
    EXPECT_EQ(p->CurrentWeapon(), b);
    EXPECT_EQ(p->GetWeaponList(), std::vector<std::string>{"weapon/rifle"}) << "the result screens' icons";
}

// --- wallet -------------------------------------------------------------------------------------

TEST_F(PlayerTest, PaymentsInCoinsHealthAndMaximumHealth) {
    PlayerObject* p = Player();
    int notEnough = 0, hpNotEnough = 0;
    p->OnCoinNotEnough.Connect([&] { ++notEnough; });
    p->OnHpNotEnough.Connect([&] { ++hpNotEnough; });
    p->SetCoin(5);
    // A refused payment raises its signal once and takes nothing, so the 5 coins are still there
    // for the next call.
    EXPECT_FALSE(p->UseCoin(6));
    EXPECT_EQ(notEnough, 1);
    EXPECT_TRUE(p->UseCoin(5));
    EXPECT_EQ(p->Coin(), 0);
    // A price of zero succeeds even with an empty wallet.
    EXPECT_TRUE(p->UseCoin(0));

    p->SetCurrentHp(2);
    EXPECT_FALSE(p->UseHp(2)) << "never the last point";
    EXPECT_EQ(hpNotEnough, 1);
    // Health must be strictly above the price: 2 of 2 is refused, while 2 of 2.5 goes through and
    // leaves 0.5.
    p->SetCurrentHp(2.5f);
    EXPECT_TRUE(p->UseHp(2));
    EXPECT_FLOAT_EQ(p->CurrentHp(), 0.5f);

    p->SetHpMax(3);
    // Maximum health follows the same strict rule and shares the signal of UseHp, so the counter
    // goes on to 2.
    EXPECT_FALSE(p->UseHpMax(3));
    EXPECT_EQ(hpNotEnough, 2);
    p->SetHpMax(4);
    p->SetCurrentHp(4);
    EXPECT_TRUE(p->UseHpMax(3));
    EXPECT_EQ(p->HpMax(), 1);
    // The maximum falls from 4 to 1 while current health was 4, so the payment has to pull current
    // health down with it.
    EXPECT_LE(p->CurrentHp(), 1);
}

TEST_F(PlayerTest, NegativePaymentsAreRefusedWithTheirMessage) {
    PlayerObject* p = Player();
    p->SetCoin(5);
    engine::LogCapture log;
    // Taking away -3 by plain subtraction would turn 5 coins into 8, so a negative price has to be
    // refused before the sum.
    EXPECT_FALSE(p->UseCoin(-3));
    EXPECT_FALSE(p->UseHp(-1));
    EXPECT_FALSE(p->UseHpMax(-1));
    EXPECT_EQ(p->Coin(), 5);
    EXPECT_EQ(p->CurrentHp(), 6);
    EXPECT_EQ(p->HpMax(), 6);
    for (const char* m : {"Coin amount error:-3", "Hp amount error:-1", "HpMax amount error:-1"})
        EXPECT_TRUE(log.Contains(m)) << m;
}

TEST_F(PlayerTest, AGuestsCoinChangeMayOnlySpend) {
    PlayerObject* p = Player();
    p->SetCoin(10);
    engine::LogCapture log;
    // The argument is a change and not a total. +5 is refused with a warning, and -11 would leave
    // 10 coins at -1, so it is refused too.
    p->CmdSetCoinBody(+5);
    EXPECT_EQ(p->Coin(), 10) << "no minting";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    p->CmdSetCoinBody(-11);
    EXPECT_EQ(p->Coin(), 10) << "never below 0";
    p->LootCoin(4, false);  // the host's own gain in between is kept
    // 10 + 4 - 3 = 11. If the guest sent a total of 7 instead, the 4 coins gained here would be
    // lost.
    p->CmdSetCoinBody(-3);
    EXPECT_EQ(p->Coin(), 11);
}

TEST_F(PlayerTest, CoinPickupsAndTheCoinShowOnTheHud) {
    PlayerObject* p = Player();
    std::vector<int> shown;
    p->OnCoinChanged.Connect([&](int c) { shown.push_back(c); });
    p->LootCoin(0, false);
    EXPECT_TRUE(shown.empty());
    // The first call only raises the signal with 30 and leaves the wallet alone. The second stores
    // 12 and raises it too, hence the order 30, 12.
    p->RpcCoinInvokeBody(30);
    EXPECT_EQ(p->Coin(), 0) << "a display only";
    p->RpcSetCoinBody(12);
    EXPECT_EQ(p->Coin(), 12);
    EXPECT_EQ(shown, (std::vector<int>{30, 12}));
}

// The coin never moves when snapped, so it can be snapped again in later frames. The test
// therefore asks for more than zero snaps and not for exactly one.
struct FakeCoin : IMagnetCoin {
    engine::Vector3 at;
    int snaps = 0;
    engine::Vector3 Position() const override { return at; }
    void SnapToTarget(PlayerObject&) override { ++snaps; }
};

TEST_F(PlayerTest, TheMagnetReachesBelowItsRadius) {
    Player();
    FakeCoin near, far;
    near.at = {2.4f, 0, 0};
    // 2.5 is the edge of the reach and is already outside, since the distance must be strictly
    // smaller.
    far.at = {0, 2.5f, 0};
    CoinList::Current().Add(&near);
    CoinList::Current().Add(&far);
    Frames(1);
    // The list holds pointers to coins on this function's stack, so they must leave it before the
    // function returns.
    CoinList::Current().Remove(&near);
    CoinList::Current().Remove(&far);
    EXPECT_GT(near.snaps, 0);
    EXPECT_EQ(far.snaps, 0);
}

// --- active item ----------------------------------------------------------------------------------

TEST_F(PlayerTest, ChargesStackAndRefillAtTheItemSpeed) {
    PlayerObject* p = Player();
    CountingItem* item = Item(*p, 10, 2);
    // The timer counts stored seconds: two charges of 10 s make 20, and a new item starts full.
    EXPECT_FLOAT_EQ(item->timer, 20);
    p->UseActiveItem();
    // Using an item keeps the body busy until the next frame, so a second use needs a frame in
    // between.
    Frames(1);
    p->UseActiveItem();
    Frames(1);
    EXPECT_EQ(item->uses, 2);
    p->UseActiveItem();
    EXPECT_EQ(item->uses, 2);
    // With the two frames above this makes 592, or 9.87 s, just short of a charge. Twelve more
    // reach 10.07 s.
    Frames(60 * 10 - 10);
    EXPECT_FALSE(item->CanUse());
    Frames(12);
    EXPECT_TRUE(item->CanUse());

    item->timer = 0;
    p->SetItemCDSpeed(0.5f);
    Frames(60 * 10 + 5);
    EXPECT_FALSE(item->CanUse()) << "half speed: 20 s a charge";
    // At half speed about 5 s have been stored. Adding 100 stops at two full charges, 2 * 10 = 20.
    p->UpdateItemCd(100, false);
    EXPECT_FLOAT_EQ(item->timer, 20) << "capped";
}

TEST_F(PlayerTest, ChargesAreSpentWholeAndTheRatioFollowsTheBuff) {
    PlayerObject* p = Player();
    CountingItem* item = Item(*p, 1, 3);
    item->timer = 2.5f;
    SkillData none;
    // Three tries go through CanUse: 2.5 falls to 1.5 and then to 0.5, which is less than a
    // charge, so the third is refused.
    for (int i = 0; i < 3; ++i)
        if (item->CanUse()) item->Active(*p, none);
    EXPECT_EQ(item->uses, 2);
    // Half a charge is left in the timer and the ratio is still 0, so it does not measure the
    // charge.
    EXPECT_FLOAT_EQ(item->DurationRatio(), 0);
}

TEST_F(PlayerTest, AFailingItemIsLoggedAndFreesTheBodyAFrameLater) {
    PlayerObject* p = Player();
    CountingItem* item = Item(*p, 1, 1);
    item->fail = true;
    engine::LogCapture log;
    p->UseActiveItem();
    EXPECT_TRUE(log.Contains("broken item"));
    // The body is marked busy although the item failed. The mark has to go a frame later, or the
    // player would be stuck in an action that never ends.
    EXPECT_TRUE(Holds(p->doingAction, "ActiveItem"));
    Frames(1);
    EXPECT_FALSE(p->doingAction.Value());
}

// --- usable objects ---------------------------------------------------------------------------------

struct Usable : engine::Component, IInteraction {
    // Points to a vector owned by the test and shared by its objects, so it keeps the order of
    // calls across them. The callbacks use it unchecked, so it is set right after the component is
    // added.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Every object accepts the player, so distance alone decides the target.
    bool CanInteractive(IPlayerObject&) override { return true; }
    void OnHighlighted(IPlayerObject&) override { log->push_back(name + " highlight"); }
    void OnCancelHighlight(IPlayerObject&) override { log->push_back(name + " cancel"); }
    void OnInteractionStart(IPlayerObject&) override { log->push_back(name + " press"); }
    void OnInteraction(IPlayerObject&) override { log->push_back(name + " release"); }
};

TEST_F(PlayerTest, TheNearestUsableObjectIsTheTargetTheFirstOnATie) {
    std::vector<std::string> log;
    auto usable = [&](const char* name, engine::Vector3 at) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetLayer(engine::Layers::NameToLayer("Trigger"));
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetIsTrigger(true);
        c->SetRadius(0.3f);
        auto* u = go->AddComponent<Usable>();
        u->log = &log;
        u->name = name;
        return u;
    };
    usable("A", {1, 0, 0});
    usable("B", {-1, 0, 0});
    PlayerObject* p = Player();
    Frames(2);
    ASSERT_EQ(log.size(), 1u) << "equal distances: the first found stays";
    // The test does not rely on which object is found first. It reads the winner from the log and
    // mirrors the rest of the steps to match.
    const bool aFirst = log[0] == "A highlight";
    const std::string first = aFirst ? "A" : "B", other = aFirst ? "B" : "A";
    // If A at 1 won, the player goes to -0.9, which is 0.1 from B and 1.9 from A.
    const float towardOther = aFirst ? -0.9f : 0.9f;
    Frames(5);
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    p->Stun("test", false);
    p->transform().SetPosition({towardOther, 0, 0});
    engine::Physics2D::SyncTransforms();
    Frames(2);
    EXPECT_TRUE(log.empty()) << "a stunned player keeps its target";
    p->HealStun("test", false);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{first + " cancel", other + " highlight"}));

    log.clear();
    // If the press starts on B, the jump to 0.9 makes A the nearest: B is cancelled, A is
    // highlighted and the release reaches neither.
    p->InteractionStart();
    p->transform().SetPosition({-towardOther, 0, 0});
    engine::Physics2D::SyncTransforms();
    Frames(2);
    p->InteractionEnd();
    EXPECT_EQ(log, (std::vector<std::string>{other + " press", other + " cancel", first + " highlight"}))
        << "no release on the object the press did not start on";
}

}  // namespace
}  // namespace game::player_test
