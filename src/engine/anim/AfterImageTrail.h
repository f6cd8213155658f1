#pragma once
// An after-image trail (dashes): while enabled, a copy of what the skeleton
// draws (its look and the looks in its slots) is left behind every
// `interval` seconds and fades out; at most `maxImages` show at once, the
// oldest giving way. Switching the trail off stops new copies; those left
// fade out as usual. Copies stand in the scene, not under the object, so
// they stay where they were left.

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class AfterImageTrail : public Component {
public:
    AfterImageTrail() = default;
    AfterImageTrail(const AfterImageTrail& o)
        : Component(o), interval(o.interval), fadeSpeed(o.fadeSpeed), maxImages(o.maxImages), color(o.color) {}

    float interval = 0.08f;
    // A copy's alpha falls as e^(-fadeSpeed * age); it goes once nearly clear.
    float fadeSpeed = 10;
    int maxImages = 4;
    // Multiplies the copied colours; its alpha is where each copy starts.
    Color color{1, 1, 1, 0.7f};
    // What is copied: the skeleton on the object or above it, else the look
    // on the object or below it.
    Ref<SkeletonAnimation> skeleton;
    Ref<LookRenderer> look;
    // Further looks copied with it while they show (what the body holds).
    std::vector<Ref<LookRenderer>> alsoCopied;

    // Leaves one copy now (enabled or not).
    void Emit();
    // The copies still showing, oldest first.
    std::vector<GameObject*> images() const;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    float timer_ = 0;
    std::vector<Ref<GameObject>> images_;
};

// Fades one copy of a trail and removes it once it is nearly clear.
class AfterImage : public Component {
public:
    float fadeSpeed = 10;
    void Update() override;
    float age() const { return age_; }

private:
    friend class AfterImageTrail;
    float age_ = 0;
    std::vector<std::pair<Ref<LookRenderer>, Color>> pieces_;  // with their first colour
};

}  // namespace engine
