// The weapon base: its buff list, star rate, sell price, damage roll, keyed
// hiding, holder events, the attack pipeline, synchronised fields and save record.

#include <gtest/gtest.h>

#include "WeaponTestSupport.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkWriter.h"
#include "engine/render/Renderer.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "weapons/RangedWeaponKinds.h"

namespace game::weapon_test {
namespace {

using WeaponTest = WeaponWorld;

CountBuff* Add(Weapon& w, bool increase, bool refuse = false, float addCrit = 0, int* removedOut = nullptr) {
    auto b = std::make_unique<CountBuff>();
    b->IsWeaponIncreaseBuff = increase;
    b->refuse = refuse;
    b->addCrit = addCrit;
    b->removedOut = removedOut;
    CountBuff* raw = b.get();
    w.AddBuff(std::move(b));
    return raw;
}

TEST_F(WeaponTest, AtMostNineIncreaseBuffsTheNewestReplacingTheNinth) {
    Weapon* w = Make<Weapon>();
    Add(*w, false);  // never counted
    std::vector<CountBuff*> nine;
    int ninthRemoved = 0;
    for (int i = 0; i < 9; ++i) nine.push_back(Add(*w, true, false, 0, i == 8 ? &ninthRemoved : nullptr));
    ASSERT_EQ(w->GetIncreaseWeaponBuffs().size(), 9u);
    {
        engine::LogCapture log;
        CountBuff* tenth = Add(*w, true);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "出现异常,不可能出现超过9词缀的情况"), 1);
        EXPECT_EQ(ninthRemoved, 1) << "the ninth is taken off";
        auto inc = w->GetIncreaseWeaponBuffs();
        ASSERT_EQ(inc.size(), 9u);
        EXPECT_EQ(inc.back(), tenth);
        EXPECT_EQ(inc[7], nine[7]);
    }
    // A refused tenth still evicts one: eight are left.
    engine::LogCapture log;
    Add(*w, true, /*refuse=*/true);
    EXPECT_EQ(w->GetIncreaseWeaponBuffs().size(), 8u);
    EXPECT_EQ(w->buffs().size(), 9u);
}

TEST_F(WeaponTest, RemovingABuffThatIsNotThereUndoesNothing) {
    Weapon* w = Make<Weapon>();
    auto loose = std::make_unique<CountBuff>();
    loose->addCrit = 0.5f;
    CountBuff* held = Add(*w, false);
    held->addCrit = 0;
    EXPECT_FALSE(w->RemoveBuff(loose.get()));
    EXPECT_EQ(loose->removes, 0);
    EXPECT_FLOAT_EQ(w->critRate(), 0);
    EXPECT_TRUE(w->RemoveBuff(held));
    EXPECT_TRUE(w->buffs().empty());
}

TEST_F(WeaponTest, StarRateMovesDamageAlongTheTableAndBuffsAreRecast) {
    ASSERT_FLOAT_EQ(data->GetWeaponDefine("weapon_test_pistol")->Damage, 10);
    Weapon* w = Make<Weapon>([](Weapon& w) { w.SetDamage(10); });
    CountBuff* b = Add(*w, false, false, 0.2f);
    w->SetInitalStarRate(2);
    EXPECT_FLOAT_EQ(w->damage(), 12);
    EXPECT_EQ(b->removes, 1);
    EXPECT_EQ(b->casts, 2);
    EXPECT_NEAR(w->critRate(), 0.2f, 1e-6) << "taken back and cast again, not stacked";
    w->SetInitalStarRate(0);
    EXPECT_FLOAT_EQ(w->damage(), 10);
    w->SetInitalStarRate(4);
    const float at4 = w->damage();
    w->SetInitalStarRate(5);
    EXPECT_FLOAT_EQ(w->damage(), at4);

    w->SetInitalStarRate(1);
    w->SetStarRate(3);
    EXPECT_EQ(w->addStarRate(), 2);
    EXPECT_EQ(w->StarRate(), 3);
    w->price = 100;
    EXPECT_EQ(w->GetWeaponSellPrice(), 52) << "(100 + 1 x 30) x 0.4: stars from buffs do not count";
}

TEST_F(WeaponTest, AStarRateNeverGoesBelowZero) {
    Weapon* w = Make<Weapon>([](Weapon& w) { w.SetDamage(10); });
    w->SetInitalStarRate(-3);
    EXPECT_EQ(w->StarRate(), 0);
    EXPECT_FLOAT_EQ(w->damage(), 10) << "a negative star would have taken the top factor";
    w->SetInitalStarRate(2);
    w->SetStarRate(-1);
    EXPECT_EQ(w->StarRate(), 0);
    EXPECT_EQ(w->addStarRate(), -2) << "stars from buffs may be negative";
    w->SetInitalStarRate(1);
    EXPECT_EQ(w->StarRate(), 0) << "the total may not";
    EXPECT_FLOAT_EQ(w->damage(), 10);
}

TEST_F(WeaponTest, SellPriceCutsTowardZero) {
    struct Case {
        int price, star, sell;
    } cases[] = {{100, 2, 64}, {7, 0, 2}, {0, 0, 0}, {1, 3, 36}};
    Weapon* w = Make<Weapon>();
    for (const Case& c : cases) {
        w->price = c.price;
        w->SetInitalStarRate(c.star);
        EXPECT_EQ(w->GetWeaponSellPrice(), c.sell) << c.price << " at star " << c.star;
    }
}

TEST_F(WeaponTest, SellingTakesTheWeaponAwayThenDropsExactlyItsPrice) {
    Weapon* w = Make<Weapon>([](Weapon& w) { w.price = 100; }, {2, 3, 0});
    struct Probe {
        Weapon* w;
        std::vector<std::pair<int, bool>> drops;  // amount, weapon still active
        void On(CoinDropEvent& e) {
            drops.emplace_back(e.amount, w->gameObject().activeSelf());
            EXPECT_TRUE(e.isDropFixed);
            EXPECT_EQ(e.position, (engine::Vector3{2, 3, 0}));
        }
    } probe{w, {}};
    EventDispatcher::Instance().AddListener(&probe, &Probe::On);
    w->Sell();
    EventDispatcher::Instance().RemoveListener(&probe, &Probe::On);
    ASSERT_EQ(probe.drops.size(), 1u);
    EXPECT_EQ(probe.drops[0], (std::pair<int, bool>{40, false}));
}

TEST_F(WeaponTest, DamageRollStaysWithinTheFloatRatio) {
    Weapon* w = Make<Weapon>([](Weapon& w) { w.SetDamage(10); });
    float lo = 100, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float d = w->Damage();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GE(lo, 9);
    EXPECT_LE(hi, 11);
    EXPECT_LT(lo, 9.2f);
    EXPECT_GT(hi, 10.8f);
}

TEST_F(WeaponTest, HideKeysAndTheSetUpStateDecideWhatShows) {
    Weapon* w = Make<Weapon>([](Weapon& w) { w.gameObject().AddComponent<engine::LookRenderer>(); });
    ASSERT_TRUE(w->IsShown()) << "floor loot is visible";
    w->Take();
    w->Reset();
    EXPECT_FALSE(w->IsShown()) << "held but put away";
    w->Setup();
    EXPECT_TRUE(w->IsShown());
    w->Hide("Dead");
    w->Hide("ActiveItem");
    w->Show("Dead");
    EXPECT_FALSE(w->IsShown()) << "another key still holds";
    w->Show("ActiveItem");
    EXPECT_TRUE(w->IsShown());
    w->Reset();
    w->Hide("Dead");
    w->Show("Dead");
    EXPECT_FALSE(w->IsShown()) << "the last key released on a weapon not set up shows nothing";
    w->Setup();
    EXPECT_TRUE(w->IsShown());
    w->Drop();
    EXPECT_TRUE(w->IsShown());
}

TEST_F(WeaponTest, TakeDropsTheEarlierHoldersSubscribers) {
    Weapon* w = Make<Weapon>();
    int earlier = 0, later = 0;
    w->OnSetup.Connect([&] { ++earlier; });
    w->OnHide.Connect([&] { ++earlier; });
    w->Take();
    w->OnSetup.Connect([&] { ++later; });
    w->Setup();
    w->Hide("x");
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(WeaponTest, ABuffRemovingItselfAfterAnAttackLeavesTheOthersTheirTurn) {
    Weapon* w = Make<Weapon>();
    CountBuff* first = Add(*w, false);
    first->removeSelfAfterAttack = true;
    CountBuff* second = Add(*w, false);
    w->Attack(AttackInfo{});
    EXPECT_EQ(second->afters, 1);
    ASSERT_EQ(w->buffs().size(), 1u);
    EXPECT_EQ(w->buffs()[0].get(), second);
}

TEST_F(WeaponTest, AWeaponMayAttackInItsFirstFrameAndWaitsItsIntervalAfter) {
    auto* gun = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) { g.SetAttackInterval(0.5f); });
    Frames(1, 0.001);
    EXPECT_TRUE(gun->CanAttack());
    gun->Attack(AttackInfo{});
    EXPECT_FALSE(gun->CanAttack());
    Frames(30, 1.0 / 60);
    EXPECT_TRUE(gun->CanAttack());
}

TEST_F(WeaponTest, TheAnimatorPlaysAtTheAttackRateOnlyInAttack) {
    Weapon* w = Make<Weapon>([](Weapon& w) {
        auto* a = w.gameObject().AddComponent<engine::Animator>();
        a->controllerName = "weapon/weapon";
        w.SetAttackRateMultiple(1.5f);
    });
    Frames(1);
    ASSERT_TRUE(w->animator);
    EXPECT_FLOAT_EQ(w->animator->speed, 1);
    w->Attack(AttackInfo{});  // the base attack step sets the trigger
    Frames(2);
    ASSERT_TRUE(w->animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(w->animator->speed, 1.5f);
    Frames(30);
    EXPECT_FALSE(w->animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(w->animator->speed, 1);
}

TEST_F(WeaponTest, SyncedFieldsTravelInTheirOrderWithTheirBits) {
    Weapon* w = Make<Weapon>([](Weapon& w) {
        w.SetDamage(10);
        w.SetCritRate(0.1f);
        w.SetAttackInterval(0.3f);
        w.SetAttackRateMultiple(1.5f);
        w.SetRange(12);
    });
    w->SetInitalStarRate(1);
    w->SetStarRate(3);
    engine::NetworkWriter full, expect;
    w->OnSerialize(full, true);
    for (float f : {13.f, 0.1f, 0.3f, 1.5f, 12.f}) expect.WriteFloat(f);
    expect.WritePackedInt32(1);
    expect.WritePackedInt32(2);
    EXPECT_EQ(std::vector<uint8_t>(full.data().begin(), full.data().end()),
              std::vector<uint8_t>(expect.data().begin(), expect.data().end()))
        << "seven values, no mask";

    w->ClearAllDirtyBits();
    w->SetRange(12);  // the same value marks nothing
    EXPECT_EQ(w->dirtyBits(), 0u);
    w->SetRange(14);
    EXPECT_EQ(w->dirtyBits(), 16u);
    engine::NetworkWriter change, expectChange;
    w->OnSerialize(change, false);
    expectChange.WritePackedUInt64(16);
    expectChange.WriteFloat(14);
    EXPECT_EQ(std::vector<uint8_t>(change.data().begin(), change.data().end()),
              std::vector<uint8_t>(expectChange.data().begin(), expectChange.data().end()));
    w->ClearAllDirtyBits();
    w->SetStarRate(4);  // from star 3 to 4: the table damage moves too
    EXPECT_EQ(w->dirtyBits(), 64u | 1u);
}

}  // namespace
}  // namespace game::weapon_test
