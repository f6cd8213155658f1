#pragma once
// What the player creature reaches of the loot folder, which comes after it
// in the build order: the active item it carries (SkillItem) and the coins
// lying in the world. The loot classes implement these.

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class HumanoidObject;
class PlayerObject;

// The argument table of an active item's use: "Direction" (a 2-vector), "ID"
// (an int), "SpeedRatio" (a float). An item reads the keys it needs.
using SkillData = std::unordered_map<std::string, std::variant<engine::Vector2, int, float>>;

// The active item (SkillItem): a cooldown with stacked charges and a use.
class ISkillItem {
public:
    virtual ~ISkillItem() = default;
    virtual float Cd() const = 0;
    virtual int CountMax() const = 0;
    virtual void SetCountMax(int value) = 0;
    // Charge time held; full is Cd() x CountMax().
    virtual float Timer() const = 0;
    virtual void SetTimer(float value) = 0;
    virtual void SetOwnerID(int id) = 0;
    // One charge is ready.
    virtual bool CanUse() const = 0;
    // Host: spends a charge and runs the item's effect for the caster.
    virtual void Active(HumanoidObject& caster, const SkillData& data) = 0;
    // Below full: adds factor seconds, or factor charges when isRatio; capped at full.
    virtual void UpdateCD(float factor, bool isRatio) = 0;
    // The share left of the running effect; 0 without one.
    virtual float DurationRatio() const = 0;
};

// A coin lying in the world (Coin), as the player's magnet sees it.
class IMagnetCoin {
public:
    virtual ~IMagnetCoin() = default;
    virtual engine::Vector3 Position() const = 0;
    // The coin flies to its nearest target from now on and is taken near it.
    virtual void SnapToTarget(PlayerObject& player) = 0;
};

// The world's live coins: a coin adds itself while it lies in the world.
struct CoinList {
    std::vector<IMagnetCoin*> coins;
    static CoinList& Current();
    void Add(IMagnetCoin* c) { coins.push_back(c); }
    void Remove(IMagnetCoin* c) { std::erase(coins, c); }
};

}  // namespace game
