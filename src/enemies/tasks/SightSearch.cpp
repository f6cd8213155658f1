/*
 * Finds the nearest thing a creature can see. Both public searches share one path: Nearest
 * collects colliders in a circle, a callback turns each into the transform to look at or rejects
 * it with null, and Sees checks cone, distance and walls. They return null when nothing passes.
 */
#include "enemies/tasks/SightSearch.h"

#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {
namespace {

// In the cone ahead within view distance, or anywhere within alert distance;
// then only with nothing of the wall layers in between.
bool Sees(const CreatureObject& self, engine::Vector2 own, engine::Vector2 facing, engine::Vector2 at,
          bool ignoreWalls) {
    const engine::Vector2 v = at - own;
    const float distance = v.magnitude();
    // Angle is unsigned, so half the view angle is allowed to either side of the facing.
    const bool inView = engine::Vector2::Angle(v, facing) < kViewAngle / 2 && distance < self.viewDistance;
    if (!inView && !(distance < self.alertDistance)) return false;
    if (ignoreWalls) return true;
    const uint32_t walls = engine::Layers::GetMask({"Terrain", "Default"});
    // Trigger colliders on the wall layers block the view too.
    return !engine::Physics2D::Linecast(own, at, {walls, engine::Triggers::Include});
}

template <class Candidate>
engine::Transform* Nearest(const CreatureObject& self, const engine::Transform& owner, uint32_t mask,
                           bool ignoreWalls, const Candidate& candidate) {
    const engine::Vector2 own = engine::Vector2(owner.position());
    const engine::Vector2 facing = engine::Vector2(owner.right());
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    // The circle has the view distance as its radius, so an alert distance larger than that finds
    // nothing further out. A collider may reach into the circle while its transform lies outside,
    // which is why Sees measures again.
    for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll(own, self.viewDistance, {mask})) {
        engine::Transform* seen = candidate(*col);
        if (!seen) continue;
        const engine::Vector2 at = engine::Vector2(seen->position());
        if (!Sees(self, own, facing, at, ignoreWalls)) continue;
        const float d = engine::Vector2::Distance(own, at);
        // On equal distances the first one found stays, so several colliders of one owner do no
        // harm.
        if (!best || d < bestDistance) {
            best = seen;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

engine::Transform* FindSeenCreature(const CreatureObject& self, const engine::Transform& owner) {
    // Bosses and leaders see through walls, but still only within the distances.
    const bool ignoreWalls = self.IsBoss() || self.IsLeader();
    return Nearest(self, owner, self.targetLayerMask, ignoreWalls, [&](engine::Collider2D& col) -> engine::Transform* {
        auto* c = col.gameObject().GetComponentInParent<CreatureObject>();
        // The searcher's own collider can lie in the circle, hence the test against `self`.
        if (!c || c == &self || !c->IsAlive() || c->CanNotBeHurt()) return nullptr;
        return &c->Center();
    });
}

engine::Transform* FindSeenAttackable(const CreatureObject& self, const engine::Transform& owner,
                                      const std::function<bool(IPetAttackable&)>& filter) {
    const uint32_t mask = engine::Layers::GetMask({"Enemy", "InteractiveObject"});
    return Nearest(self, owner, mask, false, [&](engine::Collider2D& col) -> engine::Transform* {
        auto* a = col.gameObject().GetComponentInParent<IPetAttackable>();
        // An empty `filter` accepts everything; a set one is asked only about objects that can be
        // hurt.
        if (!a || !a->CanHurt() || (filter && !filter(*a))) return nullptr;
        return &a->GetTransform();
    });
}

}  // namespace game
