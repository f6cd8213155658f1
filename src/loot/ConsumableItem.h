#pragma once
// Items that take effect the moment a player picks them up, and are then
// used up: hidden on every peer and left inactive in the current scene until
// the next scene load removes them. Effects run on the host, where the
// player state lives; the guest follows through the player's own state.

#include <optional>
#include <string>
#include <vector>

#include "weapons/ItemObject.h"

namespace game {

class PlayerObject;

class ConsumableItem : public Item {
public:
    // Host: the loot sound, then the item is gone on every peer. Kinds run
    // this first and their effect after it.
    void OnLoot(IWeaponHolder& host) override;
    void RpcSetActiveFalse();

protected:
    // The picking creature as a player (only players pick items up).
    static PlayerObject* AsPlayer(IWeaponHolder& host);
};

// Heals the picker by `healValue`, capped at the maximum.
class HealItem : public ConsumableItem {
public:
    float healValue = 2;

    // Its description is its Info, so the term is cleared before the first frame.
    void Start() override;
    void OnLoot(IWeaponHolder& host) override;
    std::optional<std::string> Info() const override;
};

// One shield point, capped at the shield maximum.
class HealShieldItem : public ConsumableItem {
public:
    void Start() override;
    void OnLoot(IWeaponHolder& host) override;
    std::optional<std::string> Info() const override;
};

// The current weapon's base star rises by one (no upper bound here).
class StarItem : public ConsumableItem {
public:
    void OnLoot(IWeaponHolder& host) override;
};

// One more weapon-buff card slot (no upper bound here).
class AddBuffCountItem : public ConsumableItem {
public:
    void OnLoot(IWeaponHolder& host) override;
};

// A relic: its buff text goes on the player for good and its id is recorded.
class MonumentItem : public ConsumableItem {
public:
    void OnLoot(IWeaponHolder& host) override;
};

// The complete list of relics: the templates of the MonumentItems, read by
// the loot service from "Item/MonumentItemData".
class MonumentItemData : public engine::Component {
public:
    std::vector<std::string> monumentItems;
};

}  // namespace game
