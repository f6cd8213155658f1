#pragma once
// A modifier of one weapon. Kinds are built by name from the buff text form
// (BuffCreater::GetBuff<WeaponBuff>), each registered in its own file. The
// weapon calls the hooks below; a hook called from a walk over the live list
// (every one except OnAttackAfter) must not add or remove weapon buffs of the
// same weapon.

#include <array>
#include <memory>
#include <string>

#include "frame/data/Json.h"
#include "frame/ports/CombatRecords.h"
#include "frame/ports/IWeaponBuffCard.h"

namespace engine {
struct Look;
}

namespace game {

class Weapon;
class DamageObject;

class WeaponBuff : public IBuff {
public:
    // 1 to 3.
    int Level = 1;
    // Put on by a weapon-buff card: at most 9 such buffs stand on one weapon.
    bool IsWeaponIncreaseBuff = false;
    // The card or creature buff that put it on and keeps a record of it
    // (WeaponCardHooks); none for the weapon's own.
    const void* putBy = nullptr;

    // When the weapon takes the buff (kept only on true) and after every star
    // change (result ignored): apply the change to the weapon.
    virtual bool OnCast(Weapon* weapon) {
        weapon_ = weapon;
        return true;
    }
    // When the buff leaves the weapon, and before every star change: undo
    // exactly what OnCast did.
    virtual void OnRemove() {}
    // Every frame, on every peer.
    virtual void OnUpdate() {}
    // Host, before the weapon's attack step; the record is the buff's own copy.
    virtual void OnAttack(AttackInfo) {}
    // Host, after the attack step; may remove its own buff.
    virtual void OnAttackAfter(AttackInfo) {}
    // Host, for each new damage object once the weapon has set it up: attach
    // hit effects here.
    virtual void OnDamageEntitySpawn(DamageObject*) {}
    // Host, when a ranged reload starts and when it finishes.
    virtual void OnReload() {}
    virtual void OnReloadFinish() {}

    // The translated description for the weapon-buff row `keyName`: the term
    // keyName + "_info_" + Level. Kinds with a level table show their value
    // through keyName + "_info" instead.
    virtual std::string GetInfo(const std::string& keyName) const;
    // The icon "Textures/WeaponBuff/" + class name; nothing (logged) when none exists.
    std::shared_ptr<const engine::Look> GetSprite() const;

    // The text form under the registered class name.
    Json Serialize() const override;
    // A weapon buff from the text form in a JSON string node; nothing (logged
    // by the reader) for a text that names no weapon-buff kind.
    static std::unique_ptr<WeaponBuff> Deserialize(const Json& node);

    Weapon* weapon() const { return weapon_; }

protected:
    // The level's entry of a kind's table; 0 outside levels 1 to 3, so such a
    // buff changes nothing.
    template <class T>
    T LevelValue(const std::array<T, 3>& table) const {
        return Level >= 1 && Level <= 3 ? table[size_t(Level - 1)] : T{};
    }
    // The term keyName + "_info" (or + `suffix`) with "{0}" replaced by the value.
    static std::string FormatInfo(const std::string& keyName, float value, const char* suffix = "_info");

    Weapon* weapon_ = nullptr;
};

}  // namespace game
