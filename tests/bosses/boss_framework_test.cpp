// A boss's life on the host, from the walk-in pause through its start and
// its death to the rewards, with a small test boss, real player creatures,
// the real level flow's room tasks and a loot service that records its
// chests. No session: the host's rules and the broadcasts run at once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bosses/BossObject.h"
#include "creatures/BuffBossFight.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/Pool.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/ITreasureChest.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/SceneStorageManager.h"
#include "loot/LootManager.h"
#include "net/HBPlayer.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"
#include "support/TestPool.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// The test boss: the framework as it stands, with its core draw opened up.
struct TestBoss : BossObject {
    using BossObject::DrawChestCores;
};

// Builds the template that SpawnBoss instantiates. The boss component goes on last, when the
// renderer, behaviour tree, body and collider are already there. Its 100 health is far below the
// 10000 damage of a killing blow and far above the 1 damage of the push case.
void BuildBoss(GameObject& go) {
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<engine::bt::BehaviorTree>();
    auto* rb = go.AddComponent<engine::Rigidbody2D>();
    rb->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    auto* boss = go.AddComponent<TestBoss>();
    boss->SetFaction(Faction::Monster);
    boss->key = "monster_testBoss";
    boss->SetHpMax(100);
}

// A chest as the bosses see it: what it was handed.
struct TestChest : engine::Component, ITreasureChest {
    // Keeps names instead of pointers, so the record stays readable whatever becomes of the
    // objects handed in.
    std::vector<std::string> loot;
    void AddLoot(GameObject* go) override {
        if (go) loot.push_back(go->name());
    }
};

// One recorded call of GenerateChest, its arguments in the order they came.
struct ChestOrder {
    ChestType type;
    int offsetMin, offsetMax, cores, addID;
};

// The loot service with recorded chests: made hidden, shown when asked.
struct RecordingLoot : LootManager {
    // Static, so the tests can read the records without reaching the manager's instance. They
    // therefore outlive a test, and the fixture's constructor has to clear them.
    static inline std::vector<ChestOrder> orders;
    static inline std::vector<std::optional<Vector3>> shownAt;
    // Takes the place of the real chest making: it notes the request and returns an inactive
    // object, so a chest that turns active later was shown through ShowChest.
    GameObject* GenerateChest(ChestType type, int min, int max, int cores, int addID) override {
        orders.push_back({type, min, max, cores, addID});
        GameObject* go = engine::World::Current()->CreateGameObject("BossChest");
        go->AddComponent<TestChest>();
        go->SetActive(false);
        return go;
    }
    // An absent position is recorded as such, which lets a test tell "no position given" from a
    // real one. A null chest leaves no record.
    void ShowChest(GameObject* chest, std::optional<Vector3> pos) override {
        if (!chest) return;
        shownAt.push_back(pos);
        chest->SetActive(true);
    }
};

// The bar as every peer makes it, and the two values it is sent after.
std::vector<std::string> barLog;
// Writes its own entry before it connects to the two signals, so the order in `barLog` shows
// whether the values were sent after the bar was made. The handlers capture nothing and write to
// the global log.
void RecordBar(CreatureObject& c) {
    barLog.push_back("bar " + c.Key());
    c.OnHPChanged.Connect([](float v, float m) { barLog.push_back(fmt::format("hp {}/{}", v, m)); });
    c.OnShieldChanged.Connect([](float v, float m) { barLog.push_back(fmt::format("shield {}/{}", v, m)); });
}

// Counts the room's lock and unlock events for as long as it lives. The dispatcher is shared and
// holds `this`, so the destructor must remove both listeners, or later events would reach a dead
// object.
struct RoomEvents {
    int locks = 0, unlocks = 0;
    RoomEvents() {
        EventDispatcher::Instance().AddListener(this, &RoomEvents::OnLock);
        EventDispatcher::Instance().AddListener(this, &RoomEvents::OnUnlock);
    }
    ~RoomEvents() {
        EventDispatcher::Instance().RemoveListener(this, &RoomEvents::OnLock);
        EventDispatcher::Instance().RemoveListener(this, &RoomEvents::OnUnlock);
    }
    void OnLock(const LockRoomEvent&) { ++locks; }
    void OnUnlock(const UnlockRoomEvent&) { ++unlocks; }
};

class BossFrameworkTest : public testing_support::WorldTest {
protected:
    // Runs after the members are initialised, so `lootClass_` has already put RecordingLoot in
    // place when the loot manager is asked for here. Each test starts with empty records, a Forest
    // boss room, no players and no pools.
    BossFrameworkTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        RecordingLoot::orders.clear();
        RecordingLoot::shownAt.clear();
        barLog.clear();
        // The bar maker is shared by all leaders, so the old one is kept and the destructor puts
        // it back for later tests.
        previousBar_ = LeaderObjectAddon::SetBarMaker(&RecordBar);
        world.templates().Register("Test/Boss", BuildBoss);
        world.templates().Register("Test/FX", [](GameObject&) {});
        level = LevelManager::Get();
        logic = GameManager::GetManager<LogicManager>();
        loot = GameManager::GetManager<ILootManager>();
        UseLevel(LevelCategory::Forest);
    }
    ~BossFrameworkTest() override { LeaderObjectAddon::SetBarMaker(previousBar_); }

    // Replaces the map with one that holds a single boss room. It can be called again within a
    // test to change the category.
    void UseLevel(LevelCategory category) {
        auto map = std::make_unique<LevelMap>(category);
        auto node = std::make_unique<RoomNode>(engine::Vector3Int{0, 0, 0});
        node->type = RoomCategory::Boss;
        // The map takes ownership of the node, so the plain pointer is taken before the move; it
        // stays valid as long as that map is the level's map.
        RoomNode* raw = node.get();
        map->AddRoomNode(std::move(node));
        level->SetMap(std::move(map));
        level->SetCurrentRoomNode(raw);
    }
    // The world's pools: effects of the test template under these keys.
    void Pools(const std::vector<std::string>& keys) {
        // A monster's death shows its ghost.
        std::vector<PoolObject> fx = {{"GhostEnemy", "Test/FX"}};
        for (const std::string& k : keys) fx.push_back({k, "Test/FX"});
        testing_support::MakeTestPool(world, {}, std::move(fx));
    }
    // Puts a player creature straight into the logic manager's list without a session. The list is
    // what the boss's rules see as the players, so clearing it takes earlier ones out of the
    // count.
    PlayerObject* AddPlayer(int index) {
        GameObject* go = world.CreateGameObject("Player" + std::to_string(index));
        go->AddComponent<engine::LookRenderer>();
        auto* p = go->AddComponent<PlayerObject>();
        logic->GetPlayers().push_back(std::make_shared<HBPlayer>(index, Character::player_alpha, p));
        return p;
    }
    TestBoss* SpawnBoss() {
        GameObject* go = world.Instantiate(*world.FindTemplate("Test/Boss"), Vector3{2, 0, 0},
                                           engine::Quaternion::identity());
        return go->GetComponent<TestBoss>();
    }
    // The hit carries the Monster faction because it is aimed at players; Kill uses the Player
    // faction because it is aimed at the boss.
    void Hit(CreatureObject& c, float damage) {
        DamageInfo info;
        info.faction = Faction::Monster;
        info.damage = damage;
        c.OnDamage(info);
    }
    // Kills the boss and lets its death sequence finish.
    void Kill(BossObject& boss) {
        DamageInfo info;
        info.faction = Faction::Player;
        info.damage = 10000;
        boss.OnDamage(info);
        // Forty frames cover the death sequence. The boss object is still there afterwards, and
        // tests go on to use it.
        Frames(40);
    }
    GameObject* Chest() const {
        auto* boss = world.FindObjectOfType<TestBoss>(true);
        return boss ? boss->chest.get() : nullptr;
    }
    std::vector<std::string> ChestLoot(GameObject* chest) const { return chest->GetComponent<TestChest>()->loot; }

    // Must stay a member with an initialiser: set up in the constructor's body after the managers
    // are fetched, it would come too late to supply the recording service.
    fakes::ScopedManagerClass<LootManager> lootClass_{"LootManager", [] { return std::make_unique<RecordingLoot>(); }};
    LevelManager* level = nullptr;
    LogicManager* logic = nullptr;
    ILootManager* loot = nullptr;
    RoomEvents events;

private:
    LeaderObjectAddon::BarMaker previousBar_ = nullptr;
};

TEST_F(BossFrameworkTest, AFightLocksTheRoomFromActiveUntilTheDeathSequenceHasEnded) {
    PlayerObject* a = AddPlayer(1);
    PlayerObject* b = AddPlayer(2);
    TestBoss* boss = SpawnBoss();
    EXPECT_EQ(world.FindWithTag("BOSS"), &boss->gameObject());
    EXPECT_FALSE(boss->CanRepel());
    EXPECT_TRUE(boss->IsBoss());

    // The walk-in pause stops the behaviour tree but does not lock the room yet; that comes with
    // Active.
    boss->Pause();
    EXPECT_FALSE(boss->behavior->enabled());
    EXPECT_EQ(events.locks, 0);

    boss->Active();
    // The boss itself is the room's task, and the room stays locked until that task is finished.
    EXPECT_TRUE(level->ContainTask(boss));
    EXPECT_EQ(events.locks, 1);
    EXPECT_TRUE(boss->behavior->enabled());
    EXPECT_EQ(barLog, (std::vector<std::string>{"bar monster_testBoss", "hp 100/100", "shield 0/0"}))
        << "the bar exists before its two values arrive";
    // A list size of exactly one shows that activation gave each player the buff once and nothing
    // else.
    for (PlayerObject* p : {a, b}) EXPECT_EQ(p->buffList.size(), 1u) << p->gameObject().name();
    EXPECT_TRUE(a->ContainBuff<BuffBossWithoutBeHurt>() && b->ContainBuff<BuffBossWithoutBeHurt>());

    ASSERT_EQ(RecordingLoot::orders.size(), 1u);
    const ChestOrder& order = RecordingLoot::orders[0];
    EXPECT_EQ(order.type, ChestType::Pro);
    EXPECT_EQ(order.offsetMin, 2);
    EXPECT_EQ(order.offsetMax, 0);
    // Four or five cores is the Forest range, drawn at random; the full ranges are checked in the
    // category test.
    EXPECT_TRUE(order.cores == 4 || order.cores == 5) << order.cores;
    EXPECT_EQ(order.addID, 0);
    GameObject* chest = boss->chest.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->activeSelf()) << "hidden from activation";

    engine::LogCapture logs;  // the mascot's pool key is not registered yet
    DamageInfo kill;
    kill.faction = Faction::Player;
    kill.damage = 10000;
    // Struck directly instead of through Kill, which would run the death sequence at once and
    // leave no moment to see the room still locked.
    boss->OnDamage(kill);
    EXPECT_FALSE(boss->IsAlive());
    EXPECT_EQ(events.unlocks, 0) << "still locked while the boss dies";
    EXPECT_TRUE(RecordingLoot::shownAt.empty());
    Frames(40);
    EXPECT_EQ(events.unlocks, 1);
    EXPECT_FALSE(level->ContainTask(boss));
    ASSERT_EQ(RecordingLoot::shownAt.size(), 1u);
    EXPECT_FALSE(RecordingLoot::shownAt[0]) << "no position: near a random living player";
    EXPECT_TRUE(chest->activeSelf());
    EXPECT_TRUE(ChestLoot(chest).empty()) << "no mascot while \"HBboy\" is unregistered";
    // The level starts at 1, as the boss rush test shows, and rises by one for the finished boss.
    EXPECT_EQ(loot->LootLevel(), 2);
    EXPECT_FALSE(a->ContainBuff<BuffBossWithoutBeHurt>() || b->ContainBuff<BuffBossWithoutBeHurt>());

    // Nothing comes twice.
    boss->OnFinishTask();
    Frames(40);
    EXPECT_EQ(RecordingLoot::shownAt.size(), 1u);
    EXPECT_EQ(loot->LootLevel(), 2);
    EXPECT_EQ(events.unlocks, 1);
}

TEST_F(BossFrameworkTest, ChestCoresFollowTheLevelCategory) {
    struct Case {
        std::optional<LevelCategory> level;  // none: no map (the hub)
        int lowest, highest;
    };
    // The ranges are inclusive at both ends. Final and the missing map give 0 to 0, so the draw
    // must return exactly 0 there.
    const Case cases[] = {{LevelCategory::Forest, 4, 5},    {LevelCategory::Desert, 8, 11},
                          {LevelCategory::SnowWorld, 18, 23}, {LevelCategory::Mushroom, 28, 35},
                          {LevelCategory::Final, 0, 0},     {std::nullopt, 0, 0}};
    // One boss serves every case, since the category is looked up at each draw and not kept from
    // its spawn.
    TestBoss* boss = SpawnBoss();
    for (const Case& c : cases) {
        if (c.level) UseLevel(*c.level);
        else level->SetMap(nullptr);
        std::set<int> seen;
        // The widest range has eight values (28 to 35), so 300 even draws all but surely show each
        // of them. Comparing whole sets catches a missing value as well as one outside the range.
        for (int i = 0; i < 300; ++i) seen.insert(boss->DrawChestCores());
        std::set<int> all;
        for (int n = c.lowest; n <= c.highest; ++n) all.insert(n);
        EXPECT_EQ(seen, all) << (c.level ? EnumToString(*c.level) : "Basement");
    }
}

TEST_F(BossFrameworkTest, TheMascotComesOnlyWhenNoPlayerWasHit) {
    // With "HBboy" in a pool the mascot can be made, so an empty chest in the second round is due
    // to the hit and not to a missing key.
    Pools({"HBboy", "AreaClear"});
    for (bool oneHit : {false, true}) {
        SCOPED_TRACE(oneHit ? "one player hit" : "nobody hit");
        // Both rounds share one world. The first round's players leave the list here, so they
        // cannot count as unhurt players in the second.
        logic->GetPlayers().clear();
        AddPlayer(1);
        PlayerObject* hit = AddPlayer(2);
        TestBoss* boss = SpawnBoss();
        boss->Active();
        if (oneHit) {
            // Even a hit that its immunity absorbs counts.
            hit->SetCanNotBeHurt("test");
            Hit(*hit, 1);
            EXPECT_FALSE(hit->ContainBuff<BuffBossWithoutBeHurt>());
        }
        // Taken before the kill, so the check does not depend on the boss still holding its chest
        // afterwards.
        GameObject* chest = boss->chest.get();
        Kill(*boss);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(ChestLoot(chest), oneHit ? std::vector<std::string>{} : std::vector<std::string>{"HBboy"});
        // The old boss goes, and a frame passes, before the next round spawns its own.
        world.Destroy(&boss->gameObject());
        Frames(1);
    }
}

TEST_F(BossFrameworkTest, ABossRushBossHandsOutTheBuffButNoChestAndNoLootLevel) {
    Pools({"AreaClear"});
    // Starts the game in boss rush mode before the boss is activated, because the choice to order
    // no chest is made at activation.
    logic->StartGame(true);
    PlayerObject* p = AddPlayer(1);
    TestBoss* boss = SpawnBoss();
    boss->Active();
    EXPECT_TRUE(p->ContainBuff<BuffBossWithoutBeHurt>());
    EXPECT_TRUE(RecordingLoot::orders.empty());
    EXPECT_EQ(boss->chest.get(), nullptr);
    Kill(*boss);
    EXPECT_EQ(events.unlocks, 1);
    const Pool* areaClear = PoolManager::SharedInstance()->FindPool("AreaClear");
    ASSERT_NE(areaClear, nullptr);
    bool shown = false;
    // Slots of the pool may be empty, hence the null check; one active effect is enough.
    for (const auto& fx : areaClear->objList) shown |= fx && fx->activeSelf();
    EXPECT_TRUE(shown) << "the area clear still shows";
    EXPECT_TRUE(RecordingLoot::shownAt.empty());
    EXPECT_EQ(loot->LootLevel(), 1);
    // A normal fight takes the buff away at its end. Here it outlasts the boss, so it can still be
    // lost in a later fight.
    EXPECT_TRUE(p->ContainBuff<BuffBossWithoutBeHurt>()) << "kept until the next hit";
}

// The boss never dies here, so the unlock has to come from its destruction; otherwise the room
// would stay locked with nothing left to finish its task.
TEST_F(BossFrameworkTest, ABossDestroyedMidFightUnlocksItsRoom) {
    TestBoss* boss = SpawnBoss();
    boss->Active();
    ASSERT_EQ(events.locks, 1);
    world.Destroy(&boss->gameObject());
    Frames(1);
    EXPECT_EQ(events.unlocks, 1);
    EXPECT_FALSE(level->ContainTask(boss));
}

TEST_F(BossFrameworkTest, SlowsAndPushesLeaveABossAloneAndItsEffectsAreDoubled) {
    Pools({"FX_Slow"});
    TestBoss* boss = SpawnBoss();
    boss->Active();
    const float speed = boss->MoveSpeed();
    // The return value is the change that was really applied: 0 for the refused -50, and the speed
    // stays the same.
    EXPECT_EQ(boss->ChangeMoveSpeed(-50), 0);
    EXPECT_EQ(boss->MoveSpeed(), speed);

    const Vector3 before = boss->transform().position();
    DamageInfo push;
    push.faction = Faction::Player;
    // One point of damage out of 100 leaves the boss alive, so it stands still because pushes do
    // not move it and not because it is dead.
    push.damage = 1;
    push.forceVector = {5, 5};
    boss->OnDamage(push);
    Frames(10);
    EXPECT_EQ(boss->transform().position(), before);

    GameObject* fx = boss->AddFXFunction("FX_Slow");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().localScale(), (Vector3{2, 2, 2}));
}

// Leaving a room whose boss is dead and coming back: the stored "IsAlive"
// removes the boss before anything sees it, and the room stays open.
class BossStorageTest : public BossFrameworkTest {
protected:
    BossStorageTest() {
        world.scenes().Register("Hall", [](engine::World&, const engine::Scene&) {});
        // Builds a fresh boss on every load. A boss missing after a return was therefore removed
        // by the stored state, not left out by the scene.
        world.scenes().Register("BossRoom", [](engine::World& w, const engine::Scene&) {
            w.Instantiate(*w.FindTemplate("Test/Boss"), Vector3{1, 1, 0}, engine::Quaternion::identity());
        });
        store = SceneStorageManager::SharedInstance();
        room.sceneName = "BossRoom";
    }
    // Loading runs over several frames in both the store and the scene manager, so this waits for
    // both, for at most 120 frames. The two extra frames let the work that follows a load run
    // before anything is checked.
    void Settle() {
        for (int i = 0; i < 120 && (store->IsLoading() || world.scenes().IsLoading()); ++i) Frames(1);
        Frames(2);
    }
    void Enter() {
        store->LoadScene(&room, {});
        Settle();
    }
    // The order matters: the state is saved while the room's objects still exist, the room is
    // marked as loaded before, and then the scene changes.
    void Leave() {
        store->SaveCurrentScene(RoomSaveKey(room));
        room.HadLoad = true;
        store->LoadNewScene("Hall", {});
        Settle();
    }
    SceneStorageManager* store = nullptr;
    RoomNode room{{0, 0, 0}};
};

// The first round trip, with a living boss, is the control: it shows that a return by itself does
// not remove the boss, so the second result is down to its death.
TEST_F(BossStorageTest, ADeadBossStaysDeadWhenItsRoomIsRebuilt) {
    engine::LogCapture logs;
    Enter();
    TestBoss* boss = world.FindObjectOfType<TestBoss>();
    ASSERT_NE(boss, nullptr);
    Leave();
    Enter();
    // Looked up again because the earlier pointer belonged to the scene that was left.
    boss = world.FindObjectOfType<TestBoss>();
    ASSERT_NE(boss, nullptr) << "a living boss is kept";
    boss->Active();
    Kill(*boss);
    ASSERT_EQ(events.unlocks, 1);
    Leave();

    Enter();
    EXPECT_EQ(world.FindWithTag("BOSS"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<TestBoss>(true), nullptr);
    // The single lock is the one from the fight itself.
    EXPECT_EQ(events.locks, 1) << "the room does not lock again";
}

}  // namespace
}  // namespace game
