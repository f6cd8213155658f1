// The on-hit weapon buffs: each kind, built from its text form, attaches
// the hit effect its level asks for, with the level's value.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WeaponTestSupport.h"
#include "creatures/BuffCreater.h"
#include "damage/Bullet.h"
#include "damage/DamageObject.h"
#include "weapons/HitEffects.h"
#include "weapons/WeaponBuffOnHit.h"

namespace game::weapon_test {
namespace {

// A buff is built from its text, given a level and cast on a weapon, then Shot makes a new bullet
// and passes it to OnDamageEntitySpawn, where the buff attaches its effect. Only reads that effect
// back from the bullet's effectList with its concrete type, so the rows can compare its fields.
// The first test walks the kinds with their level or text values, the second goes past the level
// table, and the third leaves the weapon out and then stacks two buffs on one. Damage is fixed at
// 10, so values derived from it can be worked out by hand.
struct OnHitBuffTest : WeaponWorld {
    // A fresh shot of 10 damage with the buff's effects on it.
    DamageObject* Shot(WeaponBuff& buff) {
        engine::GameObject* go = world.CreateGameObject("Shot");
        // The shot is a Bullet and not a plain DamageObject because the refraction row casts it
        // down to read remainRefractionTimes.
        auto* dmg = go->AddComponent<Bullet>();
        // Damage must be set before the buff sees the shot: the poison effect works out its tick
        // damage from it, 0.75 x 10 / 3 = 2.5 at level 2.
        dmg->damage = 10;
        buff.OnDamageEntitySpawn(dmg);
        return dmg;
    }
    template <class E>
    static E* Only(DamageObject* dmg) {
        // No effect, two effects or one of another type all give null, so a single ASSERT_TRUE in
        // a row checks both the count and the kind. The pointer belongs to effectList and lives no
        // longer than the entry there.
        if (dmg->effectList.size() != 1) return nullptr;
        return dynamic_cast<E*>(dmg->effectList[0].get());
    }
};

TEST_F(OnHitBuffTest, EachKindAttachesItsEffectWithItsLevelValues) {
    Weapon* w = Make<Weapon>();
    struct Row {
        const char* text;
        // 0 means that the level is left as the text form made it; other numbers overwrite it
        // before the cast.
        int level;
        // The checks return void because ASSERT_TRUE leaves its function with a bare return. A
        // failed assert thus ends only that row's check, and the loop goes on to the next row.
        std::function<void(DamageObject*)> check;
    };
    const std::vector<Row> rows = {
        {"WeaponBuffAoeAfterCrit", 2, [](DamageObject* d) {
             auto* e = Only<EffectAoeAfterCrit>(d);
             ASSERT_TRUE(e);
             EXPECT_FLOAT_EQ(e->damage, 5);
         }},
        {"WeaponBuffAutoTrack", 1, [](DamageObject* d) { EXPECT_TRUE(Only<EffectAutoTrack>(d)); }},
        {"WeaponBuffBulletPenetration", 3, [](DamageObject* d) {
             auto* e = Only<EffectBulletPenetration>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(e->level, 3);
         }},
        {"WeaponBuffBulletRefraction", 3, [](DamageObject* d) {
             ASSERT_TRUE(Only<EffectBulletRefraction>(d));
             EXPECT_EQ(Only<EffectBulletRefraction>(d)->value, 4);
             // The count has to reach the bullet's own counter as well as the effect, so both are
             // compared with 4.
             EXPECT_EQ(static_cast<Bullet*>(d)->remainRefractionTimes, 4);
         }},
        {"WeaponBuffCooldownSkillWhenHit", 3, [](DamageObject* d) {
             auto* e = Only<EffectCooldownSkillWhen>(d);
             ASSERT_TRUE(e);
             EXPECT_FLOAT_EQ(e->value, 0.4f);
             EXPECT_EQ(e->timing, Effect::Timing::OnHit);
         }},
        {"WeaponBuffCooldownSkillWhenHit_Emy(0.7)", 1, [](DamageObject* d) {
             ASSERT_TRUE(Only<EffectCooldownSkillWhen>(d));
             // A number in the text takes the place of the level value: 0.7 comes from the
             // parentheses, while the plain kind above reads 0.4 for level 3. Both kinds attach
             // the same effect class.
             EXPECT_FLOAT_EQ(Only<EffectCooldownSkillWhen>(d)->value, 0.7f);
         }},
        {"WeaponBuffDOTBurn(4)", 1, [](DamageObject* d) {
             ASSERT_TRUE(Only<EffectDOTBurn>(d));
             EXPECT_EQ(Only<EffectDOTBurn>(d)->tick, 4);
         }},
        {"WeaponBuffDOTPoison", 2, [](DamageObject* d) {
             auto* e = Only<EffectDOTPoison>(d);
             ASSERT_TRUE(e);
             EXPECT_TRUE(e->isEffectOnlyCrit);
             EXPECT_FLOAT_EQ(e->tickDamage, 2.5f) << "0.75 x 10 over 3 ticks";
             EXPECT_EQ(e->tick, 3);
         }},
        {"WeaponBuffDOTPoison(false,3)", 0, [](DamageObject* d) {
             auto* e = Only<EffectDOTPoison>(d);
             ASSERT_TRUE(e);
             // The first argument switches off the critical-only flag, which the form without
             // arguments above leaves on.
             EXPECT_FALSE(e->isEffectOnlyCrit);
             EXPECT_FLOAT_EQ(e->tickDamage, 5);
         }},
        {"WeaponBuffDistanceAddDamageForce", 1, [](DamageObject* d) { EXPECT_TRUE(Only<EffectDistanceAddDamageForce>(d)); }},
        {"WeaponBuffDropCoinWhenHit", 1, [](DamageObject* d) {
             auto* e = Only<EffectDropCoinWhen>(d);
             ASSERT_TRUE(e);
             // The hit and kill kinds share one effect class and differ only in the coin range and
             // the timing, so the timing is part of the comparison.
             EXPECT_EQ(std::make_tuple(e->minCoin, e->maxCoin, e->timing), std::make_tuple(1, 3, Effect::Timing::OnHit));
         }},
        {"WeaponBuffDropCoinWhenKill", 1, [](DamageObject* d) {
             auto* e = Only<EffectDropCoinWhen>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_tuple(e->minCoin, e->maxCoin, e->timing), std::make_tuple(2, 4, Effect::Timing::OnKill));
         }},
        {"WeaponBuffEmitWhenHit", 1, [](DamageObject* d) { EXPECT_TRUE(Only<EffectEmitWhenHit>(d)); }},
        {"WeaponBuffEnchantWhenHit", 2, [](DamageObject* d) {
             auto* e = Only<EffectEnchantWhen>(d);
             ASSERT_TRUE(e);
             // Tuples compare floats exactly, without the tolerance of EXPECT_FLOAT_EQ. That holds
             // here as long as the value is stored as the same float literal and not computed.
             EXPECT_EQ(std::make_tuple(e->probability, e->duration, e->coolDown), std::make_tuple(0.35f, 5.f, 5.f));
         }},
        {"WeaponBuffFreeze(-20,3)", 1, [](DamageObject* d) {
             auto* e = Only<EffectFreeze>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_pair(e->slowDownRatio, e->duration), std::make_pair(-20.f, 3.f));
         }},
        {"WeaponBuffGetShieldWhenKill(0.1,2)", 0, [](DamageObject* d) {
             auto* e = Only<EffectGetShieldWhenKill>(d);
             ASSERT_TRUE(e);
             EXPECT_FLOAT_EQ(e->probability, 0.1f);
             EXPECT_EQ(e->value, 2);
         }},
        {"WeaponBuffGetShieldWhenKill", 0, [](DamageObject* d) {
             auto* e = Only<EffectGetShieldWhenKill>(d);
             ASSERT_TRUE(e);
             // Without arguments the kind falls back to 0.05 and 1, where the row above passes 0.1
             // and 2.
             EXPECT_FLOAT_EQ(e->probability, 0.05f);
             EXPECT_EQ(e->value, 1);
         }},
        {"WeaponBuffHealHpAppleMan(0.3,2)", 1, [](DamageObject* d) {
             auto* e = Only<EffectHealHpWhenKill>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_pair(e->probability, e->value), std::make_pair(0.3f, 2.f));
         }},
        {"WeaponBuffHealHpWhenKill", 3, [](DamageObject* d) {
             auto* e = Only<EffectHealHpWhenKill>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_pair(e->probability, e->value), std::make_pair(0.2f, 1.f));
         }},
        {"WeaponBuffReboundBullet", 2, [](DamageObject* d) {
             ASSERT_TRUE(Only<EffectReboundBullet>(d));
             EXPECT_EQ(Only<EffectReboundBullet>(d)->level, 2);
         }},
        {"WeaponBuffSaveMoney", 1, [](DamageObject* d) { EXPECT_TRUE(Only<EffectSaveMoney>(d)); }},
        {"WeaponBuffSlowDown", 1, [](DamageObject* d) {
             auto* e = Only<EffectSlowDown>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_pair(e->probability, e->duration), std::make_pair(0.25f, 5.f));
         }},
        {"WeaponBuffStunWhenHit", 3, [](DamageObject* d) {
             auto* e = Only<EffectStunWhen>(d);
             ASSERT_TRUE(e);
             EXPECT_EQ(std::make_tuple(e->probability, e->duration, e->coolDown), std::make_tuple(0.45f, 2.f, 3.f));
         }},
        {"WeaponBuffStunWhenHit_Normal(0.5,1,4)", 1, [](DamageObject* d) {
             auto* e = Only<EffectStunWhen>(d);
             ASSERT_TRUE(e);
             // The three arguments land in the order probability, duration, cooldown; a swap would
             // show because all three differ.
             EXPECT_EQ(std::make_tuple(e->probability, e->duration, e->coolDown), std::make_tuple(0.5f, 1.f, 4.f));
         }},
    };
    for (const Row& row : rows) {
        // The checks run inside lambdas, so the trace is what ties a failure to the buff text it
        // came from.
        SCOPED_TRACE(row.text);
        auto buff = BuffCreater::GetBuff<WeaponBuff>(row.text);
        // This assert is in the test body, so a text that builds no buff ends the whole test,
        // unlike a failed check inside a row.
        ASSERT_TRUE(buff);
        if (row.level) buff->Level = row.level;
        // The buff is cast directly and not handed to AddBuff, so it stays out of the weapon's
        // list and the local pointer keeps ownership until the row ends.
        buff->OnCast(w);
        row.check(Shot(*buff));
    }
}

TEST_F(OnHitBuffTest, LevelsOutsideOneToThreeGiveNothingToWorkWith) {
    struct Row {
        const char* text;
        // Some of the fields are whole numbers and some are floats; float is the common type that
        // lets one comparison serve them all.
        std::function<float(DamageObject*)> value;
    };
    const std::vector<Row> rows = {
        {"WeaponBuffAoeAfterCrit", [](DamageObject* d) { return Only<EffectAoeAfterCrit>(d)->damage; }},
        {"WeaponBuffBulletRefraction", [](DamageObject* d) { return float(Only<EffectBulletRefraction>(d)->value); }},
        {"WeaponBuffDOTPoison", [](DamageObject* d) { return Only<EffectDOTPoison>(d)->tickDamage; }},
        {"WeaponBuffGetShieldWhenKill", [](DamageObject* d) { return float(Only<EffectGetShieldWhenKill>(d)->value); }},
        {"WeaponBuffSlowDown", [](DamageObject* d) { return Only<EffectSlowDown>(d)->probability; }},
        {"WeaponBuffStunWhenHit", [](DamageObject* d) { return Only<EffectStunWhen>(d)->probability; }},
    };
    for (const Row& row : rows) {
        auto buff = BuffCreater::GetBuff<WeaponBuff>(row.text);
        ASSERT_TRUE(buff) << row.text;
        // Level 4 is one past the table. The effect must still be attached, since the readers
        // dereference what Only returns, but its value has to be 0 and not a read beyond the last
        // entry.
        buff->Level = 4;
        EXPECT_FLOAT_EQ(row.value(Shot(*buff)), 0) << row.text;
    }
}

TEST_F(OnHitBuffTest, EmitterBuffsWorkWithoutAWeaponAndCardsStackInListOrder) {
    // No OnCast follows, so the buff has no weapon when the shot spawns. The effect must still be
    // made, with ID 0 for want of a holder.
    auto slow = BuffCreater::GetBuff<WeaponBuff>("WeaponBuffSlowDown(5,3)");
    ASSERT_TRUE(slow);
    auto* e = Only<EffectSlowDown>(Shot(*slow));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ID, 0);
    // The text form is certain to slow: probability is 1, where the plain form at level 1 has
    // 0.25. The 5 in the text becomes the duration.
    EXPECT_FLOAT_EQ(e->probability, 1);
    EXPECT_FLOAT_EQ(e->duration, 5);

    // The owner is set in the setup step, before the buffs are added, so that the burn can pick up
    // 42 as its ID.
    Weapon* w = Make<Weapon>([](Weapon& w) { w.ownerID = 42; });
    w->AddBuff(BuffCreater::GetBuff<WeaponBuff>("WeaponBuffDOTBurn(2)"));
    w->AddBuff(BuffCreater::GetBuff<WeaponBuff>("WeaponBuffSaveMoney"));
    engine::GameObject* go = world.CreateGameObject("Shot");
    auto* dmg = go->AddComponent<DamageObject>();
    // The hooks are called in list order, so the buff added first attaches first: the burn lands
    // at index 0 and the money effect at index 1.
    for (auto& b : w->buffs()) b->OnDamageEntitySpawn(dmg);
    ASSERT_EQ(dmg->effectList.size(), 2u);
    auto* burn = dynamic_cast<EffectDOTBurn*>(dmg->effectList[0].get());
    ASSERT_TRUE(burn);
    EXPECT_EQ(burn->ID, 42) << "the holder's ID goes to the burn";
    EXPECT_TRUE(dynamic_cast<EffectSaveMoney*>(dmg->effectList[1].get()));
}

}  // namespace
}  // namespace game::weapon_test
