#pragma once
// One-shot effects: built with their parameters, cast once on the host and
// forgotten. What they change reaches the guest through the creature's
// health and shield and through effects shown on every peer.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CreatureObject;

class Skill {
public:
    virtual ~Skill() = default;
    // Kinds that act on a target they were given.
    virtual void Cast() {}
    // Kinds that act on behalf of a caster.
    virtual void Cast(CreatureObject& /*caster*/) {}
};

// Heals the target by `healValue`, capped at its maximum, and shows "FX_Healing".
class SkillHealHp : public Skill {
public:
    SkillHealHp(float value, CreatureObject* target);
    float healValue = 0;
    engine::Ref<CreatureObject> target;
    void Cast() override;
    using Skill::Cast;
};

// One shield point for the target, capped at its maximum, and "FX_GetShield".
class SkillHealShield : public Skill {
public:
    explicit SkillHealShield(CreatureObject* target);
    engine::Ref<CreatureObject> target;
    void Cast() override;
    using Skill::Cast;
};

}  // namespace game
