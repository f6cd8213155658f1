/*
 * Switches a creature's side in OnCast and puts it back through Restore. The flag hadHeal keeps
 * that to one run, whether the effect time ends, the buff is removed or the holder is about to
 * die. The buff stays held after its effect has ended, because its duration also covers the
 * cool-down.
 */
#include "creatures/BuffEnchant.h"

#include <vector>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "creatures/DamagePorts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

namespace game {

namespace {
const BuffConstructor<BuffEnchant, float, float> regEnchant("BuffEnchant");

// The side of every emitter and damage object the creature carries.
void SetChildrenFaction(CreatureObject& creature, Faction faction) {
    std::vector<IFactionChangeable*> parts;
    creature.gameObject().GetComponentsInChildren(parts, true);
    for (IFactionChangeable* p : parts) p->SetFaction(faction);
}
}  // namespace

BuffEnchant::BuffEnchant(float effectTime, float coolDown) : effectDuration(effectTime) {
    isUnique = true;
    // BuffEnchant(5, 10) works for 5 s and is held for 15; the last 10 s only keep a new one from
    // taking hold.
    duration = effectTime + coolDown;
    fxName = "FX_Enchant";
}

bool BuffEnchant::IsBuffValid(CreatureObject& creature) {
    return !creature.IsIgnoreForceBuff() && !creature.CanNotBeHurt();
}

bool BuffEnchant::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    originalFaction = creature.GetFaction();
    creature.SetFaction(Faction::Neutral);
    preLayer = creature.gameObject().layer();
    // The old layer is saved first, for Restore. A negative index means the name is not defined,
    // and the creature then stays on its own layer.
    if (const int neutral = engine::Layers::NameToLayer("Neutral"); neutral >= 0) creature.gameObject().SetLayer(neutral);
    creature.targetLayerMask = engine::Layers::GetMask({"Enemy", "Neutral"});
    creature.target.reset();
    SetChildrenFaction(creature, Faction::Neutral);
    return true;
}

void BuffEnchant::Merge(Buff&) {}

void BuffEnchant::Update(float time) {
    Buff::Update(time);
    if (!target) return;  // the time was up and the buff is gone
    if (durationTimer > effectDuration && !hadHeal) Restore();
}

void BuffEnchant::Restore() {
    hadHeal = true;
    if (CreatureObject* holder = target.get()) {
        holder->SetFaction(originalFaction);
        holder->gameObject().SetLayer(preLayer);
        // Unlike the faction and the layer, the mask is not saved at the cast but set to the one
        // an enemy uses. The target is cleared as well, so one picked while enchanted is not
        // pursued further.
        holder->targetLayerMask = engine::Layers::GetMask({"Player", "Neutral"});
        holder->target.reset();
        SetChildrenFaction(*holder, originalFaction);
    }
    HideFX();
}

void BuffEnchant::OnRemoveInside() {
    HideFX();
    if (!hadHeal) Restore();
}

void BuffEnchant::BeforeKilled() {
    HideFX();
    if (!hadHeal) Restore();
}

}  // namespace game
