#pragma once
// The armed creature: holds up to two weapons (the current one first), each
// on the attach point of its hold mode, turns its aim pivot towards what it
// aims at, keeps the direction its attacks go, and turns the control
// commands attack start, attack, attack end, switch and reload ("Prepair")
// into work for its current weapon through its attacker. Weapon-list changes
// are decided on the host and copied to the guest by three broadcasts.
// The first state ends with the held weapons' net ids, current first, and
// whether the current one shows, so a peer that joins later holds them too.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "frame/MultiBool.h"
#include "player/HumanoidAttacker.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/Weapon.h"

namespace game {

class HumanoidObject : public CreatureObject, public IWeaponHolder {
public:
    HumanoidObject();
    ~HumanoidObject() override;

    std::string weapon;   // template of the first weapon given at set-up; may be empty
    std::string weapon2;  // template of the second
    std::vector<engine::Ref<Weapon>> weaponList;
    engine::Ref<engine::GameObject> aimPivot, oneHand, twoHand, mask, body;
    MultiBool doingAction;  // while any key holds, no attack
    engine::Vector3 attackDirection{1, 0, 0};
    std::unique_ptr<HumanoidAttacker> attacker;
    MultiBool canNotSwitch;

    // --- IWeaponHolder --------------------------------------------------------
    int ID() const override { return CreatureObject::ID(); }
    Faction GetFaction() const override { return CreatureObject::GetFaction(); }
    engine::GameObject& HolderObject() override { return gameObject(); }
    engine::Transform* AimPivotTransform() override;

    Weapon* CurrentWeapon() const;
    engine::Vector3 AttackDirection() const { return attackDirection; }
    void ShowCurrentWeapon(const std::string& key);
    void HideCurrentWeapon(const std::string& key);
    void ResetCurrentWeapon();
    virtual void SetupCurrentWeapon();
    void SetDoingAction(const std::string& key) { doingAction.SetTrue(key); }
    void SetNotDoingAction(const std::string& key) { doingAction.SetFalse(key); }
    void SetCanNotSwitch(const std::string& key) { canNotSwitch.SetTrue(key); }
    void SetCanSwitch(const std::string& key) { canNotSwitch.SetFalse(key); }

    // --- virtual operations, in slot order --------------------------------------
    virtual float RecoilRatio() const { return 1; }
    virtual std::string GetAttackAnimation(Weapon& w) { return w.AttackAnimation(); }
    virtual std::string GetIdleAnimation(Weapon& w) { return w.IdleAnimation(); }
    virtual std::string GetReloadAnimation(Weapon& w) { return w.ReloadAnimation(); }
    // Host: picks up an item object; false without one, or for a weapon
    // someone already holds.
    virtual bool GetLoot(engine::GameObject* obj);
    virtual void AddWeapon(Weapon* w);
    virtual bool SwitchWeapon();
    virtual bool Reload();
    // Host; the caller makes sure a current weapon exists.
    void DropCurrentWeapon();

    AttackInfo GetAttackInfo(int accumulatedLevel, std::optional<engine::Vector3> attackDir = std::nullopt);

    // --- overridden creature operations ---------------------------------------------
    void Init(std::optional<int> id = std::nullopt) override;
    void UpdateLogic() override;
    void Dead(bool isKilled) override;
    bool CanAttack() override { return !doingAction; }
    void Aim(engine::Vector2 vector, bool isDir) override;
    void AttackStart() override;
    void Attack() override;
    void AttackEnd() override;
    void Switch() override;
    void Prepair() override;

    // --- wire form -----------------------------------------------------------------------
    void OnSerialize(engine::NetworkWriter& w, bool initialState) override;
    void OnDeserialize(engine::NetworkReader& r, bool initialState) override;
    void OnStartClient() override;
    bool TakeHeldWeapon(Weapon& w) override;

    // --- remote call bodies (guests) --------------------------------------------------
    void RpcAddWeapon(engine::GameObject* weaponGO);
    void RpcDropCurrentWeapon(engine::GameObject* weaponGO);
    void RpcSwitchWeapon();

    void Awake() override;

private:
    void AttachWeapon(Weapon& w);
    void DropWeapon(Weapon& w);
    engine::GameObject* AttachPointOf(HoldMode mode) const;
    bool IsHostCopy() const;
    // The host's spawned copy: its broadcasts reach the guests.
    bool IsSpawnedHere() const;
    bool IsArmed() const override { return true; }
    bool Holds(const Weapon& w) const;

    // Guest: puts the weapons the first state named in their slots, as far as
    // their copies have arrived, and shows the current one as the host does.
    void TakeHeldWeapons();
    std::vector<uint32_t> heldWeaponIds_;  // slot order; emptied once all are placed
    bool heldCurrentShown_ = false;
};

}  // namespace game
