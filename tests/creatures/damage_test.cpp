// Hits, shields, health changes through the buffs, stuns and the death
// sequence, on the host.
#include "CreatureTestSupport.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"

namespace game::creaturetest {
namespace {

using ::testing::ElementsAre;

// Marks the blood effect; the shown ones are active (they have no lifetime here).
struct Shown : engine::Component {};

// Both handlers write into one list, so a test checks the order of the two events as well as
// whether each was raised for a kill or a removal.
struct Deaths {
    std::vector<std::string> seen;
    void OnBefore(CreatureDeadBeforeEvent& e) { seen.push_back(std::string("before ") + (e.isKilled ? "killed" : "removed")); }
    void OnDead(CreatureDeadEvent& e) { seen.push_back(std::string("dead ") + (e.isKilled ? "killed" : "removed")); }
};

struct Boss : CreatureObject {
    bool IsBoss() const override { return true; }
};

class DamageTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        world.templates().Register("Test/Blood", [](engine::GameObject& go) { go.AddComponent<Shown>(); });
        world.templates().Register("Test/FX", [](engine::GameObject&) {});
        engine::GameObject* go = world.CreateGameObject("PoolManager");
        // The object stays inactive while its lists are filled, so the manager becomes active with
        // the test's entries already in place.
        go->SetActive(false);
        auto* pm = go->AddComponent<PoolManager>();
        pm->prefabPool.clear();
        pm->damagePool.clear();
        pm->fxPool = {{"FXFont_Crit", "Test/FX"}, {"GhostEnemy", "Test/FX"}, {"FX_HitShield", "Test/FX"}};
        go->SetActive(true);
        // The blood pool exists before the tests count what it hands out.
        pm->PutBackEntity(pm->GetEntity(*world.FindTemplate("Test/Blood"), 1, false));
        // The subscriptions are kept in the fixture because the listener is one of its members and
        // must not be called after the test.
        subs.push_back(EventDispatcher::Instance().AddListener<CreatureDeadBeforeEvent>({&deaths, &Deaths::OnBefore}));
        subs.push_back(EventDispatcher::Instance().AddListener<CreatureDeadEvent>({&deaths, &Deaths::OnDead}));
            }
    CreatureObject* Target(float shield = 0) {
        // Each target stands three units from the last, so the creatures of one test do not start
        // on top of each other.
        CreatureObject* c = Creature(Faction::Monster, {next++ * 3.0f, 0}, true);
        c->hurtParticle = "Test/Blood";
        c->SetCurrentShield(shield);
        // All targets report into the same list, so a test that makes several has to clear it in
        // between if it wants the hits of one.
        c->OnHurt.Connect([this](DamageInfo d) { hurts.push_back(d.damage); });
        return c;
    }
    // The faction is the opposite of the target's, and the default force points along x, which is
    // the component Push reads.
    static DamageInfo Hit(float damage, engine::Vector2 force = {1, 0}) {
        DamageInfo d;
        d.damage = damage;
        d.faction = Faction::Player;
        d.forceVector = force;
        return d;
    }
    int Blood() const { return int(world.FindObjectsOfType<Shown>().size()); }
    static float Push(CreatureObject* c) { return c->body2D->velocity().x; }
    // One colour channel is enough to follow the hurt flash: it is well above zero right after a
    // hit and back near zero when the flash has faded.
    static float Black(CreatureObject* c) { return c->bodyRenderer->material().GetColor("_Black").r; }

    int next = 0;
    std::vector<float> hurts;
    Deaths deaths;
    // Declared after the listener, and members are destroyed in reverse order, so the
    // subscriptions go first while the object they point to still exists.
    std::vector<EventDispatcher::Subscription> subs;
};

TEST_F(DamageTest, AShieldTakesTheHitFirst) {
    struct Case {
        float damage, hpAfter, shieldAfter, hurtShown;
        int blood;
    };
    // With a shield of 5, a hit of 3 leaves 2 and passes nothing on, so the hurt signal carries 0
    // and no blood shows. A hit of 8 uses up the shield and passes 3 on, taking health from 10 to
    // 7. The order matters: blood is counted over the whole world, so a bleeding case placed
    // earlier would add to later counts.
    for (Case k : {Case{3, 10, 2, 0, 0}, Case{8, 7, 0, 3, 1}}) {
        SCOPED_TRACE(k.damage);
                hurts.clear();
        CreatureObject* c = Target(5);
        ASSERT_FLOAT_EQ(c->CurrentHp(), 10);
        c->OnDamage(Hit(k.damage));
        EXPECT_FLOAT_EQ(c->CurrentHp(), k.hpAfter);
        EXPECT_FLOAT_EQ(c->CurrentShield(), k.shieldAfter);
        EXPECT_THAT(hurts, ElementsAre(k.hurtShown));
        EXPECT_EQ(world.FindObjectsOfType<Shown>().size(), size_t(k.blood));
        // Flashes and is pushed even when the shield took it all.
        EXPECT_GT(Black(c), 0.5f);
        EXPECT_GT(Push(c), 0);
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_NEAR(Black(c), 0, 1e-4);
    }
}

TEST_F(DamageTest, AHitTheBuffsRewriteToNothingHurtsNothingButIsStillOffered) {
    CreatureObject* c = Target();
    auto zero = MakeBuff("zero");
    // The offer comes after the buffs have had their say, so listeners are told 0 here and not 4.
    zero->onDamage = [](float) { return 0.0f; };
    c->AddBuff(zero);
    std::vector<float> offered;
    c->OnBeDamage.Connect([&](DamageInfo d) { offered.push_back(d.damage); });
    c->OnDamage(Hit(4));
    // Immunity is set before the buff is removed, so what stops the second hit is the immunity
    // alone, and its 6 points are offered unchanged.
    c->SetCanNotBeHurt("Test");
    c->RemoveBuff(zero);
    c->OnDamage(Hit(6));  // immune: only offered
    EXPECT_THAT(offered, ElementsAre(0.0f, 6.0f));
    EXPECT_TRUE(hurts.empty());
    EXPECT_FLOAT_EQ(c->CurrentHp(), 10);
    EXPECT_FLOAT_EQ(Black(c), 0);
    EXPECT_FLOAT_EQ(Push(c), 0);
}

TEST_F(DamageTest, AKillingHitPushesFourTimesHarder) {
    CreatureObject* hurt = Target();
    CreatureObject* killed = Target();
    // Both hits carry the same force and differ in damage alone: 4 of 10 points leaves the first
    // alive, 40 kills the second, so the ratio of the pushes comes from the kill.
    hurt->OnDamage(Hit(4));
    killed->OnDamage(Hit(40));
    ASSERT_FALSE(killed->IsAlive());
    EXPECT_NEAR(Push(killed), 4 * Push(hurt), 1e-3);
    // No frame has run yet, so just the first of the two death events is out.
    EXPECT_THAT(deaths.seen, ElementsAre("before killed"));
}

TEST_F(DamageTest, ABuffThatRevivesStopsTheDeathAndTheBuffsAfterIt) {
    // Shows what an ordinary, survivable hit pushes like. The revived creature has to match it and
    // not get the fourfold push of a kill.
    CreatureObject* reference = Target();
    reference->OnDamage(Hit(4));
    CreatureObject* c = Target();
    auto saver = MakeBuff<LoggedBuff>("saver", 2);
    // The rescue has to be complete inside this callback: both the alive flag and some health are
    // set before the death sequence looks again.
    saver->onBeforeKilled = [&](LoggedBuff&) {
        c->isAlive = true;
        c->SetCurrentHp(5);
    };
    c->AddBuff(saver);
    c->AddBuff(MakeBuff<OtherLoggedBuff>("later", 1));
    int onDead = 0;
    c->OnDead.Connect([&] { ++onDead; });
    c->OnDamage(Hit(40));
    EXPECT_TRUE(c->IsAlive());
    EXPECT_FLOAT_EQ(c->CurrentHp(), 5);
    // The second buff has no beforeKilled entry, so the round of buffs stops as soon as one of
    // them has revived the creature.
    EXPECT_THAT(log, ElementsAre("saver cast", "later cast", "saver beforeKilled"));
    EXPECT_EQ(onDead, 0);
    EXPECT_TRUE(deaths.seen.empty());
    EXPECT_NEAR(Push(c), Push(reference), 1e-3);
}

TEST_F(DamageTest, HealthChangesAreClampedAndEachSendsANotification) {
    CreatureObject* c = Target();
    int notes = 0;
    c->OnHPChanged.Connect([&](float, float) { ++notes; });
    // Starts from 4 points, so a heal of 20 would reach 24 and has to be cut to 10. The counter is
    // reset after this change, because it sends a notification too.
    c->SetCurrentHp(4);
    notes = 0;
    c->HealHp(20);
    EXPECT_FLOAT_EQ(c->CurrentHp(), 10);
    // A single clamped heal notifies twice, so listeners must cope with more than one call per
    // change.
    EXPECT_EQ(notes, 2);

    c->SetCurrentHp(-4);
    EXPECT_FLOAT_EQ(c->CurrentHp(), 0);
    c->SetHpMax(0);
    // The maximum is kept at 1 or more.
    EXPECT_FLOAT_EQ(c->HpMax(), 1);
    // The base holds no shield: a heal of it is taken back at once.
    c->HealShield(3);
    EXPECT_FLOAT_EQ(c->CurrentShield(), 0);
}

TEST_F(DamageTest, MaxHpChangesCarryTheHitPointsAlong) {
    struct Case {
        float change, hpMax, hp, shield;
    };
    // Starting from 10 of 10 with a shield of 3, a fall of 5 lowers the health to the new maximum
    // and empties the shield, while a rise of 5 lifts both maximum and health to 15.
    for (Case k : {Case{-5, 5, 5, 0}, Case{5, 15, 15, 3}}) {
        SCOPED_TRACE(k.change);
        CreatureObject* c = Target(3);
        c->MaxHPChange(k.change);
        EXPECT_FLOAT_EQ(c->HpMax(), k.hpMax);
        EXPECT_FLOAT_EQ(c->CurrentHp(), k.hp);
        EXPECT_FLOAT_EQ(c->CurrentShield(), k.shield);  // a rise never touches the shield
    }
}

TEST_F(DamageTest, EveryStunKeyMustGoBeforeTheBodyMovesAgain) {
    CreatureObject* c = Target();
    c->MoveTo({c->transform().position().x + 3, 0, 0}, 1);
    // One frame sets the body moving first, so the stun has to hold back a movement in progress
    // and not just a start.
    Frame();
    c->Stun("a", false);
    c->Stun("b", false);
    const float x = c->transform().position().x;
    for (int i = 0; i < 10; ++i) Frame();
    // With one key gone the other still holds, so the body must stay at x through the next ten
    // frames.
    c->HealStun("a", false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(c->IsStun());
    EXPECT_FLOAT_EQ(c->transform().position().x, x);
    c->HealStun("b", false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(c->IsStun());
    EXPECT_GT(c->transform().position().x, x + 0.1f);
}

TEST_F(DamageTest, TheSkeletonStaysFrozenUntilTheFreezeKeyGoes) {
    CreatureObject* c = Target();
    c->Stun("ice", true);
    // Stun and frozen skeleton are released separately. With false the stun ends but the skeleton
    // stays stopped; a second call with true and the same key sets it going again.
    c->HealStun("ice", false);
    EXPECT_FALSE(c->IsStun());
    EXPECT_TRUE(c->isStopSkeleton.Value());
    c->HealStun("ice", true);
    EXPECT_FALSE(c->isStopSkeleton.Value());
}

TEST_F(DamageTest, SuicideRaisesBothEventsUnkilledWithoutADeath) {
    CreatureObject* c = Target();
    int onDead = 0, onSuicide = 0;
    c->OnDead.Connect([&] { ++onDead; });
    c->OnSuicide.Connect([&] { ++onSuicide; });
    c->Suicide();
    // Both events are there without a frame having run, unlike after a kill, where the second one
    // waits.
    EXPECT_THAT(deaths.seen, ElementsAre("before removed", "dead removed"));
    EXPECT_EQ(onDead, 0);
    EXPECT_EQ(onSuicide, 1);
    EXPECT_FALSE(c->gameObject().activeSelf());
}

TEST_F(DamageTest, AKilledMonsterShrinksAndLeavesAfterItsDeathEvents) {
    CreatureObject* c = Target();
    int ghosts = 0;
    c->OnAfterKilled.Connect([&] { ++ghosts; });
    c->OnDamage(Hit(40));
    EXPECT_THAT(deaths.seen, ElementsAre("before killed"));
    // The second event and the after-kill signal come once the wait is over, and the object is
    // still active because the shrink has yet to run.
    for (int i = 0; i < 12; ++i) Frame();  // the 0.1 s wait
    EXPECT_THAT(deaths.seen, ElementsAre("before killed", "dead killed"));
    EXPECT_EQ(ghosts, 1);
    EXPECT_TRUE(c->gameObject().activeSelf());
    for (int i = 0; i < 20; ++i) Frame();  // the 0.2 s shrink
    EXPECT_FALSE(c->gameObject().activeSelf());
    // A dead creature comes back whole through Init.
    c->gameObject().SetActive(true);
    // The object is activated before Init. Init also has to undo the shrink, which is why the
    // scale is checked along with health and life.
    c->Init();
    EXPECT_TRUE(c->IsAlive());
    EXPECT_FLOAT_EQ(c->CurrentHp(), 10);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, 1);
}

TEST_F(DamageTest, BloodShowsAtMostOnceATenthOfASecond) {
    CreatureObject* c = Target();
    // Five hits in the same frame show one burst of blood. Each costs half a point, so all seven
    // hits of the test take 3.5 of the 10 points and the creature stays alive.
    for (int i = 0; i < 5; ++i) c->OnDamage(Hit(0.5f));
    EXPECT_EQ(Blood(), 1);
    for (int i = 0; i < 7; ++i) Frame();
    c->OnDamage(Hit(0.5f));
    EXPECT_EQ(Blood(), 2);
    // The wait is run through again before the last hit, so the count stays at 2 because of this
    // flag and not because of the time limit.
    c->isHideBlood = true;
    for (int i = 0; i < 7; ++i) Frame();
    c->OnDamage(Hit(0.5f));
    EXPECT_EQ(Blood(), 2);
}

TEST_F(DamageTest, AimPriorityAndWhoCanBeAimedAt) {
    // The leader addon is attached before the creature component and Init, so it is already there
    // when the creature is set up.
    auto make = [&](bool boss, bool leader, Faction f) -> CreatureObject* {
        engine::GameObject* go = world.CreateGameObject("Aimed");
        go->AddComponent<engine::LookRenderer>();
        if (leader) go->AddComponent<LeaderObjectAddon>();
        CreatureObject* c = boss ? go->AddComponent<Boss>() : go->AddComponent<CreatureObject>();
        c->SetFaction(f);
        c->Init();
        return c;
    };
    struct Case {
        bool boss, leader;
        Faction faction;
        float priority;
        bool canAim;
    };
    // A leader counts 1 and a boss that also leads counts 2. The player-side creature cannot be
    // aimed at yet can still be hurt, so the two questions are answered separately.
    for (Case k : {Case{false, false, Faction::Monster, 0, true}, Case{false, true, Faction::Monster, 1, true},
                   Case{true, true, Faction::Monster, 2, true}, Case{false, false, Faction::Player, 0, false}}) {
        CreatureObject* c = make(k.boss, k.leader, k.faction);
        EXPECT_FLOAT_EQ(c->AimPriority(), k.priority);
        EXPECT_EQ(c->CanAim(), k.canAim);
        EXPECT_TRUE(c->CanHurt());
    }
    CreatureObject* immune = make(false, false, Faction::Monster);
    immune->SetCanNotBeHurt("Test");
    EXPECT_FALSE(immune->CanAim());
    CreatureObject* dead = make(false, false, Faction::Monster);
    dead->TryDead(true);
    // Immunity takes away aiming, and death takes away both aiming and hurting.
    EXPECT_FALSE(dead->CanAim());
    EXPECT_FALSE(dead->CanHurt());
}

}  // namespace
}  // namespace game::creaturetest
