#pragma once
// Stars for 100 coins in every slot. Highlighting one opens the player's own
// weapon card, the weapon the star would raise. Nothing is stored: a
// restored room shows empty slots.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class StarShop : public ShopBase {
public:
    static constexpr int kPrice = 100;
    void SetupSale(int index, engine::GameObject* item) override;
    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int, SaleItem*) override { return Json(); }
    engine::GameObject* DeserializeItem(int, const Json&) override { return nullptr; }
};

}  // namespace game
