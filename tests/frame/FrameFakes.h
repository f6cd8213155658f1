/*
 * Implements the frame's port interfaces with plain fields that a test can set beforehand and read
 * afterwards. Calls from the frame end up as strings, counters or stored values, and many queries
 * return a fixed answer or a field as it stands. Session puts the Network and Client fakes into
 * their service slots, while RegisterClasses makes slots, inventories and modes available by name.
 * Few rules are enforced: related fields such as health and the alive flag are independent, so a
 * test must set up a consistent state itself.
 */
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
#include "engine/physics/Rigidbody2D.h"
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
    // Kept for the destructor, which has to register under the same name.
    std::string name;
    // The parameter n has been moved from by the time the body runs, so the body uses the member.
    ScopedManagerClass(std::string n, ManagerClasses::Creator c) : name(std::move(n)) {
        ManagerClasses::Register(name, std::move(c));
    }
    // Runs at the end of the scope, also when a failed assertion returns from the test early. It
    // registers Original whatever class was there before, so with two nested scopes for one name
    // the inner one's end restores Original and not the outer probe. Original must be default
    // constructible.
    ~ScopedManagerClass() {
        ManagerClasses::Register(name, [] { return std::make_unique<Original>(); });
    }
};

struct Network : engine::Component, INetworkManager {
    // The defaults describe a ready single-player host; a test clears a flag to get another role.
    bool server = true, client = true, ready = true, singlePlayer = true;
    // Raw pointers with the connection passed along. They own nothing, so an object destroyed
    // since must not be dereferenced through this list.
    std::vector<std::pair<engine::GameObject*, int>> spawned;
    std::vector<std::string> sceneChanges;
    std::vector<std::string> unspawned;  // the objects' names
    bool IsServerActive() const override { return server; }
    bool IsClientActive() const override { return client; }
    bool IsClientsReady() const override { return ready; }
    bool IsSinglePlayer() const override { return singlePlayer; }
    void Spawn(engine::GameObject* go, int con) override { spawned.emplace_back(go, con); }
    // The name is recorded before the load, so code that runs during the load already finds it in
    // the list. The load goes to the world this component lives in.
    void ServerChangeScene(const std::string& scene) override {
        sceneChanges.push_back(scene);
        world().scenes().LoadScene(scene);
    }
    // The name is copied at the time of the call, so it can still be checked after the object is
    // gone.
    void UnSpawn(engine::GameObject* go) override { unspawned.push_back(go->name()); }
};

// Records the calls sent through it by name.
struct Client : engine::Component, IClientManager {
    // Holds the calls in order, repeats included. Nothing here empties it, so a test that counts
    // from a certain point must clear it or compare with an earlier count.
    std::vector<std::string> sent;
    // Adds one for each exact match. With RpcFadeIn, RpcFadeOut, RpcFadeIn recorded, asking for
    // RpcFadeIn gives 2 and asking for RpcFade gives 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& s : sent) n += s == call;
        return n;
    }
    void Note(std::string call) { sent.push_back(std::move(call)); }

    // Returns what the test has put into localPlayer; nothing in this class assigns it.
    IPlayerObject* player() const override { return localPlayer.get(); }
    Character GetCharacter() const override { return Character::unknown; }
    // As in most calls below, the arguments are dropped: a test can see that a command was sent
    // and how often, but not with what.
    void CmdOpenMenu(bool) override { Note("CmdOpenMenu"); }
    void CmdOpenMap(bool) override { Note("CmdOpenMap"); }
    void CmdGameSuspend() override { Note("CmdGameSuspend"); }
    void CmdRestart() override { Note("CmdRestart"); }
    void CmdBackToBasement() override { Note("CmdBackToBasement"); }
    void CmdLoadRoomNode(engine::Vector3Int, RoomExitLocation) override { Note("CmdLoadRoomNode"); }
    void CmdChangeCharacterInvoke(engine::GameObject*, engine::GameObject*) override { Note("CmdChangeCharacterInvoke"); }
    void CmdBodyIncreaserTrain(engine::GameObject*, engine::GameObject*) override { Note("CmdBodyIncreaserTrain"); }
    void CmdBossRushEntranceFly(engine::GameObject*, engine::GameObject*) override { Note("CmdBossRushEntranceFly"); }
    void CmdSellItemSell(engine::GameObject*, engine::GameObject*) override { Note("CmdSellItemSell"); }
    void OfferUse(engine::GameObject*, engine::GameObject*) override { Note("OfferUse"); }
    void AddForce(ICreature*, engine::Vector3) override { Note("AddForce"); }
    void CostCore(IPlayerObject*, int) override { Note("CostCore"); }
    void UpgradeTalent(IPlayerObject*) override { Note("UpgradeTalent"); }
    void TargetSetPosition(int, engine::GameObject*, engine::Vector3) override { Note("TargetSetPosition"); }
    void PutInInventory(std::shared_ptr<IWeaponBuffCard>, int) override { Note("PutInInventory"); }
    void TakeOutInventory(const IWeaponBuffCard*) override { Note("TakeOutInventory"); }
    void RpcResetInventory() override { Note("RpcResetInventory"); }
    void RpcDontDestroyOnLoad(engine::GameObject* go) override {
        Note("RpcDontDestroyOnLoad");
        // This call has a real effect as well as a record, because the object must survive the
        // scene loads that the fakes carry out. The object must not be null.
        go->world().DontDestroyOnLoad(go);
    }
    void RpcSetActive(engine::GameObject*, bool) override { Note("RpcSetActive"); }
    void RpcSetActiveOnlyClient(engine::GameObject*, bool) override { Note("RpcSetActiveOnlyClient"); }
    void RpcSetPosition(engine::GameObject*, engine::Vector3) override { Note("RpcSetPosition"); }
    void RpcSpawnWithTransform(const std::string&, engine::Vector3, engine::Quaternion) override {
        Note("RpcSpawnWithTransform");
    }
    void RpcSpawnWithPosAndScale(const std::string&, engine::Vector3, engine::Vector3) override {
        Note("RpcSpawnWithPosAndScale");
    }
    void RpcSpawn(const std::string&) override { Note("RpcSpawn"); }
    void RpcPlaySound(const std::string&) override { Note("RpcPlaySound"); }
    void RpcPlay3DSound(const std::string&, engine::Vector3) override { Note("RpcPlay3DSound"); }
    void RpcSpawnWarning(const std::string& key, engine::Vector3, engine::Quaternion, float, float) override {
        // The key becomes part of the record, so Count needs the whole text: for the key "fire"
        // that is "RpcSpawnWarning fire", and the bare call name matches nothing.
        Note("RpcSpawnWarning " + key);
    }
    void RpcFocusBoss(engine::GameObject*) override { Note("RpcFocusBoss"); }
    void RpcPlaySoundMod(engine::GameObject*) override { Note("RpcPlaySoundMod"); }
    void RpcAccumulate(int, engine::GameObject*, float, int, bool) override { Note("RpcAccumulate"); }
    void RpcCancelAccumulate(int) override { Note("RpcCancelAccumulate"); }
    void RpcEnterRoomStart(engine::GameObject*) override { Note("RpcEnterRoomStart"); }
    void RpcEnterRoomEnd(engine::GameObject*) override { Note("RpcEnterRoomEnd"); }
    void RpcAddSineMove(engine::GameObject*) override { Note("RpcAddSineMove"); }
    void RpcAddTrackMove(engine::GameObject*) override { Note("RpcAddTrackMove"); }
    void RpcSetFollowRotate(engine::GameObject*, engine::GameObject*) override { Note("RpcSetFollowRotate"); }
    void RpcDOMove(engine::GameObject*, engine::Vector3, engine::Vector3, float) override { Note("RpcDOMove"); }
    void RpcAddBossCameraTarget(engine::GameObject*) override { Note("RpcAddBossCameraTarget"); }
    void ClearTrack(engine::SkeletonAnimation*, int) override { Note("ClearTrack"); }
    void ClearTracks(engine::SkeletonAnimation*) override { Note("ClearTracks"); }
    void SetAnimation(engine::SkeletonAnimation*, const engine::TrackEntry&) override { Note("SetAnimation"); }
    void RpcLoadHardMode(bool) override { Note("RpcLoadHardMode"); }
    void RpcUnloadHardMode() override { Note("RpcUnloadHardMode"); }
    void RpcGameOver(float) override { Note("RpcGameOver"); }
    void RpcCoinToCore() override { Note("RpcCoinToCore"); }
    void RpcSetBasementWillShowIntro() override { Note("RpcSetBasementWillShowIntro"); }
    void RpcOpenPlayerSelect() override { Note("RpcOpenPlayerSelect"); }
    void AddHBPlayer(IHBPlayer&) override { Note("AddHBPlayer"); }
    void RemoveHBPlayer(IHBPlayer&) override { Note("RemoveHBPlayer"); }
    void ClearHBPlayer() override { Note("ClearHBPlayer"); }
    void RpcAddLootObject(engine::GameObject*, engine::Vector3Int) override { Note("RpcAddLootObject"); }
    void RpcOpenLootObject(engine::Vector3Int) override { Note("RpcOpenLootObject"); }
    void RpcCloseAllLootObject() override { Note("RpcCloseAllLootObject"); }
    void RpcClearLootObject() override { Note("RpcClearLootObject"); }
    void SyncMap(const Json*) override { Note("SyncMap"); }
    void RpcSyncCurrentRoom(engine::Vector3Int) override { Note("RpcSyncCurrentRoom"); }
    void RpcClearCurrentRoom() override { Note("RpcClearCurrentRoom"); }
    void SyncMonumentTimeTask(const Json*) override { Note("SyncMonumentTimeTask"); }
    void RpcResetExploreStatus() override { Note("RpcResetExploreStatus"); }
    void RpcExplorePos(engine::Vector3Int) override { Note("RpcExplorePos"); }
    void RpcSetExplore(engine::Vector3Int) override { Note("RpcSetExplore"); }
    void RpcSetLoad(engine::Vector3Int) override { Note("RpcSetLoad"); }
    void RpcSetLoadCorridor(engine::Vector3) override { Note("RpcSetLoadCorridor"); }
    void RpcRaiseRepaintEvent() override { Note("RpcRaiseRepaintEvent"); }
    void RpcRaiseUpdateEvent() override { Note("RpcRaiseUpdateEvent"); }
    void RpcShowAllMap() override { Note("RpcShowAllMap"); }
    void RpcLostCurrentMap() override { Note("RpcLostCurrentMap"); }
    void RpcResetLevel() override { Note("RpcResetLevel"); }
    void RpcAddGameMode(const GameMode&) override { Note("RpcAddGameMode"); }
    void RpcResetFog() override { Note("RpcResetFog"); }
    void RpcSaveCurrentScene(const std::string&) override { Note("RpcSaveCurrentScene"); }
    void RpcSetSceneKey(const std::optional<std::string>&) override { Note("RpcSetSceneKey"); }
    void RpcFadeIn() override { Note("RpcFadeIn"); }
    void RpcFadeOut() override { Note("RpcFadeOut"); }
    void RpcFadeOutEnd() override { Note("RpcFadeOutEnd"); }
    engine::Ref<IPlayerObject> localPlayer;
};

// What every fake creature offers the frame's presentation: immunity keys,
// the after-killed notice, animations (recorded, with the lengths a test
// gives its skeleton), idle and knock-backs on the body.
template <class Interface>
struct CreatureParts : engine::Component, Interface {
    // True means immune. SetCanNotBeHurt sets a key and SetCanBeHurt clears it, so both calls have
    // to use the same key.
    MultiBool canNotHurt;
    engine::Signal<> afterKilled;
    // Also decides which animations exist: a name without an entry is neither recorded as played
    // nor given a duration.
    std::map<std::string, float> animationLengths;  // the skeleton's animations
    std::vector<std::string> played;                // "track name" per animation played
    int idles = 0;

    void SetCanNotBeHurt(const std::string& key) override { canNotHurt.SetTrue(key); }
    void SetCanBeHurt(const std::string& key) override { canNotHurt.SetFalse(key); }
    engine::Signal<>& AfterKilled() override { return afterKilled; }
    engine::Transform& Center() const override { return transform(); }
    // Records only names found in animationLengths, for example "0 walk" for walk on track 0;
    // unknown names are ignored silently. The three flags have no effect. The result is null even
    // for a recorded animation, so a caller cannot rely on getting a track entry.
    std::shared_ptr<engine::TrackEntry> PlayAnimation(int track, const std::string& name, bool, bool,
                                                      bool) override {
        if (animationLengths.count(name)) played.push_back(std::to_string(track) + " " + name);
        return nullptr;
    }
    std::optional<float> AnimationDuration(std::string_view name) const override {
        // The map is keyed by std::string and has no transparent comparison, so the view is copied
        // into a string for the lookup.
        auto it = animationLengths.find(std::string(name));
        // A missing animation gives an empty optional, which differs from an existing one of
        // length 0.
        return it == animationLengths.end() ? std::nullopt : std::optional<float>(it->second);
    }
    void Idle() override { ++idles; }
    void Push(engine::Vector2 impulse) override {
        // A creature without a Rigidbody2D ignores the push; a test of knock-back has to add the
        // body itself.
        if (auto* body = this->gameObject().template GetComponent<engine::Rigidbody2D>())
            body->AddForce(impulse, engine::ForceMode2D::Impulse);
    }
};

// A player creature whose state is whatever was last written. Setting health to 0 does not kill
// it: IsAlive reads its own flag, which TryDead or the test clears.
struct Creature : CreatureParts<IPlayerObject> {
    Faction faction = Faction::Monster;
    bool leader = false, boss = false, alive = true, minion = false, uiShown = true;
    std::string weaponKey;  // the current weapon's keyName; empty: none held
    float hpMax = 100, hp = 100, deadTime = 0;
    // Call counters. deaths counts every TryDead, including one on a creature already dead.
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
    // Moves the maximum and the current health by the same amount without clamping: 40 of 100 with
    // +20 becomes 60 of 120, and with -50 becomes -10 of 50. SetHpMax, in contrast, leaves the
    // current health alone.
    void MaxHPChange(float v) override {
        hpMax += v;
        hp += v;
    }
    // Accepts every request, whatever the flag or the immunity keys say. It does not raise
    // afterKilled; a test that needs the notice has to raise it.
    bool TryDead(bool) override {
        ++deaths;
        alive = false;
        return true;
    }
    void Init(std::optional<int>) override { ++inits; }
    // Only a null item counts, as the clearing of a highlight.
    void UpdateInteraction(IInteraction* item) override { clearedHighlights += item == nullptr; }
    std::string CurrentWeaponKeyName() const override { return weaponKey; }
    // Separate from weaponKey and from the weapons records; changing one does not update the
    // others.
    std::vector<std::string> weaponLooks;  // current first
    std::vector<std::string> GetWeaponList() const override { return weaponLooks; }
    void UIShow(bool isShow) override { uiShown = isShow; }
    void SetupController(engine::InputPlayer* input) override { controller = input; }

    // The player's part of the saved run, kept as plain values.
    engine::InputPlayer* controller = nullptr;
    std::vector<std::string> buffs;    // resident buffs' text forms
    std::vector<Json> weapons;         // current first
    std::vector<std::string> pets;
    std::vector<int> monuments;
    bool robotDriver = false;
    // Empty means there is no record. LoadRobot fills it but leaves robotDriver as it was.
    std::optional<Json> robot;
    float shield = 0;
    int coin = 0, weaponBuffCountMax = 0;
    float skillCD = 0;
    std::vector<std::string> ResidentBuffTexts() const override { return buffs; }
    void RemoveResidentBuffs() override { buffs.clear(); }
    bool AddBuffText(const std::string& text) override {
        buffs.push_back(text);
        return true;
    }
    std::vector<Json> WeaponRecords() const override { return weapons; }
    void ClearWeapons() override { weapons.clear(); }
    bool AddWeaponRecord(const Json& record) override {
        // Each record goes to the front and becomes the current weapon, so a saved list has to be
        // added from last to first: for A, B, adding B and then A gives A, B again, while adding
        // in list order gives B, A.
        weapons.insert(weapons.begin(), record);
        return true;
    }
    std::vector<std::string> PetKeys() const override { return pets; }
    void RemoveAllPets() override { pets.clear(); }
    // The object's name serves as the pet's key, so PetKeys returns object names. The pointer
    // itself is not kept.
    void AddPet(engine::GameObject* pet) override { pets.push_back(pet->name()); }
    std::vector<int> MonumentList() const override { return monuments; }
    // Duplicates are kept, so a monument added twice shows up twice.
    void AddMonument(int m) override { monuments.push_back(m); }
    bool IsRobotDriver() const override { return robotDriver; }
    void SetRobotDriver(bool v) override { robotDriver = v; }
    std::optional<Json> RobotRecord() const override { return robot; }
    bool LoadRobot(const Json& record) override {
        robot = record;
        return true;
    }
    float CurrentHp() const override { return hp; }
    float CurrentShield() const override { return shield; }
    void SetHpMax(float v) override { hpMax = v; }
    void SetCurrentHp(float v) override { hp = v; }
    void SetCurrentShield(float v) override { shield = v; }
    int Coin() const override { return coin; }
    void SetCoin(int v) override { coin = v; }
    float SkillCD() const override { return skillCD; }
    void SetSkillCD(float v) override { skillCD = v; }
    int WeaponBuffCountMax() const override { return weaponBuffCountMax; }
    void SetWeaponBuffCountMax(int v) override { weaponBuffCountMax = v; }
    float DeadTime() const override { return deadTime; }
    // Only notes the duration; canNotHurt stays unchanged and no time runs.
    void CanNotBeHurtDuration(float duration) override { unhurtable.push_back(duration); }
};

// A creature that is not a player creature (enemies, pets, bosses).
struct Monster : CreatureParts<ICreature> {
    // The parameters share the members' names: in the initialiser list the outer name is the
    // member and the inner one the parameter.
    explicit Monster(std::string key = "enemy", Faction faction = Faction::Monster) : key(std::move(key)), faction(faction) {}
    std::string key;
    Faction faction;
    bool boss = false, minion = false;
    // Fixed for the type, so several monsters share the ID 2, while a Creature reports 1.
    int ID() const override { return 2; }
    const std::string& Key() const override { return key; }
    Faction GetFaction() const override { return faction; }
    bool IsAlive() const override { return true; }
    bool IsLeader() const override { return false; }
    bool IsBoss() const override { return boss; }
    bool IsMinion() const override { return minion; }
    float HpMax() const override { return 1; }
    void MaxHPChange(float) override {}
    // Refuses death, in line with IsAlive, which is constantly true. Tests of dying need a
    // Creature, whose TryDead succeeds.
    bool TryDead(bool) override { return false; }
};

// One player's entry: identity, character, connection and a reference to the creature. The
// creature lives in the world as a game object of its own, and the slot only destroys it when
// asked to.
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
        // Goes from the interface to the owning game object and uses that object's world, which
        // need not be the current one. Without an object nothing happens.
        if (engine::GameObject* go = GameObjectOf(creature.get())) go->world().Destroy(go);
    }
    // Only the two identifiers are saved, the character as its integer value. The connection, the
    // creature and the setup count are left out.
    Json Serialize() const override { return Json{{"PlayerId", id}, {"CharacterId", static_cast<int>(character)}}; }
};

// The room-state store: a new scene runs the covered-screen step, then loads;
// a room's scene load completes when the test calls FinishRoomLoad.
struct Storage : engine::Component, ISceneStorageManager {
    // Lists scenes from LoadNewScene only; room loads are counted in roomLoads.
    std::vector<std::string> loads;
    Json data = Json::object();
    int roomLoads = 0;
    std::function<void()> roomLoaded;
    void LoadNewScene(const std::string& scene, std::function<void()> covered) override {
        loads.push_back(scene);
        // Runs before the load, so it still sees the old scene. The check matters because calling
        // an empty std::function throws.
        if (covered) covered();
        world().scenes().LoadScene(scene);
    }
    // Starts no real load and ignores the node. Only the latest callback is held, so a second
    // request before FinishRoomLoad replaces the first one's callback.
    void LoadScene(RoomNode*, std::function<void()> callback) override {
        ++roomLoads;
        roomLoaded = std::move(callback);
    }
    void FinishRoomLoad() {
        // The member is emptied before the callback runs, so the callback may request another room
        // without losing the new callback. A second call with nothing pending does nothing.
        if (auto cb = std::exchange(roomLoaded, nullptr)) cb();
    }
    const Json& Serialize() const override { return data; }
    void LoadData(const Json& d) override { data = d; }
    // Stores an empty object under the key and overwrites what was there. It shows that a save
    // took place, not what the scene held.
    void SaveCurrentSceneFunction(const std::string& key) override { data[key] = Json::object(); }
    void SetScenekey(const std::optional<std::string>& key) override { sceneKey = key; }
    void SaveCurrentScene(const std::string& key) override { SaveCurrentSceneFunction(key); }
    // Stays false even while a room callback is pending, so code that waits for loading goes
    // straight on; the lock calls below do not change that.
    bool IsLoading() const override { return false; }
    void LockLoading(const std::string&) override {}
    void CancelLoading(const std::string&) override {}
    bool NeedDeserialize() const override { return false; }
    // The null pointer converts to a JSON null value, so callers get an empty record and not a
    // pointer.
    Json GetData(const std::string&) const override { return nullptr; }
    void AddStorageItem(IStorageItem*) override {}
    void RemoveStorageItem(IStorageItem*) override {}
    // Resets to an empty object, as at the start, so that Serialize still yields an object.
    void ClearData() override { data = Json::object(); }
    std::optional<std::string> sceneKey;
};

// Reduces the card store to a number, which Serialize writes and the registered creator reads
// back: 3 cards are saved as 3 and restored as 3.
struct Inventory : IInventory {
    int cards = 0;  // stands for the cards held
    bool initialised = false;
    void Init() override { initialised = true; }
    // Leaves the card count alone, just as Reset leaves initialised alone.
    void Release() override { initialised = false; }
    void Reset() override { cards = 0; }
    Json Serialize() const override { return Json(cards); }
    void PutInBuff(std::shared_ptr<IWeaponBuffCard>, int) override { ++cards; }
    // There is no lower limit, so a take-out without a matching put-in shows up as a negative
    // count.
    void TakeOutBuff(const IWeaponBuffCard*) override { --cards; }
    // Cards are counted but not stored, so there is none to hand out, whatever the index.
    std::shared_ptr<IWeaponBuffCard> GetBuff(int) const override { return nullptr; }
};

struct HeartsMode : GameMode {
    // The field is inherited, so it is assigned in the body; an initialiser list can name only the
    // class's own members and bases.
    HeartsMode() { describeTerm = "hardMode_5hearts"; }
};
struct FastMode : GameMode {};

// Registers the fake classes for the whole test program.
void RegisterClasses();

// A host session with its local connection object, in the current world.
struct Session {
    // Both components belong to the session's game object, not to this struct, so the pointers
    // hold only while that object exists.
    Network* network;
    Client* client;
    // Needs a current world, and replaces whatever the two service slots held before.
    Session();
    // Takes the slots back from the real session objects, which the manager
    // host starts when the game's network library is loaded.
    void Reclaim();
};

// A creature on its own object.
Creature* MakeCreature(Faction faction, float hpMax = 100);

}  // namespace game::fakes
