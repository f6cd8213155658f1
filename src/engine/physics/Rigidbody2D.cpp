/*
 * Settings live in plain members and are pushed to the engine body while it is live. Setters store
 * first, so they also work with no body; the velocity and pose getters read the engine when live
 * and fall back on the stored value or the Transform. Type, mass, drag and rotation freezing go
 * through RefreshBodyType().
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

// Velocities come through the getters, so a copy of a live body takes its current motion, not the
// last value set. The runtime fields keep their defaults, leaving the copy unregistered.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()),
      mass_(o.mass_),
      linearDrag_(o.linearDrag_),
      angularDrag_(o.angularDrag_),
      freezeRotation_(o.freezeRotation_) {}

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->DestroyBody(*this);
}

void Rigidbody2D::OnEnable() {
    transform().SetInterpolate(true);  // bodies move on the fixed step; drawing smooths it
    world().Singleton<PhysicsWorld2D>().EnableBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (physics_) physics_->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType t) {
    if (type_ == t) return;
    type_ = t;
    if (physics_) physics_->RefreshBodyType(*this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!live_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (live_ && type_ != BodyType::Static) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians: pi per second reads as 180 here.
    return live_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    angularVelocity_ = degPerSecond;
    if (live_ && type_ != BodyType::Static) body_->SetAngularVelocity(degPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetMass(float m) {
    // Mass stays above zero: 0 or a negative value is stored as 0.0001.
    mass_ = std::max(m, 1e-4f);
    if (physics_) physics_->RefreshBodyType(*this);
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag_ = std::max(0.0f, d);
    if (physics_) physics_->RefreshBodyType(*this);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (physics_) physics_->RefreshBodyType(*this);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (physics_) physics_->RefreshBodyType(*this);
}

Vector2 Rigidbody2D::position() const {
    if (!live_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!live_) return transform().rotation().PlanarAngle();
    return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::MovePosition(Vector2 p) {
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (!live_) return;
    Vector3 np = t.position();
    body_->SetTransform({np.x, np.y}, body_->GetAngle());
    // Recorded as already exchanged, since body and object now agree. The angle is passed through
    // unchanged above.
    lastX_ = np.x, lastY_ = np.y;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!live_ || type_ != BodyType::Dynamic) return;
    // Force changes velocity over the step, an impulse at once: 2 on a mass of 4 adds 0.5. The
    // last argument wakes a sleeping body.
    if (mode == ForceMode2D::Force) body_->ApplyForceToCenter({force.x, force.y}, true);
    else body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

}  // namespace engine
