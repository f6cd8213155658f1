// Hit effects: the numbers each kind works with (distance fall-off, coin
// draws, chances by timing, penetration by level) and the creature buffs
// they hand on, read back as text forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "creatures/Buff.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffEnchant.h"
#include "creatures/BuffSpeed.h"
#include "creatures/BuffStun.h"
#include "creatures/BuffSaveMoney.h"
#include "creatures/BuffDOT.h"
#include "damage/DamageFixture.h"
#include "engine/core/Log.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "weapons/HitEffects.h"

namespace damage_test {
namespace {

// Stands in for a creature buff kind the creatures folder has not built yet:
// it keeps its arguments so the test reads them back in its text form.
template <int N, class... P>
struct StandIn : Buff {
    std::vector<BuffValue> args;
    std::vector<BuffValue> GetSerializeVarArray() const override { return args; }
    static std::unique_ptr<StandIn> Make(P... p) {
        auto b = std::make_unique<StandIn>();
        b->args = {BuffValue(p)...};
        return b;
    }
};
// N keeps kinds with equal argument types apart. Freeze, stun and enchant all take two floats;
// without N they would share one type and one static registration, and only the first name would
// be registered.
template <int N, class... P>
void StandInFor(const char* name) {
    if (BuffCreater::IsRegistered(name)) return;  // the real kind is there
    // Static, so the kind is registered once and stays registered, however many tests pass through
    // SetUp.
    static BuffConstructor<StandIn<N, P...>, P...> reg(name);
}

void RegisterStandIns() {
    StandInFor<3, float, float>("BuffFreeze");
    StandInFor<4, float, float>("BuffStun");
    StandInFor<5, float>("BuffSlowDown");
    StandInFor<6, float, float>("BuffEnchant");
    StandInFor<7, int>("BuffSaveMoney");
    StandInFor<8, float>("BuffStop");
}

class HitEffectTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        RegisterStandIns();
    }
    // The buffs the creature holds, by ID, in their text forms with the
    // arguments they were built with (the control kinds write none, so
    // their fields tell).
    static std::vector<std::string> Held(const CreatureObject& c) {
        std::vector<std::string> out;
        // The number after # is the buff's ID, so "BuffSlowDown(5)#9" is a slow-down of 5 carrying
        // ID 9. The entries follow the order of buffList.
        for (const CreatureObject::BuffPtr& b : c.buffList) out.push_back(Built(*b) + "#" + std::to_string(b->ID));
        return out;
    }
    static std::string Built(const Buff& b) {
        const std::string_view name = BuffCreater::NameOf(b);
        // duration holds the whole time, so the second argument is what remains after the effect:
        // a stun built with (2,3) has effectDuration 2 and duration 5, and 5 - 2 gives back the 3.
        if (auto* s = dynamic_cast<const TimedStunBuff*>(&b))
            return WriteBuffText(name, {s->effectDuration, s->duration - s->effectDuration});
        if (auto* e = dynamic_cast<const BuffEnchant*>(&b))
            return WriteBuffText(name, {e->effectDuration, e->duration - e->effectDuration});
        if (auto* f = dynamic_cast<const BuffFreeze*>(&b)) return WriteBuffText(name, {f->changePercent, f->duration});
        if (dynamic_cast<const BuffSlowDown*>(&b) || dynamic_cast<const BuffStop*>(&b))
            return WriteBuffText(name, {b.duration});
        return b.Serialize().get<std::string>();
    }
    // Only the crit flag varies. Whether a hit killed is not set here; the tests decide that on
    // the target with SetAlive.
    DamageInfo Hit(bool crit) {
        DamageInfo i;
        i.isCrit = crit;
        i.damage = 10;
        return i;
    }
};

}  // namespace
}  // namespace damage_test

namespace damage_test {
namespace {

TEST_F(HitEffectTest, DistanceFallOffCutsDamageAndForceAndCompoundsAcrossTargets) {
    struct Case {
        float distance, factor;
    };
    // 0.5 and 1 share a factor, and so do 10 and 20, which checks that the fall-off is level at
    // close range and stays at zero far out instead of going negative.
    for (Case c : std::vector<Case>{{0.5f, 0.9f}, {1, 0.9f}, {2, 0.4f}, {4, 0.15f}, {10, 0}, {20, 0}})
        EXPECT_NEAR(EffectDistanceAddDamageForce::Factor(c.distance), c.factor, 1e-6) << c.distance;

    auto* far = MakeTarget({4, 0}, Faction::Monster, 100);
    auto* near = MakeTarget({2, 0}, Faction::Monster, 101);
    auto* dmg = MakeDamage({0, 0}, Faction::Player, 1, 10);
    dmg->forceVector = {10, 0};
    EffectDistanceAddDamageForce effect({0, 0, 0});
    // The effect changes the damage object itself, so each target gets what the earlier ones left.
    // At distance 4 the factor is 0.15: 10 * 0.15 = 1.5, for damage and force alike. The target at
    // distance 2 then gets 1.5 * 0.4 = 0.6.
    effect.OnDamageBefore(*dmg, *far);
    EXPECT_NEAR(dmg->damage, 1.5f, 1e-5);
    EXPECT_NEAR(dmg->forceVector.x, 1.5f, 1e-5);
    effect.OnDamageBefore(*dmg, *near);
    EXPECT_NEAR(dmg->damage, 0.6f, 1e-5) << "a further x0.4 of what was left";
}

TEST_F(HitEffectTest, CoinsAreDrawnFromMinUpToMaxAtTheAttackerOnTheirTiming) {
    auto* attacker = MakeTarget({7, 3}, Faction::Player, 1);
    auto* victim = MakeTarget({0, 0}, Faction::Monster, 100);
    auto* dmg = MakeDamage({0, 0});
    std::vector<CoinDropEvent> drops;
    struct Listener {
        // Points at the test's own vector, so the events can be read, and cleared between the
        // steps, from outside the listener.
        std::vector<CoinDropEvent>* out;
        void On(CoinDropEvent& e) { out->push_back(e); }
    } listener{&drops};
    auto sub = EventDispatcher::Instance().AddListener(&listener, &Listener::On);

    // Minimum 2 and maximum 4, where the maximum itself is never drawn: only 2 and 3 may appear.
    EffectDropCoinWhen onKill(attacker, 2, 4, Effect::Timing::OnKill);
    onKill.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_TRUE(drops.empty()) << "the hit did not kill";
    victim->SetAlive(false);
    // Enough draws to see both amounts: if they are equally likely, the chance that 40 draws miss
    // one of them is 2 / 2^40.
    for (int i = 0; i < 40; ++i) onKill.OnDamageAfter(*dmg, *victim, Hit(false));
    ASSERT_EQ(drops.size(), 40u);
    std::set<int> amounts;
    for (const auto& e : drops) {
        amounts.insert(e.amount);
        // Attacker and victim stand apart, at (7,3) and (0,0), so this can tell whose position was
        // used.
        EXPECT_EQ(e.position, attacker->transform().position()) << "coins fall at the attacker";
    }
    EXPECT_EQ(amounts, (std::set<int>{2, 3}));

    drops.clear();
    EffectDropCoinWhen onHit(attacker, 1, 3, Effect::Timing::OnHit);
    EffectDropCoinWhen onCrit(attacker, 1, 3, Effect::Timing::OnCrit);
    // The victim lives again, so the drop below comes from the hit timing and not from a kill.
    victim->SetAlive(true);
    onHit.OnDamageAfter(*dmg, *victim, Hit(false));
    onCrit.OnDamageAfter(*dmg, *victim, Hit(true));
    EXPECT_EQ(drops.size(), 1u) << "OnCrit drops nothing";
    victim->isMinoin = true;
    onHit.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_EQ(drops.size(), 1u) << "a minion drops nothing";
    // The dispatcher is shared and outlives this test, while the listener is a local, so it must
    // be taken off before the function returns.
    EventDispatcher::Instance().RemoveListener(&listener, &Listener::On);
}

TEST_F(HitEffectTest, ChancesHonourTheirTimingAndOnlyTheLivingAreStunned) {
    auto* victim = MakeTarget({0, 0});
    auto* dmg = MakeDamage({0, 0});
    // The first argument is the chance. The test uses only 1 and 0, so no result depends on luck;
    // 2 and 3 are the arguments passed on to the buff.
    EffectStunWhen onCrit(1, 2, 3, Effect::Timing::OnCrit);
    onCrit.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_TRUE(Held(*victim).empty()) << "a normal hit never stuns on OnCrit";
    onCrit.OnDamageAfter(*dmg, *victim, Hit(true));
    EXPECT_EQ(Held(*victim), (std::vector<std::string>{"BuffStun(2,3)#0"}));

    auto* other = MakeTarget({3, 0}, Faction::Monster, 101);
    EffectStunWhen onKill(1, 2, 3, Effect::Timing::OnKill);
    EffectEnchantWhen never(0, 5, 5, Effect::Timing::OnHit);
    // The target is alive, so even a critical hit doesn't meet the kill timing, while the other
    // effect has the right timing but a chance of 0.
    onKill.OnDamageAfter(*dmg, *other, Hit(true));
    never.OnDamageAfter(*dmg, *other, Hit(true));
    EXPECT_TRUE(Held(*other).empty());
    EffectEnchantWhen always(1, 5, 5, Effect::Timing::OnHit);
    always.OnDamageAfter(*dmg, *other, Hit(false));
    EXPECT_EQ(Held(*other), (std::vector<std::string>{"BuffEnchant(5,5)#0"}));
}

TEST_F(HitEffectTest, BuffsCarryTheirArgumentsAndTheAttackersID) {
    auto* victim = MakeTarget({0, 0});
    auto* dmg = MakeDamage({0, 0});
    // The arguments are the attacker's ID, the crit-only flag, the damage of a tick and the tick
    // count; the checks below find the ID and both tick values on the buff.
    EffectDOTPoison critOnly(7, true, 2.5f, 3);
    critOnly.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_TRUE(Held(*victim).empty());
    critOnly.OnDamageAfter(*dmg, *victim, Hit(true));
    auto* poison = victim->GetBuff<BuffDOTPoison>();
    ASSERT_TRUE(poison);
    EXPECT_FLOAT_EQ(poison->tickDamage, 2.5f);
    EXPECT_EQ(poison->tick, 3);
    EXPECT_EQ(poison->ID, 7);
    // Poison and later burn are taken off again, so the list compared further down holds just the
    // three buffs added after them.
    victim->RemoveBuff(poison);
    EffectDOTBurn(7, 4).OnDamageAfter(*dmg, *victim, Hit(false));
    auto* burn = victim->GetBuff<BuffDOTBurn>();
    ASSERT_TRUE(burn);
    EXPECT_EQ(burn->tick, 4);
    EXPECT_EQ(burn->ID, 7);
    victim->RemoveBuff(burn);
    // The effects here are temporaries that are gone after the statement; the buffs they gave must
    // hold their own values.
    EffectSlowDown(9, 5).OnDamageAfter(*dmg, *victim, Hit(false));
    EffectStop(1.5f).OnDamageAfter(*dmg, *victim, Hit(false));
    EffectSaveMoney().OnDamageBefore(*dmg, *victim);
    auto held = Held(*victim);
    // Sorted as text, so the comparison doesn't depend on the order in which the creature keeps
    // its buffs. Only the slow-down was given an ID; the other two report 0.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"BuffSaveMoney()#0", "BuffSlowDown(5)#9", "BuffStop(1.5)#0"}));
    // A second hit must add to the buff already held instead of adding another: one coin for each
    // hit makes 2.
    EffectSaveMoney().OnDamageBefore(*dmg, *victim);
    const BuffSaveMoney* coins = victim->GetBuff<BuffSaveMoney>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->coin, 2) << "a coin a hit, in the one buff (it writes no argument)";
}

TEST_F(HitEffectTest, FreezeLandsBeforeThePlayersDamageCapAndEvenOnAHitOfNothing) {
    auto* player = MakeTarget({0, 0}, Faction::Player, 1);
    auto* dmg = MakeDamage({0, 0}, Faction::Monster, 100, 10);
    dmg->AddEffect(std::make_shared<EffectFreeze>(-30.f, 2.f));
    // Goes through the whole hit and not a single hook, so the order of effects, cap and damage is
    // tested too. The damage of 10 arrives as 2, yet the freeze is there in full.
    dmg->DetectDamage(HurtBox(player));
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_FLOAT_EQ(player->hits[0].damage, 2) << "a player takes at most 2";
    EXPECT_EQ(Held(*player), (std::vector<std::string>{"BuffFreeze(-30,2)#0"}));

    auto* monster = MakeTarget({5, 0}, Faction::Monster, 102);
    auto* nothing = MakeDamage({5, 0}, Faction::Player, 1, 0);
    nothing->AddEffect(std::make_shared<EffectFreeze>(-30.f, 2.f));
    // The second effect acts after a hit. With 0 damage no hit is recorded, so the freeze is the
    // only buff the monster gets.
    nothing->AddEffect(std::make_shared<EffectStop>(1.f));
    nothing->DetectDamage(HurtBox(monster));
    EXPECT_TRUE(monster->hits.empty());
    EXPECT_EQ(Held(*monster), (std::vector<std::string>{"BuffFreeze(-30,2)#0"})) << "no after-hit effect on 0 damage";
}

TEST_F(HitEffectTest, BulletAndSwingSetUpsByLevel) {
    auto* victim = MakeTarget({0, 0});
    struct Case {
        int level;
        bool crit, penetration, power;
    };
    // Level 1 lets a bullet through only on a critical hit, level 2 on a normal one as well, and
    // level 3 adds the power penetration.
    for (Case c : std::vector<Case>{{1, false, false, false},
                                    {1, true, true, false},
                                    {2, false, true, false},
                                    {3, false, true, true}}) {
        // A new bullet for each case, because the effect sets flags on the bullet that would carry
        // over into the next one.
        Bullet* b = MakeBullet({9, 9});
        EffectBulletPenetration(c.level).OnDamageAfter(*b, *victim, Hit(c.crit));
        EXPECT_EQ(b->isPenetration, c.penetration) << c.level << c.crit;
        EXPECT_EQ(b->isPowerPenetration, c.power) << c.level;
    }
    Bullet* b = MakeBullet({9, 9});
    b->remainRefractionTimes = 1;
    // Adding the effect is enough, no hit is needed, and the refractions add up: 1 + 4 = 5.
    b->AddEffect(std::make_shared<EffectBulletRefraction>(4));
    EXPECT_EQ(b->remainRefractionTimes, 5);

    auto* swing = MakeDamage<MeleeDamage>({9, 9});
    swing->SetReboundBulletLevel(2);
    // The swing keeps the higher of its own level and the effect's: 2 against 1 stays 2, while 3
    // raises it.
    swing->AddEffect(std::make_shared<EffectReboundBullet>(1));
    EXPECT_EQ(swing->ReboundBulletLevel(), 2) << "never lowered";
    swing->AddEffect(std::make_shared<EffectReboundBullet>(3));
    EXPECT_EQ(swing->ReboundBulletLevel(), 3);
}

TEST_F(HitEffectTest, ShieldAndHealComeOnlyWithAKill) {
    // Gives the attacker a maximum of 5, so that a shield of 4 has room for just one more point.
    struct Shielded : Target {
        float ShieldMax() const override { return 5; }
    };
    auto* attacker = MakeTarget<Shielded>({0, 0}, Faction::Player, 1);
    auto* victim = MakeTarget({3, 0}, Faction::Monster, 100);
    auto* dmg = MakeDamage({3, 0});
    attacker->SetCurrentShield(4);
    EffectGetShieldWhenKill shield(attacker, 1, 2);
    shield.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_FLOAT_EQ(attacker->CurrentShield(), 4) << "alive: no shield";
    victim->SetAlive(false);
    // A gain of 2 on a shield of 4 would make 6, so the maximum of 5 is what decides the result.
    shield.OnDamageAfter(*dmg, *victim, Hit(false));
    EXPECT_FLOAT_EQ(attacker->CurrentShield(), 5) << "capped at the maximum";

    // Chance 1 and a dead victim rule out the other reasons for doing nothing. There is no value
    // to compare: the test passes if the call returns.
    EffectHealHpWhenKill noWeapon(nullptr, 1, 3);
    noWeapon.OnDamageAfter(*dmg, *victim, Hit(false));  // a dropped weapon heals nobody, and does not crash
}

}  // namespace
}  // namespace damage_test
