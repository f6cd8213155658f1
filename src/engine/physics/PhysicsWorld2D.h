#pragma once
// The 2D physics of one world: world.Singleton<PhysicsWorld2D>(), made when
// the first body, collider or query needs it. It steps on the world's fixed
// step (FramePhase::FixedStep, after FixedUpdate and fixed-step routines):
//   1. bodies are carried to their objects' poses; changed shapes and layers
//      are rebuilt; effectors push
//   2. the physics engine steps by the fixed delta
//   3. body motion is written back to the objects
//   4. contact calls: exits, then enters, then stays, each pair's first
//      collider (the one that first entered the physics world) before the second
// The settings and the collision matrix come from content/physics/physics.json.
// The queries are those of Physics2D.h, on this world.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

class b2Shape;
struct b2Transform;

namespace engine {

class Collider2D;
class Effector2D;
class Rigidbody2D;
class World;

class PhysicsWorld2D {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, QueryFilter filter = {});
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, QueryFilter filter = {});
    RaycastHit2D RaycastCollider(const Collider2D& target, Vector2 origin, Vector2 direction, float distance,
                                 QueryFilter filter = {});
    std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                            QueryFilter filter = {});
    RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, QueryFilter filter = {});
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, QueryFilter filter = {});
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, QueryFilter filter = {});
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, QueryFilter filter = {});
    std::vector<Collider2D*> OverlapColliderAll(const Collider2D& collider, QueryFilter filter = {});

    uint32_t GetLayerCollisionMask(int layer) const;
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);

    void SyncTransforms();
    // One step of `dt` seconds, as the fixed step runs it.
    void Step(float dt);

    size_t bodyCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class Effector2D;
    struct Impl;

    void AttachCollider(Collider2D& c);
    void DetachCollider(Collider2D& c, bool sendExits);
    void RebuildCollider(Collider2D& c);
    void MarkDirty(Collider2D& c);
    void FlushDirty();
    void SetTrigger(Collider2D& c);
    // Ends every contact of the collider, sending the exits unless `send` is false.
    void EndContacts(Collider2D& c, bool send = true);
    void EnableBody(Rigidbody2D& rb);
    void DisableBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void RefreshBodyType(Rigidbody2D& rb);
    void AddEffector(Effector2D& e);
    void RemoveEffector(Effector2D& e);
    // Shot colliders: their contacts after the engine's step, and what
    // overlap queries find of them.
    void StepShots();
    void OverlapShots(const b2Shape& shape, const b2Transform& xf, const QueryFilter& filter,
                      const Collider2D* exclude, std::vector<Collider2D*>& out);

    World& world_;
    std::unique_ptr<Impl> impl_;
    uint64_t hook_ = 0;
};

}  // namespace engine
