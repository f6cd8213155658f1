/*
 * Fills a ShopBase shop by slot: the index alone decides whether GetItem asks for a level weapon,
 * a boss weapon or the buff-count item. RareOf reads a weapon's rarity from the weapon table, and
 * the price formulas turn it into the price written on the weapon before its object is handed
 * back.
 */
#include "loot/BrWeaponShop.h"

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

const auto fields = engine::ComponentFields<BrWeaponShop>("BrWeaponShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

namespace {
int RareOf(const Weapon& w) {
    const auto* data = GameManager::GetManager<DataManager>();
    const WeaponDefine* row = data && data->config ? data->GetWeaponDefine(w.keyName) : nullptr;
    // Rarity 0 makes a level weapon free and a boss weapon cost 20 cores.
    if (!row) engine::Log::Warning("BrWeaponShop: weapon '{}' has no table row; priced as rarity 0", w.keyName);
    return row ? row->Rare : 0;
}
}  // namespace

int BrWeaponShop::RarityPrice(int rare, bool isMelee) {
    // Rarity is cut into three stretches worth 200, 400 and 200 a step. Rarity 5 gives a=4, b=1,
    // c=0, so 800 + 400 - 200 = 1000, or 500 for melee. Rarity 0 would reach -200 and is raised to
    // 0; from 12 up the price stays at 2800.
    const int a = std::clamp(rare, 0, 4), b = std::clamp(rare - 4, 0, 3), c = std::clamp(rare - 7, 0, 5);
    const int price = std::max(0, (a + c) * 200 + b * 400 - 200);
    return isMelee ? price / 2 : price;
}

engine::GameObject* BrWeaponShop::GetItem(int index) {
    LootManager* loot = Loot();
    if (!loot) return nullptr;
    if (index <= 3) {
        // Slots 0 to 3 pass 0, 2, 4 and 6 as both bounds.
        Weapon* w = loot->GenerateLevelWeapon(2 * index, 2 * index, 0);
        if (!w) return nullptr;
        w->price = RarityPrice(RareOf(*w), dynamic_cast<MeleeWeapon*>(w) != nullptr);
        return &w->gameObject();
    }
    if (index == 4) {
        Weapon* w = loot->GenerateBossWeapon(LevelCategory::Basement);
        if (!w) return nullptr;
        w->price = BossWeaponPrice(RareOf(*w));
        w->priceType = PriceType::Core;
        // The other peer's copy learns the new price type, so its tag shows cores.
        if (auto* sale = w->GetComponent<SaleItem>()) sale->SetPriceType(PriceType::Core);
        return &w->gameObject();
    }
    return loot->GenerateItem("AddBuffCountItem", false);
}

}  // namespace game
