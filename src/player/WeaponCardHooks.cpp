// Fills in what the weapon-card buffs of the creatures folder do to weapons:
// this folder is the first that knows both the armed holder and the weapon.

#include <algorithm>

#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "player/HumanoidObject.h"
#include "player/PlayerObject.h"
#include "frame/data/ConfigDefines.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponBuff.h"

namespace game {
namespace {

using Stat = WeaponCardHooks::Stat;

void ChangeStat(Weapon& w, Stat stat, float delta) {
    switch (stat) {
        case Stat::AttackRate: w.SetAttackRateMultiple(w.attackRateMultiple() + delta); break;
        case Stat::CritRate: w.SetCritRate(w.critRate() + delta); break;
        case Stat::DamageMultiple: w.damageMultiple += delta; break;
        case Stat::ReloadRate: w.reloadRateMultiple += delta; break;
        case Stat::StarRate: w.SetStarRate(w.StarRate() + int(delta)); break;
        case Stat::Range: w.SetRange(w.range() + delta); break;
    }
}

IBuff* AddBuff(Weapon& w, std::unique_ptr<IBuff> made, int level, bool card, const void* by) {
    auto* wb = dynamic_cast<WeaponBuff*>(made.get());
    if (!wb) return nullptr;  // the class is a creature buff, not a weapon buff
    made.release();
    wb->Level = level;
    wb->IsWeaponIncreaseBuff = card;
    wb->putBy = by;
    w.AddBuff(std::unique_ptr<WeaponBuff>(wb));
    const auto& list = w.buffs();
    return std::any_of(list.begin(), list.end(), [wb](const auto& b) { return b.get() == wb; }) ? wb : nullptr;
}

const bool hooksSet = [] {
    WeaponCardHooks& h = WeaponCardHooks::Get();
    h.heldWeapons = [](CreatureObject& c) {
        std::vector<Weapon*> out;
        if (auto* humanoid = dynamic_cast<HumanoidObject*>(&c))
            for (const auto& w : humanoid->weaponList)
                if (w) out.push_back(w.get());
        return out;
    };
    h.announce = [](CreatureObject& c) {
        if (auto* p = dynamic_cast<PlayerObject*>(&c)) p->UpdateCurrentWeapon();
    };
    h.isPlayer = [](CreatureObject& c) { return dynamic_cast<PlayerObject*>(&c) != nullptr; };
    h.changeStat = ChangeStat;
    h.isMelee = [](Weapon& w) { return w.type == Weapon::Type::melee; };
    h.tableRange = [](Weapon& w) {
        const WeaponDefine* row = w.GetWeaponDefine();
        return row ? row->Range : 0.0f;
    };
    h.addBuff = AddBuff;
    h.removeBuff = [](Weapon& w, IBuff* b, const void* by) {
        // The record may outlive its buff (the weapon took it off itself,
        // and another buff may stand at its address since): it is looked up
        // among the weapon's own, with the one that put it on, never read
        // through.
        for (const auto& owned : w.buffs())
            if (static_cast<IBuff*>(owned.get()) == b && (!by || owned->putBy == by)) {
                w.RemoveBuff(owned.get());
                return;
            }
    };
    h.lastBuffOf = [](Weapon& w, std::string_view className) -> IBuff* {
        const auto& list = w.buffs();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (BuffCreater::NameOf(**it) == className) return it->get();
        return nullptr;
    };
    h.setLevel = [](IBuff& b, int level) {
        if (auto* wb = dynamic_cast<WeaponBuff*>(&b)) wb->Level = level;
    };
    h.info = [](const IBuff& b, const std::string& rowKey) {
        auto* wb = dynamic_cast<const WeaponBuff*>(&b);
        return wb ? wb->GetInfo(rowKey) : std::string();
    };
    return true;
}();

}  // namespace
}  // namespace game
