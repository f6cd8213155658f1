/*
 * Raises a weapon's own numbers on cast and takes the same amounts back on removal. The plain
 * kinds share RatioWeaponBuff's cast and removal, which call Apply with the level's ratio and then
 * with its negative. Kinds whose amount depends on the weapon's data work it out in their own
 * OnCast and keep it in a field, because the data may give another answer by the time of removal.
 * Others also act during play: melee swings grow, a finished reload can add a one-shot critical
 * buff, and the debug kind counts events.
 */
#include "weapons/WeaponBuffValueKinds.h"

#include <algorithm>
#include <memory>

#include "creatures/BuffCreater.h"
#include "damage/DamageObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "frame/data/ConfigDefines.h"
#include "weapons/HitEffects.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeapon.h"
#include "weapons/Weapon.h"

namespace game {

namespace {
BuffConstructor<WeaponBuffAddAttackFrequency> regAttackFrequency("WeaponBuffAddAttackFrequency");
BuffConstructor<WeaponBuffAddCritDamage> regCritDamage("WeaponBuffAddCritDamage");
BuffConstructor<WeaponBuffAddCritRate> regCritRate("WeaponBuffAddCritRate");
BuffConstructor<WeaponBuffAddDamage> regDamage("WeaponBuffAddDamage");
BuffConstructor<WeaponBuffAddForce> regForce("WeaponBuffAddForce");
BuffConstructor<WeaponBuffAddMagazineCapacity> regMagazine("WeaponBuffAddMagazineCapacity");
BuffConstructor<WeaponBuffAddRange> regRange("WeaponBuffAddRange");
BuffConstructor<WeaponBuffAddReloadRate> regReloadRate("WeaponBuffAddReloadRate");
BuffConstructor<WeaponBuffCertainCritNextAttack> regCertainCrit("WeaponBuffCertainCritNextAttack");
BuffConstructor<WeaponBuffIncreaseAccuracy> regAccuracy("WeaponBuffIncreaseAccuracy");
BuffConstructor<DebugWeaponBuff> regDebug("DebugWeaponBuff");

float RowForce(const Weapon& w) {
    // A weapon without a table row counts as force 0; WeaponBuffAddForce then falls back on its
    // minimum.
    const WeaponDefine* row = w.GetWeaponDefine();
    return row ? row->Force : 0;
}
float RowRange(const Weapon& w) {
    // Without a row the range is 0, so the range buff adds nothing instead of failing.
    const WeaponDefine* row = w.GetWeaponDefine();
    return row ? row->Range : 0;
}
}  // namespace

bool RatioWeaponBuff::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    // The weapon is dereferenced here, so a cast needs a real one.
    Apply(*weapon, GetRatio());
    return true;
}
void RatioWeaponBuff::OnRemove() {
    // The ratio is looked up again, not remembered, so Level must be the same as at the cast. To
    // change the level, remove first, then change it, then cast again.
    if (weapon_) Apply(*weapon_, -GetRatio());
}

// --- attack rate -------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddAttackFrequency::Ratios() const {
    static constexpr std::array<float, 3> t{0.1f, 0.3f, 0.6f};
    return t;
}
void WeaponBuffAddAttackFrequency::Apply(Weapon& w, float amount) {
    // Ratios add up and do not multiply: 0.1 and 0.3 on a multiple of 1 give 1.4, whichever is
    // cast first, and can be removed in either order.
    w.SetAttackRateMultiple(w.attackRateMultiple() + amount);
}

// --- critical multiple ---------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddCritDamage::Ratios() const {
    static constexpr std::array<float, 3> t{0.3f, 0.7f, 1.4f};
    return t;
}
void WeaponBuffAddCritDamage::Apply(Weapon& w, float amount) { w.critDamageMultiple += amount; }

// --- critical rate -----------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddCritRate::Ratios() const {
    static constexpr std::array<float, 3> t{0.25f, 0.4f, 0.5f};
    return t;
}
void WeaponBuffAddCritRate::Apply(Weapon& w, float amount) { w.SetCritRate(w.critRate() + amount); }

// --- damage ------------------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddDamage::Ratios() const {
    static constexpr std::array<float, 3> t{0.1f, 0.3f, 0.6f};
    return t;
}
bool WeaponBuffAddDamage::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    // Based on the original damage, not the current one, so other damage buffs do not compound
    // with it. With an original of 10, level 2 adds 3 even if the weapon already stands at 15.
    increaseDamage = weapon->GetWeaponOriginalDamage() * GetRatio();
    weapon->SetDamage(weapon->damage() + increaseDamage);
    return true;
}
void WeaponBuffAddDamage::OnRemove() {
    // Uses the stored amount: the original damage follows the star, so working it out again could
    // take off more or less than was added.
    if (weapon_) weapon_->SetDamage(weapon_->damage() - increaseDamage);
}

// --- force ---------------------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddForce::Ratios() const {
    static constexpr std::array<float, 3> t{0.3f, 0.6f, 1.0f};
    return t;
}
bool WeaponBuffAddForce::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    // The minimum keeps the buff noticeable on weapons with little force. At level 2 a row force
    // of 1 gives max(1.0, 0.6) = 1.0, while a row force of 5 gives max(1.0, 3.0) = 3.0.
    value = std::max(float(Level) * 0.5f, RowForce(*weapon) * GetRatio());
    weapon->force += value;
    return true;
}
void WeaponBuffAddForce::OnRemove() {
    if (weapon_) weapon_->force -= value;
}

// --- magazine -------------------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddMagazineCapacity::Ratios() const {
    static constexpr std::array<float, 3> t{0.3f, 0.6f, 1.0f};
    return t;
}
void WeaponBuffAddMagazineCapacity::Apply(Weapon& w, float amount) {
    // Through the weapon's own property, which kinds may override.
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&w))
        ranged->SetMagazineCapacityMultiply(ranged->MagazineCapacityMultiply() + amount);
}

// --- range ------------------------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddRange::Ratios() const {
    static constexpr std::array<float, 3> t{0.3f, 0.6f, 1.0f};
    return t;
}
bool WeaponBuffAddRange::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    value = RowRange(*weapon) * GetRatio();
    // Must come before SetRange, so that value holds what was really added. A melee row range of 4
    // at level 1 gives 4 * 0.3 * 0.6 = 0.72, which removal and the swing growth then use as well.
    if (dynamic_cast<MeleeWeapon*>(weapon)) value *= 0.6f;
    weapon->SetRange(weapon->range() + value);
    return true;
}
void WeaponBuffAddRange::OnRemove() {
    if (weapon_) weapon_->SetRange(weapon_->range() - value);
}
void WeaponBuffAddRange::OnDamageEntitySpawn(DamageObject* dmg) {
    // A null weapon_ fails this cast too, so no separate check is needed.
    if (!dmg || !dynamic_cast<MeleeWeapon*>(weapon_)) return;
    // Half the added range goes onto each axis of the scale: 0.72 more range makes the swing 0.36
    // larger. It is added, not multiplied, so small and large swings gain the same.
    const float grow = value / 2;
    engine::Transform& t = dmg->transform();
    t.SetLocalScale(t.localScale() + engine::Vector3{grow, grow, grow});
}

// --- reload rate -------------------------------------------------------------------------------------------------

const std::array<float, 3>& WeaponBuffAddReloadRate::Ratios() const {
    static constexpr std::array<float, 3> t{0.3f, 0.5f, 0.7f};
    return t;
}
void WeaponBuffAddReloadRate::Apply(Weapon& w, float amount) { w.reloadRateMultiple += amount; }
void WeaponBuffAddReloadRate::OnReloadFinish() {
    // The weapon takes ownership of the new buff, which removes itself after one attack.
    if (Level == 3 && weapon_) weapon_->AddBuff(std::make_unique<WeaponBuffCertainCritNextAttack>());
}
std::string WeaponBuffAddReloadRate::GetInfo(const std::string& keyName) const {
    // The top level also promises the critical shot after each reload.
    if (Level == 3) return FormatInfo(keyName, GetRatio() * 100.f, "_info_3");
    return RatioWeaponBuff::GetInfo(keyName);
}

// --- certain critical ------------------------------------------------------------------------------------------------

void WeaponBuffCertainCritNextAttack::OnAttack(AttackInfo) {
    // Raises the rate for this attack only. OnAttackAfter takes off the same 100, so the two
    // numbers must stay equal.
    if (weapon_) weapon_->SetCritRate(weapon_->critRate() + 100);
}
void WeaponBuffCertainCritNextAttack::OnAttackAfter(AttackInfo) {
    if (!weapon_) return;
    weapon_->SetCritRate(weapon_->critRate() - 100);
    // Must stay the last statement: the weapon owns this buff, and removing it may destroy the
    // object whose method is running.
    weapon_->RemoveBuff(this);
}

// --- accuracy --------------------------------------------------------------------------------------------------------

bool WeaponBuffIncreaseAccuracy::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    value = GetValue();
    // Subtracted because a lower accuracyAdd means less spread. The value is kept so that OnRemove
    // adds back the same number.
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->accuracyAdd -= float(value);
    return true;
}
void WeaponBuffIncreaseAccuracy::OnRemove() {
    // One cast covers both a null weapon_ and a weapon that is not ranged.
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon_)) ranged->accuracyAdd += float(value);
}
void WeaponBuffIncreaseAccuracy::OnDamageEntitySpawn(DamageObject* dmg) {
    // Levels 2 and 3 have the same accuracy value; homing is what level 3 adds. The weapon's kind
    // is not tested, so melee objects get the effect too.
    if (dmg && Level > 2) dmg->AddEffect(std::make_shared<EffectAutoTrack>());
}

// --- measuring ---------------------------------------------------------------------------------------------------------

bool DebugWeaponBuff::OnCast(Weapon* weapon) {
    WeaponBuff::OnCast(weapon);
    // Only the start is reset; counts and totals run on through a recast.
    startTime = 0;
    return true;
}
void DebugWeaponBuff::OnAttack(AttackInfo) {
    ++attackCount;
    const float now = engine::Time::time();
    // 0 marks that no attack has happened since the cast. Attacks at 12, 13.5 and 15 seconds leave
    // Timer() at 3; a single attack leaves it at 0.
    if (startTime == 0) startTime = now;
    endTime = now;
}
void DebugWeaponBuff::OnDamageEntitySpawn(DamageObject* dmg) {
    ++damageEntitySpawnCount;
    // Each effect is given this buff itself, so hits from all its spawned objects add to one set
    // of totals.
    if (dmg) dmg->AddEffect(std::make_shared<EffectDebug>(this));
}
void DebugWeaponBuff::OnReload() {
    ++reloadCount;
    // Adds the reload time the weapon states at this moment, not a measured one.
    if (weapon_) reloadTimer += weapon_->ReloadTime();
}

}  // namespace game
