// The generic conditions in a small room: the sight search, target checks,
// hit-point shares, angles, ranges and cooldowns.
#include <algorithm>

#include "TaskTestSupport.h"
#include "creatures/IBossWeakStatus.h"
#include "creatures/SummonMinion.h"
#include "engine/bt/SharedVariable.h"

namespace game::tasktest {
namespace {

using S = engine::bt::TaskStatus;

// Ticks small behaviour trees, most with a single condition, and compares the answer and what the
// condition leaves behind. The creature built by the fixture owns the tree; a condition reads its
// owner's fields, such as target or hit points, and may write its find into a shared variable,
// which this helper reads back. Cases that share a world are kept apart by distance, by disabling
// the old tree or by removing the old creatures, so one case cannot answer for another.
engine::Transform* TargetVar(CreatureObject* c) { return c->behavior->GetVariable("Target")->GetTransform(); }

TEST_F(TaskTest, TheSightSearchSeesAheadHearsAroundAndStopsAtWalls) {
    // The searcher stands at the origin facing right: view 10, alert 5.
    struct Case {
        const char* what;
        engine::Vector2 target;
        bool wall;
        int kind;  // 0 ordinary, 1 boss, 2 leader
        bool seen;
    };
    // Worked distances: (8, 2) is about 8.2 away, inside the view of 10 and 14 degrees off the
    // facing, while 10.5 is too far. Behind the searcher the alert distance counts: 4 is within 5,
    // 7 is not.
    const Case cases[] = {
        {"in the cone", {8, 2}, false, 0, true},
        {"in the cone but beyond view", {10.5f, 0}, false, 0, false},
        {"behind within alert distance", {-4, 0}, false, 0, true},
        {"behind and far", {-7, 0}, false, 0, false},
        {"in the cone behind a wall", {8, 0}, true, 0, false},
        {"a boss sees through the wall", {8, 0}, true, 1, true},
        {"a leader sees through the wall", {8, 0}, true, 2, true},
    };
    const std::string tree = OneNode("IsTargetNear", R"({"target": {"shared": "Target"}})");
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // 30 units are three times the view, so the players left over from earlier cases stay out
        // of sight.
        y += 30;  // each case in a room of its own
        CreatureObject* c = k.kind == 1   ? Creature<BossLike>({0, y}, tree)
                            : k.kind == 2 ? Creature<LeaderLike>({0, y}, tree)
                                          : Creature({0, y}, tree);
        CreatureObject* p = Player(engine::Vector2{0, y} + k.target);
        if (k.wall) Wall({4, y});
        EXPECT_EQ(Tick(c), k.seen ? S::Success : S::Failure);
        // The variable is checked with the answer: a find has to be this very player, and a failed
        // search has to leave nothing.
        EXPECT_EQ(TargetVar(c), k.seen ? &p->transform() : nullptr);
    }
}

TEST_F(TaskTest, TheNearestSeenCreatureWinsAndImmuneOnesAreSkipped) {
    CreatureObject* c = Creature({0, 0}, OneNode("IsTargetNear", R"({"target": {"shared": "Target"}})"));
    // The immune player is the nearest of the three, so a search that did not skip it would answer
    // with it.
    CreatureObject* immune = Player({1, 0});
    immune->SetCanNotBeHurt("test");
    CreatureObject* near = Player({3, 0});
    Player({6, 0});
    EXPECT_EQ(Tick(c), S::Success);
    EXPECT_EQ(TargetVar(c), &near->transform());
}

TEST_F(TaskTest, IsTargetNearEmptiesItsTargetHasNewTargetKeepsIt) {
    for (const char* task : {"IsTargetNear", "HasNewTarget"}) {
        SCOPED_TRACE(task);
        CreatureObject* c = Creature({0, 0}, OneNode(task, R"({"target": {"shared": "Target"}})"));
        CreatureObject* far = Player({0, 40});
        // The variable starts with a player 40 units away, far out of view, so the search fails
        // and what is left shows whether the task cleared it.
        c->behavior->SetVariableValue<engine::Transform*>("Target", &far->transform());
        EXPECT_EQ(Tick(c), S::Failure);
        EXPECT_EQ(TargetVar(c), std::string(task) == "HasNewTarget" ? &far->transform() : nullptr);
        // Both creatures go before the next round, which puts its own searcher on the same spot.
        far->gameObject().SetActive(false);
        world.Destroy(&c->gameObject());
        Frames(1);
    }
}

TEST_F(TaskTest, HasNewTargetAnswersOnlyATargetOtherThanTheCurrentOne) {
    CreatureObject* c = Creature({0, 0}, OneNode("HasNewTarget", R"({"target": {"shared": "Target"}})"));
    CreatureObject* p = Player({3, 0});
    // The only player in sight is already the target, so there is nothing new to report and the
    // variable stays empty.
    c->target = engine::MakeRef(&p->gameObject());
    EXPECT_EQ(Tick(c), S::Failure);
    EXPECT_EQ(TargetVar(c), nullptr);
    // With the target emptied, the same player in the same place counts as new.
    c->target = {};
    EXPECT_EQ(Tick(c), S::Success);
    EXPECT_EQ(TargetVar(c), &p->transform());
}

TEST_F(TaskTest, IsTargetAliveKeepsAnImmunePlayerAndDropsAnImmuneMonster) {
    struct Case {
        const char* what;
        Faction faction;
        bool immune, inactive, dead;
        bool alive;
    };
    const Case cases[] = {
        {"a player", Faction::Player, false, false, false, true},
        {"an immune player", Faction::Player, true, false, false, true},
        {"an immune monster", Faction::Monster, true, false, false, false},
        {"a dead player", Faction::Player, false, false, true, false},
        {"an inactive player", Faction::Player, false, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CreatureObject* c = Creature({0, 0}, OneNode("IsTargetAlive"));
        // Even the monster is put on the "Player" layer, so that faction and state are the only
        // things that differ between the cases.
        CreatureObject* t = Creature({2, 0}, {}, k.faction, "Player");
        if (k.immune) t->SetCanNotBeHurt("test");
        if (k.dead) t->isAlive = false;
        if (k.inactive) t->gameObject().SetActive(false);
        c->target = engine::MakeRef(&t->gameObject());
        EXPECT_EQ(Tick(c), k.alive ? S::Success : S::Failure);
        // A failed check also empties the owner's target, so later tasks do not go on with a dead
        // or hidden one.
        EXPECT_EQ(c->target.get() != nullptr, k.alive);
        // The next case's creature stands at the same origin, so this one's tree is stopped and no
        // longer runs along.
        c->behavior->DisableBehavior();
    }
}

TEST_F(TaskTest, IsHpRatioFiresOncePerShareLostAndNeverReArms) {
    CreatureObject* c = Creature({0, 0}, OneNode("IsHpRatio"));
    c->SetHpMax(100);
    c->SetCurrentHp(100);
    EXPECT_EQ(Tick(c), S::Failure);
    c->SetCurrentHp(40);  // a 60 % hit passes two shares
    // Each success uses up one share, so a single large hit is answered over two ticks and then
    // falls silent.
    EXPECT_EQ(Ticks(c, 4), (std::vector<S>{S::Success, S::Success, S::Failure, S::Failure}));
    // Healing to full does not give shares back: the count of those already answered stays at two.
    c->SetCurrentHp(100);
    Frames(1);
    c->SetCurrentHp(30);  // 70 %: no further share than before
    EXPECT_EQ(Tick(c), S::Failure);
    // The numbers fit a share of a quarter: 60 and 70 percent lost both hold two whole shares, and
    // 76 percent holds the third.
    c->SetCurrentHp(24);
    EXPECT_EQ(Ticks(c, 2), (std::vector<S>{S::Success, S::Failure}));
}

TEST_F(TaskTest, IsInAngleMeasuresCounterClockwiseFromTheRight) {
    struct Case {
        engine::Vector2 target;
        S expected;
    };
    // In degrees the targets stand at 90, 0, 135, 45, 225 and 270. The second pair lies exactly on
    // the limits of 45 and 135, so both limits belong to the range.
    const Case cases[] = {{{0, 3}, S::Success},  {{3, 0}, S::Failure},  {{-2, 2}, S::Success},
                          {{2, 2}, S::Success},  {{-2, -2}, S::Failure}, {{0, -3}, S::Failure}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.target.x << "," << k.target.y);
        CreatureObject* c = Creature({0, 0}, OneNode("IsInAngle", R"({"minAngle": 45, "maxAngle": 135})"));
        c->FlipX({-1, 0});  // the facing plays no part
        engine::GameObject* t = world.CreateGameObject("Target");
        t->transform().SetPosition(k.target);
        c->target = engine::MakeRef(t);
        EXPECT_EQ(Tick(c), k.expected);
        c->behavior->DisableBehavior();
    }
}

TEST_F(TaskTest, IsSightlineObstructionCountsWallsAndDistance) {
    struct Case {
        const char* what;
        engine::Vector2 target;
        bool wall;
        S blocked;
    };
    // Success means blocked here. The target at 11 has no wall before it, but it is beyond the
    // view of 10 and so counts as blocked too.
    const Case cases[] = {
        {"clear", {6, 0}, false, S::Failure},
        {"behind a wall", {6, 0}, true, S::Success},
        {"beyond view distance", {11, 0}, false, S::Success},
    };
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        y += 30;
        CreatureObject* c = Creature({0, y}, OneNode("IsSightlineObstruction"));
        c->target = engine::MakeRef(&Player(engine::Vector2{0, y} + k.target)->gameObject());
        if (k.wall) Wall({3, y});
        EXPECT_EQ(Tick(c), k.blocked);
    }
}

TEST_F(TaskTest, IsCDOverSucceedsOncePerCooldownFromLoadOrAtOnce) {
    for (bool onAwake : {false, true}) {
        SCOPED_TRACE(onAwake);
        CreatureObject* c = Creature({0, 0}, OneNode("IsCDOver", onAwake ? R"({"cdDuration": 1, "isCoolDownOnAwake": true})"
                                                                         : R"({"cdDuration": 1})"));
        const std::vector<S> r = Ticks(c, 150);  // 2.5 s at 60 frames a second
        std::vector<size_t> successes;
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == S::Success) successes.push_back(i);
        // Starting cooled down, the successes fall near ticks 0, 60 and 120. Otherwise the first
        // comes at 60 and the second near 120, and a third, near 180, would lie past the 150
        // ticks.
        ASSERT_EQ(successes.size(), onAwake ? 3u : 2u);
        EXPECT_EQ(successes[0], onAwake ? 0u : 60u);
        EXPECT_GE(successes[1] - successes[0], 60u);  // a second apart at the least
        c->behavior->DisableBehavior();
    }
}

TEST_F(TaskTest, IsInRangeAndIsBesiegeMeasureToTheTarget) {
    struct Case {
        const char* task;
        const char* params;
        float distance;
        S expected;
    };
    // Each range has a little slack: 3.05 still passes for 3 and 4.05 for 4, but 3.2 and 4.5 do
    // not. In the random case both bounds are 1, which makes the draw certain, so 2.5 fails
    // although the shared range is 3.
    const Case cases[] = {
        {"IsInRange", R"({"range": {"shared": "Range"}})", 3.05f, S::Success},
        {"IsInRange", R"({"range": {"shared": "Range"}})", 3.2f, S::Failure},
        {"IsInRange", R"({"range": {"shared": "Range"}, "isRandomRange": true, "randomMin": 1, "randomMax": 1})",
         2.5f, S::Failure},
        {"IsBesiege", "{}", 4.05f, S::Success},
        {"IsBesiege", "{}", 4.5f, S::Failure},
    };
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.task << " " << k.params << " at " << k.distance);
        y += 30;
        CreatureObject* c = Creature({0, y}, OneNode(k.task, k.params));
        c->besiegeRange = 4;
        c->behavior->SetVariableValue("Range", 3.0f);
        // Saved after the change, so the value kept for a reset is the 3 set here.
        c->behavior->SaveResetValues();
        c->target = engine::MakeRef(&Player({0, y + k.distance})->gameObject());
        EXPECT_EQ(Tick(c), k.expected);
    }
}

TEST_F(TaskTest, APetsEnemySearchFindsAttackablesButNeverThroughWalls) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        // The second round plays 30 units higher, out of reach of the first round's enemy, which
        // would otherwise be found without a wall between.
        const float y = wall ? 30.0f : 0.0f;
        CreatureObject* pet = Creature({0, y}, OneNode("IsEnemyNear", R"({"target": {"shared": "Target"}})"),
                                       Faction::Player, "Player");
        CreatureObject* enemy = Creature({8, y});
        if (wall) Wall({4, y});
        EXPECT_EQ(Tick(pet), wall ? S::Failure : S::Success);
        EXPECT_EQ(TargetVar(pet), wall ? nullptr : &enemy->transform());
    }
}

TEST_F(TaskTest, IsAllianceHurtPicksTheNearestHurtAllyItselfIncluded) {
    // The layer mask is written into the tree as a number, so it has to be built from the layer's
    // name at run time.
    const std::string tree = R"({"variables": [{"name": "Ally", "kind": "GameObject"}],
        "root": {"task": "IsAllianceHurt", "params": {"allianceLayer": )" +
                             std::to_string(engine::Layers::GetMask({"Enemy"})) + R"(, "result": {"shared": "Ally"}}}})";
    CreatureObject* c = Creature({0, 0}, tree);
    // The range of 4 takes in the hurt ally at 3 and leaves out the one at 6. The ally at 1 is
    // nearer still but has lost nothing.
    c->besiegeRange = 4;
    CreatureObject* whole = Creature({1, 0});
    CreatureObject* hurt = Creature({3, 0});
    CreatureObject* far = Creature({6, 0});
    for (CreatureObject* o : {whole, hurt, far}) o->SetHpMax(10);
    hurt->SetCurrentHp(5);
    far->SetCurrentHp(5);
    EXPECT_EQ(Tick(c), S::Success);
    EXPECT_EQ(c->behavior->GetVariable("Ally")->GetGameObject(), &hurt->gameObject());
    // One lost point is enough, and at distance 0 from itself the creature comes before the ally
    // at 3.
    c->SetCurrentHp(c->HpMax() - 1);
    EXPECT_EQ(Tick(c), S::Success);
    EXPECT_EQ(c->behavior->GetVariable("Ally")->GetGameObject(), &c->gameObject());
    hurt->SetCurrentHp(10);
    c->SetCurrentHp(c->HpMax());
    EXPECT_EQ(Tick(c), S::Failure);
    // The far ally is still hurt but out of range, so the search fails, and it also empties the
    // variable that held the last find.
    EXPECT_EQ(c->behavior->GetVariable("Ally")->GetGameObject(), nullptr);
}

TEST_F(TaskTest, TargetConditionsFailWithoutATarget) {
    // None of these gets a target or parameters; each must answer Failure and not try to measure
    // to nothing.
    for (const char* task : {"HasFoundTarget", "IsBesiege", "IsInRange", "IsSameHorizon", "IsInAngle",
                             "IsSightlineObstruction", "IsTargetAlive"}) {
        SCOPED_TRACE(task);
        CreatureObject* c = Creature({0, 0}, OneNode(task));
        EXPECT_EQ(Tick(c), S::Failure);
        c->behavior->DisableBehavior();
    }
}

// A summoner whose cap the test sets.
struct CappedSummoner : CreatureObject, ISummonControl {
    // Read anew at each tick, so the test can change the answer between two ticks of the same
    // tree.
    bool full = false;
    bool IsSummonMAX() override { return full; }
    void SummonMinion() override {}
    void OnMinionDead() override {}
};

TEST_F(TaskTest, IsSummonMAXAsksTheOwnersSummonerAndFailsWithoutOne) {
    auto* s = Creature<CappedSummoner>({0, 0}, OneNode("IsSummonMAX"));
    EXPECT_EQ(Tick(s), S::Failure);
    s->full = true;
    EXPECT_EQ(Tick(s), S::Success);
    // A creature that is no summoner gives the same Failure as one with room left, so a tree
    // cannot tell the two apart by this task.
    CreatureObject* plain = Creature({3, 0}, OneNode("IsSummonMAX"));
    EXPECT_EQ(Tick(plain), S::Failure);
}

// A boss whose weak status the test sets.
struct WeakBoss : CreatureObject, IBossWeakStatus {
    bool weak = false;
    bool IsBoss() const override { return true; }
    bool IsWeak() const override { return weak; }
    void EnterWeakStatus() override { weak = true; }
};

TEST_F(TaskTest, IsBossWeakAsksTheBossAndFailsForOtherCreatures) {
    auto* boss = Creature<WeakBoss>({0, 0}, OneNode("IsBossWeak"));
    EXPECT_EQ(Tick(boss), S::Failure);
    // The condition reads the boss's state when ticked, so the change shows at the very next tick.
    boss->EnterWeakStatus();
    EXPECT_EQ(Tick(boss), S::Success);
    // An ordinary creature has no weak status to ask for, and that counts as not weak.
    CreatureObject* plain = Creature({3, 0}, OneNode("IsBossWeak"));
    EXPECT_EQ(Tick(plain), S::Failure);
}

}  // namespace
}  // namespace game::tasktest
