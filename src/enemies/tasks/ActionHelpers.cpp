/*
 * Supplies random directions and points, a search for the closest ranged damage object, and
 * null-tolerant lookups of a skeleton's state or of the creature above an object. The functions
 * keep no state between calls. The random ones draw from the current world's generator, so a world
 * must exist when they run.
 */
#include "enemies/tasks/ActionHelpers.h"

#include "damage/Bullet.h"
#include "damage/DamageObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

engine::Vector2 RandomPlanarUnit() {
    engine::Random& r = engine::World::Current()->random();
    const float x = r.Range(-1.0f, 1.0f);
    const float y = r.Range(-1.0f, 1.0f);
    return engine::Vector2{x, y}.normalized();
}

engine::Vector2 RandomPointAround(engine::Vector3 origin, float distance) {
    return origin.xy() + RandomPlanarUnit() * distance;
}

DamageObject* NearestRangedDamage(engine::Vector2 from, float radius, Faction ignored, bool bulletsOnly) {
    const engine::QueryFilter filter{engine::Layers::GetMask({"Damage"}), engine::Triggers::Include};
    DamageObject* best = nullptr;
    float bestDistance = 0;
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(from, radius, filter)) {
        // The collider may sit on a child, so the damage object is looked for upwards; colliders
        // without one are skipped.
        auto* d = c->gameObject().GetComponentInParent<DamageObject>();
        if (!d || d->category != DamageCategory::Range) continue;
        if (ignored != Faction::Neutral && d->GetFaction() == ignored) continue;
        if (bulletsOnly && !dynamic_cast<Bullet*>(d)) continue;
        // Measured to the object's own position, not to the collider that was hit, so the result
        // can lie beyond `radius`. Squares keep the order: 3 and 4 compare as 9 and 16.
        const float distance = (d->transform().position().xy() - from).sqrMagnitude();
        if (!best || distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

engine::AnimationState* SkeletonState(CreatureObject& c) { return c.skeleton ? c.skeleton->state() : nullptr; }

CreatureObject* CreatureOf(engine::GameObject* go) { return go ? go->GetComponentInParent<CreatureObject>() : nullptr; }

}  // namespace game
