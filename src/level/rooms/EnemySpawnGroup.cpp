/*
 * Runs a room's fight as a loop between a wave routine and the deaths of enemies. Start waits for
 * the connections, builds the wave list, takes the room task and starts the first wave. From then
 * on the end of a wave and each death event both go through OnMonsterReduce, which starts another
 * wave, ends the task or does nothing. The two shared values are spawnIndex, which moves on only
 * after a wave has fully come, and isSpawning, which makes death events be ignored until then.
 */
#include "level/rooms/EnemySpawnGroup.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IStorageItem.h"
#include "frame/ports/IUIManager.h"
#include "level/LevelMap.h"
#include "level/rooms/EnemySpawnLayer.h"

namespace game {
namespace {

const auto enemySpawnGroupFields = engine::ComponentFields<EnemySpawnGroup>("EnemySpawnGroup")
                                       .Int("additionalNumber", &EnemySpawnGroup::additionalNumber)
                                       .Int("spawnNextCount", &EnemySpawnGroup::spawnNextCount);

ILevelManager* Level() { return GameManager::GetManager<ILevelManager>(); }

// Extra enemies after each wave: the rooms nearer a level's boss get more,
// and every room of the final level one or two.
int AdditionalNumberFor(const RoomNode& room, LevelCategory level, engine::Random& random) {
    if (level == LevelCategory::Final) return random.Range(1, 3);
    switch (room.MainIndex) {
        case 6: return 3;
        case 5: return 2;
        case 4: return 1;
        default: return 0;
    }
}

}  // namespace

void EnemySpawnGroup::Awake() {
    storage_ = IStorageItem::Take(gameObject());
    if (!storage_) return;
    // The first callback writes the index and the second reads it back. A stored -1 becomes 0, a
    // missing entry keeps the current index, and a value of another kind is logged and ignored.
    storage_->Setup([this] { storage_->SetData("SpawnIndex", spawnIndex); },
                    [this] {
                        const Json stored = storage_->GetData("SpawnIndex");
                        if (stored.is_number_integer()) spawnIndex = std::max(0, stored.get<int>());
                        else if (!stored.is_null())
                            engine::Log::Error("{}: stored SpawnIndex is not a whole number", gameObject().name());
                    });
}

void EnemySpawnGroup::Start() { StartRoutine(SetUp()); }

void EnemySpawnGroup::Refresh() {
    engine::Transform& t = transform();
    if (t.childCount() == 0) {
        engine::GameObject* extra = world().CreateGameObject("AdditionalLayer", &gameObject());
        extra->AddComponent<EnemySpawnLayer>();
    }
    layerList.clear();
    // There is at least one child by now, so the unsigned subtraction cannot wrap. With four
    // children, 0 to 2 are waves and 3 is the extra layer; with one child there are no waves.
    const size_t last = t.childCount() - 1;
    for (size_t i = 0; i < last; ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        if (auto* layer = child.GetComponent<EnemySpawnLayer>()) layerList.emplace_back(layer);
        else engine::Log::Warning("{}: wave '{}' has no spawn layer", gameObject().name(), child.name());
    }
    additionalLayer = engine::MakeRef(t.GetChild(last)->gameObject().GetComponent<EnemySpawnLayer>());
}

engine::Routine EnemySpawnGroup::SetUp() {
    engine::Wait ready = engine::WaitUntil([] { return IsClientsReady(); });
    co_await ready;
    if (IsNetworkGuest()) co_return;
    Refresh();
    ILevelManager* level = Level();
    RoomNode* room = level ? level->CurrentRoom() : nullptr;
    if (room) {
        // A Normal room plays as many waves as the generator gave it.
        if (room->type == RoomCategory::Normal)
            while (int(layerList.size()) > std::max(0, room->EnemySpawnNumber)) layerList.pop_back();
        additionalNumber = AdditionalNumberFor(*room, level->LevelType(), world().random());
    }
    // Only waves still to come fill their pools: a restored index of 2 with four layers preloads 2
    // and 3.
    for (size_t i = size_t(std::max(0, spawnIndex)); i < layerList.size(); ++i)
        if (layerList[i]) layerList[i]->Preload();
    if (additionalLayer) additionalLayer->Preload();
    // Also taken when there are no waves at all (0 >= 0), so such a room never takes a task that
    // nothing would end.
    if (spawnIndex >= int(layerList.size())) co_return;  // cleared before: nothing starts

    // The task is registered and heard before the first wave starts, so a
    // wave that ends the fight at once finds the task there to finish.
    onMonsterReduce_ = EventDispatcher::Instance().AddListener(this, &EnemySpawnGroup::OnMonsterReduce);
    if (level) level->RegisterTask(this);
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUIEnemyRader));
    if (room) {
        // Rooms of other categories leave this empty and prepare no chest.
        std::optional<ChestType> kind;
        if (room->type == RoomCategory::Normal) kind = ChestType::Normal;
        else if (room->type == RoomCategory::Elite) kind = ChestType::Nice;
        auto* loot = GameManager::GetManager<ILootManager>();
        if (kind && loot) chest = engine::MakeRef(loot->GenerateChest(*kind, 0, 0, 0, 0));
    }
    StartWave();
}

void EnemySpawnGroup::StartWave() {
    // Set before the routine runs, so no second death in the same step starts another.
    isSpawning = true;
    StartRoutine(Spawn(spawnIndex));
}

engine::Routine EnemySpawnGroup::Spawn(int groupIndex) {
    isSpawning = true;
    // Tied to the index, not to this visit: a fight resumed at wave 2 comes with the warnings and
    // pace of a later wave.
    const bool isFirst = groupIndex == 0;
    if (groupIndex >= 0 && groupIndex < int(layerList.size()))
        if (engine::Ref<EnemySpawnLayer> layer = layerList[size_t(groupIndex)]) co_await layer->StartSpawn(isFirst, true);
    if (additionalLayer) co_await additionalLayer->RandomSpawn(additionalNumber, isFirst);
    // Both must change before the check below. With the flag still set the check would return at
    // once, and with the old index the same wave could be played again.
    isSpawning = false;
    ++spawnIndex;
    // Deaths while the wave came were ignored, and a wave may bring nobody:
    // look at who is left now, or the room could stay locked for good.
    OnMonsterReduce(MonsterReduceEvent(LivingMonsters()));
}

int EnemySpawnGroup::LivingMonsters() {
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return 0;
    // An entry counts only if its object still exists and is alive, so bodies still in the list do
    // not hold the room back.
    return int(std::count_if(logic->MonsterList().begin(), logic->MonsterList().end(),
                             [](const engine::Ref<ICreature>& c) { return c && c->IsAlive(); }));
}

// With nobody left the next wave is certain; with one left it has an 80 percent chance if
// spawnNextCount is at least 1, with two left 50 percent if it is at least 2. Each event draws
// anew, so when enemies die one by one with both chances open, the wave waits for the last death
// in 0.5 * 0.2 = 10 percent of cases.
void EnemySpawnGroup::OnMonsterReduce(const MonsterReduceEvent& e) {
    if (isSpawning || e.count > 2) return;
    if (spawnIndex < int(layerList.size())) {
        engine::Random& random = world().random();
        bool next = false;
        if (e.count <= 0) next = true;
        else if (e.count == 1) next = spawnNextCount >= 1 && random.value() < 0.8f;
        else next = spawnNextCount >= 2 && random.value() < 0.5f;
        if (next) StartWave();
    }
    // The index counts waves that have fully come, so three layers end the fight at 3 with nobody
    // alive; while the last wave is still coming the index is 2.
    if (e.count <= 0 && spawnIndex >= int(layerList.size())) OnFinishTask();
}

void EnemySpawnGroup::OnFinishTask() {
    onMonsterReduce_.Reset();
    ILevelManager* level = Level();
    // The result of the removal guards the effects below: a second call finds no task to remove
    // and returns here.
    if (!level || !level->UnregisterTask(this)) return;
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->CloseUIWindow(std::string(GlobalConstant::KeyUIEnemyRader));
    if (IClientManager* client = IClientManager::Instance()) client->RpcSpawn(std::string(GlobalConstant::KeyAreaClear));
    if (level->CurrentRoom())
        if (auto* loot = GameManager::GetManager<ILootManager>()) loot->ShowChest(chest.get(), std::nullopt);
}

void EnemySpawnGroup::OnDestroy() {
    onMonsterReduce_.Reset();
    // A guest never took the task, so it leaves before touching the level.
    if (IsNetworkGuest()) return;
    if (ILevelManager* level = Level()) level->UnregisterTask(this);
}

}  // namespace game
