#pragma once
// The camera rig: each frame, after every LateUpdate (the camera phase), the
// world's shots move on and then the rig picks the live one (enabled, highest priority,
// the last enabled among equals), blends to it when the live shot changes,
// lets an authored camera sequence take over by its weight, adds the live
// shot's noise, and writes the result to the Camera on its object.
//
// Blends and damping run on real time, so the camera still moves to the
// pause shot while the game is paused; noise and shakes run on game time.

#include "engine/camera/CameraShot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

class CameraRig : public Component {
public:
    float blendTime = 0.5f;  // seconds from one live shot to the next; 0 cuts

    // The rig on the main camera, if any.
    static CameraRig* main();
    Camera* camera() const;
    CameraShot* liveShot() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // What the rig sent to the camera last, before noise.
    Vector2 outputPosition() const { return out_; }
    float outputSize() const { return outSize_; }
    Vector2 noiseOffset() const { return noise_; }

    // An authored camera sequence's shot for this frame: the output moves
    // toward it by `weight` (0 to 1). Set again each frame, or it lapses.
    void SetSequenceOverride(Vector2 position, float size, float weight);
    void ClearSequenceOverride() { overrideFrame_ = UINT64_MAX; }

    // One frame of the rig: pick, blend, write the camera. The world's camera
    // phase moves the shots on first, then calls this.
    void UpdateRig(float dt, float unscaledDt);

    void Awake() override;

private:
    Ref<CameraShot> live_;
    bool placed_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vector2 blendFrom_;
    float blendFromSize_ = 0;
    Vector2 out_;
    float outSize_ = 5;
    Vector2 noise_;
    Vector2 overridePos_;
    float overrideSize_ = 0, overrideWeight_ = 0;
    uint64_t overrideFrame_ = UINT64_MAX;
};

// The post-processing of a camera: switched on and off as a component
// (SetEnabled), showing the live shot's profile. Nothing draws it yet; the
// flag and profile are what the settings and scenes change.
class PostProcessLayer : public Component {
public:
    std::string profile;
    bool IsOn() const { return isActiveAndEnabled(); }
};

}  // namespace engine
