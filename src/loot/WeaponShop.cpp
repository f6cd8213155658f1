/*
 * Stocks the shop's slots and carries unsold goods over to a later visit. GetItem makes the goods
 * of a slot; SerializeItem and DeserializeItem write and read them, with a full record for a
 * weapon and an id for the other goods.
 */
#include "loot/WeaponShop.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "loot/LootManager.h"
#include "loot/PetItem.h"
#include "loot/SaleItem.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<WeaponShop>("WeaponShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

engine::GameObject* WeaponShop::GetItem(int index) {
    LootManager* loot = Loot();
    if (!loot) return nullptr;
    // Slots 0 to 2 hold weapons. The two storing methods split at the same index, so all three
    // bounds have to change together.
    if (index <= 2) {
        Weapon* w = loot->GenerateLevelWeapon(0, 0, 0);
        return w ? &w->gameObject() : nullptr;
    }
    if (index == 3) return loot->GenerateItem("AddBuffCountItem", false);
    return loot->GenerateItem(Chance() < 0.5f ? "Candy" : "HealShieldItem", false);
}

Json WeaponShop::SerializeItem(int index, SaleItem* item) {
    if (index > 2) return StoredId(item);
    // A weapon no longer for sale, or goods that are no weapon, are stored as -1. That is no JSON
    // object, so DeserializeItem returns nothing for the slot.
    auto* w = StillForSale(item) ? dynamic_cast<Weapon*>(item->Item()) : nullptr;
    return w ? w->Serialize() : Json(-1);
}

engine::GameObject* WeaponShop::DeserializeItem(int index, const Json& node) {
    if (index > 2) return RestoreById(index, node);
    if (!node.is_object()) return nullptr;
    Weapon* w = Weapon::Deserialize(node);
    if (!w) return nullptr;
    // Goods on display are never free floor loot, whatever the record says.
    if (engine::Component* floor = w->LootComponent()) floor->SetEnabled(false);
    return &w->gameObject();
}

}  // namespace game
