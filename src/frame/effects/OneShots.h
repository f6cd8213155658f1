#pragma once
// One-shot effects that templates carry: blood stains dropped from the pool,
// a bird that flies off when touched, and the jagged chain-lightning line.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class LineRenderer;
class SkeletonAnimation;
}  // namespace engine

namespace game {

// `time` seconds after each enable, drops 2 or 3 (minDrop up to maxDrop,
// exclusive) stains of its template around itself, tinted with the start
// colour of its particle system.
class BloodStains : public engine::Component {
public:
    float time = 0;
    std::string targetObject;  // the stain template
    int minDrop = 2;
    int maxDrop = 4;
    float minScale = 1;
    float maxScale = 1.2f;
    float minRotation = -90;
    float maxRotation = 90;
    float radius = 0.4f;
    engine::Color bloodColor = engine::Color::white();
    float timer = 0;

    void Start() override;
    void OnEnable() override { timer = 0; }
    void Update() override;

private:
    void Drop();
};

// Flies away from whatever touches it, looping "flying", and is gone 5 s later.
class Brid : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Ref<engine::SkeletonAnimation> skeleton_;
    bool flying_ = false;
};

// A jagged line between two ends, redrawn at most every `coolDownTime`
// seconds and kept while time stands still. Each halving of the sideways
// jitter adds points until it falls below `detail`.
class UVChainLightning : public engine::Component {
public:
    float detail = 1;
    float displacement = 15;
    float coolDownTime = 0.1f;
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::GameObject> target;
    float yOffset = 0;
    engine::Ref<engine::LineRenderer> lineRender;
    std::vector<engine::Vector3> linePosList;
    float lastUpdateTime = 0;

    // Moves the two ends and redraws on the next frame.
    void SetPos(engine::Vector3 startPos, engine::Vector3 endPos);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Collect(engine::Vector3 a, engine::Vector3 b, float d, int depth);
    bool forceRedraw_ = true;
};

}  // namespace game
