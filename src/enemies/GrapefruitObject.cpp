#include "enemies/GrapefruitObject.h"

#include "damage/DamageEmitter.h"
#include "enemies/EnemyShots.h"
#include "engine/anim/SkeletonData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

void GrapefruitObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    if (emitter) emitter->Init(ID(), GetFaction());
}

void GrapefruitObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name == "call_help") {
        CallHelp();
        return;
    }
    if (e.name != "attack" || !emitter) return;
    const std::optional<engine::Vector2> d = EnemyShots::ToTarget(*this, emitter->transform().position().xy());
    if (!d) return;
    // No muzzle call of its own: the shot is all the peers see.
    EnemyShots::FaceAndEmit(*this, *emitter, *d, *d);
}

void GrapefruitObject::CallHelp() {
    // Its own object's layer, so only its own side hears; a creature is told
    // once for each of its colliders on that layer.
    const engine::QueryFilter side{1u << gameObject().layer()};
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(transform().position().xy(), 2 * alertDistance, side))
        if (auto* creature = collider->GetComponentInParent<CreatureObject>()) creature->SendAlert();
}

}  // namespace game
