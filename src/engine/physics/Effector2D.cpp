/*
 * Puts each effector on the world's physics list while it is enabled, and works out the force it
 * gives a body.
 */
#include "engine/physics/Effector2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

Effector2D::~Effector2D() {
    if (physics_) physics_->RemoveEffector(*this);
}

void Effector2D::OnEnable() { world().Singleton<PhysicsWorld2D>().AddEffector(*this); }

void Effector2D::OnDisable() {
    if (physics_) physics_->RemoveEffector(*this);
}

Vector2 AreaEffector2D::ForceAt(Vector2 /*bodyPosition*/) const {
    float angle = forceAngle_;
    if (!useGlobalAngle_) angle += transform().rotation().PlanarAngle();
    return Vector2{1, 0}.Rotated(angle) * forceMagnitude();
}

Vector2 PointEffector2D::ForceAt(Vector2 bodyPosition) const {
    // Unit length, so distance does not weaken the push: magnitude 5 and an offset of (3, 4) give
    // the force (3, 4).
    Vector2 away = (bodyPosition - transform().position().xy()).normalized();
    return away * forceMagnitude();
}

}  // namespace engine
