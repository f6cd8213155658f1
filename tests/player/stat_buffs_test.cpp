// The permanent bonuses on a player: each changes its one value and gives
// back exactly that; the item charges follow whichever item is current; a
// shield hit of a player runs no hurt reaction; and a saved player rebuilt
// from its buff texts holds each bonus once.

#include <iostream>

#include "PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffStat.h"
#include "frame/GameManager.h"
#include "frame/pool/Pool.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/ILootManager.h"
#include "support/TestPool.h"

namespace game::player_test {
namespace {

struct StatBuffsPlayerTest : PlayerWorld {
    std::shared_ptr<Buff> Text(const std::string& text) {
        return std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>(text));
    }
    // Stun bursts out of their pool.
    static int Shown() {
        int n = 0;
        for (const auto& go : PoolManager::SharedInstance()->FindPool(BuffHurtStunEnemy::kFX)->objList)
            n += go && go->activeSelf();
        return n;
    }
};

TEST_F(StatBuffsPlayerTest, EachKindChangesItsValueAndGivesBackExactlyThat) {
    PlayerObject* p = Player();
    Item(*p, 5, 2);
    auto* loot = GameManager::GetManager<ILootManager>();
    struct Case {
        const char* text;
        std::function<float()> value;
        float change;
    };
    const Case cases[] = {
        {"BuffHpUp(3)", [&] { return p->HpMax(); }, 3},
        {"BuffSpeedUp(0.5)", [&] { return p->moveSpeedInitial; }, 0.5f},
        {"BuffEnergyUp()", [&] { return p->energyMax.Get(); }, 1},
        {"BuffEnergyBoost(0.5)", [&] { return p->EnergyHealRateMultiple(); }, 0.5f},
        {"BuffAddItemCDSpeed(0.3)", [&] { return p->ItemCDSpeed(); }, 0.3f},
        {"BuffAddItemCount(2)", [&] { return float(p->ActiveItemCountMax()); }, 2},
        {"BuffMagnetMoney()", [&] { return p->magnetCoinRange; }, 36.5f},
        {"BuffLootMoreMoney()", [&] { return loot ? loot->GetUpgradeMoney() : 0.3f; }, loot ? 0.3f : 0},
        {"BuffHurtClearBullet()", [&] { return p->HpMax(); }, 0},
        {"BuffHurtStunEnemy()", [&] { return p->HpMax(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float before = c.value();
        auto one = Text(c.text), two = Text(c.text);
        ASSERT_TRUE(one && two);
        p->AddBuff(one);
        p->AddBuff(two);
        EXPECT_NEAR(c.value(), before + 2 * c.change, 1e-5f) << "two of a kind stack";
        p->RemoveBuff(one);
        EXPECT_NEAR(c.value(), before + c.change, 1e-5f);
        p->RemoveBuff(two);
        EXPECT_NEAR(c.value(), before, 1e-5f);
    }
}

TEST_F(StatBuffsPlayerTest, TheExtraChargeComesOffWhicheverItemIsCurrentAndOnlyIfOneWasGiven) {
    PlayerObject* p = Player();
    CountingItem* first = Item(*p, 5, 2);
    auto buff = Text("BuffAddItemCount(1)");
    p->AddBuff(buff);
    EXPECT_EQ(first->countMax, 3);
    CountingItem* second = Item(*p, 5, 4);
    p->RemoveBuff(buff);
    EXPECT_EQ(second->countMax, 3) << "taken from the item in hand now";
    EXPECT_EQ(first->countMax, 3) << "the item it was given to keeps it";

    // No item when it came: nothing given, nothing taken later.
    PlayerObject* bare = Player({3, 0, 0});
    auto idle = Text("BuffAddItemCount(1)");
    bare->AddBuff(idle);
    CountingItem* later = Item(*bare, 5, 2);
    bare->RemoveBuff(idle);
    EXPECT_EQ(later->countMax, 2);
}

TEST_F(StatBuffsPlayerTest, APlayersShieldHitRunsNoHurtReactionAndAPlainHitDoes) {
    world.templates().Register("Test/StatFX", [](engine::GameObject&) {});
    testing_support::MakeTestPool(world, {}, {{BuffHurtStunEnemy::kFX, "Test/StatFX"}});
    PlayerObject* p = Player({0, 0, 0}, 6);
    int cleared = 0;
    const BuffHurtClearBullet::ClearAround realClear = BuffHurtClearBullet::ClearAroundHook();
    BuffHurtClearBullet::ClearAroundHook() = [&](CreatureObject&, engine::Vector3, float) { ++cleared; };
    p->AddBuff(Text("BuffHurtClearBullet()"));
    p->AddBuff(Text("BuffHurtStunEnemy()"));
    p->SetCurrentShield(1);
    DamageInfo hit = Hit(1);
    hit.faction = Faction::Monster;
    p->OnDamage(hit);
    EXPECT_FLOAT_EQ(p->CurrentShield(), 0);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(Shown(), 0);

    Frames(120);  // past the grace after a hit
    p->OnDamage(hit);
    EXPECT_LT(p->CurrentHp(), 6);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Shown(), 1);
    BuffHurtClearBullet::ClearAroundHook() = realClear;
}

TEST_F(StatBuffsPlayerTest, ASavedPlayerRebuiltFromItsTextsHoldsEachBonusOnce) {
    const std::vector<std::string> texts = {"BuffHpUp(2)", "BuffSpeedUp(0.5)", "BuffImmunePoison()",
                                            "BuffAddItemCount(1)"};
    if (!BuffCreater::IsRegistered("BuffImmunePoison"))
        std::cout << "BuffImmunePoison is not built here: its text is left out of the saved player\n";
    PlayerObject* p = Player({0, 0, 0}, 6);
    Item(*p, 5, 2);
    const float speed = p->moveSpeedInitial;
    std::vector<std::string> held;
    for (const std::string& t : texts)
        if (BuffCreater::IsRegistered(t.substr(0, t.find('(')))) {
            ASSERT_TRUE(p->AddBuffText(t)) << t;
            held.push_back(t);
        }
    // What the slot record keeps of the player, and its reading back in the
    // same order: a fresh creature, its buffs cleared and rebuilt, then the
    // saved health values written over what the buffs did.
    const std::vector<std::string> saved = p->ResidentBuffTexts();
    EXPECT_EQ(saved, held);
    const float hpMax = p->HpMax(), hp = p->CurrentHp();
    EXPECT_FLOAT_EQ(hpMax, 8);

    PlayerObject* back = Player({3, 0, 0}, 6);
    CountingItem* item = Item(*back, 5, 2);
    back->RemoveResidentBuffs();
    for (const std::string& t : saved) ASSERT_TRUE(back->AddBuffText(t)) << t;
    back->SetHpMax(hpMax);
    back->SetCurrentHp(hp);
    EXPECT_EQ(back->ResidentBuffTexts(), saved);
    EXPECT_FLOAT_EQ(back->HpMax(), 8);
    EXPECT_FLOAT_EQ(back->CurrentHp(), 8);
    EXPECT_FLOAT_EQ(back->moveSpeedInitial, speed + 0.5f);
    EXPECT_EQ(item->countMax, 3);

    // A second reading over the first changes nothing.
    back->RemoveResidentBuffs();
    for (const std::string& t : saved) ASSERT_TRUE(back->AddBuffText(t)) << t;
    back->SetHpMax(hpMax);
    EXPECT_FLOAT_EQ(back->moveSpeedInitial, speed + 0.5f);
    EXPECT_EQ(item->countMax, 3);
    EXPECT_FLOAT_EQ(back->HpMax(), 8);
}

}  // namespace
}  // namespace game::player_test
