// The fields that scene and template files set on bodies, colliders and
// force fields.

#include "engine/core/ComponentFields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// The names are the keys that content files use, so renaming one breaks those files, while a
// setter can be renamed freely. The mass counts for Dynamic bodies only, where the simulation
// raises it to at least 0.0001.
const auto body = ComponentFields<Rigidbody2D>("Rigidbody2D")
    .Enum<Rigidbody2D::BodyType>("bodyType", &Rigidbody2D::SetBodyType,
                                 {{"Dynamic", Rigidbody2D::BodyType::Dynamic},
                                  {"Kinematic", Rigidbody2D::BodyType::Kinematic},
                                  {"Static", Rigidbody2D::BodyType::Static}})
    .Float("mass", &Rigidbody2D::SetMass)
    .Float("linearDrag", &Rigidbody2D::SetLinearDrag)
    .Float("angularDrag", &Rigidbody2D::SetAngularDrag)
    .Bool("freezeRotation", &Rigidbody2D::SetFreezeRotation);

// The shapes below that inherit this entry take both fields from it, so a field added here reaches
// them all.
const auto collider = ComponentFields<Collider2D>("Collider2D")
    .Bool("isTrigger", &Collider2D::SetIsTrigger)
    .Vec2("offset", &Collider2D::SetOffset);

const auto circle = ComponentFields<CircleCollider2D>("CircleCollider2D")
    .Inherits<Collider2D>()
    .Float("radius", &CircleCollider2D::SetRadius);

// Lists offset itself instead of inheriting, which leaves isTrigger out: contacts found by the
// shot sweep are always trigger contacts.
const auto shot = ComponentFields<ShotCollider2D>("ShotCollider2D")
    .Vec2("offset", &Collider2D::SetOffset)
    .Float("radius", &ShotCollider2D::SetRadius);

const auto box = ComponentFields<BoxCollider2D>("BoxCollider2D")
    .Inherits<Collider2D>()
    .Vec2("size", &BoxCollider2D::SetSize);

const auto capsule = ComponentFields<CapsuleCollider2D>("CapsuleCollider2D")
    .Inherits<Collider2D>()
    .Vec2("size", &CapsuleCollider2D::SetSize)
    .Enum<CapsuleCollider2D::Direction>("direction", &CapsuleCollider2D::SetDirection,
                                        {{"Vertical", CapsuleCollider2D::Direction::Vertical},
                                         {"Horizontal", CapsuleCollider2D::Direction::Horizontal}});

const auto polygon = ComponentFields<PolygonCollider2D>("PolygonCollider2D")
    .Inherits<Collider2D>()
    .List<Vector2>("points", &PolygonCollider2D::SetPoints);

const auto edge = ComponentFields<EdgeCollider2D>("EdgeCollider2D")
    .Inherits<Collider2D>()
    .List<Vector2>("points", &EdgeCollider2D::SetPoints);

// The collider mask has no key here, so it stays at kAllLayers unless code sets it.
const auto effector = ComponentFields<Effector2D>("Effector2D")
    .Float("forceMagnitude", &Effector2D::SetForceMagnitude);

// While useGlobalAngle is false the object's own rotation is added: a forceAngle of 90 on an
// object turned by 90 pushes along 180 degrees, toward -x.
const auto area = ComponentFields<AreaEffector2D>("AreaEffector2D")
    .Inherits<Effector2D>()
    .Float("forceAngle", &AreaEffector2D::SetForceAngle)
    .Bool("useGlobalAngle", &AreaEffector2D::SetUseGlobalAngle);

// Has no field of its own, since the direction comes from the object's position.
const auto point = ComponentFields<PointEffector2D>("PointEffector2D").Inherits<Effector2D>();

}  // namespace
}  // namespace engine
