#pragma once
// The pet room's candy stall: a candy in every slot; unsold candy comes back.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class PetCandyShop : public ShopBase {
public:
    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int index, SaleItem* item) override;
    engine::GameObject* DeserializeItem(int index, const Json& node) override;
};

}  // namespace game
