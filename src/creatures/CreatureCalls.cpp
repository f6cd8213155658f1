// The creature's presentation (animation replication, attached effects,
// flashes, blood), its remote calls and the fields templates set.
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "creatures/SkeletonAnimationHelper.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/GameManager.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/SFXManager.h"
#include "net/WireForms.h"

namespace game {
namespace {

using C = CreatureObject;

// The lambda runs once during static initialisation, so the handlers are registered before a
// creature can send. A call travels as its text name: SendCommand("CmdMove", direction) reaches
// CmdMoveBody through the entry below. Renaming one side alone breaks the call without a compile
// error.
const bool registered = [] {
    using engine::RegisterClientRpc;
    using engine::RegisterCommand;
    // Commands travel from the owning peer to the host, which runs the body there.
    RegisterCommand("CmdUpdateBatchQueue", &C::CmdUpdateBatchQueueBody);
    RegisterCommand("CmdMove", &C::CmdMoveBody);
    RegisterCommand("CmdStopControlMove", &C::CmdStopControlMoveBody);
    RegisterCommand("CmdAim", &C::CmdAimBody);
    RegisterCommand("CmdAttackStart", &C::CmdAttackStartBody);
    RegisterCommand("CmdAttack", &C::CmdAttackBody);
    RegisterCommand("CmdAttackEnd", &C::CmdAttackEndBody);
    RegisterCommand("CmdInteractionStart", &C::CmdInteractionStartBody);
    RegisterCommand("CmdInteractionEnd", &C::CmdInteractionEndBody);
    RegisterCommand("CmdSwitch", &C::CmdSwitchBody);
    RegisterCommand("CmdPrepair", &C::CmdPrepairBody);
    RegisterCommand("CmdMainSkillStart", &C::CmdMainSkillStartBody);
    RegisterCommand("CmdMainSkillEnd", &C::CmdMainSkillEndBody);
    RegisterCommand("CmdMinorSkill", &C::CmdMinorSkillBody);
    // Client calls travel the other way, from the host to its guests. The bodies that must not
    // repeat work the host has already done test IsHostSide themselves.
    RegisterClientRpc("RpcInit", &C::RpcInitBody);
    RegisterClientRpc("RpcUpdateBatchQueue", &C::RpcUpdateBatchQueueBody);
    RegisterClientRpc("RpcSetTrail", &C::RpcSetTrailBody);
    RegisterClientRpc("RpcShowHurt", &C::RpcShowHurtBody);
    RegisterClientRpc("RpcFastFlashing", &C::RpcFastFlashingBody);
    RegisterClientRpc("RpcStun", &C::RpcStunBody);
    RegisterClientRpc("RpcHealStun", &C::RpcHealStunBody);
    RegisterClientRpc("RpcDead", &C::RpcDeadBody);
    RegisterClientRpc("RpcShowDeadFX", &C::RpcShowDeadFXBody);
    RegisterClientRpc("RpcOnAfterKilled", &C::RpcOnAfterKilledBody);
    RegisterClientRpc("RpcUpdateFXs", &C::RpcUpdateFXsBody);
    RegisterClientRpc("RpcAttachFollowFX", &C::RpcAttachFollowFXBody);
    RegisterClientRpc("RpcPlayAnimation", &C::RpcPlayAnimationBody);
    RegisterClientRpc("RpcHpInvoke", &C::RpcHpInvokeBody);
    RegisterClientRpc("RpcShieldInvoke", &C::RpcShieldInvokeBody);
    return true;
}();

// Binds the field names used in templates to members. hpMax goes through its setter, so a template
// value meets the same floor of 1 and the same health notice as a change made in play.
const auto creatureFields = engine::ComponentFields<CreatureObject>("CreatureObject")
    .Text("key", &C::key)
    .Enum<Faction>("faction", &C::faction,
          {{"Neutral", Faction::Neutral}, {"Player", Faction::Player}, {"Monster", Faction::Monster}})
    .Float("hpMax", &C::SetHpMax)
    .Float("moveSpeedInitial", &C::moveSpeedInitial)
    .Float("besiegeRange", &C::besiegeRange)
    .Float("viewDistance", &C::viewDistance)
    .Float("alertDistance", &C::alertDistance)
    .Text("spawnBuff", &C::spawnBuff)
    .Template("hurtParticle", &C::hurtParticle)
    .Template("deadParticle", &C::deadParticle)
    .Template("footstepTrail", &C::footstepTrail)
    .Vec3("barOffset", &C::barOffset)
    .Text("idleAnimation", &C::idleAnimation)
    .Text("moveAnimation", &C::moveAnimation)
    .Text("hurtAnimation", &C::hurtAnimation)
    .Bool("canRepel", &C::canRepel);

// A pooled effect of a template, in a pool of one that is kept.
engine::GameObject* PooledTemplate(engine::World& world, const std::string& name) {
    PoolManager* pool = PoolManager::SharedInstance();
    // An empty name means the template sets no such effect. An unknown template or an absent pool
    // gives null as well, so callers must test the result.
    const engine::Template* t = name.empty() ? nullptr : world.FindTemplate(name);
    return pool && t ? pool->GetEntity(*t, 1, false) : nullptr;
}

}  // namespace

// --- animation -----------------------------------------------------------------------------------

engine::TrackEntryPtr CreatureObject::PlayAnimation(int trackId, const std::string& aniName, bool isLoop,
                                                    bool isReset, bool isInterrupt) {
    // The entry may be null, for example when there is no skeleton to play on, so callers that
    // read its duration test it first.
    return SkeletonAnimationHelper::PlayAnimation(skeleton.get(), trackId, aniName, isLoop, isReset, isInterrupt);
}

void CreatureObject::AddAnimation(int trackID, const std::string& aniName, bool isLoop, float delay) {
    SkeletonAnimationHelper::AddAnimation(skeleton.get(), trackID, aniName, isLoop, delay);
}

// An empty result means the animation is not there, which a caller can tell apart from an
// animation of length 0.
std::optional<float> CreatureObject::AnimationDuration(std::string_view aniName) const {
    const engine::SkeletonData* data = skeleton ? skeleton->skeletonData() : nullptr;
    const engine::Animation* a = data ? data->FindAnimation(aniName) : nullptr;
    if (!a) return std::nullopt;
    return a->duration;
}

// Takes both hooks off the animation state. The ids go back to 0 even when the state is already
// gone, so no stale id is used later.
void CreatureObject::UnbindSkeleton() {
    engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    if (state) {
        state->event.Disconnect(eventHook_);
        state->start.Disconnect(startHook_);
    }
    eventHook_ = startHook_ = 0;
}

// Runs again at each RpcInitBody, hence the unbinding first: a second start hook would send each
// animation to the guests twice.
void CreatureObject::RegistSkeletonEvent() {
    UnbindSkeleton();
    // A guest gets its animations through RpcPlayAnimationBody and must not react to their start
    // or their events itself.
    if (!IsHostSide()) return;
    engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    if (!state) return;
    // The hooks hold a reference that turns null with the creature, not a bare this, since the
    // animation state may still raise events during teardown.
    engine::Ref<CreatureObject> self = engine::MakeRef(this);
    eventHook_ = state->event.Connect([self](engine::TrackEntry& entry, const engine::AnimationEvent& e) {
        if (CreatureObject* c = self.get()) c->OnSkeletonEvent(entry, e);
    });
    startHook_ = state->start.Connect([self](engine::TrackEntry& entry) {
        if (CreatureObject* c = self.get()) c->SyncAnimation(entry);
    });
    // The start hook misses tracks that were already playing when it was connected, so these are
    // sent once on the next frame. An inactive object skips this.
    if (gameObject().activeInHierarchy()) StartRoutine(SyncTracksNextFrame());
}

void CreatureObject::OnSkeletonEvent(engine::TrackEntry&, const engine::AnimationEvent&) {}

// Sends only from a server. A world without a session counts as host side and has its hooks
// connected, but it has nobody to send to.
void CreatureObject::SyncAnimation(engine::TrackEntry& entry) {
    if (isServer()) SendRpc("RpcPlayAnimation", entry.trackIndex(), entry.animationName(), entry.loop);
}

engine::Routine CreatureObject::SyncTracksNextFrame() {
    co_await engine::NextFrame();
    // Looked up after the wait, since the skeleton may have gone in the meantime. Empty tracks are
    // skipped below.
    engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    if (!state) co_return;
    for (int t = 0; t < state->trackCount(); ++t)
        if (engine::TrackEntryPtr e = state->GetCurrent(t)) SyncAnimation(*e);
}

void CreatureObject::RpcPlayAnimationBody(int trackId, std::string aniName, bool isLoop) {
    // The track number comes off the wire. Only 0 to kMaxTracks - 1 is accepted; anything else is
    // dropped before it can index a track.
    if (trackId < 0 || trackId >= engine::AnimationState::kMaxTracks) return;
    SkeletonAnimationHelper::SyncAnimation(skeleton.get(), trackId, aniName, isLoop);
}

// --- trail and attached effects ---------------------------------------------------------------------

void CreatureObject::SetTrail(bool isEnable) { Broadcast("RpcSetTrail", &C::RpcSetTrailBody, isEnable); }

void CreatureObject::RpcSetTrailBody(bool isEnable) {
    // A creature without a footstep trail template has no trail, and the call does nothing.
    if (!trail) return;
    if (trailParticles) trailParticles->SetEmission(isEnable);
    trail->SetActive(isEnable);
}

// Takes an effect out of the pool, hangs it under Center and records it in fxs. This changes the
// local peer only; AddFX adds the sending, and RpcUpdateFXsBody uses this function to rebuild a
// guest's list.
engine::GameObject* CreatureObject::AddFXFunction(const std::string& fxKey) {
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->TakeOutEntity(fxKey) : nullptr;
    if (!go) return nullptr;
    go->transform().SetParent(&Center(), false);
    // A pooled object keeps the pose of its last use and the new parent adds its own, so scale,
    // position and rotation are all set afresh.
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetLocalPosition({});
    go->transform().SetLocalRotation(engine::Quaternion::identity());
    fxs.push_back(engine::MakeRef(go));
    return go;
}

void CreatureObject::AddFX(const std::string& fxKey) {
    AddFXFunction(fxKey);
    UpdateFXs();
}

// Puts back one effect of that name. With "A" held twice, one call leaves one "A", so each AddFX
// needs its own RemoveFX.
void CreatureObject::RemoveFXFunction(const std::string& fxKey) {
    // References to destroyed effects go first, because the loop below reads the name through each
    // reference without testing it.
    std::erase_if(fxs, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    for (auto it = fxs.begin(); it != fxs.end(); ++it)
        if ((*it)->name() == fxKey) {
            // The pointer is copied out before the erase, which destroys the reference and
            // invalidates the iterator. For the same reason the function returns instead of
            // looping on.
            engine::GameObject* go = it->get();
            fxs.erase(it);
            if (PoolManager* pool = PoolManager::SharedInstance()) pool->PutBackEntity(go);
            return;
        }
}

void CreatureObject::RemoveFX(const std::string& fxKey) {
    RemoveFXFunction(fxKey);
    UpdateFXs();
}

// Sends the whole list of names, not the change, so a guest ends with the same effects, duplicates
// included, whatever it held before. An empty list clears the guest's effects.
void CreatureObject::UpdateFXs() {
    if (!isServer()) return;
    std::vector<std::string> keys;
    for (const auto& fx : fxs)
        if (fx) keys.push_back(fx->name());
    SendRpc("RpcUpdateFXs", keys);
}

void CreatureObject::RpcUpdateFXsBody(std::vector<std::string> keys) {
    if (IsHostSide()) return;  // the host's list is the source
    // The old effects go back to the pool before the new ones are taken out, so an effect that
    // stays in the list can be served by the same object.
    PoolManager* pool = PoolManager::SharedInstance();
    for (const auto& fx : fxs)
        if (fx && pool) pool->PutBackEntity(fx.get());
    fxs.clear();
    for (const std::string& k : keys) AddFXFunction(k);
}

// Unlike AddFX, this effect is not a child of the creature and is not recorded in fxs, so
// UpdateFXs neither resends nor removes it.
void CreatureObject::AttachFollowFX(const std::string& fxKey) {
    PoolManager* pool = PoolManager::SharedInstance();
    AttachFollowUI(pool ? pool->GetEntity(fxKey) : nullptr);
}

void CreatureObject::AttachFollowUI(engine::GameObject* ui) {
    if (!ui) return;
    // An effect coming back from the pool may still carry the FollowTarget of its last use. That
    // one is aimed anew, so followers do not pile up on the object.
    FollowTarget* follow = ui->GetComponent<FollowTarget>();
    if (!follow) follow = ui->AddComponent<FollowTarget>();
    follow->SetTarget(&Center(), barOffset);
}

void CreatureObject::RpcAttachFollowFX(const std::string& fxKey) {
    Broadcast("RpcAttachFollowFX", &C::RpcAttachFollowFXBody, fxKey);
}

void CreatureObject::RpcAttachFollowFXBody(std::string fxKey) { AttachFollowFX(fxKey); }

// --- hurt and death on every peer ---------------------------------------------------------------------

void CreatureObject::HitShieldFX() {
    // Purely local: RpcShowHurtBody already runs on each peer, so sending from here would multiply
    // the effect.
    AttachFollowFX("FX_HitShield");
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound("HitShield", transform().position(), false);
}

void CreatureObject::SetBlack(engine::Color c) {
    if (bodyRenderer) bodyRenderer->material().SetColor("_Black", c);
}

engine::Routine CreatureObject::StartFlashing() {
    // The step is subtracted before the colour is set, so the flash starts at 0.9 and reaches
    // about 0 on the tenth step, roughly 0.2 seconds later. Alpha stays 0 throughout.
    engine::Color c{1, 1, 1, 0};
    for (int i = 0; i < 10; ++i) {
        c = {c.r - 0.1f, c.g - 0.1f, c.b - 0.1f, c.a};
        SetBlack(c);
        co_await engine::WaitForSeconds(0.02f);
    }
}

engine::Routine CreatureObject::BlinkRoutine(engine::Color color) {
    // In practice endless, at 0.14 seconds a blink. It is StopAllRoutines in RpcDeadFunction that
    // ends it.
    for (int i = 0; i < 999999999; ++i) {
        SetBlack(color);
        co_await engine::WaitForSeconds(0.07f);
        SetBlack(engine::Color::clear());
        co_await engine::WaitForSeconds(0.07f);
    }
}

void CreatureObject::RpcFastFlashingBody(engine::Color color) { StartRoutine(BlinkRoutine(color)); }

void CreatureObject::RpcShowHurtBody(DamageInfo damageInfo, bool isHitShield, bool isDead) {
    // Hurt passes the damage left after the shield. A hit the shield took whole arrives as 0 and
    // shows no number, and neither does one of 0.4. Players show none at all.
    if (GetFaction() != Faction::Player && damageInfo.damage >= 0.5f)
        if (auto* ui = GameManager::GetManager<IUIManager>())
            ui->ShowHurtNumber(this, damageInfo.damage, damageInfo.isCrit, damageInfo.attribute);
    if (!isDead) {
        if (isHitShield) HitShieldFX();
        StartRoutine(StartFlashing());
        if (sound_) sound_->PlayHurtSound();
        // Played on track 2, so the idle or walk animation on track 0 carries on underneath.
        PlayAnimation(2, hurtAnimation, false, true, true);
    }
    ShowBlood(damageInfo);
    // A zero position stands for "not given", and the mark then appears at the creature's own
    // position.
    if (damageInfo.isCrit)
        if (PoolManager* pool = PoolManager::SharedInstance())
            if (engine::GameObject* crit = pool->GetEntity("FXFont_Crit"))
                crit->transform().SetPosition(damageInfo.position == engine::Vector3{} ? transform().position()
                                                                                      : damageInfo.position);
}

void CreatureObject::ShowBlood(const DamageInfo& info) {
    const float now = engine::Time::time();
    // At most one splash in 0.1 seconds, so rapid hits do not flood the pool. A hit fully taken by
    // the shield has damage 0 and draws none.
    if (info.damage <= 0 || isHideBlood || hurtParticle.empty() || now - lastHurtParticleTime <= 0.1f) return;
    lastHurtParticleTime = now;
    engine::GameObject* blood = PooledTemplate(world(), hurtParticle);
    if (!blood) return;
    engine::Vector3 at = info.position;
    // Without a hit position the blood starts half a unit from the centre, on the side the blow
    // came from: a force of (3, 0) puts it at (-0.5, 0) from Center.
    if (at == engine::Vector3{})
        at = Center().position() + engine::Vector3((info.forceVector * -1.0f).normalized() * 0.5f);
    blood->transform().SetPosition(at);
    // One above the body's order, so the blood is drawn over the creature.
    if (auto* r = blood->GetComponent<engine::Renderer>(); r && bodyRenderer)
        r->SetSortingOrder(bodyRenderer->sortingOrder() + 1);
}

void CreatureObject::RpcShowDeadFXBody() {
    const engine::Vector3 at = Center().position();
    if (PoolManager* pool = PoolManager::SharedInstance())
        if (engine::GameObject* ghost = pool->GetEntity("GhostEnemy")) ghost->transform().SetPosition(at);
    if (engine::GameObject* fx = PooledTemplate(world(), deadParticle)) fx->transform().SetPosition(at);
}

void CreatureObject::RpcDeadBody() {
    // The host has already run RpcDeadFunction in Dead, so the call acts on guests alone.
    // RpcOnAfterKilledBody is guarded for the same reason, or the host's listeners would hear the
    // event twice.
    if (!IsHostSide()) RpcDeadFunction();
}

void CreatureObject::RpcOnAfterKilledBody() {
    if (!IsHostSide()) OnAfterKilled.Raise();
}

void CreatureObject::RpcStunBody() {
    // Scaling the whole state freezes all tracks at their current pose, and RpcHealStunBody lets
    // them run on from there.
    if (skeleton && skeleton->state()) skeleton->state()->timeScale = 0;
}

void CreatureObject::RpcHealStunBody() {
    if (skeleton && skeleton->state()) skeleton->state()->timeScale = 1;
}

// The values are those that were sent, so listeners on a guest need not wait for its own copy of
// the fields.
void CreatureObject::RpcHpInvokeBody(float hp, float maxHp) { OnHPChanged.Raise(hp, maxHp); }
void CreatureObject::RpcShieldInvokeBody(float shield, float maxShield) { OnShieldChanged.Raise(shield, maxShield); }

// --- start on every peer ---------------------------------------------------------------------------------

void CreatureObject::RpcInitBody() {
    // A neutral creature keeps the layer and tag its template gave it.
    if (faction == Faction::Player) {
        gameObject().SetLayer(engine::Layers::NameToLayer("Player"));
        gameObject().SetTag("Player");
    } else if (faction == Faction::Monster) {
        gameObject().SetLayer(engine::Layers::NameToLayer("Enemy"));
    }
    // Found anew on each peer at each Init. IsMovingPeer and ControllerDisabled both depend on it.
    playerController = engine::Ref<ICreatureController>(GetComponent<ICreatureController>());
    // A player-driven creature moves on its owner's peer, which sends its pose.
    if (auto* sync = GetComponent<engine::NetworkTransform>()) sync->clientAuthority = bool(playerController);
    // The host has reset its own skeleton in Init before sending this call.
    if (!IsHostSide() && skeleton) skeleton->SetToSetupPose();
    RegistSkeletonEvent();
}

void CreatureObject::RpcUpdateBatchQueueBody(bool flip) {
    if (batchQueue) batchQueue->UpdateOffset(flip);
}

}  // namespace game
