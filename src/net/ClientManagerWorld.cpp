// Broadcasts for objects that are not networked (pooled effects, sounds,
// warnings, camera helpers) and for the presentation of networked ones
// (active state, position, skeleton tracks, charge bars, added movers).
// Every-peer bodies replace the host's own action: the host sends instead
// of acting. Host-skipping ones follow an action the host already took.

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/tween/Tween.h"
#include "frame/GameManager.h"
#include "frame/camera/CameraController.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/SFXManager.h"
#include "frame/services/SoundComponents.h"
#include "net/ClientManager.h"
#include "net/SessionPorts.h"

namespace game {
namespace {

// Tested first by the bodies that follow an action of the host, so a host that receives its own
// broadcast does not act a second time.
bool IsServer() { return engine::NetworkServer::IsActive(); }

// Null when the message carried no name or this peer has no pool, so the callers test the result
// before they place the object.
engine::GameObject* FromPool(const std::optional<std::string>& name) {
    PoolManager* pool = PoolManager::SharedInstance();
    if (!name || !pool) return nullptr;
    return pool->GetEntity(*name);  // an unknown key is logged by the pool
}

// The number arrives with a message, so it is checked before it reaches the animation state.
// Tracks run from 0 to kMaxTracks - 1; call only names the sender in the log.
bool IsTrack(std::string_view call, int track) {
    if (track >= 0 && track < engine::AnimationState::kMaxTracks) return true;
    engine::Log::Warning("{}: {} is no animation track; ignored", call, track);
    return false;
}

// Gives two results: the state as return value and its component through animation. A state that
// is not null implies a component that is not null, so the callers test only the state.
engine::AnimationState* TracksOf(engine::GameObject* go, engine::SkeletonAnimation*& animation) {
    animation = go ? go->GetComponent<engine::SkeletonAnimation>() : nullptr;
    return animation ? animation->state() : nullptr;
}

// A movement component of a later subsystem, added by its class name.
void AddByName(engine::GameObject* go, std::string_view className) {
    // A lost object is passed over silently, while a class name that is not registered is noted as
    // missing. Looking the class up by name keeps this code free of the component's header.
    if (!go) return;
    if (const engine::ComponentClass* c = engine::ComponentClass::Find(className))
        c->AddTo(*go);
    else
        ClientManager::NoteMissing(fmt::format("The component {}", className));
}

}  // namespace

// --- senders (host) ------------------------------------------------------------------------

void ClientManager::RpcDontDestroyOnLoad(engine::GameObject* go) { SendRpc("RpcDontDestroyOnLoad", go); }
// The plain senders change nothing on the host themselves. Each passes its own name and then the
// arguments in the order its Body function takes them, so a change to one side must be made to the
// other.
void ClientManager::RpcSetActive(engine::GameObject* go, bool active) { SendRpc("RpcSetActive", go, active); }
// Takes the same arguments as RpcSetActive, but its body skips the host. Use it where the host has
// already switched its own object or must keep it as it is.
void ClientManager::RpcSetActiveOnlyClient(engine::GameObject* go, bool active) {
    SendRpc("RpcSetActiveOnlyClient", go, active);
}
void ClientManager::RpcSetPosition(engine::GameObject* go, engine::Vector3 position) {
    SendRpc("RpcSetPosition", go, position);
}
void ClientManager::RpcSpawnWithTransform(const std::string& name, engine::Vector3 pos, engine::Quaternion rot) {
    SendRpc("RpcSpawnWithTransform", name, pos, rot);
}
void ClientManager::RpcSpawnWithPosAndScale(const std::string& name, engine::Vector3 pos, engine::Vector3 localScale) {
    SendRpc("RpcSpawnWithPosAndScale", name, pos, localScale);
}
void ClientManager::RpcSpawn(const std::string& name) { SendRpc("RpcSpawn", name); }
void ClientManager::RpcPlaySound(const std::string& key) { SendRpc("RpcPlaySound", key); }
void ClientManager::RpcPlay3DSound(const std::string& key, engine::Vector3 pos) { SendRpc("RpcPlay3DSound", key, pos); }
void ClientManager::RpcSpawnWarning(const std::string& key, engine::Vector3 pos, engine::Quaternion rot,
                                    float maxDistance, float fixedDistance) {
    SendRpc("RpcSpawnWarning", key, pos, rot, maxDistance, fixedDistance);
}
void ClientManager::RpcFocusBoss(engine::GameObject* go) { SendRpc("RpcFocusBoss", go); }
void ClientManager::RpcPlaySoundMod(engine::GameObject* go) { SendRpc("RpcPlaySoundMod", go); }
// The id ties the bar to its end: RpcCancelAccumulate carries nothing else, so it must be given
// the same number.
void ClientManager::RpcAccumulate(int id, engine::GameObject* playerGO, float duration, int level, bool isDisplay) {
    SendRpc("RpcAccumulate", id, playerGO, duration, level, isDisplay);
}
void ClientManager::RpcCancelAccumulate(int id) { SendRpc("RpcCancelAccumulate", id); }
void ClientManager::RpcEnterRoomStart(engine::GameObject* go) { SendRpc("RpcEnterRoomStart", go); }
void ClientManager::RpcEnterRoomEnd(engine::GameObject* go) { SendRpc("RpcEnterRoomEnd", go); }
void ClientManager::RpcAddSineMove(engine::GameObject* go) { SendRpc("RpcAddSineMove", go); }
void ClientManager::RpcAddTrackMove(engine::GameObject* go) { SendRpc("RpcAddTrackMove", go); }
void ClientManager::RpcSetFollowRotate(engine::GameObject* soul, engine::GameObject* owner) {
    SendRpc("RpcSetFollowRotate", soul, owner);
}
void ClientManager::RpcDOMove(engine::GameObject* go, engine::Vector3 startPos, engine::Vector3 targetPos,
                              float duration) {
    SendRpc("RpcDOMove", go, startPos, targetPos, duration);
}
void ClientManager::RpcAddBossCameraTarget(engine::GameObject* target) { SendRpc("RpcAddBossCameraTarget", target); }

// Acts on the host first and then sends, because the body returns at once on a host. Without a
// component or a state nothing is cleared and nothing is sent.
void ClientManager::ClearTrack(engine::SkeletonAnimation* animation, int track) {
    if (!animation || !animation->state()) return;
    animation->state()->ClearTrack(track);
    animation->SetBonesToSetupPose();
    // The object travels, not the component: the guest looks up the SkeletonAnimation on its own
    // copy.
    SendRpc("RpcClearTrack", &animation->gameObject(), track);
}

void ClientManager::ClearTracks(engine::SkeletonAnimation* animation) {
    if (!animation || !animation->state()) return;
    animation->state()->ClearTracks();
    // The host returns the whole skeleton to its setup pose; the guest's body
    // only the bones.
    animation->SetToSetupPose();
    SendRpc("RpcClearTracks", &animation->gameObject());
}

// Starts nothing on the host. It describes an entry that already exists, with the values it has at
// this moment, so loop and timeScale must be set on the entry before this call.
void ClientManager::SetAnimation(engine::SkeletonAnimation* animation, const engine::TrackEntry& track) {
    if (!animation) return;
    SendRpc("RpcSetAnimation", &animation->gameObject(), track.trackIndex(), track.animationName(), track.loop,
            track.timeScale, track.trackTime());
}

// --- every peer ----------------------------------------------------------------------------------

void ClientManager::RpcDontDestroyOnLoadBody(engine::GameObject* go) {
    // The reference is null when it leads to no object on this peer. That is logged here, while
    // RpcSetActiveBody and RpcSetPositionBody pass over it silently.
    if (!go) {
        engine::Log::Warning("RpcDontDestroyOnLoad: the object is lost");
        return;
    }
    world().DontDestroyOnLoad(go);
}

// Acts on the host too, so a host caller sends this in place of its own SetActive.
void ClientManager::RpcSetActiveBody(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void ClientManager::RpcSetPositionBody(engine::GameObject* go, engine::Vector3 position) {
    if (go) go->transform().SetPosition(position);
}

// Each peer takes an object from its own pool. The message sets only the starting place, and
// nothing here ties the copies together afterwards.
void ClientManager::RpcSpawnWithTransformBody(std::optional<std::string> name, engine::Vector3 pos,
                                              engine::Quaternion rot) {
    if (engine::GameObject* go = FromPool(name)) go->transform().SetPositionAndRotation(pos, rot);
}

// Position and local scale are overwritten; the rotation is not set, so it stays as the pool hands
// the object over.
void ClientManager::RpcSpawnWithPosAndScaleBody(std::optional<std::string> name, engine::Vector3 pos,
                                                engine::Vector3 localScale) {
    if (engine::GameObject* go = FromPool(name)) {
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(localScale);
    }
}

// Taking the object from the pool is the whole effect, so the result is not needed.
void ClientManager::RpcSpawnBody(std::optional<std::string> name) { FromPool(name); }

void ClientManager::RpcSpawnWarningBody(std::optional<std::string> key, engine::Vector3 pos, engine::Quaternion rot,
                                        float maxDistance, float fixedDistance) {
    engine::GameObject* go = FromPool(key);
    if (!go) return;
    go->transform().SetPositionAndRotation(pos, rot);
    auto* line = go->GetComponentInChildren<ILaserLine>(true);
    // A warning without a laser line is complete once it is placed; the distances concern only a
    // line.
    if (!line) return;
    // -1 keeps the line's own distance.
    if (maxDistance != -1) line->SetMaxDistance(maxDistance);
    // The two distances are independent: with 12 and -1 only the maximum is set. Only exactly -1
    // means "keep", so 0 is passed on as a distance.
    if (fixedDistance != -1) line->SetFixedDistance(fixedDistance);
}

// Opens a pair that RpcEnterRoomEndBody closes. In between, a jump of position is not smoothed
// into a glide; without the end message the object would go on moving unsmoothed.
void ClientManager::RpcEnterRoomStartBody(engine::GameObject* go) {
    if (auto* t = go ? go->GetComponent<engine::NetworkTransform>() : nullptr) t->SetInterpolatePosition(false);
}

void ClientManager::RpcEnterRoomEndBody(engine::GameObject* go) {
    if (auto* t = go ? go->GetComponent<engine::NetworkTransform>() : nullptr) t->SetInterpolatePosition(true);
}

void ClientManager::RpcPlaySoundBody(std::optional<std::string> key) {
    if (SFXManager* sfx = SFXManager::SharedInstance(); sfx && key) sfx->PlayGlobalSound(*key);
}

void ClientManager::RpcPlay3DSoundBody(std::optional<std::string> key, engine::Vector3 pos) {
    if (SFXManager* sfx = SFXManager::SharedInstance(); sfx && key) sfx->PlayGlobalSound(*key, pos, false);
}

// Only the object travels: the SoundMod on this peer's copy decides what is heard.
void ClientManager::RpcPlaySoundModBody(engine::GameObject* go) {
    if (auto* sound = go ? go->GetComponent<SoundMod>() : nullptr) sound->Play();
}

void ClientManager::RpcSetFollowRotateBody(engine::GameObject* soul, engine::GameObject* owner) {
    // If either object is lost here, the orbit keeps the target it had instead of being pointed at
    // nothing.
    if (!soul || !owner) return;
    // The orbit keeps its own offset and axes.
    if (auto* orbit = soul->GetComponent<FollowRotate>()) orbit->SetTarget(&owner->transform());
}

// A camera point that follows the boss and, once the boss is killed, glides
// back to the local player and goes.
void ClientManager::RpcAddBossCameraTargetBody(engine::GameObject* target) {
    // Player and boss are both checked before the camera point is made, so a peer that lacks one
    // of them is not left with a stray object.
    ClientManager* gateway = Instance();
    IPlayerObject* local = gateway ? gateway->player() : nullptr;
    engine::GameObject* localGO = GameObjectOf(local);
    if (!localGO) {
        engine::Log::Warning("Player丢失");
        return;
    }
    auto* boss = target ? target->GetComponent<ICreature>() : nullptr;
    if (!boss) return;
    engine::GameObject* point = world().CreateGameObject("CameraTargetPoint");
    // Starting at the local player makes the point travel to the boss at the follower's limited
    // speed instead of appearing there.
    point->transform().SetPosition(localGO->transform().position());
    auto* follow = point->AddComponent<FollowTarget>();
    follow->SetMaxSpeed(3);
    follow->SetTarget(&target->transform(), {0, 1.5f, 0});
    if (CameraController* camera = CameraController::Main()) camera->AddTarget(&point->transform(), 0.5f, 1);

    // Shared by the kill handler and the end of the tween, which both run after this function has
    // returned. The objects are held by Ref because they may be gone by then. The plain pointer to
    // the signal is used only inside the handler, while that signal is being raised.
    struct Return {
        engine::Ref<engine::GameObject> point;
        engine::Ref<FollowTarget> follow;
        engine::Ref<ClientManager> owner;
        engine::Ref<IPlayerObject> player;
        engine::Signal<>* killed = nullptr;
        engine::ConnectionId id = 0;
    };
    auto state = std::make_shared<Return>();
    state->point = engine::MakeRef(point);
    state->follow = engine::MakeRef(follow);
    state->owner = engine::MakeRef(this);
    state->player = engine::MakeRef(local);
    state->killed = &boss->AfterKilled();
    // The id exists only once Connect has returned, so the handler reads it from the shared state
    // and does not capture it.
    state->id = state->killed->Connect([state] {
        std::shared_ptr<Return> s = state;  // outlives this handler, which goes below
        // Disconnecting first makes this a single shot: another raise of the signal starts no
        // second glide.
        s->killed->Disconnect(s->id);
        engine::GameObject* p = s->point.get();
        engine::GameObject* player = GameObjectOf(s->player.get());
        if (!p || !s->follow) return;
        // The follower lets go before the tween starts; otherwise both would move the point in the
        // same frames.
        s->follow->target.reset();
        s->follow->offset = {};
        // The player's place is read once, at the kill, so the glide ends where the player stood
        // then, even if it walks on. With the player gone the point stays put for the 1.5 seconds
        // and is then removed.
        const engine::Vector3 home = player ? player->transform().position() : p->transform().position();
        engine::Tweens::Move(p->transform(), home, 1.5f).OnComplete([s] {
            engine::GameObject* gone = s->point.get();
            if (!gone) return;
            // Done before Destroy, while the transform still exists, so the camera is not left
            // with a target whose object is gone.
            if (CameraController* camera = CameraController::Main()) camera->RemoveTarget(&gone->transform());
            gone->world().Destroy(gone);
        });
    });
}

void ClientManager::RpcFocusBossBody(engine::GameObject* go) {
    // The host returns here, as in the guest-only bodies below.
    if (IsServer() || !go) return;
    auto* boss = go->GetComponent<ICreature>();
    CameraController* camera = CameraController::Main();
    if (boss && camera) camera->FocusBoss(boss);
}

// The text must equal the registered class name. This runs on the host as well, so the sender must
// not add the component itself.
void ClientManager::RpcAddSineMoveBody(engine::GameObject* go) { AddByName(go, "BulletMovementSine"); }
void ClientManager::RpcAddTrackMoveBody(engine::GameObject* go) { AddByName(go, "BulletMovementTrack"); }

// --- guest only ----------------------------------------------------------------------------------

void ClientManager::RpcSetActiveOnlyClientBody(engine::GameObject* go, bool active) {
    if (!IsServer() && go) go->SetActive(active);
}

void ClientManager::RpcClearTrackBody(engine::GameObject* go, int track) {
    // The order of the tests keeps the track warning for messages that would be acted on: a host
    // or a lost object returns before IsTrack can log.
    if (IsServer() || !go || !IsTrack("RpcClearTrack", track)) return;
    engine::SkeletonAnimation* animation = nullptr;
    if (engine::AnimationState* state = TracksOf(go, animation)) {
        state->ClearTrack(track);
        animation->SetBonesToSetupPose();
    }
}

void ClientManager::RpcClearTracksBody(engine::GameObject* go) {
    if (IsServer() || !go) return;
    engine::SkeletonAnimation* animation = nullptr;
    if (engine::AnimationState* state = TracksOf(go, animation)) {
        state->ClearTracks();
        animation->SetBonesToSetupPose();
    }
}

void ClientManager::RpcSetAnimationBody(engine::GameObject* go, int trackId, std::optional<std::string> aniName,
                                        bool isLoop, float timeScale, float time) {
    if (IsServer() || !go || !IsTrack("RpcSetAnimation", trackId)) return;
    engine::SkeletonAnimation* animation = nullptr;
    engine::AnimationState* state = TracksOf(go, animation);
    if (!state || !aniName) return;
    // The host's track time at sending, so the guest's pose starts in step.
    if (engine::TrackEntryPtr entry = state->SetAnimation(trackId, *aniName, isLoop)) {
        // SetAnimation takes only track, name and loop, so speed and time are set on the new
        // entry. If the host was 0.4 seconds in when it sent, the guest starts at 0.4 and not at
        // 0; the travel time of the message is not added.
        entry->timeScale = timeScale;
        entry->SetTrackTime(time);
    }
}

void ClientManager::RpcAccumulateBody(int id, engine::GameObject* playerGO, float duration, int level, bool isDisplay) {
    if (IsServer() || !playerGO) return;
    // The bar belongs to a creature, so an object without one shows nothing, and neither does a
    // peer without a UI manager.
    auto* creature = playerGO->GetComponent<ICreature>();
    auto* ui = GameManager::GetManager<IUIManager>();
    if (creature && ui) ui->ShowAccumulatorBar(id, creature, duration, level, isDisplay);
}

void ClientManager::RpcCancelAccumulateBody(int id) {
    if (IsServer()) return;
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->EndAccumulatorBar(id);
}

void ClientManager::RpcDOMoveBody(engine::GameObject* go, engine::Vector3 startPos, engine::Vector3 targetPos,
                                  float duration) {
    if (IsServer() || !go) return;
    // The copy first goes to the host's starting point, so both cover the same path. For a move
    // from x 2 to x 8, a copy lagging at 1 still starts from 2.
    go->transform().SetPosition(startPos);
    engine::Tweens::Move(go->transform(), targetPos, duration);
}

}  // namespace game
