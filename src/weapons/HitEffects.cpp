/*
 * Implements what hits do beyond their damage: blasts, buffs, rewards to the attacker, and changes
 * to the bullet or swing itself. The effects act from three hooks: OnCast on the damage object,
 * OnDamageBefore, where damage can still be rewritten, and OnDamageAfter, where the result and a
 * kill can be read. The creature-buff effects write their settings into a text such as BuffStop(1)
 * and leave the building to AddCreatureBuff. Owners and weapons are held as references and looked
 * up at the hit, so an effect may outlast them.
 */
#include "weapons/HitEffects.h"

#include <cstdio>
#include <set>
#include <string>

#include "creatures/Buff.h"
#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "damage/AreaDamage.h"
#include "damage/Bullet.h"
#include "damage/DamageEmitter.h"
#include "damage/DamageObject.h"
#include "damage/MeleeDamage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IPlayerObject.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponBuffValueKinds.h"

namespace game {

namespace {
template <class T>
engine::Ref<T> RefTo(T* p) {
    // Lets the constructors take a null owner: MakeRef is called only with a real object, and null
    // becomes an empty reference.
    return p ? engine::MakeRef(p) : engine::Ref<T>();
}

// A decimal written so that the buff reader reads back the same float.
std::string Num(float v) {
    char text[32];
    // Nine significant digits are enough to tell any two 32-bit floats apart; 0.1f comes out as
    // 0.100000001, where fewer digits could read back as a neighbour.
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

bool Alive(const ICreature& c) { return c.IsAlive(); }

// One draw decides the chance of a timed effect: OnHit on any hit, OnCrit
// only on a critical one, OnKill never.
bool TimedChance(Effect::Timing timing, float probability, const DamageInfo& info) {
    // Drawn before the timing is looked at, so the call uses its random number even when this hit
    // cannot trigger the effect.
    const bool draw = EffectChance(probability);
    if (timing == Effect::Timing::OnHit) return draw;
    if (timing == Effect::Timing::OnCrit) return draw && info.isCrit;
    return false;
}
}  // namespace

bool EffectChance(float probability) {
    engine::World* world = engine::World::Current();
    return world && world->random().NextDouble() < double(probability);
}

void AddCreatureBuff(ICreature& target, const std::string& text, int id) {
    auto* creature = dynamic_cast<CreatureObject*>(&target);
    if (!creature) return;
    // The kind is what stands before the bracket: "BuffFreeze(0.5,2)" gives "BuffFreeze". A text
    // without a bracket is taken whole, as find then returns npos.
    const std::string name = text.substr(0, text.find('('));
    if (!BuffCreater::IsRegistered(name)) {
        // Hits come many a second: say it once per kind.
        static std::set<std::string, std::less<>> told;
        if (told.insert(name).second) engine::Log::Warning("Effect: no creature buff \"{}\" can be built; its hits add nothing", name);
        return;
    }
    std::unique_ptr<Buff> buff = BuffCreater::GetBuff<Buff>(text);
    if (!buff) return;
    buff->ID = id;
    creature->AddBuff(std::move(buff));
}

// --- area blast ---------------------------------------------------------------------------------

EffectAoeAfterCrit::EffectAoeAfterCrit(CreatureObject* owner, float damage) : owner(RefTo(owner)), damage(damage) {}

void EffectAoeAfterCrit::OnDamageAfter(DamageObject&, ICreature&, const DamageInfo& dmgInfo) {
    if (!dmgInfo.isCrit) return;
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->GetEntity(GlobalConstant::KeyAOEExplosion) : nullptr;
    auto* aoe = go ? go->GetComponent<AOEExplosion>() : nullptr;
    if (!aoe) return;
    // The owner may be gone by the time its hit lands; the blast then goes out with ID 0 and as
    // Neutral.
    CreatureObject* attacker = owner.get();
    go->transform().SetPosition(dmgInfo.position);
    aoe->Init(attacker ? attacker->ID() : 0, attacker ? attacker->GetFaction() : Faction::Neutral, damage, 2, 0, 2,
              {});
    aoe->Setup(1.5f);
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(std::string(GlobalConstant::KeyFXAoeAfterCrit), dmgInfo.position, engine::Quaternion{});
}

// --- bullets --------------------------------------------------------------------------------------

void EffectAutoTrack::OnCast(DamageObject& dmgSource) {
    if (!dynamic_cast<Bullet*>(&dmgSource)) return;
    if (IClientManager* client = IClientManager::Instance()) client->RpcAddTrackMove(&dmgSource.gameObject());
}

void EffectBulletPenetration::OnDamageAfter(DamageObject& dmgSource, ICreature&, const DamageInfo& dmgInfo) {
    auto* bullet = dynamic_cast<Bullet*>(&dmgSource);
    if (!bullet) return;
    // Level 3 turns on both flags at any hit, level 2 plain penetration at any hit, level 1 the
    // same only at a critical one; other levels do nothing. This effect never clears the flags, so
    // what one hit grants is still set after it.
    if (level == 3) {
        bullet->isPenetration = true;
        bullet->isPowerPenetration = true;
    } else if (level == 2 || (level == 1 && dmgInfo.isCrit)) {
        bullet->isPenetration = true;
    }
}

void EffectBulletRefraction::OnCast(DamageObject& dmgSource) {
    // Lasers that reflect have no damage object of their own yet; bullets do.
    if (auto* bullet = dynamic_cast<Bullet*>(&dmgSource)) bullet->remainRefractionTimes += value;
}

// --- attacker rewards ------------------------------------------------------------------------------

EffectCooldownSkillWhen::EffectCooldownSkillWhen(CreatureObject* creature, float value, Timing timing)
    : creature(RefTo(creature)), value(value), timing(timing) {}

void EffectCooldownSkillWhen::OnDamageAfter(DamageObject&, ICreature&, const DamageInfo&) {
    if (timing != Timing::OnHit) return;
    if (auto* player = dynamic_cast<IPlayerObject*>(creature.get())) player->UpdateItemCd(value, false);
}

EffectDropCoinWhen::EffectDropCoinWhen(CreatureObject* owner, int minCoin, int maxCoin, Timing timing)
    : owner(RefTo(owner)), minCoin(minCoin), maxCoin(maxCoin), timing(timing) {}

void EffectDropCoinWhen::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    if (dmgTarget.IsMinion()) return;
    engine::World* world = engine::World::Current();
    CreatureObject* attacker = owner.get();
    if (!world || !attacker) return;
    // The amount is drawn before it is known whether coins drop, so a hit that gives none still
    // advances the random sequence.
    const int amount = world->random().Range(minCoin, maxCoin);
    const bool drops = timing == Timing::OnHit || (timing == Timing::OnKill && !Alive(dmgTarget));
    if (!drops) return;
    CoinDropEvent e(amount, attacker->transform().position());
    EventDispatcher::Instance().Raise(e);
}

EffectGetShieldWhenKill::EffectGetShieldWhenKill(CreatureObject* creatrue, float probability, int value)
    : creatrue(RefTo(creatrue)), probability(probability), value(value) {}

void EffectGetShieldWhenKill::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    // The order saves the draw for kills: a target still alive ends the test before EffectChance
    // runs.
    if (Alive(dmgTarget) || !EffectChance(probability)) return;
    CreatureObject* attacker = creatrue.get();
    if (!attacker) return;
    attacker->HealShield(float(value));
    attacker->RpcAttachFollowFX("FX_GetShield");
}

EffectHealHpWhenKill::EffectHealHpWhenKill(Weapon* weapon, float probability, float value)
    : weapon(RefTo(weapon)), probability(probability), value(value) {}

void EffectHealHpWhenKill::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    if (Alive(dmgTarget) || !EffectChance(probability)) return;
    Weapon* w = weapon.get();
    // The holder is looked up at the kill, so whoever has the weapon then is healed; a weapon
    // without a holder heals no one.
    IWeaponHolder* holder = w ? w->owner.get() : nullptr;
    auto* healed = holder ? holder->HolderObject().GetComponent<CreatureObject>() : nullptr;
    if (!healed) return;
    healed->HealHp(value);
    healed->RpcAttachFollowFX("FX_Healing");
}

// --- measuring ---------------------------------------------------------------------------------------

void EffectDebug::OnDamageBefore(DamageObject&, ICreature&) {
    // Counted here, while the sums are gathered in OnDamageAfter; a hit that never reaches the
    // second hook raises only hitCount.
    if (buff) ++buff->hitCount;
}

void EffectDebug::OnDamageAfter(DamageObject&, ICreature&, const DamageInfo& dmgInfo) {
    if (!buff) return;
    buff->allDamage += dmgInfo.damage;
    buff->minDamage = std::min(buff->minDamage, dmgInfo.damage);
    buff->maxDamage = std::max(buff->maxDamage, dmgInfo.damage);
    if (dmgInfo.isCrit) {
        ++buff->critCount;
        buff->critDamage += dmgInfo.damage;
    }
}

// --- damage rewrites -----------------------------------------------------------------------------------

float EffectDistanceAddDamageForce::Factor(float distance) {
    // Full strength is never reached: up to distance 1 the factor is 0.9, at 2 it is 0.4, at 5 it
    // is 0.1, and beyond 10 the outer max holds it at 0. The inner max also keeps a zero distance
    // from dividing by zero.
    return std::max(0.f, 1.f / std::max(1.f, distance) - 0.1f);
}

// Measures from sourcePos in x and y only. For one bullet, damage 10 falls to 4 at a target 2 away
// and then to 0.4 at a next one 5 away.
void EffectDistanceAddDamageForce::OnDamageBefore(DamageObject& dmgSource, ICreature& dmgTarget) {
    auto* creature = dynamic_cast<CreatureObject*>(&dmgTarget);
    if (!creature) return;
    const engine::Vector3 at = creature->transform().position();
    const float distance = engine::Vector2::Distance({at.x, at.y}, {sourcePos.x, sourcePos.y});
    const float factor = Factor(distance);
    // The damage keeps the cut, so a bullet passing on compounds it.
    dmgSource.damage *= factor;
    dmgSource.forceVector = dmgSource.forceVector * factor;
}

// --- creature buffs --------------------------------------------------------------------------------------

void EffectDOTBurn::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    AddCreatureBuff(dmgTarget, "BuffDOTBurn(" + std::to_string(tick) + ")", ID);
}

void EffectDOTPoison::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo& dmgInfo) {
    if (isEffectOnlyCrit && !dmgInfo.isCrit) return;
    // The argument order is part of the buff's text format: tickDamage 1.5 and tick 3 give
    // "BuffDOTPoison(1.5,3)".
    AddCreatureBuff(dmgTarget, "BuffDOTPoison(" + Num(tickDamage) + "," + std::to_string(tick) + ")", ID);
}

void EffectEnchantWhen::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo& dmgInfo) {
    if (TimedChance(timing, probability, dmgInfo))
        AddCreatureBuff(dmgTarget, "BuffEnchant(" + Num(duration) + "," + Num(coolDown) + ")");
}

void EffectFreeze::OnDamageBefore(DamageObject&, ICreature& dmgTarget) {
    // Added in the before hook, so the target already carries it when this hit's damage follows.
    AddCreatureBuff(dmgTarget, "BuffFreeze(" + Num(slowDownRatio) + "," + Num(duration) + ")");
}

void EffectSaveMoney::OnDamageBefore(DamageObject&, ICreature& dmgTarget) {
    AddCreatureBuff(dmgTarget, "BuffSaveMoney(1)");
}

void EffectSlowDown::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    if (!Alive(dmgTarget) || !EffectChance(probability)) return;
    AddCreatureBuff(dmgTarget, "BuffSlowDown(" + Num(duration) + ")", ID);
}

void EffectStop::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo&) {
    AddCreatureBuff(dmgTarget, "BuffStop(" + Num(duration) + ")");
}

void EffectStunWhen::OnDamageAfter(DamageObject&, ICreature& dmgTarget, const DamageInfo& dmgInfo) {
    // Dead targets leave before TimedChance, so they cost no random draw; EffectEnchantWhen has no
    // such check and can act on a killing hit.
    if (!Alive(dmgTarget)) return;
    if (TimedChance(timing, probability, dmgInfo))
        AddCreatureBuff(dmgTarget, "BuffStun(" + Num(duration) + "," + Num(coolDown) + ")");
}

// --- swings and emitters ------------------------------------------------------------------------------------

void EffectReboundBullet::OnCast(DamageObject& dmgSource) {
    auto* melee = dynamic_cast<MeleeDamage*>(&dmgSource);
    // Only ever raises the level, so of two effects with levels 1 and 2 the swing ends at 2 in
    // either order.
    if (melee && melee->ReboundBulletLevel() < level) melee->SetReboundBulletLevel(level);
}

void EffectEmitWhenHit::OnDamageAfter(DamageObject& dmgSource, ICreature&, const DamageInfo&) {
    auto* emitter = dmgSource.gameObject().GetComponentInChildren<DamageEmitter>();
    if (!emitter) return;
    // The emitter must have the source's ID and faction before it fires, so Init comes ahead of
    // Emit. The shot goes along the source's own right, whichever way it is turned.
    emitter->Init(dmgSource.ID(), dmgSource.GetFaction());
    const engine::Vector3 right = dmgSource.transform().right();
    emitter->Emit(engine::Vector2{right.x, right.y});
}

}  // namespace game
