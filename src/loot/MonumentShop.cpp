/*
 * Draws random relics from a list that empties as it is used and sets one fixed price on them.
 * GetItem refills the list from the LootManager when it is empty, removes the drawn entry and has
 * the manager generate it.
 */
#include "loot/MonumentShop.h"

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

const auto fields = engine::ComponentFields<MonumentShop>("MonumentShop").Inherits<ShopBase>();

LootManager* Loot() { return GameManager::GetManager<LootManager>(); }

}  // namespace

namespace {
constexpr std::string_view kExcluded[] = {"item_lootMoreMoney", "item_magnetMoney", "item_hurtStunEnemy"};

// The key of a relic template, read from a short-lived inactive copy.
std::string RelicKey(engine::World& w, const std::string& prefab) {
    // The copy is made inactive before the template is built onto it, so that it does not come to
    // life in the world. A missing template gives an empty key, which matches no exclusion, so
    // Refill still lists that prefab.
    const engine::Template* t = engine::Resources::Load(prefab);
    if (!t) return {};
    engine::GameObject* go = w.CreateGameObject("RelicKey");
    go->SetActive(false);
    t->build(*go);
    const auto* item = go->GetComponent<ItemObject>();
    std::string key = item ? item->keyName : std::string();
    w.Destroy(go);
    return key;
}
}  // namespace

void MonumentShop::Refill() {
    LootManager* loot = Loot();
    if (!loot) return;
    for (const std::string& prefab : loot->GetNewMonumentItems()) {
        std::string key = RelicKey(world(), prefab);
        if (std::find(std::begin(kExcluded), std::end(kExcluded), key) == std::end(kExcluded))
            monumentItemList.push_back({prefab, std::move(key)});
    }
}

engine::GameObject* MonumentShop::GetItem(int) {
    if (monumentItemList.empty()) Refill();
    LootManager* loot = Loot();
    if (monumentItemList.empty() || !loot) return nullptr;
    // The upper bound is the list's size, so Range must leave it out: three entries need 0, 1 or
    // 2.
    const size_t i = size_t(world().random().Range(0, int(monumentItemList.size())));
    std::string name = monumentItemList[i].prefab;
    // Removed before generating, so an entry is used up even if GenerateItem returns null.
    monumentItemList.erase(monumentItemList.begin() + std::ptrdiff_t(i));
    // "Item/Foo" becomes "Foo", the form handed to GenerateItem.
    if (name.starts_with("Item/")) name = name.substr(5);
    engine::GameObject* go = loot->GenerateItem(name, false);
    if (auto* item = go ? go->GetComponent<ItemObject>() : nullptr) item->price = kPrice;
    return go;
}

}  // namespace game
