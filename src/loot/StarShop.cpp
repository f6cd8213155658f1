/*
 * Supplies the goods for the slots and ties their highlight to the weapon card's open and close
 * events, while ShopBase drives the filling.
 */
#include "loot/StarShop.h"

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

const auto fields = engine::ComponentFields<StarShop>("StarShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

engine::GameObject* StarShop::GetItem(int) {
    LootManager* loot = Loot();
    engine::GameObject* go = loot ? loot->GenerateItem("Star", false) : nullptr;
    // Priced before the return, because Fill passes the result straight on to SetupSale and its
    // display.
    if (auto* item = go ? go->GetComponent<ItemObject>() : nullptr) item->price = kPrice;
    return go;
}

void StarShop::SetupSale(int index, engine::GameObject* item) {
    // The base goes first, since it puts the SaleItem used below into saleItems. It may also
    // refuse the index or the slot, so both are checked again.
    ShopBase::SetupSale(index, item);
    SaleItem* sale = index >= 0 && index < int(saleItems.size()) ? saleItems[size_t(index)].get() : nullptr;
    if (!sale) return;
    sale->OnPlayerHighlight.Connect([](PlayerObject* p) {
        PanelWeaponOpenEvent e(p);
        EventDispatcher::Instance().Raise(e);
    });
    // Carries the same player as the opening event, so the card closes for whoever it was opened
    // for.
    sale->OnPlayerCancelHighlight.Connect([](PlayerObject* p) {
        PanelWeaponCloseEvent e(p);
        EventDispatcher::Instance().Raise(e);
    });
}

}  // namespace game
