// The creature's life, buff list, health and movement. Its presentation
// (animation replication, attached effects) is CreaturePresentation.cpp,
// its remote calls CreatureCalls.cpp.
#include "creatures/CreatureObject.h"

#include <algorithm>
#include <cmath>

#include "creatures/BuffCreater.h"
#include "creatures/EnemyOutMapCheck.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/path/Seeker.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalFunction.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/depth/StaticY.h"
#include "frame/effects/Followers.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IPlayerObject.h"
#include "net/WireForms.h"

namespace game {
namespace {

// False for NaN and for both infinities. The command bodies use it on vectors that come from
// guests.
bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

CreatureObject::CreatureObject() = default;
CreatureObject::~CreatureObject() = default;

// --- properties -------------------------------------------------------------------------------

bool CreatureObject::IsLeader() const { return GetComponent<LeaderObjectAddon>() != nullptr; }

// BossObject overrides it; until bosses exist no creature is one.
bool CreatureObject::IsBoss() const { return false; }

// The percentage scales the initial speed: 4 at 150 gives 6. A negative result is held at 0, so a
// slowed creature stops and does not walk backwards.
float CreatureObject::MoveSpeed() const { return std::max(0.0f, moveSpeedInitial * moveSpeedPercent.Get() / 100); }

// The "Center" child when there is one, otherwise the creature's own transform, so the result can
// be used without a test.
engine::Transform& CreatureObject::Center() const { return center ? center->transform() : transform(); }

float CreatureObject::AimPriority() const {
    // The boss test comes first, so a boss that also has the leader add-on still gives 2.
    if (IsBoss()) return 2;
    if (IsLeader()) return 1;
    return 0;
}

// CanHurt without the players: they can be hurt but are not offered as aim targets here.
bool CreatureObject::CanAim() const { return !CanNotBeHurt() && IsAlive() && faction != Faction::Player; }

engine::Vector3 CreatureObject::AimPos() const { return Center().position(); }

engine::Transform& CreatureObject::GetTransform() const { return transform(); }

bool CreatureObject::CanHurt() const { return IsAlive() && !CanNotBeHurt(); }

bool CreatureObject::IsPlayer() const { return dynamic_cast<const IPlayerObject*>(this) != nullptr; }

// True on a server and in a world with no session, false only on a pure guest. Use it for "may
// this peer decide"; use isServer for "is there somebody to send to".
bool CreatureObject::IsHostSide() const { return isServer() || !isClient(); }

// Decides which peer runs UpdateMovement. A player-driven creature is moved by its owner, or by
// the server when no client connection owns it; other creatures are moved by the server. Two peers
// moving one creature would fight over its position.
bool CreatureObject::IsMovingPeer() const {
    if (!isServer() && !isClient()) return true;  // no session: this world is all there is
    if (playerController) return hasAuthority() || (isServer() && !connectionToClient());
    return isServer();
}

bool CreatureObject::ControllerDisabled() const { return playerController && playerController->IsDisableValue(); }

// --- creation and life -------------------------------------------------------------------------

void CreatureObject::Awake() {
    // Until the first Init gives it one, the creature goes by its object's
    // id, so what it binds at creation (an enemy's emitter) carries it.
    id_ = gameObject().instanceID();
    damageMultiple_ = 1;
    targetLayerMask = engine::Layers::GetMask({"Player", "Neutral"});
    skeleton = engine::MakeRef(GetComponent<engine::SkeletonAnimation>());
    engine::Transform* bodyPart = nullptr;
    // Looks at direct children only and does not stop at a match, so the last child named "Body"
    // is used.
    for (engine::Transform* child : transform().children())
        if (child->gameObject().name() == "Body") bodyPart = child;
    // Without a body part the creature draws from its own object, which then needs its own depth
    // component. One placed by the template is kept.
    if (!bodyPart) {
        bodyRenderer = engine::MakeRef(GetComponent<engine::Renderer>());
        if (!GetComponent<DynamicY>()) gameObject().AddComponent<DynamicY>();
    } else {
        bodyRenderer = engine::MakeRef(bodyPart->gameObject().GetComponent<engine::Renderer>());
    }
    batchQueue = engine::MakeRef(GetComponent<BatchQueueY>());
    if (engine::Transform* t = transform().Find("Center")) center = engine::MakeRef(&t->gameObject());
    if (engine::Transform* t = transform().Find("Shadow")) shadow = engine::MakeRef(&t->gameObject());
    body2D = engine::MakeRef(GetComponent<engine::Rigidbody2D>());
    behavior = engine::MakeRef(GetComponent<engine::bt::BehaviorTree>());
    seeker = engine::MakeRef(gameObject().AddComponent<engine::Seeker>());
    sound_ = engine::MakeRef(GetComponent<ICreatureSound>());
    // The trail is copied under the creature once, here, and RpcSetTrailBody then only switches
    // it. The particle list is added when the template lacks one, as the emission switch goes
    // through it.
    if (!footstepTrail.empty()) {
        if (const engine::Template* t = world().FindTemplate(footstepTrail)) {
            engine::GameObject* copy = world().Instantiate(*t, &gameObject());
            copy->transform().SetLocalPosition({});
            trail = engine::MakeRef(copy);
            ParticleList* list = copy->GetComponent<ParticleList>();
            if (!list) list = copy->AddComponent<ParticleList>();
            trailParticles = engine::MakeRef(list);
        } else {
            engine::Log::Warning("CreatureObject '{}': no footstep trail template '{}'", gameObject().name(),
                                 footstepTrail);
        }
    }
    isHideBlood = world().Singleton<engine::Localization>().currentLanguage().find("Japanese") != std::string::npos;
    // Remembered before play changes it: a dying monster is shrunk to 0.1, and Init uses this
    // value to bring a reused one back to full size.
    spawnScale = transform().lossyScale();
}

void CreatureObject::Start() {
    // Skeleton-event sounds play on every peer.
    if (sound_ && skeleton) sound_->BindSkeleton(*skeleton);
}

void CreatureObject::OnStartClient() {
    // Monsters get the out-of-map check on the server only, and only once, even when the object is
    // started again.
    if (isServer()) {
        if (faction == Faction::Monster && !GetComponent<EnemyOutMapCheck>()) gameObject().AddComponent<EnemyOutMapCheck>();
    } else if (behavior) {
        // Trees run on the host only.
        behavior->SetEnabled(false);
    }
}

// Begins a life, and may run many times on one object, so it must undo whatever the last life left
// behind. The order matters: old buffs leave first, then health and state are restored, then the
// peers are told, then the spawn buff goes on. State added to this class for a single life needs
// its reset here.
void CreatureObject::Init(std::optional<int> id) {
    isInit_ = true;
    id_ = id ? *id : gameObject().instanceID();
    // Goes before the health is set, or a buff of the last life could alter the starting health
    // through OnHpChange. The loop runs over a copy because RemoveBuff changes the list.
    for (const BuffPtr& b : BuffsCopy()) RemoveBuff(b.get());
    SetCurrentHp(HpMax());
    // Must be set before the spawn buff is added, since AddBuff ignores a creature that is not
    // alive.
    isAlive = true;
    canNotMove.Clear();
    canNotHurt.Clear();
    isStun.Clear();
    // spawnScale is a world scale, so it is converted for the current parent, which may not be the
    // one the creature had in Awake.
    transform().SetLocalScale(GlobalFunction::GetLocalScale(transform().parent(), spawnScale));
    target.reset();
    // Listeners belong to one life. Left connected, those of the last life would hear the next
    // death too.
    OnDead.DisconnectAll();
    OnAfterKilled.DisconnectAll();
    dropCoin_.reset();
    // Stopped directly and not through StopMove, which would run the end callback of a dash from
    // the last life. That callback is dropped below.
    dashRoutine.Stop();
    dashRoutine = {};
    dashEndCallback = {};
    KillBodyTweens();
    if (skeleton) skeleton->SetToSetupPose();
    // Sent before Idle, so the host's start hook is connected in time and the idle animation
    // reaches the guests through it.
    Broadcast("CreatureObject.RpcInit", &CreatureObject::RpcInitBody);
    Idle();
    // An empty text leaves the pointer null, which AddBuff ignores.
    currentSpawnBuff.reset();
    if (!spawnBuff.empty()) currentSpawnBuff = BuffCreater::GetBuff<Buff>(spawnBuff);
    AddBuff(currentSpawnBuff);
    velocity = engine::Vector3{};
    push_ = {};
    moveSpeedPercent = 100.0f;
    movePath.reset();
    // Faces right or left with even chance.
    faceDirection = world().random().value() < 0.5f ? engine::Vector2{1, 0} : engine::Vector2{-1, 0};
    FlipX(faceDirection.Get());
    // Sent here in any case, because FlipX sends only when the side changes and would stay silent
    // for a creature that keeps its side.
    Broadcast("RpcUpdateBatchQueue", &CreatureObject::RpcUpdateBatchQueueBody, faceDirection.Get().x < 0);
    if (behavior) {
        behavior->EnableBehavior();
        behavior->SetEnabled(false);
        behavior->SetEnabled(true);
        behavior->SaveResetValues();
    }
    // Raised last, so listeners meet a creature with its health, spawn buff and facing already
    // set.
    EventDispatcher::Instance().Raise(CreatureBornEvent(this));
}

void CreatureObject::Reset() { Idle(); }

// The event goes out a frame later, and a creature without a behavior tree ignores it.
// RpcDeadFunction stops the routine, so an alert pending at death is lost.
void CreatureObject::SendAlert() { StartRoutine(AlertNextFrame()); }
void CreatureObject::SetWander() { StartRoutine(WanderNextFrame()); }

engine::Routine CreatureObject::AlertNextFrame() {
    co_await engine::NextFrame();
    if (behavior) behavior->SendEvent("Alert");
}

engine::Routine CreatureObject::WanderNextFrame() {
    co_await engine::NextFrame();
    // A tree without the variable is left alone.
    if (behavior) behavior->SetVariableValue("CanWander", true);
}

// A tween left running would go on moving an object that has left play, or that is being used
// again.
void CreatureObject::OnDisable() { KillBodyTweens(); }

void CreatureObject::OnDestroy() {
    // The hooks come off before the destroy event, so no animation event reaches a creature whose
    // listeners are already cleaning up.
    UnbindSkeleton();
    OnDestroyCreature.Raise();
    engine::NetworkBehaviour::OnDestroy();
}

// --- frame ------------------------------------------------------------------------------------

void CreatureObject::Update() {
    // Guests do not run the logic; they get its results through synced state and calls. Before the
    // first Init there is no life to run.
    if (IsHostSide() && isAlive.Get() && isInit_) UpdateLogic();
}

void CreatureObject::LateUpdate() { UpdateView(); }

void CreatureObject::FixedUpdate() {
    if (IsMovingPeer()) UpdateMovement();
}

// Ties the pace of the walk animation to the speed: at 50 percent it plays at 0.5. Other
// animations on track 0 are put back to 1, since an entry may hold an earlier scale. There is no
// host check, so each peer does this for its own skeleton.
void CreatureObject::UpdateView() {
    if (!skeleton || !skeleton->state()) return;
    if (engine::TrackEntryPtr e = skeleton->state()->GetCurrent(0))
        e->timeScale = (!e->IsEmptyAnimation() && e->animationName() == moveAnimation)
                           ? moveSpeedPercent.Get() / 100
                           : 1.0f;
}

void CreatureObject::UpdateLogic() {
    const float dt = engine::Time::deltaTime();
    // A buff may remove itself or others while it updates, so the loop runs over a copy and skips
    // those that no longer target this creature.
    for (const BuffPtr& b : BuffsCopy())
        if (b->target.get() == this) b->Update(dt);
    // Checked after the buffs because one of them may just have killed or stunned the creature.
    // Buffs therefore keep running through a stun, while the path waits.
    if (!isAlive.Get() || IsStun()) return;
    FollowPath();
    FaceVelocity();
}

void CreatureObject::UpdateMovement() {
    const engine::Vector3 v = velocity.Get();
    // Only an enabled, dynamic body is driven by velocity. Otherwise the transform is moved
    // directly, without walls and without the push.
    if (engine::Rigidbody2D* body = body2D.get(); body && body->enabled() && !body->isKinematic()) {
        // The body carries the move so walls stop it; a push (a knock-back)
        // rides on top, fading. Velocity a wall or another body took away in
        // the last step is not a push: the move and the push are set afresh.
        push_ = push_ * std::max(0.0f, 1 - kPushFade * engine::Time::fixedDeltaTime());
        // The velocity is overwritten at each step, so a force applied straight to the body lasts
        // one step at most. Push records its effect in push_ so that it survives here. The fade
        // factor is held at 0 so that a long step cannot turn the push around.
        body->SetVelocity(v.xy() + push_);
        return;
    }
    transform().Translate(v * engine::Time::fixedDeltaTime());
}

// --- buffs ---------------------------------------------------------------------------------------

void CreatureObject::AddBuff(BuffPtr buff) {
    // A creature that is not alive takes no buffs. This includes the time in TryDead when isAlive
    // is already false.
    if (!buff || !isAlive.Get()) return;
    // A held buff of the same class absorbs the new one when the new one is unique or the IDs
    // match. The new buff is then neither cast nor listed. Different IDs of a class that is not
    // unique are held side by side.
    for (const BuffPtr& held : BuffsCopy())
        if (SameBuffClass(*held, *buff) && (buff->isUnique || held->ID == buff->ID)) {
            held->Merge(*buff);
            return;
        }
    // OnCast may refuse, and the buff is then dropped. It runs before the buff is in the list, so
    // code called from it does not find the buff there yet.
    if (!buff->OnCast(*this)) return;
    // Counts successful casts only; merged and refused buffs have already returned.
    if (BuffCastCounts* casts = BuffCastCounts::Current()) casts->Count(*buff);
    buffList.push_back(std::move(buff));
    // Stable, so equal priorities keep their order of arrival on every peer and run.
    std::stable_sort(buffList.begin(), buffList.end(),
                     [](const BuffPtr& a, const BuffPtr& b) { return a->Priority > b->Priority; });
}

void CreatureObject::RemoveBuff(Buff* buff) {
    // A buff that is not in the list is ignored, so removing one twice runs its hooks once.
    auto it = std::find_if(buffList.begin(), buffList.end(), [buff](const BuffPtr& b) { return b.get() == buff; });
    if (it == buffList.end()) return;
    BuffPtr keep = *it;  // lives through its own removal hooks
    // Erased before OnRemove, so code run by the hook sees the list without this buff and cannot
    // remove it a second time.
    buffList.erase(it);
    keep->OnRemove();
}

// Compares the exact class: a buff derived from the given type stays.
void CreatureObject::RemoveBuff(std::type_index type) {
    for (const BuffPtr& b : BuffsCopy())
        if (std::type_index(typeid(*b)) == type) RemoveBuff(b.get());
}

void CreatureObject::ClearBuff() {
    while (!buffList.empty()) RemoveBuff(buffList.front().get());
}

std::vector<std::string> CreatureObject::ResidentBuffTexts() const {
    // Collects the saved text of the resident buffs in list order, highest priority first. A buff
    // whose Serialize gives something other than a string is left out. AddBuffText reads such a
    // text back.
    std::vector<std::string> out;
    for (const BuffPtr& b : buffList)
        if (dynamic_cast<const ResidentBuff*>(b.get())) {
            Json text = b->Serialize();
            if (text.is_string()) out.push_back(text.get<std::string>());
        }
    return out;
}

void CreatureObject::RemoveResidentBuffs() {
    // Goes from the back so an erase does not shift the entries still to come. The size is tested
    // again because a removal hook may take further buffs with it.
    for (size_t i = buffList.size(); i-- > 0;)
        if (i < buffList.size() && dynamic_cast<const ResidentBuff*>(buffList[i].get())) RemoveBuff(buffList[i].get());
}

// True means the text named a buff, not that the creature holds it: AddBuff may still merge it, or
// OnCast may refuse it.
bool CreatureObject::AddBuffText(const std::string& text) {
    std::unique_ptr<Buff> buff = Buff::Deserialize(Json(text));
    if (!buff) return false;
    AddBuff(std::move(buff));
    return true;
}

// --- health ---------------------------------------------------------------------------------------

void CreatureObject::SetCurrentHp(float v) {
    // Each buff receives the value the previous one returned, in order of priority, together with
    // the health still in force, so the last one has the final word before the clamp.
    for (const BuffPtr& b : BuffsCopy()) v = b->OnHpChange(currentHp_, v);
    // Held at 0 from below only. There is no upper limit here; HealHp and MaxHPChange keep health
    // within the maximum.
    currentHp_ = v <= 0 ? 0 : v;
    Broadcast("RpcHpInvoke", &CreatureObject::RpcHpInvokeBody, CurrentHp(), HpMax());
}

void CreatureObject::SetHpMax(float v) {
    for (const BuffPtr& b : BuffsCopy()) v = b->OnHpMaxChange(hpMax_, v);
    // Never below 1. The current health is left alone even when it now exceeds the maximum; a
    // caller lowering the maximum goes through MaxHPChange for that.
    hpMax_ = std::max(1.0f, v);
    Broadcast("RpcHpInvoke", &CreatureObject::RpcHpInvokeBody, CurrentHp(), HpMax());
}

void CreatureObject::SetCurrentShield(float v) {
    // The buffs' answer is stored as it is, without a clamp, so callers keep it within 0 and
    // ShieldMax themselves.
    for (const BuffPtr& b : BuffsCopy()) v = b->OnShieldChange(currentShield_, v);
    currentShield_ = v;
    Broadcast("RpcShieldInvoke", &CreatureObject::RpcShieldInvokeBody, CurrentShield(), ShieldMax());
}

void CreatureObject::HealHp(float value) {
    // Adds first and trims after: 90 of 100 healed by 20 goes to 110, then to 100. Both steps pass
    // through the buffs' OnHpChange and both send a health notice, so a hook on healing must
    // expect two calls.
    SetCurrentHp(CurrentHp() + value);
    SetCurrentHp(CurrentHp() > HpMax() ? HpMax() : CurrentHp());
}

void CreatureObject::HealShield(float value) {
    // Works as HealHp does, with two shield notices.
    SetCurrentShield(CurrentShield() + value);
    SetCurrentShield(CurrentShield() > ShieldMax() ? ShieldMax() : CurrentShield());
}

void CreatureObject::MaxHPChange(float value) {
    SetHpMax(HpMax() + value);
    // A higher maximum also heals by the same amount: 60 of 100 raised by 20 becomes 80 of 120. A
    // lower one only trims: at a new maximum of 70, health 90 drops to 70 and 50 stays.
    if (value > 0) {
        SetCurrentHp(CurrentHp() + value);
        return;
    }
    if (CurrentHp() > HpMax()) SetCurrentHp(HpMax());
    if (CurrentShield() > ShieldMax()) SetCurrentShield(ShieldMax());
}

void CreatureObject::OnDamage(DamageInfo damageInfo) {
    if (isInit_ && !CanNotBeHurt()) {
        // Each result is written back into damageInfo, so the next buff starts from the damage
        // already altered. A buff can cancel a hit by returning 0, which skips Hurt.
        for (const BuffPtr& b : BuffsCopy()) damageInfo.damage = b->OnDamage(damageInfo);
        if (damageInfo.damage > 0) Hurt(damageInfo);
        // A hit reduced to nothing still alerts the creature.
        if (isAlive.Get()) SendAlert();
    }
    // Raised even when the creature cannot be hurt, in which case the damage is the untouched
    // input. A listener that needs damage really taken should use OnHurt.
    OnBeDamage.Raise(damageInfo);
}

void CreatureObject::Hurt(DamageInfo damageInfo) {
    // The buffs see the damage before the shield takes its part.
    for (const BuffPtr& b : BuffsCopy()) b->OnHurt(damageInfo);
    float damage = damageInfo.damage;
    bool isHitShield = false;
    // The shield goes first and passes on what it cannot hold: shield 5 against damage 8 leaves
    // shield 0 and takes 3 from health. With shield 10 the health loses nothing and 2 remains on
    // the shield.
    if (CurrentShield() > 0) {
        isHitShield = true;
        if (CurrentShield() >= damage) {
            SetCurrentShield(CurrentShield() - damage);
            damage = 0;
        } else {
            damage -= CurrentShield();
            SetCurrentShield(0);
        }
    }
    SetCurrentHp(CurrentHp() - damage);
    // TryDead can answer false at zero health, when a buff brings the creature back. The peers
    // then see an ordinary hurt, not a death.
    const bool died = CurrentHp() <= 0 ? TryDead(true) : false;
    // From here on the damage is the part that reached health, which is what the hurt number, the
    // blood and the OnHurt listeners are given.
    damageInfo.damage = damage;
    Broadcast("RpcShowHurt", &CreatureObject::RpcShowHurtBody, damageInfo, isHitShield, died);
    if (canRepel) {
        // A killed creature is thrown four times as hard as one that lives. The gateway applies
        // the force when there is one; otherwise Push does it here.
        const float scale = isAlive.Get() ? 5.0f : 20.0f;
        const engine::Vector3 force{damageInfo.forceVector.x * scale, damageInfo.forceVector.y * scale, 0};
        if (IClientManager* gateway = IClientManager::Instance())
            gateway->AddForce(this, force);
        else
            Push(force.xy());
    }
    OnHurt.Raise(damageInfo);
}

// Protection is held by key, so one source ending its own does not take away another's.
void CreatureObject::SetCanNotBeHurt(const std::string& k) { canNotHurt.SetTrue(k); }
void CreatureObject::SetCanBeHurt(const std::string& k) { canNotHurt.SetFalse(k); }

// Stops the velocity, the behavior tree and the body's tweens together. Health and buffs go on as
// before. HealStun must be called with the same key and the same stopSkeleton value to undo it.
void CreatureObject::Stun(const std::string& k, bool stopSkeleton) {
    isStun.SetTrue(k);
    velocity = engine::Vector3{};
    if (behavior) behavior->DisableBehavior(true);
    if (body2D) engine::Tweens::Pause(body2D->gameObject());
    if (stopSkeleton) {
        // The skeleton freeze has its own set of keys, because some stuns leave the animation
        // running. Healing one of those must not unfreeze a creature held by another.
        isStopSkeleton.SetTrue(k);
        Broadcast("RpcStun", &CreatureObject::RpcStunBody);
    }
}

void CreatureObject::HealStun(const std::string& k, bool stopSkeleton) {
    isStun.SetFalse(k);
    // The tree and the tweens resume only when the last key is gone: held by "a" and "b", healing
    // "a" changes nothing yet.
    if (!isStun.Value()) {
        if (behavior) behavior->EnableBehavior();
        if (body2D) engine::Tweens::Resume(body2D->gameObject());
    }
    if (stopSkeleton) {
        isStopSkeleton.SetFalse(k);
        if (!isStopSkeleton.Value()) Broadcast("RpcHealStun", &CreatureObject::RpcHealStunBody);
    }
}

// Offers the death to the buffs before carrying it out. Returns true only when the creature really
// died; false means it was already dead or a buff revived it by setting isAlive again.
bool CreatureObject::TryDead(bool isKilled) {
    if (!isAlive.Get()) return false;
    // Cleared before the hooks run, so a hook that causes more damage cannot start a second death:
    // the test above turns it away.
    isAlive = false;
    // The hooks start from a health of 1, so a buff that revives the creature adds to that. Dead
    // sets it to 0 if none does.
    SetCurrentHp(1);
    for (const BuffPtr& b : BuffsCopy()) {
        // The first buff to revive the creature ends the round, so a second-life buff of lower
        // priority is not spent on the same death. The test after the loop covers the last buff in
        // the list.
        if (isAlive.Get()) return false;
        b->BeforeKilled();
    }
    if (isAlive.Get()) return false;
    Dead(isKilled);
    return true;
}

void CreatureObject::Dead(bool isKilled) {
    // Takes away the 1 that TryDead left.
    SetCurrentHp(0);
    velocity = engine::Vector3{};
    canNotHurt.Clear();
    isStun.Clear();
    if (behavior) {
        behavior->SetEnabled(false);
        behavior->DisableBehavior(false);
        behavior->StopAllRoutines();
    }
    // Guests get their share by call, and the host runs it directly on the next line. RpcDeadBody
    // skips the host, so it happens once on each peer.
    if (isServer()) SendRpc("RpcDead");
    RpcDeadFunction();
    // Listeners hear of the death at once; what waits for the death animation comes later, from
    // AfterDead.
    OnDead.Raise();
    EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(this, isKilled, dropCoin_));
    // Must come after RpcDeadFunction, whose StopAllRoutines would end this routine too. An
    // inactive object cannot run it, so AfterDead is not reached that way.
    if (gameObject().activeInHierarchy()) StartRoutine(ShowDeadFX(isKilled));
}

void CreatureObject::RpcDeadFunction() {
    KillBodyTweens();
    if (sound_) sound_->PlayDeadSound();
    // Blinking, flashing, the dash and a pending alert all end here.
    StopAllRoutines();
    // The creature may have been hidden at the moment of death, and the death animation needs its
    // body visible.
    if (bodyRenderer) bodyRenderer->SetEnabled(true);
}

engine::Routine CreatureObject::ShowDeadFX(bool isKilled) {
    // Clears the tracks before playing "dead", so a hurt or attack animation on a higher track
    // does not lie over it. A creature without that animation goes straight to the short wait.
    if (skeleton && skeleton->HasAnimation("dead")) {
        if (IClientManager* gateway = IClientManager::Instance())
            gateway->ClearTracks(skeleton.get());
        else if (skeleton->state()) {
            skeleton->state()->ClearTracks();
            skeleton->SetToSetupPose();
        }
        engine::TrackEntryPtr e = PlayAnimation(0, "dead", false);
        co_await engine::WaitForSeconds(e ? e->duration() : 0);
    }
    co_await engine::WaitForSeconds(0.1f);
    // Only monsters shrink and leave. Players and neutral creatures stay in the world, so a player
    // can be revived.
    if (faction == Faction::Monster) {
        Broadcast("RpcShowDeadFX", &CreatureObject::RpcShowDeadFXBody);
        engine::Ref<CreatureObject> self = engine::MakeRef(this);
        engine::Tweens::Scale(transform(), 0.1f, 0.2f).OnComplete([self] {
            if (CreatureObject* c = self.get()) c->LeaveWorld();
        });
    }
    // Does not wait for the shrinking: the listeners run while the monster is still active, and
    // LeaveWorld follows about 0.2 seconds later.
    AfterDead(isKilled);
}

void CreatureObject::LeaveWorld() {
    gameObject().SetActive(false);
    // The object is switched off on this peer in either case; only a server also takes it from the
    // guests.
    if (isServer())
        if (engine::NetworkServer* server = engine::NetworkServer::Current()) server->UnSpawn(gameObject());
}

void CreatureObject::AfterDead(bool isKilled) {
    // The buffs get their last hook before the listeners and the event. They stay in the list
    // until Init or another caller removes them.
    for (const BuffPtr& b : BuffsCopy()) b->AfterKilled();
    OnAfterKilled.Raise();
    if (isServer()) SendRpc("RpcOnAfterKilled");
    EventDispatcher::Instance().Raise(CreatureDeadEvent(this, isKilled));
}

// Leaves without a death scene. It goes round TryDead, so no BeforeKilled hook can prevent it, and
// neither OnDead nor OnAfterKilled is raised. Code that must notice each departure needs OnSuicide
// or the two events below, which carry isKilled as false.
void CreatureObject::Suicide() {
    isAlive = false;
    const engine::Vector3 at = transform().position();
    if (IClientManager* gateway = IClientManager::Instance())
        gateway->RpcSpawnWithTransform("FX_SmokeS", at, engine::Quaternion::identity());
    // The smoke is placed first, then the creature is switched off before its buffs and listeners
    // hear of it, so they must not count on an active object or start routines on it.
    LeaveWorld();
    for (const BuffPtr& b : BuffsCopy()) b->AfterKilled();
    OnSuicide.Raise();
    EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(this, false, dropCoin_));
    EventDispatcher::Instance().Raise(CreatureDeadEvent(this, false));
}

void CreatureObject::RpcFastFlashing(engine::Color color) {
    Broadcast("RpcFastFlashing", &CreatureObject::RpcFastFlashingBody, color);
}
// Sends a notice with the given values and leaves the stored health alone. RpcShieldInvoke does
// the same for the shield.
void CreatureObject::RpcHpInvoke(float hp, float maxHp) {
    Broadcast("RpcHpInvoke", &CreatureObject::RpcHpInvokeBody, hp, maxHp);
}
void CreatureObject::RpcShieldInvoke(float shield, float maxShield) {
    Broadcast("RpcShieldInvoke", &CreatureObject::RpcShieldInvokeBody, shield, maxShield);
}

// --- movement ----------------------------------------------------------------------------------------

void CreatureObject::Idle() {
    // Also the way to abandon a walk: the path is dropped and the callback given to SeekTo is not
    // run. Resetting the seek time lets the next SeekTo through at once.
    velocity = engine::Vector3{};
    isSeeking = false;
    movePath.reset();
    PlayAnimation(0, idleAnimation, true);
    lastSeekTime = kNoSeekTime;
}

// Stops the walk velocity and returns how long the action lasts, or 0 when nothing could be
// played, so a caller waiting on it goes straight on.
float CreatureObject::FreeAction(const std::string& aniName, bool isLoop) {
    velocity = engine::Vector3{};
    engine::TrackEntryPtr e = PlayAnimation(0, aniName, isLoop);
    return e ? e->duration() : 0;
}

void CreatureObject::SeekTo(engine::Vector2 endPos, std::function<void()> callback, bool isInterrupt) {
    if (!engine::PathFinder::Active(world()) || !seeker) return;
    const float now = engine::Time::time();
    // Limits path searches to one in half a second while seeking. A request 0.3 seconds after the
    // last is ignored together with its callback, unless isInterrupt is set.
    if (isSeeking && !isInterrupt && now - lastSeekTime < 0.5f) return;
    lastSeekTime = now;
    isSeeking = true;
    // Replaces the callback of an unfinished walk, which then does not run.
    moveFinished = std::move(callback);
    engine::Ref<CreatureObject> self = engine::MakeRef(this);
    // The path may arrive after the creature has gone, hence the reference tested in the callback.
    seeker->StartPath(transform().position(), {endPos.x, endPos.y, 0}, [self](const engine::Path& p) {
        if (CreatureObject* c = self.get()) c->OnPath(p);
    });
}

void CreatureObject::OnPath(const engine::Path& path) {
    // The finder gives point-to-point paths only; an error path has no way.
    if (path) movePath = path;
    else movePath.reset();
    // Point 0 is where the creature stands, so walking starts with point 1.
    currentPathIdx = 1;
}

void CreatureObject::FollowPath() {
    // Holding the creature only pauses the walk: the path is kept and goes on once it may move
    // again.
    if (!movePath || !isSeeking || CanNotMove()) return;
    std::vector<engine::Vector3>& points = movePath->vectorPath;
    const engine::Vector3 pos = transform().position();
    // A path of one point gets the current position put in front, so that index 1 is the goal and
    // the goal is not taken for the start.
    if (points.size() == 1) points.insert(points.begin(), pos);
    // Passes at most one waypoint in a frame, once it is within 0.1.
    if (currentPathIdx < int(points.size()) &&
        engine::Vector2::Distance(pos.xy(), points[size_t(currentPathIdx)].xy()) < 0.1f)
        ++currentPathIdx;
    if (currentPathIdx >= int(points.size())) {
        // Sets the creature exactly on the goal and keeps its own z, which the path does not
        // decide.
        if (!points.empty()) transform().SetPosition({points.back().x, points.back().y, pos.z});
        velocity = engine::Vector3{};
        lastSeekTime = kNoSeekTime;
        movePath.reset();
        // The callback is moved out before it runs. It may call SeekTo and store a new callback,
        // which clearing the member afterwards would wipe.
        if (moveFinished) std::exchange(moveFinished, {})();
        return;
    }
    const engine::Vector2 to = points[size_t(currentPathIdx)].xy() - pos.xy();
    // The direction is reduced to length 1 first, so the speed does not depend on how far the
    // waypoint is.
    SteerTo(engine::Vector3(to.normalized() * MoveSpeed()));
    PlayAnimation(0, moveAnimation, true);
}

void CreatureObject::FaceVelocity() {
    const engine::Vector3 v = velocity.Get();
    // The limit is a squared length, so speeds up to 0.1 do not turn the creature. This keeps the
    // facing when it stops.
    if (v.xy().sqrMagnitude() <= 0.01f) return;
    if ((IsArmed() && target) || IsPlayer()) return;  // these face their aim
    faceDirection = v.xy();
    FlipX(faceDirection.Get());
}

// Slides the body there by tween, without a path or a wall check of its own, and goes idle on
// arrival. KillBodyTweens ends it early without that Idle.
void CreatureObject::MoveTo(engine::Vector3 position, float duration) {
    if (!body2D) return;
    engine::Ref<CreatureObject> self = engine::MakeRef(this);
    moveTween_ = engine::Tweens::Move(*body2D, position.xy(), duration).OnComplete([self] {
        if (CreatureObject* c = self.get()) c->Idle();
    });
    PlayAnimation(0, moveAnimation, true);
}

void CreatureObject::KillBodyTweens() {
    if (body2D) engine::Tweens::Kill(body2D->gameObject());
    moveTween_.Kill();
}

void CreatureObject::Move(engine::Vector3 dir, float duration, std::function<void()> callback, bool isRaycast) {
    // Ends a running dash first, which runs its callback and releases the "Move" key. Done later,
    // it would release the key just taken or run the new dash's callback at once.
    StopMove();
    // The key keeps walking input and FollowPath from overwriting the dash velocity. StopMove
    // releases it.
    SetCanNotMove("Move");
    dashEndCallback = std::move(callback);
    dashRoutine = StartRoutine(DashRoutine(dir, duration, isRaycast));
}

engine::Routine CreatureObject::DashRoutine(engine::Vector3 dir, float duration, bool isRaycast) {
    // By the next frame dashRoutine holds this routine. StopMove needs that to recognise the dash
    // and release the key, even when the duration is 0.
    co_await engine::NextFrame();
    float timer = 0;
    while (timer < duration) {
        // The clock stands still during a stun, so a dash of 0.5 seconds interrupted by a stun of
        // 0.2 ends after 0.7.
        if (!IsStun()) {
            const float dt = engine::Time::deltaTime();
            timer += dt;
            if (isRaycast && DashBlocked(dir, dt)) {
                StopMove();
                co_return;
            }
            // Set again each frame because Stun sets it to 0, and the dash must pick up its speed
            // afterwards.
            velocity = dir;
        }
        co_await engine::NextFrame();
    }
    StopMove();
}

bool CreatureObject::DashBlocked(engine::Vector3 dir, float dt) const {
    // Looks as far as this frame's step plus 0.3 of clearance: at speed 10 and a frame of 0.02
    // seconds that is 0.2 + 0.3 = 0.5.
    const float length = dir.xy().magnitude() * dt + 0.3f;
    engine::QueryFilter filter{engine::Layers::GetMask({"Terrain", "Default"}), engine::Triggers::Ignore};
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::RaycastAll(transform().position().xy(), dir.xy(), length, filter)) {
        // The creature's own colliders are not walls.
        if (hit.collider && !hit.collider->transform().IsChildOf(transform())) return true;
    }
    return false;
}

void CreatureObject::Push(engine::Vector2 impulse) {
    engine::Rigidbody2D* body = body2D.get();
    if (!body) return;
    // The body's own mass turns the impulse into the speed it adds.
    const engine::Vector2 before = body->velocity();
    body->AddForce(impulse, engine::ForceMode2D::Impulse);
    // The gain is measured from the body instead of computed from its mass: an impulse of 10 on
    // mass 2 adds 5. It is added to push_, so several blows build up, and UpdateMovement fades the
    // sum.
    push_ = push_ + (body->velocity() - before);
}

void CreatureObject::StopMove() {
    // Done even when no dash runs, so this also stops an ordinary walk until the next steering.
    velocity = engine::Vector3{};
    if (!dashRoutine.IsRunning()) return;
    dashRoutine.Stop();
    dashRoutine = {};
    // Moved out before the call, so the callback runs once even if it leads back into StopMove.
    if (dashEndCallback) std::exchange(dashEndCallback, {})();
    canNotMove.SetFalse("Move");
}

void CreatureObject::SetCanNotMove(const std::string& k) {
    // Clears what an earlier step left; otherwise the creature would keep gliding at its last
    // velocity, since UpdateMovement does not test the key.
    canNotMove.SetTrue(k);
    velocity = engine::Vector3{};
}

void CreatureObject::SetCanMove(const std::string& k) { canNotMove.SetFalse(k); }

void CreatureObject::Move(engine::Vector2 direction) {
    // The "Move" key held during a dash is among these tests, so input cannot bend a dash.
    if (!isAlive.Get() || IsStun() || !isInit_ || CanNotMove()) return;
    const engine::Vector2 v = direction * MoveSpeed();
    // The limit applies to the resulting speed, not to the input: a direction of 0.02 at speed 4
    // gives 0.08 and counts as standing still.
    if (v.magnitude() < 0.1f) {
        velocity = engine::Vector3{};
        PlayAnimation(0, idleAnimation, true);
    } else {
        SteerTo(engine::Vector3(v));
        PlayAnimation(0, moveAnimation, true);
    }
}

void CreatureObject::SteerTo(engine::Vector3 v) {
    // On a straight leg the direction to the waypoint wobbles in the last
    // digits from frame to frame; each wobble would be sent to every peer.
    if ((v - velocity.Get()).sqrMagnitude() > kSteerTolerance * kSteerTolerance) velocity = v;
}

// Returns the change really made, so a caller can undo it exactly later by passing the opposite. A
// player at 40 percent slowed by 30 stops at the floor of 30, so the result is -10. Others may
// fall to 0. Increases have no limit.
float CreatureObject::ChangeMoveSpeed(float percent) {
    if (percent < 0) {
        const float floor = IsPlayer() ? 30.0f : 0.0f;
        if (moveSpeedPercent.Get() + percent < floor) percent = floor - moveSpeedPercent.Get();
    }
    moveSpeedPercent = moveSpeedPercent.Get() + percent;
    return percent;
}

void CreatureObject::SetFacingRotation(engine::Quaternion q) {
    // Facing the same way as before changes nothing: the creature's whole
    // figure (bones, weapon) keeps its placed matrices. An interpolated
    // transform is always set, since setting it outside a fixed step also
    // ends its slide.
    engine::Transform& t = transform();
    if (!t.interpolate()) {
        const engine::Transform* parent = t.parent();
        // The same rotation seen from the parent, so it can be compared with the stored local one
        // without first computing the world rotation.
        const engine::Quaternion local = (parent ? engine::Quaternion::Inverse(parent->rotation()) * q : q).normalized();
        if (t.localRotation() == local) return;
    }
    t.SetRotation(q);
}

void CreatureObject::FlipX(engine::Vector2 direction) {
    // A stunned creature keeps its side, and so does one that faces straight up or down, where x
    // gives no side.
    if (IsStun() || direction.x == 0) return;
    const bool was = isFlipX;
    isFlipX = direction.x < 0;
    // Turning by 180 degrees about y mirrors the whole figure, children included, without a
    // negative scale.
    SetFacingRotation(isFlipX ? engine::Quaternion::Euler(0, 180, 0) : engine::Quaternion::identity());
    if (was == isFlipX) return;
    // Only a change of side is sent. The host tells the peers itself, an owning guest asks the
    // host to, and another guest changes just its own view.
    if (IsHostSide())
        Broadcast("RpcUpdateBatchQueue", &CreatureObject::RpcUpdateBatchQueueBody, isFlipX);
    else if (hasAuthority())
        SendCommand("CmdUpdateBatchQueue", isFlipX);
}

void CreatureObject::Aim(engine::Vector2 targetVector, bool isDir) {
    // A creature without a target keeps facing the way it walks; players aim freely.
    if (!target && !IsPlayer()) return;
    // With isDir the vector is a direction and is stored as given. Otherwise it is a point in the
    // world, and the direction is worked out from Center.
    if (isDir) {
        faceDirection = targetVector;
        FlipX(targetVector);
        return;
    }
    faceDirection = (targetVector - Center().position().xy()).normalized();
    FlipX(targetVector - transform().position().xy());
}

// --- control ------------------------------------------------------------------------------------------

void CreatureObject::CommandMove(engine::Vector2 direction) {
    if (!IsHostSide()) {
        SendCommand("CmdMove", direction);
        return;
    }
    // Recorded even while the controller is disabled, so what the player is holding is known
    // although the creature does not move.
    controlVelocity_ = engine::Vector3(direction);
    if (!ControllerDisabled()) Move(direction);
}

void CreatureObject::CommandAim(engine::Vector2 direction, bool isDir) {
    Aim(direction, isDir);  // a guest turns its own view at once
    if (!IsHostSide()) SendCommand("CmdAim", direction, isDir);
}

// Makes a pair for each action: the CommandX that local code calls and the CmdXBody that runs on
// the host for a guest. The text sent is put together from the name, "Cmd" and Attack giving
// "CmdAttack", and must match the registered one. The controller test is in the body; on the host
// side CommandX calls the action directly.
#define HB_CREATURE_COMMAND(Name)                   \
    void CreatureObject::Command##Name() {          \
        if (IsHostSide()) Name();                   \
        else SendCommand("Cmd" #Name);              \
    }                                               \
    void CreatureObject::Cmd##Name##Body() {              \
        if (!ControllerDisabled()) Name();          \
    }
HB_CREATURE_COMMAND(AttackStart)
HB_CREATURE_COMMAND(Attack)
HB_CREATURE_COMMAND(AttackEnd)
HB_CREATURE_COMMAND(InteractionStart)
HB_CREATURE_COMMAND(InteractionEnd)
HB_CREATURE_COMMAND(Switch)
HB_CREATURE_COMMAND(Prepair)
HB_CREATURE_COMMAND(MainSkillStart)
HB_CREATURE_COMMAND(MainSkillEnd)
HB_CREATURE_COMMAND(MinorSkill)
#undef HB_CREATURE_COMMAND

void CreatureObject::CommandStopControlMove() {
    // Stopping does not ask whether the controller is disabled, here or in the command body, so
    // releasing the stick takes effect in either case.
    if (IsHostSide()) velocity = engine::Vector3{};
    else SendCommand("CmdStopControlMove");
}

void CreatureObject::CmdMoveBody(engine::Vector2 targetVector) {
    // A guest's direction: a non-finite one would spread into every pose,
    // and one longer than 1 would run faster than the creature can.
    if (!Finite(targetVector)) {
        return engine::RefuseCommand(
            "CmdMove directions that are not numbers",
            fmt::format("CmdMove on '{}': a direction that is not a number is refused", gameObject().name()));
    }
    // Only longer directions are cut: (3, 4) becomes (0.6, 0.8), while (0.3, 0) stays and walks at
    // 30 percent of the speed.
    if (targetVector.sqrMagnitude() > 1) targetVector = targetVector.normalized();
    controlVelocity_ = engine::Vector3(targetVector);
    if (!ControllerDisabled()) Move(targetVector);
}

void CreatureObject::CmdStopControlMoveBody() { velocity = engine::Vector3{}; }

void CreatureObject::CmdAimBody(engine::Vector2 targetVector, bool isDir) {
    if (!Finite(targetVector)) {
        return engine::RefuseCommand(
            "CmdAim aims that are not numbers",
            fmt::format("CmdAim on '{}': an aim that is not a number is refused", gameObject().name()));
    }
    // The length is not limited as in CmdMoveBody, because without isDir the vector is a point in
    // the world.
    Aim(targetVector, isDir);
}

// An owning guest has turned its own view in FlipX; the host passes the side on to the peers.
void CreatureObject::CmdUpdateBatchQueueBody(bool flip) {
    Broadcast("RpcUpdateBatchQueue", &CreatureObject::RpcUpdateBatchQueueBody, flip);
}

}  // namespace game
