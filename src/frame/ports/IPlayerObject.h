#pragma once
// What the frame and the session ask of a player creature (PlayerObject, in
// the player folder), beyond what every creature offers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/data/Json.h"
#include "frame/ports/ICreature.h"

namespace engine {
class GameObject;
class InputPlayer;
}  // namespace engine

namespace game {

class IInteraction;

// The HUD's health display.
enum class HpUIMode : int32_t { Normal = 0, Heart = 1 };

class IPlayerObject : public virtual ICreature {
public:
    // Host set-up of the player creature; no id gives it a fresh one.
    virtual void Init(std::optional<int> id = std::nullopt) = 0;
    // Highlights the usable object (cancelling the current one); nothing
    // clears the highlight.
    virtual void UpdateInteraction(IInteraction* newItem) = 0;
    // The keyName of the current weapon (the first of the weapon list), or
    // the empty text when the player holds none.
    virtual std::string CurrentWeaponKeyName() const = 0;
    // The templates of the weapon and of the active item the creature is
    // given at set-up ("Weapon/Pistol"); empty for none. Settings only, so a
    // copy that never woke (a character card's) answers them too.
    virtual std::string StartWeaponTemplate() const { return {}; }
    virtual std::string StartGadgetTemplate() const { return {}; }
    // The way the creature faces, and turning it to face a direction at once.
    virtual engine::Vector2 FaceDirection() const { return {1, 0}; }
    virtual void AimAlong(engine::Vector2 /*direction*/) {}
    // The looks of the weapons held, the current one first; the result
    // screens make their icons from them. None until the creature says.
    virtual std::vector<std::string> GetWeaponList() const { return {}; }
    // Shows or hides the player's own interface on every peer.
    virtual void UIShow(bool isShow) = 0;
    // The player's input controller reads its buttons and axes from this
    // input player from now on (PlayerController.Setup).
    virtual void SetupController(engine::InputPlayer* input) = 0;

    // Host: advances the active item's charge by `factor` seconds (a share of
    // the charge time when isRatio); hit effects that recharge skills call it.
    virtual void UpdateItemCd(float /*factor*/, bool /*isRatio*/) {}

    // --- the player's part of the saved run (the slot record reads and writes these)
    // The text form of every held buff of the permanent (resident) branch, in list order.
    virtual std::vector<std::string> ResidentBuffTexts() const = 0;
    // Removes every held permanent buff, from the end of the list to the start.
    virtual void RemoveResidentBuffs() = 0;
    // Rebuilds a buff from its text form and adds it; false when the text
    // names no buff.
    virtual bool AddBuffText(const std::string& text) = 0;
    // The save record of each held weapon, the current weapon first.
    virtual std::vector<Json> WeaponRecords() const = 0;
    // Destroys the object of every held weapon and empties the weapon list.
    virtual void ClearWeapons() = 0;
    // Rebuilds a weapon from its save record (made and spawned) and gives it
    // to the player as its current weapon; false when the record names none.
    virtual bool AddWeaponRecord(const Json& record) = 0;
    // The template key of each pet, in list order.
    virtual std::vector<std::string> PetKeys() const = 0;
    // Puts back every pet the player has.
    virtual void RemoveAllPets() = 0;
    // Makes a spawned pet object the player's pet.
    virtual void AddPet(engine::GameObject* pet) = 0;
    virtual std::vector<int> MonumentList() const = 0;
    virtual void AddMonument(int monument) = 0;
    virtual bool IsRobotDriver() const = 0;
    virtual void SetRobotDriver(bool value) = 0;
    // The save record of the player's robot, nothing without a robot object.
    virtual std::optional<Json> RobotRecord() const = 0;
    // Rebuilds the robot from its record, makes the player its driver (the
    // robot hidden, a child of the player, its body form applied) and tells
    // the player's listeners; false when the record cannot be read.
    virtual bool LoadRobot(const Json& record) = 0;
    // Health and shield, written through the creature's setters (the held
    // buffs see every change).
    virtual float CurrentHp() const = 0;
    virtual float CurrentShield() const = 0;
    virtual void SetHpMax(float value) = 0;
    virtual void SetCurrentHp(float value) = 0;
    virtual void SetCurrentShield(float value) = 0;
    // The run coins.
    virtual int Coin() const = 0;
    virtual void SetCoin(int value) = 0;
    // The remaining timer of the current skill item; 0 without one.
    virtual float SkillCD() const = 0;
    virtual void SetSkillCD(float value) = 0;
    // The number of weapon-buff card slots (a synchronised field).
    virtual int WeaponBuffCountMax() const = 0;
    virtual void SetWeaponBuffCountMax(int value) = 0;

    // A player's own damage object touched this other player: pushes it by
    // 5 x the push and plays its hurt, dealing no damage (host). Nothing
    // until the player creature overrides it.
    virtual void OnDamageBetweenPlayers(engine::Vector2 /*forceVector*/) {}

    // Host: a dead player back to life (the room entry revives the fallen).
    // Nothing until the player creature overrides it.
    virtual void Revive() {}

    // --- what buffs change on a player (host). Nothing until the player
    // creature overrides them.
    // Adds to the energy maximum.
    virtual void EnergyChange(float /*delta*/) {}
    // The multiplier of the energy refill rate (a synchronised field).
    virtual float EnergyHealRateMultiple() const { return 1; }
    virtual void SetEnergyHealRateMultiple(float /*value*/) {}
    // Adds to the active item's recharge speed.
    virtual void ChangeItemCDSpeed(float /*delta*/) {}
    // Adds to the radius within which coins fly to the player.
    virtual void ChangeMagnetCoinRange(float /*delta*/) {}
    // The HUD shows health as a bar or as hearts.
    virtual void ChangeHpUIMode(HpUIMode /*mode*/) {}
    // Tells every peer the current weapon again (after its numbers changed).
    virtual void UpdateCurrentWeapon() {}
    // The player is caught (a trap, a snare): it shows so until OutTrouble.
    virtual void InTrouble() {}
    virtual void OutTrouble() {}
    // Whether the player carries an active item, and its number of charges.
    virtual bool HasActiveItem() const { return false; }
    virtual int ActiveItemCountMax() const { return 0; }
    virtual void SetActiveItemCountMax(int /*value*/) {}
    // The player's pets, in list order; dead or gone ones are left out.
    virtual std::vector<engine::GameObject*> PetObjects() const { return {}; }
    // The player's robot object; none without one.
    virtual engine::GameObject* RobotObject() const { return nullptr; }

    // The game time of the player's last death; 0 if it has not died.
    virtual float DeadTime() const = 0;
    // The player cannot be hurt for that many seconds from now.
    virtual void CanNotBeHurtDuration(float duration) = 0;

    // Tells every peer the health of the player's robot again (after a buff
    // set it). Nothing without a robot.
    virtual void RobotHpChangedInvoke() {}
};

}  // namespace game
