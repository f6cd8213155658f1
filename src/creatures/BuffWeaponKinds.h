#pragma once
// The permanent weapon bonuses and kill rewards, and the timed tracking
// shots: each changes every weapon its holder holds (see BuffWeapon.h).

#include <map>
#include <string>

#include "creatures/BuffWeapon.h"

namespace game {

// Adds a fixed amount to one weapon value while held.
class ResidentBuffWeaponStat : public ResidentBuffWeapon {
public:
    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;

protected:
    ResidentBuffWeaponStat(WeaponCardHooks::Stat stat, float value) : stat_(stat), changeValue_(value) {}
    WeaponCardHooks::Stat stat_;
    float changeValue_;
};

class BuffAddWeaponAttackRate : public ResidentBuffWeaponStat {
public:
    explicit BuffAddWeaponAttackRate(float value) : ResidentBuffWeaponStat(WeaponCardHooks::Stat::AttackRate, value) {}
    std::vector<BuffValue> GetSerializeVarArray() const override { return {changeValue_}; }
};

class BuffAddWeaponCritRate : public ResidentBuffWeaponStat {
public:
    explicit BuffAddWeaponCritRate(float value) : ResidentBuffWeaponStat(WeaponCardHooks::Stat::CritRate, value) {}
    std::vector<BuffValue> GetSerializeVarArray() const override { return {changeValue_}; }
};

class BuffAddWeaponDamageRatio : public ResidentBuffWeaponStat {
public:
    explicit BuffAddWeaponDamageRatio(float ratio) : ResidentBuffWeaponStat(WeaponCardHooks::Stat::DamageMultiple, ratio) {}
    std::vector<BuffValue> GetSerializeVarArray() const override { return {changeValue_}; }
};

class BuffAddWeaponStarRate : public ResidentBuffWeaponStat {
public:
    explicit BuffAddWeaponStarRate(int value) : ResidentBuffWeaponStat(WeaponCardHooks::Stat::StarRate, float(value)) {}
    std::vector<BuffValue> GetSerializeVarArray() const override { return {int32_t(changeValue_)}; }
};

// Its value can change while held, so the text carries the current value;
// the old bare text "BuffAddWeaponReloadRate()" still reads, with 0.3.
class BuffAddWeaponReloadRate : public ResidentBuffWeaponStat {
public:
    static constexpr float kDefault = 0.3f;
    BuffAddWeaponReloadRate() : BuffAddWeaponReloadRate(kDefault) {}
    explicit BuffAddWeaponReloadRate(float value) : ResidentBuffWeaponStat(WeaponCardHooks::Stat::ReloadRate, value) {}
    float ReloadRateAddValue() const { return changeValue_; }
    void SetReloadRateAddValue(float value);
    std::vector<BuffValue> GetSerializeVarArray() const override { return {changeValue_}; }
};

// A new WeaponBuffAddRange on each weapon.
class BuffAddWeaponRange : public ResidentBuffWeapon {
public:
    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;
};

// Melee weapons: a shield point on a tenth of kills.
class BuffHealShieldWhenKillWithMelee : public ResidentBuffWeapon {
public:
    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;

private:
    std::map<const Weapon*, IBuff*> data_;
};

// Players only: health on some kills. The text carries the current chance
// and amount; the old bare text "BuffHealWhenKill()" reads with 0.2 and 1.
class BuffHealWhenKill : public ResidentBuffWeapon {
public:
    BuffHealWhenKill() : BuffHealWhenKill(0.2f, 1.0f) {}
    BuffHealWhenKill(float probability, float healValue);
    float Probability() const { return probability_; }
    float HealValue() const { return healValue_; }
    void SetProbability(float value);
    void SetHealValue(float value);

    bool IsBuffValid(CreatureObject& creature) override;
    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {probability_, healValue_}; }

private:
    float probability_, healValue_;
};

// Ranged weapons fire tracking shots for a while, with more range and +0.4 critical rate.
class BuffSetupWeaponAutoTrack : public BuffSetupWeapon {
public:
    BuffSetupWeaponAutoTrack(float seconds, float rangeRatio);
    float addRangeRatio;

    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;
    // Not saved: a timed buff.
    std::vector<BuffValue> GetSerializeVarArray() const override { return {}; }

private:
    float ExtraRange(Weapon& weapon) const;
};

}  // namespace game
