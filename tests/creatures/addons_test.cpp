// The creature add-ons on the host: a creature that ends itself, minions
// tied to their summoner, the out-of-map check and the slowing area.
#include <string>
#include <vector>

#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/ChangeCreatureSpeed.h"
#include "creatures/EnemyOutMapCheck.h"
#include "creatures/LeaderObjectAddon.h"
#include "creatures/SuicideCreatureObject.h"
#include "creatures/SummonMinion.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "hud/UIBossHp.h"
#include "level/rooms/EnemySpawn.h"

namespace game::creaturetest {
namespace {

using ::testing::ElementsAre;

// Differs from a plain creature only in answering true to IsBoss, the flag that separates the
// put-back case from the removed one in the out-of-map test.
struct Boss : CreatureObject {
    bool IsBoss() const override { return true; }
};

// Counts OnMinionDead calls, so a test can tell one notice from two. The other two ISummonControl
// methods do nothing of their own, which leaves the tie between minion and summoner as the only
// thing measured.
struct Summoner : CreatureObject, ISummonControl {
    int minionsDead = 0;
    bool IsSummonMAX() override { return false; }
    void SummonMinion() override {}
    void OnMinionDead() override { ++minionsDead; }
};

// Stands in for the slow of the movement buffs while that kind is not built.
struct StandInSlow : Buff {
    explicit StandInSlow(float d) { duration = d; }
};
// Runs during static initialisation, before the tests. The name is registered only if it is still
// free, because a name held by another kind is refused. The local reg object is gone when the if
// statement ends, so the second IsRegistered call also shows that a registration outlives the
// object that made it.
const bool slowKind = [] {
    if (!BuffCreater::IsRegistered("BuffSlowDown")) BuffConstructor<StandInSlow, float> reg("BuffSlowDown");
    return BuffCreater::IsRegistered("BuffSlowDown");
}();

// An empty marker: a spawned smoke effect can be counted with FindObjectsOfType<Smoke> without
// knowing its name or place.
struct Smoke : engine::Component {};

// Keeps one text per death event in order of arrival, "killed" or "removed" after isKilled, so a
// single ElementsAre checks who died, how, and in what order.
struct Deaths {
    std::vector<std::string> seen;
    void OnBefore(CreatureDeadBeforeEvent& e) {
        seen.push_back(Name(e.creature) + (e.isKilled ? " killed" : " removed"));
    }
    static std::string Name(ICreature* c) {
        // The lookup may give no object; the "?" then stands in the record instead of a null being
        // dereferenced.
        engine::GameObject* go = GameObjectOf(c);
        return go ? go->name() : "?";
    }
};

class AddonTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // The listener is bound to the address of the deaths member, so the returned subscription
        // is kept in the fixture beside it.
        subs.push_back(EventDispatcher::Instance().AddListener<CreatureDeadBeforeEvent>({&deaths, &Deaths::OnBefore}));
        world.templates().Register("Test/Smoke", [](engine::GameObject& go) { go.AddComponent<Smoke>(); });
        world.templates().Register("Test/FX", [](engine::GameObject&) {});
        engine::GameObject* go = world.CreateGameObject("PoolManager");
        // The object stays inactive while the component is added and its lists are replaced, so
        // the activation further down finds the test's own pools already in place.
        go->SetActive(false);
        auto* pm = go->AddComponent<PoolManager>();
        pm->prefabPool.clear();
        pm->damagePool.clear();
        // Each pair leads from an effect name to a template registered above. FX_SmokeXL gives an
        // object that carries Smoke and can be counted; GhostEnemy gives an empty one.
        pm->fxPool = {{"FX_SmokeXL", "Test/Smoke"}, {"GhostEnemy", "Test/FX"}};
        go->SetActive(true);
    }
    // The room's floor: tiles over [-5, 5) in x and y under an object tagged "Terrain".
    void Floor() {
        // The tag sits on the parent and the tilemap on its child, so the search for the floor has
        // to look below the tagged object.
        auto* go = world.CreateGameObject("Terrain");
        go->SetTag("Terrain");
        auto* map = world.CreateGameObject("Floor", go)->AddComponent<engine::Tilemap>();
        // Fills 10 by 10 cells with indices from -5 to 4. A creature moved to x = 8 is therefore
        // well off the floor.
        for (int x = -5; x < 5; ++x)
            for (int y = -5; y < 5; ++y) map->SetTile({x, y, 0}, 1);
    }
    // A started creature of class T with a body, at a place.
    // `prepare` adds parts the creature finds when it wakes.
    template <class T = CreatureObject>
    T* Make(const std::string& name, engine::Vector2 at = {}, Faction faction = Faction::Monster,
            const std::function<void(engine::GameObject&)>& prepare = {}) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->AddComponent<engine::LookRenderer>();
        // Must come before the creature component is added: the behaviour tree and the leader
        // add-on are then already on the object when the creature looks for its parts.
        if (prepare) prepare(*go);
        T* c = go->AddComponent<T>();
        c->SetFaction(faction);
        c->Init();
        return c;
    }
    void Seconds(float s) {
        // Turns seconds into whole frames at 60 a second. For 0.12 the sum is 7.2 + 0.5 = 7.7, cut
        // to 7 frames. The added half keeps a product just below a whole number from losing a
        // frame.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) Frame();
    }

    Deaths deaths;
    // Declared after deaths and so destroyed before it: the subscriptions go while the object they
    // call still exists.
    std::vector<EventDispatcher::Subscription> subs;
};

TEST_F(AddonTest, ASuicideCreatureDashesToItsPointThenRemovesItselfUnkilled) {
    auto* c = Make<SuicideCreatureObject>("Kamikaze");
    std::vector<std::string> order;
    c->OnSuicide.Connect([&] { order.push_back("suicide"); });
    c->Suicide({3, 0, 0}, 0.5f, [&] { order.push_back("callback"); });
    // 15 frames, half of the 0.5 second dash: the creature must have moved but still be active.
    Seconds(0.25f);
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_GT(c->transform().position().x, 0.5f);
    // 21 more frames make 36, past the 30 that the dash takes. By now the signal, the callback and
    // the removal must all have happened, the signal before the callback.
    Seconds(0.35f);
    EXPECT_THAT(order, ElementsAre("suicide", "callback"));
    EXPECT_NEAR(c->transform().position().x, 3, 1e-3);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_THAT(deaths.seen, ElementsAre("Kamikaze removed"));

    // Killed on the way, it neither ends itself nor calls back.
    auto* d = Make<SuicideCreatureObject>("Caught", {0, 2});
    bool called = false;
    d->Suicide({3, 2, 0}, 0.5f, [&] { called = true; });
    Frame();
    // The argument true marks a kill, which is why the record below reads "killed" and not
    // "removed".
    d->TryDead(true);
    // Twice the length of the dash, so a callback that survived the death would have had time to
    // run.
    Seconds(1);
    EXPECT_FALSE(called);
    EXPECT_THAT(deaths.seen, ElementsAre("Kamikaze removed", "Caught killed"));
}

// A tree that waits; a restart returns "CanWander" to false.
constexpr const char* kWaitingTree = R"({ "variables": [ { "name": "CanWander", "kind": "Bool", "value": false } ],
    "root": { "task": "Wait", "params": { "duration": 100 } } })";

// Returns void because ASSERT_TRUE needs that. A failed load ends this helper only, not the test
// that called it.
void Tree(engine::GameObject& go) {
    auto* tree = go.AddComponent<engine::bt::BehaviorTree>();
    ASSERT_TRUE(tree->LoadFromText(kWaitingTree, "waiting tree"));
}

TEST_F(AddonTest, AnEnemyOffTheFloorDiesUnkilledWhileABossOrLeaderIsPutBackAndRestarted) {
    Floor();
    // Each creature below starts at the origin, so that spot must count as floor or the first half
    // of every case would mean nothing.
    ASSERT_FALSE(EnemySpawn::IsOutMap({0, 0, 0}, 0.3f));  // the safe-spot search has its test
    struct Case {
        const char* name;
        bool boss, leader, kill;
    };
    const Case cases[] = {{"Common", false, false, false},
                          {"Leader", false, true, false},
                          {"Boss", true, false, false},
                          // A dead leader is left where it lies, its behaviour off.
                          {"DeadLeader", false, true, true}};
    int row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // x = 8 lies beyond the floor's edge at 5, and the rows give y = -3, -1, 1 and 3, so no
        // two cases use the same spot.
        const engine::Vector2 off{8, float(row++) * 2 - 3};
        auto prepare = [&](engine::GameObject& go) {
            Tree(go);
            if (k.leader) go.AddComponent<LeaderObjectAddon>();
        };
        // Both branches of the conditional need one type, hence the cast from Boss to its base.
        CreatureObject* c = k.boss ? static_cast<CreatureObject*>(Make<Boss>(k.name, {0, 0}, Faction::Monster, prepare))
                                   : Make(k.name, {0, 0}, Faction::Monster, prepare);
        c->gameObject().AddComponent<EnemyOutMapCheck>();
        // 12 frames, longer than the 0.12 seconds in which a check is expected below, so being on
        // the floor is really put to the test.
        Seconds(0.2f);
        EXPECT_TRUE(c->IsAlive());  // on the floor nothing happens
        // Set away from the tree's initial false, so that a restarted tree can be told from one
        // that simply kept running.
        ASSERT_TRUE(c->behavior->SetVariableValue("CanWander", true));
        if (k.kill) c->TryDead(true);
        c->transform().SetPosition(off);
        // Drops the dead leader's own kill and the records of earlier cases; what is seen from
        // here on comes from the check.
        deaths.seen.clear();
        // Smoke from an earlier case may still exist, so the test compares with this count: one
        // more for the boss, none for the leader.
        const size_t smokes = world.FindObjectsOfType<Smoke>().size();
        Seconds(0.12f);
        const engine::Vector3 at = c->transform().position();
        const bool wander = c->behavior->GetVariable("CanWander")->GetBool();
        if (k.kill) {
            // The exact spot it was moved to: a dead leader is not carried back to the floor.
            EXPECT_EQ(at, (engine::Vector3{off.x, off.y, 0}));
            EXPECT_FALSE(c->behavior->IsOn());
        } else if (!k.boss && !k.leader) {
            EXPECT_FALSE(c->IsAlive());
            EXPECT_THAT(deaths.seen, ElementsAre("Common removed"));
        } else {
            EXPECT_TRUE(c->IsAlive());
            EXPECT_TRUE(deaths.seen.empty());
            EXPECT_FALSE(EnemySpawn::IsOutMap(at, 0.3f)) << at.x << ", " << at.y;
            EXPECT_TRUE(c->behavior->IsOn());
            EXPECT_FALSE(wander);  // restarted: back to its reset value
            EXPECT_EQ(world.FindObjectsOfType<Smoke>().size(), smokes + (k.boss ? 1 : 0));
        }
    }
}

TEST_F(AddonTest, ARoomWithoutTerrainNeverChecks) {
    CreatureObject* c = Make("Lost", {40, 40});
    auto* check = c->gameObject().AddComponent<EnemyOutMapCheck>();
    Seconds(1);
    EXPECT_TRUE(c->IsAlive());
    // With nothing tagged "Terrain" the check holds no tilemap, and a creature at (40, 40) lives
    // through 60 frames.
    EXPECT_FALSE(check->tilemap);
    // The floor found later is taken at the next check.
    Floor();
    Seconds(0.12f);
    EXPECT_FALSE(c->IsAlive());
}

TEST_F(AddonTest, AMinionThatDiesFirstTellsItsSummonerOnceAndLetsGo) {
    auto* master = Make<Summoner>("Master");
    CreatureObject* minion = Make("Minion", {2, 0});
    auto* tie = minion->gameObject().AddComponent<SummonMinion>();
    tie->SetMaster(master);
    EXPECT_TRUE(minion->IsMinion());
    EXPECT_EQ(tie->creature.get(), minion);
    EXPECT_EQ(tie->master.get(), master);
    minion->TryDead(true);
    Seconds(0.5f);  // the death effects, then the object leaves
    ASSERT_FALSE(minion->gameObject().activeSelf());
    EXPECT_EQ(master->minionsDead, 1);
    // The tie component itself is taken off the minion, so a pooled object does not carry it into
    // its next use.
    EXPECT_FALSE(minion->GetComponent<SummonMinion>());
    EXPECT_FALSE(minion->IsMinion());
    // Reused from its pool and put back again, it has no tie left.
    minion->gameObject().SetActive(true);
    minion->Init();
    // A leftover tie would report this second deactivation and raise the count to 2.
    minion->gameObject().SetActive(false);
    EXPECT_EQ(master->minionsDead, 1);
    // Nor does the summoner's later death reach it.
    master->TryDead(true);
    // The minion has no second entry, which shows that the master's death no longer reaches it.
    EXPECT_THAT(deaths.seen, ElementsAre("Minion killed", "Master killed"));
}

TEST_F(AddonTest, ASummonersDeathTakesItsMinionsUnkilled) {
    auto* master = Make<Summoner>("Master");
    std::vector<CreatureObject*> minions;
    for (int i = 0; i < 2; ++i) {
        CreatureObject* m = Make("Minion" + std::to_string(i), {2, float(i)});
        m->gameObject().AddComponent<SummonMinion>()->SetMaster(master);
        minions.push_back(m);
    }
    master->TryDead(true);
    // The minions are recorded ahead of their master and in the order they were tied. They read
    // "removed", since only the master was killed.
    EXPECT_THAT(deaths.seen, ElementsAre("Minion0 removed", "Minion1 removed", "Master killed"));
    for (CreatureObject* m : minions) EXPECT_FALSE(m->IsAlive());
    Seconds(0.5f);
    // The notices still reach a summoner that is already dead. They are counted after 30 frames,
    // once the minions have had time to leave.
    EXPECT_EQ(master->minionsDead, 2);
}

TEST_F(AddonTest, ASlowingAreaSlowsOnlyTheOtherFactionsUnlessItIsNeutral) {
    ASSERT_TRUE(slowKind);
    // Compares the registered name and not the class, so it works with whichever kind holds
    // "BuffSlowDown".
    auto slowed = [](CreatureObject* c) {
        for (const auto& b : c->buffList)
            if (BuffCreater::NameOf(*b) == "BuffSlowDown") return true;
        return false;
    };
    struct Case {
        Faction area;
        bool player, monster;
    };
    int row = 0;
    for (const Case& k : {Case{Faction::Monster, true, false}, Case{Faction::Player, false, true},
                          Case{Faction::Neutral, true, true}}) {
        SCOPED_TRACE(int(k.area));
        // The areas are 10 apart and each reaches only 2 above and below its centre, so one row's
        // swamp cannot touch the next row's creatures.
        const float y = float(row++) * 10;
        engine::GameObject* go = world.CreateGameObject("Swamp");
        go->transform().SetPosition({0, y, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({4, 4});
        box->SetIsTrigger(true);
        go->AddComponent<ChangeCreatureSpeed>()->faction = k.area;
        CreatureObject* player = Make("Player", {-1, y}, Faction::Player);
        CreatureObject* monster = Make("Monster", {1, y}, Faction::Monster);
        // Six frames, so that the physics can report both creatures, at x = -1 and 1, inside the
        // box that spans -2 to 2.
        Seconds(0.1f);
        EXPECT_EQ(slowed(player), k.player);
        EXPECT_EQ(slowed(monster), k.monster);
    }
}

TEST_F(AddonTest, ALeaderSpawnedWithABarShowsIt) {
    Floor();
    // The leader add-on is put on before the creature, in the same order as Make with its prepare
    // step.
    world.templates().Register("Enemy/Pear_Yellow", [](engine::GameObject& go) {
        go.AddComponent<engine::LookRenderer>();
        go.AddComponent<LeaderObjectAddon>();
        go.AddComponent<CreatureObject>()->SetFaction(Faction::Monster);
    });
    auto* point = world.CreateGameObject("Point")->AddComponent<EnemySpawn>();
    // Differs from the second call in place and in the flag. The absent bar after it shows that
    // being a leader alone does not bring one up.
    engine::GameObject* plain = point->CreateEnemy({-2, 0, 0}, false, 50);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(world.FindObjectOfType<UIBossHp>());
    engine::GameObject* shown = point->CreateEnemy({2, 0, 0}, true, 50);
    ASSERT_TRUE(shown);
    Frame();
    UIBossHp* bar = world.FindObjectOfType<UIBossHp>();
    ASSERT_TRUE(bar);
    // With two leaders present, the bar must belong to the one spawned with the flag.
    EXPECT_EQ(bar->target.get(), shown->GetComponent<CreatureObject>());
}

}  // namespace
}  // namespace game::creaturetest
