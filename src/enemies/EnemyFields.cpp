// The fields that template files set on the enemy classes and the aim line.

#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "enemies/AvocadoObject.h"
#include "enemies/BlackCurrantObject.h"
#include "enemies/CantaloupeObject.h"
#include "enemies/GrapefruitObject.h"
#include "enemies/LaserLine.h"
#include "enemies/LittleCactusObject.h"
#include "enemies/PapayaObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider2D.h"

namespace game {
namespace {

using engine::ComponentFields;

// The two distances are not offered here because LaserLine::OnEnable overwrites them.
const auto laserLine = ComponentFields<LaserLine>("LaserLine")
    .Ref("aimParticle", &LaserLine::aimParticle)
    .Float("moveRate", &LaserLine::moveRate)
    .Float("offset", &LaserLine::offset);

// The quoted names are what templates refer to, so a member can be renamed freely while its string
// stays.
const auto avocado = ComponentFields<AvocadoObject>("AvocadoObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &AvocadoObject::emitter)
    .Ref("aoe", &AvocadoObject::aoe);

// The spread is a compile-time constant of the class and cannot be set from a template.
const auto blackCurrant = ComponentFields<BlackCurrantObject>("BlackCurrantObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &BlackCurrantObject::emitter);

// With no emitter set, the creature still gets its attack event but fires nothing.
const auto cantaloupe = ComponentFields<CantaloupeObject>("CantaloupeObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &CantaloupeObject::emitter);

const auto grapefruit = ComponentFields<GrapefruitObject>("GrapefruitObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &GrapefruitObject::emitter);

// maxAngle must not be negative, since it is used as both bounds of a std::clamp. The pivot and
// the follower are looked up in Awake instead.
const auto papaya = ComponentFields<PapayaObject>("PapayaObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &PapayaObject::emitter)
    .Ref("line", &PapayaObject::line)
    .Float("maxAngle", &PapayaObject::maxAngle);

// bodyArea may be left out, as Awake then takes the collider on the cactus's own object.
const auto littleCactus = ComponentFields<LittleCactusObject>("LittleCactusObject")
    .Inherits<CreatureObject>()
    .Ref("emitter", &LittleCactusObject::emitter)
    .Ref("bodyArea", &LittleCactusObject::bodyArea);

}  // namespace
}  // namespace game
