#pragma once
// The line of aims and warnings: a line renderer on the same object drawn
// along the object's right axis, as long as a fixed length, else as far as
// the first wall, else its longest length; its texture scrolls. An optional
// effect marks the free end while the line reaches its full length.
// Presentation only: every peer runs its own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "net/SessionPorts.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class LaserLine : public engine::Component, public ILaserLine {
public:
    // What a fixed length of -1 means: the length comes from the ray.
    static constexpr float kRayLength = -1;
    // How far ahead of the object the ray starts.
    static constexpr float kRayStart = 0.5f;

    engine::Ref<engine::GameObject> aimParticle;  // template, optional
    float moveRate = -1;                          // texture units a second
    float offset = 0;
    engine::Ref<engine::LineRenderer> laser;
    float maxDistance = 100;
    float fixedDistance = kRayLength;

    void SetMaxDistance(float distance) override { maxDistance = distance; }
    void SetFixedDistance(float distance) override { fixedDistance = distance; }
    // The length drawn now (after the last late update).
    float Length() const { return length_; }

    void Awake() override;
    // Each enable starts from the longest length 100 and the ray: callers set
    // their values after taking the line from the pool.
    void OnEnable() override;
    // Late in each frame, after whatever moved the object: scroll, length, end effect.
    void LateUpdate() override;

private:
    float length_ = 0;
};

}  // namespace game
