#pragma once
// The networked base of everything that lies in the world and can be picked
// up, bought or sold: weapons and plain items. Their values come from the
// object's template and, for prices, from the shop that stocks them.

#include <optional>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/core/Object.h"

namespace game {

class IWeaponHolder;
class SoundMod;

// The currency a price is paid in.
enum class PriceType : int32_t { Coin = 0, Core = 1, Hp = 2, MaxHp = 3 };

// LootObject (loot): the floor-loot component on an item's object; its
// enabled flag is whether the item lies on the floor.
class ILootObject {
public:
    virtual ~ILootObject() = default;
};
// SaleItem (loot): the sale component; enabled while the item is offered.
class ISaleObject {
public:
    virtual ~ISaleObject() = default;
};

class ItemObject : public engine::NetworkBehaviour {
public:
    int ownerID = 0;       // ID of the creature that holds the thing
    int id = 0;            // its ID in the item tables
    std::string keyName;   // its table key, also the term of its name
    std::string buff;      // modifier text; for weapons, weapon-buff texts split by "/"
    PriceType priceType = PriceType::Coin;
    int price = 0;

    // Host: the creature picks the thing up, before it adds it as a weapon.
    virtual void OnLoot(IWeaponHolder& host);

    // The floor-loot and sale components of the object; null without them.
    engine::Component* LootComponent() const;
    engine::Component* SaleComponent() const;
};

class Item : public ItemObject {
public:
    engine::Ref<SoundMod> lootSound;  // found at creation; none: a silent pick-up
    std::string prefixTerm;
    std::string infoTerm;

    void Awake() override;
    // Plays the pick-up sound; item kinds call it first.
    void OnLoot(IWeaponHolder& host) override;
    // A ready text the info panel shows instead of the terms; none in the base.
    virtual std::optional<std::string> Info() const { return std::nullopt; }
    // What the info panel is given as a term text: the prefix term, "#" and
    // the info term, or the info term alone; empty when there is none.
    std::string InfoTermText() const;
};

}  // namespace game
