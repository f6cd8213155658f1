// Camera shakes: the levels of ShakeCamera and their application to the
// player shot's noise.

#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "frame/camera/CameraShakeController.h"
#include "frame/camera/ShakeCamera.h"

namespace game {
namespace {

// Kept as a singleton of the world, so the setting is shared by its shake controllers and outlasts
// each of them.
struct ShakeSetting {
    float volume = 1;
};

const auto controllerFields = engine::ComponentFields<CameraShakeController>("CameraShakeController")
    .Float("IdleAmplitude", &CameraShakeController::IdleAmplitude)
    .Float("IdleFrequency", &CameraShakeController::IdleFrequency);

const auto shakeFields = engine::ComponentFields<ShakeCamera>("ShakeCamera")
    .Enum<ShakeAmplitude>("amplitude", &ShakeCamera::amplitude,
                          {{"Mild", ShakeAmplitude::Mild},
                           {"Normal", ShakeAmplitude::Normal},
                           {"Strong", ShakeAmplitude::Strong},
                           {"Extreme", ShakeAmplitude::Extreme}});

}  // namespace

// For example, Strong lasts 0.4 seconds with amplitude 0.15 and frequency 9.
CameraShakeEvent ShakeCamera::ShakeOf(ShakeAmplitude level) {
    switch (level) {
        case ShakeAmplitude::Mild: return {0.2f, 0.05f, 5};
        case ShakeAmplitude::Normal: return {0.3f, 0.1f, 7};
        case ShakeAmplitude::Strong: return {0.4f, 0.15f, 9};
        case ShakeAmplitude::Extreme: return {0.5f, 0.2f, 10};
    }
    return {0, 0, 0};
}

void ShakeCamera::StartShake(ShakeAmplitude level) {
    CameraShakeEvent e = ShakeOf(level);
    EventDispatcher::Instance().Raise(e);
}

// Without a current world the factor reads as 1, and SetShakeVolume drops its value.
float CameraShakeController::ShakeVolume() {
    engine::World* w = engine::World::Current();
    return w ? w->Singleton<ShakeSetting>().volume : 1;
}

void CameraShakeController::SetShakeVolume(float value) {
    if (engine::World* w = engine::World::Current()) w->Singleton<ShakeSetting>().volume = value;
}

void CameraShakeController::Awake() {
    shot = engine::MakeRef(GetComponent<engine::CameraShot>());
    onShake_ = EventDispatcher::Instance().AddListener(this, &CameraShakeController::OnCameraShake);
}

void CameraShakeController::Start() { CameraReset(); }

// Only the amplitude is scaled: Strong at volume 0.5 gives a gain of 0.075. The volume is read
// when the event arrives, so changing it does not alter a running shake.
void CameraShakeController::OnCameraShake(const CameraShakeEvent& e) {
    ShakeCamera(e.duration, e.amplitude * ShakeVolume(), e.frequency);
}

// An inactive object ignores the shake; nothing is kept for later.
void CameraShakeController::ShakeCamera(float duration, float amplitude, float frequency) {
    if (gameObject().activeInHierarchy()) StartRoutine(ShakeCameraCo(duration, amplitude, frequency));
}

engine::Routine CameraShakeController::ShakeCameraCo(float duration, float amplitude, float frequency) {
    if (shot) {
        shot->noise.amplitudeGain = amplitude;
        shot->noise.frequencyGain = frequency;
    }
    co_await engine::WaitForSeconds(duration);
    CameraReset();
}

// Reads the idle gains at each call, so a changed idle value shows from the next reset on.
void CameraShakeController::CameraReset() {
    if (!shot) return;
    shot->noise.amplitudeGain = IdleAmplitude;
    shot->noise.frequencyGain = IdleFrequency;
}

}  // namespace game
