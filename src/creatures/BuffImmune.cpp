/*
 * The area immunity acts in the damage hook, while the poison and slow kinds have no behaviour of
 * their own here and work by being present. The two invulnerability buffs set a key on the
 * creature when cast and clear the same key when removed, so each undoes only its own hold.
 */
#include "creatures/BuffImmune.h"

#include <limits>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"

namespace game {

namespace {
const BuffConstructor<BuffImmuneAOE> regImmuneAOE("BuffImmuneAOE");
const BuffConstructor<BuffImmunePoison> regImmunePoison("BuffImmunePoison");
const BuffConstructor<BuffImmuneSlow> regImmuneSlow("BuffImmuneSlow");
const BuffConstructor<BuffCanNotBeHurt, float> regCanNotBeHurt("BuffCanNotBeHurt");
const BuffConstructor<BuffCantHurtStatue> regCantHurtStatue("BuffCantHurtStatue");

int32_t RandomKeyNumber() {
    engine::World* w = engine::World::Current();
    return w ? w->random().Range(0, std::numeric_limits<int32_t>::max()) : 0;
}
}  // namespace

float BuffImmuneAOE::OnDamage(DamageInfo dmgInfo) {
    return dmgInfo.category == DamageCategory::AOE ? 0.0f : dmgInfo.damage;
}

bool BuffCanNotBeHurt::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    // The random number makes it unlikely that two of these buffs share a key, in which case the
    // first to end would clear the other's. Without a current world the number is 0.
    key = "BuffCanNotBeHurt" + std::to_string(RandomKeyNumber());
    creature.SetCanNotBeHurt(key);
    return true;
}

void BuffCanNotBeHurt::OnRemoveInside() {
    HideFX();
    // The key is empty until a cast succeeds, so a buff that was never cast clears nothing.
    if (CreatureObject* holder = target.get(); holder && !key.empty()) holder->SetCanBeHurt(key);
}

BuffCantHurtStatue::BuffCantHurtStatue() {
    // From the world's counter, so two statues' buffs never share an ID and merge.
    ID = NextResidentBuffId();
    key = "BuffCantHurtStatue" + std::to_string(ID);
    fxName = std::string(GlobalConstant::KeyFXEnemyShield);
}

bool BuffCantHurtStatue::OnCast(CreatureObject& creature) {
    // Buff::OnCast is not called here, so target is set directly; OnRemoveInside needs it to find
    // the creature.
    target = engine::MakeRef(&creature);
    ShowFX();
    creature.SetCanNotBeHurt(key);
    return true;
}

void BuffCantHurtStatue::OnRemoveInside() {
    HideFX();
    if (CreatureObject* holder = target.get()) holder->SetCanBeHurt(key);
}

}  // namespace game
