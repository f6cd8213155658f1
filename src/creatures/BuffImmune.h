#pragma once
// Immunities and invulnerability. The three immunities are permanent and
// saved: area hits do nothing to a BuffImmuneAOE holder, and the poison and
// slowing kinds refuse holders of BuffImmunePoison and BuffImmuneSlow. The
// two invulnerabilities hold a key of the creature's damage-immunity switch:
// BuffCanNotBeHurt for its duration, BuffCantHurtStatue until the statue
// that gave it takes it back (each statue's buff has its own ID and key, so
// several stack and the creature stays immune until all are gone).

#include <string>

#include "creatures/Buff.h"

namespace game {

class BuffImmuneAOE : public ResidentBuff {
public:
    BuffImmuneAOE() { isUnique = true; }
    float OnDamage(DamageInfo dmgInfo) override;
};

class BuffImmunePoison : public ResidentBuff {
public:
    BuffImmunePoison() { isUnique = true; }
};

class BuffImmuneSlow : public ResidentBuff {
public:
    BuffImmuneSlow() { isUnique = true; }
};

class BuffCanNotBeHurt : public Buff {
public:
    explicit BuffCanNotBeHurt(float time) { duration = time; }

    // The key held on the creature while the buff is; empty before the cast.
    std::string key;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

class BuffCantHurtStatue : public Buff {
public:
    BuffCantHurtStatue();

    // "BuffCantHurtStatue" followed by the ID.
    std::string key;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

}  // namespace game
