#pragma once
// A body in the 2D physics world; the colliders on its object and below it
// move with it. There is no gravity: the game is seen from above.
//
//   - Dynamic: moved by its velocity, forces and collisions; walls stop it.
//   - Kinematic: moved by its velocity or by moving its object; pushes
//     dynamic bodies and is never pushed. Its triggers also notice fixed
//     colliders and other kinematic bodies when all its colliders are
//     triggers (shots); a kinematic body with solid colliders only touches
//     dynamic bodies.
//   - Static: never moves by itself.
//
// Synchronised with the Transform on every fixed step: an object moved by
// code is carried to its new place before the step (a teleport), and the
// body's motion is written back to the object after it. A body whose
// rotation is frozen never turns its object; flips made through the object's
// rotation are kept either way. The object is drawn interpolated between
// steps (see Transform::SetInterpolate); after a teleport made inside the
// fixed step, call transform().SnapInterpolation().
//
// The body lives while the component is enabled on an active object; when it
// is disabled its contacts end (exits are sent) and its velocity is cleared,
// so a pooled object comes back at rest.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType t);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }

    // World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    float mass() const { return mass_; }
    void SetMass(float m);
    // Velocity lost per second, as a fraction (0 = none).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    // Where the physics world holds the body (its object's pose after a step).
    Vector2 position() const;
    // Degrees.
    float rotation() const;
    // Moves the body and its object there at once, keeping the velocity.
    void MovePosition(Vector2 p);
    // Only dynamic bodies react; Force acts over the next step, Impulse at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;

    PhysicsWorld2D* physics_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    Vector2 velocity_;  // kept while there is no live body
    float angularVelocity_ = 0;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;

    // Runtime state, owned by PhysicsWorld2D.
    b2Body* body_ = nullptr;
    bool live_ = false;  // registered and simulated
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;  // pose last exchanged with the object
    Quaternion lastRotation_;                      // the object's rotation that lastAngle_ is the angle of
    size_t index_ = 0;
};

}  // namespace engine
