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

// A skill that acts around a point on behalf of a caster.
class SkillAround : public Skill {
public:
    SkillAround(engine::Vector3 position, float range) : position(position), range(range) {}
    engine::Vector3 position;
    float range = 0;
    using Skill::Cast;
};

// Ends every bullet of another side than the caster's within `range` of
// `position` (melee areas and explosions stay), and shows "FX_BulletCleanerM"
// at the caster's centre.
class SkillClearAroundBullet : public SkillAround {
public:
    using SkillAround::SkillAround;
    void Cast(CreatureObject& caster) override;
    using Skill::Cast;
};

// Halts every bullet of another side than the caster's within `range` for
// 3 s (then it speeds back up over 1 s, unless something else set its speed
// meanwhile), offers every enemy there BuffStop(3), and shows
// "FX_StopAround" on every peer at scale range / 8.
class SkillStopAround : public SkillAround {
public:
    using SkillAround::SkillAround;
    void Cast(CreatureObject& caster) override;
    using Skill::Cast;

    static constexpr float kStopSeconds = 3;
    static constexpr float kRecoverSeconds = 1;
    // The effect is drawn for a range of 8 at scale 1.
    static constexpr float kEffectRange = 8;
};

}  // namespace game
