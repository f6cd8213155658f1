#pragma once
// The boss rush's pet stall: a pet from the run's pet pool in every slot,
// 200 coins each. Nothing is stored.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class BrPetShop : public ShopBase {
public:
    static constexpr int kPrice = 200;
    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int, SaleItem*) override { return Json(); }
    engine::GameObject* DeserializeItem(int, const Json&) override { return nullptr; }
};

}  // namespace game
