/*
 * Puts a freshly generated candy in any slot that asks, whatever its index, and leaves saving and
 * restoring to helpers that work by stored id.
 */
#include "loot/PetCandyShop.h"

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

const auto fields = engine::ComponentFields<PetCandyShop>("PetCandyShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

engine::GameObject* PetCandyShop::GetItem(int) {
    LootManager* loot = Loot();
    // Without a LootManager the slot gets null.
    return loot ? loot->GenerateItem("Candy", false) : nullptr;
}

// Writes what DeserializeItem later hands to RestoreById, so the two must keep to the same stored
// form.
Json PetCandyShop::SerializeItem(int, SaleItem* item) { return StoredId(item); }

engine::GameObject* PetCandyShop::DeserializeItem(int index, const Json& node) { return RestoreById(index, node); }

}  // namespace game
