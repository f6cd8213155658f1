#pragma once
// Applies camera shakes (CameraShakeEvent) to the noise of the shot it sits
// on, scaled by the player's shake setting. Shakes are not queued or mixed:
// a new one overwrites the noise gains at once, and the first running shake
// to end puts the resting noise back, which can cut a later, longer one short.

#include "engine/camera/CameraShot.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game {

class CameraShakeController : public engine::Component {
public:
    CameraShakeController() = default;
    CameraShakeController(const CameraShakeController& o)
        : Component(o), IdleAmplitude(o.IdleAmplitude), IdleFrequency(o.IdleFrequency) {}

    // The player's shake factor (the settings' "SHAKE_VOLUME"), 1 at start;
    // one per world.
    static float ShakeVolume();
    static void SetShakeVolume(float value);

    // The shot's resting noise gains.
    float IdleAmplitude = 0;
    float IdleFrequency = 1;

    void OnCameraShake(const CameraShakeEvent& e);

    // Overridable steps, in order: creation (finds the shot, subscribes),
    // start (resting noise), a shake, its routine, the return to rest.
    void Awake() override;
    void Start() override;
    virtual void ShakeCamera(float duration, float amplitude, float frequency);
    virtual engine::Routine ShakeCameraCo(float duration, float amplitude, float frequency);
    virtual void CameraReset();

protected:
    engine::Ref<engine::CameraShot> shot;

private:
    EventDispatcher::Subscription onShake_;
};

}  // namespace game
