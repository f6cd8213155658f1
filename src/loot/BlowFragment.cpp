/*
 * Wraps the base class's start and end of a throw to switch the piece's collider off and on again;
 * a piece without a collider flies just the same.
 */
#include "loot/BlowFragment.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<BlowFragment>("BlowFragment").Inherits<DropObject>();
}  // namespace

void BlowFragment::SetDirection(engine::Vector3 dir) {
    DropObject::SetDirection(dir);
    EnableColliders(false);
}

void BlowFragment::End() {
    DropObject::End();
    EnableColliders(true);
}

void BlowFragment::EnableColliders(bool on) {
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(on);
}

}  // namespace game
