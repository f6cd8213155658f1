/*
 * Carries a boss fight from creation through its start to the reward. Active registers the boss as
 * a room task and has the chest made and hidden; Dead calls OnFinishTask, which leaves AfterKill
 * to run when OnAfterKilled fires. The task registration ties these steps together: without it
 * OnFinishTask does nothing, and AfterKill gives no reward unless it can take the task back. The
 * no-hit buff and the chest are likewise set up in Active and used up in AfterKill, so Active has
 * to come first.
 */
#include "bosses/BossObject.h"

#include <memory>
#include <string>

#include "creatures/BuffBossFight.h"
#include "creatures/LeaderObjectAddon.h"
#include "damage/DamageObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraController.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/IStorageItem.h"
#include "frame/ports/ITreasureChest.h"
#include "weapons/ItemObject.h"

namespace game {
namespace {

// Runs during static initialisation, so the receivers are known before a boss exists. The names
// must stay the same as those given to Broadcast in Active and OnFinishTask.
const bool registered = [] {
    engine::RegisterClientRpc("RpcActive", &BossObject::RpcActiveBody);
    engine::RegisterClientRpc("RpcFocusBossDead", &BossObject::RpcFocusBossDeadBody);
    return true;
}();

constexpr const char* kAliveKey = "IsAlive";

ILevelManager* Level() { return GameManager::GetManager<ILevelManager>(); }
ILootManager* Loot() { return GameManager::GetManager<ILootManager>(); }

// The creatures of the run's players, those that have one.
std::vector<CreatureObject*> PlayerCreatures() {
    std::vector<CreatureObject*> out;
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return out;
    for (const std::shared_ptr<IHBPlayer>& slot : logic->GetPlayers())
        if (slot)
            if (auto* c = dynamic_cast<CreatureObject*>(slot->Creature())) out.push_back(c);
    return out;
}

// A receiver on a peer that runs a server but no client has nothing to show.
bool ServerOnly(const engine::NetworkBehaviour& b, const char* call) {
    // A host that is also a client passes and shows the effect like any other peer.
    if (!b.isServer() || b.isClient()) return false;
    engine::Log::Warning("RPC {} called on server.", call);
    return true;
}

}  // namespace

// --- creation and destruction ------------------------------------------------------------------

void BossObject::Awake() {
    CreatureObject::Awake();
    storage_ = IStorageItem::Take(gameObject());
    if (storage_) {
        IStorageItem* storage = storage_;
        // The first function saves the flag, the second loads it. Both use `this`, so they are
        // only valid while the boss exists.
        storage_->Setup([this, storage] { storage->SetData(kAliveKey, isAlive.Get()); },
                        [this, storage] {
                            const Json stored = storage->GetData(kAliveKey);
                            engine::Log::Info("{}: stored {} = {}", gameObject().name(), kAliveKey, stored.dump());
                            // A room restored without the member counts its boss as dead.
                            isAlive = stored.is_boolean() && stored.get<bool>();
                        });
    }
    canRepel = false;
    gameObject().SetTag("BOSS");
    // The stored value may already have been loaded by the Setup call above, so a new boss can be
    // dead at this point.
    if (!isAlive.Get()) {
        // Untagged at once, so the room entry that follows finds no boss.
        gameObject().SetTag("Untagged");
        world().Destroy(&gameObject());
    }
}

void BossObject::OnDestroy() {
    CreatureObject::OnDestroy();
    // A guest registers no task, so it has none to give up.
    if (IsNetworkGuest()) return;
    if (ILevelManager* level = Level()) level->UnregisterTask(this);
}

// --- life (host) ---------------------------------------------------------------------------------

void BossObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    isWeak = false;
    // ID and faction are set before the body is switched on, so it does no damage without them.
    if (DamageObject* body = bodyDamage.get()) {
        body->SetID(ID());
        body->SetFaction(GetFaction());
        body->gameObject().SetActive(true);
    }
    OnDead.Connect([this] {
        // The reference is looked up again at death, because the body may be gone by then.
        if (DamageObject* body = bodyDamage.get()) body->gameObject().SetActive(false);
    });
}

void BossObject::Pause() {
    // Only the behaviour tree stops; Active switches it on again.
    if (behavior) behavior->SetEnabled(false);
}

void BossObject::Active() {
    // Init comes first, so the health and shield values sent below are those of the prepared boss.
    // They follow RpcActive because that call makes the bar.
    Init();
    ILevelManager* level = Level();
    if (level) level->RegisterTask(this);
    if (behavior) behavior->SetEnabled(true);
    Broadcast("RpcActive", &BossObject::RpcActiveBody);
    RpcHpInvoke(CurrentHp(), HpMax());
    RpcShieldInvoke(CurrentShield(), ShieldMax());
    // Each player gets a separate buff object. AfterKill takes a buff that is still there as proof
    // that its player was not hit.
    for (CreatureObject* player : PlayerCreatures()) player->AddBuff(std::make_shared<BuffBossWithoutBeHurt>());

    auto* logic = GameManager::GetManager<LogicManager>();
    // A boss rush has no reward: chest stays empty, and AfterKill stops at the same test.
    if (logic && logic->IsBossRush()) return;

    const int cores = DrawChestCores();
    // Stays 0 when there is no special loot, no template of that name or no ItemObject on it. The
    // chest is made in all three cases.
    int addID = 0;
    if (!specialLoot.empty()) {
        // The item's ID is read off a throw-away copy of its template.
        if (const engine::Template* t = world().FindTemplate(specialLoot)) {
            engine::GameObject* copy = world().Instantiate(*t);
            if (const auto* item = copy->GetComponent<ItemObject>()) addID = item->id;
            else engine::Log::Warning("{}: specialLoot '{}' is no item", gameObject().name(), specialLoot);
            copy->SetActive(false);
            world().Destroy(copy);
        } else {
            engine::Log::Warning("{}: no specialLoot template '{}'", gameObject().name(), specialLoot);
        }
    }
    ILootManager* loot = Loot();
    engine::GameObject* made = loot ? loot->GenerateChest(ChestType::Pro, 2, 0, cores, addID) : nullptr;
    chest = engine::MakeRef(made);
    // The chest exists from the start of the fight but is hidden through the client manager until
    // AfterKill shows it.
    if (made)
        if (IClientManager* client = IClientManager::Instance()) client->RpcSetActive(made, false);
}

int BossObject::DrawChestCores() const {
    ILevelManager* level = Level();
    engine::Random& random = world().random();
    // A missing level manager is treated as Basement, which has no case of its own and so gives 0
    // cores. Each call draws a new number, so the result belongs to one chest.
    switch (level ? level->LevelType() : LevelCategory::Basement) {
        case LevelCategory::Forest: return random.Range(4, 6);
        case LevelCategory::Desert: return random.Range(8, 12);
        case LevelCategory::SnowWorld: return random.Range(18, 24);
        case LevelCategory::Mushroom: return random.Range(28, 36);
        default: return 0;
    }
}

void BossObject::Dead(bool isKilled) {
    CreatureObject::Dead(isKilled);
    OnFinishTask();
}

void BossObject::OnFinishTask() {
    ILevelManager* level = Level();
    // The task is only looked up here, not given up, so the room stays locked while the death
    // sequence plays.
    if (!level || !level->ContainTask(this)) return;
    Broadcast("RpcFocusBossDead", &BossObject::RpcFocusBossDeadBody);
    OnAfterKilled.Connect([this] { AfterKill(); });
}

void BossObject::AfterKill() {
    ILevelManager* level = Level();
    // Giving up the task also guards the rewards: once it is gone, a second call ends here, and
    // the loot level is not raised twice.
    if (!level || !level->UnregisterTask(this)) return;
    // Every peer shows the area clear, as an encounter's end does.
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawn(std::string(GlobalConstant::KeyAreaClear));
    else if (PoolManager* pool = PoolManager::SharedInstance())
        pool->GetEntity(GlobalConstant::KeyAreaClear);

    auto* logic = GameManager::GetManager<LogicManager>();
    if (logic && logic->IsBossRush()) return;

    // One player without the buff is enough to lose the bonus: with two players, one of them hit,
    // this ends false. The loop still goes through everyone, because the buff has to be removed
    // from all of them.
    bool nobodyHit = true;
    for (CreatureObject* player : PlayerCreatures()) {
        if (!player->ContainBuff<BuffBossWithoutBeHurt>()) nobodyHit = false;
        player->RemoveBuff<BuffBossWithoutBeHurt>();
    }
    if (nobodyHit && chest) {
        PoolManager* pool = PoolManager::SharedInstance();
        // The pool logs a missing mascot; the chest then goes without.
        if (engine::GameObject* mascot = pool ? pool->TakeOutEntity(GlobalConstant::KeyHBboy) : nullptr) {
            // On a server the mascot is spawned for the network before it is put in the chest, so
            // the guests have the object too.
            if (IsNetworkServer()) INetworkManager::Instance()->Spawn(mascot, kNoConnection);
            if (auto* holder = chest->GetComponent<ITreasureChest>()) holder->AddLoot(mascot);
        }
    }
    if (ILootManager* loot = Loot()) {
        loot->ShowChest(chest.get(), std::nullopt);
        // Raises the level by one per rewarded kill, from 2 to 3 for example. A boss rush has
        // returned before this.
        loot->SetLootLevel(loot->LootLevel() + 1);
    }
}

// --- weak status -----------------------------------------------------------------------------------

void BossObject::EnterWeakStatus() { isWeak = true; }
void BossObject::ExitWeakStatus() { isWeak = false; }

// --- what bosses ignore or show otherwise ------------------------------------------------------

void BossObject::HitShieldFX() {}

engine::GameObject* BossObject::AddFXFunction(const std::string& key) {
    engine::GameObject* fx = CreatureObject::AddFXFunction(key);
    // Sets the scale outright, so a scale the effect brought with it is replaced, not multiplied.
    // The creature's method may return no effect.
    if (fx) fx->transform().SetLocalScale({2, 2, 2});
    return fx;
}

float BossObject::ChangeMoveSpeed(float) { return 0; }

// --- remote-call bodies -------------------------------------------------------------------------

void BossObject::RpcActiveBody() {
    if (ServerOnly(*this, "RpcActive")) return;
    LeaderObjectAddon::MakeBar(*this);
}

void BossObject::RpcFocusBossDeadBody() {
    if (ServerOnly(*this, "RpcFocusBossDead")) return;
    // A peer without a main camera skips the sequence.
    if (CameraController* camera = CameraController::Main()) camera->FocusBossDead(this);
}

}  // namespace game
