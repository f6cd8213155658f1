#include "creatures/Skill.h"

#include "creatures/CreatureObject.h"

namespace game {

SkillHealHp::SkillHealHp(float value, CreatureObject* t) : healValue(value), target(engine::MakeRef(t)) {}

void SkillHealHp::Cast() {
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealHp(healValue);
    c->RpcAttachFollowFX("FX_Healing");
}

SkillHealShield::SkillHealShield(CreatureObject* t) : target(engine::MakeRef(t)) {}

void SkillHealShield::Cast() {
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealShield(1);
    c->RpcAttachFollowFX("FX_GetShield");
}

}  // namespace game
