#pragma once
// Weapon buffs that raise one of the weapon's own values while they sit on
// it. Each OnCast works its change out afresh from the weapon (a star change
// recasts every buff) and OnRemove takes back exactly that change.

#include <array>
#include <limits>

#include "weapons/WeaponBuff.h"

namespace game {

// A kind that adds its level's ratio to one weapon value and shows it in percent.
// The plain kinds only say which value the ratio goes to (Apply); the
// kinds that work their amount out from the weapon's row override the cast.
class RatioWeaponBuff : public WeaponBuff {
public:
    float GetRatio() const { return LevelValue(Ratios()); }
    std::string GetInfo(const std::string& keyName) const override { return FormatInfo(keyName, GetRatio() * 100.f); }
    bool OnCast(Weapon* weapon) override;
    void OnRemove() override;

protected:
    virtual const std::array<float, 3>& Ratios() const = 0;
    // Adds `amount` (negative on removal) to the kind's value of the weapon.
    virtual void Apply(Weapon& /*weapon*/, float /*amount*/) {}
};

class WeaponBuffAddAttackFrequency : public RatioWeaponBuff {
protected:
    const std::array<float, 3>& Ratios() const override;
    void Apply(Weapon& weapon, float amount) override;
};

class WeaponBuffAddCritDamage : public RatioWeaponBuff {
protected:
    const std::array<float, 3>& Ratios() const override;
    void Apply(Weapon& weapon, float amount) override;
};

class WeaponBuffAddCritRate : public RatioWeaponBuff {
protected:
    const std::array<float, 3>& Ratios() const override;
    void Apply(Weapon& weapon, float amount) override;
};

// A share of the table damage at the weapon's current star.
class WeaponBuffAddDamage : public RatioWeaponBuff {
public:
    bool OnCast(Weapon* weapon) override;
    void OnRemove() override;
    float IncreaseDamage() const { return increaseDamage; }

protected:
    const std::array<float, 3>& Ratios() const override;

private:
    float increaseDamage = 0;
};

// A share of the row's force, at least Level x 0.5.
class WeaponBuffAddForce : public RatioWeaponBuff {
public:
    bool OnCast(Weapon* weapon) override;
    void OnRemove() override;
    float Value() const { return value; }

protected:
    const std::array<float, 3>& Ratios() const override;

private:
    float value = 0;
};

// Ranged weapons only; on others it sits and changes nothing.
class WeaponBuffAddMagazineCapacity : public RatioWeaponBuff {
protected:
    const std::array<float, 3>& Ratios() const override;
    void Apply(Weapon& weapon, float amount) override;
};

// A share of the row's range (0.6 of it on a melee weapon); melee swings grow with it.
class WeaponBuffAddRange : public RatioWeaponBuff {
public:
    bool OnCast(Weapon* weapon) override;
    void OnRemove() override;
    void OnDamageEntitySpawn(DamageObject* dmg) override;
    float Value() const { return value; }

protected:
    const std::array<float, 3>& Ratios() const override;

private:
    float value = 0;
};

// Faster reloads; at level 3 each finished reload makes the next attack critical.
class WeaponBuffAddReloadRate : public RatioWeaponBuff {
public:
    void OnReloadFinish() override;
    std::string GetInfo(const std::string& keyName) const override;

protected:
    const std::array<float, 3>& Ratios() const override;
    void Apply(Weapon& weapon, float amount) override;
};

// One attack with certain critical hits, then it takes itself off.
class WeaponBuffCertainCritNextAttack : public WeaponBuff {
public:
    void OnAttack(AttackInfo info) override;
    void OnAttackAfter(AttackInfo info) override;
};

// Less spread on ranged weapons (never below 0); from level 3 every
// spawned damage object homes.
class WeaponBuffIncreaseAccuracy : public WeaponBuff {
public:
    int GetValue() const { return LevelValue(kValues); }
    bool OnCast(Weapon* weapon) override;
    void OnRemove() override;
    void OnDamageEntitySpawn(DamageObject* dmg) override;

private:
    static constexpr std::array<int, 3> kValues{20, 1000, 1000};
    int value = 0;
};

// Measures a weapon: attacks, spawns, reloads and, through its hit effect,
// hits and damage. Nothing in play reads it.
class DebugWeaponBuff : public WeaponBuff {
public:
    bool OnCast(Weapon* weapon) override;
    void OnAttack(AttackInfo info) override;
    void OnDamageEntitySpawn(DamageObject* dmg) override;
    void OnReload() override;
    float Timer() const { return endTime - startTime; }

    float startTime = 0, endTime = 0;
    int attackCount = 0, damageEntitySpawnCount = 0, reloadCount = 0, hitCount = 0, critCount = 0;
    float reloadTimer = 0;
    float minDamage = std::numeric_limits<float>::max();
    float maxDamage = std::numeric_limits<float>::lowest();
    float critDamage = 0, allDamage = 0;
};

}  // namespace game
