/*
 * Connects colliders to the physics world and describes their outlines as circles, polygons and
 * segments. OnEnable attaches a collider, and OnDisable, OnDestroy and the destructor detach it.
 * Setters store the new value and, once physics_ is set, mark the collider dirty through
 * ShapeChanged, while a trigger change goes to SetTrigger instead. GetShapes works in the object's
 * local space with the offset added; bounds works in world space from the fixtures, or from the
 * circle itself for a shot.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally detached by OnDisable already; nothing may point here afterwards.
    if (!physics_) return;
    physics_->DetachCollider(*this, false);
    physics_->EndContacts(*this, false);
}

void Collider2D::OnEnable() { world().Singleton<PhysicsWorld2D>().AttachCollider(*this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->DetachCollider(*this, true);
}

void Collider2D::OnDestroy() {
    if (physics_) physics_->DetachCollider(*this, true);
}

void Collider2D::ShapeChanged() {
    if (physics_) physics_->MarkDirty(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    // Setting the same value again must not reach SetTrigger, since a real change ends the current
    // contacts.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (physics_ && attached_) physics_->SetTrigger(*this);
}

void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}

Rect Collider2D::bounds() const {
    if (shot_) {
        // The cast relies on shot_ being set by ShotCollider2D's constructors alone.
        const auto& shot = static_cast<const ShotCollider2D&>(*this);
        Vector2 c = shot.worldCenter();
        float r = shot.worldRadius();
        return {c.x - r, c.y - r, 2 * r, 2 * r};
    }
    // Without fixtures there is no outline to measure, so the result is an empty box at the
    // object's position, offset left out.
    if (fixtures_.empty()) {
        Vector3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(0, 0);
    bool first = true;
    // A chain shape has one child per edge, each with its own box, so all children are merged. The
    // first box replaces the starting one, which would otherwise pull the origin into the result.
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB b;
            f->GetShape()->ComputeAABB(&b, f->GetBody()->GetTransform(), i);
            if (first) box = b;
            else box.Combine(b);
            first = false;
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return std::find(touching_.begin(), touching_.end(), &other) != touching_.end();
}

// --- shapes -------------------------------------------------------------------

namespace {
// Takes the points by value, so the offset is added to a copy and the collider's own points stay
// as set.
ColliderShape Shifted(ColliderShape::Kind kind, std::vector<Vector2> points, Vector2 offset) {
    for (auto& v : points) v += offset;
    return {kind, std::move(points), 0};
}
}  // namespace

void CircleCollider2D::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}

void CircleCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    out.push_back({ColliderShape::Kind::Circle, {offset()}, radius_});
}

void ShotCollider2D::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}

void ShotCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    out.push_back({ColliderShape::Kind::Circle, {offset()}, radius_});
}

void BoxCollider2D::SetSize(Vector2 s) {
    // A negative width or height counts as its absolute value, so the corners keep their
    // counter-clockwise order.
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    ShapeChanged();
}

void BoxCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    Vector2 h = size_ * 0.5f, o = offset();
    out.push_back({ColliderShape::Kind::Polygon,
                   {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}},
                   0});
}

void CapsuleCollider2D::SetSize(Vector2 s) {
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(Direction d) {
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    // A box between two end circles; a capsule whose long side is the short one is a circle.
    bool vertical = direction_ == Direction::Vertical;
    float across = vertical ? size_.x : size_.y;
    // The length is never below the width, so half cannot turn negative. A vertical 0.5 by 1
    // capsule gets r 0.25 and half 0.25: circles at y -0.25 and 0.25 with a box between, 1 high in
    // all. A vertical 2 by 1 one gets along 2, r 1 and half 0: one circle.
    float along = std::max(vertical ? size_.y : size_.x, across);
    float r = across * 0.5f;
    float half = along * 0.5f - r;  // from the centre to each end circle's centre
    Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
    Vector2 side = vertical ? Vector2{1, 0} : Vector2{0, 1};
    Vector2 o = offset();
    // Also avoids a box of almost no height between two circles that nearly coincide.
    if (half <= 1e-4f) {
        out.push_back({ColliderShape::Kind::Circle, {o}, r});
        return;
    }
    out.push_back({ColliderShape::Kind::Circle, {o + axis * half}, r});
    out.push_back({ColliderShape::Kind::Circle, {o - axis * half}, r});
    out.push_back({ColliderShape::Kind::Polygon,
                   {o - axis * half - side * r, o - axis * half + side * r, o + axis * half + side * r,
                    o + axis * half - side * r},
                   0});
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    ShapeChanged();
}

void PolygonCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    out.push_back(Shifted(ColliderShape::Kind::Polygon, points_, offset()));
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    ShapeChanged();
}

void EdgeCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    // Segments stay open: the last point is not joined back to the first, unlike the polygon's
    // outline.
    out.push_back(Shifted(ColliderShape::Kind::Segments, points_, offset()));
}

}  // namespace engine
