/*
 * Registers the on-hit weapon buffs under string keys and gives each one its spawn hook.
 * OnDamageEntitySpawn runs for a freshly spawned damage object and attaches a newly built hit
 * effect to it, or arranges a movement for it. The numbers come from the level, through the Ratios
 * tables, or from fields that a constructor filled. The hooks reach the weapon through weapon_,
 * which is null when an emitter holds the buff, so the holder's ID and creature go through two
 * helpers that accept a null weapon. No value of the weapon is written here, so these kinds have
 * no change to take back on removal.
 */
#include "weapons/WeaponBuffOnHit.h"

#include <memory>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "damage/BulletMovements.h"
#include "damage/DamageObject.h"
#include "engine/core/GameObject.h"
#include "frame/ports/IClientManager.h"
#include "weapons/HitEffects.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/Weapon.h"

namespace game {

namespace {
// The types after the class name are the argument list of one of its constructors; with none
// listed, the default constructor is meant. The string is a key of its own, so renaming a class
// does not rename the key.
BuffConstructor<WeaponBuffAoeAfterCrit> regAoe("WeaponBuffAoeAfterCrit");
BuffConstructor<WeaponBuffAutoTrack> regTrack("WeaponBuffAutoTrack");
BuffConstructor<WeaponBuffBulletPenetration> regPenetration("WeaponBuffBulletPenetration");
BuffConstructor<WeaponBuffBulletRefraction> regRefraction("WeaponBuffBulletRefraction");
BuffConstructor<WeaponBuffCooldownSkillWhenHit> regCooldown("WeaponBuffCooldownSkillWhenHit");
BuffConstructor<WeaponBuffCooldownSkillWhenHit_Emy, float> regCooldownEmy("WeaponBuffCooldownSkillWhenHit_Emy");
BuffConstructor<WeaponBuffDOTBurn, int> regBurn("WeaponBuffDOTBurn");
BuffConstructor<WeaponBuffDOTPoison> regPoison("WeaponBuffDOTPoison");
// Shares its key with the entry above; only the argument list tells the two apart. This one sets
// the crit flag and the level, the other leaves both at their defaults.
BuffConstructor<WeaponBuffDOTPoison, bool, int> regPoisonLevel("WeaponBuffDOTPoison");
BuffConstructor<WeaponBuffDistanceAddDamageForce> regDistance("WeaponBuffDistanceAddDamageForce");
BuffConstructor<WeaponBuffDropCoinWhenHit> regCoinHit("WeaponBuffDropCoinWhenHit");
BuffConstructor<WeaponBuffDropCoinWhenKill> regCoinKill("WeaponBuffDropCoinWhenKill");
BuffConstructor<WeaponBuffEmitWhenHit> regEmit("WeaponBuffEmitWhenHit");
BuffConstructor<WeaponBuffEnchantWhenHit> regEnchant("WeaponBuffEnchantWhenHit");
BuffConstructor<WeaponBuffEnchantWhenHit, float, float, int> regEnchantLevel("WeaponBuffEnchantWhenHit");
BuffConstructor<WeaponBuffFreeze, float, float> regFreeze("WeaponBuffFreeze");
BuffConstructor<WeaponBuffGetShieldWhenKill> regShield("WeaponBuffGetShieldWhenKill");
BuffConstructor<WeaponBuffGetShieldWhenKill, float, int> regShieldLevel("WeaponBuffGetShieldWhenKill");
BuffConstructor<WeaponBuffHealHpAppleMan, float, float> regAppleMan("WeaponBuffHealHpAppleMan");
BuffConstructor<WeaponBuffHealHpWhenKill> regHeal("WeaponBuffHealHpWhenKill");
BuffConstructor<WeaponBuffHealHpWhenKill, float> regHealValue("WeaponBuffHealHpWhenKill");
BuffConstructor<WeaponBuffReboundBullet> regRebound("WeaponBuffReboundBullet");
BuffConstructor<WeaponBuffSaveMoney> regSaveMoney("WeaponBuffSaveMoney");
BuffConstructor<WeaponBuffSlowDown> regSlow("WeaponBuffSlowDown");
BuffConstructor<WeaponBuffSlowDown, float, int> regSlowLevel("WeaponBuffSlowDown");
BuffConstructor<WeaponBuffStunWhenHit> regStun("WeaponBuffStunWhenHit");
BuffConstructor<WeaponBuffStunWhenHit, float, float, int> regStunLevel("WeaponBuffStunWhenHit");
BuffConstructor<WeaponBuffStunWhenHit_Normal, float, float, float> regStunNormal("WeaponBuffStunWhenHit_Normal");
BuffConstructor<BulletMovementRandomWeaponBuff> regRandomMove("BulletMovementRandomWeaponBuff");
BuffConstructor<BulletMovementSineWeaponBuff> regSineMove("BulletMovementSineWeaponBuff");

// The weapon's holder ID; 0 for a buff an emitter holds.
int OwnerID(const Weapon* w) { return w ? w->ownerID : 0; }
// The weapon's holder as a creature at the moment of the spawn, if any.
CreatureObject* HolderCreature(const Weapon* w) {
    // Null can come from a missing weapon or a weapon nobody holds; both end in a null creature,
    // not in a crash here. The holder is looked up anew for each spawn, so a weapon that changed
    // hands credits its present holder.
    IWeaponHolder* holder = w ? w->owner.get() : nullptr;
    return holder ? holder->HolderObject().GetComponent<CreatureObject>() : nullptr;
}
}  // namespace

// --- needs a weapon ---------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAoeAfterCrit::Ratios() const {
    // Static because the table is returned by reference: an ordinary local array would be gone
    // when the caller reads it. The same holds for the other Ratios tables.
    static constexpr std::array<float, 3> t{0.2f, 0.5f, 1.0f};
    return t;
}
void WeaponBuffAoeAfterCrit::OnDamageEntitySpawn(DamageObject* dmg) {
    // The amount is fixed at the spawn from the damage the object has then. At level 2 with 8
    // damage it is 0.5 * 8 = 4, and a later change to the object's damage does not alter it.
    if (dmg) dmg->AddEffect(std::make_shared<EffectAoeAfterCrit>(HolderCreature(weapon_), GetRatio() * dmg->damage));
}

const std::array<float, 3>& WeaponBuffCooldownSkillWhenHit::Ratios() const {
    // These are seconds, unlike the shares and chances in the other tables.
    static constexpr std::array<float, 3> t{0.1f, 0.2f, 0.4f};
    return t;
}
void WeaponBuffCooldownSkillWhenHit::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectCooldownSkillWhen>(HolderCreature(weapon_), GetRatio(), Effect::Timing::OnHit));
}

void WeaponBuffCooldownSkillWhenHit_Emy::OnDamageEntitySpawn(DamageObject* dmg) {
    // Same effect as the kind above, but with the constructor's value in place of the table's, so
    // the level has no influence on it.
    if (dmg) dmg->AddEffect(std::make_shared<EffectCooldownSkillWhen>(HolderCreature(weapon_), value, Effect::Timing::OnHit));
}

const std::array<float, 3>& WeaponBuffDOTPoison::Ratios() const {
    // Shares of the whole poison, not of one tick: at level 3 the ticks together are worth 1.5
    // times the shot's damage.
    static constexpr std::array<float, 3> t{0.35f, 0.75f, 1.5f};
    return t;
}
void WeaponBuffDOTPoison::OnDamageEntitySpawn(DamageObject* dmg) {
    // The total share is split evenly over the 3 ticks. At level 2 with 12 damage that is 0.75 *
    // 12 = 9, so 3 a tick. The float ratio comes first, so the division by 3 drops no fraction.
    if (dmg)
        dmg->AddEffect(std::make_shared<EffectDOTPoison>(OwnerID(weapon_), isEffectOnlyCrit,
                                                         GetRatio() * dmg->damage / 3, 3));
}

void WeaponBuffDistanceAddDamageForce::OnDamageEntitySpawn(DamageObject* dmg) {
    // Needs a weapon for its position, which is read at the moment of the spawn; without one, no
    // effect is attached.
    if (dmg && weapon_) dmg->AddEffect(std::make_shared<EffectDistanceAddDamageForce>(weapon_->transform().position()));
}

void WeaponBuffDropCoinWhenHit::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectDropCoinWhen>(HolderCreature(weapon_), 1, 3, Effect::Timing::OnHit));
}

void WeaponBuffDropCoinWhenKill::OnDamageEntitySpawn(DamageObject* dmg) {
    // The same effect class as the hit kind above; OnKill instead of OnHit is what ties it to
    // kills.
    if (dmg)
        dmg->AddEffect(std::make_shared<EffectDropCoinWhen>(HolderCreature(weapon_), 2, 4, Effect::Timing::OnKill));
}

void WeaponBuffGetShieldWhenKill::OnDamageEntitySpawn(DamageObject* dmg) {
    // The level raises the points only. With the default chance, level 3 passes 0.05 and 3 points.
    if (dmg) dmg->AddEffect(std::make_shared<EffectGetShieldWhenKill>(HolderCreature(weapon_), probability, GetValue()));
}

void WeaponBuffHealHpAppleMan::OnDamageEntitySpawn(DamageObject* dmg) {
    // Takes the weapon itself, not the holder's creature, and a chance and amount that no level
    // changes.
    if (dmg) dmg->AddEffect(std::make_shared<EffectHealHpWhenKill>(weapon_, probability, value));
}

const std::array<float, 3>& WeaponBuffHealHpWhenKill::Ratios() const {
    // Chances of a heal, 5%, 10% and 20%; the amount healed is the separate value field.
    static constexpr std::array<float, 3> t{0.05f, 0.1f, 0.2f};
    return t;
}
void WeaponBuffHealHpWhenKill::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectHealHpWhenKill>(weapon_, GetRatio(), value));
}

// --- also in emitters -------------------------------------------------------------------------------------

void WeaponBuffAutoTrack::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectAutoTrack>());
}

void WeaponBuffBulletPenetration::OnDamageEntitySpawn(DamageObject* dmg) {
    // The bare level is the effect's argument, with no table between.
    if (dmg) dmg->AddEffect(std::make_shared<EffectBulletPenetration>(Level));
}

void WeaponBuffBulletRefraction::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectBulletRefraction>(GetCount()));
}

void WeaponBuffDOTBurn::OnDamageEntitySpawn(DamageObject* dmg) {
    // An emitter's burn carries owner ID 0, since there is no weapon to ask.
    if (dmg) dmg->AddEffect(std::make_shared<EffectDOTBurn>(OwnerID(weapon_), tick));
}

void WeaponBuffEmitWhenHit::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectEmitWhenHit>());
}

const std::array<float, 3>& WeaponBuffEnchantWhenHit::Ratios() const {
    static constexpr std::array<float, 3> t{0.2f, 0.35f, 0.45f};
    return t;
}
void WeaponBuffEnchantWhenHit::OnDamageEntitySpawn(DamageObject* dmg) {
    // Only the ratio follows the level; duration and coolDown are the same at every level.
    if (dmg) dmg->AddEffect(std::make_shared<EffectEnchantWhen>(GetRatio(), duration, coolDown, Effect::Timing::OnHit));
}

void WeaponBuffFreeze::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectFreeze>(slowPercent, duration));
}

void WeaponBuffReboundBullet::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectReboundBullet>(Level));
}

void WeaponBuffSaveMoney::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectSaveMoney>());
}

const std::array<float, 3>& WeaponBuffSlowDown::Ratios() const {
    static constexpr std::array<float, 3> t{0.25f, 0.5f, 1.0f};
    return t;
}
void WeaponBuffSlowDown::OnDamageEntitySpawn(DamageObject* dmg) {
    // The level sets how strong the slow is, never how long it lasts.
    if (dmg) dmg->AddEffect(std::make_shared<EffectSlowDown>(OwnerID(weapon_), GetRatio(), duration));
}

const std::array<float, 3>& WeaponBuffStunWhenHit::Ratios() const {
    static constexpr std::array<float, 3> t{0.2f, 0.35f, 0.45f};
    return t;
}
void WeaponBuffStunWhenHit::OnDamageEntitySpawn(DamageObject* dmg) {
    // The ratio fills the slot that the _Normal kind gives its probability, so the level's number
    // is the chance of a stun.
    if (dmg) dmg->AddEffect(std::make_shared<EffectStunWhen>(GetRatio(), duration, coolDown, Effect::Timing::OnHit));
}

void WeaponBuffStunWhenHit_Normal::OnDamageEntitySpawn(DamageObject* dmg) {
    if (dmg) dmg->AddEffect(std::make_shared<EffectStunWhen>(probability, duration, coolDown, Effect::Timing::OnHit));
}

void BulletMovementRandomWeaponBuff::OnDamageEntitySpawn(DamageObject* dmg) {
    // The movement is a component on the game object, not a hit effect, and only bullets get it; a
    // melee swing's damage object is left as it is.
    if (dmg && dynamic_cast<Bullet*>(dmg)) dmg->gameObject().AddComponent<BulletMovementRandom>();
}

void BulletMovementSineWeaponBuff::OnDamageEntitySpawn(DamageObject* dmg) {
    if (!dmg) return;
    // The movement is not added here but requested through the client manager, so that it reaches
    // the peers. Without a manager instance the call is skipped.
    if (IClientManager* client = IClientManager::Instance()) client->RpcAddSineMove(&dmg->gameObject());
}

}  // namespace game
