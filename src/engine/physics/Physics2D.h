#pragma once
// 2D physics as the game sees it: plain result records and a handful of
// queries on the current world's physics (World::Current()).
//
//   - Bodies (Rigidbody2D) and colliders (Collider2D and its shapes) are
//     components; the world's physics steps them on every fixed step.
//   - Layers: a collider lies on its object's layer (engine::Layers). Which
//     layers touch each other is the collision matrix in content/physics/.
//     Queries ignore the matrix: they take a layer mask of their own.
//   - Queries see bodies where the last fixed step (or SyncTransforms) left
//     them; an object moved since then is found at its old place. Shapes
//     changed through their setters, and colliders just enabled, are seen at once.
//   - Results are in a stable order (the physics engine's own for overlaps,
//     nearest first for casts); each collider is reported at most once.
//   - Raw pointers in results are valid until the end of the frame; keep a
//     Ref<Collider2D> beyond that.
//
// Every function works without a current world and then finds nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Whether a query reports trigger colliders.
enum class Triggers { Include, Ignore, Only };

struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    Triggers triggers = Triggers::Include;
};

// One hit of a ray, line or circle cast.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;     // where the cast touched the collider
    Vector2 normal;    // surface normal there, pointing back toward the cast
    float distance = 0;  // along the cast; 0 for a shape the cast started in
    float fraction = 0;  // distance / cast length
    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // points from the other collider toward this one
    float separation = 0;  // negative while the shapes overlap
};

// What a collision hook receives, seen from the receiving side: `collider`
// and `rigidbody` are the other party, `otherCollider` / `otherRigidbody`
// the receiver's own.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // none for a collider without a body
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;       // the other body's object, else the other collider's
    Vector2 relativeVelocity;               // other minus own, when the contact began (enter) or now
    std::vector<ContactPoint2D> contacts;   // empty on exit
};

namespace Physics2D {

// First hit along a ray from `origin` (direction need not be unit length).
// A collider that contains the origin is hit at distance 0. Distances above
// kMaxCastDistance are cut to it.
inline constexpr float kMaxCastDistance = 1000.0f;
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, QueryFilter filter = {});
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, QueryFilter filter = {});
// The nearest hit of the ray on one collider: RaycastAll's hit of it (its
// point and distance), without gathering every collider on the way.
RaycastHit2D RaycastCollider(const Collider2D& target, Vector2 origin, Vector2 direction, float distance,
                             QueryFilter filter = {});
// The ray from `from` to `to`.
RaycastHit2D Linecast(Vector2 from, Vector2 to, QueryFilter filter = {});
std::vector<RaycastHit2D> LinecastAll(Vector2 from, Vector2 to, QueryFilter filter = {});
// A circle swept along a direction. Shapes the circle already overlaps at the
// start are hit at distance 0, with the normal pushing the circle out.
RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, QueryFilter filter = {});
std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                        QueryFilter filter = {});

// Colliders overlapping a point, a circle, a box (angle in degrees) or the
// shapes of another collider (never itself).
std::vector<Collider2D*> OverlapPointAll(Vector2 point, QueryFilter filter = {});
Collider2D* OverlapPoint(Vector2 point, QueryFilter filter = {});
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, QueryFilter filter = {});
Collider2D* OverlapCircle(Vector2 center, float radius, QueryFilter filter = {});
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, QueryFilter filter = {});
std::vector<Collider2D*> OverlapColliderAll(const Collider2D& collider, QueryFilter filter = {});

// The collision matrix: the layers that `layer` touches, as a mask.
uint32_t GetLayerCollisionMask(int layer);
bool GetIgnoreLayerCollision(int a, int b);
void IgnoreLayerCollision(int a, int b, bool ignore = true);

// Moves every body to its object's current pose now, instead of at the next
// fixed step (before queries that must see objects moved this frame).
void SyncTransforms();

}  // namespace Physics2D

}  // namespace engine
