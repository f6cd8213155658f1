#pragma once
// The Forest's weapon shop: three level weapons of the run's loot level, the
// card-slot item, and a candy or a shield in every further slot. Unsold
// goods come back as they were when the room is visited again.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class WeaponShop : public ShopBase {
public:
    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int index, SaleItem* item) override;
    engine::GameObject* DeserializeItem(int index, const Json& node) override;
};

}  // namespace game
