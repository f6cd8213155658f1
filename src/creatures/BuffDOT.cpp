/*
 * Deals damage at intervals by sending hits through the holder's OnDamage and counting them up to
 * a limit. The base class keeps the clock and the counter, while the burn and poison kinds set the
 * element, interval and effect and change how the tick damage is found. A hit can end the holder
 * or the buff, so the holder is fetched through target again after it.
 */
#include "creatures/BuffDOT.h"

#include "creatures/BuffCreater.h"
#include "creatures/BuffImmune.h"
#include "creatures/CreatureObject.h"
#include "frame/GlobalConstant.h"

namespace game {

namespace {
const BuffConstructor<BuffDOT, float, int32_t> regDOT("BuffDOT");
const BuffConstructor<BuffDOTBurn, int32_t> regBurn("BuffDOTBurn");
const BuffConstructor<BuffDOTPoison, float, int32_t> regPoison("BuffDOTPoison");

// The tick count divides the poison merge: fewer than one builds nothing
// (the reader logs the refusal).
template <class Kind, class... A>
std::unique_ptr<Kind> MakeIfTicks(int32_t tick, A... a) {
    if (tick < 1) return nullptr;
    return std::make_unique<Kind>(a...);
}
}  // namespace

BuffDOT::BuffDOT(float tickDamage, int32_t tick) : tickDamage(tickDamage), tick(tick) { isUnique = true; }

std::unique_ptr<BuffDOT> BuffDOT::Make(float tickDamage, int32_t tick) {
    return MakeIfTicks<BuffDOT>(tick, tickDamage, tick);
}

void BuffDOT::Merge(Buff& sameBuff) {
    Buff::Merge(sameBuff);
    // Only the count restarts. tickTimer runs on, so a merge does not delay the next hit.
    tickCounter = 0;
}

void BuffDOT::Update(float time) {
    Buff::Update(time);
    tickTimer += time;
    // With 3 ticks of 2.5 s the hits fall at about 2.5, 5 and 7.5 s, and the third removes the
    // buff. A long frame gives a single hit, because the timer is then set to zero and not reduced
    // by the interval.
    if (tickCounter >= tick || tickTimer < tickDuration) return;
    OnTick();
    tickTimer = 0;
    // The tick may have killed the holder, which took the buff away.
    if (tickCounter >= tick)
        if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

bool BuffDOT::IsBuffValid(CreatureObject& creature) { return !creature.CanNotBeHurt(); }

void BuffDOT::BeforeKilled() {
    if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

void BuffDOT::OnTick() {
    CreatureObject* holder = target.get();
    if (!holder) return;
    DamageInfo hit;
    hit.ownerID = 0;
    hit.faction = Faction::Neutral;
    hit.damage = holder->GetFaction() == Faction::Player ? 1.0f : tickDamage;
    hit.category = DamageCategory::Unknown;
    hit.attribute = attribute;
    holder->OnDamage(hit);
    ++tickCounter;
}

BuffDOTBurn::BuffDOTBurn(int32_t tick) : BuffDOT(0, tick) {
    attribute = DamageAttribute::Fire;
    tickDuration = 2;
    fxName = std::string(GlobalConstant::KeyFXBurn);
}

std::unique_ptr<BuffDOTBurn> BuffDOTBurn::Make(int32_t tick) { return MakeIfTicks<BuffDOTBurn>(tick, tick); }

bool BuffDOTBurn::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    const float hpMax = creature.HpMax();
    // The constructor passes 0 because the holder's health is known only at the cast. With 600
    // maximum health a boss takes 10 a tick, a leader 24 and others 150; a creature that is both
    // boss and leader counts as a boss.
    if (creature.IsBoss()) tickDamage = hpMax / 60;
    else if (creature.IsLeader()) tickDamage = hpMax / 25;
    else tickDamage = hpMax * 0.25f;
    return true;
}

BuffDOTPoison::BuffDOTPoison(float tickDamage, int32_t tick) : BuffDOT(tickDamage, tick) {
    attribute = DamageAttribute::Poison;
    tickDuration = 3;
    fxName = std::string(GlobalConstant::KeyFXPoison);
}

std::unique_ptr<BuffDOTPoison> BuffDOTPoison::Make(float tickDamage, int32_t tick) {
    return MakeIfTicks<BuffDOTPoison>(tick, tickDamage, tick);
}

bool BuffDOTPoison::IsBuffValid(CreatureObject& creature) {
    return !creature.IsBuffExsit<BuffImmunePoison>() && BuffDOT::IsBuffValid(creature);
}

void BuffDOTPoison::Merge(Buff& sameBuff) {
    BuffDOT::Merge(sameBuff);
    auto* offered = dynamic_cast<BuffDOTPoison*>(&sameBuff);
    if (!offered) return;
    // Held 4 a tick for 6 ticks and offered 5 for 3 gives 5 + 4 * 6 / 3 = 13 a tick for 3 ticks:
    // 39 in all, the sum of 24 and 15. Hits already dealt are not deducted. This must come before
    // tick is overwritten, since it needs the held count.
    tickDamage = offered->tickDamage + tickDamage * float(tick) / float(offered->tick);
    tick = offered->tick;
}

}  // namespace game
