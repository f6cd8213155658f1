#pragma once
// The networked base of every living thing in a run: players, enemies,
// leaders, minions, pets and bosses derive from it. Game rules run on the
// host; the guest's copy follows the five synchronised fields and the
// creature's broadcasts.
//
// Host values: hit points, maximum hit points and shield pass through the
// held buffs on every change and reach the peers only as OnHPChanged and
// OnShieldChanged (a guest's CurrentHp() is not kept up to date).
// Animations start on the host and are replayed on the guest; buffs act on
// the host only.
//
// Wire form (after the networked base): first state moveSpeedPercent,
// faceDirection, isMinoin, isAlive, velocity; updates a packed change mask
// (bits 1, 2, 4, 8, 16 in that order) and the marked fields. Subclasses
// append their fields after these.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "creatures/Buff.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/path/PathFinder.h"
#include "engine/tween/Tween.h"
#include "frame/MultiBool.h"
#include "frame/ports/CombatInterfaces.h"
#include "frame/ports/CombatRecords.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/IDamageable.h"

namespace engine::bt {
class BehaviorTree;
}
namespace engine {
class ParticleSystem;
class Renderer;
class Rigidbody2D;
class Seeker;
class SkeletonAnimation;
class TrackEntry;
struct AnimationEvent;
}  // namespace engine

namespace game {

class BatchQueueY;
class ParticleList;

// What a creature asks of its sound component (CreatureSound): the sounds of
// its skeleton's named events, of a hurt and of its death.
class ICreatureSound {
public:
    virtual ~ICreatureSound() = default;
    // Hears the skeleton's named events from now on, in place of any skeleton
    // heard before, so a restarted creature never plays an event twice.
    virtual void BindSkeleton(engine::SkeletonAnimation& skeleton) = 0;
    virtual void PlayHurtSound() = 0;
    virtual void PlayDeadSound() = 0;
};

// The input controller of a player creature (PlayerController, with the
// player): whether it is disabled, and the blocked state of a caught player,
// whose presses of the action button come back through OnBlockAction.
class ICreatureController {
public:
    virtual ~ICreatureController() = default;
    // The controller's synchronised disabled flag (isDisableValue).
    virtual bool IsDisableValue() const = 0;
    // Host: blocks (or frees) the controller on every peer; a blocked
    // controller turns its action presses into OnBlockAction on the host.
    virtual void RpcBlock() {}
    virtual void RpcUnBlock() {}
    // The host's signal of a blocked player's presses; none for a controller
    // that has no such presses.
    virtual engine::Signal<>* OnBlockActionSignal() { return nullptr; }
};

class CreatureObject : public engine::NetworkBehaviour,
                       public virtual ICreature,
                       public IDamageable,
                       public IFaction,
                       public IPlayerControl,
                       public IAimable,
                       public IPetAttackable {
public:
    using BuffPtr = std::shared_ptr<Buff>;
    // The lowest float: a path request after it is never held back.
    static constexpr float kNoSeekTime = -3.4028235e38f;

    CreatureObject();
    ~CreatureObject() override;

    // --- synchronised fields (bit order) -----------------------------------------
    engine::SyncVar<float> moveSpeedPercent{this, 100.0f};
    engine::SyncVar<engine::Vector2> faceDirection{this, engine::Vector2{1, 0}};
    engine::SyncVar<bool> isMinoin{this, false};
    engine::SyncVar<bool> isAlive{this, true};
    engine::SyncVar<engine::Vector3> velocity{this};

    // --- settings (template) -----------------------------------------------------
    std::string key;
    Faction faction = Faction::Neutral;
    float moveSpeedInitial = 4;
    float besiegeRange = 4;
    float viewDistance = 10;
    float alertDistance = 5;
    // A buff in its text form added at every Init; empty for none.
    std::string spawnBuff;
    // Effect templates: blood on hits, the effect at death, the trail under the feet.
    std::string hurtParticle, deadParticle, footstepTrail;
    // Offset from `center` of attached bars and effects.
    engine::Vector3 barOffset;
    std::string idleAnimation = "idle";
    std::string moveAnimation = "run";
    std::string hurtAnimation = "hited";
    bool canRepel = true;

    // --- state -------------------------------------------------------------------
    BuffPtr currentSpawnBuff;
    // Sorted by Priority, higher first; equal priorities keep their order of arrival.
    std::vector<BuffPtr> buffList;
    // The current target (behaviour tasks set it, Init clears it).
    engine::Ref<engine::GameObject> target;
    uint32_t targetLayerMask = 0;
    MultiBool isStun, isStopSkeleton, canNotMove, canNotHurt;
    bool isFlipX = false;
    bool isHideBlood = false;
    engine::Vector3 spawnScale{1, 1, 1};
    bool isSeeking = false;
    float lastSeekTime = 0;
    float lastHurtParticleTime = -1e9f;
    std::optional<engine::Path> movePath;
    std::function<void()> moveFinished;
    int currentPathIdx = 0;
    engine::RoutineHandle dashRoutine;
    std::function<void()> dashEndCallback;
    // Effects attached under the center, by pool key (their object names).
    std::vector<engine::Ref<engine::GameObject>> fxs;

    // Found at creation.
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::Renderer> bodyRenderer;
    engine::Ref<BatchQueueY> batchQueue;
    // Children "Center" and "Shadow", when there are.
    engine::Ref<engine::GameObject> center, shadow;
    engine::Ref<engine::Rigidbody2D> body2D;
    engine::Ref<engine::bt::BehaviorTree> behavior;
    engine::Ref<engine::Seeker> seeker;
    engine::Ref<engine::GameObject> trail;
    engine::Ref<ParticleList> trailParticles;
    engine::Ref<ICreatureController> playerController;

    // --- events ------------------------------------------------------------------
    // Every hit offered, whether or not it hurt.
    engine::Signal<DamageInfo> OnBeDamage;
    // Every hit that reached hit points or shield.
    engine::Signal<DamageInfo> OnHurt;
    // Death, before the death effects (cleared by Init).
    engine::Signal<> OnDead;
    // After the death effects, on every peer (cleared by Init).
    engine::Signal<> OnAfterKilled;
    engine::Signal<> OnSuicide;
    engine::Signal<> OnDestroyCreature;
    engine::Signal<> OnTransmit;
    engine::Signal<float, float> OnHPChanged;
    engine::Signal<float, float> OnShieldChanged;

    // --- properties --------------------------------------------------------------
    bool IsInit() const { return isInit_; }
    int ID() const override { return id_; }
    const std::string& Key() const override { return key; }
    Faction GetFaction() const override { return faction; }
    void SetFaction(Faction f) { faction = f; }
    bool IsAlive() const override { return isAlive.Get(); }
    bool IsLeader() const override;
    bool IsMinion() const override { return isMinoin.Get(); }
    // A boss (BossObject) answers true.
    bool IsBoss() const override;
    // Buffs that push, stop or slow consult it.
    virtual bool IsIgnoreForceBuff() const { return IsBoss() || IsLeader(); }
    virtual float CurrentHp() const { return currentHp_; }
    virtual void SetCurrentHp(float v);
    float HpMax() const override { return hpMax_; }
    virtual void SetHpMax(float v);
    virtual float CurrentShield() const { return currentShield_; }
    virtual void SetCurrentShield(float v);
    // 0 in the base: a heal of the shield is taken back at once.
    virtual float ShieldMax() const { return 0; }
    virtual float MoveSpeed() const;
    float HpRatio() const { return CurrentHp() / HpMax(); }
    engine::Transform& Center() const override;
    bool CanNotMove() const { return canNotMove.Value(); }
    bool CanNotBeHurt() const { return canNotHurt.Value(); }
    bool CanRepel() const { return canRepel; }
    engine::Vector3 ControlVelocity() const { return controlVelocity_; }
    void SetControlVelocity(engine::Vector3 v) { controlVelocity_ = v; }
    std::optional<int> DropCoin() const { return dropCoin_; }
    void SetDropCoin(std::optional<int> c) { dropCoin_ = c; }
    float DamageMultiple() const { return damageMultiple_; }
    void SetDamageMultiple(float m) { damageMultiple_ = m; }
    float AimPriority() const override;
    bool CanAim() const override;
    engine::Vector3 AimPos() const override;
    engine::Transform& GetTransform() const override;
    bool CanHurt() const override;
    engine::Vector3 Velocity() const override { return velocity.Get(); }
    engine::Signal<>& AfterKilled() override { return OnAfterKilled; }

    // --- life --------------------------------------------------------------------
    // Host: starts or restarts the creature fully; no id takes the object's
    // engine instance id. Subclasses call this first.
    virtual void Init(std::optional<int> id = std::nullopt);
    // Back to idle; subclasses extend it before the creature returns to its pool.
    virtual void Reset();
    // Every peer, from RpcInit: binds the skeleton's event and start hooks
    // (the host only), unbinding them first so a restart never binds twice.
    virtual void RegistSkeletonEvent();
    // Host: a named event of the skeleton's animations; empty in the base.
    virtual void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e);
    void TransmitInvoke() { OnTransmit.Raise(); }
    // Host: the behaviour tree hears "Alert" / gets "CanWander" set, one frame later.
    void SendAlert();
    void SetWander();

    // --- frame -------------------------------------------------------------------
    // Every peer: the current animation of track 0 runs at the speed percent
    // while it is the move animation.
    virtual void UpdateView();
    // Host, each frame while alive and started: buff ticks, then path
    // following and facing unless stunned.
    virtual void UpdateLogic();
    // The peer that moves the creature, each physics step: integrates velocity.
    virtual void UpdateMovement();

    // --- buffs (host) -------------------------------------------------------------
    void AddBuff(BuffPtr buff);
    // Runs the removal hooks only when the buff was held.
    void RemoveBuff(Buff* buff);
    void RemoveBuff(const BuffPtr& buff) { RemoveBuff(buff.get()); }
    // Every held buff of exactly that class.
    void RemoveBuff(std::type_index type);
    // Every held buff that is a T or derives from it.
    template <class T>
    void RemoveBuff();
    void ClearBuff();
    template <class T>
    bool ContainBuff() const {
        return GetBuff<T>() != nullptr;
    }
    template <class T>
    bool IsBuffExsit() const {
        return ContainBuff<T>();
    }
    template <class T>
    T* GetBuff() const;
    // The saved player's part ("BuffArray"): the text form of every held
    // resident buff in list order; their removal from the end of the list;
    // a buff rebuilt from its text and added (false when the text names none).
    std::vector<std::string> ResidentBuffTexts() const;
    void RemoveResidentBuffs();
    bool AddBuffText(const std::string& text);

    // --- health (host) ------------------------------------------------------------
    void HealHp(float value);
    void HealShield(float value);
    void MaxHPChange(float value) override;
    void OnDamage(DamageInfo damageInfo) override;
    virtual void Hurt(DamageInfo damageInfo);
    void SetCanNotBeHurt(const std::string& key) override;
    void SetCanBeHurt(const std::string& key) override;
    virtual void Stun(const std::string& key, bool stopSkeleton);
    void HealStun(const std::string& key, bool stopSkeleton);
    bool IsStun() const { return isStun.Value(); }
    bool TryDead(bool isKilled) override;
    virtual void Dead(bool isKilled);
    virtual engine::Routine ShowDeadFX(bool isKilled);
    virtual void AfterDead(bool isKilled);
    void Suicide();
    // Every peer: the shield hit effect and sound; the hurt flash.
    virtual void HitShieldFX();
    virtual engine::Routine StartFlashing();
    // Host: endless blinking in a colour on every peer.
    void RpcFastFlashing(engine::Color color);
    // Host: raise OnHPChanged / OnShieldChanged on every peer (bars refresh).
    void RpcHpInvoke(float hp, float maxHp);
    void RpcShieldInvoke(float shield, float maxShield);

    // --- movement (host unless said) ----------------------------------------------
    void Idle() override;
    void Push(engine::Vector2 impulse) override;
    virtual float FreeAction(const std::string& aniName, bool isLoop);
    virtual void SeekTo(engine::Vector2 endPos, std::function<void()> callback = {}, bool isInterrupt = false);
    void MoveTo(engine::Vector3 position, float duration);
    // A dash at `dir` (a velocity) for `duration` seconds; isRaycast stops it
    // at walls.
    void Move(engine::Vector3 dir, float duration, std::function<void()> callback = {}, bool isRaycast = false);
    void StopMove();
    void SetCanNotMove(const std::string& key);
    void SetCanMove(const std::string& key);
    // The control move: a direction scaled by MoveSpeed.
    void Move(engine::Vector2 direction);
    virtual float ChangeMoveSpeed(float percent);
    // Any peer.
    virtual void FlipX(engine::Vector2 direction);
    // Turns the creature to face one way; no change when it already does.
    void SetFacingRotation(engine::Quaternion q);
    virtual void Aim(engine::Vector2 targetVector, bool isDir);
    virtual bool CanAttack() { return true; }

    // --- control (owning peer) ------------------------------------------------------
    void CommandMove(engine::Vector2 direction) override;
    void CommandAim(engine::Vector2 direction, bool isDir) override;
    void CommandAttackStart() override;
    void CommandAttack() override;
    void CommandAttackEnd() override;
    void CommandInteractionStart() override;
    void CommandInteractionEnd() override;
    void CommandSwitch() override;
    void CommandPrepair() override;
    void CommandMainSkillStart() override;
    void CommandMainSkillEnd() override;
    void CommandMinorSkill() override;
    void CommandStopControlMove();

    // What the commands do; empty in the base (armed creatures, players and
    // some enemies override them).
    virtual void AttackStart() {}
    virtual void Attack() {}
    virtual void AttackEnd() {}
    virtual void InteractionStart() {}
    virtual void InteractionEnd() {}
    virtual void Switch() {}
    virtual void Prepair() {}
    virtual void MainSkillStart() {}
    virtual void MainSkillEnd() {}
    virtual void MinorSkill() {}

    // --- presentation ----------------------------------------------------------------
    std::shared_ptr<engine::TrackEntry> PlayAnimation(int trackId, const std::string& aniName, bool isLoop,
                                                      bool isReset = false, bool isInterrupt = false) override;
    void AddAnimation(int trackID, const std::string& aniName, bool isLoop, float delay);
    std::optional<float> AnimationDuration(std::string_view aniName) const override;
    // Host: replays a track start on the guest.
    void SyncAnimation(engine::TrackEntry& entry);
    void SetTrail(bool isEnable);
    void AddFX(const std::string& key);
    virtual engine::GameObject* AddFXFunction(const std::string& key);
    void RemoveFX(const std::string& key);
    void RemoveFXFunction(const std::string& key);
    void UpdateFXs();
    // Every peer: a pooled effect following the center.
    void AttachFollowFX(const std::string& fxKey);
    void AttachFollowUI(engine::GameObject* ui);
    // Host: the same on every peer.
    void RpcAttachFollowFX(const std::string& fxKey);

    // --- engine hooks -------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnStartClient() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // --- remote-call bodies (registered by name in CreatureCalls.cpp) ------------------
    void CmdUpdateBatchQueueBody(bool isFlipX);
    void CmdMoveBody(engine::Vector2 targetVector);
    void CmdStopControlMoveBody();
    void CmdAimBody(engine::Vector2 targetVector, bool isDir);
    void CmdAttackStartBody();
    void CmdAttackBody();
    void CmdAttackEndBody();
    void CmdInteractionStartBody();
    void CmdInteractionEndBody();
    void CmdSwitchBody();
    void CmdPrepairBody();
    void CmdMainSkillStartBody();
    void CmdMainSkillEndBody();
    void CmdMinorSkillBody();
    void RpcInitBody();
    void RpcUpdateBatchQueueBody(bool isFlipX);
    void RpcSetTrailBody(bool isEnable);
    void RpcShowHurtBody(DamageInfo damageInfo, bool isHitShield, bool isDead);
    void RpcFastFlashingBody(engine::Color color);
    void RpcStunBody();
    void RpcHealStunBody();
    void RpcDeadBody();
    void RpcShowDeadFXBody();
    void RpcOnAfterKilledBody();
    void RpcUpdateFXsBody(std::vector<std::string> keys);
    void RpcAttachFollowFXBody(std::string fxKey);
    void RpcPlayAnimationBody(int trackId, std::string aniName, bool isLoop);
    void RpcHpInvokeBody(float hp, float maxHp);
    void RpcShieldInvokeBody(float shield, float maxShield);

protected:
    // The host, or a world without a session (tools, single-world tests),
    // where the rules run and broadcasts run at once.
    bool IsHostSide() const;
    // Whether this peer moves the creature: its owner's peer for a player-driven
    // creature, the host for every other.
    bool IsMovingPeer() const;
    // A player creature (PlayerObject, known by its port IPlayerObject).
    virtual bool IsPlayer() const;
    // An armed creature (HumanoidObject overrides it): it faces its aim while
    // it has a target.
    virtual bool IsArmed() const { return false; }
    // Switched off and removed from the network (the end of a monster's death).
    void LeaveWorld();
    // The guest's commands obey unless a player controller is disabled.
    bool ControllerDisabled() const;
    // The host's body tweens (MoveTo).
    void KillBodyTweens();
    // Routines that are the creature's own: stopped at death.
    void RpcDeadFunction();
    // Sends a broadcast where a server runs; on a peer without one (a lone
    // world in tests and tools) runs the body here instead. The body may be
    // a derived class's own call (an enemy's presentation calls).
    template <class D, class... A>
    void Broadcast(std::string_view name, void (D::*body)(A...), const std::decay_t<A>&... args);

private:
    void FollowPath();
    void FaceVelocity();
    engine::Routine DashRoutine(engine::Vector3 dir, float duration, bool isRaycast);
    engine::Routine AlertNextFrame();
    engine::Routine WanderNextFrame();
    engine::Routine SyncTracksNextFrame();
    engine::Routine BlinkRoutine(engine::Color color);
    void OnPath(const engine::Path& path);
    bool DashBlocked(engine::Vector3 dir, float dt) const;
    // Sets the velocity unless it differs from the current one by less than
    // kSteerTolerance (world units per second).
    void SteerTo(engine::Vector3 v);
    static constexpr float kSteerTolerance = 0.05f;
    void UnbindSkeleton();
    void ShowBlood(const DamageInfo& info);
    void SetBlack(engine::Color c);
    std::vector<BuffPtr> BuffsCopy() const { return buffList; }

    bool isInit_ = false;
    int id_ = 0;
    float currentHp_ = 0;
    float hpMax_ = 10;
    float currentShield_ = 0;
    engine::Vector3 controlVelocity_;
    std::optional<int> dropCoin_;
    float damageMultiple_ = 1;
    engine::Ref<ICreatureSound> sound_;
    engine::Tween moveTween_;
    // The skeleton hooks: sounds for the object's life, the host's event and
    // start hooks rebound at every RpcInit.
    engine::ConnectionId eventHook_ = 0, startHook_ = 0;
    // A push fades by this share per second.
    static constexpr float kPushFade = 6.0f;
    // The knock-back speed riding on the move (Push), fading.
    engine::Vector2 push_;
};

template <class D, class... A>
void CreatureObject::Broadcast(std::string_view name, void (D::*body)(A...), const std::decay_t<A>&... args) {
    static_assert(std::is_base_of_v<CreatureObject, D>, "a body of the creature's own classes");
    if (isServer()) SendRpc(name, args...);
    else if (!isClient()) (static_cast<D*>(this)->*body)(args...);
}

template <class T>
void CreatureObject::RemoveBuff() {
    for (const BuffPtr& b : BuffsCopy())
        if (dynamic_cast<T*>(b.get())) RemoveBuff(b.get());
}

template <class T>
T* CreatureObject::GetBuff() const {
    for (const BuffPtr& b : buffList)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

}  // namespace game
