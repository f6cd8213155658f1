// The fields that template files set on the boss classes.

#include "bosses/BossObject.h"
#include "damage/DamageObject.h"
#include "engine/core/ComponentFields.h"

namespace game {
namespace {

using engine::ComponentFields;

const auto boss = ComponentFields<BossObject>("BossObject")
    .Inherits<CreatureObject>()
    .Template("specialLoot", &BossObject::specialLoot)
    .Ref("bodyDamage", &BossObject::bodyDamage);

}  // namespace
}  // namespace game
