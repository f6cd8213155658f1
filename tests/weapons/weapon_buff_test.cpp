// The weapon buffs that change the weapon's own values: their level tables,
// what each cast adds and each removal takes back, star changes, and the
// critical shot after a level-3 reload.

#include <gtest/gtest.h>

#include <vector>

#include "WeaponTestSupport.h"
#include "creatures/BuffCreater.h"
#include "damage/DamageObject.h"
#include "weapons/HitEffects.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeaponKinds.h"
#include "weapons/WeaponBuffValueKinds.h"

namespace game::weapon_test {
namespace {

// Two rows: a light weapon (force 1, range 2) and a heavy one (force 10).
std::unique_ptr<Config> BuffTable() {
    // The rows are written as table bytes and read back by Config::Load, so the tests use a config
    // that went through the loader. The header comes before the records.
    TableWriter w;
    w.Header();
    WeaponDefine light;
    light.ID = 1;
    light.Key = "weapon_test_pistol";
    light.Damage = 10;
    light.Force = 1;
    light.Range = 2;
    light.Prefab = "test_pistol";
    // The copy is taken after the light row is filled, so the two rows differ only in ID, key and
    // force.
    WeaponDefine heavy = light;
    heavy.ID = 2;
    heavy.Key = "weapon_test_heavy";
    heavy.Force = 10;
    w.Record(4, light);
    w.Record(4, heavy);
    return Config::Load(w.bytes());
}

struct WeaponBuffTest : WeaponWorld {
    // The config is replaced in the constructor, before a test body makes its first weapon, so
    // buffs that look up a weapon's row find these two.
    WeaponBuffTest() { data->config = BuffTable(); }

    // Adds a buff of the given kind and level and returns a plain pointer to it. The weapon owns
    // the buff, so the pointer must not be used after RemoveBuff.
    template <class B>
    B* Put(Weapon& w, int level) {
        auto b = std::make_unique<B>();
        // The level is set before AddBuff because the cast reads it to decide how much to add.
        b->Level = level;
        B* raw = b.get();
        w.AddBuff(std::move(b));
        return raw;
    }
};

TEST_F(WeaponBuffTest, RatioKindsReadTheirLevelTableAndNothingOutsideIt) {
    struct Row {
        const char* kind;
        std::array<float, 3> values;
    };
    const std::vector<Row> rows = {
        {"WeaponBuffAddAttackFrequency", {0.1f, 0.3f, 0.6f}}, {"WeaponBuffAddCritDamage", {0.3f, 0.7f, 1.4f}},
        {"WeaponBuffAddCritRate", {0.25f, 0.4f, 0.5f}},       {"WeaponBuffAddDamage", {0.1f, 0.3f, 0.6f}},
        {"WeaponBuffAddForce", {0.3f, 0.6f, 1.0f}},           {"WeaponBuffAddMagazineCapacity", {0.3f, 0.6f, 1.0f}},
        {"WeaponBuffAddRange", {0.3f, 0.6f, 1.0f}},           {"WeaponBuffAddReloadRate", {0.3f, 0.5f, 0.7f}},
    };
    for (const Row& row : rows) {
        auto buff = BuffCreater::GetBuff<WeaponBuff>(row.kind);
        ASSERT_TRUE(buff) << row.kind << " is built by name";
        auto* ratio = dynamic_cast<RatioWeaponBuff*>(buff.get());
        ASSERT_TRUE(ratio) << row.kind;
        // A text without arguments starts at level 1.
        EXPECT_EQ(buff->Level, 1);
        for (int level : {0, 1, 2, 3, 4}) {
            buff->Level = level;
            // Levels count from 1 and the array from 0. The range test keeps levels 0 and 4 from
            // indexing outside the three values and expects 0 for them.
            const float want = level >= 1 && level <= 3 ? row.values[size_t(level - 1)] : 0.f;
            EXPECT_FLOAT_EQ(ratio->GetRatio(), want) << row.kind << " level " << level;
        }
    }
    WeaponBuffIncreaseAccuracy acc;
    std::vector<int> got;
    for (int level : {0, 1, 2, 3, 4}) {
        acc.Level = level;
        got.push_back(acc.GetValue());
    }
    EXPECT_EQ(got, (std::vector<int>{0, 20, 1000, 1000, 0}));
}

// Level 2 adds 0.3 of the table damage: 10 + 3 = 13. At star 2 the table damage is 12, so the
// share becomes 3.6 and the total 15.6.
TEST_F(WeaponBuffTest, DamageFollowsTheTableDamageOfTheCurrentStar) {
    Weapon* w = Make<Weapon>([](Weapon& w) { w.SetDamage(10); });
    ASSERT_FLOAT_EQ(w->GetWeaponOriginalDamage(), 10);
    auto* b = Put<WeaponBuffAddDamage>(*w, 2);
    EXPECT_FLOAT_EQ(w->damage(), 13);
    // A star change with the buff on must recompute the buff's share. Keeping the old 3 would give
    // 15, and the later removal would then take off the wrong amount.
    w->SetInitalStarRate(2);
    ASSERT_FLOAT_EQ(w->GetWeaponOriginalDamage(), 12);
    EXPECT_FLOAT_EQ(b->IncreaseDamage(), 3.6f);
    EXPECT_FLOAT_EQ(w->damage(), 15.6f);
    w->RemoveBuff(b);
    EXPECT_FLOAT_EQ(w->damage(), 12) << "exactly 3.6 taken off";
}

// The added force is the larger of Level x 0.5 and table force x ratio. At level 1 the light
// weapon gets 0.5 and not 1 x 0.3, and the heavy one gets 10 x 0.3 = 3.
TEST_F(WeaponBuffTest, ForceHasALevelFloorAndRangeIsCutOnMeleeWhereSwingsGrow) {
    Weapon* light = Make<Weapon>();
    Weapon* heavy = Make<Weapon>([](Weapon& w) { w.keyName = "weapon_test_heavy"; });
    Put<WeaponBuffAddForce>(*light, 1);
    Put<WeaponBuffAddForce>(*heavy, 1);
    EXPECT_FLOAT_EQ(light->force, 0.5f) << "Level x 0.5 beats 1 x 0.3";
    EXPECT_FLOAT_EQ(heavy->force, 3);

    auto* melee = Make<MeleeWeapon>();
    const float before = melee->range();
    auto* range = Put<WeaponBuffAddRange>(*melee, 3);
    // Ratio 1.0 on a table range of 2 would add 2, as it does for the gun below; a melee weapon
    // gets 1.2, which is 60% of that.
    EXPECT_NEAR(melee->range() - before, 1.2f, 1e-5);
    engine::GameObject* go = world.CreateGameObject("Swing");
    auto* dmg = go->AddComponent<DamageObject>();
    const engine::Vector3 scale = go->transform().localScale();
    range->OnDamageEntitySpawn(dmg);
    EXPECT_NEAR(go->transform().localScale().x - scale.x, 0.6f, 1e-5);
    EXPECT_NEAR(go->transform().localScale().y - scale.y, 0.6f, 1e-5);

    auto* gun = Make<NormalRangedWeapon>();
    const float gunBefore = gun->range();
    auto* gunRange = Put<WeaponBuffAddRange>(*gun, 3);
    EXPECT_NEAR(gun->range() - gunBefore, 2.f, 1e-5);
    // The swing's object is reused after it has grown, so its scale is read again here; the ranged
    // buff must leave exactly this size.
    const engine::Vector3 s2 = go->transform().localScale();
    gunRange->OnDamageEntitySpawn(dmg);
    EXPECT_EQ(go->transform().localScale(), s2) << "ranged shots keep their size";
}

TEST_F(WeaponBuffTest, FamilyKindsChangeOnlyRangedWeaponsAndSpreadStopsAtZero) {
    auto* gun = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
        g.accuracy = 15;
        g.magazineCapacity = 6;
    });
    auto* acc = Put<WeaponBuffIncreaseAccuracy>(*gun, 1);
    EXPECT_FLOAT_EQ(gun->Accuracy(), 0) << "15 - 20 is 0, not -5";
    auto* mag = Put<WeaponBuffAddMagazineCapacity>(*gun, 1);
    // 7.8 is rounded to a whole number of rounds, 8.
    EXPECT_FLOAT_EQ(gun->MagazineCapacity(), 8) << "6 x 1.3 = 7.8";
    gun->RemoveBuff(acc);
    gun->RemoveBuff(mag);
    // The full 20 is given back even though the spread had stopped at 0. The limit applies when
    // Accuracy is read and not to the stored accuracyAdd.
    EXPECT_FLOAT_EQ(gun->accuracyAdd, 0);
    EXPECT_FLOAT_EQ(gun->MagazineCapacity(), 6);

    auto* melee = Make<MeleeWeapon>();
    // The buff still gets its weapon and its place in the list on a melee weapon, so it can be
    // removed like the others.
    EXPECT_EQ(Put<WeaponBuffAddMagazineCapacity>(*melee, 3)->weapon(), melee) << "accepted, changes nothing";
    EXPECT_EQ(Put<WeaponBuffIncreaseAccuracy>(*melee, 3)->weapon(), melee);
    EXPECT_EQ(melee->buffs().size(), 2u);

    engine::GameObject* go = world.CreateGameObject("Shot");
    auto* dmg = go->AddComponent<DamageObject>();
    auto* homing = Put<WeaponBuffIncreaseAccuracy>(*gun, 2);
    homing->OnDamageEntitySpawn(dmg);
    EXPECT_TRUE(dmg->effectList.empty());
    // Raising the level in place is enough, because the buff looks at its level when a shot spawns
    // and not only at the cast.
    homing->Level = 3;
    homing->OnDamageEntitySpawn(dmg);
    ASSERT_EQ(dmg->effectList.size(), 1u);
    EXPECT_TRUE(dynamic_cast<EffectAutoTrack*>(dmg->effectList[0].get())) << "level 3 shots home";
}

// Ratios of one kind are summed, not multiplied: critical rate 0.25 + 0.5 = 0.75. The others add
// to their base: attack rate 1 + 0.3, critical damage 2 + 1.4, reload rate 1 + 0.3.
TEST_F(WeaponBuffTest, SameKindBuffsAddUpAndEachRemovalTakesItsOwnPart) {
    Weapon* w = Make<Weapon>();
    auto* a = Put<WeaponBuffAddCritRate>(*w, 1);
    auto* b = Put<WeaponBuffAddCritRate>(*w, 3);
    auto* rate = Put<WeaponBuffAddAttackFrequency>(*w, 2);
    auto* crit = Put<WeaponBuffAddCritDamage>(*w, 3);
    auto* reload = Put<WeaponBuffAddReloadRate>(*w, 1);
    EXPECT_FLOAT_EQ(w->critRate(), 0.75f);
    EXPECT_FLOAT_EQ(w->attackRateMultiple(), 1.3f);
    EXPECT_FLOAT_EQ(w->critDamageMultiple, 3.4f);
    EXPECT_FLOAT_EQ(w->reloadRateMultiple, 1.3f);
    // The later and larger buff goes first, so the 0.25 left over can only be the part of the
    // first one.
    w->RemoveBuff(b);
    EXPECT_FLOAT_EQ(w->critRate(), 0.25f);
    w->RemoveBuff(a);
    w->RemoveBuff(rate);
    w->RemoveBuff(crit);
    w->RemoveBuff(reload);
    // Adding and subtracting floats may leave a tiny rest, hence the margin around 0.
    EXPECT_NEAR(w->critRate(), 0, 1e-6);
    EXPECT_FLOAT_EQ(w->attackRateMultiple(), 1);
    EXPECT_FLOAT_EQ(w->critDamageMultiple, 2);
    EXPECT_FLOAT_EQ(w->reloadRateMultiple, 1);

    auto* four = Put<WeaponBuffAddDamage>(*w, 4);
    EXPECT_FLOAT_EQ(four->IncreaseDamage(), 0) << "a level outside 1-3 changes nothing";
}

// Records the weapon's critical rate in the middle of each attack.
struct CritProbe : WeaponBuff {
    std::vector<float> seen;
    // The rate is read through weapon_, which is set once the probe has been added to a weapon.
    // The hook runs while a one-attack bonus still counts, so the bonus shows up in seen.
    void OnAttackAfter(AttackInfo) override { seen.push_back(weapon_->critRate()); }
};

TEST_F(WeaponBuffTest, LevelThreeReloadsEachLeaveOneCertainCriticalAttack) {
    Weapon* w = Make<Weapon>();
    auto probe = std::make_unique<CritProbe>();
    CritProbe* p = probe.get();
    w->AddBuff(std::move(probe));
    Put<WeaponBuffAddReloadRate>(*w, 3);
    auto countCertain = [&] {
        int n = 0;
        // The cast gives null for other kinds, so only the one-attack critical buffs are counted.
        for (auto& b : w->buffs()) n += dynamic_cast<WeaponBuffCertainCritNextAttack*>(b.get()) ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 2; ++i)
        for (auto& b : w->buffs())
            if (dynamic_cast<WeaponBuffAddReloadRate*>(b.get())) {
                b->OnReloadFinish();
                // A finished reload adds a buff to the very list this loop walks, which can
                // invalidate its iterators. The loop must end at once, and the outer loop searches
                // afresh for the second reload.
                break;
            }
    EXPECT_EQ(countCertain(), 2);
    w->Attack(AttackInfo{});
    w->Attack(AttackInfo{});
    ASSERT_EQ(p->seen.size(), 2u);
    // Both bonuses are on together during the first attack and their rates add up to 200; neither
    // waits for the second attack.
    EXPECT_FLOAT_EQ(p->seen[0], 200) << "both act on the same next attack";
    EXPECT_FLOAT_EQ(p->seen[1], 0) << "then the attacks roll normally";
    // The attack that uses the bonuses also removes them from the list, which is why the second
    // attack saw a rate of 0.
    EXPECT_EQ(countCertain(), 0);

    Put<WeaponBuffAddReloadRate>(*w, 2)->OnReloadFinish();
    EXPECT_EQ(countCertain(), 0) << "only the top level gives it";
}

TEST_F(WeaponBuffTest, ABuffTextNamingNoWeaponBuffYieldsNothing) {
    // The capture must be in place before the icon lookup below, whose missing-texture message is
    // checked at the end.
    engine::LogCapture log;
    EXPECT_FALSE(WeaponBuff::Deserialize(Json("WeaponBuffNoSuchKind")));
    // JSON that is not a string is refused with null, just like a text that names no kind.
    EXPECT_FALSE(WeaponBuff::Deserialize(Json(3)));
    auto made = WeaponBuff::Deserialize(Json("WeaponBuffAddDamage"));
    ASSERT_TRUE(made);
    // A buff built without arguments writes back the same bare text, so saving and loading it
    // changes nothing.
    EXPECT_EQ(made->Serialize(), Json("WeaponBuffAddDamage"));
    EXPECT_TRUE(made->GetSprite()) << "a card class has its icon";
    auto measuring = WeaponBuff::Deserialize(Json("DebugWeaponBuff"));
    ASSERT_TRUE(measuring);
    EXPECT_FALSE(measuring->GetSprite()) << "no card shows the measuring buff";
    EXPECT_TRUE(log.Contains("缺少贴图：DebugWeaponBuff"));
}

}  // namespace
}  // namespace game::weapon_test
