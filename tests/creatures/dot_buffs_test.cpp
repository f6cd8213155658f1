// Damage over time, immunities and invulnerability: burns scale with the
// holder's maximum health, players take 1 a tick, poison merges by adding up
// what is held, a dying holder loses its poison, and the immunity kinds keep
// the hits they are meant to keep off.

#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffDOT.h"
#include "creatures/BuffImmune.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace game::creaturetest {
namespace {

// Overriding IsBoss is all that separates a boss from a common creature here, and it is enough to
// turn the burn's tick from a quarter of the maximum health into a sixtieth.
struct BurnedBoss : CreatureObject {
    bool IsBoss() const override { return true; }
};

// The creater hands over a unique pointer, which becomes the shared one AddBuff is given. A
// refused text, such as "BuffDOTBurn(0)", would come out as an empty pointer, so the callers pass
// only texts that build.
std::shared_ptr<Buff> DotText(const std::string& text) { return std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>(text)); }

class DotBuffsTest : public CreatureTest {
protected:
    enum class Kind { Common, Boss, Leader, Player };

    // The addon, the creature type and the faction are all in place before Init runs. Health is
    // set after Init, so the creature starts full at hpMax, the number the checks count down from.
    CreatureObject* Make(Kind kind, float hpMax) {
        engine::GameObject* go = world.CreateGameObject("Creature");
        go->AddComponent<engine::LookRenderer>();
        if (kind == Kind::Leader) go->AddComponent<LeaderObjectAddon>();
        CreatureObject* c = kind == Kind::Boss ? go->AddComponent<BurnedBoss>() : go->AddComponent<CreatureObject>();
        c->SetFaction(kind == Kind::Player ? Faction::Player : Faction::Monster);
        c->Init();
        c->SetHpMax(hpMax);
        c->SetCurrentHp(hpMax);
        return c;
    }
    // Quarter seconds (exact in binary, and within a frame's longest step),
    // so tick times fall on frames exactly.
    void Seconds(float s) {
        // Adding a half before the cut to int rounds to the nearest frame count: 1.5 s gives
        // int(6.5), so 6 frames of 0.25 s. A time off the quarter grid is silently rounded: 0.3 s
        // gives int(1.7), 1 frame.
        for (int i = 0; i < int(s * 4 + 0.5f); ++i) Frame(0.25);
    }
    // The hit comes from the player's side, so it counts as hostile to the monsters that Make
    // builds for every kind but Player.
    static DamageInfo Hit(float damage, DamageCategory category = DamageCategory::Melee) {
        DamageInfo d;
        d.faction = Faction::Player;
        d.damage = damage;
        d.category = category;
        return d;
    }
};

TEST_F(DotBuffsTest, EachTickLandsOnTimeForItsShareAndTheBuffLeavesAfterTheLast) {
    struct Case {
        const char* what;
        Kind kind;
        float hpMax;
        const char* text;
        // Seconds between ticks, and the health one tick is expected to take from a holder of this
        // kind.
        float interval, perTick;
    };
    // The shares work out as 40 / 4 = 10, 600 / 60 = 10 and 50 / 25 = 2. Each hpMax is large
    // enough to survive three ticks (40 - 30 = 10), because a death would end the run early.
    // Poison on a player takes 1 although its text says 5.
    const Case cases[] = {
        {"a burn on a common enemy: a quarter", Kind::Common, 40, "BuffDOTBurn(3)", 2, 10},
        {"a burn on a boss: a sixtieth", Kind::Boss, 600, "BuffDOTBurn(3)", 2, 10},
        {"a burn on a leader: a twenty-fifth", Kind::Leader, 50, "BuffDOTBurn(3)", 2, 2},
        {"a burn on a player: 1", Kind::Player, 40, "BuffDOTBurn(3)", 2, 1},
        {"poison on a player: 1", Kind::Player, 40, "BuffDOTPoison(5,3)", 3, 1},
        {"poison on an enemy: its tick damage", Kind::Common, 40, "BuffDOTPoison(5,3)", 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureObject* creature = Make(c.kind, c.hpMax);
        creature->AddBuff(DotText(c.text));
        // Asking for the base type finds burns and poisons alike, so one check serves every row.
        ASSERT_TRUE(creature->ContainBuff<BuffDOT>());
        Seconds(c.interval - 0.5f);
        EXPECT_FLOAT_EQ(creature->CurrentHp(), c.hpMax) << "no tick before the first interval";
        for (int t = 1; t <= 3; ++t) {
            // The first step only finishes the interval begun above, the later ones run a whole
            // one. With an interval of 2 s the checks fall at 2, 4 and 6 s.
            Seconds(t == 1 ? 0.5f : c.interval);
            EXPECT_FLOAT_EQ(creature->CurrentHp(), c.hpMax - t * c.perTick) << "tick " << t;
        }
        EXPECT_FALSE(creature->ContainBuff<BuffDOT>()) << "gone after its last tick";
        // One more interval shows that no fourth tick comes: the common enemy stays at 40 - 3 x 10
        // = 10.
        Seconds(c.interval);
        EXPECT_FLOAT_EQ(creature->CurrentHp(), c.hpMax - 3 * c.perTick);
    }
}

TEST_F(DotBuffsTest, ASecondBurnRestartsTheCountButKeepsTheDamageFixedAtTheCast) {
    CreatureObject* enemy = Make(Kind::Common, 40);
    // The tick damage is worked out here, from a maximum of 40: 10 a tick.
    enemy->AddBuff(DotText("BuffDOTBurn(2)"));
    Seconds(2);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 30);
    enemy->SetHpMax(400);  // a burn cast now would deal 100
    enemy->AddBuff(DotText("BuffDOTBurn(2)"));
    ASSERT_EQ(enemy->buffList.size(), 1u);
    // Two ticks fit into these 4 s, taking 30 down to 10. Had the merge not restarted the count,
    // only one tick would be left and health would stop at 20; had it worked the damage out again,
    // a single tick of 100 would kill.
    Seconds(4);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 10) << "two more ticks of 10";
    EXPECT_FALSE(enemy->ContainBuff<BuffDOTBurn>());
}

TEST_F(DotBuffsTest, APoisonMergeSpreadsTheWholeHeldPoisonOverTheNewTicks) {
    CreatureObject* enemy = Make(Kind::Common, 100);
    // Four ticks of 2, so 8 in all. One of them lands in the 3 s that follow.
    enemy->AddBuff(DotText("BuffDOTPoison(2,4)"));
    Seconds(3);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 98);
    // The merge takes the new tick count and spreads the old total over it: 2 x 4 = 8 held, over 2
    // ticks is 4, plus the new 3 makes 7. Counting only the three ticks still owed would give 3 +
    // 6 / 2 = 6.
    enemy->AddBuff(DotText("BuffDOTPoison(3,2)"));
    // A plain pointer to the buff the creature holds. It is read only before time moves on, since
    // the buff leaves the list with its last tick.
    auto* poison = enemy->GetBuff<BuffDOTPoison>();
    ASSERT_TRUE(poison);
    EXPECT_FLOAT_EQ(poison->tickDamage, 7) << "3 + 2 x 4 / 2, the dealt part included";
    EXPECT_EQ(poison->tick, 2);
    // With the earlier tick still counted, only one of the two new ticks would follow. From zero
    // both land: 98 - 2 x 7 = 84.
    EXPECT_EQ(poison->tickCounter, 0);
    Seconds(6);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 84);
    EXPECT_FALSE(enemy->ContainBuff<BuffDOTPoison>());
}

TEST_F(DotBuffsTest, ADyingHolderLosesItsPoisonUnlessAnEarlierBuffRevivesIt) {
    // Killed by the tick itself, and by another hit while poisoned.
    for (bool byTick : {true, false}) {
        SCOPED_TRACE(byTick ? "killed by a tick" : "killed by a hit");
        CreatureObject* enemy = Make(Kind::Common, 5);
        // A tick of 10 is more than the 5 health, so the first one, at 3 s, kills. The hit in the
        // other case takes exactly 5, which shows that reaching zero is enough to die.
        enemy->AddBuff(DotText("BuffDOTPoison(10,3)"));
        if (byTick) Seconds(3);
        else enemy->OnDamage(Hit(5));
        EXPECT_FALSE(enemy->IsAlive());
        EXPECT_FALSE(enemy->ContainBuff<BuffDOTPoison>());
    }

    CreatureObject* revived = Make(Kind::Common, 30);
    // Low enough for the first tick of 4 to kill.
    revived->SetCurrentHp(3);
    auto angel = MakeBuff(std::string("angel"), 10);
    angel->onBeforeKilled = [](LoggedBuff& b) {
        b.target->isAlive = true;
        b.target->SetCurrentHp(20);
    };
    // The order of these two calls matters: the angel has to be held before the poison, so that
    // the holder is alive again by the time the poison would be dropped for its death.
    revived->AddBuff(angel);
    revived->AddBuff(DotText("BuffDOTPoison(4,3)"));
    Seconds(3);  // the first tick kills, the angel revives
    ASSERT_TRUE(revived->IsAlive());
    ASSERT_TRUE(revived->ContainBuff<BuffDOTPoison>());
    // The second tick starts from the 20 the angel gave: 20 - 4 = 16.
    Seconds(3);
    EXPECT_FLOAT_EQ(revived->CurrentHp(), 16) << "it goes on ticking";
}

TEST_F(DotBuffsTest, TwoStatuesKeepACreatureImmuneUntilBothTakeTheirShieldsBack) {
    // The pool carries the name in the buff's fxName, so each shield can show its own effect and
    // the effects can be counted.
    Pools({{"FX_EnemyShield", "Test/FX"}});
    CreatureObject* enemy = Make(Kind::Common, 10);
    auto first = std::make_shared<BuffCantHurtStatue>();
    auto second = std::make_shared<BuffCantHurtStatue>();
    // The ID is part of the key, so two shields have different keys and are held side by side
    // instead of merging as a second burn does.
    EXPECT_NE(first->ID, second->ID);
    EXPECT_EQ(first->key, "BuffCantHurtStatue" + std::to_string(first->ID));
    enemy->AddBuff(first);
    enemy->AddBuff(second);
    EXPECT_EQ(enemy->buffList.size(), 2u) << "they stack";
    EXPECT_EQ(enemy->fxs.size(), 2u);
    // Taking back one shield must not end the immunity the other still gives, so the hit of 3
    // leaves health at 10.
    enemy->RemoveBuff(first);
    EXPECT_TRUE(enemy->CanNotBeHurt());
    enemy->OnDamage(Hit(3));
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 10);
    enemy->RemoveBuff(second);
    EXPECT_FALSE(enemy->CanNotBeHurt());
    EXPECT_TRUE(enemy->fxs.empty());
}

TEST_F(DotBuffsTest, AnAreaHitOnAnAreaImmuneHolderEndsAtNothingAndOtherHitsLand) {
    CreatureObject* enemy = Make(Kind::Common, 10);
    enemy->AddBuff(DotText("BuffImmuneAOE()"));
    int hurts = 0;
    enemy->OnHurt.Connect([&](DamageInfo) { ++hurts; });
    enemy->OnDamage(Hit(4, DamageCategory::AOE));
    // A hit brought down to nothing does not raise OnHurt at all, so listeners hear only hits that
    // take health.
    EXPECT_EQ(hurts, 0);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 10);
    enemy->OnDamage(Hit(4, DamageCategory::Melee));
    EXPECT_EQ(hurts, 1);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 6);
}

TEST_F(DotBuffsTest, DamageOverTimeIsRefusedByTheImmuneAndBuiltOfOneTickAtLeast) {
    struct Case {
        const char* what;
        std::function<void(CreatureObject&)> prepare;
        const char* text;
        bool held;
    };
    // The first three rows block every kind through general damage immunity. The last two show
    // that poison immunity looks at the kind: it refuses poison and lets a burn in.
    const Case cases[] = {
        {"burn, damage-immune", [](CreatureObject& c) { c.SetCanNotBeHurt("test"); }, "BuffDOTBurn(2)", false},
        {"poison, damage-immune", [](CreatureObject& c) { c.SetCanNotBeHurt("test"); }, "BuffDOTPoison(1,2)", false},
        {"plain, damage-immune", [](CreatureObject& c) { c.SetCanNotBeHurt("test"); }, "BuffDOT(1,2)", false},
        {"poison, poison-immune", [](CreatureObject& c) { c.AddBuff(DotText("BuffImmunePoison()")); },
         "BuffDOTPoison(1,2)", false},
        {"burn, poison-immune", [](CreatureObject& c) { c.AddBuff(DotText("BuffImmunePoison()")); }, "BuffDOTBurn(2)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureObject* enemy = Make(Kind::Common, 10);
        c.prepare(*enemy);
        enemy->AddBuff(DotText(c.text));
        EXPECT_EQ(enemy->ContainBuff<BuffDOT>(), c.held);
    }

    for (const char* text : {"BuffDOTBurn(0)", "BuffDOTPoison(2,0)", "BuffDOT(1,-3)"}) {
        // Made anew for each text, so the count of one refusal does not include the lines logged
        // for the text before.
        engine::LogCapture logs;
        EXPECT_EQ(BuffCreater::GetBuff<Buff>(text), nullptr) << text;
        EXPECT_EQ(logs.Count("refused these values"), 1) << text;
    }
}

TEST_F(DotBuffsTest, InvulnerabilityLastsItsDurationAndASecondMergesKeepingTheFirstsLength) {
    CreatureObject* enemy = Make(Kind::Common, 10);
    enemy->AddBuff(DotText("BuffCanNotBeHurt(2)"));
    Seconds(1.5f);
    enemy->AddBuff(DotText("BuffCanNotBeHurt(10)"));
    ASSERT_EQ(enemy->buffList.size(), 1u);
    // Now 3 s after the first cast, past its original end at 2 s. The merge at 1.5 s restarted the
    // timer, so the immunity runs until 1.5 + 2 = 3.5 s.
    Seconds(1.5f);
    EXPECT_TRUE(enemy->CanNotBeHurt()) << "the timer restarted";
    Seconds(0.5f);
    EXPECT_FALSE(enemy->CanNotBeHurt()) << "after its own 2 s, not the offered 10";
    EXPECT_TRUE(enemy->buffList.empty());
}

TEST_F(DotBuffsTest, OnlyCastsAreCountedByKindNotMergesRefusalsOrUnnamedKinds) {
    CreatureObject* enemy = Make(Kind::Common, 10);
    CreatureObject* immune = Make(Kind::Common, 10);
    immune->SetCanNotBeHurt("test");
    enemy->AddBuff(DotText("BuffDOTBurn(2)"));
    enemy->AddBuff(DotText("BuffDOTBurn(2)"));  // merged
    immune->AddBuff(DotText("BuffDOTBurn(2)"));  // refused
    enemy->AddBuff(DotText("BuffImmunePoison()"));
    enemy->AddBuff(MakeBuff(std::string("unnamed")));
    const BuffCastCounts* casts = BuffCastCounts::Current();
    ASSERT_TRUE(casts);
    // Five buffs are offered besides the unnamed one's kind check: only the first burn and the
    // poison immunity count. The unnamed buff is left out of the total too, not just out of the
    // map.
    EXPECT_EQ(casts->total, 2);
    EXPECT_EQ(casts->byKind, (std::map<std::string, int, std::less<>>{{"BuffDOTBurn", 1}, {"BuffImmunePoison", 1}}));
}

TEST(DotBuffText, EachKindBuildsFromItsTextAndWritesNoArgumentsBack) {
    struct Case {
        const char* text;
        const char* written;
        // The checks cast by reference, which throws when the kind is wrong, so the cast itself
        // tests which class the text built.
        std::function<void(Buff&)> check;
    };
    // The written form drops the arguments: "BuffDOT(2.5,3)" comes back as "BuffDOT()". One row
    // leaves out the parentheses to show that a bare name reads as a call without arguments.
    const Case cases[] = {
        {"BuffDOT(2.5,3)", "BuffDOT()",
         [](Buff& b) {
             auto& d = dynamic_cast<BuffDOT&>(b);
             EXPECT_FLOAT_EQ(d.tickDamage, 2.5f);
             EXPECT_EQ(d.tick, 3);
             EXPECT_FLOAT_EQ(d.tickDuration, 2.5f);
             EXPECT_TRUE(d.isUnique);
         }},
        {"BuffDOTBurn(3)", "BuffDOTBurn()",
         [](Buff& b) {
             auto& d = dynamic_cast<BuffDOTBurn&>(b);
             EXPECT_EQ(d.tick, 3);
             EXPECT_EQ(d.attribute, DamageAttribute::Fire);
             EXPECT_EQ(d.fxName, "FX_Burn");
         }},
        {"BuffDOTPoison(2,4)", "BuffDOTPoison()",
         [](Buff& b) {
             auto& d = dynamic_cast<BuffDOTPoison&>(b);
             EXPECT_FLOAT_EQ(d.tickDamage, 2);
             EXPECT_EQ(d.attribute, DamageAttribute::Poison);
             EXPECT_FLOAT_EQ(d.tickDuration, 3);
             EXPECT_EQ(d.fxName, "FX_Poison");
         }},
        {"BuffImmuneAOE()", "BuffImmuneAOE()", [](Buff& b) { EXPECT_TRUE(dynamic_cast<ResidentBuff*>(&b)); }},
        {"BuffImmunePoison", "BuffImmunePoison()", [](Buff& b) { EXPECT_TRUE(b.isUnique); }},
        {"BuffImmuneSlow()", "BuffImmuneSlow()", [](Buff& b) { EXPECT_TRUE(dynamic_cast<ResidentBuff*>(&b)); }},
        {"BuffCanNotBeHurt(1.5)", "BuffCanNotBeHurt()", [](Buff& b) { EXPECT_FLOAT_EQ(b.duration, 1.5f); }},
        {"BuffCantHurtStatue()", "BuffCantHurtStatue()", [](Buff& b) { EXPECT_EQ(b.fxName, "FX_EnemyShield"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<Buff> b = BuffCreater::GetBuff<Buff>(c.text);
        ASSERT_TRUE(b);
        c.check(*b);
        EXPECT_EQ(b->Serialize().get<std::string>(), c.written);
        // The saved immunities read back through their constructors without arguments.
        if (dynamic_cast<ResidentBuff*>(b.get())) {
            // Only resident buffs take this round trip; for the timed kinds the written text no
            // longer holds the tick count or the length.
            EXPECT_TRUE(Buff::Deserialize(b->Serialize()));
        }
    }
}

}  // namespace
}  // namespace game::creaturetest
