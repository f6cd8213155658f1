// The player creature's remote calls, the fields templates set, and the
// bodies of what every peer shows.
#include <string>
#include <vector>

#include "creatures/BuffSimpleHp.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/camera/ShakeCamera.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/SFXManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

using P = PlayerObject;

// The initialiser runs once at program start, and the bool exists only to make it run. Each name
// must equal the string its sender uses, and the body's parameters must fit the arguments sent:
// "RpcAddWeaponBuff" is sent with an optional text and an int, which is what RpcAddWeaponBuffBody
// takes. A new call needs its entry here as well as its body.
const bool registered = [] {
    using engine::RegisterClientRpc;
    using engine::RegisterCommand;
    using engine::RegisterTargetRpc;
    RegisterCommand("CmdSetCoin", &P::CmdSetCoinBody);
    RegisterCommand("CmdUpdateUIView", &P::CmdUpdateUIViewBody);
    RegisterTargetRpc("TargetLootCoin", &P::TargetLootCoinBody);
    RegisterTargetRpc("TargetLootCore", &P::TargetLootCoreBody);
    RegisterClientRpc("RpcSetCoin", &P::RpcSetCoinBody);
    RegisterClientRpc("RpcShowReloadBar", &P::RpcShowReloadBarBody);
    RegisterClientRpc("RpcEndReloadBar", &P::RpcEndReloadBarBody);
    RegisterClientRpc("RpcInit", &P::RpcInitBody);
    RegisterClientRpc("RpcReviveInvoke", &P::RpcReviveInvokeBody);
    RegisterClientRpc("RpcSetupActiveItem", &P::RpcSetupActiveItemBody);
    RegisterClientRpc("RpcAddPet", &P::RpcAddPetBody);
    RegisterClientRpc("RpcActiveGhost", &P::RpcActiveGhostBody);
    RegisterClientRpc("RpcHurt", &P::RpcHurtBody);
    RegisterClientRpc("RpcUseCoin", &P::RpcUseCoinBody);
    RegisterClientRpc("RpcUseHp", &P::RpcUseHpBody);
    RegisterClientRpc("RpcMinorSkill", &P::RpcMinorSkillBody);
    RegisterClientRpc("RpcShieldHealSignInvoke", &P::RpcShieldHealSignInvokeBody);
    RegisterClientRpc("RpcCoinInvoke", &P::RpcCoinInvokeBody);
    RegisterClientRpc("RpcCoinNotEnoughInvoke", &P::RpcCoinNotEnoughInvokeBody);
    RegisterClientRpc("RpcHpNotEnoughInvoke", &P::RpcHpNotEnoughInvokeBody);
    RegisterClientRpc("RpcAmmoInvoke", &P::RpcAmmoInvokeBody);
    RegisterClientRpc("RpcSkillUpdateInvoke", &P::RpcSkillUpdateInvokeBody);
    RegisterClientRpc("RpcWeaponInvoke", &P::RpcWeaponInvokeBody);
    RegisterClientRpc("RpcHpUIModeInvoke", &P::RpcHpUIModeInvokeBody);
    RegisterClientRpc("RpcUpdateInteractionInvoke", &P::RpcUpdateInteractionInvokeBody);
    RegisterClientRpc("RpcReloadStartInvoke", &P::RpcReloadStartInvokeBody);
    RegisterClientRpc("RpcReloadEndInvoke", &P::RpcReloadEndInvokeBody);
    RegisterClientRpc("RpcAttackInvoke", &P::RpcAttackInvokeBody);
    RegisterClientRpc("RpcAvatarInvoke", &P::RpcAvatarInvokeBody);
    RegisterClientRpc("RpcUIShowInvoke", &P::RpcUIShowInvokeBody);
    RegisterClientRpc("RpcSetupSkill", &P::RpcSetupSkillBody);
    RegisterCommand("CmdLootBuffWeaponBuff", &P::CmdLootBuffWeaponBuffBody);
    RegisterCommand("CmdRemoveBuffWeaponBuff", &P::CmdRemoveBuffWeaponBuffBody);
    RegisterClientRpc("RpcAddWeaponBuff", &P::RpcAddWeaponBuffBody);
    RegisterClientRpc("RpcUpgradeWeaponBuff", &P::RpcUpgradeWeaponBuffBody);
    RegisterClientRpc("RpcRemoveBuff", &P::RpcRemoveBuffBody);
    return true;
}();

// Inherits brings in the fields of HumanoidObject, so only the player's own are named here. The
// lambdas serve where a plain member pointer is not used, as for barOffsetPos, which lands inside
// initalBodyData.
const auto fields = engine::ComponentFields<PlayerObject>("PlayerObject")
    .Inherits<HumanoidObject>()
    .Float("energyMax", [](P& p, float v) { p.energyMax = v; })
    .Float("energyHealRateMultiple", [](P& p, float v) { p.energyHealRateMultiple = v; })
    .Template("gadget", &P::gadget)
    .Float("magnetCoinRange", &P::magnetCoinRange)
    .Vec3("barOffsetPos", [](P& p, engine::Vector3 v) { p.initalBodyData.barOffsetPos = v; });

// Stays silent on a peer that has no sound manager.
void PlayGlobal(std::string_view key) {
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(key);
}

// Gives null both for a missing object and for one without a Weapon, so the callers below need a
// single check.
Weapon* WeaponOf(engine::GameObject* go) { return go ? go->GetComponent<Weapon>() : nullptr; }

}  // namespace

// --- commands -------------------------------------------------------------------------------

void PlayerObject::CmdUpdateUIViewBody() {
    // A HUD that binds now shows the per-frame states too (they go out next frame).
    ForgetSentRpc();
    // The whole view is sent again, not just what changed, because a HUD that has just bound has
    // seen none of the earlier signals. ForgetSentRpc has to come before these sends.
    RpcHpInvoke(CurrentHp(), HpMax());
    RpcShieldInvoke(CurrentShield(), ShieldMax());
    // This call only raises the signal with the amount; unlike RpcSetCoin it does not write the
    // receiver's coin field.
    PlayerBroadcast("RpcCoinInvoke", &P::RpcCoinInvokeBody, coin);
    // Hearts while the creature holds the heart mode's buff.
    ChangeHpUIMode(ContainBuff<BuffSimpleHp>() ? HpUIMode::Heart : HpUIMode::Normal);
    WeaponChangeInvoke();
    // Talents and robots send their own parts once they exist.
    PlayerBroadcast("RpcAvatarInvoke", &P::RpcAvatarInvokeBody);
    PlayerBroadcast("RpcSetupSkill", &P::RpcSetupSkillBody);
}

// Turns the call into a local event, so listeners on the receiving peer need to know nothing of
// the network.
void PlayerObject::TargetLootCoinBody(int amount, bool isFromPlayer) {
    PlayerLootGoldEvent e(amount, isFromPlayer);
    EventDispatcher::Instance().Raise(e);
}

void PlayerObject::TargetLootCoreBody(int amount) {
    PlayerLootCoreEvent e(amount);
    EventDispatcher::Instance().Raise(e);
}

// --- broadcasts ------------------------------------------------------------------------------

void PlayerObject::RpcSetCoinBody(int value) {
    // The field is written before the signal, so a listener that reads coin instead of the
    // argument sees the new amount too.
    coin = value;
    OnCoinChanged.Raise(value);
}

// The reload bar over the player, on every peer.
void PlayerObject::RpcShowReloadBarBody(float duration) {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->ShowReloadBar(this, duration);
}

void PlayerObject::RpcEndReloadBarBody() {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->EndReloadBar(this);
}

void PlayerObject::RpcInitBody() {
    // Where the rules run this body does nothing, so the call makes InitFunction run only on the
    // other peers. The revive, active-item and hurt bodies below keep the same guard; a body
    // without it takes effect wherever it arrives.
    if (RulesHere()) return;
    InitFunction();
}

void PlayerObject::RpcReviveInvokeBody() {
    if (RulesHere()) return;
    CreatureReviveEvent e(this);
    EventDispatcher::Instance().Raise(e);
}

void PlayerObject::RpcSetupActiveItemBody(engine::GameObject* item) {
    if (RulesHere()) return;
    SetupActiveItemFunction(item);
}

void PlayerObject::RpcAddPetBody(engine::GameObject* pet) {
    if (!pet) return;
    // The pet is detached from its parent first, so that it does not go down with a parent that a
    // scene change destroys, and is then marked to outlive the load.
    pet->transform().SetParent(nullptr, true);
    world().DontDestroyOnLoad(pet);
}

void PlayerObject::RpcActiveGhostBody(bool active) { SetActiveGhost(active); }

void PlayerObject::RpcHurtBody(bool isHitShield, bool alive) {
    if (RulesHere()) return;
    HurtFunction(isHitShield, alive);
}

void PlayerObject::RpcUseCoinBody() { PlayGlobal(GlobalConstant::KeySoundUseMoney); }

void PlayerObject::RpcUseHpBody() {
    // Only the peer that owns this player feels the shake and plays the hurt sound; for the others
    // the call ends here. Paying with coins, just above, is heard on every peer the call reaches.
    if (!OwnedHere()) return;
    ShakeCamera::StartShake(ShakeAmplitude::Normal);
    if (ICreatureSound* s = GetComponent<ICreatureSound>()) s->PlayHurtSound();
}

// Writes the value and raises no signal, so whoever shows the energy has to read the field.
void PlayerObject::RpcMinorSkillBody(float value) { currentEnergy = value; }
void PlayerObject::RpcShieldHealSignInvokeBody(float value) { OnShieldHealSignChanged.Raise(value); }
void PlayerObject::RpcCoinInvokeBody(int value) { OnCoinChanged.Raise(value); }

void PlayerObject::RpcCoinNotEnoughInvokeBody() {
    OnCoinNotEnough.Raise();
    PlayGlobal(GlobalConstant::KeySoundNoMoney);
}

void PlayerObject::RpcHpNotEnoughInvokeBody() {
    OnHpNotEnough.Raise();
    PlayGlobal(GlobalConstant::KeySoundNoMoney);
}

void PlayerObject::RpcAmmoInvokeBody(engine::GameObject* weapon, float value, float maxValue) {
    // An ammo update whose weapon cannot be found on this peer is dropped, because listeners are
    // handed the Weapon itself.
    if (Weapon* w = WeaponOf(weapon)) OnAmmoChanged.Raise(w, value, maxValue);
}

void PlayerObject::RpcSkillUpdateInvokeBody(float timer, float cd, int countMax, float durationRatio) {
    OnSkillUpdate.Raise(timer, cd, countMax, durationRatio);
}

void PlayerObject::RpcWeaponInvokeBody(engine::GameObject* weapon1, engine::GameObject* weapon2) {
    // The list keeps the order of the arguments and leaves out what cannot be resolved, so it has
    // zero to two entries and none of them is null. With weapon1 missing and weapon2 present, the
    // second weapon stands at position 0.
    std::vector<Weapon*> list;
    if (Weapon* w = WeaponOf(weapon1)) list.push_back(w);
    if (Weapon* w = WeaponOf(weapon2)) list.push_back(w);
    OnWeaponChanged.Raise(list);
}

void PlayerObject::RpcHpUIModeInvokeBody(int mode) {
    // The mode travels as an int: 1 means hearts, and any other value falls back to the normal
    // display.
    OnHpUIModeChanged.Raise(mode == 1 ? HpUIMode::Heart : HpUIMode::Normal);
}

void PlayerObject::RpcUpdateInteractionInvokeBody(engine::GameObject* interaction, bool flag) {
    // Unlike the ammo call, this one raises the signal even without an object, so listeners must
    // accept a null interaction along with the flag.
    OnUpdateInteraction.Raise(interaction ? interaction->GetComponent<IInteraction>() : nullptr, flag);
}

void PlayerObject::RpcReloadStartInvokeBody() { OnReloadStart.Raise(); }
void PlayerObject::RpcReloadEndInvokeBody() { OnReloadEnd.Raise(); }
void PlayerObject::RpcAttackInvokeBody() { OnAttack.Raise(); }
// Nothing is sent along: the avatar is read from this peer's own copy when the call arrives.
// RpcSetupSkillBody does the same with currentSkill, so both show local state.
void PlayerObject::RpcAvatarInvokeBody() { OnAvatarChanged.Raise(Avatar()); }
void PlayerObject::RpcUIShowInvokeBody(bool active) { OnUIShow.Raise(active); }
void PlayerObject::RpcSetupSkillBody() { OnSetupSkill.Raise(currentSkill); }

}  // namespace game
