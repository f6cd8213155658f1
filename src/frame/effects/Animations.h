#pragma once
// Material and sprite animations that templates carry: a glimmer pulse, a
// scrolling pattern, a sequence of looks, tweens started out of step, and an
// animator freed after its one clip.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class LookRenderer;
class Material;
class Renderer;
}  // namespace engine

namespace game {

// Pulses the material float "_glimmer": after `waitingTime` it runs from
// `fromValue` to `toValue` over `shiningTime`, then waits again.
class ShiningControl : public engine::Component {
public:
    float shiningTime = 0.3f;
    float fromValue = 0;
    float toValue = 1;
    float waitingTime = 1;
    // The material it pulses: the one set (shared with its other users), else
    // the renderer's own copy.
    std::shared_ptr<engine::Material> mat;
    float sTimer = 0;
    float wTimer = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Material> target_;
};

// Scrolls the "_MainTex" pattern of a screen-space look by `runRate` texture
// units per second, on its own copy of the material (so that scrolling does
// not move its other users), keeping the pattern's aspect to the drawn size.
class MaterialRun : public engine::Component {
public:
    engine::Vector2 runRate;
    bool ignoreTimeScale = false;
    float widthHeightRatio = 1;
    engine::Vector2 current;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::Renderer> image;

    void Start() override;
    void Update() override;
};

// A sequence of looks, each shown for `duration` seconds; a non-looping one
// stops on its last look. Restarted on every enable.
class BiboxAnimation : public engine::Component {
public:
    float duration = 1;
    bool loop = true;
    bool isRandomStart = false;
    std::vector<std::string> sprites;  // look names
    engine::Ref<engine::LookRenderer> spriteRenderer;
    float timer = 0;
    int index = 0;
    bool isStop = false;

    void Replay();
    // Holds a non-looping sequence where it is; a looping one ignores it.
    void Stop() { isStop = true; }

    void Awake() override;
    void OnEnable() override { Replay(); }
    void Update() override;

private:
    void Show();
};

// Plays the authored tweens of its object one after another, each after a
// random wait of up to its own duration, so that copies move out of step.
class BiboxDelay : public engine::Component {
public:
    void Start() override;
};

// Frees an animator after one play of its current clip; the object keeps its
// last pose.
class ReduiceAnimator : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    float time = 0;
    void Start() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace game
