// The melon tower on the host: its hard-mode scaling, its weak state and the
// five actions of its tree, on the boss of its content template.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "TowserFixture.h"
#include "creatures/SummonMinion.h"
#include "damage/DamageEmitter.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "frame/ports/IBreakable.h"

namespace game::towser_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::bt::TaskStatus;

// --- hard mode ---------------------------------------------------------------------------------

TEST_F(TowserTest, HardModeScalesTheSneezeAndTheSiegeFromTheTemplateAtEveryInit) {
    // The additions are whole numbers cut down from the level: 7.5 degrees a level gives 7 at d =
    // 1 and 37 at d = 5, and one bullet for every two levels gives 1 at d = 3 and 5 at d = 10. The
    // alert is still off at 3 and on by 5.
    struct Case {
        int d;
        int angleAdd, bulletsAdd;
        bool alert;
    };
    const Case cases[] = {{0, 0, 0, false}, {1, 7, 0, false}, {2, 15, 1, false},
                          {3, 22, 1, false}, {5, 37, 2, true}, {10, 75, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d = " << c.d);
        // Set before the boss is made, because the first pass checks the boss just as it was made.
        // The second pass runs Init again on the same boss: if it added to the current values and
        // not to the template's, the speed at d = 10 would go from 10 to 14.
        HardMode(c.d);
        BossTowserObject* boss = Boss();
        ASSERT_TRUE(boss && boss->sector);
        for (int init = 1; init <= 2; ++init) {
            SCOPED_TRACE(testing::Message() << "Init " << init);
            if (init == 2) boss->Init();
            EXPECT_FLOAT_EQ(boss->sector->speed, 6 + 0.4f * float(c.d));
            EXPECT_FLOAT_EQ(boss->sector->angle, 60.0f + float(c.angleAdd));
            EXPECT_EQ(boss->sector->bulletCount, 5 + c.bulletsAdd);
            EXPECT_EQ(boss->isMinionAlert, c.alert);
            // The range loses half a unit a level and stops at zero: it is 0.5 at d = 5, while at
            // d = 10 the sum comes to -2 and the boss must hold 0.
            EXPECT_FLOAT_EQ(boss->besiegeRange, std::max(0.0f, 3 - 0.5f * float(c.d)));
            EXPECT_FLOAT_EQ(boss->CurrentShield(), boss->HpMax() * 0.25f);
        }
        world.Destroy(&boss->gameObject());
        Frames(1);
    }
}

// --- weak state --------------------------------------------------------------------------------

DamageInfo Hit(float damage, DamageCategory category = DamageCategory::Range, Faction faction = Faction::Player) {
    DamageInfo d;
    d.damage = damage;
    d.category = category;
    d.faction = faction;
    return d;
}

TEST_F(TowserTest, ItTurnsWeakWhenTheShieldBreaksOrANeutralBlastHitsIt) {
    struct Case {
        const char* name;
        float damageShare;  // of the shield's maximum
        DamageCategory category;
        Faction faction;
        bool weak;
    };
    // The last two rows differ only in faction: the same small blast breaks the boss when it is
    // neutral and is held by the shield when a monster causes it.
    const Case cases[] = {
        {"a shot that uses the shield up", 1.0f, DamageCategory::Range, Faction::Player, true},
        {"a shot the shield holds", 0.5f, DamageCategory::Range, Faction::Player, false},
        {"a neutral blast the shield would hold", 0.1f, DamageCategory::AOE, Faction::Neutral, true},
        {"a monster's blast the shield holds", 0.1f, DamageCategory::AOE, Faction::Monster, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossTowserObject* boss = Boss();
        ASSERT_TRUE(boss);
        const float hp = boss->CurrentHp(), shieldMax = boss->ShieldMax();
        // A hit of exactly the shield's maximum leaves nothing over for the health, so the eighth
        // checked below comes from turning weak alone. With 800 health the shield is 200, the hit
        // takes those 200, and the turn takes 100 and leaves 700.
        boss->Hurt(Hit(shieldMax * c.damageShare, c.category, c.faction));
        EXPECT_EQ(boss->isWeak, c.weak);
        if (c.weak) {
            EXPECT_FLOAT_EQ(boss->CurrentShield(), 0);
            EXPECT_FLOAT_EQ(boss->CurrentHp(), hp - boss->HpMax() * 0.125f) << "an eighth of its health, once";
            EXPECT_EQ(boss->skeleton->skin(), "towser_weak");
        } else {
            EXPECT_FLOAT_EQ(boss->CurrentHp(), hp);
            EXPECT_GT(boss->CurrentShield(), 0);
        }
        world.Destroy(&boss->gameObject());
        Frames(1);
    }
}

TEST_F(TowserTest, AWeakBossLosesNoFurtherEighthAndANearlyBeatenOneLosesNone) {
    BossTowserObject* boss = Boss();
    ASSERT_TRUE(boss);
    const float eighth = boss->HpMax() * 0.125f;
    boss->Hurt(Hit(boss->ShieldMax()));
    ASSERT_TRUE(boss->isWeak);
    const float weakHp = boss->CurrentHp();
    // The shield is at zero while the boss is weak, so all 10 points reach the health and a second
    // eighth would show as a larger loss.
    boss->Hurt(Hit(10));
    EXPECT_FLOAT_EQ(boss->CurrentHp(), weakHp - 10) << "only the hit itself";

    boss->ExitWeakStatus();
    EXPECT_FALSE(boss->isWeak);
    EXPECT_FLOAT_EQ(boss->CurrentShield(), boss->ShieldMax());
    // Exactly an eighth is the edge case: taking the usual eighth here would bring the health to
    // zero and kill the boss by a hit that its refilled shield takes whole.
    boss->SetCurrentHp(eighth);
    boss->Hurt(Hit(boss->ShieldMax()));
    EXPECT_TRUE(boss->isWeak);
    EXPECT_FLOAT_EQ(boss->CurrentHp(), eighth) << "at an eighth of its health it loses nothing more";
}

TEST_F(TowserTest, TheShieldRegrowsAtTheRebornEventOnlyAfterTheCoolDown) {
    BossTowserObject* boss = Boss({}, OneNode("TowserExitWeak"));
    ASSERT_TRUE(boss);
    // Entered directly and not through a hit, with the clock read straight after, so the cool-down
    // is measured from this moment.
    boss->EnterWeakStatus();
    const float start = engine::Time::time();
    // Failure until the cool-down is over, every tick.
    int failures = 0;
    // Stops a tenth of a second short of the five-second cool-down, so that no tick falls on its
    // edge. At 60 frames a second that is about 294 ticks, which the bound of 250 below leaves
    // room for.
    while (engine::Time::time() - start < 4.9f) {
        ASSERT_EQ(Tick(boss), TaskStatus::Failure);
        ++failures;
    }
    EXPECT_GT(failures, 250);
    EXPECT_TRUE(boss->isWeak);

    // The action goes on answering Failure while the reborn animation starts; Success has to wait
    // for the event inside the animation, as the checks half a second later show.
    for (int f = 0; f < 30 && Playing(boss) != "pg_reborn"; ++f) ASSERT_EQ(Tick(boss), TaskStatus::Failure);
    ASSERT_EQ(Playing(boss), "pg_reborn") << "the reborn starts once the cool-down is over";
    EXPECT_GT(engine::Time::time() - start, 5.0f);
    Frames(30);
    EXPECT_TRUE(boss->isWeak) << "half a second in, the event has not come yet";
    EXPECT_FLOAT_EQ(boss->CurrentShield(), 0);

    int reborns = 0;
    // Each start of an animation has its own track entry, so comparing entries tells a second
    // reborn from the first one still playing, which the name alone could not.
    engine::TrackEntry* last = boss->skeleton->state()->GetCurrent(0).get();
    for (int f = 0; f < 120 && Tick(boss) != TaskStatus::Success; ++f) {
        engine::TrackEntryPtr e = boss->skeleton->state()->GetCurrent(0);
        if (e && e->animationName() == "pg_reborn" && e.get() != last) ++reborns, last = e.get();
    }
    EXPECT_EQ(boss->behavior->lastResult(), TaskStatus::Success);
    EXPECT_EQ(reborns, 0) << "the reborn plays once, not again";
    EXPECT_FALSE(boss->isWeak);
    EXPECT_FLOAT_EQ(boss->CurrentShield(), boss->ShieldMax());
    EXPECT_EQ(boss->skeleton->skin(), "towser_heathy");
}

TEST_F(TowserTest, TheWeakActionDazesTheBossThenStandsItUpHealthy) {
    BossTowserObject* boss = Boss({}, OneNode("TowserWeak"));
    ASSERT_TRUE(boss);
    // Nothing has hurt this boss: the action itself makes it weak when it starts, and on its
    // success the boss is healthy again with a full shield.
    Frames(2);
    EXPECT_TRUE(boss->isWeak);
    EXPECT_EQ(Playing(boss), "stuporing_eye_plus");
    EXPECT_GT(FramesUntil(boss, TaskStatus::Success, 150), 0);
    EXPECT_FALSE(boss->isWeak);
    EXPECT_FLOAT_EQ(boss->CurrentShield(), boss->ShieldMax());
}

// --- summoning ---------------------------------------------------------------------------------

TEST_F(TowserTest, EachLandingCallsFiveToEightMinionsTiedToTheBossBesideIt) {
    BossTowserObject* boss = Boss({2, 3});
    ASSERT_TRUE(boss);
    std::set<int> counts;
    size_t before = 0;
    for (int landing = 0; landing < 12; ++landing) {
        boss->SummonMinion();
        const std::vector<CreatureObject*> minions = Minions();
        // Earlier minions stay in the world, so a landing's own count is the growth of the total:
        // 6 after the first landing and 13 after the second means 6, then 7.
        const int count = int(minions.size() - before);
        counts.insert(count);
        EXPECT_GE(count, 5);
        EXPECT_LE(count, 8);
        before = minions.size();
    }
    EXPECT_GT(counts.size(), 1u) << "the count is drawn";
    for (CreatureObject* m : Minions()) {
        const Vector2 offset = (m->transform().position() - boss->transform().position()).xy();
        // Each axis is moved by a whole step of -1 or 0, hence the exact comparison. With the boss
        // at (2, 3) a minion stands at x 1 or 2 and y 2 or 3.
        for (float v : {offset.x, offset.y}) EXPECT_TRUE(v == -1 || v == 0) << v;
        auto* tie = m->GetComponent<SummonMinion>();
        ASSERT_TRUE(tie);
        EXPECT_EQ(tie->master.get(), boss);
        EXPECT_EQ(m->Key(), "monster_whatmelonMelee");
        EXPECT_FLOAT_EQ(m->HpMax(), float(boss->minionHp)) << "the template's few hit points";
    }
}

TEST_F(TowserTest, MinionsThatCannotBeCreatedAreSkipped) {
    BossTowserObject* boss = Boss();
    ASSERT_TRUE(boss);
    boss->minion = EnemyType::MelonMinion;  // a kind without a template yet
    boss->SummonMinion();
    EXPECT_TRUE(Minions().empty());
    EXPECT_TRUE(boss->IsAlive());
    // Summons that made nothing must not count towards the boss's limit of minions.
    EXPECT_FALSE(boss->IsSummonMAX());
}

// --- the sneeze --------------------------------------------------------------------------------

TEST_F(TowserTest, ThreeSneezesEachAimAtWhereTheTargetStoodWhenItBegan) {
    auto [boss, player] = Facing("TowserFire", {8, 0}, "{}");
    ASSERT_TRUE(boss);
    const Vector2 spots[] = {{8, 0}, {0, 8}, {-8, 0}};
    // Each new sneeze: note where the target stands, then move it on at once,
    // before that sneeze's bullets leave.
    std::vector<Vector2> aimedAt;
    engine::TrackEntry* lastSneeze = nullptr;
    std::vector<std::vector<Vector2>> fans;
    size_t seen = 0;
    for (int f = 0; f < 400 && Tick(boss) != TaskStatus::Success; ++f) {
        engine::TrackEntryPtr e = boss->skeleton->state()->GetCurrent(0);
        // The three sneezes share one animation name, so a new one is known by its track entry.
        if (e && e->animationName() == "sneeze" && e.get() != lastSneeze) {
            lastSneeze = e.get();
            aimedAt.push_back(player->transform().position().xy());
            // The size is read after the push, so the target goes to (0, 8) after the first sneeze
            // begins, to (-8, 0) after the second and back to (8, 0) after the third. A sneeze
            // that aimed late would point at the next spot.
            player->transform().SetPosition(spots[aimedAt.size() % 3]);
        }
        std::vector<Bullet*> shots = Shots();
        // Bullets that appear in the same frame make one fan. Three fans of five therefore also
        // prove that a sneeze releases its bullets together; a staggered release would give more
        // fans.
        if (shots.size() > seen) {
            std::vector<Vector2> fan;
            for (size_t i = seen; i < shots.size(); ++i) fan.push_back(shots[i]->transform().right().xy());
            fans.push_back(fan);
            seen = shots.size();
        }
    }
    EXPECT_EQ(boss->behavior->lastResult(), TaskStatus::Success);
    ASSERT_EQ(aimedAt.size(), 3u);
    ASSERT_EQ(fans.size(), 3u);
    const Vector3 muzzle = boss->sector->transform().position();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "sneeze " << i);
        EXPECT_EQ(fans[i].size(), 5u);
        Vector2 mean;
        for (Vector2 d : fans[i]) mean = mean + d;
        const Vector2 want = (aimedAt[i] - muzzle.xy()).normalized();
        // The fan spreads evenly about its aim, so the mean of its directions is the aim. The dot
        // product of two unit vectors above 0.99 allows about 8 degrees of error.
        EXPECT_GT(mean.normalized().x * want.x + mean.normalized().y * want.y, 0.99f);
    }
}

// --- the jump ----------------------------------------------------------------------------------

TEST_F(TowserTest, AJumpLandsWhereTheTargetStoodAndCallsMinionsThere) {
    auto [boss, player] = Facing("TowserJump", {6, 2});
    ASSERT_TRUE(boss);
    Frames(2);
    // By now the jump has taken its target, so moving the player to the opposite side tells a
    // landing at the old place, (6, 2), from one that follows the player.
    player->transform().SetPosition({-6, -2});
    bool offInTheAir = false;
    std::optional<Vector3> landing;
    for (int f = 0; f < 200 && Tick(boss) != TaskStatus::Success; ++f)
        if (Playing(boss) == "fall_down") {
            if (!boss->againstPlayerDmg->activeSelf()) offInTheAir = true;
            // Only the first frame of the fall is kept: the boss must already be above its landing
            // place when the fall begins.
            if (!landing) landing = boss->transform().position();
        }
    EXPECT_EQ(boss->behavior->lastResult(), TaskStatus::Success);
    EXPECT_TRUE(offInTheAir) << "no contact damage while it falls";
    EXPECT_TRUE(boss->againstPlayerDmg->activeSelf());
    ASSERT_TRUE(landing);
    EXPECT_NEAR(landing->x, 6, 0.05f);
    EXPECT_NEAR(landing->y, 2, 0.05f);
    EXPECT_GE(Minions().size(), 5u);
}

// --- the rush ----------------------------------------------------------------------------------

// A breakable prop as the rush sees one.
struct FakeProp : engine::Component, IBreakable {
    std::vector<Vector2> breaks;
    void Break(Vector2 force) override {
        breaks.push_back(force);
        // Once inactive the crate is out of the rush's way, so a single recorded break is
        // expected.
        gameObject().SetActive(false);
    }
};

TEST_F(TowserTest, ARushBreaksPropsOnItsWayAndStopsAtTheWall) {
    auto [boss, player] = Facing("TowserRush", {4, 1.5f});
    ASSERT_TRUE(boss);
    engine::GameObject* prop = world.CreateGameObject("Crate");
    prop->SetLayer(engine::Layers::NameToLayer("Default"));
    prop->transform().SetPosition({8, 0.6f});
    prop->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
    auto* fake = prop->AddComponent<FakeProp>();
    Wall({15, 0});
    // Aimed along the line, then out of the way of the rush.
    Frames(1);
    // The first frame has fixed the direction, so the player can leave without turning the rush,
    // and cannot be what stops it.
    player->transform().SetPosition({4, 6});
    bool hitTheWall = false;
    for (int f = 0; f < 300 && Tick(boss) != TaskStatus::Success; ++f)
        if (Playing(boss) == "dash_on_wall") hitTheWall = true;
    EXPECT_EQ(boss->behavior->lastResult(), TaskStatus::Success);
    ASSERT_EQ(fake->breaks.size(), 1u) << "the crate breaks and the rush goes on";
    EXPECT_GT(fake->breaks[0].x, 0.5f);
    EXPECT_TRUE(hitTheWall);
    // Past the crate at 8 and short of the wall's centre at 15, so the wall and not the crate
    // ended the rush.
    EXPECT_GT(boss->transform().position().x, 10);
    EXPECT_LT(boss->transform().position().x, 15);
}

TEST_F(TowserTest, AnUnstoppedRushEndsAfterOneSecondFortyUnitsOn) {
    auto [boss, player] = Facing("TowserRush", {5, 1.5f});
    ASSERT_TRUE(boss);
    Frames(1);
    player->transform().SetPosition({5, 8});
    float dashStart = -1;
    for (int f = 0; f < 300 && Tick(boss) != TaskStatus::Success; ++f)
        if (dashStart < 0 && Playing(boss) == "dash") dashStart = engine::Time::time();
    ASSERT_EQ(boss->behavior->lastResult(), TaskStatus::Success);
    ASSERT_GT(dashStart, 0);
    EXPECT_NEAR(engine::Time::time() - dashStart, 1.0f, 0.05f);
    // Forty units in one second, and level: a path climbing 1.5 over 5 would get only to about
    // 38.3 along x, outside the tolerance.
    EXPECT_NEAR(boss->transform().position().x, 40, 0.5f);
}

// --- no target ---------------------------------------------------------------------------------

TEST_F(TowserTest, WithoutATargetTheRushEndsAtOnceTheSneezeFiresNothingAndTheJumpLandsInPlace) {
    {
        BossTowserObject* boss = Boss({}, OneNode("TowserRush", R"({"skillCD": {"shared": "skillCD"}})"));
        ASSERT_TRUE(boss);
        EXPECT_EQ(Tick(boss), TaskStatus::Success);
        world.Destroy(&boss->gameObject());
    }
    {
        BossTowserObject* boss = Boss({}, OneNode("TowserFire"));
        ASSERT_TRUE(boss);
        // The sneeze still runs to its end and succeeds, so a tree is not held up by a missing
        // target.
        EXPECT_GT(FramesUntil(boss, TaskStatus::Success, 60), 0);
        EXPECT_TRUE(Shots().empty());
        world.Destroy(&boss->gameObject());
    }
    {
        BossTowserObject* boss = Boss({3, -2}, OneNode("TowserJump", R"({"skillCD": {"shared": "skillCD"}})"));
        ASSERT_TRUE(boss);
        for (int f = 0; f < 100 && Playing(boss) != "fall_down"; ++f) Frames(1);
        ASSERT_EQ(Playing(boss), "fall_down");
        EXPECT_NEAR(boss->transform().position().x, 3, 0.05f);
        EXPECT_NEAR(boss->transform().position().y, -2, 0.05f);
        EXPECT_GT(FramesUntil(boss, TaskStatus::Success, 200), 0);
    }
}

}  // namespace
}  // namespace game::towser_test

namespace game::towser_test {
namespace {

// --- its own tree ------------------------------------------------------------------------------

TEST_F(TowserTest, ItsOwnTreeUsesEveryAttackAndRegrowsABrokenShield) {
    BossTowserObject* boss = Boss();
    ASSERT_TRUE(boss && boss->behavior);
    Player({-6, -4});
    // Four walls close a room of about 28 by 24 around the boss, so a rush of up to forty units
    // ends at a wall and the fight stays near the player.
    Wall({14, 0}, {0.5f, 40});
    Wall({-14, 0}, {0.5f, 40});
    Wall({0, 12}, {40, 0.5f});
    Wall({0, -12}, {40, 0.5f});
    boss->behavior->EnableBehavior();
    std::set<std::string> seen;
    bool broke = false, regrew = false;
    // A minute: the leap waits 12 s after the last one and is one pick in four or five.
    for (int f = 0; f < 60 * 60; ++f) {
        Frames(1);
        seen.insert(Playing(boss));
        // Broken at 20 seconds, which leaves 40 for the tree to pass the cool-down and play the
        // reborn among its other actions.
        if (f == 60 * 20) {
            boss->Hurt(Hit(boss->ShieldMax()));
            broke = boss->isWeak;
        }
        // Counts only after the break, since a boss that was never weak would pass for one that
        // has recovered.
        if (broke && !boss->isWeak) regrew = true;
    }
    for (const char* attack : {"sneeze", "dash", "fall_on_the_ground"}) EXPECT_TRUE(seen.count(attack)) << attack;
    EXPECT_TRUE(broke);
    EXPECT_TRUE(regrew);
    EXPECT_TRUE(seen.count("pg_reborn"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::towser_test
