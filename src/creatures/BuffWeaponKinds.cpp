/*
 * Defines the concrete weapon buffs: plain changes to one weapon value, weapon buffs put on by
 * name, and a timed mix of both. The base classes decide when AddWeapon and RemoveWeapon run; the
 * code here only says what one weapon gains and loses. Every gain has to be undone by an equal
 * loss, so a setter that changes an amount takes the old one off all weapons first. Some buffs
 * remember what they put on, others look it up again by class name.
 */
#include "creatures/BuffWeaponKinds.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"

namespace game {
namespace {

const BuffConstructor<BuffAddWeaponAttackRate, float> regAttackRate("BuffAddWeaponAttackRate");
const BuffConstructor<BuffAddWeaponCritRate, float> regCritRate("BuffAddWeaponCritRate");
const BuffConstructor<BuffAddWeaponDamageRatio, float> regDamageRatio("BuffAddWeaponDamageRatio");
const BuffConstructor<BuffAddWeaponStarRate, int> regStarRate("BuffAddWeaponStarRate");
// Registered twice under one name, once for each constructor, so that the bare text and the text
// with a value both read.
const BuffConstructor<BuffAddWeaponReloadRate> regReloadRateOld("BuffAddWeaponReloadRate");
const BuffConstructor<BuffAddWeaponReloadRate, float> regReloadRate("BuffAddWeaponReloadRate");
const BuffConstructor<BuffAddWeaponRange> regRange("BuffAddWeaponRange");
const BuffConstructor<BuffHealShieldWhenKillWithMelee> regShieldMelee("BuffHealShieldWhenKillWithMelee");
const BuffConstructor<BuffHealWhenKill> regHealOld("BuffHealWhenKill");
const BuffConstructor<BuffHealWhenKill, float, float> regHeal("BuffHealWhenKill");
const BuffConstructor<BuffSetupWeaponAutoTrack, float, float> regAutoTrack("BuffSetupWeaponAutoTrack");

const WeaponCardHooks& Hooks() { return WeaponCardHooks::Get(); }

void Change(Weapon& w, WeaponCardHooks::Stat stat, float delta) {
    if (Hooks().changeStat) Hooks().changeStat(w, stat, delta);
}

// A weapon buff built from its text and put on the weapon at level 1.
IBuff* PutOn(Weapon& w, const std::string& text, const void* by = nullptr) {
    // `by` stays null for callers that keep no record; their buff is found again by class through
    // TakeLast.
    if (!Hooks().addBuff) return nullptr;
    std::unique_ptr<IBuff> made = BuffCreater::Create(text);
    return made ? Hooks().addBuff(w, std::move(made), 1, false, by) : nullptr;
}

// Nothing when the weapon carries none of that class.
void TakeLast(Weapon& w, std::string_view className) {
    // Picks the last buff of the class on the weapon, whoever put it there.
    if (!Hooks().lastBuffOf || !Hooks().removeBuff) return;
    if (IBuff* last = Hooks().lastBuffOf(w, className)) Hooks().removeBuff(w, last, nullptr);
}

}  // namespace

// Removal adds the negated amount, so changeValue_ must not change between the two calls.
void ResidentBuffWeaponStat::AddWeapon(Weapon& weapon) { Change(weapon, stat_, changeValue_); }
void ResidentBuffWeaponStat::RemoveWeapon(Weapon& weapon) { Change(weapon, stat_, -changeValue_); }

// Going from 0.3 to 0.5 gives each held weapon -0.3, then +0.5. Setting the value first would take
// off 0.5 that was never added.
void BuffAddWeaponReloadRate::SetReloadRateAddValue(float value) {
    RemoveAllWeapon();
    changeValue_ = value;
    AddAllWeapon();
}

void BuffAddWeaponRange::AddWeapon(Weapon& weapon) { PutOn(weapon, "WeaponBuffAddRange"); }
void BuffAddWeaponRange::RemoveWeapon(Weapon& weapon) { TakeLast(weapon, "WeaponBuffAddRange"); }

void BuffHealShieldWhenKillWithMelee::AddWeapon(Weapon& weapon) {
    // With the isMelee hook unset no weapon counts as melee, and nothing is put on.
    if (!Hooks().isMelee || !Hooks().isMelee(weapon)) return;
    if (IBuff* put = PutOn(weapon, "WeaponBuffGetShieldWhenKill(0.1,1)", this)) data_[&weapon] = put;
}

// The record is passed with `this` as its owner, the same mark it was put on with.
void BuffHealShieldWhenKillWithMelee::RemoveWeapon(Weapon& weapon) {
    auto it = data_.find(&weapon);
    if (it == data_.end() || !Hooks().isMelee || !Hooks().isMelee(weapon)) return;
    if (Hooks().removeBuff) Hooks().removeBuff(weapon, it->second, this);
    data_.erase(it);
}

BuffHealWhenKill::BuffHealWhenKill(float probability, float healValue)
    : probability_(probability), healValue_(healValue) {
    isUnique = true;
}

// The chance is fixed in the weapon buff's text when it is built, so held weapons need a new buff
// to get the new value.
void BuffHealWhenKill::SetProbability(float value) {
    RemoveAllWeapon();
    probability_ = value;
    AddAllWeapon();
}

void BuffHealWhenKill::SetHealValue(float value) {
    RemoveAllWeapon();
    healValue_ = value;
    AddAllWeapon();
}

// Without the isPlayer hook the buff is valid for nobody.
bool BuffHealWhenKill::IsBuffValid(CreatureObject& creature) {
    return Hooks().isPlayer && Hooks().isPlayer(creature);
}

void BuffHealWhenKill::AddWeapon(Weapon& weapon) {
    // The default values give "WeaponBuffHealHpAppleMan(0.2,1)".
    PutOn(weapon, WriteBuffText("WeaponBuffHealHpAppleMan", {probability_, healValue_}));
}

void BuffHealWhenKill::RemoveWeapon(Weapon& weapon) { TakeLast(weapon, "WeaponBuffHealHpAppleMan"); }

BuffSetupWeaponAutoTrack::BuffSetupWeaponAutoTrack(float seconds, float rangeRatio)
    : BuffSetupWeapon(seconds), addRangeRatio(rangeRatio) {
    isUnique = true;
}

// Works from the table's range, not the weapon's current one, so that adding and removing give the
// same figure: a table range of 10 at ratio 0.5 gives +5, later -5.
float BuffSetupWeaponAutoTrack::ExtraRange(Weapon& weapon) const {
    return Hooks().tableRange ? Hooks().tableRange(weapon) * addRangeRatio : 0;
}

void BuffSetupWeaponAutoTrack::AddWeapon(Weapon& weapon) {
    // Melee weapons are skipped here and in RemoveWeapon; both tests must agree, or a weapon would
    // lose what it never got.
    if (!Hooks().isMelee || Hooks().isMelee(weapon)) return;
    Change(weapon, WeaponCardHooks::Stat::Range, ExtraRange(weapon));
    Change(weapon, WeaponCardHooks::Stat::CritRate, 0.4f);
    PutOn(weapon, "WeaponBuffAutoTrack");
}

void BuffSetupWeaponAutoTrack::RemoveWeapon(Weapon& weapon) {
    if (!Hooks().isMelee || Hooks().isMelee(weapon)) return;
    Change(weapon, WeaponCardHooks::Stat::Range, -ExtraRange(weapon));
    Change(weapon, WeaponCardHooks::Stat::CritRate, -0.4f);
    TakeLast(weapon, "WeaponBuffAutoTrack");
}

}  // namespace game
