/*
 * Declares buffs that do their work in OnDamageEntitySpawn and differ mainly in where their
 * numbers come from. Ratio kinds supply a three-entry table through Ratios(); OnHitRatioBuff picks
 * the level's entry for the effect and for the shown text, so the two cannot drift apart. Kinds
 * with whole-number tables do the same on their own, and kinds with fixed amounts take them in the
 * constructor. Constructors with a level parameter store it in Level, which later lookups depend
 * on.
 */
#pragma once
// Weapon buffs that change nothing on the weapon: each damage object the
// weapon (or an emitter holding the buff) spawns gets a fresh hit effect
// built from the level's value, or a movement. The kinds that read the
// weapon, its owner or its position sit only on weapons; the others also
// serve emitters, which never cast them.

#include <array>

#include "weapons/WeaponBuff.h"

namespace game {

// The level's ratio shown in percent through keyName + "_info".
class OnHitRatioBuff : public WeaponBuff {
public:
    // Looked up on each call and not stored, so a changed level counts from the next spawn on;
    // objects already in flight keep the effect they were given.
    float GetRatio() const { return LevelValue(Ratios()); }
    // Scales for display only: a ratio of 0.35 is shown as 35. Kinds whose number is not a share
    // must override this.
    std::string GetInfo(const std::string& keyName) const override { return FormatInfo(keyName, GetRatio() * 100.f); }

protected:
    // Returned by reference, so an override must hand out a table that outlives the call.
    virtual const std::array<float, 3>& Ratios() const = 0;
};

class WeaponBuffAoeAfterCrit : public OnHitRatioBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;

protected:
    const std::array<float, 3>& Ratios() const override;
};

class WeaponBuffAutoTrack : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

// Has no table: the level itself is the effect's argument.
class WeaponBuffBulletPenetration : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffBulletRefraction : public WeaponBuff {
public:
    int GetCount() const { return LevelValue(kCounts); }
    void OnDamageEntitySpawn(DamageObject* dmg) override;
    std::string GetInfo(const std::string& keyName) const override { return FormatInfo(keyName, float(GetCount())); }

private:
    // The count doubles with each level, so level 3 gives 4, not 3.
    static constexpr std::array<int, 3> kCounts{1, 2, 4};
};

class WeaponBuffCooldownSkillWhenHit : public OnHitRatioBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
    // Seconds, not a percent.
    std::string GetInfo(const std::string& keyName) const override { return FormatInfo(keyName, GetRatio()); }

protected:
    const std::array<float, 3>& Ratios() const override;
};

// The fixed-amount form of the kind above. It stands outside OnHitRatioBuff because it has no
// table to look anything up in.
class WeaponBuffCooldownSkillWhenHit_Emy : public WeaponBuff {
public:
    explicit WeaponBuffCooldownSkillWhenHit_Emy(float value) : value(value) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    float value;
};

class WeaponBuffDOTBurn : public WeaponBuff {
public:
    // There is no default constructor, so a burn cannot be made without a tick value.
    explicit WeaponBuffDOTBurn(int tick) : tick(tick) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    int tick;
};

// Poison worth the level's share of the shot's damage over 3 ticks.
class WeaponBuffDOTPoison : public OnHitRatioBuff {
public:
    WeaponBuffDOTPoison() = default;
    // Level belongs to the base class, so it cannot stand in the initializer list and is set in
    // the body. The other constructors with a level do the same.
    WeaponBuffDOTPoison(bool isEffectOnlyCrit, int level) : isEffectOnlyCrit(isEffectOnlyCrit) { Level = level; }
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    // A poison buff made without arguments keeps true; the two-argument constructor can choose
    // otherwise.
    bool isEffectOnlyCrit = true;

protected:
    const std::array<float, 3>& Ratios() const override;
};

// Keeps no position of its own; the weapon's is read at each spawn, so a moving weapon gives each
// shot its own starting point.
class WeaponBuffDistanceAddDamageForce : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffDropCoinWhenHit : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffDropCoinWhenKill : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffEmitWhenHit : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffEnchantWhenHit : public OnHitRatioBuff {
public:
    WeaponBuffEnchantWhenHit() = default;
    WeaponBuffEnchantWhenHit(float duration, float coolDown, int level) : duration(duration), coolDown(coolDown) {
        Level = level;
    }
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    // Used as they stand by the default constructor; the level constructor replaces both.
    float duration = 5, coolDown = 5;

protected:
    const std::array<float, 3>& Ratios() const override;
};

class WeaponBuffFreeze : public WeaponBuff {
public:
    WeaponBuffFreeze(float slowPercent, float duration) : slowPercent(slowPercent), duration(duration) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    // No initializers here: the constructor is what gives them a value, which is why both are
    // required.
    float slowPercent, duration;
};

// Shield points equal to the level on a kill, with the given chance.
class WeaponBuffGetShieldWhenKill : public WeaponBuff {
public:
    WeaponBuffGetShieldWhenKill() = default;
    WeaponBuffGetShieldWhenKill(float probability, int level) : probability(probability) { Level = level; }
    int GetValue() const { return LevelValue(kPoints); }
    void OnDamageEntitySpawn(DamageObject* dmg) override;
    // Shows the points; the chance does not appear in the text.
    std::string GetInfo(const std::string& keyName) const override { return FormatInfo(keyName, float(GetValue())); }

    // One kill in twenty on average, at every level unless the constructor is given another
    // chance.
    float probability = 0.05f;

private:
    static constexpr std::array<int, 3> kPoints{1, 2, 3};
};

// Heals like WeaponBuffHealHpWhenKill, but the chance is fixed by the constructor and does not
// grow with the level.
class WeaponBuffHealHpAppleMan : public WeaponBuff {
public:
    WeaponBuffHealHpAppleMan(float probability, float value) : probability(probability), value(value) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    float probability, value;
};

// The ratio is the chance and value is the amount. The one-argument constructor changes the amount
// alone and leaves Level at the base's default.
class WeaponBuffHealHpWhenKill : public OnHitRatioBuff {
public:
    WeaponBuffHealHpWhenKill() = default;
    explicit WeaponBuffHealHpWhenKill(float value) : value(value) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    float value = 1;

protected:
    const std::array<float, 3>& Ratios() const override;
};

class WeaponBuffReboundBullet : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffSaveMoney : public WeaponBuff {
public:
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

class WeaponBuffSlowDown : public OnHitRatioBuff {
public:
    WeaponBuffSlowDown() = default;
    WeaponBuffSlowDown(float duration, int level) : duration(duration) { Level = level; }
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    // The level changes the ratio, not this time.
    float duration = 5;

protected:
    const std::array<float, 3>& Ratios() const override;
};

class WeaponBuffStunWhenHit : public OnHitRatioBuff {
public:
    WeaponBuffStunWhenHit() = default;
    WeaponBuffStunWhenHit(float duration, float coolDown, int level) : duration(duration), coolDown(coolDown) {
        Level = level;
    }
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    // With these defaults the cooldown is longer than the stun, 3 against 2.
    float duration = 2, coolDown = 3;

protected:
    const std::array<float, 3>& Ratios() const override;
};

// A stun whose chance comes from the constructor, so raising the level does nothing to it.
class WeaponBuffStunWhenHit_Normal : public WeaponBuff {
public:
    WeaponBuffStunWhenHit_Normal(float probability, float duration, float coolDown)
        : probability(probability), duration(duration), coolDown(coolDown) {}
    void OnDamageEntitySpawn(DamageObject* dmg) override;

    float probability, duration, coolDown;
};

// A random walk, host only: the guest's copy flies straight.
class BulletMovementRandomWeaponBuff : public WeaponBuff {
public:
    // Acts on Bullet objects alone and adds a component where the other kinds add an effect.
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

// A growing weave on every peer.
class BulletMovementSineWeaponBuff : public WeaponBuff {
public:
    // Goes through the client manager, unlike the random walk, which is added directly to the
    // local object.
    void OnDamageEntitySpawn(DamageObject* dmg) override;
};

}  // namespace game
