/*
 * Counts one run by listening to events: loot adds to coins and cores, monster deaths add to the
 * kills and the boss list, and Update adds the time. For a saved run, Deserialize fills a separate
 * manager that has no listeners, and LoadData moves its values into the live one. The run-start
 * event clears everything, so LoadData has to come after that event or the restored counts are
 * lost.
 */
#include "frame/StatisticManager.h"

#include "engine/core/Time.h"
#include "frame/events/EventDispatcher.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("StatisticManager", [] { return std::make_unique<StatisticManager>(); });
}

void StatisticManager::Init() {
    Reset();
    auto& events = EventDispatcher::Instance();
    events.AddListener(this, &StatisticManager::OnPlayerLootGold);
    events.AddListener(this, &StatisticManager::OnPlayerLootCore);
    events.AddListener(this, &StatisticManager::OnCreatureDeadBefore);
    events.AddListener(this, &StatisticManager::OnGameStart);
}

// Mirrors Init: the listeners are registered for this very object, so a handler added there needs
// its removal here too.
void StatisticManager::Release() {
    auto& events = EventDispatcher::Instance();
    events.RemoveListener(this, &StatisticManager::OnPlayerLootGold);
    events.RemoveListener(this, &StatisticManager::OnPlayerLootCore);
    events.RemoveListener(this, &StatisticManager::OnCreatureDeadBefore);
    events.RemoveListener(this, &StatisticManager::OnGameStart);
}

void StatisticManager::Update() { oncePlayTime += engine::Time::deltaTime(); }

void StatisticManager::Reset() {
    oncePlayTime = 0;
    onceKill = 0;
    onceGold = 0;
    onceCore = 0;
    bossKeyList.clear();
}

void StatisticManager::GetOnceData(float& playTime, int& kill, int& gold, int& core) const {
    playTime = oncePlayTime;
    kill = onceKill;
    gold = onceGold;
    core = onceCore;
}

Json StatisticManager::Serialize() const {
    Json keys = Json::array();
    for (const std::string& k : bossKeyList) keys.push_back(k);
    Json j = Json::object();
    j["OncePlayTime"] = double(oncePlayTime);
    j["OnceKill"] = double(onceKill);
    j["OnceGold"] = double(onceGold);
    j["OnceCore"] = double(onceCore);
    j["BossKeyList"] = std::move(keys);
    return j;
}

std::unique_ptr<StatisticManager> StatisticManager::Deserialize(const Json& json) {
    auto m = std::make_unique<StatisticManager>();
    m->oncePlayTime = JsonToFloat(JsonMember(json, "OncePlayTime"));
    m->onceKill = JsonToInt(JsonMember(json, "OnceKill"));
    m->onceGold = JsonToInt(JsonMember(json, "OnceGold"));
    m->onceCore = JsonToInt(JsonMember(json, "OnceCore"));
    // A node that is not an array leaves the list empty, while the counters read above are kept.
    const Json& keys = JsonMember(json, "BossKeyList");
    if (keys.is_array())
        for (const Json& k : keys) m->bossKeyList.push_back(JsonToString(k));
    return m;
}

// The source's boss list is moved from, so the source should be dropped afterwards; its plain
// counters stay as they were.
void StatisticManager::LoadData(StatisticManager& manager) {
    oncePlayTime = manager.oncePlayTime;
    onceKill = manager.onceKill;
    onceGold = manager.onceGold;
    onceCore = manager.onceCore;
    bossKeyList = std::move(manager.bossKeyList);  // the list itself, not a copy
}

void StatisticManager::OnGameStart(GameStartEvent&) { Reset(); }

void StatisticManager::OnPlayerLootGold(PlayerLootGoldEvent& e) {
    if (!e.isFromPlayer) onceGold += e.gold;
}

void StatisticManager::OnPlayerLootCore(PlayerLootCoreEvent& e) { onceCore += e.core; }

void StatisticManager::OnCreatureDeadBefore(CreatureDeadBeforeEvent& e) {
    if (!e.creature || e.creature->GetFaction() != Faction::Monster) return;
    // A boss counts twice over: its key joins the list and the kill count still rises. Two plain
    // monsters and one boss give onceKill 3 and one key.
    if (e.creature->IsBoss()) bossKeyList.push_back(e.creature->Key());
    ++onceKill;
}

}  // namespace game
