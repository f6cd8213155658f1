#pragma once
// Relics for 300 coins. The shop draws from its own list of every relic
// (less three that pay out coins or stun), so it shows none twice until the
// list runs empty and starts again. Nothing is stored.

#include <string>
#include <vector>

#include "loot/ShopBase.h"

namespace game {

class MonumentShop : public ShopBase {
public:
    static constexpr int kPrice = 300;
    // A relic entry: its template and its key.
    struct Entry {
        std::string prefab;
        std::string keyName;
    };
    std::vector<Entry> monumentItemList;

    engine::GameObject* GetItem(int index) override;
    Json SerializeItem(int, SaleItem*) override { return Json(); }
    engine::GameObject* DeserializeItem(int, const Json&) override { return nullptr; }

private:
    void Refill();
};

}  // namespace game
