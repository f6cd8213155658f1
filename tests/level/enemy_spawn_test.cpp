// Enemy spawning against a real floor, real creatures and the frame's run
// state: the points, the waves, the encounter as a room task, its stored
// wave index and the delayed spawner. The level flow, windows and loot are
// recording stand-ins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IStorageItem.h"
#include "frame/ports/ServiceSlot.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/rooms/DelaySpawn.h"
#include "level/rooms/EnemySpawn.h"
#include "level/rooms/EnemySpawnGroup.h"
#include "level/rooms/EnemySpawnLayer.h"
#include "frame/pool/PoolManager.h"
#include "loot/LootManager.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Measured in the plane; z is ignored.
float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The level flow's room and task list.
struct FakeLevel : LevelManager {
    // Null until a test calls Room, so a group can also be run with no current room.
    std::unique_ptr<RoomNode> room;
    LevelCategory level = LevelCategory::Forest;
    std::vector<ITask*> tasks;
    // These count changes between an empty and a filled task list, not tasks: two tasks held at
    // the same time give one lock and one unlock.
    int locks = 0, unlocks = 0;
    RoomNode* CurrentRoom() const override { return room.get(); }
    LevelCategory LevelType() const override { return level; }
    void RegisterTask(ITask* task) override {
        if (tasks.empty()) ++locks;
        tasks.push_back(task);
    }
    // An unknown task returns false and leaves unlocks alone, so ending the same task twice cannot
    // count as two unlocks.
    bool UnregisterTask(ITask* task) override {
        auto it = std::find(tasks.begin(), tasks.end(), task);
        if (it == tasks.end()) return false;
        tasks.erase(it);
        if (tasks.empty()) ++unlocks;
        return true;
    }
    bool ContainTask(const ITask* task) const override {
        return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
    }
};

struct FakeUI : UIManager {
    std::vector<std::string> windows;  // "+key" opened, "-key" closed
    void OpenUIWindow(const std::string& key) override { windows.push_back("+" + key); }
    void CloseUIWindow(const std::string& key) override { windows.push_back("-" + key); }
};

struct FakeLoot : LootManager {
    std::vector<ChestType> made;
    std::vector<GameObject*> shown;
    // A real object is returned, so the group has a chest to keep and the tests can compare it
    // with the one passed to ShowChest.
    GameObject* GenerateChest(ChestType type, int, int, int, int) override {
        made.push_back(type);
        return engine::World::Current()->CreateGameObject("Chest");
    }
    void ShowChest(GameObject* chest, std::optional<Vector3>) override { shown.push_back(chest); }
};

// The connection object, noting the effect keys and where they were shown.
struct KeyedClient : fakes::Client {
    std::vector<Vector3> positions;
    void RpcSpawnWithTransform(const std::string& key, Vector3 pos, engine::Quaternion) override {
        // The key is part of the noted call, so Count can tell one effect from another, as with
        // "RpcSpawnWithTransform FX_EnemySpawn".
        Note("RpcSpawnWithTransform " + key);
        positions.push_back(pos);
    }
    void RpcSpawn(const std::string& key) override { Note("RpcSpawn " + key); }
};

// A room's stored entry: a restored room hands over `restore`.
struct StoredEntry : engine::Component, IStorageItem {
    // Static because Make gets only the object and knows no fixture. It stays set for every entry
    // made afterwards, until a test replaces it or the next fixture resets it.
    static inline std::optional<Json> restore;
    Json data = Json::object();
    std::function<void()> writer;
    std::string id = "Group(0, 0, 0)";
    // A key that was not stored gives a null Json.
    Json GetData(const std::string& key) const override { return data.contains(key) ? data[key] : Json(); }
    void SetData(const std::string& key, Json value) override { data[key] = std::move(value); }
    // The reader runs inside Setup, after data has been filled, so GetData already answers from
    // the restored entry. A fresh room never has its reader called.
    void Setup(std::function<void()> w, std::function<void()> reader) override {
        writer = std::move(w);
        if (restore) {
            data = *restore;
            reader();
        }
    }
    const std::string& StorageID() const override { return id; }
    // Emptied first, so the entry holds what the writer stores now and nothing left from a
    // restore. Without a writer it is an empty object.
    Json WriteEntry() override {
        data = Json::object();
        if (writer) writer();
        return data;
    }
    static IStorageItem* Make(GameObject& go) { return go.AddComponent<StoredEntry>(); }
};

// Kinds outside this list have no template: Towser is used for that very reason, and GrapeDog is
// registered by the one test that needs it.
constexpr const char* kKinds[] = {"Pear_Yellow", "Pear_Green", "Whatmelon", "Ahpple"};

struct SpawnTest : testing_support::WorldTest {
    // The members are built before this body runs, so the fake manager classes and the session are
    // in place when the managers are asked for. The entry maker must be set before any group is
    // created.
    SpawnTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        // A static outlives the test that set it; a leftover entry would make the next test's
        // groups start as restored rooms.
        StoredEntry::restore.reset();
        previousMaker = IStorageItem::SetMaker(&StoredEntry::Make);
        for (const char* kind : kKinds)
            world.templates().Register(std::string("Enemy/") + kind, [kind](GameObject& go) {
                go.AddComponent<engine::LookRenderer>();
                auto* c = go.AddComponent<CreatureObject>();
                c->SetFaction(Faction::Monster);
                c->key = kind;
                // The value an enemy keeps when nothing else sets its hit points; tests pass other
                // numbers to tell the two apart.
                c->SetHpMax(30);
            });
        logic = GameManager::GetManager<LogicManager>();
        // After the manager host's services, which fill the session's slots.
        client = session.network->gameObject().AddComponent<KeyedClient>();
        ServiceSlot<IClientManager>::Set(client);
        ServiceSlot<INetworkManager>::Set(session.network);
        levelManager = GameManager::GetManager<FakeLevel>();
        windows = GameManager::GetManager<FakeUI>();
        chests = GameManager::GetManager<FakeLoot>();
        Floor();
    }
    // The maker is global, so the one found at the start is put back for other tests.
    ~SpawnTest() override { IStorageItem::SetMaker(previousMaker); }

    // A floor of tiles over [-10, 10) in x and y.
    void Floor() {
        // The tag sits on the parent and the tiles on its child.
        auto* go = world.CreateGameObject("Terrain");
        go->SetTag("Terrain");
        auto* map = world.CreateGameObject("Floor", go)->AddComponent<engine::Tilemap>();
        for (int x = -10; x < 10; ++x)
            for (int y = -10; y < 10; ++y) map->SetTile({x, y, 0}, 1);
    }
    // The tiles under a pillar stay; what blocks the spot is the collider on the Obstacle layer.
    GameObject* Pillar(Vector3 pos, float radius) {
        auto* go = world.CreateGameObject("Pillar");
        go->SetLayer(engine::Layers::NameToLayer("Obstacle"));
        go->transform().SetPosition(pos);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    // Call it before the group's first frames, since the group takes its waves, extras and chest
    // from the current room. The old node is freed, so no pointer to it may be kept.
    void Room(RoomCategory type, int mainIndex = 2, int waves = 1, LevelCategory level = LevelCategory::Forest) {
        levelManager->room = std::make_unique<RoomNode>(engine::Vector3Int{1, 0, 0});
        levelManager->room->type = type;
        levelManager->room->MainIndex = mainIndex;
        levelManager->room->EnemySpawnNumber = waves;
        levelManager->level = level;
    }
    // A group whose children are the waves' layers, then the extra layer,
    // each holding points at the given spots.
    EnemySpawnGroup* Group(const std::vector<std::vector<Vector2>>& waves, const std::vector<Vector2>& extra) {
        // The component is added before its layers exist, so tests run some frames before they
        // look at layerList. The additional layer is made even when it has no points, and it is
        // not counted as a wave.
        GameObject* go = world.CreateGameObject("Group");
        auto* group = go->AddComponent<EnemySpawnGroup>();
        auto layer = [&](const std::string& name, const std::vector<Vector2>& spots) {
            GameObject* l = world.CreateGameObject(name, go);
            l->AddComponent<EnemySpawnLayer>();
            for (Vector2 at : spots) {
                GameObject* p = world.CreateGameObject("Point", l);
                p->transform().SetPosition(at);
                p->AddComponent<EnemySpawn>();
            }
        };
        for (size_t i = 0; i < waves.size(); ++i) layer("Wave" + std::to_string(i), waves[i]);
        layer("AdditionalLayer", extra);
        return group;
    }
    // Living non-player creatures (a dying one leaves the run's list only
    // when its death effects are over).
    int Living() const { return int(LivingEnemies().size()); }
    // Returns a new list of raw pointers, good only while the creatures exist; take it again after
    // deaths.
    std::vector<CreatureObject*> LivingEnemies() const {
        std::vector<CreatureObject*> out;
        for (const auto& c : logic->MonsterList())
            if (c && c->IsAlive()) out.push_back(dynamic_cast<CreatureObject*>(c.get()));
        return out;
    }
    // Walks the copy from LivingEnemies, so a death that changes the run's own list cannot upset
    // the loop.
    void KillAll() {
        for (CreatureObject* c : LivingEnemies()) c->TryDead(true);
    }
    // Enough frames for a wave's warnings and pauses, or a death's effects.
    void Seconds(float s) { Frames(int(std::ceil(s * 60)) + 1); }

    engine::LogCapture log;  // pooled death effects the test does not provide, warnings
    // Declared before session: the fakes are registered before the session is built and, as
    // members go in reverse order, stay registered until it is gone.
    fakes::ScopedManagerClass<LevelManager> levelClass{"LevelManager", [] { return std::make_unique<FakeLevel>(); }};
    fakes::ScopedManagerClass<UIManager> uiClass{"UIManager", [] { return std::make_unique<FakeUI>(); }};
    fakes::ScopedManagerClass<LootManager> lootClass{"LootManager", [] { return std::make_unique<FakeLoot>(); }};
    fakes::Session session;
    IStorageItem::Maker previousMaker = nullptr;
    KeyedClient* client = nullptr;
    LogicManager* logic = nullptr;
    FakeLevel* levelManager = nullptr;
    FakeUI* windows = nullptr;
    FakeLoot* chests = nullptr;
};

// A failure here points at the fixture rather than at spawning. The last column of tiles is x = 9,
// so x = 12 lies off the floor.
TEST_F(SpawnTest, TheFixtureHasItsManagersAndAFreeFloor) {
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(levelManager, nullptr);
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(chests, nullptr);
    EXPECT_FALSE(EnemySpawn::IsOutMap({0, 0, 0}, 0.3f));
    EXPECT_TRUE(EnemySpawn::IsOutMap({12, 0, 0}, 0.3f));
}

// Templates are found as "Enemy/" plus the enumerator's name, so renaming one loses its prefab.
// The count of 62 has to be changed along with the list of kinds.
TEST_F(SpawnTest, EnemyTypeNamesAreTheTemplateNames) {
    EXPECT_EQ(EnumToString(EnemyType::Pear_Yellow), "Pear_Yellow");
    EXPECT_EQ(int(EnemyType::HydraViper), 50001);
    EXPECT_EQ(EnumFromString<EnemyType>("TinyStarFruitLeaderMinion"), EnemyType(310));
    EXPECT_FALSE(EnumIsDefined(EnemyType(0)));
    EXPECT_EQ(EnumNames<EnemyType>().size(), 62u);
}

TEST_F(SpawnTest, CreatedEnemiesStandOnFreeGroundWithTheirHitPoints) {
    // 150 differs from the template's 30, so the checks below show that the passed value was set
    // as the maximum and that the creature was also filled up to it.
    GameObject* go = EnemySpawn::CreateEnemy(EnemyType::Pear_Green, {2, 3}, false, false, 150);
    ASSERT_NE(go, nullptr);
    auto* c = go->GetComponent<CreatureObject>();
    EXPECT_EQ(go->transform().position(), (Vector3{2, 3, 0}));  // a free point is its own safe point
    EXPECT_FLOAT_EQ(c->HpMax(), 150);
    EXPECT_FLOAT_EQ(c->CurrentHp(), 150);
    EXPECT_TRUE(c->IsInit());
    ASSERT_EQ(session.network->spawned.size(), 1u);  // on the network
    EXPECT_EQ(session.network->spawned[0].first, go);
    EXPECT_EQ(Living(), 1);

    // No row in the enemy table: the template's hit points stay.
    GameObject* plain = EnemySpawn::CreateEnemy("Ahpple", {-2, 0}, true, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetComponent<CreatureObject>()->HpMax(), 30);
}

TEST_F(SpawnTest, ASpotInAWallMovesToTheNearestFreeGroundOrNowhere) {
    Pillar({0, 0, 0}, 0.5f);
    // Repeated, because one lucky spot would prove little. The enemies made before stay where they
    // are and must not push later ones past the outer bound.
    for (int i = 0; i < 10; ++i) {
        GameObject* go = EnemySpawn::CreateEnemy(EnemyType::Pear_Yellow, {0, 0}, false, false);
        ASSERT_NE(go, nullptr);
        // The lower bound is the pillar's radius of 0.5 plus 0.3 of clearance; the upper one keeps
        // the enemy from being moved farther than needed.
        const float d = Distance(go->transform().position(), {0, 0, 0});
        EXPECT_GT(d, 0.8f);  // clear of the pillar
        EXPECT_LT(d, 1.25f);  // on the first ring that is
    }
    // This pillar is wide enough that no spot tried around its centre is free. The result is null
    // with one warning, not an enemy inside the wall.
    Pillar({5, 5, 0}, 2.5f);
    EXPECT_EQ(EnemySpawn::CreateEnemy(EnemyType::Pear_Yellow, {5, 5}, false, false), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "所在位置无法生成：Pear_Yellow (5.00, 5.00)"), 1);
    // The ground at (3, 0) is free, so the null here comes from the missing template alone and has
    // its own warning.
    EXPECT_EQ(EnemySpawn::CreateEnemy(EnemyType::Towser, {3, 0}, false, false), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "未找到预制体：Towser"), 1);
}

TEST_F(SpawnTest, PreloadingLeavesFiveReadyInstances) {
    EnemySpawn::PreloadEnemy(EnemyType::Whatmelon);
    // The pool goes by the bare kind name, without the "Enemy/" prefix of the template.
    Pool* pool = PoolManager::SharedInstance()->FindPool("Whatmelon");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->objList.size(), 5u);
    for (const auto& go : pool->objList) EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(Living(), 0);
    // The fight takes them without making more.
    for (int i = 0; i < 5; ++i) EnemySpawn::CreateEnemy(EnemyType::Whatmelon, {float(i), 0}, false, false);
    // The list still holds instances that are in use, so a sixth entry would mean the fight had
    // made a new one.
    EXPECT_EQ(pool->objList.size(), 5u);
}

TEST_F(SpawnTest, FinalLevelPointsFixHitPointsDropNoCoinsAndMayShowABar) {
    // Static because the hook is a lambda without captures and can reach nothing local. It is
    // cleared since it keeps its content when the test is repeated.
    static std::vector<GameObject*> barred;
    barred.clear();
    auto previous = EnemySpawnFinal::SetMiniBossBarHook([](GameObject& go) { barred.push_back(&go); });
    struct Case {
        EnemySpawnFinal::HpLevel level;
        bool bar;
        float hp;
    } cases[] = {{EnemySpawnFinal::HpLevel::Normal, false, 120}, {EnemySpawnFinal::HpLevel::Leader, true, 400}};
    for (const Case& c : cases) {
        barred.clear();
        auto* point = world.CreateGameObject("Final")->AddComponent<EnemySpawnFinal>();
        point->hpLevel = c.level;
        point->isLoadHpBar = c.bar;
        EnemySpawn& base = *point;
        // Called through the base, as a wave does with its points, so the override must take
        // effect. The 999 passed in has to lose against the level's own 120 or 400.
        GameObject* go = base.CreateEnemy({1, 1, 0}, true, 999);
        ASSERT_NE(go, nullptr);
        auto* creature = go->GetComponent<CreatureObject>();
        EXPECT_FLOAT_EQ(creature->HpMax(), c.hp);
        // A set zero is not the same as an empty optional: the creature is told to drop nothing,
        // rather than left without an order.
        EXPECT_EQ(creature->DropCoin(), std::optional<int>(0));
        EXPECT_EQ(barred, c.bar ? std::vector<GameObject*>{go} : std::vector<GameObject*>{});
    }
    // The hook is global and would go on writing to this test's list.
    EnemySpawnFinal::SetMiniBossBarHook(previous);
}

TEST_F(SpawnTest, APointWithTwoAddedKindsMakesEachAThirdOfTheTime) {
    auto* point = world.CreateGameObject("Point")->AddComponent<EnemySpawn>();
    point->type = EnemyType::Pear_Yellow;
    EXPECT_EQ(point->Type(), EnemyType::Pear_Yellow);  // no added kinds: always its own
    point->addedTypes = {EnemyType::Pear_Green, EnemyType::Whatmelon};
    std::map<EnemyType, int> seen;
    // 900 draws give 300 for each kind on average, with a standard deviation of about 14, so a
    // tolerance of 60 fails only when the odds are wrong.
    for (int i = 0; i < 900; ++i) ++seen[point->Type()];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [kind, n] : seen) EXPECT_NEAR(n, 300, 60) << EnumToString(kind);
}

TEST_F(SpawnTest, WaveEnemiesAreToldToWanderAndLaterOnesPauseFirst) {
    world.templates().Register("Enemy/GrapeDog", [](GameObject& go) {
        auto* tree = go.AddComponent<engine::bt::BehaviorTree>();
        // The root waits 100 seconds, longer than the whole test, so a tree that is off was
        // switched off and did not simply finish.
        tree->LoadFromText(R"({"variables": [{"name": "CanWander", "kind": "Bool"}],
                               "root": {"task": "Wait", "params": {"duration": 100}}})",
                           "test");
        go.AddComponent<engine::LookRenderer>();
        auto* c = go.AddComponent<CreatureObject>();
        c->SetFaction(Faction::Monster);
        c->key = "GrapeDog";
    });
    auto point = [&](Vector2 at, bool enableWander) {
        GameObject* go = world.CreateGameObject("Point");
        go->transform().SetPosition(at);
        auto* p = go->AddComponent<EnemySpawn>();
        p->type = EnemyType::GrapeDog;
        p->enableWander = enableWander;
        return p;
    };
    // Enemies are told apart by where they stand. That works because the points lie on free
    // ground, where nobody is moved aside. A dead enemy is not found.
    auto enemyAt = [&](Vector2 at) -> CreatureObject* {
        for (CreatureObject* c : LivingEnemies())
            if (Distance(c->transform().position(), {at.x, at.y, 0}) < 0.01f) return c;
        return nullptr;
    };
    auto wanders = [](CreatureObject* c) { return c->behavior->GetVariable("CanWander")->GetBool(); };

    // The first wave: at once, wandering only where the point allows it.
    for (bool allow : {true, false}) {
        EnemySpawn* p = point({allow ? 1.0f : -1.0f, 0}, allow);
        p->StartRoutine(p->Spawn(true, false));
    }
    Frames(2);
    ASSERT_NE(enemyAt({1, 0}), nullptr);
    ASSERT_NE(enemyAt({-1, 0}), nullptr);
    EXPECT_TRUE(wanders(enemyAt({1, 0})));
    EXPECT_FALSE(wanders(enemyAt({-1, 0})));

    // A later wave: the enemy comes 0.8 s after its warning and stands a
    // second with its tree off; then it hunts and wanders whatever the point says.
    EnemySpawn* later = point({3, 3}, false);
    EnemySpawn* doomed = point({-3, 3}, true);
    // The two points carry opposite wander settings, so the hunter, whose point forbids it, proves
    // that a later wave ignores the setting.
    later->StartRoutine(later->Spawn(false, false));
    doomed->StartRoutine(doomed->Spawn(false, false));
    // This gives 52 frames, about 0.87 s: past the 0.8 s of warning, but well inside the second of
    // pause.
    Seconds(0.85f);
    CreatureObject* hunter = enemyAt({3, 3});
    CreatureObject* victim = enemyAt({-3, 3});
    ASSERT_NE(hunter, nullptr);
    ASSERT_NE(victim, nullptr);
    EXPECT_FALSE(hunter->behavior->IsOn());
    victim->TryDead(true);  // killed in its pause: its tree stays off
    // About 2 s in all, past the 1.8 s at which the pause ends, so a tree that is still off will
    // not be switched on by it.
    Seconds(1.1f);
    EXPECT_TRUE(hunter->behavior->IsOn());
    EXPECT_TRUE(wanders(hunter));
    EXPECT_FALSE(victim->behavior->IsOn());
}

TEST_F(SpawnTest, AFirstWaveComesAtOnceALaterOneAfterItsWarnings) {
    // Three in the first wave: fewer left standing could bring the second early.
    EnemySpawnGroup* group = Group({{{0, 0}, {2, 0}, {4, 0}}, {{-2, 0}, {-4, 0}}}, {});
    Frames(3);
    EXPECT_EQ(Living(), 3);
    // The first wave must come without any warning effect.
    EXPECT_EQ(client->Count("RpcSpawnWithTransform FX_EnemySpawn"), 0);
    EXPECT_EQ(levelManager->locks, 1);
    EXPECT_EQ(windows->windows, (std::vector<std::string>{"+UIEnemyRader"}));

    KillAll();
    Seconds(0.5f);  // the deaths' effects; then the next wave starts
    EXPECT_TRUE(group->isSpawning);
    // One or two, because the points of a wave may give their warnings one after the other.
    EXPECT_GE(client->Count("RpcSpawnWithTransform FX_EnemySpawn"), 1);
    EXPECT_EQ(Living(), 0);
    Seconds(1.3f);  // both warnings shown and both enemies out
    EXPECT_EQ(client->Count("RpcSpawnWithTransform FX_EnemySpawn"), 2);
    EXPECT_EQ(Living(), 2);
    Seconds(1);
    // The wave counts as coming until its enemies' pause is over, not just until they stand. The
    // index then equals the number of waves, which means none is left.
    EXPECT_FALSE(group->isSpawning);
    EXPECT_EQ(group->spawnIndex, 2);
}

TEST_F(SpawnTest, NormalRoomsPlayTheirWaveCountOtherRoomsEveryWave) {
    struct Case {
        // All groups below have four layers, so 4 means every wave and a smaller number means the
        // room's wave count cut the list.
        RoomCategory type;
        int spawnNumber;
        size_t played;
    } cases[] = {{RoomCategory::Normal, 2, 2}, {RoomCategory::Normal, 1, 1}, {RoomCategory::Elite, 2, 4},
                 {RoomCategory::Elite, 1, 4}};
    for (const Case& c : cases) {
        Room(c.type, 2, c.spawnNumber);
        EnemySpawnGroup* group = Group({{{0, 0}}, {{1, 0}}, {{2, 0}}, {{3, 0}}}, {});
        Frames(3);
        EXPECT_EQ(group->layerList.size(), c.played) << int(c.type) << " " << c.spawnNumber;
        // A group that stayed would keep its task and go on hearing deaths during the next case.
        world.Destroy(&group->gameObject());
        Frames(1);
    }
}

TEST_F(SpawnTest, DeeperRoomsAddExtraEnemiesAfterEachWave) {
    // The normal rooms follow the main index minus 3 and never go below zero: 4 gives 1, 6 gives
    // 3, and 2 gives 0. Index 0 is a side room, which gets none, and neither does an elite room.
    struct Case {
        LevelCategory level;
        RoomCategory type;
        int mainIndex;
        int extra;
    } cases[] = {
        {LevelCategory::Desert, RoomCategory::Normal, 4, 1}, {LevelCategory::Desert, RoomCategory::Normal, 5, 2},
        {LevelCategory::Desert, RoomCategory::Normal, 6, 3}, {LevelCategory::Desert, RoomCategory::Elite, 3, 0},
        {LevelCategory::Desert, RoomCategory::Normal, 2, 0}, {LevelCategory::Desert, RoomCategory::Normal, 0, 0},
        {LevelCategory::Forest, RoomCategory::Normal, 6, 3},
    };
    for (const Case& c : cases) {
        Room(c.type, c.mainIndex, 1, c.level);
        EnemySpawnGroup* group = Group({{{0, 0}}}, {{2, 0}, {3, 0}, {4, 0}, {5, 0}});
        group->additionalNumber = 7;  // replaced whenever there is a room
        Frames(3);
        EXPECT_EQ(group->additionalNumber, c.extra) << c.mainIndex;
        world.Destroy(&group->gameObject());
        // The group is gone by now, so these deaths only clear the floor and start no further
        // wave.
        KillAll();
        Frames(1);
    }
    std::map<int, int> finals;
    // In the final level the number is drawn as 1 or 2. The index runs through 0 to 6 to show that
    // it plays no part, not even at 0, where other levels add nobody.
    for (int i = 0; i < 40; ++i) {
        Room(RoomCategory::Normal, i % 7, 1, LevelCategory::Final);
        EnemySpawnGroup* group = Group({{{0, 0}}}, {});
        Frames(3);
        ++finals[group->additionalNumber];
        world.Destroy(&group->gameObject());
        KillAll();
        Frames(1);
    }
    // Checked before finals[1] and finals[2] are read, since operator[] would add a missing key.
    EXPECT_EQ(finals.size(), 2u);
    EXPECT_GT(finals[1], 0);
    EXPECT_GT(finals[2], 0);
}

TEST_F(SpawnTest, ExtraEnemiesComeFromDistinctPointsOfTheAdditionalLayer) {
    Room(RoomCategory::Normal, 5, 1);
    Group({{{0, 0}}}, {{3, 0}, {4, 0}, {5, 0}});
    Frames(4);
    EXPECT_EQ(Living(), 3);  // the wave's one and two extra, wave 0 included
    std::vector<Vector3> spots;
    for (CreatureObject* c : LivingEnemies()) spots.push_back(c->transform().position());
    // Sorted by x, the wave's own enemy at 0 comes first, so entries 1 and 2 are the two extras
    // and must differ.
    std::sort(spots.begin(), spots.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    EXPECT_NE(spots[1], spots[2]);
    KillAll();
    Seconds(0.5f);

    Room(RoomCategory::Normal, 5, 1);
    // Index 5 asks for two extras, but the layer has one point, which is not used twice: 1 + 1 =
    // 2.
    Group({{{0, 3}}}, {{3, 3}});
    Frames(4);
    EXPECT_EQ(Living(), 2);  // only one extra point
}

TEST_F(SpawnTest, TheNextWaveComesEarlyByTheLivingCount) {
    // Three stand after the first wave; the later waves are empty, so a
    // started one only marks isSpawning.
    EnemySpawnGroup* group = Group({{{0, 0}, {1, 0}, {2, 0}}, {}, {}}, {});
    Frames(6);
    ASSERT_EQ(group->layerList.size(), 3u);
    ASSERT_EQ(Living(), 3);
    ASSERT_FALSE(group->isSpawning);
    // Measures how often a reported count starts the next wave. Each round cancels what the last
    // one started and sets the index back to 1, so the second of three waves is always the one
    // due. The count is handed straight to the handler; the three real enemies stay alive.
    auto chance = [&](int count, int spawnNextCount) {
        group->spawnNextCount = spawnNextCount;
        int started = 0;
        for (int i = 0; i < 400; ++i) {
            group->StopAllRoutines();
            group->isSpawning = false;
            group->spawnIndex = 1;
            group->OnMonsterReduce(MonsterReduceEvent(count));
            started += group->isSpawning;
        }
        group->StopAllRoutines();
        group->isSpawning = false;
        // With 400 rounds the standard deviation is at most 0.025, so the tolerances below leave
        // room for more than three of them.
        return started / 400.0;
    };
    // As many left as spawnNextCount is still too many, while zero left always starts the wave.
    // Between the two the chance falls as more are left: 0.8 with one, 0.5 with two.
    EXPECT_EQ(chance(3, 3), 0);
    EXPECT_EQ(chance(0, 3), 1);
    EXPECT_NEAR(chance(1, 3), 0.8, 0.07);
    EXPECT_NEAR(chance(2, 3), 0.5, 0.08);
    EXPECT_NEAR(chance(1, 1), 0.8, 0.07);
    EXPECT_EQ(chance(2, 1), 0);  // two left never bring it early with spawnNextCount 1
    EXPECT_EQ(chance(1, 0), 0);

    // While a wave comes, deaths start and end nothing, even at 0.
    group->isSpawning = true;
    // All three waves are used up and nobody is left, which would end the fight if isSpawning were
    // not set.
    group->spawnIndex = 3;
    group->OnMonsterReduce(MonsterReduceEvent(0));
    EXPECT_EQ(levelManager->unlocks, 0);
    EXPECT_EQ(levelManager->tasks.size(), 1u);
}

TEST_F(SpawnTest, TheLastDeathUnlocksTheRoomAndShowsTheChestOnce) {
    Room(RoomCategory::Normal, 2, 1);
    EnemySpawnGroup* group = Group({{{0, 0}, {2, 0}}}, {});
    Frames(3);
    // The chest is made when the fight starts, but is shown only when it ends.
    ASSERT_EQ(chests->made, (std::vector<ChestType>{ChestType::Normal}));
    ASSERT_NE(group->chest.get(), nullptr);
    EXPECT_EQ(levelManager->locks, 1);
    std::vector<CreatureObject*> enemies = LivingEnemies();
    ASSERT_EQ(enemies.size(), 2u);

    enemies[0]->TryDead(true);
    // Long enough for the death's effects to finish, after which the creature leaves the run's
    // list and the group hears the new count.
    Seconds(0.5f);
    EXPECT_EQ(levelManager->unlocks, 0);  // one still lives
    enemies[1]->TryDead(true);
    Seconds(0.5f);
    EXPECT_EQ(levelManager->unlocks, 1);
    EXPECT_TRUE(levelManager->tasks.empty());
    EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 1);
    EXPECT_EQ(chests->shown, (std::vector<GameObject*>{group->chest.get()}));
    EXPECT_EQ(windows->windows, (std::vector<std::string>{"+UIEnemyRader", "-UIEnemyRader"}));

    // A later death somewhere else, or a second end, does nothing.
    EventDispatcher::Instance().Raise(MonsterReduceEvent(0));
    // The direct call and the raised event both come after the task is gone, so neither may play
    // the effect or show the chest again.
    group->OnFinishTask();
    EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 1);
    EXPECT_EQ(chests->shown.size(), 1u);
    // The stored index equals the one wave played, and by this a restored room knows that it was
    // cleared.
    EXPECT_EQ(group->GetComponent<StoredEntry>()->WriteEntry(), (Json{{"SpawnIndex", 1}}));
}

// The boss room's group adds nothing to the list, so the only entry is the chest of the elite room
// before it.
TEST_F(SpawnTest, EliteRoomsGetANiceChestOtherRoomsNone) {
    Room(RoomCategory::Elite, 3, 1);
    Group({{{0, 0}}}, {});
    Frames(3);
    Room(RoomCategory::Boss, 7, 1);
    Group({{{2, 0}}}, {});
    Frames(3);
    EXPECT_EQ(chests->made, (std::vector<ChestType>{ChestType::Nice}));
}

TEST_F(SpawnTest, ARestoredClearedRoomDoesNotFightAgain) {
    Room(RoomCategory::Normal, 2, 2);
    StoredEntry::restore = Json{{"SpawnIndex", 2}};
    EnemySpawnGroup* group = Group({{{0, 0}}, {{2, 0}}}, {{3, 0}});
    // True before any frame has run, because the stored entry is read while the group's component
    // is being added.
    EXPECT_EQ(group->spawnIndex, 2);
    Frames(5);
    EXPECT_EQ(Living(), 0);
    EXPECT_EQ(levelManager->locks, 0);
    EXPECT_TRUE(chests->made.empty());
    EXPECT_TRUE(windows->windows.empty());

    // A room left mid-fight comes back at its stored wave.
    KillAll();
    // One of two waves is done, so the fight goes on with the second. Being a later wave it warns
    // first, which is why isSpawning is still set after three frames.
    StoredEntry::restore = Json{{"SpawnIndex", 1}};
    EnemySpawnGroup* half = Group({{{0, 0}}, {{2, 0}}}, {});
    Frames(3);
    EXPECT_TRUE(half->isSpawning);
    EXPECT_EQ(levelManager->locks, 1);
}

TEST_F(SpawnTest, LeavingTheRoomDropsTheTaskWithoutEffects) {
    Room(RoomCategory::Normal, 2, 1);
    EnemySpawnGroup* group = Group({{{0, 0}}}, {});
    Frames(3);
    ASSERT_EQ(levelManager->tasks.size(), 1u);
    // Removing the group must take its task out of the level's list without counting as a victory.
    world.Destroy(&group->gameObject());
    Frames(1);
    EXPECT_TRUE(levelManager->tasks.empty());
    EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 0);
    EXPECT_TRUE(chests->shown.empty());
    KillAll();
    Seconds(0.5f);  // nobody hears the deaths any more
    EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 0);
}

// A wave that brings nobody, or loses everyone before it has finished
// coming, still ends the fight: no death would come after it.
TEST_F(SpawnTest, AWaveThatLeavesNobodyStandingEndsTheFight) {
    // Wide enough that a point at its centre finds no free ground nearby; both halves of the test
    // put a point there.
    Pillar({6, 6, 0}, 3);
    {
        EnemySpawnGroup* empty = Group({{{6, 6}}}, {});  // its only point is inside a pillar
        Frames(8);
        EXPECT_EQ(Living(), 0);
        EXPECT_EQ(levelManager->locks, 1);
        EXPECT_EQ(levelManager->unlocks, 1);
        EXPECT_EQ(empty->spawnIndex, 1);
        EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 1);
    }

    // Two waves; the second's enemy dies while its extra point (in the
    // pillar) is still being tried.
    bool heardWhileSpawning = false;
    EnemySpawnGroup* group = Group({{{0, 0}}, {{2, 0}}}, {{6, 6}});
    group->additionalNumber = 1;  // no room: the configured number is used
    // Listens to the same event as the group and notes whether a death was reported while a wave
    // was coming. Without this the test could pass without ever reaching the case it is about.
    struct Ear {
        EnemySpawnGroup* group;
        bool* heard;
        void On(const MonsterReduceEvent&) { *heard = *heard || group->isSpawning; }
    } ear{group, &heardWhileSpawning};
    EventDispatcher::Subscription sub = EventDispatcher::Instance().AddListener(&ear, &Ear::On);
    Frames(3);
    // The extra point inside the pillar fails in this wave too, so only the wave's own enemy
    // stands.
    ASSERT_EQ(Living(), 1);
    KillAll();
    // Goes one frame at a time to stop right when the enemy appears, while the group is still busy
    // with its extra point. The limit of 200 keeps a wave that never comes from hanging the test.
    for (int i = 0; i < 200 && Living() == 0; ++i) Frames(1);  // wave 1 warns, then its enemy comes
    ASSERT_EQ(Living(), 1);
    ASSERT_TRUE(group->isSpawning);
    KillAll();
    Seconds(3);
    EXPECT_TRUE(heardWhileSpawning);
    EXPECT_FALSE(group->isSpawning);
    EXPECT_EQ(group->spawnIndex, 2);
    // The counts go on from the block above: one end there and one here.
    EXPECT_EQ(levelManager->unlocks, 2);
    EXPECT_EQ(client->Count("RpcSpawn AreaClear"), 2);
}

TEST_F(SpawnTest, DelaySpawnCreatesItsEnemiesOnceThenGoes) {
    GameObject* go = world.CreateGameObject("DelaySpawn");
    go->transform().SetPosition({1.5f, -2, 0});
    go->AddComponent<engine::NetworkIdentity>();
    auto* delayed = go->AddComponent<DelaySpawn>();
    delayed->delay = 2;
    delayed->count = 3;
    delayed->type = EnemyType::Pear_Green;
    // Does not keep the object alive, so it turns false once the spawner is destroyed.
    engine::Ref<GameObject> marker(go);
    Frames(1);  // it starts
    int frames = 0;
    // The limit ends the loop when no enemy ever comes, and the checks below then fail.
    while (Living() == 0 && frames < 400) {
        Frames(1);
        ++frames;
    }
    // The tolerance is three frames at 60 per second.
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05);  // a little over 2 s
    ASSERT_EQ(Living(), 3);  // all three on one frame
    for (CreatureObject* c : LivingEnemies()) EXPECT_EQ(c->transform().position(), (Vector3{1.5f, -2, 0}));
    // One puff of smoke for the whole batch, not one for each enemy.
    EXPECT_EQ(client->Count("RpcSpawnWithTransform FX_SmokeS"), 1);
    EXPECT_EQ(session.network->unspawned, (std::vector<std::string>{"DelaySpawn"}));
    // Another two seconds, as long as the first delay, so a spawner that fired again would show up
    // as more than three enemies.
    Frames(120);
    EXPECT_FALSE(marker);
    EXPECT_EQ(Living(), 3);
}

}  // namespace
}  // namespace game
