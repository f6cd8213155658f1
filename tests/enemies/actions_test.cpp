// The generic creature actions, each driven by a one-node tree on a creature
// in a small open room with a path finder (no session: the host's rules run).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../player/PlayerTestSupport.h"
#include "creatures/SuicideCreatureObject.h"
#include "damage/AreaDamage.h"
#include "damage/Bullet.h"
#include "damage/MeleeDamage.h"
#include "enemies/tasks/AttackActions.h"
#include "enemies/tasks/CDEvaluator.h"
#include "enemies/tasks/MoveActions.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/path/PathFinder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "player/HumanoidObject.h"
#include "weapons/RangedWeaponKinds.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::bt::BehaviorTree;
using engine::bt::TaskStatus;

// Counts the control operations the attack actions call.
struct ControlProbe : CreatureObject {
    int attackStarts = 0, attacks = 0, attackEnds = 0, skillStarts = 0, skillEnds = 0;
    // Lets a test refuse the attack without a weapon or a cooldown.
    bool canAttack = true;
    // None of these overrides calls the base, so the counts show exactly which operations a task
    // asked for, with no weapon or skill behind them.
    void AttackStart() override { ++attackStarts; }
    void Attack() override { ++attacks; }
    void AttackEnd() override { ++attackEnds; }
    void MainSkillStart() override { ++skillStarts; }
    void MainSkillEnd() override { ++skillEnds; }
    bool CanAttack() override { return canAttack; }
};

// A dash task of the kind the enemy tasks build on MonsterDash.
int g_dashStarts = 0, g_dashEnds = 0;
struct TestDash : MonsterDash {
    void OnStart() override {
        MonsterDash::OnStart();
        // The tree creates the task from its name, so the test holds no pointer to it at that
        // point; the callbacks therefore capture nothing and count in globals.
        Rush("ready", "dash", [] { ++g_dashStarts; }, [] { ++g_dashEnds; }, false);
    }
};
// Runs during static initialisation, so the name is known before any test loads a tree that uses
// it.
engine::bt::TaskRegistration<TestDash> regTestDash("TestDash");

// Each test builds a creature with a short tree, sets its target, restarts the tree where the task
// must see that target from its start, then runs frames and reads the tree's result.
class ActionsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        // Globals outlive a test within one process, so they are cleared before each.
        g_dashStarts = g_dashEnds = 0;
        finder = world.CreateGameObject("PathFinder")->AddComponent<engine::PathFinder>();
        finder->SetBounds({-20, -20}, 40, 40);
    }

    // A tree file: `node` is the root's JSON, `variables` the variable
    // list's members; it runs once unless it repeats.
    static std::string Tree(const std::string& node, const std::string& variables = "", bool repeats = false) {
        // The pieces are joined as raw text: `variables` holds comma-separated objects without
        // brackets, and an empty string gives an empty list. Without repeats the tree stays
        // finished, so its last result can be read many frames later.
        return std::string(R"({"restartWhenComplete": )") + (repeats ? "true" : "false") + R"(, "variables": [)" +
               variables + R"(], "root": )" + node + "}";
    }

    // A started creature of kind C at a place, on a layer, with a tree; its
    // collider (a trigger, or a body's circle) lets overlap queries find it.
    template <class C = CreatureObject>
    C* Creature(const std::string& tree, Vector3 at = {}, const char* layer = "Enemy", bool body = false,
                const char* skeleton = nullptr) {
        engine::GameObject* go = world.CreateGameObject("Creature");
        // Kept inactive until collider, tree and faction are in place, so no component starts on a
        // half-built creature. Init follows the activation.
        go->SetActive(false);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->transform().SetPosition(at);
        go->AddComponent<engine::LookRenderer>();
        if (skeleton) go->AddComponent<engine::SkeletonAnimation>()->SetData(engine::SkeletonData::Parse(skeleton, "t"));
        if (body) {
            // Keeps contacts from spinning the body.
            go->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
        }
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.3f);
        circle->SetIsTrigger(!body);
        auto* bt = go->AddComponent<BehaviorTree>();
        EXPECT_TRUE(bt->LoadFromText(tree, "test"));
        C* c = go->AddComponent<C>();
        // Init puts every monster on "Enemy"; a creature of another layer is neutral.
        c->SetFaction(std::string(layer) == "Enemy" ? Faction::Monster : Faction::Neutral);
        go->SetActive(true);
        c->Init();
        return c;
    }

    engine::GameObject* Thing(Vector3 at, const char* name = "Target") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        return go;
    }

    // Reads the result of the whole tree, which is the task's own result when the tree is a single
    // node.
    static TaskStatus Result(const CreatureObject& c) { return c.behavior->lastResult(); }
    static bool Running(const CreatureObject& c) { return !c.behavior->RunningTasks().empty(); }
    // Turns seconds into whole frames at 60 a second. Adding 0.5 rounds to the nearest: 1.0 / 60
    // gives 1 frame, and a product just below a whole number does not lose one.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    engine::PathFinder* finder = nullptr;
};

// --- moving ------------------------------------------------------------------------------------

TEST_F(ActionsTest, WanderWalksItsLegsAndGivesUpALegAfterFiveSeconds) {
    struct Case {
        const char* name;
        int legs;
        bool finder;
        double runningAt, doneBy;
    };
    // Zero legs finish within one frame, so runningAt is 0 and the running check is skipped. Two
    // legs cut at 5 s each take 10 s, hence still running at 9.9 and done by 10.2.
    for (const Case& k : {Case{"no legs", 0, true, 0, 1.0 / 60}, Case{"two walked legs", 2, true, 0.1, 4},
                          // Without a path finder no leg ever arrives: each is cut at 5 s.
                          Case{"two unreachable legs", 2, false, 9.9, 10.2}}) {
        SCOPED_TRACE(k.name);
        finder->gameObject().SetActive(k.finder);
        CreatureObject* c = Creature(Tree(R"({"task": "Wander", "params": {"wanderTime": )" + std::to_string(k.legs) +
                                          R"(, "wanderDistance": 2}})"),
                                     {5, 5});
        if (k.runningAt > 0) {
            Seconds(k.runningAt);
            EXPECT_TRUE(Running(*c));
        }
        // Only the remainder is run, since runningAt seconds have already passed.
        Seconds(k.doneBy - k.runningAt);
        EXPECT_EQ(Result(*c), TaskStatus::Success);
        // The limit is one wander distance from the start, even after two legs. Legs measured from
        // wherever the last one ended could lead up to 4 away.
        EXPECT_LE(Vector2::Distance(c->transform().position().xy(), {5, 5}), 2.01f);
        // Switched off so that it takes no part in the next case.
        c->gameObject().SetActive(false);
    }
}

TEST_F(ActionsTest, ChaseOnAPlainTransformSucceedsAtOnceWithoutMoving) {
    CreatureObject* c = Creature(Tree(R"({"task": "Chase"})"), {0, 0});
    c->target = engine::MakeRef(Thing({5, 0}));
    // The creature was started before it had a target. Turning the behaviour off and on restarts
    // the tree, so the task begins with the target in place; the tests below do the same.
    c->behavior->DisableBehavior();
    c->behavior->EnableBehavior();
    Frames(1);
    EXPECT_EQ(Result(*c), TaskStatus::Success);
    // The tree does not repeat, so these frames would show any movement the finished task had left
    // going.
    Frames(30);
    EXPECT_EQ(c->transform().position(), Vector3{});
}

TEST_F(ActionsTest, BesiegeDrawsWholeDegreesFromMinus70To69AndFollowsTheTarget) {
    CreatureObject* c = Creature(Tree(R"({"task": "Besiege"})"), {10, 0});
    // The range is the length of the offset, which is why the expected vector below starts as (2,
    // 0).
    c->besiegeRange = 2;
    engine::GameObject* target = Thing({0, 0});
    c->target = engine::MakeRef(target);
    auto* task = dynamic_cast<Besiege*>(c->behavior->FindTask("Besiege"));
    ASSERT_NE(task, nullptr);
    std::set<int> angles;
    // From -70 to 69 there are 140 whole angles. With even draws, 2000 tries miss one particular
    // angle with a chance of about 6 in 10 million, so the chance of missing any is about 1 in
    // 12000.
    for (int i = 0; i < 2000; ++i) {
        c->behavior->DisableBehavior();
        c->behavior->EnableBehavior();
        // Ticked by hand, with no world frame in between, so the creature stays at (10, 0) and
        // "away from the target" remains +x for every draw.
        c->behavior->Tick();
        angles.insert(task->angle());
        // The offset: away from the target (+x here), turned by the angle.
        const Vector2 expected = Vector2{2, 0}.Rotated(float(task->angle()));
        ASSERT_NEAR(task->offset().x, expected.x, 1e-4);
        ASSERT_NEAR(task->offset().y, expected.y, 1e-4);
    }
    EXPECT_EQ(*angles.begin(), -70);
    EXPECT_EQ(*angles.rbegin(), 69);
    EXPECT_EQ(angles.size(), 140u);

    // The surround point moves with the target.
    c->behavior->DisableBehavior();
    c->behavior->EnableBehavior();
    Frames(1);
    // Moved after the task has drawn its offset, so a destination fixed at the start would leave
    // the creature 3 units too low.
    target->transform().SetPosition({0, 3, 0});
    Seconds(5);
    ASSERT_EQ(Result(*c), TaskStatus::Success);
    // The angle is random, so the expected end is built from the offset this run drew.
    const Vector3 end = target->transform().position() + task->offset();
    EXPECT_NEAR(c->transform().position().x, end.x, 0.05);
    EXPECT_NEAR(c->transform().position().y, end.y, 0.05);
}

TEST_F(ActionsTest, RushGivesBackExactlyTheSpeedItTook) {
    // The negative case is the telling one: 100 - 150 stops at 0, so only 100 was really taken.
    // Giving back the full 150 would leave the creature at 150 percent.
    for (float change : {100.0f, -150.0f}) {
        SCOPED_TRACE(change);
        CreatureObject* c = Creature(Tree(R"({"task": "Rush", "params": {"speedChange": )" + std::to_string(change) +
                                          "}}"),
                                     {0, 0});
        c->target = engine::MakeRef(Thing({6, 0}));
        c->behavior->DisableBehavior();
        c->behavior->EnableBehavior();
        Frames(1);
        // A monster's speed percent never goes below 0.
        EXPECT_FLOAT_EQ(c->moveSpeedPercent.Get(), change > 0 ? 200 : 0);
        // Ends the rush while it is under way, so the speed must come back on an interruption too,
        // not just on arrival.
        c->behavior->DisableBehavior();
        EXPECT_FLOAT_EQ(c->moveSpeedPercent.Get(), 100);
        c->gameObject().SetActive(false);
    }
}

// --- bullets -----------------------------------------------------------------------------------

TEST_F(ActionsTest, DashBulletPicksOnlyRangedDamageOfAnotherSideUnlessItsOwnIsNeutral) {
    enum class Kind { Bullet, Melee, Area };
    struct Case {
        const char* name;
        Kind kind;
        Faction objectFaction;
        const char* taskFaction;
        bool dashes;
    };
    // The task's faction is written as a number in the tree text. With "2" a Monster bullet is
    // passed over and a Player one is not; with "0" the Monster bullet is taken as well. The melee
    // and area cases use "0", so only their kind can rule them out.
    for (const Case& k : {Case{"a player's bullet", Kind::Bullet, Faction::Player, "2", true},
                          Case{"a bullet of its own side", Kind::Bullet, Faction::Monster, "2", false},
                          Case{"Neutral excludes nothing", Kind::Bullet, Faction::Monster, "0", true},
                          Case{"a melee swing", Kind::Melee, Faction::Player, "0", false},
                          Case{"an area", Kind::Area, Faction::Player, "0", false}}) {
        SCOPED_TRACE(k.name);
        engine::GameObject* go = world.CreateGameObject("Damage");
        go->SetActive(false);
        go->SetLayer(engine::Layers::NameToLayer("Damage"));
        go->transform().SetPosition({3, 0, 0});
        go->transform().SetRotation(engine::Quaternion::Euler(0, 0, 90));  // flying up
        auto* area = go->AddComponent<engine::CircleCollider2D>();
        area->SetRadius(0.2f);
        area->SetIsTrigger(true);
        DamageObject* d = nullptr;
        switch (k.kind) {
            case Kind::Bullet: d = go->AddComponent<Bullet>(); break;
            case Kind::Melee: d = go->AddComponent<MeleeDamage>(); break;
            case Kind::Area: d = go->AddComponent<AOEDamage>(); break;
        }
        go->SetActive(true);
        d->SetFaction(k.objectFaction);
        // Only a bullet is given a flight, at speed 8 along its rotation; the swing and the area
        // stay where they are.
        if (auto* b = dynamic_cast<Bullet*>(d)) b->Setup(8, 100, false);
        // The object was placed through its transform; this brings the collider to that place
        // before the task searches for it.
        engine::Physics2D::SyncTransforms();

        CreatureObject* c = Creature(Tree(R"({"task": "DashBullet", "params": {"faction": )" +
                                          std::string(k.taskFaction) + "}}"),
                                     {0, 0});
        Frames(3);
        EXPECT_EQ(Running(*c), k.dashes);
        if (k.dashes) {
            // Led to where the bullet will be: about 3 up after the 3/8 s the
            // dash takes to cover the 3 to it (the bullet flew a frame already).
            const Vector3 v = c->velocity.Get();
            // Dash and bullet both move at 8, so they cover equal distances in equal time and the
            // meeting point lies at about 45 degrees. One frame of earlier flight, 8 / 60 = 0.13
            // up, turns that to about 46, within the 2 allowed.
            EXPECT_NEAR(v.magnitude(), 8, 1e-3);
            EXPECT_NEAR(std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg, 45, 2);
        } else {
            // Finding nothing to dash at counts as success, so a tree using this task carries on.
            EXPECT_EQ(Result(*c), TaskStatus::Success);
        }
        c->gameObject().SetActive(false);
        world.Destroy(go);
        // Lets the destruction take effect, so the next case's search cannot find this object.
        Frames(1);
    }
}

// --- attacking ---------------------------------------------------------------------------------

TEST_F(ActionsTest, AttackHoldsAChargingWeaponUntilFullChargeAndOtherwiseSucceedsAtOnce) {
    // With no weapon there is nothing to charge, so the attack and its end both fall within one
    // frame.
    ControlProbe* plain = Creature<ControlProbe>(Tree(R"({"task": "Attack"})"), {0, 5});
    Frames(1);
    EXPECT_EQ(Result(*plain), TaskStatus::Success);
    EXPECT_EQ(plain->attacks, 1);
    EXPECT_EQ(plain->attackEnds, 1);

    plain->canAttack = false;
    plain->behavior->DisableBehavior();
    plain->behavior->EnableBehavior();
    Frames(1);
    EXPECT_EQ(Result(*plain), TaskStatus::Failure);
    // The counters still hold the 1 from the first run, so an unchanged 1 means the refused run
    // called neither operation.
    EXPECT_EQ(plain->attacks, 1);
    EXPECT_EQ(plain->attackEnds, 1) << "no attack, no attack end";

    // The weapons read their table through the managers, of which this
    // program links only a part: their set-up complaints are no concern here.
    engine::LogCapture logs;
    // Set before any gun is activated, since a weapon looks up its row by keyName when it sets
    // itself up.
    GameManager::GetManager<DataManager>()->config = weapon_test::PistolTable();
    for (auto [when, holds] : {std::pair{Weapon::AttackTime::end, true}, std::pair{Weapon::AttackTime::endDelay, true},
                               std::pair{Weapon::AttackTime::begin, false}}) {
        SCOPED_TRACE(int(when));
        auto* h = Creature<HumanoidObject>(Tree(R"({"task": "Attack"})"), {0, 0}, "Enemy", false, player_test::kPlayerSkeleton);
        engine::GameObject* go = world.CreateGameObject("Gun");
        go->SetActive(false);
        go->AddComponent<engine::LookRenderer>();
        auto* gun = go->AddComponent<NormalRangedWeapon>();
        // Given while the object is inactive, so the key is there when the weapon starts.
        gun->keyName = "weapon_test_pistol";
        gun->maxAccumulatedTime = 1;
        go->SetActive(true);
        // Assigned after the activation, so nothing done during the weapon's set-up can replace
        // the value this case needs.
        gun->attackTime = when;
        h->AddWeapon(gun);
        // Restarted after the weapon is in hand, so the task begins with it.
        h->behavior->DisableBehavior();
        h->behavior->EnableBehavior();
        Frames(1);
        if (holds) {
            EXPECT_TRUE(Running(*h));
            // Together with the first frame this makes 58 frames, or 0.97 s, just short of the 1 s
            // charge. The 6 frames that follow bring it to 64, or 1.07 s, just past it.
            Seconds(0.95);
            EXPECT_TRUE(Running(*h));
            Seconds(0.1);
        }
        EXPECT_EQ(Result(*h), TaskStatus::Success);
        h->gameObject().SetActive(false);
    }
}

TEST_F(ActionsTest, MainSkillWithoutATargetNeverStartsTheSkillButStillEndsIt) {
    ControlProbe* c = Creature<ControlProbe>(Tree(R"({"task": "MainSkill", "params": {"duration": 0.5}})"));
    Seconds(0.4);
    // Without a target the task still waits out its 0.5 s: running after 24 frames, finished by
    // frame 36.
    EXPECT_TRUE(Running(*c));
    Seconds(0.2);
    EXPECT_EQ(Result(*c), TaskStatus::Success);
    EXPECT_EQ(c->skillStarts, 0);
    // The end is called without a matching start, so a creature's MainSkillEnd must cope with a
    // skill that never began.
    EXPECT_EQ(c->skillEnds, 1);

    // Placed to the left, because a creature facing right by default could pass the facing check
    // below without being turned.
    c->target = engine::MakeRef(Thing({-3, 0}));
    c->behavior->DisableBehavior();
    c->behavior->EnableBehavior();
    Frames(1);
    EXPECT_EQ(c->skillStarts, 1);
    EXPECT_LT(c->faceDirection.Get().x, 0) << "aimed at the target";
}

TEST_F(ActionsTest, ACollisionEndsADash) {
    CreatureObject* c = Creature(Tree(R"({"task": "TestDash", "params": {"duration": 2, "distance": 10}})"), {0, 0},
                                 "Enemy", true);
    c->target = engine::MakeRef(Thing({10, 0}));
    c->behavior->DisableBehavior();
    c->behavior->EnableBehavior();
    Frames(3);
    ASSERT_EQ(g_dashStarts, 1) << "no ready animation: the dash starts at once";
    // The speed is distance over duration, 10 / 2 = 5, directed at the target along +x.
    EXPECT_NEAR(c->velocity.Get().x, 5, 1e-4);
    EXPECT_TRUE(Running(*c));

    // The callback is called directly with an empty collision, so no wall is needed. Only about 3
    // frames of the 2 s have passed, so the dash cannot have ended by running out of time.
    c->behavior->OnCollisionEnter2D(engine::Collision2D{});
    // Checked before another frame runs: the dash ends inside the callback itself, while the tree
    // reports its result only on the next tick.
    EXPECT_EQ(g_dashEnds, 1);
    EXPECT_EQ(c->velocity.Get(), Vector3{});
    EXPECT_FALSE(c->CanNotMove()) << "the dash's movement block is released";
    Frames(1);
    EXPECT_EQ(Result(*c), TaskStatus::Success);
}

TEST_F(ActionsTest, MinionSuicideRunsToTheTargetDuringItsAnimationAndLeavesUnkilled) {
    constexpr const char* kMinionSkeleton =
        R"({"bones": [{"name": "root"}], "animations": {"idle": {"duration": 1}, "boom": {"duration": 0.5}}})";
    for (bool hasTarget : {true, false}) {
        SCOPED_TRACE(hasTarget);
        auto* m = Creature<SuicideCreatureObject>(Tree(R"({"task": "MinionSuicide", "params": {"animation": "boom"}})"),
                                                  {0, 0}, "Enemy", true, kMinionSkeleton);
        // When no target is set the creature keeps none, and the same task has to play out on the
        // spot.
        if (hasTarget) m->target = engine::MakeRef(Thing({3, 1}));
        int killed = 0;
        m->OnDead.Connect([&] { ++killed; });
        m->behavior->DisableBehavior();
        m->behavior->EnableBehavior();
        // The animation lasts 0.5 s: after 18 frames it is still playing, after 36 it is over. To
        // cover the 3.16 units to (3, 1) in that time the creature must go at about 6.3 a second,
        // so the animation's length sets its pace.
        Seconds(0.3);
        EXPECT_TRUE(m->IsAlive()) << "still on its way";
        Seconds(0.3);
        EXPECT_FALSE(m->IsAlive());
        EXPECT_FALSE(m->gameObject().activeSelf());
        // The creature is no longer alive, yet OnDead was not raised, so listeners that react to
        // kills do not count this exit.
        EXPECT_EQ(killed, 0);
        const Vector3 end = hasTarget ? Vector3{3, 1, 0} : Vector3{};
        EXPECT_NEAR(m->transform().position().x, end.x, 1e-3);
        EXPECT_NEAR(m->transform().position().y, end.y, 1e-3);
    }
}

// --- allies ------------------------------------------------------------------------------------

TEST_F(ActionsTest, AlarmAlertsOnlyAlliesWithoutATargetOnItsOwnLayer) {
    // Each ally notes the "Alert" event in its tree's variable "Alerted".
    const std::string listener = Tree(
        R"({"task": "Sequence", "children": [
             {"task": "HasReceivedEvent", "params": {"eventName": "Alert"}},
             {"task": "SetSharedBool", "params": {"variable": {"shared": "Alerted"}, "value": true}}]})",
        R"({"name": "Alerted", "kind": "Bool", "value": false})", true);
    engine::GameObject* player = Thing({-5, 0}, "Player");
    struct Case {
        const char* name;
        Vector3 at;
        const char* layer;
        bool hasTarget, alerted;
    };
    // The first three stand 2 units away, inside the reach of 3, so each of the refused ones
    // differs from the free ally in a single respect: its target, its layer or its distance.
    const Case cases[] = {{"a free ally nearby", {2, 0}, "Enemy", false, true},
                          {"an ally with a target", {0, 2}, "Enemy", true, false},
                          {"another layer", {-2, 0}, "Neutral", false, false},
                          {"beyond 3 units", {3.5f, 0}, "Enemy", false, false}};
    std::vector<CreatureObject*> allies;
    for (const Case& k : cases) {
        // The listener trees repeat, so they are still watching when the alarm comes, whichever
        // creature is ticked first.
        CreatureObject* a = Creature(listener, k.at, k.layer);
        if (k.hasTarget) a->target = engine::MakeRef(Thing({9, 9}));
        allies.push_back(a);
    }
    CreatureObject* alarmer = Creature(Tree(R"({"task": "Alarm", "params": {"target": {"shared": "Seen"}}})",
                                            R"({"name": "Seen", "kind": "Transform"})"),
                                       {0, 0});
    // A restart returns the variables to their values at Init: set it after.
    alarmer->behavior->DisableBehavior();
    alarmer->behavior->EnableBehavior();
    alarmer->behavior->SetVariableValue("Seen", &player->transform());
    // The allies were placed through their transforms; their colliders must be there before the
    // alarm searches around itself.
    engine::Physics2D::SyncTransforms();
    // More than one frame, so an ally's tree has time to notice the event and then set its
    // variable.
    Frames(5);
    EXPECT_EQ(Result(*alarmer), TaskStatus::Success);
    EXPECT_EQ(alarmer->target.get(), player) << "the alarmer takes the seen target";
    for (size_t i = 0; i < allies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(allies[i]->behavior->GetVariable("Alerted")->GetBool(), cases[i].alerted);
    }

    // Without a seen target the alarm fails and wakes nobody.
    alarmer->behavior->SetVariableValue<engine::Transform*>("Seen", nullptr);
    // "Seen" has no value in the tree's text, so returning it to its starting value leaves it
    // empty as well.
    alarmer->behavior->DisableBehavior();
    alarmer->behavior->EnableBehavior();
    Frames(1);
    EXPECT_EQ(Result(*alarmer), TaskStatus::Failure);
}

// --- the decorator -----------------------------------------------------------------------------

TEST_F(ActionsTest, CDEvaluatorRunsItsChildUntilItsFirstResultThenKeepsAnsweringWithIt) {
    // A cooldown of 100 s outlasts the whole test, while the child needs only 0.1 s, so whatever
    // the child does here happens inside the cooldown.
    CreatureObject* c = Creature(Tree(R"({"task": "CDEvaluator", "params": {"cdDuration": 100}, "children": [
                                           {"task": "Wait", "params": {"duration": 0.1}}]})",
                                      "", true));
    // The decorator is the tree's root, so it can be read directly for its recorded result and
    // time.
    auto* cd = dynamic_cast<CDEvaluator*>(c->behavior->root());
    ASSERT_NE(cd, nullptr);
    Frames(1);
    // The two running tasks are the decorator and its Wait child.
    EXPECT_EQ(c->behavior->RunningTasks().size(), 2u) << "the cooldown does not hold the child back";
    Seconds(0.2);
    EXPECT_EQ(cd->recordedStatus(), TaskStatus::Success);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The tree restarts after each result, so a child run again would show up here as a Wait
        // in progress. An empty list beside a Success means the decorator answered alone within
        // the frame.
        ASSERT_TRUE(c->behavior->RunningTasks().empty()) << "the child is not run again";
        EXPECT_EQ(c->behavior->lastResult(), TaskStatus::Success);
        EXPECT_FLOAT_EQ(cd->lastTime(), engine::Time::time()) << "stamped at every end";
    }
}

}  // namespace
}  // namespace game
