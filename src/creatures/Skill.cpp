#include "creatures/Skill.h"

#include "creatures/CreatureObject.h"
#include "frame/GlobalConstant.h"

namespace game {

SkillHealHp::SkillHealHp(float value, CreatureObject* t) : healValue(value), target(engine::MakeRef(t)) {}

void SkillHealHp::Cast() {
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealHp(healValue);
    c->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXHeal));
}

SkillHealShield::SkillHealShield(CreatureObject* t) : target(engine::MakeRef(t)) {}

void SkillHealShield::Cast() {
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealShield(1);
    c->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXGetShield));
}

}  // namespace game
