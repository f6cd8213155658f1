/*
 * Turns one player's input into creature commands once per frame, picks aim targets for stick
 * players and puts a player who left the tilemap back on it. Update is the hub: after its early
 * exits for an open top UI, disabled input and a dead or stunned creature, it sends actions, then
 * movement, then aim. Aim goes two ways, to the control target as CommandAim and to the cursor
 * through OnUpdateGunAimPos. Reasons to disable input are kept by key, and their combined result
 * is copied into a synchronised flag, which Update reads. Awake has to find the control target
 * before commands can go out.
 */
#include "player/PlayerController.h"

#include <limits>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IUIManager.h"

namespace game {
namespace {

// The strings must match the names passed to SendCommand and SendRpc below. The constant exists
// for its initialiser, which registers the three bodies during static initialisation.
const bool registered = [] {
    engine::RegisterCommand("CmdBlockAction", &PlayerController::CmdBlockActionBody);
    engine::RegisterClientRpc("RpcBlock", &PlayerController::RpcBlockBody);
    engine::RegisterClientRpc("RpcUnBlock", &PlayerController::RpcUnBlockBody);
    return true;
}();

const auto controllerFields = engine::ComponentFields<PlayerController>("PlayerController");
const auto checkFields = engine::ComponentFields<PlayerOutMapCheck>("PlayerOutMapCheck")
    .Float("interval", &PlayerOutMapCheck::interval);

// A null controller counts as no mouse, so callers can pass lastActiveController() unchecked. The
// keyboard is included because its player aims with the pointer.
bool IsMouseKind(const engine::Controller* c) {
    return c && (c->type() == engine::ControllerType::Keyboard || c->type() == engine::ControllerType::Mouse);
}

// The aim assist's search and cover layers.
uint32_t SearchMask() { return engine::Layers::GetMask({"Enemy", "Neutral", "InteractiveObject", "Damage"}); }
uint32_t CoverMask() { return engine::Layers::GetMask({"Default", "Terrain"}); }

}  // namespace

PlayerController::~PlayerController() = default;

// Null both when there is no control target and when the target is not a creature, so callers test
// the result.
CreatureObject* PlayerController::Creature() const { return dynamic_cast<CreatureObject*>(controlTarget); }

engine::Vector3 PlayerController::PlayerPos() const { return transform().position(); }

bool PlayerController::IsHost() const {
    // A world without a session keeps the host's rules.
    return isServer() || (!isServer() && !isClient());
}

float PlayerController::AxisDeadAttackValue() const {
    return HalbrookPlayerPrefs::GetBool(std::string(GlobalConstant::IS_AUTO_AIM_MOBILE),
                                        GlobalConstant::Setting_IsAutoAim_Mobile_Default)
               ? AXIS_DEAD_ATTACK_VALUE_AUTO
               : AXIS_DEAD_ATTACK_VALUE;
}

// Reads the local keys, whereas Update goes by the synchronised flag made from them.
bool PlayerController::IsActive() const { return !isDisable.Value() && enabled() && gameObject().activeInHierarchy(); }

void PlayerController::Awake() {
    controlTarget = GetComponent<IPlayerControl>();
    if (CreatureObject* c = Creature()) c->playerController = engine::MakeRef<ICreatureController>(this);
}

void PlayerController::Start() {
    // Drops handlers connected before Start, so a listener has to connect after it.
    OnBlockAction.DisconnectAll();
    if (auto* tree = GetComponent<engine::bt::BehaviorTree>()) tree->DisableBehavior(false);
    // The host alone listens, since the flag set by Disable is synchronised to the other peers.
    // subscribed_ prevents a second registration and tells OnDestroy whether there is something to
    // remove.
    if (IsHost() && !subscribed_) {
        subscribed_ = true;
        EventDispatcher& d = EventDispatcher::Instance();
        d.AddListener(this, &PlayerController::OnPause);
        d.AddListener(this, &PlayerController::OnResume);
        d.AddListener(this, &PlayerController::OnCutscenePlay);
        d.AddListener(this, &PlayerController::OnCutsceneEnd);
    }
}

// The dispatcher holds this object as a listener, so the entries must go before the object does.
// The test is on subscribed_ and not on IsHost(), whose answer may differ by the time of
// destruction.
void PlayerController::OnDestroy() {
    if (subscribed_) {
        EventDispatcher& d = EventDispatcher::Instance();
        d.RemoveListener(this, &PlayerController::OnPause);
        d.RemoveListener(this, &PlayerController::OnResume);
        d.RemoveListener(this, &PlayerController::OnCutscenePlay);
        d.RemoveListener(this, &PlayerController::OnCutsceneEnd);
        subscribed_ = false;
    }
    engine::NetworkBehaviour::OnDestroy();
}

// Pause and cutscene use separate keys. If a cutscene ends while the game is paused, "GamePause"
// is still held and input stays disabled.
void PlayerController::OnPause(GamePauseEvent&) { Disable("GamePause"); }
void PlayerController::OnResume(GameResumeEvent&) { Enable("GamePause"); }
void PlayerController::OnCutscenePlay(CutscenePlayEvent&) {
    Disable("Cutscene");
    // Update sends no more moves once input is disabled, so a move already under way has to be
    // ended here.
    if (CreatureObject* c = Creature()) c->CommandStopControlMove();
}
void PlayerController::OnCutsceneEnd(CutsceneEndEvent&) { Enable("Cutscene"); }

void PlayerController::Disable(const std::string& k) {
    isDisable.SetTrue(k);
    // The synchronised copy must be refreshed after each key change, because Update and
    // IsDisableValue() look at the copy and not at the keys.
    isDisableValue = isDisable.Value();
}

void PlayerController::Enable(const std::string& k) {
    isDisable.SetFalse(k);
    isDisableValue = isDisable.Value();
}

// --- block ---------------------------------------------------------------------------------

void PlayerController::RpcBlock() {
    // A server sends the call to its clients, a world without a session runs the body directly,
    // and on a guest the call does nothing.
    if (isServer()) SendRpc("RpcBlock");
    else if (!isClient()) RpcBlockBody();
}

void PlayerController::RpcUnBlock() {
    if (isServer()) SendRpc("RpcUnBlock");
    else if (!isClient()) RpcUnBlockBody();
}

void PlayerController::CmdBlockAction() {
    if (IsHost()) CmdBlockActionBody();
    else SendCommand("CmdBlockAction");
}

void PlayerController::CmdBlockActionBody() { OnBlockAction.Raise(); }

void PlayerController::BlockAction() {
    if (input && input->GetAnyButtonDown()) CmdBlockAction();
}

// Goes by the device used last: a player who is on the mouse feels nothing, even with a gamepad
// connected.
void PlayerController::JoystickVibrate() {
    if (!input) return;
    if (!HalbrookPlayerPrefs::GetBool(std::string(GlobalConstant::IS_JOYSTICK_VIBRATE),
                                      GlobalConstant::Setting_IsJoystickVibrate_Default))
        return;
    engine::Controller* c = input->lastActiveController();
    if (c && c->type() == engine::ControllerType::Joystick) c->Vibrate(0, 0.4f, 0.4f);
}

// --- frame step ---------------------------------------------------------------------------------

std::optional<engine::Vector3> PlayerController::MouseWorld() const {
    // Without a main camera or a world there is no pointer position, and callers skip the mouse
    // aim for that frame.
    engine::Camera* cam = engine::Camera::main();
    engine::World* w = engine::World::Current();
    if (!cam || !w) return std::nullopt;
    return cam->ScreenToWorldPoint(w->Singleton<engine::InputManager>().mousePosition());
}

void PlayerController::Update() {
    // Bound only on the owner's peer: elsewhere there is nothing to stop, and
    // a stop sent from there would be a command on someone else's player.
    if (!input) return;
    auto* ui = GameManager::GetManager<IUIManager>();
    if (ui && ui->HasTopUI()) {
        // hadReset makes the stop go out once per opened UI instead of once per frame. It is
        // cleared as soon as no top UI is left.
        if (!hadReset) {
            hadReset = true;
            if (controlTarget) controlTarget->CommandMove({});
        }
        return;
    }
    hadReset = false;
    engine::Controller* active = input->lastActiveController();
    // Comes before the disable check, so the cursor keeps following the mouse while the player
    // cannot act.
    if (IsMouseKind(active))
        if (std::optional<engine::Vector3> at = MouseWorld()) OnUpdateGunAimPos.Raise(at, GunAimMode::Pos);
    if (isDisableValue.Get()) return;
    if (!controlTarget) {
        engine::Log::Warning("Can't control creature.");
        return;
    }
    if (CreatureObject* c = Creature(); c && (!c->IsAlive() || c->IsStun())) return;
    // While blocked, a press of any button counts as a struggle against the block and replaces the
    // normal actions. Movement and aim below are still sent.
    if (!isBlock) PlayerAction();
    else if (input->GetAnyButtonDown()) CmdBlockAction();
    engine::Vector2 move = input->GetAxis2D("Horizontal", "Vertical");
    // Movement is all or nothing. A stick at (0.2, 0.2) has a squared length of 0.08 and gives
    // zero; (0.3, 0.3) has 0.18 and becomes a unit vector of about (0.71, 0.71).
    move = move.sqrMagnitude() > AXIS_DEAD_VALUE ? move.normalized() : engine::Vector2{};
    controlTarget->CommandMove(move);
    if (!active || canNotAim.Value()) return;
    if (IsMouseKind(active)) AimMouse();
    else AimJoystickAuto();
}

void PlayerController::PlayerAction() {
    if (input->GetButtonUp("Prepair")) controlTarget->CommandPrepair();
    else if (input->GetButtonUp("Switch")) controlTarget->CommandSwitch();
    if (input->GetButtonDown("MainSkill")) controlTarget->CommandMainSkillStart();
    else if (input->GetButtonUp("MainSkill")) controlTarget->CommandMainSkillEnd();
    if (input->GetButtonDown("Interaction")) controlTarget->CommandInteractionStart();
    else if (input->GetButtonUp("Interaction")) controlTarget->CommandInteractionEnd();
    // A press starts the attack, a release ends it, and holding repeats CommandAttack once
    // waitAttack has cleared.
    if (input->GetButtonDown("Attack")) StartRoutine(AttackStartRoutine());
    else if (input->GetButtonUp("Attack")) controlTarget->CommandAttackEnd();
    else if (input->GetButton("Attack") && !waitAttack) controlTarget->CommandAttack();
    AxisFire();
    if (input->GetButtonDown("MinorSkill")) controlTarget->CommandMinorSkill();
}

// Holds waitAttack for one frame, so that CommandAttackStart gets ahead of the first repeated
// CommandAttack from the held button.
engine::Routine PlayerController::AttackStartRoutine() {
    waitAttack = true;
    controlTarget->CommandAttackStart();
    co_await engine::NextFrame();
    waitAttack = false;
}

void PlayerController::AxisFire() {
    const engine::Vector2 cur = input->GetAxis2D("Fire Horizontal", "Fire Vertical");
    const engine::Vector2 prev = input->GetAxis2DPrev("Fire Horizontal", "Fire Vertical");
    if (HalbrookPlayerPrefs::GetBool(std::string(GlobalConstant::IS_AUTO_AIM_MOBILE),
                                     GlobalConstant::Setting_IsAutoAim_Mobile_Default))
        return;
    // The auto-aim setting is off at this point, so the limit is the narrow 0.01. A stick going
    // from 0.05 to 0.2 squares to 0.0025 and 0.04, crosses the limit and starts an attack; the way
    // back ends it.
    const float dz = AxisDeadAttackValue();
    const bool was = prev.sqrMagnitude() > dz, is = cur.sqrMagnitude() > dz;
    if (!was && is) StartRoutine(AttackStartRoutine());
    else if (was && !is) controlTarget->CommandAttackEnd();
    else if (was && is) controlTarget->CommandAttack();
}

void PlayerController::AimMouse() {
    if (std::optional<engine::Vector3> at = MouseWorld()) controlTarget->CommandAim(at->xy(), false);
}

// The false flag marks the vector as a world position; AimDir passes true for a direction. Each
// sends the same aim to the cursor with the matching mode.
void PlayerController::AimAt(IAimable& target) {
    const engine::Vector3 p = target.AimPos();
    controlTarget->CommandAim(p.xy(), false);
    OnUpdateGunAimPos.Raise(p, GunAimMode::AutoPos);
}

void PlayerController::AimDir(engine::Vector2 d) {
    controlTarget->CommandAim(d, true);
    OnUpdateGunAimPos.Raise(engine::Vector3{d.x, d.y, 0}, GunAimMode::Dir);
}

void PlayerController::AimJoystickAuto() {
    const engine::Vector2 move = input->GetAxis2D("Horizontal", "Vertical");
    const engine::Vector2 fire = input->GetAxis2D("Fire Horizontal", "Fire Vertical");
    // An angle of 180 degrees admits targets on all sides. The search runs before the choice
    // below, in which the fire stick wins over a target and a target wins over the movement
    // direction.
    IAimable* target = GetNearEnemy(std::nullopt, 180, 20);
    if (fire.sqrMagnitude() > AxisDeadAttackValue()) AimDir(fire);
    else if (target) AimAt(*target);
    else if (move.sqrMagnitude() > AXIS_DEAD_VALUE) AimDir(move.x > 0 ? engine::Vector2{1, 0} : engine::Vector2{-1, 0});
    else OnUpdateGunAimPos.Raise(std::nullopt, GunAimMode::Dir);
}

void PlayerController::AimJoystick(float angle) {
    if (!input || !controlTarget) return;
    const engine::Vector2 move = input->GetAxis2D("Horizontal", "Vertical");
    const engine::Vector2 fire = input->GetAxis2D("Fire Horizontal", "Fire Vertical");
    if (fire.sqrMagnitude() > AxisDeadAttackValue()) {
        IAimable* target = GetNearEnemy(engine::Vector3{fire.x, fire.y, 0}, angle, 10);
        // The target inside the cone is taken only during an attack. Otherwise the aim follows the
        // stick exactly, and the frame of the release still counts as attacking.
        const bool attacking =
            input->GetButton("Attack") || input->GetButtonDown("Attack") || input->GetButtonUp("Attack");
        if (target && attacking) AimAt(*target);
        else AimDir(fire);
        // Keeps the movement direction from taking over the aim until more than 0.1 s after the
        // fire stick was last in use.
        lastAttackTime = engine::Time::time();
    } else if (move.sqrMagnitude() > AXIS_DEAD_VALUE && engine::Time::time() - lastAttackTime > ATTACK_MOVEDIR_COOLDOWN) {
        AimDir(move.x > 0 ? engine::Vector2{1, 0} : engine::Vector2{-1, 0});
    } else {
        OnUpdateGunAimPos.Raise(std::nullopt, GunAimMode::Dir);
    }
}

void PlayerController::AimJoystickMobile(float angle) {
    if (!input || !controlTarget) return;
    const engine::Vector2 move = input->GetAxis2D("Horizontal", "Vertical");
    const engine::Vector2 fire = input->GetAxis2D("Fire Horizontal", "Fire Vertical");
    if (fire.sqrMagnitude() > AxisDeadAttackValue()) {
        // Unlike AimJoystick, this snaps to a target in the cone without asking for the attack
        // button.
        if (IAimable* target = GetNearEnemy(engine::Vector3{fire.x, fire.y, 0}, angle, 10)) AimAt(*target);
        else AimDir(fire);
        lastAttackTime = engine::Time::time();
    } else if (move.sqrMagnitude() > AXIS_DEAD_VALUE && engine::Time::time() - lastAttackTime > ATTACK_MOVEDIR_COOLDOWN) {
        AimDir(move.x > 0 ? engine::Vector2{1, 0} : engine::Vector2{-1, 0});
    } else {
        OnUpdateGunAimPos.Raise(std::nullopt, GunAimMode::Dir);
    }
}

// --- aim assist ----------------------------------------------------------------------------------

IAimable* PlayerController::GetNearEnemy(std::optional<engine::Vector3> dir, float maxAngle, float dis) {
    const float now = engine::Time::time();
    // Within 0.2 s of the last search the earlier answer is returned whatever the arguments are.
    // An empty result is kept for that time too.
    if (now < lastAimTime + 0.2f) {
        // Kept as it is while its object exists, even if it died meanwhile.
        if (aimTarget && aimTargetObject) return aimTarget;
        aimTarget = nullptr;
        aimTargetObject = {};
        return nullptr;
    }
    aimTarget = nullptr;
    aimTargetObject = {};
    lastAimTime = now;
    const std::vector<engine::Collider2D*> colliders =
        engine::Physics2D::OverlapCircleAll(PlayerPos().xy(), dis, {SearchMask()});
    const engine::Vector2 from = PlayerPos().xy();
    // Tried in order, from the strictest to the loosest, and the first pass with a hit wins. The
    // distance is squared, so 100 stands for 10 units and 16 for 4 units. The first pass also
    // wants a line free of cover, the second drops that, the next two go by priority at any
    // distance found, and the last accepts whatever is close.
    const std::function<bool(IAimable&, float)> passes[] = {
        [&](IAimable& t, float d) {
            if (d >= 100 || t.AimPriority() < 0) return false;
            return !engine::Physics2D::Linecast(from, t.AimPos().xy(), {CoverMask(), engine::Triggers::Ignore});
        },
        [](IAimable& t, float d) { return d < 100 && t.AimPriority() >= 0; },
        [](IAimable& t, float) { return t.AimPriority() >= 2; },
        [](IAimable& t, float) { return t.AimPriority() >= 1; },
        [](IAimable&, float d) { return d < 16; },
    };
    for (const auto& pass : passes) {
        aimTarget = GetAimTarget(colliders, dir, maxAngle, pass);
        if (aimTarget) {
            // aimTarget is a plain interface pointer and cannot tell that its object is gone; this
            // reference can.
            aimTargetObject = engine::MakeRef(dynamic_cast<engine::Component*>(aimTarget));
            return aimTarget;
        }
    }
    return nullptr;
}

IAimable* PlayerController::GetAimTarget(const std::vector<engine::Collider2D*>& colliders,
                                         std::optional<engine::Vector3> dir, float maxAngle,
                                         const std::function<bool(IAimable&, float)>& filter) {
    IAimable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    engine::Vector2 reference;
    if (dir) reference = dir->xy();
    else if (CreatureObject* c = Creature()) reference = c->faceDirection.Get();
    for (engine::Collider2D* col : colliders) {
        // The collider may sit on a child object, so the aimable part is also looked for further
        // up.
        IAimable* candidate = col ? col->gameObject().GetComponentInParent<IAimable>() : nullptr;
        if (!candidate || !candidate->CanAim()) continue;
        const engine::Vector2 v = candidate->AimPos().xy() - PlayerPos().xy();
        if (engine::Vector2::Angle(v, reference) > maxAngle) continue;
        const float d = v.sqrMagnitude();
        // The strict comparison keeps the first of two candidates at equal distance.
        if (filter(*candidate, d) && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// --- out-of-map rescue ------------------------------------------------------------------------------

void PlayerOutMapCheck::Start() {
    CreatureObject* c = GetComponent<CreatureObject>();
    if (!c) c = GetComponentInChildren<CreatureObject>();
    player = engine::MakeRef(c);
}

void PlayerOutMapCheck::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= interval) return;
    // The timer restarts from zero and does not carry the excess over, so a long frame causes one
    // check and not several.
    timer = 0;
    Check();
}

void PlayerOutMapCheck::Check() {
    CreatureObject* p = player.get();
    if (!p) return;
    // The tilemap found last is reused. Once it is gone, for example after a scene change, the
    // tagged object is looked up again.
    auto* map = dynamic_cast<engine::Tilemap*>(tilemap.get());
    if (!map) {
        engine::GameObject* terrain = world().FindWithTag("Terrain");
        map = terrain ? terrain->GetComponentInChildren<engine::Tilemap>() : nullptr;
        tilemap = engine::MakeRef<engine::Component>(map);
        if (!map) return;
    }
    const engine::Vector3 at = p->transform().position();
    if (map->HasTileAt(at)) return;
    // If no safe point is found the player stays put, and the next check tries again.
    if (std::optional<engine::Vector3> safe = GlobalFunction::FindSafePos(at, 1.1f, 0, 15))
        p->transform().SetPosition(*safe);
}

}  // namespace game
