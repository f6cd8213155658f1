#pragma once
// The input controller on every player creature's object: once per frame it
// reads one input player (bound only on the peer that owns the player) and
// turns its actions and axes into the creature's control commands, which
// run at once on the host and travel as commands from a guest. It keeps the
// keyed reasons that disable input (synchronised as one flag) or stop the
// aim, the block of trapping buffs, the controller vibration and the aim
// assist for stick players.

#include <optional>
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "frame/MultiBool.h"
#include "frame/ports/CombatInterfaces.h"

namespace engine {
class Collider2D;
class InputPlayer;
}  // namespace engine

namespace game {

struct GamePauseEvent;
struct GameResumeEvent;
struct CutscenePlayEvent;
struct CutsceneEndEvent;

// How the aim cursor shows the aim.
enum class GunAimMode : int32_t { Pos = 0, Dir = 1, AutoPos = 2 };

class PlayerController : public engine::NetworkBehaviour, public ICreatureController {
public:
    static constexpr float AXIS_DEAD_VALUE = 0.09f;
    static constexpr float AXIS_DEAD_ATTACK_VALUE = 0.01f;
    static constexpr float AXIS_DEAD_ATTACK_VALUE_AUTO = 0.09f;
    static constexpr float ATTACK_MOVEDIR_COOLDOWN = 0.1f;

    PlayerController() = default;
    ~PlayerController() override;

    engine::InputPlayer* input = nullptr;
    IPlayerControl* controlTarget = nullptr;
    MultiBool isDisable;
    MultiBool canNotAim;
    engine::SyncVar<bool> isDisableValue{this, false};
    engine::Signal<> OnBlockAction;
    engine::Signal<std::optional<engine::Vector3>, GunAimMode> OnUpdateGunAimPos;
    float lastAttackTime = 0;
    bool isBlock = false;
    bool waitAttack = false;
    bool hadReset = false;
    IAimable* aimTarget = nullptr;
    engine::Ref<engine::Component> aimTargetObject;  // aimTarget reads as gone once this does
    float lastAimTime = -1e9f;

    bool IsDisableValue() const override { return isDisableValue.Get(); }
    // Fire-stick dead zone: wider while the aim assist setting is on.
    float AxisDeadAttackValue() const;
    // No disabling key held, and the component active and enabled.
    bool IsActive() const;

    void Setup(engine::InputPlayer* inputPlayer) { input = inputPlayer; }
    void Disable(const std::string& key);
    void Enable(const std::string& key);
    void SetCanNotAim(const std::string& key) { canNotAim.SetTrue(key); }
    void SetCanAim(const std::string& key) { canNotAim.SetFalse(key); }
    void BlockAction();
    void JoystickVibrate();

    // Aim assist: the target around the player within `dis`, within
    // `maxAngle` degrees of `dir` (or of the face direction); cached 0.2 s.
    IAimable* GetNearEnemy(std::optional<engine::Vector3> dir, float maxAngle, float dis);
    // One selection pass over the colliders; the filter gets the candidate
    // and its squared distance.
    IAimable* GetAimTarget(const std::vector<engine::Collider2D*>& colliders, std::optional<engine::Vector3> dir,
                           float maxAngle, const std::function<bool(IAimable&, float)>& filter);
    void AimJoystick(float angle);
    void AimJoystickMobile(float angle);

    // Host: every peer's isBlock.
    void RpcBlock() override;
    void RpcUnBlock() override;
    engine::Signal<>* OnBlockActionSignal() override { return &OnBlockAction; }
    void CmdBlockAction();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // --- remote-call bodies --------------------------------------------------------
    void CmdBlockActionBody();
    void RpcBlockBody() { isBlock = true; }
    void RpcUnBlockBody() { isBlock = false; }

private:
    void PlayerAction();
    void AxisFire();
    void AimMouse();
    void AimJoystickAuto();
    void AimAt(IAimable& target);
    void AimDir(engine::Vector2 d);
    engine::Routine AttackStartRoutine();
    CreatureObject* Creature() const;
    engine::Vector3 PlayerPos() const;
    bool IsHost() const;
    std::optional<engine::Vector3> MouseWorld() const;

    bool subscribed_ = false;
    void OnPause(GamePauseEvent&);
    void OnResume(GameResumeEvent&);
    void OnCutscenePlay(CutscenePlayEvent&);
    void OnCutsceneEnd(CutsceneEndEvent&);
};

// The out-of-map rescue, on the owner's peer: every 0.1 s, a player off the
// floor tiles of the object tagged "Terrain" is moved to a safe point near it.
class PlayerOutMapCheck : public engine::Component {
public:
    float interval = 0.1f;
    float timer = 0;
    engine::Ref<CreatureObject> player;
    engine::Ref<engine::Component> tilemap;

    void Start() override;
    void Update() override;
    void Check();
};

}  // namespace game
