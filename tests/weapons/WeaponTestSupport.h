#pragma once
// A world with a weapon table of one pistol (Damage 10), weapons made on
// inactive objects so their template values are set before they wake, and a
// weapon buff kind that counts what the weapon calls.

#include <memory>
#include <string>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "frame/data/TableWriter.h"
#include "support/TestSupport.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponBuff.h"

namespace game::weapon_test {

// Counts its hooks; refuses to be cast when told to; may remove itself
// after an attack.
struct CountBuff : WeaponBuff {
    int casts = 0, removes = 0, afters = 0, reloads = 0, reloadFinishes = 0;
    bool refuse = false, removeSelfAfterAttack = false;
    float addCrit = 0;  // a change OnCast makes and OnRemove takes back
    int* removedOut = nullptr;  // counts removals past the buff's own end
    bool OnCast(Weapon* w) override {
        WeaponBuff::OnCast(w);
        ++casts;
        if (refuse) return false;
        w->SetCritRate(w->critRate() + addCrit);
        return true;
    }
    void OnRemove() override {
        ++removes;
        if (removedOut) ++*removedOut;
        if (weapon_) weapon_->SetCritRate(weapon_->critRate() - addCrit);
    }
    void OnAttackAfter(AttackInfo) override {
        ++afters;
        if (removeSelfAfterAttack) weapon_->RemoveBuff(this);
    }
    void OnReload() override { ++reloads; }
    void OnReloadFinish() override { ++reloadFinishes; }
};

inline std::unique_ptr<Config> PistolTable() {
    TableWriter w;
    w.Header();
    WeaponDefine d;
    d.ID = 1;
    d.Key = "weapon_test_pistol";
    d.Damage = 10;
    d.Prefab = "test_pistol";
    w.Record(4, d);
    return Config::Load(w.bytes());
}

struct WeaponWorld : testing_support::WorldTest {
    WeaponWorld() {
        engine::BuildPaths::UseDefaultResourcePaths();
        data = GameManager::GetManager<DataManager>();
        data->config = PistolTable();
    }
    // A weapon of kind W, its values set by `setup` before it wakes.
    template <class W, class F>
    W* Make(F&& setup, engine::Vector3 at = {}) {
        engine::GameObject* go = world.CreateGameObject("Weapon");
        go->SetActive(false);
        go->transform().SetPosition(at);
        W* w = go->AddComponent<W>();
        w->keyName = "weapon_test_pistol";
        setup(*w);
        go->SetActive(true);
        return w;
    }
    template <class W>
    W* Make() {
        return Make<W>([](W&) {});
    }
    DataManager* data = nullptr;
};

}  // namespace game::weapon_test
