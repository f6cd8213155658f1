#pragma once
// Colliders: the shapes of an object in the 2D physics world.
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or a
// parent (found when the collider is enabled; re-found when that body is
// enabled or disabled). Without one it is a fixed (static) shape that
// follows its own object when the object moves.
//
// A trigger collider reports overlaps (OnTrigger*2D) and never pushes; other
// colliders collide (OnCollision*2D). Calls go to every component of the
// collider's object and of its body's object, enabled or not, while the
// object is active; they are made after the fixed step, never inside the
// physics engine. Disabling or destroying a collider (or its object) sends
// the exits of its current contacts at once (an object being destroyed hears
// no exit itself). Changing isTrigger does too:
// the contacts begin again as the new kind at the next step.
//
// Shapes follow the object's position, rotation (flips included) and scale.
// Setters take effect at once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// One piece of a collider's outline in its object's local space.
struct ColliderShape {
    enum class Kind {
        Circle,    // points[0] is the centre
        Polygon,   // a closed outline; split into convex parts when needed
        Segments,  // an open line of edges, solid from both sides
        Loop,      // a closed line that stops things on its right side: counter-clockwise
                   // around a solid region, it keeps things out of that region
    };
    Kind kind = Kind::Circle;
    std::vector<Vector2> points;
    float radius = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);

    // The body this collider moves with; nullptr for a fixed collider.
    Rigidbody2D* attachedRigidbody() const { return body_; }
    // True while the collider is in the physics world (enabled, object active).
    bool isAttached() const { return attached_; }
    // World-space box around the shapes, as the physics world holds them.
    Rect bounds() const;
    // Whether the two colliders were touching after the last fixed step.
    bool IsTouching(const Collider2D& other) const;
    // The colliders touching this one after the last fixed step.
    const std::vector<Collider2D*>& touching() const { return touching_; }

    // The outline in the object's local space, offset included.
    virtual void GetShapes(std::vector<ColliderShape>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), isTrigger_(o.isTrigger_), offset_(o.offset_) {}
    // Subclasses call this when their shape settings change.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;

    PhysicsWorld2D* physics_ = nullptr;
    bool isTrigger_ = false;
    Vector2 offset_;

    // Runtime state, owned by PhysicsWorld2D.
    uint32_t id_ = 0;
    bool attached_ = false;
    bool dirty_ = false;
    int layer_ = 0;
    Rigidbody2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the fixed body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    float relPose_[6] = {1, 0, 0, 1, 0, 0};  // object-to-body 2D transform the fixtures were built with
    // For a collider on a root object: the inputs (local rotation and scale,
    // place against the body, body turn) relPose_ was last found to match.
    float poseKey_[11] = {};
    bool poseKeyed_ = false;
    std::vector<Collider2D*> touching_;
    size_t index_ = 0;

protected:
    // Shot colliders (below) are kept out of the physics engine.
    bool shot_ = false;
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1, 1};
};

// A box with round ends: `size` is the full width and height; the ends are
// round across the shorter side (direction chooses which side runs long when
// both are equal: a circle either way).
class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Vertical, Horizontal };
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    Direction direction_ = Direction::Vertical;
};

// The collider of a projectile: a small circle trigger that is not a body
// of the physics engine. Each fixed step the physics world sweeps it from
// where the last step left it to where it is now, against every engine shape
// whose layer its layer touches (walls, hurt boxes, areas), and reports the
// same trigger calls as a trigger collider would, to both sides: an enter
// once per collider touched (also one only grazed within the step), a stay
// per step while it overlaps, an exit when it leaves, is disabled or goes.
// Switched off and on again, it reports its current contacts anew.
// Shots never touch each other. Overlap queries find shots (at their current
// place); ray and circle casts do not. Thousands are cheap: none of them is
// in the engine's broad phase or solver.
class ShotCollider2D : public Collider2D {
public:
    ShotCollider2D() {
        shot_ = true;
        SetIsTrigger(true);
    }
    ShotCollider2D(const ShotCollider2D& o) : Collider2D(o), radius_(o.radius_) { shot_ = true; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    // The circle in world space: its centre, and its radius under the object's scale.
    Vector2 worldCenter() const { return CenterOf(gameObject().transform(), offset()); }
    float worldRadius() const { return RadiusOf(gameObject().transform(), radius_); }
    void GetShapes(std::vector<ColliderShape>& out) const override;

    // The same for a shot on `t` with the given offset and radius (the
    // physics world's sweep keeps those beside the shot's object).
    static Vector2 CenterOf(const Transform& t, Vector2 offset) {
        // A centred shot's place is its position: a root's needs no matrix,
        // and a pooled one's (a child of its pool) only the parent's, which
        // stays put, rather than its own, which every move makes stale. The
        // same sums as its own matrix would give.
        if (offset.x == 0 && offset.y == 0) {
            Vector3 p = t.localPosition();
            if (const Transform* up = t.parent()) p = up->localToWorldMatrix().Point(p);
            return {p.x, p.y};
        }
        Vector3 p = t.TransformPoint({offset.x, offset.y, 0});
        return {p.x, p.y};
    }
    static float RadiusOf(const Transform& t, float radius) {
        const Vector3 s = t.parent() ? t.lossyScale() : t.localScale();
        return radius * std::max(std::fabs(s.x), std::fabs(s.y));
    }

private:
    float radius_ = 0.2f;
};

// A closed outline (convex or not, counter-clockwise or not).
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> p);
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of edges, solid from both sides (walls, fences).
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> p);
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
