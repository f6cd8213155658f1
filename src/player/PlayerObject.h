#pragma once
// The creature a player controls: an armed humanoid with energy and the
// dodge, a shield that takes one whole hit per point, the blinking after a
// hit, the choice of the nearest usable object, the run coins and the other
// ways of paying, the active item, pets, the body form and revival. Rules
// run on the host; every peer follows through the synchronised fields below
// and the player's broadcasts, and raises the 22 events the HUD listens to.
//
// Wire form: the creature's part, then the player's part under the same
// change mask: energyMax on bit 1, energyHealRateMultiple on bit 2,
// weaponBuffCountMax on bit 4. Those bits are the creature's first three
// fields' too, so a change of either part sends its namesake in the other.
// The first state ends with the carried item's net id (0: none), so a peer
// that joins after the item was set up carries it too.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/net/SyncVar.h"
#include "frame/ports/IInteraction.h"
#include "frame/ports/IPlayerObject.h"
#include "player/HumanoidObject.h"
#include "player/PlayerPorts.h"

namespace engine {
class AfterImageTrail;
class Collider2D;
}  // namespace engine

namespace game {

class CreatureSound;
class BuffAddWeaponBuff;
class IWeaponBuffCard;
class PlayerController;

// A body form the player switches to: its own, a robot's, a character's
// other forms. Plain data edited on templates.
struct BodyFormData {
    // Position: the capsule's offset; size: its size.
    engine::Rect bodyColliderInfo;
    // The skeleton data asset's name (content/anim/).
    std::string skeletonData;
    engine::Vector3 barOffsetPos;
    engine::Ref<CreatureSound> creatureSound;
};

// A world's players as their copies start, on every peer, before the
// broadcasts that follow a spawn: what shows a player's events connects here
// to miss none of them.
struct PlayerStarts {
    engine::Signal<PlayerObject&> started;
};

class PlayerObject : public HumanoidObject, public IPlayerObject {
public:
    PlayerObject();
    ~PlayerObject() override;

    // --- fields, in declaration order ------------------------------------------
    float shieldHealSign = 0;
    float currentEnergy = 0;  // every peer simulates it; only the dodge's value travels
    engine::SyncVar<float> energyMax{this, 3.0f};
    engine::SyncVar<float> energyHealRateMultiple{this, 1.0f};
    std::string gadget;  // template of the active item given at set-up
    BodyFormData initalBodyData;
    ISkillItem* currentSkill = nullptr;
    engine::Ref<engine::Component> currentSkillComponent;  // keeps currentSkill checkable
    float itemCDSpeed = 1;
    int coin = 0;
    float magnetCoinRange = 2.5f;
    int talentLevel = 0;
    std::vector<engine::Ref<CreatureObject>> petList;
    std::vector<int> monumentList;
    engine::SyncVar<int> weaponBuffCountMax{this, 4};
    engine::Ref<engine::AfterImageTrail> ghost;
    std::vector<engine::Collider2D*> colList;
    std::vector<IInteraction*> interactionList;
    IInteraction* currentInteraction = nullptr;
    engine::Ref<engine::Component> currentInteractionObject;  // reads as gone with its object
    uint32_t triggerMask = 0;
    engine::Ref<engine::GameObject> panelCantDodgeTip;
    float deadTime = 0;
    bool isAttackOrInteractioning = false;
    IInteraction* iInteraction = nullptr;
    engine::Ref<engine::Component> iInteractionObject;
    bool isRobotDriver = false;
    // The dodge gauge's fill, which the gauge reads every frame.
    float cantDodgeTipFill = 1;

    // --- the 22 events ---------------------------------------------------------------
    engine::Signal<float> OnShieldHealSignChanged;
    engine::Signal<float, float> OnEnegryChanged;
    engine::Signal<float, float> OnRobotHpChanged;
    engine::Signal<bool> OnRobotChanged;
    engine::Signal<int> OnCoinChanged;
    engine::Signal<> OnCoinNotEnough;
    engine::Signal<> OnHpNotEnough;
    engine::Signal<Weapon*, float, float> OnAmmoChanged;
    engine::Signal<ISkillItem*> OnSetupSkill;
    engine::Signal<float, float, int, float> OnSkillUpdate;
    engine::Signal<const std::vector<Weapon*>&> OnWeaponChanged;
    engine::Signal<HpUIMode> OnHpUIModeChanged;
    engine::Signal<int> OnUpdateTalent;
    engine::Signal<IInteraction*, bool> OnUpdateInteraction;
    engine::Signal<> OnReloadStart;
    engine::Signal<> OnReloadEnd;
    engine::Signal<> OnAttack;
    engine::Signal<const std::string&> OnAvatarChanged;
    engine::Signal<> OnRevice;  // host only
    engine::Signal<IWeaponBuffCard*, int> OnWeaponBuffLevelUp;
    engine::Signal<bool> OnUIShow;
    engine::Signal<> OnBuffChange;  // guests only

    // --- virtual operations the player adds --------------------------------------------
    virtual float ItemCDSpeed() const { return itemCDSpeed; }
    virtual void SetItemCDSpeed(float v) { itemCDSpeed = v; }
    // The avatar's look: "Textures/PlayerAvatar/" + key.
    virtual std::string Avatar() const;
    // Every peer: the capsule, the skeleton and the bar offset of a form.
    virtual void SetBodyForm(const BodyFormData& data);
    // Host: back to life with up to 2 health.
    void Revive() override;
    void UpdateItemCd(float factor, bool isRatio) override;
    void AddPet(engine::GameObject* pet) override;
    // Host: uses the active item when a charge is ready.
    virtual void UseActiveItem();
    virtual engine::Routine ActiveItem();

    // --- overridden creature and humanoid operations -----------------------------------
    void OnSerialize(engine::NetworkWriter& w, bool initialState) override;
    void OnDeserialize(engine::NetworkReader& r, bool initialState) override;
    void OnStartClient() override;
    float ShieldMax() const override { return 3; }
    void Awake() override;
    void Init(std::optional<int> id = std::nullopt) override;
    void OnDestroy() override;
    void UpdateView() override;
    void UpdateLogic() override;
    void FlipX(engine::Vector2 direction) override;
    void Hurt(DamageInfo damageInfo) override;
    void Dead(bool isKilled) override;
    void AfterDead(bool isKilled) override;
    void AttackStart() override;
    void AttackEnd() override;
    void InteractionStart() override;
    void InteractionEnd() override;
    void MainSkillStart() override;
    void MinorSkill() override;
    void AddWeapon(Weapon* w) override;
    bool SwitchWeapon() override;

    // --- set-up and presentation ------------------------------------------------------
    // Every peer: energy full, the body form taken from the live body.
    void InitFunction();
    void HurtFunction(bool isHitShield, bool isAlive);
    engine::Routine IgnoreDamage(bool flash);
    void CanNotBeHurtDuration(float seconds) override;
    void Dodge(engine::Vector3 direction, float length, float duration);
    void OnDamageBetweenPlayers(engine::Vector2 forceVector) override;
    void SetBodyVisible(bool on);
    void LockBody(const std::string& key);
    void UnlockBody(const std::string& key);
    void InTrouble() override;
    void OutTrouble() override;
    void SetActiveGhost(bool active);

    // --- interaction --------------------------------------------------------------
    // The target while its object exists; none after.
    IInteraction* CurrentInteraction() const { return currentInteractionObject ? currentInteraction : nullptr; }
    void UpdateInteraction(IInteraction* newItem) override;
    void UpdateInteractionInvoke();

    // --- weapons ---------------------------------------------------------------------
    void ReplaceWeapon(Weapon* newWeapon);
    void UpdateCurrentWeaponStar(int star);
    void UpdateCurrentWeapon() override;
    void WeaponChangeInvoke();
    // The looks of the weapons held, the current one first.
    std::vector<std::string> GetWeaponList() const override;

    // --- pets ------------------------------------------------------------------------------
    void RemovePet(CreatureObject* pet);

    // --- wallet --------------------------------------------------------------------------
    int Coin() const override { return coin; }
    // Host: the new total for every peer. Guest: asks the host for the change.
    void SetCoin(int value) override;
    void LootCoin(int amount, bool isFromPlayer);
    void LootCore(int amount);
    bool UseCoin(int amount);
    bool UseHp(int amount);
    bool UseHpMax(int amount);
    void ChangeMagnetCoinRange(float delta) override { magnetCoinRange += delta; }

    // --- weapon-buff cards ------------------------------------------------------------
    // The slot row: min(weaponBuffCountMax, 9) entries, a card at its Index
    // (a later card of one Index wins); cards outside the row stay active.
    std::vector<BuffAddWeaponBuff*> GetBuffWeaponBuffs() const;
    // Any peer (a guest asks the host): merges the card into an equal slotted
    // card of level 2 or less, else puts it in slot `index` when free, else the
    // first free slot, else the run's store.
    void LootBuffWeaponBuff(std::shared_ptr<BuffAddWeaponBuff> newBuff, int index);
    // Host: whether the slots or the run's store would take the card (by a
    // merge or a free slot), so a pick-up that fits nowhere can stay put.
    bool CanTakeWeaponBuff(const BuffAddWeaponBuff& card) const;
    // Host: raises a slotted card a level on every peer.
    void UpgradeWeaponBuff(BuffAddWeaponBuff* buff, int index);
    // Host: casts the card into slot `index` and copies it to every peer.
    void AddWeaponBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index);
    // Any peer: takes a slotted card out (by its Index on a guest).
    void RemoveBuffWeaponBuff(BuffAddWeaponBuff* buff);

    // --- active item -----------------------------------------------------------------
    void SetupActiveItem(const std::string& templateName);
    void SetupActiveItemFunction(engine::GameObject* item);
    // Guest, when an item's copy starts: the player whose first state named
    // it as carried sets it up (a late joiner gets the player before it).
    static void OfferCarriedItem(engine::GameObject& item);
    void ChangeItemCDSpeed(float delta) override { SetItemCDSpeed(ItemCDSpeed() + delta); }
    bool HasActiveItem() const override { return currentSkill != nullptr; }
    int ActiveItemCountMax() const override { return currentSkill ? currentSkill->CountMax() : 0; }
    void SetActiveItemCountMax(int value) override;

    // --- relays -------------------------------------------------------------------------
    float ShieldHealSign() const { return shieldHealSign; }
    void SetShieldHealSign(float value);
    void AvatarChangedInvoke() { OnAvatarChanged.Raise(Avatar()); }
    void ChangeHpUIMode(HpUIMode mode) override;
    void UIShow(bool show) override;
    // The HUD asks the host to resend everything it shows.
    void UpdateUIView();
    void EnergyChange(float delta) override { energyMax = energyMax.Get() + delta; }
    float EnergyHealRateMultiple() const override { return energyHealRateMultiple.Get(); }
    void SetEnergyHealRateMultiple(float value) override { energyHealRateMultiple = value; }
    std::vector<engine::GameObject*> PetObjects() const override;
    float DeadTime() const override { return deadTime; }
    PlayerController* Controller() const;

    // --- IPlayerObject ---------------------------------------------------------------------
    int ID() const override { return CreatureObject::ID(); }
    const std::string& Key() const override { return CreatureObject::Key(); }
    Faction GetFaction() const override { return CreatureObject::GetFaction(); }
    bool IsAlive() const override { return CreatureObject::IsAlive(); }
    bool IsLeader() const override { return CreatureObject::IsLeader(); }
    bool IsBoss() const override { return CreatureObject::IsBoss(); }
    bool IsMinion() const override { return CreatureObject::IsMinion(); }
    float HpMax() const override { return CreatureObject::HpMax(); }
    void MaxHPChange(float value) override { CreatureObject::MaxHPChange(value); }
    bool TryDead(bool isKilled) override { return CreatureObject::TryDead(isKilled); }
    void SetCanNotBeHurt(const std::string& k) override { CreatureObject::SetCanNotBeHurt(k); }
    void SetCanBeHurt(const std::string& k) override { CreatureObject::SetCanBeHurt(k); }
    engine::Signal<>& AfterKilled() override { return CreatureObject::AfterKilled(); }
    engine::Transform& Center() const override { return CreatureObject::Center(); }
    std::shared_ptr<engine::TrackEntry> PlayAnimation(int trackId, const std::string& aniName, bool isLoop,
                                                      bool isReset, bool isInterrupt) override {
        return CreatureObject::PlayAnimation(trackId, aniName, isLoop, isReset, isInterrupt);
    }
    std::optional<float> AnimationDuration(std::string_view aniName) const override {
        return CreatureObject::AnimationDuration(aniName);
    }
    void Idle() override { CreatureObject::Idle(); }
    std::string CurrentWeaponKeyName() const override;
    std::string StartWeaponTemplate() const override { return weapon; }
    std::string StartGadgetTemplate() const override { return gadget; }
    engine::Vector2 FaceDirection() const override { return faceDirection.Get(); }
    void AimAlong(engine::Vector2 direction) override { Aim(direction, true); }
    void SetupController(engine::InputPlayer* input) override;
    std::vector<std::string> ResidentBuffTexts() const override { return CreatureObject::ResidentBuffTexts(); }
    void RemoveResidentBuffs() override { CreatureObject::RemoveResidentBuffs(); }
    bool AddBuffText(const std::string& text) override { return CreatureObject::AddBuffText(text); }
    std::vector<Json> WeaponRecords() const override;
    void ClearWeapons() override;
    bool AddWeaponRecord(const Json& record) override;
    std::vector<std::string> PetKeys() const override;
    void RemoveAllPets() override;
    std::vector<int> MonumentList() const override { return monumentList; }
    void AddMonument(int monument) override { monumentList.push_back(monument); }
    bool IsRobotDriver() const override { return isRobotDriver; }
    void SetRobotDriver(bool value) override { isRobotDriver = value; }
    std::optional<Json> RobotRecord() const override { return std::nullopt; }
    bool LoadRobot(const Json& record) override;
    float CurrentHp() const override { return CreatureObject::CurrentHp(); }
    float CurrentShield() const override { return CreatureObject::CurrentShield(); }
    void SetHpMax(float value) override { CreatureObject::SetHpMax(value); }
    void SetCurrentHp(float value) override { CreatureObject::SetCurrentHp(value); }
    void SetCurrentShield(float value) override { CreatureObject::SetCurrentShield(value); }
    float SkillCD() const override { return currentSkill ? currentSkill->Timer() : 0; }
    void SetSkillCD(float value) override {
        if (currentSkill) currentSkill->SetTimer(value);
    }
    int WeaponBuffCountMax() const override { return weaponBuffCountMax.Get(); }
    void SetWeaponBuffCountMax(int value) override { weaponBuffCountMax = value; }

    // --- remote-call bodies (registered by name in PlayerCalls.cpp) ------------------
    void CmdSetCoinBody(int change);
    void CmdUpdateUIViewBody();
    void TargetLootCoinBody(int amount, bool isFromPlayer);
    void TargetLootCoreBody(int amount);
    void RpcSetCoinBody(int value);
    void RpcShowReloadBarBody(float duration);
    void RpcEndReloadBarBody();
    void RpcInitBody();
    void RpcReviveInvokeBody();
    void RpcSetupActiveItemBody(engine::GameObject* item);
    void RpcAddPetBody(engine::GameObject* pet);
    void RpcActiveGhostBody(bool active);
    void RpcHurtBody(bool isHitShield, bool isAlive);
    void RpcUseCoinBody();
    void RpcUseHpBody();
    void RpcMinorSkillBody(float value);
    void RpcShieldHealSignInvokeBody(float value);
    void RpcCoinInvokeBody(int value);
    void RpcCoinNotEnoughInvokeBody();
    void RpcHpNotEnoughInvokeBody();
    void RpcAmmoInvokeBody(engine::GameObject* weapon, float value, float maxValue);
    void RpcSkillUpdateInvokeBody(float timer, float cd, int countMax, float durationRatio);
    void RpcWeaponInvokeBody(engine::GameObject* weapon1, engine::GameObject* weapon2);
    void RpcHpUIModeInvokeBody(int mode);
    void RpcUpdateInteractionInvokeBody(engine::GameObject* interaction, bool isAttackOrInteractioning);
    void RpcReloadStartInvokeBody();
    void RpcReloadEndInvokeBody();
    void RpcAttackInvokeBody();
    void RpcAvatarInvokeBody();
    void RpcUIShowInvokeBody(bool active);
    void RpcSetupSkillBody();
    void CmdLootBuffWeaponBuffBody(std::optional<std::string> json, int index);
    void CmdRemoveBuffWeaponBuffBody(int index);
    void RpcAddWeaponBuffBody(std::optional<std::string> json, int index);
    void RpcUpgradeWeaponBuffBody(int index);
    void RpcRemoveBuffBody(int index);

    // Sends a broadcast where a server runs; without a session runs it here.
    template <class... A>
    void PlayerBroadcast(std::string_view name, void (PlayerObject::*body)(A...), const std::decay_t<A>&... args) {
        if (isServer()) SendRpc(name, args...);
        else if (!isClient()) (this->*body)(args...);
    }
    // The same for a state the host restates every frame: a peer gets it
    // when it changes (see NetworkBehaviour::SendRpcOnChange).
    template <class... A>
    void PlayerBroadcastOnChange(std::string_view name, void (PlayerObject::*body)(A...),
                                 const std::decay_t<A>&... args) {
        if (isServer()) SendRpcOnChange(name, args...);
        else if (!isClient()) (this->*body)(args...);
    }

private:
    // Every trigger collider of the player's object switched off (or back on).
    std::vector<engine::Ref<engine::Collider2D>> DisableTriggers();
    static void EnableTriggers(const std::vector<engine::Ref<engine::Collider2D>>& list);
    engine::Routine DurationRoutine(float seconds);
    engine::Routine SyncTracksLater();
    void ScanInteractions();
    void MagnetCoins();
    void HostFrameReports();
    void SendAmmo(Weapon* w, bool onChange = false);
    // The cooling state the last frame's ammunition report went out with:
    // the HUD reads it from the weapon beside the call's numbers.
    bool ammoCoolingSent_ = false;
    int PlayerConnection() const;
    // Host side, or a world without a session.
    bool RulesHere() const { return IsHostSide(); }
    // This peer owns the player (its input is read here).
    bool OwnedHere() const;

    // Guest: the net id of the carried item the first state named, until it is set up.
    void TakeCarriedItem();
    uint32_t carriedItemNetId_ = 0;
    std::vector<engine::Ref<engine::Collider2D>> dodgeTriggers_;
    std::vector<engine::Ref<engine::Collider2D>> ignoreTriggers_;
    engine::RoutineHandle ignoreRoutine_;
};

}  // namespace game
