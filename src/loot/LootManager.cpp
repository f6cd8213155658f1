/*
 * Rolls weapons and chests for a run, files them by room and saves or restores them. A generator
 * makes an object from a template, spawns it on the network and passes it to AddLootObject, which
 * parents it under a holder for the current room's cell; the holders sit under one loot parent
 * that survives scene loads. The host decides and broadcasts through IClientManager. Serialize
 * walks the holders, Read builds a detached manager with its own hidden tree, and LoadData moves
 * that tree into the live manager. `weaponList` is a shrinking pool, refilled when a search finds
 * nothing in it.
 */
#include "loot/LootManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/depth/StaticY.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SoundComponents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "level/LevelMap.h"
#include "loot/LootObject.h"
#include "loot/TreasureChest.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

const ManagerClasses::Registration reg("LootManager", [] { return std::make_unique<LootManager>(); });

// Without a session a world takes the host's path; a guest only follows.
bool HostSide() { return !IsNetworkGuest(); }

LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }

// The connection object's broadcasts, or the same change made here when
// there is no session to carry it.
void SetActiveEverywhere(engine::GameObject* go, bool active) {
    if (IClientManager* c = IClientManager::Instance()) c->RpcSetActive(go, active);
    else go->SetActive(active);
}
void SetPositionEverywhere(engine::GameObject* go, engine::Vector3 pos) {
    if (IClientManager* c = IClientManager::Instance()) c->RpcSetPosition(go, pos);
    else go->transform().SetPosition(pos);
}
void PlaySoundModEverywhere(engine::GameObject* go) {
    if (IClientManager* c = IClientManager::Instance()) c->RpcPlaySoundMod(go);
    else if (auto* s = go->GetComponent<SoundMod>()) s->Play();
}

std::string CellName(engine::Vector3Int p) { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }

// Skips empty slots and slots without a creature, but not dead players; ShowChest tests IsAlive
// itself.
std::vector<IPlayerObject*> LivePlayerCreatures() {
    std::vector<IPlayerObject*> out;
    if (LogicManager* logic = Logic())
        for (const auto& slot : logic->GetPlayers())
            if (slot)
                if (IPlayerObject* p = slot->Creature()) out.push_back(p);
    return out;
}

size_t PlayerCount() {
    LogicManager* logic = Logic();
    return logic ? logic->GetPlayers().size() : 0;
}

// No LogicManager counts as zero players, so it gives 0.7 like a solo run; two or more give 1.2.
float DefaultUpgradeMoney() { return PlayerCount() > 1 ? 1.2f : 0.7f; }

// --- reading the record --------------------------------------------------------------------------

std::optional<engine::Vector3Int> ReadCell(const Json& node) {
    if (!node.is_array() || node.size() != 3) return std::nullopt;
    int v[3];
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<int> n = LootManager::WholeNumber(node[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return engine::Vector3Int{v[0], v[1], v[2]};
}

// A stored multiplier: a finite number of 0 or more, else the default (logged).
float ReadMultiplier(const Json& json, const char* member, float fallback) {
    const Json& node = JsonMember(json, member);
    if (node.is_number()) {
        const double v = node.get<double>();
        // There is an upper limit too: 1000 is kept, while 1500 falls back to the default.
        if (std::isfinite(v) && v >= 0 && v <= 1000) return float(v);
    }
    engine::Log::Warning("LootManager: stored {} {} is not a usable multiplier; {} is used", member, node.dump(),
                         fallback);
    return fallback;
}

Json CellJson(engine::Vector3Int p) { return Json::array({p.x, p.y, p.z}); }

}  // namespace

// --- life --------------------------------------------------------------------------------------

std::optional<int> LootManager::WholeNumber(const Json& node) {
    if (!node.is_number()) return std::nullopt;
    const double v = node.get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < double(INT_MIN) || v > double(INT_MAX)) return std::nullopt;
    return int(v);
}

// Rounds up, so 0.7 times 5 gives 4. Zero, negative and non-finite products give 0, infinity
// included.
int LootManager::CeilProduct(float multiplier, int value) {
    const float product = multiplier * float(value);
    if (!std::isfinite(product) || product <= 0) return 0;
    // float(INT_MAX) rounds up to 2^31, so this comparison catches each product the cast below
    // could not hold.
    if (product >= float(INT_MAX)) return INT_MAX;
    return int(std::ceil(product));
}

LootManager::LootManager() = default;

LootManager::~LootManager() {
    // A read record that was never taken over leaves nothing in the world.
    if (isDetached_) RemoveLootParent();
}

void LootManager::Init() {
    EventDispatcher& d = EventDispatcher::Instance();
    onMonsterDeadBefore_ = d.AddListener(this, &LootManager::OnMonsterDeadBefore);
    onCoinDrop_ = d.AddListener(this, &LootManager::OnCoinDrop);
    onCoreDrop_ = d.AddListener(this, &LootManager::OnCoreDrop);
    onGamePrepair_ = d.AddListener(this, &LootManager::OnGamePrepair);
    onGameEnd_ = d.AddListener(this, &LootManager::OnGameEnd);
    // May yield nothing if no world exists yet; AddLootObject asks for the parent again when it
    // needs one.
    MakeLootParent();
    ResetWeaponLoot();
    Reset();
}

// Lets go of the listener handles only; the loot parent and its holders stay in the world.
void LootManager::Release() {
    onMonsterDeadBefore_ = {};
    onCoinDrop_ = {};
    onCoreDrop_ = {};
    onGamePrepair_ = {};
    onGameEnd_ = {};
}

void LootManager::Update() {}

void LootManager::OnGamePrepair(GamePrepairEvent&) { Reset(); }
void LootManager::OnGameEnd(GameEndEvent&) { Reset(); }

void LootManager::Reset() {
    SetLootLevel(1);
    UpgradeCore = 1;
    // Taken from the player count at this moment, so it is worked out afresh both when a game is
    // prepared and when it ends.
    UpgradeMoney = DefaultUpgradeMoney();
    ResetMonumentItem();
    ClearHolders();
}

// Levels run from 1 to 4: 0 becomes 1 and 9 becomes 4. Stored levels pass through here as well.
void LootManager::SetLootLevel(int value) { upgradeLoot = std::clamp(value, 1, 4); }

engine::Transform* LootManager::lootParentTransform() const {
    engine::GameObject* go = lootParent.get();
    return go ? &go->transform() : nullptr;
}

// Can be called repeatedly: a living parent is returned as it is, and a new one is made only when
// there is none. Null means there is no current world.
engine::Transform* LootManager::MakeLootParent() {
    if (engine::GameObject* go = lootParent.get()) return &go->transform();
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    engine::GameObject* go = w->CreateGameObject("LootParent");
    w->DontDestroyOnLoad(go);
    lootParent = engine::MakeRef(go);
    return &go->transform();
}

// The holders are children of the parent and go with it, so the list of references to them is
// emptied too.
void LootManager::RemoveLootParent() {
    if (engine::GameObject* go = lootParent.get()) go->world().Destroy(go);
    lootParent = {};
    lootList.clear();
}

// Does nothing off the server, so the generators can call it without checking for a session.
void LootManager::Spawn(engine::GameObject* go) {
    if (go && IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
}

const DataManager* LootManager::Data() { return GameManager::GetManager<DataManager>(); }

// The tables belong to the DataManager; callers borrow the pointer and must handle null when they
// are not loaded.
const Config* LootManager::Tables() {
    const DataManager* d = Data();
    return d && d->config ? d->config.get() : nullptr;
}

// Switches on the LootObject component. GenerateWeaponLoot does this for its weapons;
// GenerateLevelWeapon and GenerateBossWeapon return theirs without it.
void LootManager::MakeFloorLoot(engine::GameObject* go) {
    if (!go) return;
    if (auto* loot = go->GetComponent<LootObject>()) loot->SetEnabled(true);
}

// --- weapons -----------------------------------------------------------------------------------

void LootManager::ResetWeaponLoot() {
    weaponList.clear();
    const Config* tables = Tables();
    const DataManager* data = Data();
    if (!tables) return;
    for (const WeaponDefine& row : tables->Weapon) {
        // Boss-rush rows stay out of the pool even when available; GenerateBossWeapon picks from
        // them separately.
        if (DataManager::IsNeedUnlockByBossRush(row.LockLevel)) continue;
        // Rows locked behind a purchase enter only once the item is available.
        if (DataManager::IsNeedUnlockByBuy(row.LockLevel) && !(data && data->IsItemAvailable(row.Key))) continue;
        weaponList.emplace_back(row.ID, row.Rare);
    }
}

// Returns the pool entries that pass the filter and removes none; the caller erases what it uses.
// An empty filter passes everything.
std::vector<LootManager::WeaponEntry> LootManager::GetWeapons(const std::function<bool(int, int)>& filter) {
    auto pass = [&] {
        std::vector<WeaponEntry> out;
        for (const WeaponEntry& e : weaponList)
            if (!filter || filter(e.first, e.second)) out.push_back(e);
        return out;
    };
    std::vector<WeaponEntry> out = pass();
    // The refill restores the whole pool, not just the wanted rarities, so weapons handed out
    // earlier can appear again. A result still empty afterwards means no usable row matches.
    if (out.empty()) {
        engine::Log::Info("武器库重洗牌");
        ResetWeaponLoot();
        out = pass();
    }
    return out;
}

// Each loot level moves the window up by two. With offsets of 0, level 1 gives 1 to 3, clamped to
// 2 to 3, and level 4 gives 7 to 9.
std::pair<int, int> LootManager::RarityWindow(int minOffsetLevel, int maxOffsetLevel) const {
    const int level = LootLevel();
    return {std::clamp(minOffsetLevel + 2 * level - 1, 2, 8), std::clamp(maxOffsetLevel + 2 * level + 1, 2, 9)};
}

// Picks an id, either the requested one or a random one from the rarity window, takes it out of
// the pool, then builds, spawns and files the weapon. Null means that managers, candidates or a
// weapon template were lacking.
Weapon* LootManager::GenerateLevelWeapon(int minOffsetLevel, int maxOffsetLevel, int extraId) {
    engine::World* w = engine::World::Current();
    const DataManager* data = Data();
    const Config* tables = Tables();
    if (!w || !data || !tables) return nullptr;
    engine::Random& random = w->random();

    std::optional<int> chosen;
    if (extraId != 0) {
        // An id that names no weapon row (the boss framework may pass an
        // item's) counts as none: the pool pick runs.
        if (const WeaponDefine* row = tables->GetWeaponByID(extraId)) {
            // The tests run in order. A boss-rush row that is not available is refused; otherwise
            // one roll in ten grants the weapon outright; after that, a row for which
            // IsManualItemUnlock holds is refused and any other is granted. A refusal falls
            // through to the pool pick.
            bool give = true;
            if (DataManager::IsNeedUnlockByBossRush(row->LockLevel) && !data->IsItemAvailable(row->Key)) give = false;
            else if (random.value() < 0.1f) give = true;
            else if (data->IsManualItemUnlock(row->Key)) give = false;
            if (give) chosen = row->ID;
        }
    }
    if (!chosen) {
        const auto window = RarityWindow(minOffsetLevel, maxOffsetLevel);
        const int low = window.first, high = window.second;
        std::vector<WeaponEntry> list = GetWeapons([low, high](int, int rare) { return rare >= low && rare <= high; });
        // Must return before the draw below, which needs at least one entry to index.
        if (list.empty()) {
            engine::Log::Error("没有这个范围内的武器:LV{}-{}", low, high);
            return nullptr;
        }
        chosen = list[size_t(random.Range(0, int(list.size())))].first;
    }
    const int id = *chosen;
    // A requested weapon is taken out as well, so the pool does not offer it again before a
    // refill. This comes before the template lookup, so an id that cannot be built is not drawn
    // over and over.
    weaponList.erase(std::remove_if(weaponList.begin(), weaponList.end(),
                                    [id](const WeaponEntry& e) { return e.first == id; }),
                     weaponList.end());

    const engine::Template* prefab = data->GetPrefabByID(id);
    engine::GameObject* go = prefab ? w->Instantiate(*prefab) : nullptr;
    Weapon* weapon = go ? go->GetComponent<Weapon>() : nullptr;
    // Checked before Spawn, so an object without a Weapon is destroyed here and never announced to
    // guests.
    if (!weapon) {
        if (go) w->Destroy(go);
        engine::Log::Warning("LootManager: weapon {} has no weapon template; nothing is made", id);
        return nullptr;
    }
    Spawn(go);
    const float r = random.value();
    // One roll decides the star rate: 40% for 0, 30% for 1, 20% for 2 and 10% for 3. A roll of
    // 0.75 gives 2.
    weapon->SetInitalStarRate(r < 0.4f ? 0 : r < 0.7f ? 1 : r < 0.9f ? 2 : 3);
    AddLootObject(go);
    return weapon;
}

Weapon* LootManager::GenerateWeaponLoot(int offsetLevelMin, int offsetLevelMax, int addID) {
    Weapon* w = GenerateLevelWeapon(offsetLevelMin, offsetLevelMax, addID);
    if (w) MakeFloorLoot(&w->gameObject());
    return w;
}

// Draws from the available boss-rush rows in the level's rarity band. It neither reads nor shrinks
// `weaponList`, so the same weapon can come up twice.
Weapon* LootManager::GenerateBossWeapon(LevelCategory level) {
    engine::World* w = engine::World::Current();
    const DataManager* data = Data();
    const Config* tables = Tables();
    if (!w || !data || !tables) return nullptr;
    // A category not listed below keeps this open range and accepts every rarity.
    int low = INT_MIN, high = INT_MAX;
    switch (level) {
        case LevelCategory::Forest: low = 0, high = 5; break;
        case LevelCategory::Desert: low = 6, high = 7; break;
        case LevelCategory::SnowWorld: low = 8, high = 9; break;
        case LevelCategory::Mushroom: low = 10, high = 11; break;
        default: break;
    }
    std::vector<const WeaponDefine*> candidates;
    for (const WeaponDefine& row : tables->Weapon)
        if (DataManager::IsNeedUnlockByBossRush(row.LockLevel) && data->IsItemAvailable(row.Key) && row.Rare >= low &&
            row.Rare <= high)
            candidates.push_back(&row);
    if (candidates.empty()) return nullptr;
    const WeaponDefine* row = candidates[size_t(w->random().Range(0, int(candidates.size())))];
    const engine::Template* prefab = data->GetPrefabByID(row->ID);
    engine::GameObject* go = prefab ? w->Instantiate(*prefab) : nullptr;
    Weapon* weapon = go ? go->GetComponent<Weapon>() : nullptr;
    if (!weapon) {
        if (go) w->Destroy(go);
        engine::Log::Warning("LootManager: boss weapon {} has no weapon template; nothing is made", row->ID);
        return nullptr;
    }
    Spawn(go);
    AddLootObject(go);
    return weapon;
}

// --- chests ------------------------------------------------------------------------------------

engine::GameObject* LootManager::GenerateChest(ChestType chestType, int offsetLevelMin, int offsetLevelMax,
                                               int coreCount, int addID) {
    engine::World* w = engine::World::Current();
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* prefab = engine::Resources::Load(TreasureChest::TemplateOf(chestType));
    if (!w || !pool || !prefab) return nullptr;
    engine::GameObject* go = pool->TakeOutEntity(*prefab, 1, false);
    TreasureChest* chest = go ? go->GetComponent<TreasureChest>() : nullptr;
    if (!chest) {
        engine::Log::Error("LootManager: \"{}\" makes no chest", TreasureChest::TemplateOf(chestType));
        // The object came from the pool, so it goes back there instead of being destroyed.
        if (go) pool->PutBackEntity(go);
        return nullptr;
    }
    Spawn(go);

    // Wrapped in a lambda so that a weapon is made, and taken from the pool, only in the branch
    // that was picked.
    auto weapon = [&]() -> engine::GameObject* {
        Weapon* wp = GenerateWeaponLoot(offsetLevelMin, offsetLevelMax, addID);
        return wp ? &wp->gameObject() : nullptr;
    };
    // Returns the index of the chosen weight. The span views the braced list's temporary array,
    // which lives only until the call ends, so it must not be kept.
    auto pick = [](std::initializer_list<float> weights) {
        return GlobalFunction::Choose(std::span<const float>(weights.begin(), weights.size()));
    };
    std::vector<engine::GameObject*> loots;
    int coins = 0;
    switch (chestType) {
        case ChestType::Nice:
        case ChestType::Trap:
            // The conditional evaluates one side only, so just one of the two objects is created.
            loots.push_back(pick({1, 1}) == 0 ? weapon() : GenerateCandyOrShield());
            loots.push_back(GenerateComposeLoot());
            break;
        case ChestType::Pro:
            loots.push_back(weapon());
            loots.push_back(GenerateComposeLoot());
            loots.push_back(pick({1, 1}) == 0 ? GenerateComposeLoot() : GenerateCandyOrShield());
            break;
        // No objects and no coins: this chest carries only `coreCount`.
        case ChestType::EndPro: break;
        case ChestType::Hurt: loots.push_back(GenerateComposeLoot()); break;
        case ChestType::Guide: loots.push_back(GenerateChestWeaponBuffItem()); break;
        default:
            // The weights add up to 6: coins and a compose item come up one time in three each, a
            // weapon and a candy or shield one time in six each.
            switch (pick({2, 1, 1, 2})) {
                case 0: coins = w->random().Range(17, 40); break;
                case 1: loots.push_back(weapon()); break;
                case 2: loots.push_back(GenerateCandyOrShield()); break;
                default: loots.push_back(GenerateComposeLoot()); break;
            }
            break;
    }
    chest->SetLoot(loots, coins, coreCount);
    AddLootObject(go);
    SetActiveEverywhere(go, false);
    return go;
}

void LootManager::ShowChest(engine::GameObject* chest, std::optional<engine::Vector3> pos) {
    if (!chest) return;
    SetActiveEverywhere(chest, true);
    PlaySoundModEverywhere(chest);
    engine::Vector3 place = chest->transform().position();
    // A given position is used as it stands. Otherwise the chest lands near a random player, and
    // with no players it stays where it is.
    if (pos) {
        place = *pos;
    } else if (std::vector<IPlayerObject*> players = LivePlayerCreatures(); !players.empty()) {
        engine::Random& random = chest->world().random();
        IPlayerObject* picked = players[size_t(random.Range(0, int(players.size())))];
        // Ten re-picks at most; the last pick stands even if it is dead.
        for (int i = 0; i < 10 && !picked->IsAlive(); ++i)
            picked = players[size_t(random.Range(0, int(players.size())))];
        const engine::Vector3 centre = picked->Center().position();
        // If no safe spot is found, the chest is put on the player's own centre.
        place = GlobalFunction::FindSafePos(centre, 4, 2, 10).value_or(centre);
    }
    SetPositionEverywhere(chest, place);
}

// --- room holders ------------------------------------------------------------------------------

engine::Transform* LootManager::Holder(engine::Vector3Int pos) const {
    for (const auto& [cell, holder] : lootList)
        if (cell == pos) return holder ? &holder->transform() : nullptr;
    return nullptr;
}

void LootManager::AddLootObject(engine::GameObject* lootObject) {
    // While a record is being read, DeserializeLootList does the parenting under the stored cells,
    // so filing by current room must not interfere. Guests return here too, as the host's
    // broadcast below covers them.
    if (isReading_ || !lootObject || !HostSide()) return;
    auto* level = GameManager::GetManager<ILevelManager>();
    const RoomNode* room = level ? level->CurrentRoom() : nullptr;
    // Outside a room the object keeps its present parent and is not saved with any cell.
    if (!room) return;
    const engine::Vector3Int pos = room->pos;
    AddLootObject(lootObject, pos);
    if (IsNetworkServer())
        if (IClientManager* c = IClientManager::Instance()) c->RpcAddLootObject(lootObject, pos);
}

// Creates the cell's holder on first use. Whatever scale the object had, it ends at a local scale
// of 1.
void LootManager::AddLootObject(engine::GameObject* lootObject, engine::Vector3Int pos) {
    if (!lootObject) return;
    engine::Transform* holder = Holder(pos);
    if (!holder) {
        engine::Transform* parent = MakeLootParent();
        if (!parent) return;
        engine::GameObject* go = parent->gameObject().world().CreateGameObject(CellName(pos), &parent->gameObject());
        holder = &go->transform();
        lootList.emplace_back(pos, engine::MakeRef(go));
    }
    lootObject->transform().SetParent(holder, true);
    lootObject->transform().SetLocalScale({1, 1, 1});
}

void LootManager::RemoveLootObject(engine::GameObject* lootObject, bool isDontDestroy) {
    if (!lootObject) return;
    if (isDontDestroy) {
        // Once off its holder, the object is no longer destroyed by ClearHolders or written into
        // the room's record.
        lootObject->transform().SetParent(nullptr, true);
        lootObject->world().DontDestroyOnLoad(lootObject);
    } else {
        GlobalFunction::CanDestroyOnLoad(lootObject);
    }
}

void LootManager::ClearLootObject() { ClearHolders(); }

void LootManager::ClearHolders() {
    // Only the server broadcasts, so a guest running ClearLootObject clears its own holders
    // without sending anything on.
    if (IsNetworkServer())
        if (IClientManager* c = IClientManager::Instance()) c->RpcClearLootObject();
    for (const auto& [cell, holder] : lootList)
        if (engine::GameObject* go = holder.get()) go->world().Destroy(go);
    // The loot parent stays, and the next AddLootObject makes new holders under it.
    lootList.clear();
}

// Opens one room and does not close the others; call CloseAllLootObject first to show a single
// room. A cell without loot is ignored.
void LootManager::OpenLootObject(engine::Vector3Int pos) {
    if (engine::Transform* t = Holder(pos)) t->gameObject().SetActive(true);
}

void LootManager::CloseAllLootObject() {
    for (const auto& [cell, holder] : lootList)
        if (engine::GameObject* go = holder.get()) go->SetActive(false);
}

std::vector<LootTipType> LootManager::GetLootTipTypes(const RoomNode* node) const {
    if (!node) return {};
    return GetLootTipTypes(node->pos);
}

// --- save record -------------------------------------------------------------------------------

Json LootManager::Serialize() const {
    Json out = Json::object();
    // Read looks these member names up again, so a rename has to be made in both places.
    out["UpgradeLoot"] = upgradeLoot;
    out["UpgradeMoney"] = UpgradeMoney;
    out["UpgradeCore"] = UpgradeCore;
    Json list = Json::array();
    for (const auto& [cell, holder] : lootList)
        if (engine::GameObject* go = holder.get()) list.push_back(SerializeLootList(cell, go->transform()));
    out["LootList"] = std::move(list);
    return out;
}

Json LootManager::SerializeLootList(engine::Vector3Int key, engine::Transform& holder) const {
    Json out = Json::object();
    out["Key"] = CellJson(key);
    out["Name"] = holder.gameObject().name();
    Json array = Json::array();
    engine::GameObject& go = holder.gameObject();
    const bool wasActive = go.activeSelf();
    // A closed room's holder is inactive; it is switched on so its loot is serialised under an
    // active parent, and its former state is restored afterwards.
    go.SetActive(true);
    // Walks a copy of the child list, so a change to the children during the loop cannot upset it.
    // A child switched off itself, such as a chest not yet shown, is not stored.
    for (engine::Transform* child : std::vector<engine::Transform*>(holder.children()))
        if (child->gameObject().activeSelf()) array.push_back(SerializeLoot(child->gameObject()));
    go.SetActive(wasActive);
    out["LootArray"] = std::move(array);
    return out;
}

std::unique_ptr<ILootManager> LootManager::Deserialize(const Json& json) const { return Read(json); }

// Builds a separate manager and leaves the live one untouched. A damaged member falls back to a
// default with a warning, so one bad value does not cost the whole record.
std::unique_ptr<LootManager> LootManager::Read(const Json& json) {
    auto m = std::make_unique<LootManager>();
    m->isDetached_ = true;
    if (!json.is_object()) {
        engine::Log::Warning("LootManager: the saved run holds no loot record; no room loot is loaded");
        // Makes LoadData return early, so the live manager keeps its own values and loot.
        m->hasRecord_ = false;
        return m;
    }
    const Json& level = JsonMember(json, "UpgradeLoot");
    if (const std::optional<int> v = WholeNumber(level)) {
        m->SetLootLevel(*v);
    } else {
        engine::Log::Warning("LootManager: stored UpgradeLoot {} is not a whole number; 1 is used", level.dump());
    }
    m->UpgradeMoney = ReadMultiplier(json, "UpgradeMoney", DefaultUpgradeMoney());
    m->UpgradeCore = ReadMultiplier(json, "UpgradeCore", 1);
    m->isReading_ = true;
    m->DeserializeLootList(JsonMember(json, "LootList"));
    m->isReading_ = false;
    // Hides the whole tree until LoadData switches it on.
    if (engine::GameObject* go = m->lootParent.get()) go->SetActive(false);
    return m;
}

engine::Transform* LootManager::DeserializeLootList(const Json& json) {
    RemoveLootParent();
    engine::Transform* parent = MakeLootParent();
    if (!parent) return nullptr;
    if (!json.is_array()) {
        engine::Log::Warning("LootManager: stored LootList {} is not an array; no room loot is loaded",
                             IsNothing(json) ? std::string("(missing)") : json.dump());
        // An unusable list still leaves an empty parent, so the levels and multipliers already
        // read remain valid.
        return parent;
    }
    engine::World& w = parent->gameObject().world();
    for (const Json& entry : json) {
        const std::optional<engine::Vector3Int> key = entry.is_object() ? ReadCell(JsonMember(entry, "Key")) : std::nullopt;
        const Json& array = JsonMember(entry, "LootArray");
        // Only the faulty entry is dropped; the loop goes on with the other rooms.
        if (!key || !array.is_array()) {
            engine::Log::Warning("LootManager: a stored room holder {} has no cell or loot array; it is left out",
                                 entry.dump());
            continue;
        }
        // Two entries with the same cell share one holder, which keeps the name of the first.
        engine::Transform* holder = Holder(*key);
        if (!holder) {
            const Json& name = JsonMember(entry, "Name");
            engine::GameObject* go = w.CreateGameObject(name.is_string() ? name.get<std::string>() : CellName(*key),
                                                        &parent->gameObject());
            holder = &go->transform();
            lootList.emplace_back(*key, engine::MakeRef(go));
        }
        for (const Json& element : array)
            if (engine::GameObject* loot = DeserializeLoot(element)) loot->transform().SetParent(holder, true);
        // Each room starts closed and needs OpenLootObject, even after LoadData has activated the
        // parent.
        holder->gameObject().SetActive(false);
    }
    return parent;
}

// Moves the values and the object tree out of the detached manager, which is left empty. The
// weapon pool is not part of the record and stays as it is.
void LootManager::LoadData(ILootManager& detached) {
    auto* other = dynamic_cast<LootManager*>(&detached);
    if (!other || !other->hasRecord_) return;
    upgradeLoot = other->upgradeLoot;
    UpgradeMoney = other->UpgradeMoney;
    UpgradeCore = other->UpgradeCore;
    // The old tree must go first: the next assignment overwrites the reference needed to destroy
    // it.
    RemoveLootParent();
    lootParent = std::move(other->lootParent);
    lootList = std::move(other->lootList);
    other->lootParent = {};
    other->lootList.clear();
    // From here on the tree belongs to this manager, and destroying the emptied record no longer
    // removes a loot parent.
    other->isDetached_ = false;
    if (engine::GameObject* go = lootParent.get()) go->SetActive(true);
}

}  // namespace game
