/*
 * Runs the player's own rules on top of the humanoid: energy and dodging, interactions, hits,
 * weapons, pets, coins and the active item. Most methods change the state first and then pass the
 * result to PlayerBroadcast, so that displays and effects on the peers follow. Where a guest
 * starts a change, as in SetCoin, it sends a command and the host settles the value. Temporary
 * states such as immunity are held under string keys, so a hit, a dodge and a body lock can
 * overlap without releasing one another. The active item and the interaction target are interface
 * pointers, each paired with a component reference that shows whether the object still exists.
 */
#include "player/PlayerObject.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "creatures/CreatureSound.h"
#include "engine/anim/AfterImageTrail.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/camera/ShakeCamera.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "net/ClientManager.h"
#include "player/PlayerController.h"
#include "weapons/RangedWeapon.h"

namespace game {

// The list is a singleton of the current world, so a world must exist when this is called.
CoinList& CoinList::Current() { return engine::World::Current()->Singleton<CoinList>(); }

PlayerObject::PlayerObject() { colList.reserve(10); }
PlayerObject::~PlayerObject() = default;

PlayerController* PlayerObject::Controller() const { return GetComponent<PlayerController>(); }

// Without a session each player counts as local; in a session the network authority decides.
bool PlayerObject::OwnedHere() const {
    if (!isServer() && !isClient()) return true;
    return hasAuthority();
}

// Gives kNoConnection when there is no logic manager; the loot messages use this id to reach the
// player's own peer.
int PlayerObject::PlayerConnection() const {
    auto* logic = GameManager::GetManager<LogicManager>();
    return logic ? logic->GetPlayerConnection(this) : kNoConnection;
}

// --- wire form ------------------------------------------------------------------------------

void PlayerObject::OnSerialize(engine::NetworkWriter& w, bool initialState) {
    // The first state is the full base state followed by the carried item. OnDeserialize reads the
    // two in the same order.
    if (initialState) {
        HumanoidObject::OnSerialize(w, true);
        engine::NetWrite(w, currentSkillComponent ? &currentSkillComponent->gameObject() : nullptr);
        return;
    }
    // The player's three fields travel under the creature's first three bits.
    const uint64_t own = (dirtyBits() >> 5) & 0x7u;
    // One mask serves both groups, so a set low bit writes a creature field and a player field
    // together. With dirty bits 3 and 5 (0x28), own is 1 and the mask is 9: moveSpeedPercent,
    // isAlive and energyMax are written. The reader tests the same bits in the same order and
    // stays in step.
    const uint64_t mask = (dirtyBits() & 0x1Fu) | own;
    w.WritePackedUInt64(mask);
    if (mask & 1) moveSpeedPercent.Write(w);
    if (mask & 2) faceDirection.Write(w);
    if (mask & 4) isMinoin.Write(w);
    if (mask & 8) isAlive.Write(w);
    if (mask & 16) velocity.Write(w);
    if (mask & 1) energyMax.Write(w);
    if (mask & 2) energyHealRateMultiple.Write(w);
    if (mask & 4) weaponBuffCountMax.Write(w);
}

void PlayerObject::OnDeserialize(engine::NetworkReader& r, bool initialState) {
    if (initialState) {
        HumanoidObject::OnDeserialize(r, true);
        if (r.failed()) return;
        // Read as a bare network id and not as an object, because the item's copy may not have
        // been spawned on this peer yet. An item that is already set up is not replaced.
        const uint32_t item = r.ReadPackedUInt32();
        if (!r.failed() && !currentSkillComponent) carriedItemNetId_ = item;
        return;
    }
    const uint64_t mask = r.ReadPackedUInt64();
    // The order must match the writes in OnSerialize, as the message carries no field names.
    // Testing failed() before each read leaves the remaining fields untouched once the data has
    // run out.
    engine::SyncFieldBase* order[] = {&moveSpeedPercent, &faceDirection, &isMinoin, &isAlive, &velocity};
    for (int i = 0; i < 5; ++i)
        if (!r.failed() && (mask & (1u << i))) order[i]->Read(r);
    engine::SyncFieldBase* own[] = {&energyMax, &energyHealRateMultiple, &weaponBuffCountMax};
    for (int i = 0; i < 3; ++i)
        if (!r.failed() && (mask & (1u << i))) own[i]->Read(r);
}

void PlayerObject::OnStartClient() {
    HumanoidObject::OnStartClient();
    if (!isServer()) {
        TakeCarriedItem();
        // A peer that joins later gets no RpcInit: the same set-up from the first state.
        InitFunction();
    }
    // Raised after the set-up, so listeners meet a player whose energy and body form are in place.
    world().Singleton<PlayerStarts>().started.Raise(*this);
}

void PlayerObject::TakeCarriedItem() {
    // Zero means that no item is awaited. The id is kept until the copy is found and cleared
    // before the set-up, so the item is attached once.
    if (carriedItemNetId_ == 0) return;
    engine::NetworkClient* client = engine::NetworkClient::Current();
    engine::NetworkIdentity* item = client ? client->FindSpawned(carriedItemNetId_) : nullptr;
    if (!item) return;  // its copy comes later; its start offers it
    carriedItemNetId_ = 0;
    SetupActiveItemFunction(&item->gameObject());
}

void PlayerObject::OfferCarriedItem(engine::GameObject& item) {
    auto* id = item.GetComponent<engine::NetworkIdentity>();
    // An id of zero has to be turned away here: it would match the players that are waiting for
    // nothing.
    if (!id || id->netId() == 0) return;
    for (PlayerObject* p : item.world().FindObjectsOfType<PlayerObject>())
        if (p->carriedItemNetId_ == id->netId()) {
            p->TakeCarriedItem();
            return;
        }
}

// --- creation and set-up -----------------------------------------------------------------

void PlayerObject::Awake() {
    HumanoidObject::Awake();
    // The trail belongs on the object that draws the body: the skeleton's if there is one, else
    // the renderer's, else the player itself.
    engine::GameObject* bodyObject = bodyRenderer ? &bodyRenderer->gameObject() : &gameObject();
    if (skeleton) bodyObject = &skeleton->gameObject();
    auto* trail = bodyObject->AddComponent<engine::AfterImageTrail>();
    trail->interval = 0.08f;
    trail->fadeSpeed = 10;
    trail->maxImages = 4;
    trail->SetEnabled(false);
    ghost = engine::MakeRef(trail);
    triggerMask = engine::Layers::GetMask({"Trigger"});
    // The tip is optional. Without the pool, the template or a free entity the player works
    // without it, which is why later uses test panelCantDodgeTip first.
    if (PoolManager* pool = PoolManager::SharedInstance())
        if (const engine::Template* t = engine::TemplateRegistry::FindShared("UI/PanelCantDodgeTip"))
            if (engine::GameObject* tip = pool->TakeOutEntity(*t, 1, false)) {
                tip->transform().SetParent(&transform(), false);
                tip->transform().SetLocalPosition({0, -0.5f, 0});
                tip->SetActive(false);
                panelCantDodgeTip = engine::MakeRef(tip);
            }
    // The base Awake has to come before this, since attacker is used without a test. The handlers
    // relay its signals to the peers and decide nothing themselves.
    attacker->OnReset.Connect([this] {
        PlayerBroadcast("RpcEndReloadBar", &PlayerObject::RpcEndReloadBarBody);
    });
    attacker->OnAttack.Connect([this] { PlayerBroadcast("RpcAttackInvoke", &PlayerObject::RpcAttackInvokeBody); });
    attacker->OnReloadStart.Connect([this] {
        const float t = CurrentWeapon() ? CurrentWeapon()->ReloadTime() : 0;
        PlayerBroadcast("RpcShowReloadBar", &PlayerObject::RpcShowReloadBarBody, t);
        PlayerBroadcast("RpcReloadStartInvoke", &PlayerObject::RpcReloadStartInvokeBody);
    });
    attacker->OnReloadEnd.Connect([this] {
        PlayerBroadcast("RpcReloadEndInvoke", &PlayerObject::RpcReloadEndInvokeBody);
    });
}

void PlayerObject::Init(std::optional<int> id) {
    HumanoidObject::Init(id);
    // An item set up earlier is kept; the default gadget is for a player that has none.
    if (!currentSkill) SetupActiveItem(gadget);
    // Talents (LoadTalent) come with their own rules.
    PlayerBroadcast("RpcInit", &PlayerObject::RpcInitBody);
    InitFunction();
}

// Fills the energy and records the body's present shape before applying it. As the recorded
// skeleton name equals the current one, SetBodyForm loads no skeleton in this call.
void PlayerObject::InitFunction() {
    currentEnergy = energyMax.Get();
    if (auto* capsule = GetComponent<engine::CapsuleCollider2D>())
        initalBodyData.bodyColliderInfo = engine::Rect{capsule->offset().x, capsule->offset().y, capsule->size().x,
                                                       capsule->size().y};
    if (skeleton) initalBodyData.skeletonData = skeleton->dataName;
    initalBodyData.creatureSound = engine::MakeRef(GetComponent<CreatureSound>());
    SetBodyForm(initalBodyData);
}

void PlayerObject::SetBodyForm(const BodyFormData& data) {
    if (auto* capsule = GetComponent<engine::CapsuleCollider2D>()) {
        capsule->SetOffset({data.bodyColliderInfo.x, data.bodyColliderInfo.y});
        capsule->SetSize({data.bodyColliderInfo.width, data.bodyColliderInfo.height});
    }
    // The name changes only after the new data has loaded, so a failed load leaves the old
    // skeleton in use. The side that runs the rules then sets the weapon and the skeleton events
    // up again for the new skeleton.
    if (skeleton && !data.skeletonData.empty() && data.skeletonData != skeleton->dataName) {
        if (auto d = engine::SkeletonData::Load(data.skeletonData)) {
            skeleton->dataName = data.skeletonData;
            skeleton->SetData(d);
            if (RulesHere()) {
                SetupCurrentWeapon();
                RegistSkeletonEvent();
            }
        }
    }
    barOffset = data.barOffsetPos;
}

std::string PlayerObject::Avatar() const { return "Textures/PlayerAvatar/" + key; }

void PlayerObject::OnDestroy() {
    // The highlight is taken back before the base class tears the player down, while the target
    // can still be handed a whole player.
    if (RulesHere())
        if (IInteraction* target = CurrentInteraction()) target->OnCancelHighlight(*this);
    currentInteraction = nullptr;
    HumanoidObject::OnDestroy();
}

// --- frame -----------------------------------------------------------------------------------

void PlayerObject::UpdateLogic() {
    HumanoidObject::UpdateLogic();
    HostFrameReports();
    ScanInteractions();
    MagnetCoins();
    // A stunned player keeps its current target, while the reports, the scan and the coin magnet
    // above go on.
    if (IsStun()) return;
    IInteraction* best = nullptr;
    float bestDistance = 0;
    const engine::Vector2 at = transform().position().xy();
    // Picks the nearest by squared distance, and the first of equals stays. Offsets of (1, 0) and
    // (0.6, 0.6) give 1 and 0.72, so the second wins. An empty list leaves best null, which clears
    // the old target below.
    for (IInteraction* i : interactionList) {
        auto* comp = dynamic_cast<engine::Component*>(i);
        const float d = comp ? (comp->transform().position().xy() - at).sqrMagnitude() : 0;
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // Acts on a change only, because UpdateInteraction calls the highlight handlers and sends a
    // broadcast.
    if (best != CurrentInteraction()) UpdateInteraction(best);
}

void PlayerObject::HostFrameReports() {
    // The limit is the time for all charges: with a Cd of 5 and a CountMax of 2, the timer is
    // advanced and reported until it passes 10.
    if (currentSkill && currentSkill->Timer() <= currentSkill->Cd() * currentSkill->CountMax()) {
        UpdateItemCd(ItemCDSpeed() * engine::Time::deltaTime(), false);
        // Once the item is charged the values stand still: they go out as they change.
        PlayerBroadcastOnChange("RpcSkillUpdateInvoke", &PlayerObject::RpcSkillUpdateInvokeBody,
                                currentSkill->Timer(), currentSkill->Cd(), currentSkill->CountMax(),
                                currentSkill->DurationRatio());
    }
    if (auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon())) SendAmmo(ranged, true);
}

void PlayerObject::SendAmmo(Weapon* w, bool onChange) {
    auto* ranged = dynamic_cast<RangedWeapon*>(w);
    if (!ranged) return;
    // The direct form sends even if the numbers are the same as last time, which a peer needs
    // after a weapon change.
    if (!onChange) {
        PlayerBroadcast("RpcAmmoInvoke", &PlayerObject::RpcAmmoInvokeBody, &ranged->gameObject(),
                        ranged->bulletRemains, ranged->MagazineCapacity());
        return;
    }
    // The cooling state is not among the values sent, so a change of it alone would look like
    // nothing new. Forgetting the last message makes the same numbers go out once more.
    if (ranged->IsCoolDown != ammoCoolingSent_) ForgetSentRpc("RpcAmmoInvoke");
    ammoCoolingSent_ = ranged->IsCoolDown;
    PlayerBroadcastOnChange("RpcAmmoInvoke", &PlayerObject::RpcAmmoInvokeBody, &ranged->gameObject(),
                            ranged->bulletRemains, ranged->MagazineCapacity());
}

void PlayerObject::ScanInteractions() {
    colList = engine::Physics2D::OverlapCircleAll(transform().position().xy(), 1.5f, {triggerMask});
    // At most ten colliders are looked at per frame; further ones in the overlap result are
    // ignored.
    if (colList.size() > 10) colList.resize(10);
    interactionList.clear();
    for (engine::Collider2D* c : colList) {
        if (!c) continue;
        std::vector<IInteraction*> found;
        c->gameObject().GetComponents<IInteraction>(found);
        // One object may carry several interactions, and each that accepts this player becomes a
        // candidate.
        for (IInteraction* i : found)
            if (i->CanInteractive(*this)) interactionList.push_back(i);
    }
}

void PlayerObject::MagnetCoins() {
    const engine::Vector3 at = transform().position();
    // A snap may take the coin out of the list; walk a copy.
    const std::vector<IMagnetCoin*> coins = CoinList::Current().coins;
    for (IMagnetCoin* c : coins)
        if (engine::Vector3::Distance(c->Position(), at) < magnetCoinRange) c->SnapToTarget(*this);
}

void PlayerObject::UpdateView() {
    HumanoidObject::UpdateView();
    // Energy returns at 0.2 per second times the multiple, so at a multiple of 1 one point takes
    // five seconds. The minimum keeps the last step from going past energyMax.
    if (currentEnergy < energyMax.Get())
        currentEnergy =
            std::min(energyMax.Get(), currentEnergy + engine::Time::deltaTime() * 0.2f * energyHealRateMultiple.Get());
    // The tip shows while the energy is below the cost of one dodge, and the fill is the share of
    // that cost already regained: half the cost gives 0.5.
    const bool tipShown = currentEnergy < GlobalConstant::Setting_DodgeEnergyOnce;
    cantDodgeTipFill = currentEnergy / GlobalConstant::Setting_DodgeEnergyOnce;
    if (panelCantDodgeTip && panelCantDodgeTip->activeSelf() != tipShown) panelCantDodgeTip->SetActive(tipShown);
    OnEnegryChanged.Raise(currentEnergy, energyMax.Get());
}

void PlayerObject::FlipX(engine::Vector2 direction) {
    HumanoidObject::FlipX(direction);
    if (engine::GameObject* tip = panelCantDodgeTip.get())
        tip->transform().SetLocalRotation(isFlipX ? engine::Quaternion::Euler(0, 180, 0)
                                                  : engine::Quaternion::identity());
}

// --- interaction -------------------------------------------------------------------------

void PlayerObject::UpdateInteraction(IInteraction* newItem) {
    // The old target loses its highlight before the new one gains it, and both handlers run while
    // currentInteraction still holds the old value. A null newItem just clears the target.
    if (IInteraction* old = CurrentInteraction()) old->OnCancelHighlight(*this);
    if (newItem) newItem->OnHighlighted(*this);
    currentInteraction = newItem;
    currentInteractionObject = engine::MakeRef(dynamic_cast<engine::Component*>(newItem));
    UpdateInteractionInvoke();
}

void PlayerObject::UpdateInteractionInvoke() {
    auto* comp = dynamic_cast<engine::Component*>(CurrentInteraction());
    PlayerBroadcast("RpcUpdateInteractionInvoke", &PlayerObject::RpcUpdateInteractionInvokeBody,
                    comp ? &comp->gameObject() : static_cast<engine::GameObject*>(nullptr), isAttackOrInteractioning);
}

void PlayerObject::InteractionStart() {
    HumanoidObject::InteractionStart();
    if (IInteraction* target = CurrentInteraction()) {
        // Remembers what the press began on, so that InteractionEnd can tell whether the release
        // belongs to the same target.
        iInteraction = target;
        iInteractionObject = currentInteractionObject;
        target->OnInteractionStart(*this);
    }
    isAttackOrInteractioning = true;
}

void PlayerObject::InteractionEnd() {
    HumanoidObject::InteractionEnd();
    // Completes the interaction only if the target from the press is still the current one and
    // still exists. Walking to another target while holding the button completes neither.
    if (IInteraction* target = CurrentInteraction(); target && target == iInteraction && iInteractionObject)
        target->OnInteraction(*this);
    isAttackOrInteractioning = false;
    UpdateInteractionInvoke();
}

void PlayerObject::AttackStart() {
    HumanoidObject::AttackStart();
    isAttackOrInteractioning = true;
}

void PlayerObject::AttackEnd() {
    HumanoidObject::AttackEnd();
    isAttackOrInteractioning = false;
    UpdateInteractionInvoke();
}

void PlayerObject::MainSkillStart() {
    // Riding (the robot's own Part) turns this into leaving the robot.
    if (isRobotDriver) return;
    UseActiveItem();
}

// --- hits ------------------------------------------------------------------------------------

void PlayerObject::Hurt(DamageInfo damageInfo) {
    bool isHitShield = false;
    if (CurrentShield() > 0) {
        // One point per hit, whatever the damage; nothing else of a hurt runs.
        SetCurrentShield(CurrentShield() - 1);
        isHitShield = true;
    } else if (isRobotDriver) {
        // Riding routes the hit to the robot (its own Part); the player keeps its health.
    } else {
        HumanoidObject::Hurt(damageInfo);
    }
    // Read after the damage was applied, so a killing hit goes out with alive false and starts no
    // immunity period.
    const bool alive = isAlive.Get();
    PlayerBroadcast("RpcHurt", &PlayerObject::RpcHurtBody, isHitShield, alive);
    HurtFunction(isHitShield, alive);
}

void PlayerObject::HurtFunction(bool isHitShield, bool alive) {
    // A hit on the shield shows its effect on the peers, while vibration and camera shake are kept
    // for the peer that owns the player.
    if (isHitShield) {
        HitShieldFX();
    } else if (OwnedHere()) {
        if (PlayerController* c = Controller()) c->JoystickVibrate();
        ShakeCamera::StartShake(ShakeAmplitude::Normal);
    }
    if (alive) {
        // A stopped routine never reaches its own clean-up, so its triggers are switched back on
        // here. Otherwise the new routine would find them already off, leave them out of its list
        // and never enable them again.
        ignoreRoutine_.Stop();
        EnableTriggers(ignoreTriggers_);
        ignoreRoutine_ = StartRoutine(IgnoreDamage(true));
    }
}

// Collects only the triggers it switches off itself, so one that was off before stays off after
// EnableTriggers. References are kept because a collider may be destroyed in between.
std::vector<engine::Ref<engine::Collider2D>> PlayerObject::DisableTriggers() {
    std::vector<engine::Collider2D*> all;
    gameObject().GetComponents<engine::Collider2D>(all);
    std::vector<engine::Ref<engine::Collider2D>> out;
    for (engine::Collider2D* c : all)
        if (c->isTrigger() && c->enabled()) {
            c->SetEnabled(false);
            out.push_back(engine::MakeRef(c));
        }
    return out;
}

void PlayerObject::EnableTriggers(const std::vector<engine::Ref<engine::Collider2D>>& list) {
    for (const auto& c : list)
        if (engine::Collider2D* live = c.get()) live->SetEnabled(true);
}

// Thirty waits of 0.05 s make about 1.5 s of immunity. The flag starts false, so a flashing body
// disappears first and then alternates.
engine::Routine PlayerObject::IgnoreDamage(bool flash) {
    SetCanNotBeHurt("IgnoreDamage");
    ignoreTriggers_ = DisableTriggers();
    bool flag = false;
    for (int count = 0; count < 30; ++count) {
        co_await engine::WaitForSeconds(0.05f);
        if (flash) SetBodyVisible(flag);
        flag = !flag;
    }
    // Ends visible whatever the last flash step was.
    SetBodyVisible(true);
    EnableTriggers(ignoreTriggers_);
    ignoreTriggers_.clear();
    SetCanBeHurt("IgnoreDamage");
}

// Switches the parts that make up the body together. Slots without an attachment and weapons
// hidden for another reason stay off even when the body comes back.
void PlayerObject::SetBodyVisible(bool on) {
    if (BatchQueueY* batch = batchQueue.get()) batch->SetRendererEnable(on);
    else if (engine::Renderer* r = bodyRenderer.get()) r->SetEnabled(on);
    // Every slot of the skeleton (the visor) goes with the body, at once.
    if (engine::SkeletonAnimation* s = skeleton.get())
        if (const engine::SkeletonData* data = s->skeletonData())
            for (const engine::SlotData& slot : data->slots())
                if (engine::LookRenderer* r = s->FindSlotRenderer(slot.name))
                    r->SetEnabled(on && !s->attachment(slot.name).empty());
    if (Weapon* w = CurrentWeapon())
        if (!w->isHide.Value() && w->render) w->render->SetEnabled(on);
    if (engine::GameObject* s = shadow.get()) s->SetActive(on);
}

void PlayerObject::CanNotBeHurtDuration(float seconds) { StartRoutine(DurationRoutine(seconds)); }

// Uses its own key, so an immunity from a hit or a dodge that ends earlier does not end this one.
engine::Routine PlayerObject::DurationRoutine(float seconds) {
    SetCanNotBeHurt("Duration");
    co_await engine::WaitForSeconds(seconds);
    SetCanBeHurt("Duration");
}

// Pushes the player and plays the hurt animation; no health is taken here.
void PlayerObject::OnDamageBetweenPlayers(engine::Vector2 forceVector) {
    const engine::Vector3 force{forceVector.x * 5, forceVector.y * 5, 0};
    if (IClientManager* gateway = IClientManager::Instance()) gateway->AddForce(this, force);
    PlayAnimation(2, hurtAnimation, false, false, false);
}

// --- dodge -----------------------------------------------------------------------------------

void PlayerObject::MinorSkill() {
    if (isRobotDriver) return;
    if (currentEnergy < GlobalConstant::Setting_DodgeEnergyOnce) return;
    // Paid before the broadcast, so the peers receive the energy that is left and not the amount
    // before the dodge.
    currentEnergy -= GlobalConstant::Setting_DodgeEnergyOnce;
    PlayerBroadcast("RpcMinorSkill", &PlayerObject::RpcMinorSkillBody, currentEnergy);
    // The limit is on the squared length, so a speed above 0.1 sets the direction. A player
    // standing still dodges the way it faces.
    const engine::Vector3 v = ControlVelocity();
    const engine::Vector3 dir = v.xy().sqrMagnitude() > 0.01f
                                    ? v
                                    : engine::Vector3{faceDirection.Get().x, faceDirection.Get().y, 0};
    Dodge(dir, 4, 0.3f);
}

void PlayerObject::Dodge(engine::Vector3 direction, float length, float duration) {
    StopMove();
    SetCanNotBeHurt("Dodge");
    PlayerBroadcast("RpcActiveGhost", &PlayerObject::RpcActiveGhostBody, true);
    // Triggers already switched off after a hit are not in this list, so the end of the dodge does
    // not turn them on ahead of time.
    dodgeTriggers_ = DisableTriggers();
    const engine::Vector2 d = direction.xy().normalized();
    // The speed is length over duration: MinorSkill's 4 units in 0.3 s give about 13.3 units per
    // second.
    const engine::Vector3 vel{d.x * length / duration, d.y * length / duration, 0};
    // The callback runs when the move ends, by which time the player may be gone, so it holds a
    // reference and not a plain pointer.
    engine::Ref<PlayerObject> self = engine::MakeRef(this);
    Move(vel, duration, [self] {
        PlayerObject* p = self.get();
        if (!p) return;
        p->SetCanBeHurt("Dodge");
        // Off on a persistent starter: the player's own routines may be stopped meanwhile.
        GlobalFunction::StartRoutine(
            [](engine::Ref<PlayerObject> who) -> engine::Routine {
                engine::Wait ready = engine::WaitUntil([] { return IsClientsReady(); });
                co_await ready;
                if (PlayerObject* live = who.get())
                    live->PlayerBroadcast("RpcActiveGhost", &PlayerObject::RpcActiveGhostBody, false);
            }(self),
            true);
        // Undoes the DisableTriggers call above. The list is then emptied so that a later dodge
        // starts with none.
        EnableTriggers(p->dodgeTriggers_);
        p->dodgeTriggers_.clear();
    }, true);
    if (IClientManager* gateway = IClientManager::Instance())
        gateway->RpcPlaySound(std::string(GlobalConstant::KeySoundDash));
}

void PlayerObject::SetActiveGhost(bool active) {
    engine::AfterImageTrail* t = ghost.get();
    if (!t) return;
    // The list is rebuilt on each call, so the trail copies the weapon held now and not one from
    // an earlier dodge.
    t->alsoCopied.clear();
    if (Weapon* w = CurrentWeapon(); w && w->render) t->alsoCopied.push_back(w->render);
    t->SetEnabled(active);
}

// --- body locks and poses -------------------------------------------------------------------

void PlayerObject::LockBody(const std::string& k) {
    // Puts several locks under one key; UnlockBody releases them and needs the same key. A reload
    // or attack in progress is ended as well, and unlocking does not resume it.
    Stun(k, false);
    SetCanNotMove(k);
    SetCanNotBeHurt(k);
    SetDoingAction(k);
    if (Weapon* w = CurrentWeapon()) {
        attacker->ReloadEnd(*this, *w);
        attacker->ResetAttack(*this, *w);
    }
}

void PlayerObject::UnlockBody(const std::string& k) {
    HealStun(k, false);
    SetCanMove(k);
    SetCanBeHurt(k);
    SetNotDoingAction(k);
}

void PlayerObject::InTrouble() {
    if (skeleton && skeleton->HasAnimation("in_trouble")) PlayAnimation(3, "in_trouble", true, false, false);
}

void PlayerObject::OutTrouble() {
    // Clears track 3, the one on which InTrouble plays its pose, so the two indexes must stay
    // equal.
    if (skeleton && skeleton->state()) skeleton->state()->SetEmptyAnimation(3, 0);
}

// --- death and revival ------------------------------------------------------------------------

void PlayerObject::Dead(bool isKilled) {
    HumanoidObject::Dead(isKilled);
    // The "Alive" key keeps the input disabled until Revive releases it, independently of pause
    // and cutscene.
    if (PlayerController* c = Controller()) c->Disable("Alive");
    UpdateInteraction(nullptr);
    deadTime = engine::Time::time();
}

void PlayerObject::AfterDead(bool isKilled) {
    HumanoidObject::AfterDead(isKilled);
    // The ghost ("Player/GhostPlayer") that a teammate revives comes with its
    // own rules; until then a dead player stays dead.
}

void PlayerObject::Revive() {
    // Has to come first: further down, SyncTracksLater would be stopped along with the old
    // routines.
    StopAllRoutines();
    // Gives two points, or one when the maximum is below two: a maximum of 1.5 gives 1, while 2.7
    // and 6 both give 2.
    SetCurrentHp(HpMax() < 2 ? 1.0f : std::min(2.0f, std::floor(HpMax())));
    isAlive = true;
    canNotMove.Clear();
    SetupCurrentWeapon();
    ShowCurrentWeapon("Dead");
    if (PlayerController* c = Controller()) c->Enable("Alive");
    if (engine::Renderer* r = bodyRenderer.get()) r->SetEnabled(true);
    OnRevice.Raise();
    StartRoutine(SyncTracksLater());
    CreatureReviveEvent e(this);
    EventDispatcher::Instance().Raise(e);
    PlayerBroadcast("RpcReviveInvoke", &PlayerObject::RpcReviveInvokeBody);
}

engine::Routine PlayerObject::SyncTracksLater() {
    // Waits a frame so that the tracks sent are those playing after the revival. Tracks 0 to 4 are
    // looked at and empty ones are skipped.
    co_await engine::NextFrame();
    if (!skeleton || !skeleton->state()) co_return;
    for (int track = 0; track < 5; ++track)
        if (engine::TrackEntryPtr e = skeleton->state()->GetCurrent(track)) SyncAnimation(*e);
}

// --- weapons -------------------------------------------------------------------------------------

void PlayerObject::AddWeapon(Weapon* w) {
    HumanoidObject::AddWeapon(w);
    // Sent after the base class has taken the weapon, so that the slots in the message include it.
    WeaponChangeInvoke();
}

bool PlayerObject::SwitchWeapon() {
    const bool ok = HumanoidObject::SwitchWeapon();
    if (ok) WeaponChangeInvoke();
    return ok;
}

void PlayerObject::ReplaceWeapon(Weapon* newWeapon) {
    // The old weapon is dropped, withdrawn from the network while its object still exists, and
    // destroyed. The new one is added last, when the old one no longer takes a place in the list.
    // Without a current weapon this is a plain AddWeapon.
    if (Weapon* old = CurrentWeapon()) {
        DropCurrentWeapon();
        if (IsNetworkServer()) INetworkManager::Instance()->UnSpawn(&old->gameObject());
        world().Destroy(&old->gameObject());
        std::erase_if(weaponList, [old](const engine::Ref<Weapon>& r) { return r.get() == old; });
    }
    AddWeapon(newWeapon);
}

void PlayerObject::UpdateCurrentWeaponStar(int star) {
    if (Weapon* w = CurrentWeapon()) w->SetInitalStarRate(star);
    WeaponChangeInvoke();
}

void PlayerObject::UpdateCurrentWeapon() { WeaponChangeInvoke(); }

void PlayerObject::WeaponChangeInvoke() {
    // The message has two fixed slots, and an empty one travels as null. The ammo follows because
    // the display may now belong to another weapon; SendAmmo ignores a weapon that is not ranged.
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
    if (!weaponList.empty() && weaponList[0]) first = &weaponList[0]->gameObject();
    if (weaponList.size() > 1 && weaponList[1]) second = &weaponList[1]->gameObject();
    PlayerBroadcast("RpcWeaponInvoke", &PlayerObject::RpcWeaponInvokeBody, first, second);
    SendAmmo(CurrentWeapon());
}

// Weapons that are gone or have no renderer are left out, so an index in the result need not match
// the one in weaponList.
std::vector<std::string> PlayerObject::GetWeaponList() const {
    std::vector<std::string> out;
    for (const auto& w : weaponList)
        if (Weapon* live = w.get(); live && live->render) out.push_back(live->render->lookName());
    return out;
}

std::string PlayerObject::CurrentWeaponKeyName() const {
    Weapon* w = CurrentWeapon();
    return w ? w->keyName : std::string();
}

std::vector<Json> PlayerObject::WeaponRecords() const {
    std::vector<Json> out;
    for (const auto& w : weaponList)
        if (Weapon* live = w.get()) out.push_back(live->Serialize());
    return out;
}

void PlayerObject::ClearWeapons() {
    // Walks a copy, so that changes to weaponList while the weapons are being removed cannot upset
    // the loop.
    for (const auto& w : std::vector<engine::Ref<Weapon>>(weaponList))
        if (Weapon* live = w.get()) {
            if (IsNetworkServer()) INetworkManager::Instance()->UnSpawn(&live->gameObject());
            world().Destroy(&live->gameObject());
        }
    weaponList.clear();
    WeaponChangeInvoke();
}

bool PlayerObject::AddWeaponRecord(const Json& record) {
    // A record that yields no weapon returns false and leaves the weapons as they are.
    Weapon* w = Weapon::Deserialize(record);
    if (!w) return false;
    AddWeapon(w);
    return true;
}

// --- pets ------------------------------------------------------------------------------------------

void PlayerObject::AddPet(engine::GameObject* petObject) {
    // The creature component must be on the object itself; one on a child is not found and the pet
    // is refused.
    auto* pet = petObject ? petObject->GetComponent<CreatureObject>() : nullptr;
    if (!pet) return;
    // The follow component (SetMaster) comes with the pets.
    pet->SetDamageMultiple(1);
    // The pet is initialised with the player's id. It is then detached from its parent, so that it
    // stands on its own when it is kept across scene loads.
    pet->Init(ID());
    petObject->transform().SetParent(nullptr, true);
    world().DontDestroyOnLoad(petObject);
    petList.push_back(engine::MakeRef(pet));
    PlayerBroadcast("RpcAddPet", &PlayerObject::RpcAddPetBody, petObject);
}

void PlayerObject::RemovePet(CreatureObject* pet) {
    // Takes the pet off the list and leaves its object in the world.
    std::erase_if(petList, [pet](const engine::Ref<CreatureObject>& r) { return r.get() == pet; });
    // PutBack of the follow component comes with the pets.
}

std::vector<engine::GameObject*> PlayerObject::PetObjects() const {
    std::vector<engine::GameObject*> out;
    for (const auto& p : petList)
        if (CreatureObject* live = p.get()) out.push_back(&live->gameObject());
    return out;
}

void PlayerObject::SetActiveItemCountMax(int value) {
    if (currentSkill) currentSkill->SetCountMax(value);
}

std::vector<std::string> PlayerObject::PetKeys() const {
    std::vector<std::string> out;
    for (const auto& p : petList)
        if (CreatureObject* live = p.get()) out.push_back(live->Key());
    return out;
}

void PlayerObject::RemoveAllPets() {
    // RemovePet erases from petList, so the loop needs a copy to walk.
    for (const auto& p : std::vector<engine::Ref<CreatureObject>>(petList)) RemovePet(p.get());
    petList.clear();
}

bool PlayerObject::LoadRobot(const Json&) {
    engine::Log::Warning("{}: robots are not built yet; the saved robot is left out", gameObject().name());
    return false;
}

// --- wallet -------------------------------------------------------------------------------------------

void PlayerObject::SetCoin(int value) {
    if (RulesHere()) {
        coin = value;
        PlayerBroadcast("RpcSetCoin", &PlayerObject::RpcSetCoinBody, value);
        return;
    }
    // A guest asks for the change it wants; the host decides the total.
    const int change = value - coin;
    // The guest shows the new total at once and sends the difference: going from 50 to 30 sends
    // -20. The host's broadcast then sets the value that counts.
    coin = value;
    SendCommand("CmdSetCoin", change);
}

void PlayerObject::CmdSetCoinBody(int change) {
    // A guest may spend but not earn, and not below zero. With 10 coins a change of -10 is
    // accepted, while -11 and +5 are refused.
    if (change <= 0 && coin + change >= 0) {
        SetCoin(coin + change);
        return;
    }
    engine::RefuseCommand("CmdSetCoin changes refused",
                          fmt::format("{}: a guest's coin change of {} with {} coins is refused", gameObject().name(),
                                      change, coin));
    // The guest has already changed its own copy, so the unchanged total is sent to bring it back.
    PlayerBroadcast("RpcSetCoin", &PlayerObject::RpcSetCoinBody, coin);
}

void PlayerObject::LootCoin(int amount, bool isFromPlayer) {
    if (amount <= 0) return;
    SetCoin(coin + amount);
    // The total is settled by now; what follows is the notice to the player. Without a session its
    // body runs directly, and a server sends it to the owning connection alone, if there is one.
    if (!isServer()) {
        if (!isClient()) TargetLootCoinBody(amount, isFromPlayer);
        return;
    }
    if (auto conn = ConnectionById(PlayerConnection())) SendTarget(conn, "TargetLootCoin", amount, isFromPlayer);
}

void PlayerObject::LootCore(int amount) {
    // Same routes as in LootCoin, but no total is changed in this method.
    if (!isServer()) {
        if (!isClient()) TargetLootCoreBody(amount);
        return;
    }
    if (auto conn = ConnectionById(PlayerConnection())) SendTarget(conn, "TargetLootCore", amount);
}

bool PlayerObject::UseCoin(int amount) {
    if (amount < 0) {
        // A negative price would pay the player; refused.
        engine::Log::Info("Coin amount error:{}", amount);
        return false;
    }
    // The exact price is enough: 10 coins pay for 10 and leave 0. A price of zero skips the test
    // and goes through.
    if (amount > 0 && coin - amount < 0) {
        PlayerBroadcast("RpcCoinNotEnoughInvoke", &PlayerObject::RpcCoinNotEnoughInvokeBody);
        return false;
    }
    SetCoin(coin - amount);
    PlayerBroadcast("RpcUseCoin", &PlayerObject::RpcUseCoinBody);
    return true;
}

bool PlayerObject::UseHp(int amount) {
    if (amount < 0) {
        engine::Log::Info("Hp amount error:{}", amount);
        return false;
    }
    // Stricter than the coins, as the payment must leave some health: with 3 points a price of 3
    // is refused and a price of 2 leaves 1.
    if (amount > 0 && CurrentHp() - amount <= 0) {
        PlayerBroadcast("RpcHpNotEnoughInvoke", &PlayerObject::RpcHpNotEnoughInvokeBody);
        return false;
    }
    SetCurrentHp(CurrentHp() - amount);
    PlayerBroadcast("RpcUseHp", &PlayerObject::RpcUseHpBody);
    PlayAnimation(2, hurtAnimation, false, false, false);
    return true;
}

bool PlayerObject::UseHpMax(int amount) {
    if (amount < 0) {
        engine::Log::Info("HpMax amount error:{}", amount);
        return false;
    }
    // The maximum must stay above zero after paying, by the same rule as in UseHp.
    if (amount > 0 && HpMax() - amount <= 0) {
        OnHpNotEnough.Raise();
        return false;
    }
    CreatureObject::MaxHPChange(-static_cast<float>(amount));
    PlayerBroadcast("RpcUseHp", &PlayerObject::RpcUseHpBody);
    PlayAnimation(2, hurtAnimation, false, false, false);
    return true;
}

// --- active item ---------------------------------------------------------------------------------

void PlayerObject::SetupActiveItem(const std::string& templateName) {
    // An empty or unknown template name leaves the current item in place.
    if (templateName.empty()) return;
    const engine::Template* t = engine::Resources::Load(templateName);
    engine::GameObject* go = t ? world().Instantiate(*t) : nullptr;
    if (!go) return;
    // Spawned before the broadcast, because the message refers to the object and the peers need
    // their copy to resolve it.
    if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
    PlayerBroadcast("RpcSetupActiveItem", &PlayerObject::RpcSetupActiveItemBody, go);
    SetupActiveItemFunction(go);
}

void PlayerObject::SetupActiveItemFunction(engine::GameObject* item) {
    // Checked before anything is assigned, so an object without an active item does not displace
    // the present one.
    ISkillItem* skill = item ? item->GetComponent<ISkillItem>() : nullptr;
    if (!skill) {
        engine::Log::Warning("{}: '{}' carries no active item", gameObject().name(), item ? item->name() : "nothing");
        return;
    }
    currentSkill = skill;
    currentSkillComponent = engine::MakeRef(dynamic_cast<engine::Component*>(skill));
    skill->SetOwnerID(ID());
    item->transform().SetParent(&transform(), false);
    item->transform().SetLocalPosition({});
    item->transform().SetLocalRotation(engine::Quaternion::identity());
    std::vector<engine::Renderer*> renderers;
    item->GetComponentsInChildren<engine::Renderer>(renderers, true);
    // The carried item is not drawn. The search is asked to include inactive children, so they do
    // not show up if they are activated later.
    for (engine::Renderer* r : renderers) r->SetEnabled(false);
    OnSetupSkill.Raise(currentSkill);
}

void PlayerObject::UpdateItemCd(float factor, bool isRatio) {
    if (currentSkill) currentSkill->UpdateCD(factor, isRatio);
}

void PlayerObject::UseActiveItem() {
    // The reference is tested before CanUse(), since the plain pointer would still be set after
    // the item's object was destroyed.
    if (!currentSkill || !currentSkillComponent || !currentSkill->CanUse()) return;
    StartRoutine(ActiveItem());
}

engine::Routine PlayerObject::ActiveItem() {
    SetDoingAction("ActiveItem");
    SkillData data{{"Direction", faceDirection.Get()}, {"ID", ID()}};
    if (currentSkill && currentSkillComponent) {
        // An exception that left the routine would skip the last line and keep "ActiveItem" held
        // for good, so it is logged here and the routine carries on.
        try {
            currentSkill->Active(*this, data);
        } catch (const std::exception& e) {
            engine::Log::Error("{}: the active item failed: {}", gameObject().name(), e.what());
        } catch (...) {
            engine::Log::Error("{}: the active item failed", gameObject().name());
        }
    }
    // The action key is held for one frame, even when the item finishes at once.
    co_await engine::NextFrame();
    SetNotDoingAction("ActiveItem");
}

// --- relays --------------------------------------------------------------------------------------------

void PlayerObject::SetShieldHealSign(float value) {
    shieldHealSign = value;
    // A full sign buys one shield point and starts again from zero, without carrying the rest
    // over: 1.4 heals one point and leaves 0. The broadcast comes after the reset, so the peers
    // see 0.
    if (shieldHealSign >= 1) {
        HealShield(1);
        RpcAttachFollowFX(std::string(GlobalConstant::KeyFXGetShield));
        shieldHealSign = 0;
    }
    PlayerBroadcast("RpcShieldHealSignInvoke", &PlayerObject::RpcShieldHealSignInvokeBody, shieldHealSign);
}

void PlayerObject::ChangeHpUIMode(HpUIMode mode) {
    PlayerBroadcast("RpcHpUIModeInvoke", &PlayerObject::RpcHpUIModeInvokeBody, static_cast<int>(mode));
}

void PlayerObject::UIShow(bool show) {
    PlayerBroadcast("RpcUIShowInvoke", &PlayerObject::RpcUIShowInvokeBody, show);
}

void PlayerObject::UpdateUIView() {
    // On the side that runs the rules the body is called directly; a guest asks the host for the
    // refresh.
    if (RulesHere()) CmdUpdateUIViewBody();
    else SendCommand("CmdUpdateUIView");
}

void PlayerObject::SetupController(engine::InputPlayer* input) {
    // Binding the input is what lets the controller's Update act; before that it returns at once.
    if (PlayerController* c = Controller()) c->Setup(input);
}

}  // namespace game
