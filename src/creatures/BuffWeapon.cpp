/*
 * Carries a creature's buffs over to the weapons it holds. A successful cast walks the held
 * weapons and calls the subclass's AddWeapon on each, removal walks them again with RemoveWeapon,
 * and a weapon picked up or dropped in between goes through the same pair alone. Weapons are
 * changed only through the functions in the one shared WeaponCardHooks, each tested before use, so
 * an unset one makes its step do nothing. The two classes defined down to AddWeapon here keep a
 * record per weapon of the buff they put on, so that they take back that very one.
 */
#include "creatures/BuffWeapon.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"

namespace game {
namespace {

// The types follow the text's arguments: key, level, slot. The card's own constructor wants a
// table row instead, which is why the reader goes through Make.
const BuffConstructor<BuffAddWeaponBuff, std::string, int, int> regCard("BuffAddWeaponBuff");
const BuffConstructor<ResidentBuffWeaponBuff, std::string, int> regWeaponBuff("ResidentBuffWeaponBuff");

// An empty list stands for a holder that is gone as well as for an unset hook, so callers can loop
// without testing either.
std::vector<Weapon*> Held(const engine::Ref<CreatureObject>& holder) {
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    CreatureObject* c = holder.get();
    return c && h.heldWeapons ? h.heldWeapons(*c) : std::vector<Weapon*>{};
}

void AnnounceFor(const engine::Ref<CreatureObject>& holder) {
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    if (CreatureObject* c = holder.get(); c && h.announce) h.announce(*c);
}

// A weapon buff of a class at a level put on a weapon; nothing when the
// class is not a registered weapon buff or no hooks are set.
IBuff* PutOn(Weapon& weapon, const std::string& className, int level, bool card, const void* by) {
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    if (!h.addBuff) return nullptr;
    std::unique_ptr<IBuff> made = BuffCreater::Create(className);
    return made ? h.addBuff(weapon, std::move(made), level, card, by) : nullptr;
}

// Does nothing for a weapon without a record, so it may be called twice or before any buff was put
// on. The recorded pointer is only passed on, never followed, because the weapon may have dropped
// that buff already.
void TakeOff(std::map<const Weapon*, IBuff*>& data, Weapon& weapon, const void* by) {
    auto it = data.find(&weapon);
    if (it == data.end()) return;
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    if (h.removeBuff) h.removeBuff(weapon, it->second, by);
    data.erase(it);
}

}  // namespace

// Built on the first call, so it exists whichever file asks first, even during static
// initialisation.
WeaponCardHooks& WeaponCardHooks::Get() {
    static WeaponCardHooks hooks;
    return hooks;
}

// --- ResidentBuffWeapon ----------------------------------------------------------------

bool ResidentBuffWeapon::OnCast(CreatureObject& creature) {
    // A refused cast must leave before any weapon is changed.
    if (!ResidentBuff::OnCast(creature)) return false;
    AddAllWeapon();
    return true;
}

// Announces once after the loop, when every weapon already has its new values.
void ResidentBuffWeapon::AddAllWeapon() {
    if (!target) return;
    for (Weapon* w : Held(target)) AddWeapon(*w);
    Announce();
}

// Reaches only weapons held at this moment; one that left earlier was handled by OnDropWeapon.
void ResidentBuffWeapon::RemoveAllWeapon() {
    if (!target) return;
    for (Weapon* w : Held(target)) RemoveWeapon(*w);
    Announce();
}

void ResidentBuffWeapon::OnAddWeapon(Weapon& weapon) {
    AddWeapon(weapon);
    Announce();
}

void ResidentBuffWeapon::OnDropWeapon(Weapon& weapon) { RemoveWeapon(weapon); }

void ResidentBuffWeapon::OnRemoveInside() {
    HideFX();
    RemoveAllWeapon();
}

void ResidentBuffWeapon::Announce() { AnnounceFor(target); }

// --- BuffSetupWeapon -------------------------------------------------------------------

void BuffSetupWeapon::ForEachHeld(void (BuffSetupWeapon::*step)(Weapon&)) {
    // The pointer names a virtual method, so the call still lands in the subclass's override.
    for (Weapon* w : Held(target)) (this->*step)(*w);
    Announce();
}

bool BuffSetupWeapon::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    ForEachHeld(&BuffSetupWeapon::AddWeapon);
    return true;
}

void BuffSetupWeapon::OnRemoveInside() {
    HideFX();
    ForEachHeld(&BuffSetupWeapon::RemoveWeapon);
}

void BuffSetupWeapon::OnAddWeapon(Weapon& weapon) {
    AddWeapon(weapon);
    Announce();
}

void BuffSetupWeapon::OnDropWeapon(Weapon& weapon) {
    RemoveWeapon(weapon);
    Announce();
}

void BuffSetupWeapon::Announce() { AnnounceFor(target); }

// --- BuffAddWeaponBuff -----------------------------------------------------------------

const WeaponBuffDefine* BuffAddWeaponBuff::FindDefine(std::string_view key) {
    // The result points into the loaded table and is null when no table is loaded; the card copies
    // the row, so it does not depend on that pointer later.
    const auto* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return nullptr;
    for (const WeaponBuffDefine& row : data->config->WeaponBuff)
        if (row.Key == key) return &row;
    return nullptr;
}

// Tests the key first, then level, then slot, and logs the first that fails. Level 3 with slot -1
// passes; level 4, or slot 32, gives null.
std::unique_ptr<BuffAddWeaponBuff> BuffAddWeaponBuff::Checked(const std::string& key, int level, int index) {
    const WeaponBuffDefine* define = FindDefine(key);
    if (!define) {
        engine::Log::Warning("BuffAddWeaponBuff: no weapon-buff row has the key \"{}\"; no card is made", key);
        return nullptr;
    }
    if (level < 1 || level > kMaxLevel) {
        engine::Log::Warning("BuffAddWeaponBuff: level {} of \"{}\" is not 1 to {}; no card is made", level, key,
                             kMaxLevel);
        return nullptr;
    }
    if (index < -1 || index > kMaxIndex) {
        engine::Log::Warning("BuffAddWeaponBuff: slot {} of \"{}\" is no card slot; no card is made", index, key);
        return nullptr;
    }
    return std::make_unique<BuffAddWeaponBuff>(*define, level, index);
}

BuffAddWeaponBuff::BuffAddWeaponBuff(const WeaponBuffDefine& define, int level, int index)
    : buffKey_(define.Key), level_(level), index_(index), define_(define) {
    // This instance is put on no weapon; it serves GetInfo. It stays null when the row's class
    // cannot be built, hence the tests wherever it is used.
    sampleBuff_ = BuffCreater::Create(define_.ClassName);
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    if (sampleBuff_ && h.setLevel) h.setLevel(*sampleBuff_, level_);
}

// Without a bracket, find returns npos and substr keeps the whole text, so plain class names work
// too.
std::optional<std::string> BuffAddWeaponBuff::GetSprite(const std::string& classText) {
    // Rows name a class with its constructor arguments; the picture is the class's.
    const std::string className = classText.substr(0, classText.find('('));
    std::string path = "Textures/WeaponBuff/" + className;
    engine::World* w = engine::World::Current();
    if (w && w->Singleton<engine::LookLibrary>().FindPicture(path)) return path;
    engine::Log::Error("缺少贴图：{}", className);
    return std::nullopt;
}

std::string BuffAddWeaponBuff::GetInfo() const {
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    return sampleBuff_ && h.info ? h.info(*sampleBuff_, buffKey_) : std::string();
}

// The old buffs come off before the level changes, since a weapon buff gets its level when it is
// put on. From level 1 with value 1, the level 1 buffs go, level_ becomes 2, and new ones are
// built at 2. The sample follows, so that GetInfo describes the new level.
void BuffAddWeaponBuff::Upgrade(int value) {
    RemoveAllWeapon();
    level_ += value;
    AddAllWeapon();
    const WeaponCardHooks& h = WeaponCardHooks::Get();
    if (sampleBuff_ && h.setLevel) h.setLevel(*sampleBuff_, level_);
}

IBuff* BuffAddWeaponBuff::BuffOn(const Weapon& weapon) const {
    auto it = data_.find(&weapon);
    return it == data_.end() ? nullptr : it->second;
}

void BuffAddWeaponBuff::AddWeapon(Weapon& weapon) {
    TakeOff(data_, weapon, this);  // never two of one card on a weapon
    // Only a buff that was really put on is recorded; after a failure RemoveWeapon finds nothing
    // to take off.
    if (IBuff* put = PutOn(weapon, define_.ClassName, level_, true, this)) data_[&weapon] = put;
}

void BuffAddWeaponBuff::RemoveWeapon(Weapon& weapon) { TakeOff(data_, weapon, this); }

// The order must match the registered argument types, or the written text would not read back.
std::vector<BuffValue> BuffAddWeaponBuff::GetSerializeVarArray() const { return {buffKey_, level_, index_}; }

// --- ResidentBuffWeaponBuff ------------------------------------------------------------

ResidentBuffWeaponBuff::ResidentBuffWeaponBuff(std::string className, int level)
    : BuffKey(std::move(className)), Level(level) {}

// BuffKey goes to the creator as the class itself, not as the key of a table row.
void ResidentBuffWeaponBuff::AddWeapon(Weapon& weapon) {
    TakeOff(data_, weapon, this);
    if (IBuff* put = PutOn(weapon, BuffKey, Level, false, this)) data_[&weapon] = put;
}

void ResidentBuffWeaponBuff::RemoveWeapon(Weapon& weapon) { TakeOff(data_, weapon, this); }

}  // namespace game
