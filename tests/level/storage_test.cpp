// The room-state store and the objects' entries in it: a room looks as it was
// last left, entries are keyed by name and starting position, a new run and a
// damaged saved run start rooms afresh, the loading gate, and the guest
// keeping its own objects under the host's keys.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frame/effects/Variants.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/SceneTransition.h"
#include "level/LevelMap.h"
#include "level/SceneStorageManager.h"
#include "loot/StorageItem.h"
#include "net/ClientPeers.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// A room object with one stored number, "Value"; it notes whether its
// reader ran and what the entry held then.
struct Keeper : engine::Component {
    int value = 0;
    bool restored = false;
    Json entry;
    void Start() override {
        auto* item = GetComponent<StorageItem>();
        engine::Ref<Keeper> self(this);
        engine::Ref<StorageItem> stored(item);
        item->Setup(
            [self, stored] {
                if (self && stored) stored->SetData("Value", self->value);
            },
            [self, stored] {
                if (!self || !stored) return;
                self->restored = true;
                self->entry = stored->Data;
                const Json v = stored->GetData("Value");
                if (v.is_number()) self->value = JsonToInt(v);
            });
    }
};

struct Placed {
    std::string name;
    Vector3 pos;
    int value = 0;
};

// Builds the objects of a room scene: each stands at its place before its
// item comes to life.
void BuildRoom(engine::World& w, const std::vector<Placed>& objects) {
    for (const Placed& p : objects) {
        GameObject* go = w.CreateGameObject(p.name);
        go->transform().SetPosition(p.pos);
        go->AddComponent<StorageItem>();
        go->AddComponent<Keeper>()->value = p.value;
    }
}

std::vector<Keeper*> Keepers(engine::World& w, const std::string& name) {
    std::vector<Keeper*> out;
    for (Keeper* k : w.FindObjectsOfType<Keeper>())
        if (k->gameObject().name() == name) out.push_back(k);
    return out;
}

class StorageTest : public testing_support::WorldTest {
protected:
    StorageTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.scenes().Register("Hall", [](engine::World&, const engine::Scene&) {});
        world.scenes().Register("Room", [this](engine::World& w, const engine::Scene&) { BuildRoom(w, objects); });
        store = SceneStorageManager::SharedInstance();
        room.sceneName = "Room";
    }

    // Steps until the fade and the scene load are over.
    void Settle() {
        for (int i = 0; i < 120 && (store->IsLoading() || world.scenes().IsLoading()); ++i) Frames(1);
        Frames(2);  // the objects start, and send what they chose
        ASSERT_FALSE(store->IsLoading());
    }
    void Enter() {
        store->LoadScene(&room, {});
        Settle();
    }
    // The flow's side of leaving: store the room, mark it visited, go on.
    void Leave() {
        store->SaveCurrentScene(RoomSaveKey(room));
        room.HadLoad = true;
        store->LoadNewScene("Hall", {});
        Settle();
    }
    Keeper* One(const std::string& name) {
        std::vector<Keeper*> found = Keepers(world, name);
        return found.size() == 1 ? found[0] : nullptr;
    }
    const Json& Record() { return store->data[RoomSaveKey(room)]; }

    std::vector<Placed> objects;
    SceneStorageManager* store = nullptr;
    RoomNode room{{2, 1, 0}};
};

TEST_F(StorageTest, TheStoreIsOnePersistentObjectWithTheSceneFade) {
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->gameObject().name(), "SceneStorageManager");
    EXPECT_EQ(SceneTransition::Instance(), store->sceneTransition.get());
    EXPECT_EQ(store->Serialize(), Json::object());
    Enter();
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Room");
    EXPECT_EQ(SceneStorageManager::SharedInstance(), store);
}

TEST_F(StorageTest, ARoomLeftTwiceKeepsOnlyWhatTheSecondLeaveWrote) {
    objects = {{"ChestA", {1.234f, -0.5f, 0}, 1}, {"Shop", {3, 0, 0}, 10}};
    Enter();
    ASSERT_FALSE(One("ChestA")->restored);  // a fresh room restores nothing
    Leave();
    EXPECT_EQ(RoomSaveKey(room), "Room(2, 1, 0)");
    EXPECT_EQ(Record(), (Json{{"SceneName", "Room"}, {"ChestA(123, -50, 0)", {{"Value", 1}}},
                              {"Shop(300, 0, 0)", {{"Value", 10}}}}));

    objects = {{"ChestA", {1.234f, -0.5f, 0}, 0}, {"Shop", {3, 0, 0}, 0}};
    Enter();
    EXPECT_TRUE(store->NeedDeserialize());
    EXPECT_EQ(One("ChestA")->value, 1);
    EXPECT_EQ(One("Shop")->value, 10);
    One("ChestA")->value = 2;
    // The shop goes before the room is stored: its old entry is not kept.
    world.Destroy(&One("Shop")->gameObject());
    Frames(1);
    Leave();
    EXPECT_EQ(Record(), (Json{{"SceneName", "Room"}, {"ChestA(123, -50, 0)", {{"Value", 2}}}}));

    Enter();
    EXPECT_EQ(One("ChestA")->value, 2);
    // A record without the shop's entry: its reader runs and finds nothing.
    ASSERT_TRUE(One("Shop")->restored);
    EXPECT_TRUE(One("Shop")->entry.is_null());
    EXPECT_EQ(One("Shop")->value, 0);
}

TEST_F(StorageTest, ObjectsWithTheSameIdShareOneEntryAndTheLaterWins) {
    objects = {{"Twin", {1, 1, 0}, 1}, {"Twin", {1.001f, 1, 0}, 2}};
    Enter();
    // Registered once each, however often they ask.
    for (Keeper* k : Keepers(world, "Twin")) store->AddStorageItem(k->GetComponent<StorageItem>());
    EXPECT_EQ(store->m_storageItemList.size(), 2u);
    Leave();
    EXPECT_EQ(Record(), (Json{{"SceneName", "Room"}, {"Twin(100, 100, 0)", {{"Value", 2}}}}));
    Enter();
    std::vector<Keeper*> twins = Keepers(world, "Twin");
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0]->value, 2);
    EXPECT_EQ(twins[1]->value, 2);
}

TEST_F(StorageTest, ANewRunStartsWithNoStoredRooms) {
    objects = {{"ChestA", {0, 0, 0}, 5}};
    Enter();
    Leave();
    ASSERT_FALSE(store->Serialize().empty());
    // The last run ended in the middle of a level: its room is still marked.
    EventDispatcher::Instance().Raise(GamePrepairEvent{});
    EXPECT_EQ(store->Serialize(), Json::object());

    engine::LogCapture log;
    objects = {{"ChestA", {0, 0, 0}, 0}};
    Enter();
    EXPECT_FALSE(store->NeedDeserialize());
    EXPECT_FALSE(One("ChestA")->restored);
}

// A visited room whose record cannot say what to load is entered fresh under
// its own scene, with the error still logged.
TEST_F(StorageTest, AVisitedRoomWithoutAUsableRecordLoadsItsOwnSceneFresh) {
    struct Case {
        const char* what;
        std::optional<Json> record;
    };
    const Case cases[] = {
        {"no record", std::nullopt},
        {"no SceneName", Json{{"ChestA(0, 0, 0)", {{"Value", 9}}}}},
        {"empty SceneName", Json{{"SceneName", ""}, {"ChestA(0, 0, 0)", {{"Value", 9}}}}},
        {"unknown scene", Json{{"SceneName", "Nowhere"}, {"ChestA(0, 0, 0)", {{"Value", 9}}}}},
        {"SceneName not a text", Json{{"SceneName", 7}, {"ChestA(0, 0, 0)", {{"Value", 9}}}}},
    };
    objects = {{"ChestA", {0, 0, 0}, 1}};
    room.HadLoad = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->LoadData(c.record ? Json{{RoomSaveKey(room), *c.record}} : Json::object());
        store->SetScenekey("Old(0, 0, 0)");
        engine::LogCapture log;
        Enter();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "没有这个存档"), 1);
        EXPECT_EQ(world.scenes().GetActiveScene().name, "Room");
        EXPECT_FALSE(store->currentSceneKey.has_value());
        EXPECT_FALSE(One("ChestA")->restored);
        store->LoadNewScene("Hall", {});
        Settle();
    }
}

TEST_F(StorageTest, ARoomWithoutALoadableSceneStartsNoFade) {
    engine::LogCapture log;
    store->LoadScene(nullptr, {});
    RoomNode lost{{0, 0, 0}};
    lost.sceneName = "Nowhere";
    store->LoadScene(&lost, {});
    lost.HadLoad = true;
    store->LoadScene(&lost, {});
    EXPECT_FALSE(store->IsLoading());
    Frames(30);
    EXPECT_FALSE(store->IsLoading());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);  // one each, and "没有这个存档" for the visited one
    EXPECT_EQ(log.Count("没有这个存档"), 1);
}

TEST_F(StorageTest, LoadingLocksHoldTheGateUntilTheNextSceneLoads) {
    EXPECT_FALSE(store->IsLoading());
    store->LockLoading("BossRushEntrance");
    store->LockLoading("Other");
    store->CancelLoading("Other");
    EXPECT_TRUE(store->IsLoading());
    store->LoadNewScene("Hall", {});
    Frames(1);
    EXPECT_TRUE(store->IsLoading());  // the fade runs
    Settle();
    EXPECT_TRUE(store->isLoading.list.empty());
}

TEST_F(StorageTest, ASavedRunsRoomsAreAnObjectOrNothing) {
    const Json rooms{{"Room(2, 1, 0)", {{"SceneName", "Room"}}}};
    store->LoadData(rooms);
    EXPECT_EQ(store->Serialize(), rooms);
    engine::LogCapture log;
    store->LoadData(Json::array({1, 2}));
    EXPECT_EQ(store->Serialize(), Json::object());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    store->LoadData(rooms);
    store->ClearData();
    EXPECT_EQ(store->Serialize(), Json::object());
}

// --- the object's entry --------------------------------------------------------------------------

TEST(StorageItemId, NameAndHundredthsRoundedHalfToEven) {
    struct Case {
        Vector3 pos;
        const char* id;
    };
    const Case cases[] = {
        {{1.234f, -0.5f, 0}, "ChestA(123, -50, 0)"},
        {{0.005f, 0, 0}, "ChestA(0, 0, 0)"},
        {{0.015f, 0, 0}, "ChestA(2, 0, 0)"},
        {{-0.015f, 0.004f, 0.006f}, "ChestA(-2, 0, 1)"},
        // Far beyond int's range (a saved or sent position): the farthest whole number.
        {{3e38f, -2.2e7f, std::numeric_limits<float>::quiet_NaN()}, "ChestA(2147483647, -2147483648, 0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(StorageItem::MakeStorageID("ChestA", c.pos), c.id);
}

TEST_F(StorageTest, TheIdIsFixedWhenTheItemComesToLife) {
    GameObject* moved = world.CreateGameObject("Crate");
    moved->transform().SetPosition({1, 2, 0});
    auto* item = moved->AddComponent<StorageItem>();
    moved->transform().SetPosition({5, 5, 0});
    EXPECT_EQ(item->StorageID(), "Crate(100, 200, 0)");

    // Made inactive: its id is where it stands when it first wakes.
    GameObject* later = world.CreateGameObject("Crate");
    later->SetActive(false);
    auto* waiting = later->AddComponent<StorageItem>();
    later->transform().SetPosition({-1, 0, 0});
    later->SetActive(true);
    later->transform().SetPosition({4, 0, 0});
    EXPECT_EQ(waiting->StorageID(), "Crate(-100, 0, 0)");
}

TEST_F(StorageTest, AnEntryReadsAsNothingBeforeSetupAndInAFreshRoom) {
    auto* item = world.CreateGameObject("Crate")->AddComponent<StorageItem>();
    EXPECT_TRUE(item->GetData("Value").is_null());
    bool read = false;
    item->Setup([] {}, [&] { read = true; });
    EXPECT_FALSE(read);
    EXPECT_TRUE(item->GetData("Value").is_null());
    // Written through the store's way: a fresh entry filled by the writers.
    item->Setup([item] { item->SetData("Value", 3); }, {});
    EXPECT_EQ(item->WriteEntry(), (Json{{"Value", 3}}));
    EXPECT_EQ(item->GetData("Value"), 3);
    EXPECT_TRUE(item->GetData("Other").is_null());
}

TEST_F(StorageTest, ARevisitedRoomShowsTheVariantItShowedBefore) {
    world.scenes().Register("Garden", [](engine::World& w, const engine::Scene&) {
        GameObject* variants = w.CreateGameObject("Variants");
        variants->SetActive(false);
        auto* choice = variants->AddComponent<RandomActiveChild>();
        for (const char* n : {"A", "B", "C"}) choice->rooms.emplace_back(w.CreateGameObject(n, variants));
        choice->rates = {1, 1, 1};
        variants->SetActive(true);
    });
    room.sceneName = "Garden";
    auto shown = [&] {
        std::string s;
        for (const char* n : {"A", "B", "C"})
            if (world.Find(n)) s += n;
        return s;
    };
    Enter();
    const std::string first = shown();
    ASSERT_EQ(first.size(), 1u);
    Leave();
    EXPECT_EQ(JsonToInt(Record()["Variants(0, 0, 0)"]["Index"]), first[0] - 'A');
    for (int visit = 0; visit < 3; ++visit) {
        Enter();
        EXPECT_EQ(shown(), first);
        Leave();
    }
}

// --- host and guest ----------------------------------------------------------------------------

class StoragePeers : public nettest::ClientPeers {
protected:
    void SetUp() override {
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            w->scenes().Register("Hall", [](engine::World&, const engine::Scene&) {});
            // Each peer builds its own chest; the guest's holds its own value.
            w->scenes().Register("Shop", [](engine::World& world, const engine::Scene&) {
                BuildRoom(world, {{"Chest", {1.234f, -0.5f, 0}, 0}});
            });
            // The game's store in place of the session tests' stand-in.
            ServiceSlot<ISceneStorageManager>::Set(nullptr);
            ASSERT_NE(SceneStorageManager::SharedInstance(), nullptr);
        }
        ASSERT_TRUE(Start());
        room.sceneName = "Shop";
    }
    SceneStorageManager* HostStore() { return Host([] { return SceneStorageManager::SharedInstance(); }); }
    SceneStorageManager* GuestStore() { return Guest([] { return SceneStorageManager::SharedInstance(); }); }
    Keeper* Chest(engine::World& w) {
        std::vector<Keeper*> found = Keepers(w, "Chest");
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Steps until both peers show the scene and neither is loading.
    bool Arrive(const std::string& scene) {
        return peers.StepUntil(
            [&] {
                return peers.host.scenes().GetActiveScene().name == scene &&
                       peers.guest.scenes().GetActiveScene().name == scene && !HostStore()->IsLoading() &&
                       !GuestStore()->IsLoading() && (Chest(peers.guest) != nullptr) == (scene == "Shop");
            },
            240);
    }

    RoomNode room{{2, 1, 0}};
};

TEST_F(StoragePeers, TheGuestKeepsAndRestoresItsOwnObjectsUnderTheHostsKeys) {
    Host([&] { HostStore()->LoadScene(&room, {}); });
    ASSERT_TRUE(Arrive("Shop"));
    Step(2);
    ASSERT_NE(Chest(peers.host), nullptr);
    ASSERT_NE(Chest(peers.guest), nullptr);
    Chest(peers.host)->value = 5;
    Chest(peers.guest)->value = 7;

    Host([&] { HostStore()->SaveCurrentScene(RoomSaveKey(room)); });
    room.HadLoad = true;
    Step(2);
    const Json guestRecord{{"SceneName", "Shop"}, {"Chest(123, -50, 0)", {{"Value", 7}}}};
    EXPECT_EQ(GuestStore()->Serialize()["Shop(2, 1, 0)"], guestRecord);
    EXPECT_TRUE(GuestStore()->m_storageItemList.empty());

    Host([&] { HostStore()->LoadNewScene("Hall", {}); });
    ASSERT_TRUE(Arrive("Hall"));
    EXPECT_FALSE(GuestStore()->currentSceneKey.has_value());

    Host([&] { HostStore()->LoadScene(&room, {}); });
    ASSERT_TRUE(Arrive("Shop"));
    Step(2);
    EXPECT_EQ(GuestStore()->currentSceneKey, "Shop(2, 1, 0)");
    ASSERT_NE(Chest(peers.guest), nullptr);
    EXPECT_TRUE(Chest(peers.guest)->restored);
    EXPECT_EQ(Chest(peers.guest)->value, 7);
    EXPECT_EQ(Chest(peers.host)->value, 5);
}

}  // namespace
}  // namespace game
