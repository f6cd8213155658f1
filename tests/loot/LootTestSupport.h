#pragma once
// A world without a session (the host's rules run, broadcasts act at once)
// for the loot service: a weapon table with two always-available weapons of
// every rarity 2 to 9 plus locked ones, item, weapon-buff and enemy rows,
// test templates for each, a card store that holds real cards, and a current
// room (0, 0, 0) whose holder takes what is generated.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/FrameFakes.h"
#include "frame/LogicManager.h"
#include "frame/data/TableWriter.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/IWeaponBuffCard.h"
#include "level/LevelManager.h"
#include "loot/ConsumableItem.h"
#include "loot/LootManager.h"
#include "loot/LootObject.h"
#include "loot/PetItem.h"
#include "frame/depth/StaticY.h"
#include "loot/WeaponBuffItem.h"
#include "player/PlayerTestSupport.h"
#include "weapons/RangedWeaponKinds.h"

namespace game::loot_test {

// A weapon-buff card of a key and a level.
struct Card : IWeaponBuffCard {
    Card(std::string key, int level) : key(std::move(key)), level(level) {}
    std::string key;
    int level;
    Json Serialize() const override { return Json("BuffAddWeaponBuff(" + key + "," + std::to_string(level) + ",-1)"); }
    const std::string& BuffKey() const override { return key; }
    int Level() const override { return level; }
    int Index() const override { return -1; }
    void SetIndex(int) override {}
};

// The run's spare-card store, holding what it is given in order.
struct CardStore : IInventory {
    std::vector<std::shared_ptr<IWeaponBuffCard>> cards;
    void Init() override {}
    void Release() override {}
    void Reset() override { cards.clear(); }
    Json Serialize() const override { return Json::array(); }
    void PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int) override { cards.push_back(std::move(card)); }
    void TakeOutBuff(const IWeaponBuffCard*) override {}
    std::shared_ptr<IWeaponBuffCard> GetBuff(int index) const override {
        return index >= 0 && index < int(cards.size()) ? cards[size_t(index)] : nullptr;
    }
};

inline constexpr int kCandyId = 201, kShieldId = 202, kSlotItemId = 203, kCardItemId = 204;
inline constexpr int kBossRushId = 190, kBuyId = 195;

inline std::unique_ptr<Config> LootTables() {
    TableWriter w;
    w.Header();
    for (int rare = 2; rare <= 9; ++rare)
        for (int j = 1; j <= 2; ++j) {
            WeaponDefine d;
            d.ID = rare * 10 + j;
            d.Key = "loot_w" + std::to_string(d.ID);
            d.Rare = rare;
            d.Prefab = d.Key;
            w.Record(4, d);
        }
    auto locked = [&](int id, int rare, int lock, const char* key) {
        WeaponDefine d;
        d.ID = id;
        d.Key = key;
        d.Rare = rare;
        d.LockLevel = lock;
        d.Prefab = key;
        w.Record(4, d);
    };
    locked(kBossRushId, 3, 1, "loot_w_rush");
    locked(191, 5, 1, "loot_w_rush5");
    locked(kBuyId, 2, -1, "loot_w_buy");
    auto item = [&](int id, const char* key, const char* prefab) {
        ItemDefine d;
        d.ID = id;
        d.Key = key;
        d.Prefab = prefab;
        w.Record(3, d);
    };
    item(kCandyId, "item_candy", "Candy");
    item(kShieldId, "item_shield", "HealShieldItem");
    item(kSlotItemId, "item_slot", "AddBuffCountItem");
    item(kCardItemId, "item_card", "ItemWeaponBuff");
    for (const char* key : {"wb_a", "wb_b"}) {
        WeaponBuffDefine d;
        d.ID = key[3] == 'a' ? 301 : 302;
        d.Key = key;
        d.ClassName = "WeaponBuffTest";
        w.Record(5, d);
    }
    auto enemy = [&](const char* key, int coins) {
        EnemyDefine d;
        d.Key = key;
        d.DropCoin = coins;
        w.Record(2, d);
    };
    PetDefine pet;
    pet.ID = 401;
    pet.Key = "loot_pet";
    pet.Prefab = "loot_pet";
    w.Record(7, pet);
    enemy("loot_enemy", 10);
    enemy("loot_boss", 5);
    std::string error;
    std::unique_ptr<Config> c = Config::Load(w.bytes(), &error);
    if (!c) ADD_FAILURE() << "loot tables: " << error;
    return c;
}

// The templates the generators load, as the game's have them: a look, the
// kind's component and floor loot switched off.
inline void BuildGun(engine::GameObject& go, const WeaponDefine& row) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::LookRenderer>();
    auto* gun = go.AddComponent<NormalRangedWeapon>();
    gun->id = row.ID;
    gun->keyName = row.Key;
    go.AddComponent<LootObject>()->SetEnabled(false);
}
template <class T, int Id>
void BuildItem(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<T>()->id = Id;
    go.AddComponent<LootObject>()->SetEnabled(false);
}
inline void BuildPet(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<fakes::Creature>()->key = "loot_pet";
    go.AddComponent<PetItem>();
    go.AddComponent<LootObject>()->SetEnabled(false);
    go.AddComponent<DynamicY>();
}
struct LootTemplate {
    const char* path;
    void (*build)(engine::GameObject&);
};
inline std::vector<LootTemplate> LootTemplates() {
    return {{"Item/Candy", &BuildItem<HealItem, kCandyId>},
            {"Item/HealShieldItem", &BuildItem<HealShieldItem, kShieldId>},
            {"Item/AddBuffCountItem", &BuildItem<AddBuffCountItem, kSlotItemId>},
            {"Item/ItemWeaponBuff", &BuildItem<WeaponBuffItem, kCardItemId>},
            {"Pet/loot_pet", &BuildPet}};
}

// Registers the fake player slots and the card store before the managers exist.
struct FakeClasses {
    FakeClasses() {
        fakes::RegisterClasses();
        InventoryClasses::Register("Inventory", [](const Json*) { return std::make_unique<CardStore>(); });
    }
};

struct LootWorld : FakeClasses, player_test::PlayerWorld {
    LootWorld() {
        data->config = LootTables();
        loot = GameManager::GetManager<LootManager>();
        logic = GameManager::GetManager<LogicManager>();
        level = GameManager::GetManager<LevelManager>();
        loot->ResetWeaponLoot();
        RegisterTemplates();
        EnterRoom({0, 0, 0});
    }

    void RegisterTemplates() {
        for (const WeaponDefine& row : data->config->Weapon)
            world.templates().Register("Weapon/" + row.Prefab, [row](engine::GameObject& go) { BuildGun(go, row); });
        for (const LootTemplate& t : LootTemplates()) world.templates().Register(t.path, t.build);
    }

    // A map of the rooms, the first one current.
    void EnterRoom(engine::Vector3Int cell) {
        auto m = std::make_unique<LevelMap>(LevelCategory::Forest);
        m->AddRoomNode(std::make_unique<RoomNode>(cell));
        level->SetMap(std::move(m));
        level->SetCurrentRoom(cell);
    }

    // A player creature on a slot of the run.
    PlayerObject* JoinPlayer(engine::Vector3 at = {}) {
        PlayerObject* p = Player(at);
        logic->InitPlayer(&p->gameObject(), ++players, Character::player_alpha, kNoConnection);
        return p;
    }

    // A stand-in player creature on a slot (alive or not, with card slots).
    fakes::Creature* JoinFake(engine::Vector3 at, bool alive = true, int cardSlots = 4) {
        fakes::Creature* c = fakes::MakeCreature(Faction::Player, 6);
        c->transform().SetPosition(at);
        c->alive = alive;
        c->weaponBuffCountMax = cardSlots;
        logic->InitPlayer(&c->gameObject(), ++players, Character::player_alpha, kNoConnection);
        return c;
    }

    CardStore& Store() { return *dynamic_cast<CardStore*>(logic->GetInventory()); }
    engine::Transform* RoomHolder() { return loot->Holder(level->CurrentRoom()->pos); }
    static int WeaponId(const Weapon* w) { return w ? w->id : 0; }

    LootManager* loot = nullptr;
    LogicManager* logic = nullptr;
    LevelManager* level = nullptr;
    int players = 0;
};

}  // namespace game::loot_test
