#pragma once
// Followers and fixers that object templates carry: a particle trail that
// follows an object without being its child, an orbit around a target, a
// plain follower, a constant drift, a fixed world scale and a sprite kept
// upright under a turning parent. None is networked; each runs on every peer
// that shows the object.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A particle trail placed on its target every frame; it stops emitting once
// the target is gone or inactive, and stays where it was until its last
// particle is gone, then deactivates (back to its pool).
class FollowTrail : public engine::Component {
public:
    engine::Vector3 offset;
    engine::Quaternion rotation;  // its own world rotation when made
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::ParticleSystem> particle;

    // Places it on the target and plays the trail from the next frame.
    void SetTarget(engine::Transform* t);
    void HideTrail();

    void Awake() override;
    void Update() override;

private:
    void Place(engine::Transform& t);
};

// On each enable, takes a trail of its template from the pool and sets it on
// this object.
class TrailParticle : public engine::Component {
public:
    std::string particle;  // template name; empty: none
    void OnEnable() override;
};

// Switches the emission of every particle system of the object and its children.
class ParticleList : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> pList;
    void SetEmission(bool isEnable);
    void Awake() override;
};

// Circles an ellipse around its target: it approaches the orbit point at no
// more than `followRate` units per second and goes round at `rotateRate`
// radians per second (physics steps).
class FollowRotate : public engine::Component {
public:
    float followRate = 25;
    engine::Vector2 offset;
    engine::Vector2 axialLength{1, 1};
    float rotateRate = 2;
    engine::Ref<engine::GameObject> target;
    float angle = 0;  // radians

    // A new random start angle; absent offset or axes keep the current ones.
    void SetTarget(engine::Transform* t, std::optional<engine::Vector2> newOffset = std::nullopt,
                   std::optional<engine::Vector2> newAxialLength = std::nullopt);
    void FixedUpdate() override;
};

// Follows its target (plus offset) after every frame: at once with maxSpeed
// 0, else closing a share of the gap each frame and landing on the goal once
// the gap is at most maxSpeed x frame time.
class FollowTarget : public engine::Component {
public:
    float maxSpeed = 0;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 offset;

    // Follows at once, in this frame.
    void SetTarget(engine::Transform* t, engine::Vector3 newOffset = {});
    void SetMaxSpeed(float speed) { maxSpeed = speed; }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

// Drifts by `dir` per second (physics steps), in its own axes when isLocal.
class AutoMove : public engine::Component {
public:
    engine::Vector3 dir;
    bool isLocal = false;
    void FixedUpdate() override;
};

// Keeps the world scale it had when made, whatever its parent's scale.
class LockScale : public engine::Component {
public:
    engine::Vector3 scale{1, 1, 1};
    void Awake() override;
    void LateUpdate() override;
};

// Keeps a sprite upright under a parent that points left (a held weapon):
// turned half round about x while the parent's angle is beyond ±90 degrees.
class FlipX : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
