/*
 * Passes the game's static physics calls on to the current world's PhysicsWorld2D, looked up anew
 * on each call, and answers with an empty result when there is no world. Line casts become
 * raycasts, and the single overlap queries take the front of the full list, so filtering and
 * ordering stay in PhysicsWorld2D.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

// Null for a miss too, so a caller may ask without testing the hit first.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace Physics2D {
namespace {
PhysicsWorld2D* Current() {
    World* w = World::Current();
    return w ? &w->Singleton<PhysicsWorld2D>() : nullptr;
}
}  // namespace

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, QueryFilter filter) {
    auto* p = Current();
    return p ? p->Raycast(origin, direction, distance, filter) : RaycastHit2D{};
}

std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, QueryFilter filter) {
    auto* p = Current();
    return p ? p->RaycastAll(origin, direction, distance, filter) : std::vector<RaycastHit2D>{};
}

// The filter still applies to the target: a layer or trigger setting that shuts it out gives a
// miss.
RaycastHit2D RaycastCollider(const Collider2D& target, Vector2 origin, Vector2 direction, float distance,
                             QueryFilter filter) {
    auto* p = Current();
    return p ? p->RaycastCollider(target, origin, direction, distance, filter) : RaycastHit2D{};
}

RaycastHit2D Linecast(Vector2 from, Vector2 to, QueryFilter filter) {
    // The difference need not be unit length, as the cast normalises it: (0, 0) to (3, 4) casts 5
    // units. Equal ends make the length 0, which finds nothing even inside a collider.
    return Raycast(from, to - from, (to - from).magnitude(), filter);
}

std::vector<RaycastHit2D> LinecastAll(Vector2 from, Vector2 to, QueryFilter filter) {
    return RaycastAll(from, to - from, (to - from).magnitude(), filter);
}

RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, QueryFilter filter) {
    auto* p = Current();
    return p ? p->CircleCast(origin, radius, direction, distance, filter) : RaycastHit2D{};
}

std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                        QueryFilter filter) {
    auto* p = Current();
    return p ? p->CircleCastAll(origin, radius, direction, distance, filter) : std::vector<RaycastHit2D>{};
}

std::vector<Collider2D*> OverlapPointAll(Vector2 point, QueryFilter filter) {
    auto* p = Current();
    return p ? p->OverlapPointAll(point, filter) : std::vector<Collider2D*>{};
}

Collider2D* OverlapPoint(Vector2 point, QueryFilter filter) {
    // Gathers every overlap to keep one. Shot colliders are appended after the engine's shapes, so
    // a shot comes back only when nothing else matches.
    auto all = OverlapPointAll(point, filter);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, QueryFilter filter) {
    auto* p = Current();
    return p ? p->OverlapCircleAll(center, radius, filter) : std::vector<Collider2D*>{};
}

Collider2D* OverlapCircle(Vector2 center, float radius, QueryFilter filter) {
    auto all = OverlapCircleAll(center, radius, filter);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, QueryFilter filter) {
    auto* p = Current();
    return p ? p->OverlapBoxAll(center, size, angle, filter) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> OverlapColliderAll(const Collider2D& collider, QueryFilter filter) {
    auto* p = Current();
    return p ? p->OverlapColliderAll(collider, filter) : std::vector<Collider2D*>{};
}

uint32_t GetLayerCollisionMask(int layer) {
    auto* p = Current();
    // Without a world no layer touches another, which agrees with the true that
    // GetIgnoreLayerCollision returns then.
    return p ? p->GetLayerCollisionMask(layer) : 0;
}

bool GetIgnoreLayerCollision(int a, int b) {
    auto* p = Current();
    return p ? p->GetIgnoreLayerCollision(a, b) : true;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    // Changes the masks of both layers, keeping the matrix symmetric, and refilters the fixtures
    // already on either one.
    if (auto* p = Current()) p->IgnoreLayerCollision(a, b, ignore);
}

void SyncTransforms() {
    // Also picks up changed layers and rebuilds colliders whose pose relative to their body has
    // changed.
    if (auto* p = Current()) p->SyncTransforms();
}

}  // namespace Physics2D
}  // namespace engine
