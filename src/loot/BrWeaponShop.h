#pragma once
// The boss rush's weapon shop: four level weapons whose rarity window rises
// with the slot, priced by rarity (melee at half), a boss weapon for cores,
// and the card-slot item in every further slot. Nothing is stored.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class BrWeaponShop : public ShopBase {
public:
    // The coin price of a level weapon of this rarity.
    static int RarityPrice(int rare, bool isMelee);
    // The core price of a boss weapon of this rarity.
    static int BossWeaponPrice(int rare) { return rare * 10 + 20; }

    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int, SaleItem*) override { return Json(); }
    engine::GameObject* DeserializeItem(int, const Json&) override { return nullptr; }
};

}  // namespace game
