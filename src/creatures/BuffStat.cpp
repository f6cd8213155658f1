/*
 * Implements the lasting bonuses as pairs: OnCast lets the base accept the holder first and only
 * then adds its amount, and OnRemoveInside takes the same amount off the value as it stands at
 * that time. Working by sums instead of saved old values lets several instances overlap. Two kinds
 * change nothing on cast and act in OnHurt instead, one through a replaceable hook and one by a
 * physics query for enemies.
 */
#include "creatures/BuffStat.h"

#include "creatures/Skill.h"

#include <string>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "creatures/Skill.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "frame/GameManager.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/IPlayerObject.h"

namespace game {
namespace {
// Kinds registered twice under one name can be built without an argument, which keeps the default
// amount from the header, or with one float.
const BuffConstructor<BuffHpUp> regHpUp("BuffHpUp");
const BuffConstructor<BuffHpUp, float> regHpUpValue("BuffHpUp");
const BuffConstructor<BuffSpeedUp> regSpeedUp("BuffSpeedUp");
const BuffConstructor<BuffSpeedUp, float> regSpeedUpValue("BuffSpeedUp");
const BuffConstructor<BuffEnergyUp> regEnergyUp("BuffEnergyUp");
const BuffConstructor<BuffEnergyUp, float> regEnergyUpValue("BuffEnergyUp");
const BuffConstructor<BuffEnergyBoost> regEnergyBoost("BuffEnergyBoost");
const BuffConstructor<BuffEnergyBoost, float> regEnergyBoostValue("BuffEnergyBoost");
const BuffConstructor<BuffAddItemCDSpeed, float> regItemCDSpeed("BuffAddItemCDSpeed");
const BuffConstructor<BuffAddItemCount, int32_t> regItemCount("BuffAddItemCount");
const BuffConstructor<BuffLootMoreMoney> regLootMoreMoney("BuffLootMoreMoney");
const BuffConstructor<BuffMagnetMoney> regMagnetMoney("BuffMagnetMoney");
const BuffConstructor<BuffHurtClearBullet> regHurtClearBullet("BuffHurtClearBullet");
const BuffConstructor<BuffHurtStunEnemy> regHurtStunEnemy("BuffHurtStunEnemy");
}  // namespace

// --- health and speed ----------------------------------------------------------------

bool BuffHpUp::OnCast(CreatureObject& creature) {
    if (!ResidentBuff::OnCast(creature)) return false;
    creature.MaxHPChange(upValue);
    return true;
}

void BuffHpUp::OnRemoveInside() {
    ResidentBuff::OnRemoveInside();
    if (CreatureObject* holder = target.get()) holder->MaxHPChange(-upValue);
}

bool BuffSpeedUp::OnCast(CreatureObject& creature) {
    if (!ResidentBuff::OnCast(creature)) return false;
    // A flat amount on the base value, not a percent: two buffs of 1.5 add 3.
    creature.moveSpeedInitial += upValue;
    return true;
}

void BuffSpeedUp::OnRemoveInside() {
    ResidentBuff::OnRemoveInside();
    if (CreatureObject* holder = target.get()) holder->moveSpeedInitial -= upValue;
}

// --- player values -------------------------------------------------------------------

bool PlayerStatBuff::IsBuffValid(CreatureObject& creature) { return dynamic_cast<IPlayerObject*>(&creature) != nullptr; }

// Null when the target is gone or is no player. The casts below use it unchecked, relying on the
// base OnCast to have set the target and refused non-players; the removals test it.
IPlayerObject* PlayerStatBuff::Player() const { return dynamic_cast<IPlayerObject*>(target.get()); }

bool BuffEnergyUp::OnCast(CreatureObject& creature) {
    if (!PlayerStatBuff::OnCast(creature)) return false;
    Player()->EnergyChange(upValue);
    return true;
}

void BuffEnergyUp::OnRemoveInside() {
    PlayerStatBuff::OnRemoveInside();
    if (IPlayerObject* p = Player()) p->EnergyChange(-upValue);
}

bool BuffEnergyBoost::OnCast(CreatureObject& creature) {
    if (!PlayerStatBuff::OnCast(creature)) return false;
    IPlayerObject* p = Player();
    // Reads the present multiplier, so boosts stack: from 1, two boosts of 2 give 5, and removing
    // one leaves 3.
    p->SetEnergyHealRateMultiple(p->EnergyHealRateMultiple() + boostValue);
    return true;
}

void BuffEnergyBoost::OnRemoveInside() {
    PlayerStatBuff::OnRemoveInside();
    if (IPlayerObject* p = Player()) p->SetEnergyHealRateMultiple(p->EnergyHealRateMultiple() - boostValue);
}

bool BuffAddItemCDSpeed::OnCast(CreatureObject& creature) {
    if (!PlayerStatBuff::OnCast(creature)) return false;
    Player()->ChangeItemCDSpeed(upValue);
    return true;
}

void BuffAddItemCDSpeed::OnRemoveInside() {
    PlayerStatBuff::OnRemoveInside();
    if (IPlayerObject* p = Player()) p->ChangeItemCDSpeed(-upValue);
}

bool BuffAddItemCount::OnCast(CreatureObject& creature) {
    if (!PlayerStatBuff::OnCast(creature)) return false;
    IPlayerObject* p = Player();
    // Remembers whether there was an item to enlarge. Without one the buff is still held but has
    // no effect, even if an item is picked up later.
    applied_ = p->HasActiveItem();
    if (applied_) p->SetActiveItemCountMax(p->ActiveItemCountMax() + count);
    return true;
}

void BuffAddItemCount::OnRemoveInside() {
    PlayerStatBuff::OnRemoveInside();
    IPlayerObject* p = Player();
    // A count of 1 raises a maximum of 2 to 3 and here brings it back to 2; with no item held now,
    // nothing is taken.
    if (applied_ && p && p->HasActiveItem()) p->SetActiveItemCountMax(p->ActiveItemCountMax() - count);
    applied_ = false;
}

bool BuffLootMoreMoney::OnCast(CreatureObject& creature) {
    if (!ResidentBuff::OnCast(creature)) return false;
    // The ratio goes to the loot service, not to the holder, so no player is needed here. Without
    // the service the cast still succeeds and applied_ stays false, so removal subtracts nothing.
    if (auto* loot = GameManager::GetManager<ILootManager>()) {
        loot->SetUpgradeMoney(loot->GetUpgradeMoney() + moneyRatio);
        applied_ = true;
    }
    return true;
}

void BuffLootMoreMoney::OnRemoveInside() {
    ResidentBuff::OnRemoveInside();
    if (!applied_) return;
    applied_ = false;
    if (auto* loot = GameManager::GetManager<ILootManager>()) loot->SetUpgradeMoney(loot->GetUpgradeMoney() - moneyRatio);
}

bool BuffMagnetMoney::OnCast(CreatureObject& creature) {
    if (!PlayerStatBuff::OnCast(creature)) return false;
    Player()->ChangeMagnetCoinRange(changeValue);
    return true;
}

void BuffMagnetMoney::OnRemoveInside() {
    PlayerStatBuff::OnRemoveInside();
    if (IPlayerObject* p = Player()) p->ChangeMagnetCoinRange(-changeValue);
}

// --- reactions to a hurt -------------------------------------------------------------

BuffHurtClearBullet::ClearAround& BuffHurtClearBullet::ClearAroundHook() {
    // Created on the first call and shared by all holders; the returned reference lets a caller
    // replace it. An empty function put here turns the reaction off.
    static ClearAround hook = [](CreatureObject& caster, engine::Vector3 position, float range) {
        SkillClearAroundBullet(position, range).Cast(caster);
    };
    return hook;
}

void BuffHurtClearBullet::OnHurt(DamageInfo) {
    CreatureObject* holder = target.get();
    if (!holder || !ClearAroundHook()) return;
    ClearAroundHook()(*holder, holder->transform().position(), kRange);
}

void BuffHurtStunEnemy::OnHurt(DamageInfo) {
    CreatureObject* holder = target.get();
    if (!holder) return;
    const engine::Vector3 at = holder->transform().position();
    const engine::QueryFilter enemies{engine::Layers::GetMask({"Enemy"}), engine::Triggers::Include};
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, kRange, enemies)) {
        // The collider may sit on a child object, so the creature is looked for upward.
        auto* creature = c->gameObject().GetComponentInParent<CreatureObject>();
        if (!creature) continue;
        // A fresh stun for each collider, because ownership of it is handed on in AddBuff.
        std::unique_ptr<Buff> stun = BuffCreater::GetBuff<Buff>(stunText);
        // The same text is read for each collider, so the loop ends here instead of failing again.
        if (!stun) break;  // logged by the reader
        creature->AddBuff(std::shared_ptr<Buff>(std::move(stun)));
    }
    PoolManager* pool = PoolManager::SharedInstance();
    // Shown even when no enemy was in range; without a pool or an entity from it, the effect is
    // left out.
    if (engine::GameObject* fx = pool ? pool->GetEntity(kFX) : nullptr) fx->transform().SetPosition(at);
}

}  // namespace game
