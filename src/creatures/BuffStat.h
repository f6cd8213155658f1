#pragma once
// The permanent bonuses a player collects over a run: more health, a faster
// base speed, more energy and a faster refill, a faster or larger active
// item, more money from loot, a larger coin magnet, and two reactions to
// being hurt. All are resident: they never expire, each instance stacks,
// and they are saved with the player and rebuilt from their text form.
// Each changes one value when cast and takes back exactly what it changed.
//
// The energy, item and magnet kinds reach players only; offered to another
// creature they are refused and change nothing.

#include <functional>
#include <string>

#include "creatures/Buff.h"
#include "engine/core/Math.h"

namespace game {

class IPlayerObject;

// Maximum health + upValue (which also heals by it); removal lowers it
// again, clamping health and shield.
class BuffHpUp : public ResidentBuff {
public:
    BuffHpUp() = default;
    explicit BuffHpUp(float value) : upValue(value) {}
    float upValue = 2;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {upValue}; }
};

// The holder's base speed + upValue.
class BuffSpeedUp : public ResidentBuff {
public:
    BuffSpeedUp() = default;
    explicit BuffSpeedUp(float value) : upValue(value) {}
    float upValue = 1.5f;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {upValue}; }
};

// The base of the kinds that act on a player creature only.
class PlayerStatBuff : public ResidentBuff {
public:
    bool IsBuffValid(CreatureObject& creature) override;

protected:
    // The holder as a player; none once the buff is gone.
    IPlayerObject* Player() const;
};

// The energy maximum + upValue.
class BuffEnergyUp : public PlayerStatBuff {
public:
    BuffEnergyUp() = default;
    explicit BuffEnergyUp(float value) : upValue(value) {}
    float upValue = 1;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {upValue}; }
};

// The energy refill multiplier + boostValue.
class BuffEnergyBoost : public PlayerStatBuff {
public:
    BuffEnergyBoost() = default;
    explicit BuffEnergyBoost(float value) : boostValue(value) {}
    float boostValue = 2;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {boostValue}; }
};

// The active item's recharge speed + upValue.
class BuffAddItemCDSpeed : public PlayerStatBuff {
public:
    explicit BuffAddItemCDSpeed(float value) : upValue(value) {}
    float upValue = 0;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {upValue}; }
};

// The current active item holds `count` more charges. Removal takes them
// from whichever item is current then; a player that had no item when the
// buff came gave nothing, and so gives nothing back.
class BuffAddItemCount : public PlayerStatBuff {
public:
    explicit BuffAddItemCount(int32_t count) : count(count) {}
    int32_t count = 0;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {count}; }

private:
    bool applied_ = false;
};

// The loot service's coin multiplier + moneyRatio.
class BuffLootMoreMoney : public ResidentBuff {
public:
    float moneyRatio = 0.3f;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;

private:
    bool applied_ = false;
};

// The radius within which coins fly to the player + changeValue.
class BuffMagnetMoney : public PlayerStatBuff {
public:
    float changeValue = 36.5f;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

// Every hurt of the holder ends the bullets of other factions within 8.
class BuffHurtClearBullet : public ResidentBuff {
public:
    static constexpr float kRange = 8;
    // The clearing itself, cast by the holder at a point over a range: the
    // bullet-clearing skill (tests put a spy in its place, then restore it).
    using ClearAround = std::function<void(CreatureObject& caster, engine::Vector3 position, float range)>;
    static ClearAround& ClearAroundHook();

    void OnHurt(DamageInfo dmgInfo) override;
};

// Every hurt of the holder stuns each creature with a collider on the layer
// "Enemy" within 3 for a second ("BuffStun(1,0)", offered once per collider,
// so the offers merge), and shows "FX_StunEnemy" where the holder stands.
class BuffHurtStunEnemy : public ResidentBuff {
public:
    static constexpr float kRange = 3;
    static constexpr const char* kFX = "FX_StunEnemy";
    // The text of the stun offered to each collider's creature.
    inline static std::string stunText = "BuffStun(1,0)";

    void OnHurt(DamageInfo dmgInfo) override;
};

}  // namespace game
