// The loot service's items, pets, relics, coin and core drops, and the kinds
// of loot the room record and the map tips tell apart.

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
#include "frame/effects/Lifetime.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/services/SFXManager.h"
#include "loot/BossCore.h"
#include "loot/Coin.h"
#include "loot/ConsumableItem.h"
#include "loot/LootManager.h"
#include "loot/LootObject.h"
#include "loot/PetItem.h"
#include "loot/TreasureChest.h"
#include "loot/WeaponBuffItem.h"
#include "weapons/Weapon.h"

namespace game {
namespace {


// Goes through the client manager's sound call when there is one and plays on the local sound
// service otherwise. The two are alternatives, so one call here never triggers both.
void Play3DSoundEverywhere(std::string_view key, engine::Vector3 pos) {
    if (IClientManager* c = IClientManager::Instance()) c->RpcPlay3DSound(std::string(key), pos);
    else if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(key, pos, false);
}

engine::Vector3 Flat(engine::Vector2 v) { return {v.x, v.y, 0}; }
// A missing direction stays missing instead of turning into a zero vector, so the coin or core can
// tell "no direction given" from a real one.
std::optional<engine::Vector3> Flat(std::optional<engine::Vector2> v) {
    if (!v) return std::nullopt;
    return Flat(*v);
}

// The held weapon-buff cards of the party: every player's slots and the spare store.
std::vector<const IWeaponBuffCard*> HeldCards() {
    // The list only borrows the cards: the shared pointers are let go inside the loop and raw ones
    // are returned. Callers should use it at once, as GenerateChestWeaponBuffItem does, and not
    // store it.
    std::vector<const IWeaponBuffCard*> out;
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return out;
    // The players' own slots come with the card slots of the player; until
    // then the store is what the party holds.
    if (IInventory* inv = logic->GetInventory())
        for (int i = 0; i < 32; ++i)
            if (std::shared_ptr<IWeaponBuffCard> card = inv->GetBuff(i)) out.push_back(card.get());
    return out;
}

// The item kinds the record stores by their table id.
ItemObject* SavedById(engine::GameObject& object) {
    // Null means the object is not of these kinds, which sends SerializeLoot on to its other
    // tests. A new item kind that should be saved by its table id has to be added here, or it is
    // saved with its position alone.
    if (auto* i = object.GetComponent<HealItem>()) return i;
    if (auto* i = object.GetComponent<HealShieldItem>()) return i;
    if (auto* i = object.GetComponent<AddBuffCountItem>()) return i;
    if (auto* i = object.GetComponent<MonumentItem>()) return i;
    return nullptr;
}

}  // namespace

// --- items -------------------------------------------------------------------------------------

engine::GameObject* LootManager::MakeRoomLoot(const engine::Template& prefab) {
    // The shared path of both GenerateItem overloads and GenerateMonumentItem. It does not switch
    // on the floor loot; each caller decides that afterwards.
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    engine::GameObject* go = w->Instantiate(prefab);
    Spawn(go);
    AddLootObject(go);
    return go;
}

// The result is filed but not yet floor loot. A caller that wants it to be picked up adds that
// step itself, as DeserializeLoot does with MakeFloorLoot.
engine::GameObject* LootManager::GenerateItem(int lootId) {
    const DataManager* data = Data();
    const engine::Template* prefab = data ? data->GetPrefabByID(lootId) : nullptr;
    if (!prefab) {
        engine::Log::Warning("LootManager: item {} has no template; nothing is made", lootId);
        return nullptr;
    }
    return MakeRoomLoot(*prefab);
}

// Takes the bare name and puts "Item/" in front, so "Candy" loads "Item/Candy". With isLoot false
// the caller can still set the object up before it becomes floor loot.
engine::GameObject* LootManager::GenerateItem(const std::string& prefabName, bool isLoot) {
    const engine::Template* prefab = engine::Resources::Load("Item/" + prefabName);
    if (!prefab) {
        engine::Log::Warning("LootManager: no item template \"Item/{}\"; nothing is made", prefabName);
        return nullptr;
    }
    // The template is the item's own: made straight from it rather than
    // through its id's row, which names the same template.
    engine::GameObject* go = MakeRoomLoot(*prefab);
    if (isLoot) MakeFloorLoot(go);
    return go;
}

// An even chance of either: a draw below 0.5 gives the candy, the rest the shield item.
engine::GameObject* LootManager::GenerateCandyOrShield() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    return w->random().value() < 0.5f ? GenerateItem("Candy", true) : GenerateItem("HealShieldItem", true);
}

engine::GameObject* LootManager::GenerateComposeLoot() {
    bool everyPlayerFull = false;
    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) {
        // Starts true only when there are players at all, because the loop below can only clear
        // it. With an empty party the slot item therefore keeps its weight.
        everyPlayerFull = !logic->GetPlayers().empty();
        for (const auto& slot : logic->GetPlayers()) {
            IPlayerObject* p = slot ? slot->Creature() : nullptr;
            // One player without a creature, or with a maximum of 8 or less, is enough to keep the
            // slot item in the draw. Maxima of 9 and 8 keep it; 9 and 9 take it out.
            if (!p || p->WeaponBuffCountMax() <= 8) everyPlayerFull = false;
        }
    }
    // With the default rate of 2 the weights are 2, 18 and 2 out of 22. If the last draw was a pet
    // they become 2, 18 and 0, so the slot item comes in 2 of 20 draws. If every player is full as
    // well, only the weapon-buff item is left.
    float weights[3] = {everyPlayerFull ? 0.f : addBuffCountRateAdd, 18, 2};
    // The range test keeps a lastIndex outside 0 to 2 from writing past the array. Index 1 is
    // exempt, so the 18 is never cleared and there is something left to choose whatever came last.
    if (lastIndex != 1 && lastIndex >= 0 && lastIndex < 3) weights[lastIndex] = 0;
    // Stored before anything is made, so the kind counts as drawn even when its generator returns
    // nothing.
    lastIndex = GlobalFunction::Choose(weights);
    switch (lastIndex) {
        case 0: return GenerateItem("AddBuffCountItem", true);
        case 1: return GenerateChestWeaponBuffItem();
        default: return GenerateChestPet(true);
    }
}

// Picks a row of the table with equal chances among the buffs still worth offering, then leaves
// the making to the overload that takes a key.
engine::GameObject* LootManager::GenerateChestWeaponBuffItem() {
    const Config* tables = Tables();
    engine::World* w = engine::World::Current();
    if (!tables || !w || tables->WeaponBuff.empty()) {
        engine::Log::Warning("LootManager: the weapon-buff table is empty; no weapon-buff item is made");
        return nullptr;
    }
    const std::vector<const IWeaponBuffCard*> held = HeldCards();
    std::vector<const WeaponBuffDefine*> candidates;
    for (const WeaponBuffDefine& row : tables->WeaponBuff) {
        // Both flags are needed: allTop is also true for a buff nobody holds, and any tells that
        // case apart. A buff held at levels 3 and 1 stays on offer because the second card can
        // still rise; one held only at level 3 is dropped.
        bool any = false, allTop = true;
        for (const IWeaponBuffCard* card : held)
            if (card->BuffKey() == row.Key) {
                any = true;
                if (card->Level() < 3) allTop = false;
            }
        // A buff the party holds only at the top level is not offered.
        if (!(any && allTop)) candidates.push_back(&row);
    }
    // When every buff in the table is held at the top level, all of them are offered again rather
    // than none. The table was checked above to have rows, so the draw below has at least one
    // candidate.
    if (candidates.empty())
        for (const WeaponBuffDefine& row : tables->WeaponBuff) candidates.push_back(&row);
    const WeaponBuffDefine* row = candidates[size_t(w->random().Range(0, int(candidates.size())))];
    return GenerateChestWeaponBuffItem(row->Key);
}

// Used for a random draw and for a stored card alike. It does not look at what the party holds, so
// a saved item comes back even if its buff is at the top level by now.
engine::GameObject* LootManager::GenerateChestWeaponBuffItem(const std::string& key) {
    const Config* tables = Tables();
    const WeaponBuffDefine* row = nullptr;
    if (tables)
        for (const WeaponBuffDefine& r : tables->WeaponBuff)
            if (r.Key == key) {
                row = &r;
                break;
            }
    if (!row) {
        engine::Log::Warning("LootManager: no weapon-buff row \"{}\"; no weapon-buff item is made", key);
        return nullptr;
    }
    // Made with isLoot false so that Setup gives the item its buff before MakeFloorLoot switches
    // it on. Swapping the two would put a card on the floor that has no buff yet.
    engine::GameObject* go = GenerateItem("ItemWeaponBuff", false);
    auto* item = go ? go->GetComponent<WeaponBuffItem>() : nullptr;
    if (!item) {
        // The object is already spawned and filed at this point, so it has to be destroyed, not
        // just dropped from the result.
        if (go) go->world().Destroy(go);
        engine::Log::Warning("LootManager: \"Item/ItemWeaponBuff\" is no weapon-buff item; nothing is made");
        return nullptr;
    }
    item->Setup(*row);
    MakeFloorLoot(go);
    return go;
}

// --- pets --------------------------------------------------------------------------------------

void LootManager::ResetPets() {
    // Cleared first, so a refill replaces the pool instead of adding to it. Only rows marked
    // CanLoot get in, and without tables the pool stays empty.
    pets.clear();
    if (const Config* tables = Tables())
        for (const PetDefine& row : tables->Pet)
            if (row.CanLoot) pets.push_back(row);
}

// Pets are drawn without putting them back: each one drawn leaves the pool, and the pool refills
// only once it is empty. With three pets, three draws give three different ones and the fourth
// starts over.
engine::GameObject* LootManager::GenerateChestPet(bool isLoot) {
    if (pets.empty()) ResetPets();
    engine::World* w = engine::World::Current();
    if (pets.empty() || !w) {
        engine::Log::Warning("LootManager: no pet can be looted; no pet is made");
        return nullptr;
    }
    const size_t i = size_t(w->random().Range(0, int(pets.size())));
    // The key is copied because the erase on the next line removes or overwrites the entry it
    // comes from.
    const std::string key = pets[i].Key;
    pets.erase(pets.begin() + std::ptrdiff_t(i));
    return GenerateChestPet(key, isLoot);
}

// Makes a pet by its key without touching the pool, so a pet rebuilt from a save does not use up a
// draw. It searches the whole pet table, so a row without CanLoot can be made this way too.
engine::GameObject* LootManager::GenerateChestPet(const std::string& key, bool isLoot) {
    const Config* tables = Tables();
    const PetDefine* row = nullptr;
    if (tables)
        for (const PetDefine& r : tables->Pet)
            if (r.Key == key) {
                row = &r;
                break;
            }
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* prefab = row ? engine::Resources::Load("Pet/" + row->Prefab) : nullptr;
    if (!prefab || !pool) {
        engine::Log::Warning("LootManager: no pet \"{}\" can be made; nothing is made", key);
        return nullptr;
    }
    // Pets come from the entity pool and not through MakeRoomLoot, so this method makes no
    // AddLootObject call for them.
    engine::GameObject* go = pool->TakeOutEntity(*prefab, 1, false);
    if (!go) return nullptr;
    Spawn(go);
    if (isLoot) {
        MakeFloorLoot(go);
        auto* loot = go->GetComponent<LootObject>();
        if (auto* sorter = go->GetComponent<DynamicY>(); sorter && loot) {
            // The sorter stays off while the pet lies as floor loot and is switched on again when
            // OnLoot fires.
            sorter->SetEnabled(false);
            // The handler holds a Ref and not the bare pointer, since the sorter may be gone by
            // the time OnLoot fires; the check inside then does nothing.
            engine::Ref<DynamicY> ref(sorter);
            loot->OnLoot.Connect([ref] {
                if (DynamicY* s = ref.get()) s->SetEnabled(true);
            });
        }
    }
    return go;
}

// --- relics ------------------------------------------------------------------------------------

void LootManager::ResetMonumentItem() { monumentItemList = GetNewMonumentItems(); }

// Returns an empty list when there is no world, no template or no MonumentItemData component on
// it.
std::vector<std::string> LootManager::GetNewMonumentItems() const {
    engine::World* w = engine::World::Current();
    const engine::Template* t = w ? engine::TemplateRegistry::FindShared("Item/MonumentItemData") : nullptr;
    if (!t) return {};
    // The asset is a template of one component: read it from a short-lived copy.
    engine::GameObject* go = w->CreateGameObject("MonumentItemData");
    // Switched off before the build, so the copy is inactive while its components are added. It
    // exists only to be read.
    go->SetActive(false);
    t->build(*go);
    std::vector<std::string> out;
    // The names are taken over before the copy is destroyed, so the result does not depend on it.
    if (auto* data = go->GetComponent<MonumentItemData>()) out = data->monumentItems;
    w->Destroy(go);
    return out;
}

// Draws one relic the filter accepts and takes it out of the pool. An empty filter accepts every
// name.
engine::GameObject* LootManager::GenerateMonumentItem(const std::function<bool(const std::string&)>& filter,
                                                      bool canLoot) {
    // Works on the pool as it is at the time of the call, so it can be asked again after the
    // refill below.
    auto candidates = [&] {
        std::vector<std::string> out;
        for (const std::string& m : monumentItemList)
            if (!filter || filter(m)) out.push_back(m);
        return out;
    };
    std::vector<std::string> list = candidates();
    if (list.empty()) {
        engine::Log::Warning("道具不足");
        // The refill replaces what is left of the pool, including names the filter had turned
        // down, so these are not doubled. If the filter refuses the fresh pool too, nothing is
        // made and the pool stays refilled.
        ResetMonumentItem();
        list = candidates();
    }
    engine::World* w = engine::World::Current();
    if (list.empty() || !w) {
        engine::Log::Warning("LootManager: no relic is left to give; nothing is made");
        return nullptr;
    }
    const std::string picked = list[size_t(w->random().Range(0, int(list.size())))];
    // The name came out of this pool a moment ago, so find does hit. One entry is removed; a name
    // listed twice stays in once more.
    monumentItemList.erase(std::find(monumentItemList.begin(), monumentItemList.end(), picked));
    // Pool names already carry the "Item/" part, so they are loaded as they stand, unlike the
    // short names given to GenerateItem.
    const engine::Template* prefab = engine::Resources::Load(picked);
    engine::GameObject* go = prefab ? MakeRoomLoot(*prefab) : nullptr;
    if (canLoot) MakeFloorLoot(go);
    return go;
}

// --- coins and cores ---------------------------------------------------------------------------

void LootManager::DropCoin(int value, engine::Vector2 pos, std::optional<engine::Vector2> direction,
                           bool isDropFromPlayer, bool isDropAlone, bool isDropFixed) {
    // Amounts below 1 end here, without coins or sound. OnMonsterDeadBefore relies on this, since
    // its random amounts can be zero or negative.
    if (value < 1 || IsNetworkGuest()) return;
    // Coins from a player and fixed drops skip the money multiplier, so 35 stays 35. Otherwise 35
    // at 1.2 becomes 42.
    const float m = isDropFromPlayer || isDropFixed ? 1.f : UpgradeMoney;
    const int n = CeilProduct(m, value);
    // One gold coin stands for ten, the rest falls as silver: 42 gives 4 gold and 2 silver. With
    // isDropAlone it gives 42 silver coins.
    const int gold = isDropAlone ? 0 : n / 10;
    const int silver = isDropAlone ? n : n % 10;
    const engine::Vector3 at = Flat(pos);
    if (PoolManager* pool = PoolManager::SharedInstance()) {
        auto drop = [&](std::string_view key) {
            engine::GameObject* go = pool->GetEntity(key);
            if (!go) return;
            if (auto* coin = go->GetComponent<Coin>()) {
                // Coins from a player have their own way of dropping, and the direction is not
                // passed on for them.
                if (isDropFromPlayer) coin->DropByPlayer(at);
                else coin->Drop(at, Flat(direction));
            }
            Spawn(go);
            // Set on every coin, on or off, so a pooled coin does not keep the setting of an
            // earlier drop.
            if (auto* fade = go->GetComponent<AutoFlashOut>()) fade->SetEnabled(IsMoneyFlashOut);
        };
        for (int i = 0; i < gold; ++i) drop(GlobalConstant::KeyCoinGold);
        for (int i = 0; i < silver; ++i) drop(GlobalConstant::KeyCoinSilver);
    }
    // One sound for the whole drop, chosen by the amount after the multiplier: 40 plays the usual
    // sound, 41 the one for a lot of money.
    Play3DSoundEverywhere(n >= 41 ? GlobalConstant::KeySoundSoMuchMoney : GlobalConstant::KeySoundDropMoney, at);
}

void LootManager::DropCore(int value, engine::Vector2 pos, std::optional<engine::Vector2> direction) {
    if (IsNetworkGuest()) return;
    // Cores are multiplied and rounded up like coins, but never split: a value of 3 at 1.5 gives 5
    // single cores. A value of zero or less leaves the loop without a turn.
    const int n = CeilProduct(UpgradeCore, value);
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Vector3 at = Flat(pos);
    for (int i = 0; i < n && pool; ++i) {
        engine::GameObject* go = pool->GetEntity(GlobalConstant::KeyCore);
        if (!go) continue;
        if (auto* core = go->GetComponent<BossCore>()) core->Drop(at, Flat(direction));
        Spawn(go);
        // Inside the loop, so the sound plays once for each core dropped, where DropCoin plays it
        // once for all.
        Play3DSoundEverywhere(GlobalConstant::KeySoundDropMoney, at);
    }
}

// The event's position and direction lose their z here, because the drops work on the plane and
// Flat sets z back to 0.
void LootManager::OnCoinDrop(CoinDropEvent& e) {
    std::optional<engine::Vector2> dir;
    if (e.direction) dir = engine::Vector2{e.direction->x, e.direction->y};
    DropCoin(e.amount, {e.position.x, e.position.y}, dir, e.isDropFromPlayer, e.isDropAlone, e.isDropFixed);
}

void LootManager::OnCoreDrop(CoreDropEvent& e) {
    std::optional<engine::Vector2> dir;
    if (e.direction) dir = engine::Vector2{e.direction->x, e.direction->y};
    DropCore(e.amount, {e.position.x, e.position.y}, dir);
}

// Turns a kill into coins on the server. Boss rush pays nothing for kills.
void LootManager::OnMonsterDeadBefore(CreatureDeadBeforeEvent& e) {
    if (!IsNetworkServer() || !e.creature) return;
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (logic && logic->IsBossRush()) return;
    int v = 0;
    // An amount carried by the event takes precedence and skips both the faction test and the
    // enemy table. Without one, creatures of the player's faction and enemies whose row is missing
    // or has no coins drop nothing.
    if (e.dropCoin) {
        v = *e.dropCoin;
    } else {
        if (e.creature->GetFaction() == Faction::Player) return;
        const Config* tables = Tables();
        const EnemyDefine* row = tables ? tables->GetEnemyByKey(e.creature->Key()) : nullptr;
        if (!row || row->DropCoin < 1) return;
        v = row->DropCoin;
    }
    engine::GameObject* go = GameObjectOf(e.creature);
    if (!go) return;
    engine::Random& random = go->world().random();
    int amount = 0;
    // The upper bound of Range is exclusive, hence the extra 1. For v = 30 a boss gives 20 to 40,
    // a leader 25 to 35 and any other enemy 0 to 30. A boss with v = 5 can draw -5 to 15, and
    // DropCoin ignores whatever is below 1.
    if (e.creature->IsBoss()) amount = random.Range(v - 10, v + 11);
    else if (e.creature->IsLeader()) amount = random.Range(v - 5, v + 6);
    else amount = random.Range(0, v + 1);
    // Checked after the draw, so a minion or a creature that was not killed still uses up a random
    // number. Moving this test up would change the sequence of later draws.
    if (!e.isKilled || e.creature->IsMinion()) return;
    const engine::Vector3 p = go->transform().position();
    DropCoin(amount, {p.x, p.y});
}

// --- kinds of loot -----------------------------------------------------------------------------

std::vector<LootTipType> LootManager::GetLootTipTypes(engine::Vector3Int pos) const {
    // Holds at most one entry of each kind, in the order of the tests below, chest first and
    // monument last, which is not the numeric order of LootTipType.
    std::vector<LootTipType> out;
    engine::Transform* holder = Holder(pos);
    if (!holder) return out;
    engine::GameObject& h = holder->gameObject();
    // Counts only what is active itself and hangs directly under the holder. The searches below go
    // through all depths and include inactive objects, so this test keeps out anything nested
    // inside another object. It asks for activeSelf, so a closed holder does not hide its loot
    // from the map.
    auto lies = [holder](const engine::Component* c) {
        return c && c->gameObject().activeSelf() && c->gameObject().transform().parent() == holder;
    };
    // Two item kinds share one icon: the second is looked at when the first is missing or
    // inactive. The result may be null, which lies accepts.
    auto firstActive = [&](const engine::Component* a, const engine::Component* b) {
        return a && a->gameObject().activeSelf() ? a : b;
    };
    if (lies(h.GetComponentInChildren<TreasureChest>(true))) out.push_back(LootTipType::Chest);
    if (lies(firstActive(h.GetComponentInChildren<HealItem>(true), h.GetComponentInChildren<HealShieldItem>(true))))
        out.push_back(LootTipType::Heal);
    if (lies(h.GetComponentInChildren<Weapon>(true))) out.push_back(LootTipType::Weapon);
    if (lies(firstActive(h.GetComponentInChildren<WeaponBuffItem>(true),
                         h.GetComponentInChildren<AddBuffCountItem>(true))))
        out.push_back(LootTipType::WeaponBuff);
    if (lies(h.GetComponentInChildren<PetItem>(true))) out.push_back(LootTipType::Pet);
    if (lies(h.GetComponentInChildren<MonumentItem>(true))) out.push_back(LootTipType::Monument);
    return out;
}

// The first matching component decides the type, and DeserializeLoot reads Data in the form
// written here: a number for ID, a string for Pet and WeaponBuff, and whatever Serialize gives for
// a weapon or chest. Change both sides together.
Json LootManager::SerializeLoot(engine::GameObject& object) {
    Json out = Json::object();
    const engine::Vector3 p = object.transform().position();
    out["Position"] = Json::array({p.x, p.y, p.z});
    auto put = [&out](LootType type, Json data) {
        out["Type"] = int(type);
        out["Data"] = std::move(data);
    };
    if (auto* chest = object.GetComponent<TreasureChest>()) {
        put(LootType::Chest, chest->Serialize());
    } else if (ItemObject* item = SavedById(object)) {
        put(LootType::ID, item->id);
    } else if (auto* weapon = object.GetComponent<Weapon>()) {
        put(LootType::Weapon, weapon->Serialize());
    } else if (object.GetComponent<PetItem>()) {
        auto* creature = object.GetComponent<ICreature>();
        put(LootType::Pet, creature ? creature->Key() : std::string());
    } else if (auto* card = object.GetComponent<WeaponBuffItem>()) {
        put(LootType::WeaponBuff, card->weaponBuff ? card->weaponBuff->BuffKey() : std::string());
    } else if (object.GetComponent<IHBboyLoot>()) {
        // This type carries no Data; DeserializeLoot needs only the type to take it from the pool.
        out["Type"] = int(LootType::HBBoy);
    } else {
        engine::Log::Info("UnknownThing:{}", object.name());
    }
    return out;
}

// Goes through the same generators as fresh loot, so a rebuilt object is set up the same way. A
// Type without a case, or Data of the wrong form, leaves go null and ends in the warning below the
// switch.
engine::GameObject* LootManager::DeserializeLoot(const Json& json) {
    const Json& typeNode = JsonMember(json, "Type");
    const std::optional<int> type = WholeNumber(typeNode);
    if (!json.is_object() || !type) {
        // Objects of no known kind are saved with their position alone.
        if (!json.is_object() || !IsNothing(typeNode))
            engine::Log::Warning("LootManager: stored loot {} has no type; it is left out", json.dump());
        return nullptr;
    }
    const Json& data = JsonMember(json, "Data");
    engine::GameObject* go = nullptr;
    switch (LootType(*type)) {
        case LootType::ID:
            if (const std::optional<int> id = WholeNumber(data)) {
                go = GenerateItem(*id);
                MakeFloorLoot(go);
            }
            break;
        case LootType::Pet:
            if (data.is_string()) go = GenerateChestPet(data.get<std::string>(), true);
            break;
        case LootType::Weapon:
            if (data.is_object()) {
                Weapon* w = Weapon::Deserialize(data);
                go = w ? &w->gameObject() : nullptr;
            }
            break;
        case LootType::WeaponBuff:
            if (data.is_string()) go = GenerateChestWeaponBuffItem(data.get<std::string>());
            break;
        case LootType::Chest: {
            TreasureChest* chest = TreasureChest::Deserialize(data, *this);
            go = chest ? &chest->gameObject() : nullptr;
            break;
        }
        case LootType::HBBoy:
            if (PoolManager* pool = PoolManager::SharedInstance()) go = pool->TakeOutEntity(GlobalConstant::KeyHBboy);
            break;
        default: break;
    }
    if (!go) {
        engine::Log::Warning("LootManager: stored loot {} cannot be rebuilt; it is left out", json.dump());
        return nullptr;
    }
    // The position comes last, once the object exists. If it is not three finite numbers it is
    // ignored, and the object is still returned where its generator left it.
    const Json& pos = JsonMember(json, "Position");
    if (pos.is_array() && pos.size() == 3 && pos[0].is_number() && pos[1].is_number() && pos[2].is_number()) {
        const engine::Vector3 p{pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) go->transform().SetPosition(p);
    }
    return go;
}

}  // namespace game
