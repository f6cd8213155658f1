/*
 * Stocks a ShopBase shop with pets: GetItem asks the loot service for a new one at each call and
 * overwrites its price with kPrice, keeping no state of its own.
 */
#include "loot/BrPetShop.h"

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

const auto fields = engine::ComponentFields<BrPetShop>("BrPetShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

engine::GameObject* BrPetShop::GetItem(int) {
    LootManager* loot = Loot();
    engine::GameObject* go = loot ? loot->GenerateChestPet(false) : nullptr;
    // With no loot service or no generated pet the result is null; an object lacking a PetItem is
    // still returned, its price untouched.
    if (auto* pet = go ? go->GetComponent<PetItem>() : nullptr) pet->price = kPrice;
    return go;
}

}  // namespace game
