#pragma once
// Small companions of the camera controller: a temporary target, a fixed
// shot inside an area, an object kept in front of the camera, the slow-motion
// ending of a lost run, and the weather effects that the weather setting
// shows or hides.

#include "engine/camera/CameraShot.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"

namespace game {

class ICreature;

// On first contact with something solid, while its creature lives: a point
// that follows the creature (1.5 units above it) joins the camera's target
// group until the creature is killed; then the point glides to the local
// player over 1.5 seconds and leaves the group.
class AddCameraTarget : public engine::Component {
public:
    AddCameraTarget() = default;
    AddCameraTarget(const AddCameraTarget& o) : Component(o), target(o.target), weight(o.weight), radius(o.radius) {}

    engine::Ref<ICreature> target;
    float weight = 0.5f;
    float radius = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDestroy() override;

private:
    static void GlideBack(engine::Ref<engine::GameObject> point);
    engine::Ref<ICreature> killedOf_;  // whose after-killed notice we hear
    engine::ConnectionId killed_ = 0;
};

// Enables the shot on its own object while something solid is inside its area.
class CameraFocusTrigger : public engine::Component {
public:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Ref<engine::CameraShot> shot;
};

// Keeps its object at the main camera (its own depth kept), scaled with the
// zoom: scale 1 at orthographic size 8.
class FollowCamera : public engine::Component {
public:
    void LateUpdate() override;
};

// Each time its object is enabled: time runs at a tenth, the post camera
// hides and the sound effects stop (the interface's play on); time speeds up
// to maxTimeScale over `duration` real seconds, then the post camera shows
// and, one real second later, time stops. Disabling it sets time running.
// It sets the time scale directly, past the run's pause keys.
class GameOverCamera : public engine::Component {
public:
    GameOverCamera() = default;
    GameOverCamera(const GameOverCamera& o)
        : Component(o), postCamera(o.postCamera), maxTimeScale(o.maxTimeScale), duration(o.duration), ease(o.ease) {}

    engine::Ref<engine::GameObject> postCamera;
    float maxTimeScale = 1;
    float duration = 4.5f;
    engine::Ease ease = engine::Ease::InOutCubic;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine StopTime();
    engine::Tween tween;
    engine::RoutineHandle stopTime;
};

// A weather effect: tagged "Weather" and hidden when made; the weather
// setting shows or hides every one of them.
class WeatherController : public engine::Component {
public:
    void Awake() override;
    // Shows or hides every weather effect of the world, hidden ones included.
    static void UpdateActive(bool isActive);
};

}  // namespace game
