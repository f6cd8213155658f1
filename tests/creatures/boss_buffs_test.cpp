// The two buffs of a boss fight: the no-hit marker leaves at the first
// damage call, whatever becomes of the damage; the weak buff reaches only
// bosses, starts their weak status at every offer and is never held.

#include "CreatureTestSupport.h"
#include "creatures/BuffBossFight.h"
#include "creatures/BuffCreater.h"
#include "creatures/IBossWeakStatus.h"
#include "engine/render/Renderer.h"

namespace game::creaturetest {
namespace {

// A boss as the weak buff sees it.
struct WeakBoss : CreatureObject, IBossWeakStatus {
    int entered = 0;
    bool IsBoss() const override { return true; }
    bool IsWeak() const override { return entered > 0; }
    void EnterWeakStatus() override { ++entered; }
};

using BossBuffsTest = CreatureTest;

TEST_F(BossBuffsTest, TheNoHitMarkerLeavesAtTheFirstDamageCallEvenAnAbsorbedOne) {
    struct Case {
        const char* what;
        std::function<void(CreatureObject&)> prepare;
        float damage;
    };
    const Case cases[] = {
        {"a plain hit", [](CreatureObject&) {}, 1},
        {"a hit immunity absorbs", [](CreatureObject& c) { c.SetCanNotBeHurt("test"); }, 1},
        {"a hit of no damage", [](CreatureObject&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureObject* player = Creature(Faction::Player);
        c.prepare(*player);
        auto buff = BuffCreater::GetBuff<Buff>("BuffBossWithoutBeHurt()");
        ASSERT_NE(buff, nullptr) << "registered with the buff reader";
        player->AddBuff(std::shared_ptr<Buff>(std::move(buff)));
        ASSERT_TRUE(player->ContainBuff<BuffBossWithoutBeHurt>());
        const float hp = player->CurrentHp();
        DamageInfo info;
        info.faction = Faction::Monster;
        info.damage = c.damage;
        player->OnDamage(info);
        EXPECT_FALSE(player->ContainBuff<BuffBossWithoutBeHurt>());
        EXPECT_EQ(player->OnBeDamage.size(), 0u) << "no listener left behind";
        player->OnDamage(info);  // a second hit finds nothing to remove
        EXPECT_LE(player->CurrentHp(), hp);
    }
}

TEST_F(BossBuffsTest, TheWeakBuffStartsABosssWeakStatusAtEveryOfferAndIsNeverHeld) {
    engine::GameObject* go = world.CreateGameObject("Boss");
    go->AddComponent<engine::LookRenderer>();
    auto* boss = go->AddComponent<WeakBoss>();
    boss->SetFaction(Faction::Monster);
    boss->Init();
    for (int offer = 1; offer <= 2; ++offer) {
        boss->AddBuff(std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>("BuffBossWeak()")));
        EXPECT_EQ(boss->entered, offer);
        EXPECT_FALSE(boss->ContainBuff<BuffBossWeak>());
    }

    CreatureObject* common = Creature(Faction::Monster);
    auto weak = std::make_shared<BuffBossWeak>();
    common->AddBuff(weak);
    EXPECT_TRUE(common->buffList.empty());
    EXPECT_EQ(weak->boss, nullptr) << "a creature that is no boss is left alone";
}

}  // namespace
}  // namespace game::creaturetest
