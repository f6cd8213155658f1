#pragma once
// One shot of the camera rig: where the camera looks and how far it sees.
// A shot either frames a target group (centre and size follow the group,
// damped, the size kept within limits) or holds its own position and size.
// Of the enabled shots the rig shows the one of highest priority (the one
// enabled last among equals). A shot's noise shakes the camera while live.

#include <string>
#include <vector>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Smooth random wobble: amplitude in world units, frequency in cycles per
// second, each scaled by its gain (a shake raises the gains for a while).
struct CameraNoise {
    float amplitude = 1;
    float frequency = 1;
    float amplitudeGain = 0;
    float frequencyGain = 1;

    // Moves the noise on by dt and gives the offset now.
    Vector2 Step(float dt);
    void Seed(uint64_t seed);

private:
    double phase_ = 0;
    float offsets_[4] = {0.3f, 1.7f, 2.9f, 4.1f};
};

class CameraShot : public Component {
public:
    int priority = 10;
    Ref<CameraTargetGroup> follow;  // none: the shot holds its own position
    float orthographicSize = 6;     // when not framing a group
    float minOrthographicSize = 4;
    float maxOrthographicSize = 12;
    float framingFill = 0.75f;      // share of the view the group's box fills
    // Time constants in real seconds: the centre (size) closes about two
    // thirds of the way to its goal in this time; 0 snaps.
    float damping = 0.35f;
    float sizeDamping = 0.6f;
    CameraNoise noise;
    std::string postProfile;        // post-processing profile shown with this shot

    // Resting noise that a shake returns to.
    float idleAmplitude = 0;
    float idleFrequency = 1;
    // Raises the noise gains for `duration` seconds of game time, then
    // returns them to rest; a new shake replaces the one running.
    void Shake(float amplitude, float frequency, float duration);
    bool IsShaking() const { return shakeLeft_ > 0; }

    // Where the shot is looking now (its position) and its size.
    Vector2 position() const { return transform().position().xy(); }
    float size() const { return size_; }
    // Moves the shot on toward its goal (the camera phase does this each frame):
    // shakes by game time dt, damping by real time unscaledDt.
    void Step(float dt, float unscaledDt, float aspect);
    // Jumps to the goal at once.
    void Snap(float aspect);
    uint64_t enableOrder() const { return enableOrder_; }
    // The world's shots that are enabled on active objects, in creation order.
    static std::vector<CameraShot*> EnabledShots(World& w);

    void Awake() override;
    void OnEnable() override;

private:
    void Goal(float aspect, Vector2& pos, float& size) const;

    float size_ = 6;
    bool placed_ = false;
    float shakeLeft_ = 0;
    uint64_t enableOrder_ = 0;
};

}  // namespace engine
