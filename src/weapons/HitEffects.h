#pragma once
// The hit effects weapon buffs, emitters and weapons attach to their damage
// objects. An effect holds only its settings, never per-hit state, so one
// object may serve many damage objects. Every hook runs on the host.

#include "damage/Effect.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CreatureObject;
class DebugWeaponBuff;
class IPlayerObject;
class Weapon;

// An area blast at the hit of each critical hit.
class EffectAoeAfterCrit : public Effect {
public:
    EffectAoeAfterCrit(CreatureObject* owner, float damage);
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    engine::Ref<CreatureObject> owner;
    float damage;
};

// Bullets home (every peer gets the homing movement).
class EffectAutoTrack : public Effect {
public:
    void OnCast(DamageObject& dmgSource) override;
};

// Bullets pass creatures: level 1 those hit critically, 2 every one, 3
// everything without shrinking.
class EffectBulletPenetration : public Effect {
public:
    explicit EffectBulletPenetration(int level) : level(level) {}
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    int level;
};

// More wall bounces for a bullet.
class EffectBulletRefraction : public Effect {
public:
    explicit EffectBulletRefraction(int value) : value(value) {}
    void OnCast(DamageObject& dmgSource) override;

    int value;
};

// Seconds of active-item charge for the attacking player, per hit.
class EffectCooldownSkillWhen : public Effect {
public:
    EffectCooldownSkillWhen(CreatureObject* creature, float value, Timing timing);
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    engine::Ref<CreatureObject> creature;
    float value;
    Timing timing;
};

// Counts hits and damage into a measuring buff.
class EffectDebug : public Effect {
public:
    explicit EffectDebug(DebugWeaponBuff* buff) : buff(buff) {}
    void OnDamageBefore(DamageObject& dmgSource, ICreature& dmgTarget) override;
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    DebugWeaponBuff* buff;  // a measuring buff outlives the weapon's shots in the tools that use it
};

// Damage and push fall off with the distance from where the shot began.
class EffectDistanceAddDamageForce : public Effect {
public:
    explicit EffectDistanceAddDamageForce(engine::Vector3 sourcePos) : sourcePos(sourcePos) {}
    // max(0, 1 / max(1, distance) - 0.1).
    static float Factor(float distance);
    void OnDamageBefore(DamageObject& dmgSource, ICreature& dmgTarget) override;

    engine::Vector3 sourcePos;
};

class EffectDOTBurn : public Effect {
public:
    EffectDOTBurn(int id, int tick) : tick(tick) { ID = id; }
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    int tick;
};

class EffectDOTPoison : public Effect {
public:
    EffectDOTPoison(int id, bool isEffectOnlyCrit, float tickDamage, int tick)
        : isEffectOnlyCrit(isEffectOnlyCrit), tickDamage(tickDamage), tick(tick) {
        ID = id;
    }
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    bool isEffectOnlyCrit;
    float tickDamage;
    int tick;
};

// Coins at the attacker, on a hit or on a kill; never for a minion.
class EffectDropCoinWhen : public Effect {
public:
    EffectDropCoinWhen(CreatureObject* owner, int minCoin, int maxCoin, Timing timing);
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    engine::Ref<CreatureObject> owner;
    int minCoin, maxCoin;
    Timing timing;
};

// The damage object's own emitter fires once from the hit.
class EffectEmitWhenHit : public Effect {
public:
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;
};

class EffectEnchantWhen : public Effect {
public:
    EffectEnchantWhen(float probability, float duration, float coolDown, Timing timing)
        : probability(probability), duration(duration), coolDown(coolDown), timing(timing) {}
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    float probability, duration, coolDown;
    Timing timing;
};

// Before the damage, so it holds even when the hit then deals nothing.
class EffectFreeze : public Effect {
public:
    EffectFreeze(float slowDownRatio, float duration) : slowDownRatio(slowDownRatio), duration(duration) {}
    void OnDamageBefore(DamageObject& dmgSource, ICreature& dmgTarget) override;

    float slowDownRatio, duration;
};

class EffectGetShieldWhenKill : public Effect {
public:
    EffectGetShieldWhenKill(CreatureObject* creatrue, float probability, int value);
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    engine::Ref<CreatureObject> creatrue;
    float probability;
    int value;
};

// Heals whoever holds the weapon at the moment of the kill.
class EffectHealHpWhenKill : public Effect {
public:
    EffectHealHpWhenKill(Weapon* weapon, float probability, float value);
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    engine::Ref<Weapon> weapon;
    float probability, value;
};

// Melee swings reflect bullets at least at this level.
class EffectReboundBullet : public Effect {
public:
    explicit EffectReboundBullet(int level) : level(level) {}
    void OnCast(DamageObject& dmgSource) override;

    int level;
};

// The creature keeps one coin per hit and drops them when it dies.
class EffectSaveMoney : public Effect {
public:
    void OnDamageBefore(DamageObject& dmgSource, ICreature& dmgTarget) override;
};

class EffectSlowDown : public Effect {
public:
    EffectSlowDown(int id, float duration) : EffectSlowDown(id, 1.f, duration) {}
    EffectSlowDown(int id, float probability, float duration) : probability(probability), duration(duration) {
        ID = id;
    }
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    float probability, duration;
};

class EffectStop : public Effect {
public:
    explicit EffectStop(float duration) : duration(duration) {}
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    float duration;
};

class EffectStunWhen : public Effect {
public:
    EffectStunWhen(float probability, float duration, float coolDown, Timing timing)
        : probability(probability), duration(duration), coolDown(coolDown), timing(timing) {}
    void OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo& dmgInfo) override;

    float probability, duration, coolDown;
    Timing timing;
};

// Whether one draw in [0, 1) from the world's random source is below p.
bool EffectChance(float probability);
// Adds the creature buff of that text form with the buff ID; a kind not
// (yet) registered is logged once and skipped.
void AddCreatureBuff(ICreature& target, const std::string& text, int id = 0);

}  // namespace game
