#pragma once
// Force areas: on every fixed step, each dynamic body touching one of the
// trigger colliders on the effector's own object gets a force (once per
// effector, however many of its colliders touch). Enable or disable the
// component to switch the force on or off.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class PhysicsWorld2D;

class Effector2D : public Component {
public:
    ~Effector2D() override;

    float forceMagnitude() const { return forceMagnitude_; }
    void SetForceMagnitude(float f) { forceMagnitude_ = f; }
    // Layers of the colliders whose bodies are pushed.
    uint32_t colliderMask() const { return colliderMask_; }
    void SetColliderMask(uint32_t m) { colliderMask_ = m; }

    // The force given to a body whose centre is at `bodyPosition`.
    virtual Vector2 ForceAt(Vector2 bodyPosition) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Effector2D() = default;
    Effector2D(const Effector2D& o)
        : Component(o), forceMagnitude_(o.forceMagnitude_), colliderMask_(o.colliderMask_) {}

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* physics_ = nullptr;
    float forceMagnitude_ = 0;
    uint32_t colliderMask_ = kAllLayers;
    size_t index_ = 0;
    bool registered_ = false;
};

// Pushes along one direction (wind): `forceAngle` degrees from +x, turned
// with the object unless the angle is global.
class AreaEffector2D : public Effector2D {
public:
    float forceAngle() const { return forceAngle_; }
    void SetForceAngle(float deg) { forceAngle_ = deg; }
    bool useGlobalAngle() const { return useGlobalAngle_; }
    void SetUseGlobalAngle(bool on) { useGlobalAngle_ = on; }
    Vector2 ForceAt(Vector2 bodyPosition) const override;

private:
    float forceAngle_ = 0;
    bool useGlobalAngle_ = false;
};

// Pushes away from the object's position; a negative magnitude pulls toward it.
class PointEffector2D : public Effector2D {
public:
    Vector2 ForceAt(Vector2 bodyPosition) const override;
};

}  // namespace engine
