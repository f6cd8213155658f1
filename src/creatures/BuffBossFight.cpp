/*
 * Registers both kinds so that their names build from text without arguments. One buff connects to
 * the holder's damage signal when cast and takes itself off at the first call; the other uses the
 * cast as a trigger and then declines to be kept.
 */
#include "creatures/BuffBossFight.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "creatures/IBossWeakStatus.h"

namespace game {

namespace {
const BuffConstructor<BuffBossWithoutBeHurt> regBossWithoutBeHurt("BuffBossWithoutBeHurt");
const BuffConstructor<BuffBossWeak> regBossWeak("BuffBossWeak");
}  // namespace

bool BuffBossWithoutBeHurt::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    link_ = creature.OnBeDamage.Connect([this](DamageInfo info) { Remove(info); });
    return true;
}

void BuffBossWithoutBeHurt::OnRemoveInside() {
    // The connected callback captures this, so it has to be cut before the buff goes away. A
    // holder that no longer exists leaves nothing to disconnect from.
    if (CreatureObject* holder = target.get()) holder->OnBeDamage.Disconnect(link_);
    link_ = 0;
    Buff::OnRemoveInside();
}

void BuffBossWithoutBeHurt::Remove(DamageInfo) {
    // RemoveBuff keeps the buff alive for the length of its removal hooks.
    if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

BuffBossWeak::BuffBossWeak() { isUnique = true; }

bool BuffBossWeak::OnCast(CreatureObject& creature) {
    auto* weak = dynamic_cast<IBossWeakStatus*>(&creature);
    if (!weak || !Buff::OnCast(creature)) return false;
    boss = weak;
    weak->EnterWeakStatus();
    return false;
}

}  // namespace game
