#pragma once
// Stand-ins for the later subsystems the frame talks to: a network session
// and connection object, creatures, player slots, a card store and a mode.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/GameMode.h"
#include "frame/MultiBool.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ISceneStorageManager.h"

namespace game::fakes {

// Puts a probe in a manager's slot for one test, then the real class back.
template <class Original>
struct ScopedManagerClass {
    std::string name;
    ScopedManagerClass(std::string n, ManagerClasses::Creator c) : name(std::move(n)) {
        ManagerClasses::Register(name, std::move(c));
    }
    ~ScopedManagerClass() {
        ManagerClasses::Register(name, [] { return std::make_unique<Original>(); });
    }
};

struct Network : engine::Component, INetworkManager {
    bool server = true, client = true, ready = true, singlePlayer = true;
    std::vector<std::pair<engine::GameObject*, int>> spawned;
    std::vector<std::string> sceneChanges;
    std::vector<std::string> unspawned;  // the objects' names
    bool IsServerActive() const override { return server; }
    bool IsClientActive() const override { return client; }
    bool IsClientsReady() const override { return ready; }
    bool IsSinglePlayer() const override { return singlePlayer; }
    void Spawn(engine::GameObject* go, int con) override { spawned.emplace_back(go, con); }
    void ServerChangeScene(const std::string& scene) override {
        sceneChanges.push_back(scene);
        world().scenes().LoadScene(scene);
    }
    void UnSpawn(engine::GameObject* go) override { unspawned.push_back(go->name()); }
};

// Records the calls sent through it by name.
struct Client : engine::Component, IClientManager {
    std::vector<std::string> sent;
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& s : sent) n += s == call;
        return n;
    }
    void CmdOpenMenu(bool) override { sent.push_back("CmdOpenMenu"); }
    void CmdOpenMap(bool) override { sent.push_back("CmdOpenMap"); }
    void RpcLoadHardMode(bool) override { sent.push_back("RpcLoadHardMode"); }
    void RpcUnloadHardMode() override { sent.push_back("RpcUnloadHardMode"); }
    void RpcGameOver() override { sent.push_back("RpcGameOver"); }
    void RpcCoinToCore() override { sent.push_back("RpcCoinToCore"); }
    void RpcSetBasementWillShowIntro() override { sent.push_back("RpcSetBasementWillShowIntro"); }
    void RpcDontDestroyOnLoad(engine::GameObject* go) override {
        sent.push_back("RpcDontDestroyOnLoad");
        go->world().DontDestroyOnLoad(go);
    }
    void RpcSpawnWarning(const std::string& key, engine::Vector3, engine::Quaternion, float, float) override {
        sent.push_back("RpcSpawnWarning " + key);
    }
    void RpcFadeOut() override { sent.push_back("RpcFadeOut"); }
    void RpcFadeOutEnd() override { sent.push_back("RpcFadeOutEnd"); }
    void RpcFadeIn() override { sent.push_back("RpcFadeIn"); }
    void RpcCloseAllLootObject() override { sent.push_back("RpcCloseAllLootObject"); }
    IPlayerObject* player() const override { return localPlayer.get(); }
    void AddHBPlayer(IHBPlayer&) override { sent.push_back("AddHBPlayer"); }
    void RemoveHBPlayer(IHBPlayer&) override { sent.push_back("RemoveHBPlayer"); }
    void ClearHBPlayer() override { sent.push_back("ClearHBPlayer"); }
    engine::Ref<IPlayerObject> localPlayer;
};

// What every fake creature offers the frame's presentation: immunity keys,
// the after-killed notice, animations (recorded, with the lengths a test
// gives its skeleton) and idle.
template <class Interface>
struct CreatureParts : engine::Component, Interface {
    MultiBool canNotHurt;
    engine::Signal<> afterKilled;
    std::map<std::string, float> animationLengths;  // the skeleton's animations
    std::vector<std::string> played;                // "track name" per animation played
    int idles = 0;

    void SetCanNotBeHurt(const std::string& key) override { canNotHurt.SetTrue(key); }
    void SetCanBeHurt(const std::string& key) override { canNotHurt.SetFalse(key); }
    engine::Signal<>& AfterKilled() override { return afterKilled; }
    engine::Transform& Center() const override { return transform(); }
    std::shared_ptr<engine::TrackEntry> PlayAnimation(int track, const std::string& name, bool, bool,
                                                      bool) override {
        if (animationLengths.count(name)) played.push_back(std::to_string(track) + " " + name);
        return nullptr;
    }
    std::optional<float> AnimationDuration(std::string_view name) const override {
        auto it = animationLengths.find(std::string(name));
        return it == animationLengths.end() ? std::nullopt : std::optional<float>(it->second);
    }
    void Idle() override { ++idles; }
};

struct Creature : CreatureParts<IPlayerObject> {
    Faction faction = Faction::Monster;
    bool leader = false, boss = false, alive = true, minion = false, uiShown = true;
    std::string weaponKey;  // the current weapon's keyName; empty: none held
    float hpMax = 100, hp = 100, deadTime = 0;
    int inits = 0, clearedHighlights = 0, deaths = 0;
    std::vector<float> unhurtable;  // every CanNotBeHurtDuration asked for
    std::string key = "enemy";

    int ID() const override { return 1; }
    const std::string& Key() const override { return key; }
    Faction GetFaction() const override { return faction; }
    bool IsAlive() const override { return alive; }
    bool IsLeader() const override { return leader; }
    bool IsBoss() const override { return boss; }
    bool IsMinion() const override { return minion; }
    float HpMax() const override { return hpMax; }
    void MaxHPChange(float v) override {
        hpMax += v;
        hp += v;
    }
    void TryDead(bool) override {
        ++deaths;
        alive = false;
    }
    void Init(std::optional<int>) override { ++inits; }
    void UpdateInteraction(IInteraction* item) override { clearedHighlights += item == nullptr; }
    std::string CurrentWeaponKeyName() const override { return weaponKey; }
    void UIShow(bool isShow) override { uiShown = isShow; }
    float DeadTime() const override { return deadTime; }
    void CanNotBeHurtDuration(float duration) override { unhurtable.push_back(duration); }
};

// A creature that is not a player creature (enemies, pets, bosses).
struct Monster : CreatureParts<ICreature> {
    explicit Monster(std::string key = "enemy", Faction faction = Faction::Monster) : key(std::move(key)), faction(faction) {}
    std::string key;
    Faction faction;
    bool boss = false, minion = false;
    int ID() const override { return 2; }
    const std::string& Key() const override { return key; }
    Faction GetFaction() const override { return faction; }
    bool IsAlive() const override { return true; }
    bool IsLeader() const override { return false; }
    bool IsBoss() const override { return boss; }
    bool IsMinion() const override { return minion; }
    float HpMax() const override { return 1; }
    void MaxHPChange(float) override {}
    void TryDead(bool) override {}
};

struct Slot : IHBPlayer {
    Slot(int id, Character c, IPlayerObject* p, int con) : id(id), character(c), creature(p), con(con) {}
    int id;
    Character character;
    engine::Ref<IPlayerObject> creature;
    int con;
    int setups = 0;
    int PlayerId() const override { return id; }
    Character GetCharacter() const override { return character; }
    IPlayerObject* Creature() const override { return creature.get(); }
    int Con() const override { return con; }
    void Setup() override { ++setups; }
    void DestroyCreature() override {
        if (engine::GameObject* go = GameObjectOf(creature.get())) go->world().Destroy(go);
    }
    Json Serialize() const override { return Json{{"PlayerId", id}, {"CharacterId", static_cast<int>(character)}}; }
};

// The room-state store: a new scene runs the covered-screen step, then loads;
// a room's scene load completes when the test calls FinishRoomLoad.
struct Storage : engine::Component, ISceneStorageManager {
    std::vector<std::string> loads;
    Json data = Json::object();
    int roomLoads = 0;
    std::function<void()> roomLoaded;
    void LoadNewScene(const std::string& scene, std::function<void()> covered) override {
        loads.push_back(scene);
        if (covered) covered();
        world().scenes().LoadScene(scene);
    }
    void LoadScene(RoomNode*, std::function<void()> callback) override {
        ++roomLoads;
        roomLoaded = std::move(callback);
    }
    void FinishRoomLoad() {
        if (auto cb = std::exchange(roomLoaded, nullptr)) cb();
    }
    const Json& Serialize() const override { return data; }
    void LoadData(const Json& d) override { data = d; }
};

struct Inventory : IInventory {
    int cards = 0;  // stands for the cards held
    bool initialised = false;
    void Init() override { initialised = true; }
    void Release() override { initialised = false; }
    void Reset() override { cards = 0; }
    Json Serialize() const override { return Json(cards); }
};

struct HeartsMode : GameMode {
    HeartsMode() { describeTerm = "hardMode_5hearts"; }
};
struct FastMode : GameMode {};

// Registers the fake classes for the whole test program.
void RegisterClasses();

// A host session with its local connection object, in the current world.
struct Session {
    Network* network;
    Client* client;
    Session();
};

// A creature on its own object.
Creature* MakeCreature(Faction faction, float hpMax = 100);

}  // namespace game::fakes
