#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <exception>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

using physics_detail::Pose2;

namespace {

constexpr const char* kSettingsFile = "physics/physics.json";
constexpr float kPoseTolerance = 1e-4f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// The 2D part of an object's local-to-world map, seen from a body's frame.
Pose2 RelativePose(const Transform& t, const b2Transform& body) {
    const Affine& m = t.localToWorldMatrix();
    const float c = body.q.c, s = body.q.s;  // rotate by -angle: [c s; -s c]
    Pose2 p;
    p.m00 = c * m.m[0][0] + s * m.m[1][0];
    p.m10 = -s * m.m[0][0] + c * m.m[1][0];
    p.m01 = c * m.m[0][1] + s * m.m[1][1];
    p.m11 = -s * m.m[0][1] + c * m.m[1][1];
    float dx = m.t.x - body.p.x, dy = m.t.y - body.p.y;
    p.tx = c * dx + s * dy;
    p.ty = -s * dx + c * dy;
    return p;
}

bool SamePose(const Pose2& p, const float q[6]) {
    const float v[6] = {p.m00, p.m10, p.m01, p.m11, p.tx, p.ty};
    for (int i = 0; i < 6; ++i)
        if (std::fabs(v[i] - q[i]) > kPoseTolerance) return false;
    return true;
}

void StorePose(const Pose2& p, float q[6]) {
    q[0] = p.m00, q[1] = p.m10, q[2] = p.m01, q[3] = p.m11, q[4] = p.tx, q[5] = p.ty;
}

float PlanarRadians(const Transform& t) { return t.rotation().PlanarAngle() * Mathf::Deg2Rad; }

// Asks for an object's pose (parent, local position, rotation and scale) to
// be brought near before the loop that walks it gets there.
void PrefetchPose(const GameObject& go) {
    const char* t = reinterpret_cast<const char*>(&go.transform());
    __builtin_prefetch(t);
    __builtin_prefetch(t + 64);
}

// A root's place is its local position: no matrix needs working out for it.
Vector3 PlaceOf(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }

bool Accepts(const Collider2D& c, const QueryFilter& f) {
    if (!(f.layerMask & Layers::Bit(c.gameObject().layer()))) return false;
    if (f.triggers == Triggers::Ignore && c.isTrigger()) return false;
    if (f.triggers == Triggers::Only && !c.isTrigger()) return false;
    return true;
}

// Broad-phase candidates (fixture and child), in the engine's order.
struct Candidate {
    b2Fixture* fixture;
    int32 child;
};
// Only the fixtures the query's filter accepts: a query for one layer in a
// crowded room then never lists (or tests) the shapes of the others.
struct CandidateQuery {
    const b2BroadPhase* bp;
    const QueryFilter* filter;
    std::vector<Candidate>* out;
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
        Collider2D* c = ColliderOf(proxy->fixture);
        if (c && Accepts(*c, *filter)) out->push_back({proxy->fixture, proxy->childIndex});
        return true;
    }
};

void SortHits(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    // Nearest hit per collider only.
    std::vector<const Collider2D*> seen;
    size_t k = 0;
    for (auto& h : hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        hits[k++] = h;
    }
    hits.resize(k);
}

// True when a circle of radius r moving from `from` to `to` stays well clear
// of a circle (centre `p`, radius `radius`): a sure miss, tested without the
// engine's distance and cast routines (those still decide every near case).
bool ClearOfCircle(b2Vec2 p, float radius, Vector2 from, Vector2 to, float r) {
    const Vector2 centre{p.x, p.y}, d = to - from;
    const float len2 = d.sqrMagnitude();
    const float k = len2 > 0 ? std::clamp(Vector2::Dot(centre - from, d) / len2, 0.0f, 1.0f) : 0;
    const float reach = radius + r + 0.01f;
    return (from + d * k - centre).sqrMagnitude() > reach * reach;
}

// The touching pairs by key, in one flat array probed from the key's hashed
// place (no node per pair, no chain to follow). Each key sits beside its
// value, so a probe that finds its pair reads one place of memory. Key 0
// marks a free place: collider ids start at 1, so no pair has it. Values are
// reached through pointers that hold until the next Emplace or Erase.
template <class V>
class PairTable {
public:
    V* Find(uint64_t key) {
        if (size_ == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == 0) return nullptr;
        }
    }
    // The value under `key`, made (value-initialised) when it was missing.
    std::pair<V*, bool> Emplace(uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        for (; slots_[i].key != 0; i = (i + 1) & mask_)
            if (slots_[i].key == key) return {&slots_[i].value, false};
        slots_[i].key = key;
        slots_[i].value = V{};
        ++size_;
        return {&slots_[i].value, true};
    }
    void Erase(uint64_t key) {
        if (size_ == 0) return;
        size_t i = Home(key);
        for (; slots_[i].key != key; i = (i + 1) & mask_)
            if (slots_[i].key == 0) return;
        // Later members of the run move up into the gap wherever their own
        // place allows, so that no search stops early at it.
        for (size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
            if (((j - Home(slots_[j].key)) & mask_) < ((j - i) & mask_)) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].key = 0;
        --size_;
    }
    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : slots_)
            if (s.key != 0) f(s.value);
    }
    size_t size() const { return size_; }

private:
    struct Slot {
        uint64_t key = 0;
        V value{};
    };
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t capacity = std::max<size_t>(16, old.size() * 2);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        for (const Slot& s : old) {
            if (s.key == 0) continue;
            size_t i = Home(s.key);
            while (slots_[i].key != 0) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0, size_ = 0;
    int shift_ = 64;
};

}  // namespace

// The shot sweep's own broad phase: the engine's shapes (each fixture child
// by its box) filed in a uniform grid, so that thousands of shots each look
// at a cell or two instead of walking the engine's tree.
class ShotGrid {
public:
    struct Entry {
        b2AABB box;
        uint32_t mark;  // the last query that met it
        int32 child;
        b2Fixture* fixture;
        Collider2D* collider;
        const b2Transform* xf;  // its body's pose
        // A circle's centre in world space and radius; a radius below zero
        // marks any other shape.
        b2Vec2 centre;
        float radius;
    };

    void Clear() { entries_.clear(); }
    void Add(b2Fixture* f, int32 child) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        Entry e{{}, 0, child, f, ColliderOf(f), &xf, {}, -1};
        f->GetShape()->ComputeAABB(&e.box, xf, child);
        if (f->GetType() == b2Shape::e_circle) {
            const auto& c = static_cast<const b2CircleShape&>(*f->GetShape());
            e.centre = b2Mul(xf, c.m_p);
            e.radius = c.m_radius;
        }
        entries_.push_back(e);
    }
    // Files the entries added since Clear.
    void Build() {
        start_.clear();
        items_.clear();
        nx_ = ny_ = 0;
        if (entries_.empty()) return;
        b2AABB all = entries_[0].box;
        for (const Entry& e : entries_) all.Combine(e.box);
        const float w = all.upperBound.x - all.lowerBound.x, h = all.upperBound.y - all.lowerBound.y;
        float cell = kCell;
        // Bodies spread beyond float's range (an overflowed width) end the
        // doubling too; the counts are held to the cap.
        while ((w / cell + 1) * (h / cell + 1) > float(kMaxCells) && cell < 1e30f) cell *= 2;
        inv_ = 1 / cell;
        x0_ = all.lowerBound.x, y0_ = all.lowerBound.y;
        nx_ = std::clamp(Mathf::TruncToInt(double(w) * inv_), 0, kMaxCells) + 1;
        ny_ = std::clamp(Mathf::TruncToInt(double(h) * inv_), 0, kMaxCells) + 1;
        if (int64_t(nx_) * ny_ > int64_t(kMaxCells) * 4) nx_ = ny_ = 1;
        start_.assign(size_t(nx_) * size_t(ny_) + 1, 0);
        ForCells([&](uint32_t c, uint32_t) { ++start_[c + 1]; });
        for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
        items_.resize(start_.back());
        cursor_.assign(start_.begin(), start_.end() - 1);
        ForCells([&](uint32_t c, uint32_t i) { items_[cursor_[c]++] = i; });
    }
    // The indices of the entries whose boxes overlap `box`, each once, in
    // entry order, appended to `out`.
    void Query(const b2AABB& box, uint32_t mark, std::vector<uint32_t>& out) {
        if (entries_.empty()) return;
        const size_t first = out.size();
        const int xa = CellX(box.lowerBound.x), xb = CellX(box.upperBound.x);
        const int ya = CellY(box.lowerBound.y), yb = CellY(box.upperBound.y);
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) {
                const uint32_t c = uint32_t(y * nx_ + x);
                for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
                    Entry& e = entries_[items_[k]];
                    if (e.mark == mark) continue;
                    e.mark = mark;
                    if (b2TestOverlap(e.box, box)) out.push_back(items_[k]);
                }
            }
        if (out.size() - first > 1) std::sort(out.begin() + std::ptrdiff_t(first), out.end());
    }
    const Entry& operator[](uint32_t i) const { return entries_[i]; }
    // A query mark came round again: no entry may still bear it.
    void ClearMarks() {
        for (Entry& e : entries_) e.mark = 0;
    }

private:
    static constexpr float kCell = 1.0f;
    static constexpr int kMaxCells = 1 << 16;

    // Clamped before the conversion (a body may be anywhere; NaN files at 0).
    // Any rounding serves, as long as a larger place never gets a smaller
    // cell: the boxes' own test then decides alike.
    static int CellOf(float v, int n) {
        if (!(v >= 1)) return 0;
        return v < float(n) ? int(v) : n - 1;
    }
    int CellX(float x) const { return CellOf((x - x0_) * inv_, nx_); }
    int CellY(float y) const { return CellOf((y - y0_) * inv_, ny_); }
    template <class F>
    void ForCells(F&& f) const {
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const b2AABB& b = entries_[i].box;
            const int xa = CellX(b.lowerBound.x), xb = CellX(b.upperBound.x);
            const int ya = CellY(b.lowerBound.y), yb = CellY(b.upperBound.y);
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x) f(uint32_t(y * nx_ + x), i);
        }
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> start_, items_, cursor_;
    float x0_ = 0, y0_ = 0, inv_ = 1;
    int nx_ = 0, ny_ = 0;
};

struct PhysicsWorld2D::Impl : b2ContactFilter, b2ContactListener {
    struct Pair {
        Collider2D* a = nullptr;  // the lower id
        Collider2D* b = nullptr;
        bool trigger = false;
        bool enteredA = false, enteredB = false;
        uint32_t seen = 0;
        size_t event = 0;
    };
    enum class Kind { Enter, Stay };
    struct Event {
        Kind kind;
        uint64_t key;
        Vector2 relativeVelocity;            // b minus a
        std::vector<ContactPoint2D> points;  // normals from b toward a
    };

    uint32_t matrix[Layers::kCount] = {};
    int velocityIterations = 8, positionIterations = 3;
    float friction = 0, restitution = 0;

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // A shot collider outside the engine, with what the sweep needs of it
    // packed beside its object (the collider itself is reached only when the
    // shot meets something).
    struct Shot {
        Collider2D* collider;
        const GameObject* object;
        Vector2 offset;
        float radius;     // unscaled
        uint32_t id;
        Vector2 from;     // its centre after the last step
        bool placed;      // `from` holds a place (false until its first step)
    };
    std::vector<Shot> shots;  // in the order they came, the last moved into a gap
    // The layers the shots are on, gathered by the first overlap query after
    // a step, and the shots that came since (their layers read when asked):
    // a query whose mask has none of them has no shot to find, and skips the
    // walk over every shot. (A shot that had its layer when they were
    // gathered and moves to another before the next step is seen there from
    // that step: shots take their layer when made, at their Awake.)
    uint32_t shotLayers = 0;
    bool shotLayersKnown = false;
    std::vector<Collider2D*> newShots;
    // The sweep's grids: shapes without a body (filed again when one
    // changes), and shapes on bodies (filed every step).
    ShotGrid fixedShapes, bodyShapes;
    bool fixedShapesStale = true;
    std::vector<uint32_t> found;  // reused by the shot sweep
    uint32_t queryMark = 0;
    std::vector<Collider2D*> dirty;
    std::vector<Effector2D*> effectors;
    PairTable<Pair> pairs;
    std::unordered_map<const b2Contact*, b2Vec2> impact;  // relative velocity when a contact began
    std::vector<Event> events, spareEvents;  // the spares keep their storage between steps
    std::vector<Pair> exits, spareExits;
    uint32_t nextId = 1;
    uint32_t stepId = 0;
    // Last, so that it is destroyed first, while the records its callbacks touch still exist.
    b2World b2{b2Vec2(0, 0)};

    Impl() {
        b2.SetAllowSleeping(false);  // bodies moved by code must always see their contacts
        b2.SetContactFilter(this);
        b2.SetContactListener(this);
        for (auto& m : matrix) m = kAllLayers;
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return false;
        return (matrix[a->layer_ & 31] & Layers::Bit(b->layer_)) != 0;
    }
    // Only records: nothing is made or destroyed inside the engine's step.
    // Triggers report no velocity: only collisions keep their impact.
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return;
        impact[c] = c->GetFixtureB()->GetBody()->GetLinearVelocity() - c->GetFixtureA()->GetBody()->GetLinearVelocity();
    }
    void EndContact(b2Contact* c) override {
        if (!impact.empty()) impact.erase(c);
    }

    // Removes an item that knows its slot (index_) from an unordered list.
    template <class T>
    static void SwapRemove(std::vector<T*>& v, T& item) {
        v[item.index_] = v.back();
        v[item.index_]->index_ = item.index_;
        v.pop_back();
    }
    void RemoveShot(Collider2D& c) {
        if (!newShots.empty()) std::erase(newShots, &c);
        shots[c.index_] = shots.back();
        shots[c.index_].collider->index_ = c.index_;
        shots.pop_back();
    }
    // The shot's shape settings into its slot.
    void StoreShot(Collider2D& c) {
        Shot& s = shots[c.index_];
        s.offset = c.offset();
        s.radius = static_cast<const ShotCollider2D&>(c).radius();
    }

    b2Body* BodyOf(const Collider2D& c) const {
        return c.body_ ? c.body_->body_ : c.ownBody_;
    }

    void LoadSettings() {
        auto bytes = Resources::LoadBytes(kSettingsFile);
        if (!bytes) {
            Log::Warning("Physics settings '{}' not found: every layer touches every other", kSettingsFile);
            return;
        }
        nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("Physics settings '{}' are not valid JSON: every layer touches every other", kSettingsFile);
            return;
        }
        velocityIterations = std::clamp(j.value("velocityIterations", 8), 1, 50);
        positionIterations = std::clamp(j.value("positionIterations", 3), 1, 50);
        friction = std::max(0.0f, j.value("friction", 0.0f));
        restitution = std::clamp(j.value("restitution", 0.0f), 0.0f, 1.0f);
        auto it = j.find("collisionMatrix");
        if (it == j.end() || !it->is_object()) return;
        for (auto& m : matrix) m = 0;
        for (auto& [name, list] : it->items()) {
            int a = Layers::NameToLayer(name);
            if (a < 0 || !list.is_array()) {
                Log::Warning("Physics settings: unknown layer '{}' in the collision matrix", name);
                continue;
            }
            for (auto& other : list) {
                int b = other.is_string() ? Layers::NameToLayer(other.get<std::string>()) : -1;
                if (b < 0) {
                    Log::Warning("Physics settings: unknown layer {} listed for '{}'", other.dump(), name);
                    continue;
                }
                matrix[a] |= Layers::Bit(b);
                matrix[b] |= Layers::Bit(a);
            }
        }
    }
};

// --- life ---------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->LoadSettings();
    hook_ = world_.AddHook(FramePhase::FixedStep, [this] { Step(world_.time().fixedDeltaTime); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    world_.RemoveHook(FramePhase::FixedStep, hook_);
    // Components that outlive the service (never, in a world) must not reach it.
    for (Collider2D* c : impl_->colliders) {
        c->attached_ = false;
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->physics_ = nullptr;
    }
    for (Rigidbody2D* rb : impl_->bodies) rb->physics_ = nullptr;
}

size_t PhysicsWorld2D::bodyCount() const { return size_t(impl_->b2.GetBodyCount()); }

// --- bodies -------------------------------------------------------------------

namespace {
Rigidbody2D* FindBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.IsDestroyPending()) return nullptr;
        for (const auto& comp : g.components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->enabled() && !rb->IsDestroyPending())
                return rb;
    }
    return nullptr;
}

// A collider leaves with its object when the object is going away or inactive.
bool Staying(const Collider2D& c) {
    return c.isActiveAndEnabled() && !c.IsDestroyPending() && !c.gameObject().IsDestroyPending();
}
}  // namespace

void PhysicsWorld2D::EnableBody(Rigidbody2D& rb) {
    if (rb.live_) return;
    rb.physics_ = this;
    Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = PlanarRadians(t);
    if (!rb.body_) {
        b2BodyDef def;
        def.type = rb.type_ == Rigidbody2D::BodyType::Static
                       ? b2_staticBody
                       : (rb.type_ == Rigidbody2D::BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody);
        def.position = {p.x, p.y};
        def.angle = angle;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = impl_->b2.CreateBody(&def);
    } else {
        rb.body_->SetEnabled(true);
        rb.body_->SetTransform({p.x, p.y}, angle);
    }
    rb.lastX_ = p.x, rb.lastY_ = p.y, rb.lastAngle_ = angle;
    rb.lastRotation_ = t.rotation();
    rb.live_ = true;
    rb.index_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    RefreshBodyType(rb);
    rb.body_->SetLinearVelocity(ToB2(rb.velocity_));
    rb.body_->SetAngularVelocity(rb.angularVelocity_ * Mathf::Deg2Rad);

    // Colliders below that were placed elsewhere now move with this body.
    std::vector<Collider2D*> below;
    rb.gameObject().GetComponentsInChildren<Collider2D>(below);
    for (Collider2D* c : below)
        if (c->attached_ && c->body_ != &rb && FindBody(*c) == &rb) {
            DetachCollider(*c, false);
            AttachCollider(*c);
        }
}

void PhysicsWorld2D::DisableBody(Rigidbody2D& rb) {
    if (!rb.live_) return;
    rb.live_ = false;
    Impl::SwapRemove(impl_->bodies, rb);

    std::vector<Collider2D*> mine;
    for (Collider2D* c : impl_->colliders)
        if (c->body_ == &rb) mine.push_back(c);
    for (Collider2D* c : mine) {
        if (!c->attached_) continue;
        bool stays = Staying(*c);
        DetachCollider(*c, !stays);
        if (stays) AttachCollider(*c);
    }
    rb.velocity_ = {};
    rb.angularVelocity_ = 0;
    if (rb.body_) {
        rb.body_->SetLinearVelocity({0, 0});
        rb.body_->SetAngularVelocity(0);
        rb.body_->SetEnabled(false);
    }
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb) {
    DisableBody(rb);
    if (rb.body_) impl_->b2.DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void PhysicsWorld2D::RefreshBodyType(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    b2BodyType type = b2_dynamicBody;
    bool shot = false;  // a kinematic body of triggers only, simulated as dynamic so that it notices fixed shapes
    switch (rb.type_) {
        case Rigidbody2D::BodyType::Static: type = b2_staticBody; break;
        case Rigidbody2D::BodyType::Dynamic: type = b2_dynamicBody; break;
        case Rigidbody2D::BodyType::Kinematic: {
            bool any = false, allSensors = true;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                any = true;
                allSensors = allSensors && f->IsSensor();
            }
            shot = any && allSensors;
            type = shot ? b2_dynamicBody : b2_kinematicBody;
            break;
        }
    }
    if (b->GetType() != type) b->SetType(type);
    b->SetFixedRotation(rb.freezeRotation_ || shot);
    b->SetLinearDamping(shot ? 0.0f : rb.linearDrag_);
    b->SetAngularDamping(shot ? 0.0f : rb.angularDrag_);
    b->SetGravityScale(0);
    if (type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        float target = rb.type_ == Rigidbody2D::BodyType::Dynamic ? std::max(rb.mass_, 1e-4f) : 1.0f;
        float computed = md.mass;
        if (computed > 0) md.I *= target / computed;
        md.mass = target;
        if (!(md.I > 0)) md.I = target * 0.1f;
        b->SetMassData(&md);
    }
}

// --- colliders ----------------------------------------------------------------

void PhysicsWorld2D::AttachCollider(Collider2D& c) {
    if (c.attached_) return;
    c.physics_ = this;
    if (!c.id_) c.id_ = impl_->nextId++;
    c.layer_ = c.gameObject().layer();
    if (c.shot_) {
        // Swept from its place at its first step: it touches what it overlaps there.
        c.attached_ = true;
        c.index_ = impl_->shots.size();
        impl_->shots.push_back({&c, &c.gameObject(), {}, 0, c.id_, {}, false});
        impl_->StoreShot(c);
        if (impl_->shotLayersKnown) impl_->newShots.push_back(&c);
        return;
    }
    c.body_ = FindBody(c);
    if (c.body_) {
        EnableBody(*c.body_);
    } else {
        impl_->fixedShapesStale = true;
        Transform& t = c.transform();
        Vector3 p = t.position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = PlanarRadians(t);
        c.ownBody_ = impl_->b2.CreateBody(&def);
    }
    c.attached_ = true;
    c.index_ = impl_->colliders.size();
    impl_->colliders.push_back(&c);
    RebuildCollider(c);
}

void PhysicsWorld2D::DetachCollider(Collider2D& c, bool sendExits) {
    if (!c.attached_) return;
    c.attached_ = false;
    if (c.shot_) {
        impl_->RemoveShot(c);
        if (sendExits) EndContacts(c);
        return;
    }
    Impl::SwapRemove(impl_->colliders, c);
    if (c.dirty_) {
        impl_->dirty.erase(std::remove(impl_->dirty.begin(), impl_->dirty.end(), &c), impl_->dirty.end());
        c.dirty_ = false;
    }
    b2Body* body = impl_->BodyOf(c);
    if (c.ownBody_) impl_->fixedShapesStale = true;
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
    c.fixtures_.clear();
    if (c.ownBody_) impl_->b2.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    Rigidbody2D* rb = c.body_;
    c.body_ = nullptr;
    if (rb) RefreshBodyType(*rb);
    if (sendExits) EndContacts(c);
}

void PhysicsWorld2D::RebuildCollider(Collider2D& c) {
    b2Body* body = impl_->BodyOf(c);
    if (!body) return;
    if (c.ownBody_) impl_->fixedShapesStale = true;
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
    c.fixtures_.clear();
    Pose2 pose = RelativePose(c.transform(), body->GetTransform());
    StorePose(pose, c.relPose_);
    c.poseKeyed_ = false;
    std::vector<ColliderShape> shapes;
    c.GetShapes(shapes);
    b2FixtureDef def;
    def.density = 1;
    def.friction = impl_->friction;
    def.restitution = impl_->restitution;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const ColliderShape& s : shapes)
        physics_detail::BuildShapes(s, pose, [&](const b2Shape& shape) {
            def.shape = &shape;
            c.fixtures_.push_back(body->CreateFixture(&def));
        });
    if (c.body_) RefreshBodyType(*c.body_);
}

void PhysicsWorld2D::MarkDirty(Collider2D& c) {
    if (!c.attached_) return;
    if (c.shot_) {
        impl_->StoreShot(c);
        return;
    }
    if (c.dirty_) return;
    c.dirty_ = true;
    impl_->dirty.push_back(&c);
}

void PhysicsWorld2D::SetTrigger(Collider2D& c) {
    if (c.shot_) return;
    for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger_);
    if (c.body_) RefreshBodyType(*c.body_);
    EndContacts(c);  // the contacts begin again as the other kind
}

// --- contacts -----------------------------------------------------------------

namespace {
// Every component of the collider's object, then of its body's object, while
// active. Exits sent as a contact is torn down skip objects being destroyed.
template <class F>
void SendTo(Collider2D& self, std::string_view what, F&& f, bool skipDying = false) {
    auto deliver = [&](GameObject& go) {
        if (!go.activeInHierarchy() || (skipDying && go.IsDestroyPending())) return;
        for (size_t i = 0; i < go.components().size(); ++i) {
            Component& comp = *go.components()[i];
            Guarded(what, comp, [&] { f(comp); });
        }
    };
    GameObject& go = self.gameObject();
    deliver(go);
    Rigidbody2D* rb = self.attachedRigidbody();
    if (rb && &rb->gameObject() != &go) deliver(rb->gameObject());
}

// Fills `c` for `own` touching `other`; the contact list keeps the storage
// it had, so that a loop filling one record sends many without new memory.
void FillCollision(Collision2D& c, Collider2D& own, Collider2D& other, Vector2 relativeVelocity,
                   const std::vector<ContactPoint2D>& points, bool flip) {
    c.collider = &other;
    c.otherCollider = &own;
    c.rigidbody = other.attachedRigidbody();
    c.otherRigidbody = own.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.relativeVelocity = relativeVelocity;
    c.contacts.assign(points.begin(), points.end());
    if (flip)
        for (auto& p : c.contacts) p.normal = -p.normal;
}

void SendExit(Collider2D& a, Collider2D& b, bool trigger, bool toA, bool toB, bool teardown) {
    auto one = [&](Collider2D& own, Collider2D& other) {
        if (trigger) {
            SendTo(own, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); }, teardown);
        } else {
            Collision2D col;
            FillCollision(col, own, other, {}, {}, false);
            SendTo(own, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(col); }, teardown);
        }
    };
    if (toA) one(a, b);
    if (toB) one(b, a);
}

void Unlink(Collider2D* a, Collider2D* b, std::vector<Collider2D*>& ta, std::vector<Collider2D*>& tb) {
    if (auto it = std::find(ta.begin(), ta.end(), b); it != ta.end()) {
        *it = ta.back();
        ta.pop_back();
    }
    if (auto it = std::find(tb.begin(), tb.end(), a); it != tb.end()) {
        *it = tb.back();
        tb.pop_back();
    }
}
}  // namespace

void PhysicsWorld2D::EndContacts(Collider2D& c, bool send) {
    std::vector<Impl::Pair> ended;
    const std::vector<Collider2D*> others = c.touching_;  // Unlink edits the list
    for (Collider2D* o : others) {
        const uint64_t key = PairKey(c.id_, o->id_);
        const Impl::Pair* p = impl_->pairs.Find(key);
        if (!p) continue;
        ended.push_back(*p);
        Unlink(p->a, p->b, p->a->touching_, p->b->touching_);
        impl_->pairs.Erase(key);
    }
    c.touching_.clear();
    if (send)
        for (const auto& p : ended) SendExit(*p.a, *p.b, p.trigger, p.enteredA, p.enteredB, true);
}

void PhysicsWorld2D::Step(float dt) {
    WorldScope scope(world_);
    Impl& m = *impl_;
    SyncTransforms();

    // Effectors push what touches their triggers (as of the last step).
    std::vector<Rigidbody2D*> pushed;
    for (Effector2D* e : m.effectors) {
        pushed.clear();
        for (const auto& comp : e->gameObject().components()) {
            auto* trig = dynamic_cast<Collider2D*>(comp.get());
            if (!trig || !trig->attached_ || !trig->isTrigger_) continue;
            for (Collider2D* o : trig->touching_) {
                Rigidbody2D* rb = o->body_;
                if (!rb || !rb->live_ || rb->type_ != Rigidbody2D::BodyType::Dynamic) continue;
                if (!(e->colliderMask() & Layers::Bit(o->gameObject().layer()))) continue;
                if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
                pushed.push_back(rb);
                rb->body_->ApplyForceToCenter(ToB2(e->ForceAt(FromB2(rb->body_->GetPosition()))), true);
            }
        }
    }

    // Pairs asked for by refiltered or moved shapes are made now, so that they
    // touch in this step rather than the next.
    const_cast<b2ContactManager&>(m.b2.GetContactManager()).FindNewContacts();
    if (dt > 0) m.b2.Step(dt, m.velocityIterations, m.positionIterations);

    // Motion back to the objects.
    for (size_t n = 0; n < m.bodies.size(); ++n) {
        if (n + 8 < m.bodies.size()) __builtin_prefetch(m.bodies[n + 8]);
        if (n + 4 < m.bodies.size()) __builtin_prefetch(m.bodies[n + 4]->body_);
        Rigidbody2D* rb = m.bodies[n];
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        bool moved = p.x != rb->lastX_ || p.y != rb->lastY_;
        bool turned = a != rb->lastAngle_ && !rb->freezeRotation_;
        if (!moved && !turned) continue;
        Transform& t = rb->gameObject().transform();
        if (moved) t.SetPosition({p.x, p.y, PlaceOf(t).z});
        if (turned) t.SetRotation(Quaternion::AngleAxis((a - rb->lastAngle_) * Mathf::Rad2Deg, {0, 0, 1}) * t.rotation());
        Vector3 np = PlaceOf(t);
        rb->lastX_ = np.x, rb->lastY_ = np.y;
        if (turned) {
            rb->lastRotation_ = t.rotation();
            rb->lastAngle_ = rb->lastRotation_.PlanarAngle() * Mathf::Deg2Rad;
        }
    }

    // Contacts as they stand after the step.
    ++m.stepId;
    m.events.clear();
    m.exits.clear();
    for (b2Contact* c = m.b2.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if (!ca || !cb || ca == cb) continue;
        bool swapped = ca->id_ > cb->id_;
        if (swapped) std::swap(ca, cb);
        uint64_t key = PairKey(ca->id_, cb->id_);
        auto [found, inserted] = m.pairs.Emplace(key);
        Impl::Pair& p = *found;
        if (inserted) {
            p.a = ca;
            p.b = cb;
            p.trigger = ca->isTrigger_ || cb->isTrigger_;
            ca->touching_.push_back(cb);
            cb->touching_.push_back(ca);
        }
        if (p.seen != m.stepId) {
            p.seen = m.stepId;
            p.event = m.events.size();
            Impl::Event ev{inserted ? Impl::Kind::Enter : Impl::Kind::Stay, key, {}, {}};
            if (!p.trigger) {
                b2Vec2 rel;
                auto imp = m.impact.find(c);
                if (inserted && imp != m.impact.end()) rel = imp->second;
                else rel = c->GetFixtureB()->GetBody()->GetLinearVelocity() - c->GetFixtureA()->GetBody()->GetLinearVelocity();
                ev.relativeVelocity = swapped ? -FromB2(rel) : FromB2(rel);
            }
            m.events.push_back(std::move(ev));
        }
        if (!p.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // The engine's normal points from fixture A to B; ours from b toward a.
            Vector2 n = swapped ? FromB2(wm.normal) : -FromB2(wm.normal);
            for (int32 i = 0; i < c->GetManifold()->pointCount; ++i)
                m.events[p.event].points.push_back({FromB2(wm.points[i]), n, wm.separations[i]});
        }
    }
    StepShots();
    m.pairs.ForEach([&](const Impl::Pair& p) {
        if (p.seen != m.stepId) m.exits.push_back(p);
    });
    std::sort(m.exits.begin(), m.exits.end(), [](const Impl::Pair& x, const Impl::Pair& y) {
        return PairKey(x.a->id_, x.b->id_) < PairKey(y.a->id_, y.b->id_);
    });
    for (const Impl::Pair& p : m.exits) {
        Unlink(p.a, p.b, p.a->touching_, p.b->touching_);
        m.pairs.Erase(PairKey(p.a->id_, p.b->id_));
    }

    // Delivery. Handlers may end contacts (disable, destroy, move objects),
    // so every call looks its pair up again. The lists are swapped out (a
    // handler may step again) and their storage kept for the next step.
    std::vector<Impl::Pair> exits = std::move(m.exits);
    std::vector<Impl::Event> events = std::move(m.events);
    m.exits = std::move(m.spareExits);
    m.events = std::move(m.spareEvents);
    m.exits.clear();
    m.events.clear();
    for (const auto& p : exits) SendExit(*p.a, *p.b, p.trigger, p.enteredA, p.enteredB, false);
    Collision2D col;  // filled anew for each collision call
    for (const auto& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Impl::Pair* found = m.pairs.Find(ev.key);
            if (!found) break;
            Impl::Pair& p = *found;
            Collider2D& own = side == 0 ? *p.a : *p.b;
            Collider2D& other = side == 0 ? *p.b : *p.a;
            bool& entered = side == 0 ? p.enteredA : p.enteredB;
            bool trigger = p.trigger;
            if (ev.kind == Impl::Kind::Enter) {
                entered = true;
                if (trigger) SendTo(own, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
                else {
                    Vector2 rel = side == 0 ? ev.relativeVelocity : -ev.relativeVelocity;
                    FillCollision(col, own, other, rel, ev.points, side == 1);
                    SendTo(own, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(col); });
                }
            } else if (entered) {
                if (trigger) SendTo(own, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
                else {
                    Vector2 rel = side == 0 ? ev.relativeVelocity : -ev.relativeVelocity;
                    FillCollision(col, own, other, rel, ev.points, side == 1);
                    SendTo(own, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(col); });
                }
            }
        }
    }
    exits.clear();
    events.clear();
    m.spareExits = std::move(exits);
    m.spareEvents = std::move(events);
}

void PhysicsWorld2D::StepShots() {
    Impl& m = *impl_;
    m.shotLayersKnown = false;
    m.newShots.clear();
    if (m.shots.empty()) return;
    if (m.fixedShapesStale) {
        m.fixedShapes.Clear();
        for (Collider2D* c : m.colliders)
            if (c->ownBody_)
                for (b2Fixture* f : c->fixtures_)
                    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) m.fixedShapes.Add(f, i);
        m.fixedShapes.Build();
        m.fixedShapesStale = false;
    }
    m.bodyShapes.Clear();
    for (Collider2D* c : m.colliders)
        if (!c->ownBody_)
            for (b2Fixture* f : c->fixtures_)
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) m.bodyShapes.Add(f, i);
    m.bodyShapes.Build();

    // A shot's slot names its object: the object's transform is asked for a
    // few shots ahead, so that it is at hand when needed. Its layer is read
    // only when the shot meets something.
    const size_t count = m.shots.size();
    for (size_t n = 0; n < count; ++n) {
        if (n + 4 < count) {
            PrefetchPose(*m.shots[n + 4].object);
        }
        Impl::Shot& s = m.shots[n];
        const GameObject& go = *s.object;
        const Vector2 to = ShotCollider2D::CenterOf(go.transform(), s.offset);
        const float r = std::max(ShotCollider2D::RadiusOf(go.transform(), s.radius), 1e-4f);
        const Vector2 from = s.placed ? s.from : to;
        s.from = to;
        s.placed = true;

        b2AABB box;
        box.lowerBound = {std::min(from.x, to.x) - r, std::min(from.y, to.y) - r};
        box.upperBound = {std::max(from.x, to.x) + r, std::max(from.y, to.y) + r};
        if (++m.queryMark == 0) {
            m.fixedShapes.ClearMarks();
            m.bodyShapes.ClearMarks();
            m.queryMark = 1;
        }
        b2CircleShape circle;
        circle.m_radius = r;
        const b2Transform at(ToB2(to), b2Rot(0));
        const Vector2 move = to - from;
        const bool swept = move.sqrMagnitude() > 1e-10f;
        uint32_t mask = 0;
        bool masked = false;
        // The fixed shapes' candidates, then the bodies', each in filing order.
        for (ShotGrid* grid : {&m.fixedShapes, &m.bodyShapes}) {
            m.found.clear();
            grid->Query(box, m.queryMark, m.found);
            if (!m.found.empty() && !masked) {
                mask = m.matrix[go.layer() & 31];
                masked = true;
            }
            for (uint32_t i : m.found) {
                const ShotGrid::Entry& k = (*grid)[i];
                Collider2D* c = k.collider;
                if (!c || c == s.collider || !(mask & Layers::Bit(c->layer_))) continue;
                if (k.radius >= 0 && ClearOfCircle(k.centre, k.radius, from, to, r)) continue;
                const uint64_t key = PairKey(s.id, c->id_);
                // Only a shot already touching `c` has a pair to find.
                const auto& touching = s.collider->touching_;
                Impl::Pair* found =
                    std::find(touching.begin(), touching.end(), c) != touching.end() ? m.pairs.Find(key) : nullptr;
                if (found && found->seen == m.stepId) continue;  // another fixture touched
                const b2Transform& bodyXf = *k.xf;
                bool touch = b2TestOverlap(&circle, 0, k.fixture->GetShape(), k.child, at, bodyXf);
                if (!touch && swept && !found) {
                    // Grazed on the way: the circle swept from the last step's place
                    // (a contact it had there ends where it no longer overlaps).
                    b2ShapeCastInput in;
                    in.proxyA.Set(k.fixture->GetShape(), k.child);
                    in.proxyB.Set(&circle, 0);
                    in.transformA = bodyXf;
                    in.transformB = b2Transform(ToB2(from), b2Rot(0));
                    in.translationB = ToB2(move);
                    b2ShapeCastOutput out;
                    touch = b2ShapeCast(&out, &in);
                }
                if (!touch) continue;
                const bool inserted = !found;
                Collider2D& shot = *s.collider;
                if (inserted) {
                    found = m.pairs.Emplace(key).first;
                    Impl::Pair& p = *found;
                    p.a = s.id < c->id_ ? &shot : c;
                    p.b = s.id < c->id_ ? c : &shot;
                    p.trigger = true;
                    shot.touching_.push_back(c);
                    c->touching_.push_back(&shot);
                }
                Impl::Pair& p = *found;
                p.seen = m.stepId;
                p.event = m.events.size();
                m.events.push_back({inserted ? Impl::Kind::Enter : Impl::Kind::Stay, key, {}, {}});
            }
        }
    }
}

void PhysicsWorld2D::OverlapShots(const b2Shape& shape, const b2Transform& xf, const QueryFilter& filter,
                                  const Collider2D* exclude, std::vector<Collider2D*>& out) {
    if (filter.triggers == Triggers::Ignore) return;  // shots are triggers
    Impl& m = *impl_;
    if (!m.shotLayersKnown) {
        m.shotLayers = 0;
        for (const Impl::Shot& s : m.shots) m.shotLayers |= Layers::Bit(s.object->layer());
        m.newShots.clear();
        m.shotLayersKnown = true;
    }
    uint32_t layers = m.shotLayers;
    for (const Collider2D* c : m.newShots) layers |= Layers::Bit(c->gameObject().layer());
    if (!(filter.layerMask & layers)) return;
    for (int32 child = 0; child < shape.GetChildCount(); ++child) {
        b2AABB area;
        shape.ComputeAABB(&area, xf, child);
        for (const Impl::Shot& s : impl_->shots) {
            Collider2D* c = s.collider;
            if (c == exclude || !(filter.layerMask & Layers::Bit(s.object->layer()))) continue;
            const Vector2 at = ShotCollider2D::CenterOf(s.object->transform(), s.offset);
            const float r = std::max(ShotCollider2D::RadiusOf(s.object->transform(), s.radius), 1e-4f);
            if (at.x + r < area.lowerBound.x || at.x - r > area.upperBound.x || at.y + r < area.lowerBound.y ||
                at.y - r > area.upperBound.y)
                continue;
            if (std::find(out.begin(), out.end(), c) != out.end()) continue;
            b2CircleShape circle;
            circle.m_radius = r;
            if (b2TestOverlap(&shape, child, &circle, 0, xf, b2Transform(ToB2(at), b2Rot(0)))) out.push_back(c);
        }
    }
}

void PhysicsWorld2D::SyncTransforms() {
    Impl& m = *impl_;
    for (size_t n = 0; n < m.bodies.size(); ++n) {
        if (n + 8 < m.bodies.size()) __builtin_prefetch(m.bodies[n + 8]);
        if (n + 4 < m.bodies.size()) PrefetchPose(m.bodies[n + 4]->gameObject());
        Rigidbody2D* rb = m.bodies[n];
        const Transform& t = rb->gameObject().transform();
        Vector3 p = PlaceOf(t);
        // The angle is worked out only when the rotation changed.
        const Quaternion q = t.rotation();
        const bool turned = !(q == rb->lastRotation_);
        if (p.x == rb->lastX_ && p.y == rb->lastY_ && !turned) continue;
        const float a = turned ? q.PlanarAngle() * Mathf::Deg2Rad : rb->lastAngle_;
        rb->body_->SetTransform({p.x, p.y}, a);
        rb->lastX_ = p.x, rb->lastY_ = p.y, rb->lastAngle_ = a;
        rb->lastRotation_ = q;
    }
    for (size_t n = 0; n < m.colliders.size(); ++n) {
        if (n + 8 < m.colliders.size()) __builtin_prefetch(m.colliders[n + 8]);
        if (n + 4 < m.colliders.size()) {
            const Collider2D& ahead = *m.colliders[n + 4];
            PrefetchPose(ahead.gameObject());
            __builtin_prefetch(ahead.body_);
        }
        Collider2D* c = m.colliders[n];
        const Transform& t = c->gameObject().transform();
        if (c->ownBody_) {
            Vector3 p = PlaceOf(t);
            float a = PlanarRadians(t);
            b2Vec2 bp = c->ownBody_->GetPosition();
            if (p.x != bp.x || p.y != bp.y || a != c->ownBody_->GetAngle()) {
                c->ownBody_->SetTransform({p.x, p.y}, a);
                m.fixedShapesStale = true;
            }
        }
        int layer = c->gameObject().layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
        if (c->dirty_) continue;
        const b2Transform& body = m.BodyOf(*c)->GetTransform();
        if (t.parent()) {
            if (!SamePose(RelativePose(t, body), c->relPose_)) MarkDirty(*c);
            continue;
        }
        // A root object's matrix is its local rotation and scale, placed at
        // its position: when those (as seen from the body) are as they were
        // when last found to match, they match again, without the matrix.
        const Vector3 lp = t.localPosition(), ls = t.localScale();
        const Quaternion lq = t.localRotation();
        const float key[11] = {lq.x, lq.y, lq.z, lq.w, ls.x, ls.y, ls.z, lp.x - body.p.x, lp.y - body.p.y,
                               body.q.c, body.q.s};
        if (c->poseKeyed_ && std::equal(key, key + 11, c->poseKey_)) continue;
        if (SamePose(RelativePose(t, body), c->relPose_)) {
            std::copy(key, key + 11, c->poseKey_);
            c->poseKeyed_ = true;
        } else {
            MarkDirty(*c);
        }
    }
    FlushDirty();
}

void PhysicsWorld2D::FlushDirty() {
    Impl& m = *impl_;
    while (!m.dirty.empty()) {
        auto list = std::move(m.dirty);
        m.dirty.clear();
        for (Collider2D* c : list) {
            c->dirty_ = false;
            if (c->attached_) RebuildCollider(*c);
        }
    }
}

// --- effectors ----------------------------------------------------------------

void PhysicsWorld2D::AddEffector(Effector2D& e) {
    if (e.registered_) return;
    e.physics_ = this;
    e.registered_ = true;
    e.index_ = impl_->effectors.size();
    impl_->effectors.push_back(&e);
}

void PhysicsWorld2D::RemoveEffector(Effector2D& e) {
    if (!e.registered_) return;
    e.registered_ = false;
    Impl::SwapRemove(impl_->effectors, e);
}

// --- layers -------------------------------------------------------------------

uint32_t PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    return layer >= 0 && layer < Layers::kCount ? impl_->matrix[layer] : 0;
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
    return !(GetLayerCollisionMask(a) & Layers::Bit(b));
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    uint32_t* m = impl_->matrix;
    if (ignore) {
        m[a] &= ~Layers::Bit(b);
        m[b] &= ~Layers::Bit(a);
    } else {
        m[a] |= Layers::Bit(b);
        m[b] |= Layers::Bit(a);
    }
    for (Collider2D* c : impl_->colliders)
        if (c->layer_ == a || c->layer_ == b)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// --- queries ------------------------------------------------------------------

namespace {
std::vector<Candidate> Candidates(const b2World& w, const b2AABB& box, const QueryFilter& filter) {
    std::vector<Candidate> out;
    CandidateQuery q{&w.GetContactManager().m_broadPhase, &filter, &out};
    w.GetContactManager().m_broadPhase.Query(&q, box);
    return out;
}

// Colliders of the candidates that pass the filter and the test, each once, in order.
template <class Test>
std::vector<Collider2D*> Collect(const std::vector<Candidate>& cands, const QueryFilter& filter,
                                 const Collider2D* exclude, Test&& test) {
    std::vector<Collider2D*> out;
    for (const Candidate& k : cands) {
        Collider2D* c = ColliderOf(k.fixture);
        if (!c || c == exclude || !Accepts(*c, filter)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (test(k)) out.push_back(c);
    }
    return out;
}

bool ShapesOverlap(const b2Shape& shape, int32 child, const b2Transform& xf, const Candidate& k) {
    return b2TestOverlap(&shape, child, k.fixture->GetShape(), k.child, xf, k.fixture->GetBody()->GetTransform());
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, QueryFilter filter) {
    FlushDirty();
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    auto out = Collect(Candidates(impl_->b2, box, filter), filter, nullptr,
                       [&](const Candidate& k) { return k.fixture->TestPoint(ToB2(point)); });
    b2CircleShape dot;
    dot.m_radius = 1e-4f;
    OverlapShots(dot, b2Transform(ToB2(point), b2Rot(0)), filter, nullptr, out);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, QueryFilter filter) {
    FlushDirty();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-4f);
    b2Transform xf({center.x, center.y}, b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    auto out = Collect(Candidates(impl_->b2, box, filter), filter, nullptr,
                       [&](const Candidate& k) { return ShapesOverlap(circle, 0, xf, k); });
    OverlapShots(circle, xf, filter, nullptr, out);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, QueryFilter filter) {
    FlushDirty();
    b2PolygonShape poly;
    poly.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
    b2Transform xf({center.x, center.y}, b2Rot(angle * Mathf::Deg2Rad));
    b2AABB box;
    poly.ComputeAABB(&box, xf, 0);
    auto out = Collect(Candidates(impl_->b2, box, filter), filter, nullptr,
                       [&](const Candidate& k) { return ShapesOverlap(poly, 0, xf, k); });
    OverlapShots(poly, xf, filter, nullptr, out);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapColliderAll(const Collider2D& collider, QueryFilter filter) {
    FlushDirty();
    if (collider.shot_) {
        // Shots never touch shots: the engine's shapes only.
        if (!collider.attached_) return {};
        const auto& shot = static_cast<const ShotCollider2D&>(collider);
        b2CircleShape circle;
        circle.m_radius = std::max(shot.worldRadius(), 1e-4f);
        b2Transform xf(ToB2(shot.worldCenter()), b2Rot(0));
        b2AABB box;
        circle.ComputeAABB(&box, xf, 0);
        return Collect(Candidates(impl_->b2, box, filter), filter, &collider,
                       [&](const Candidate& k) { return ShapesOverlap(circle, 0, xf, k); });
    }
    std::vector<Collider2D*> out;
    for (b2Fixture* f : collider.fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, i);
            for (Collider2D* c : Collect(Candidates(impl_->b2, box, filter), filter, &collider,
                                         [&](const Candidate& k) { return ShapesOverlap(*f->GetShape(), i, xf, k); }))
                if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
        OverlapShots(*f->GetShape(), xf, filter, &collider, out);
    }
    return out;
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     QueryFilter filter) {
    FlushDirty();
    std::vector<RaycastHit2D> hits;
    distance = std::min(distance, Physics2D::kMaxCastDistance);
    Vector2 d = direction.normalized();
    if (!(distance > 0) || d.sqrMagnitude() == 0) return hits;

    struct Callback : b2RayCastCallback {
        const QueryFilter* filter;
        std::vector<RaycastHit2D>* hits;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !Accepts(*c, *filter)) return -1;
            hits->push_back({c, FromB2(point), FromB2(normal), fraction * length, fraction});
            return 1;  // keep going: every hit is wanted
        }
    } cb;
    cb.filter = &filter;
    cb.hits = &hits;
    cb.length = distance;
    impl_->b2.RayCast(&cb, ToB2(origin), ToB2(origin + d * distance));

    // Shapes that contain the origin, which the engine's ray skips.
    for (Collider2D* c : OverlapPointAll(origin, filter)) hits.push_back({c, origin, -d, 0, 0});
    SortHits(hits);
    return hits;
}

RaycastHit2D PhysicsWorld2D::RaycastCollider(const Collider2D& target, Vector2 origin, Vector2 direction,
                                             float distance, QueryFilter filter) {
    // A shot is found by the origin's overlap alone, among every shot: the full query says it.
    if (target.shot_) {
        for (const RaycastHit2D& h : RaycastAll(origin, direction, distance, filter))
            if (h.collider == &target) return h;
        return {};
    }
    FlushDirty();
    distance = std::min(distance, Physics2D::kMaxCastDistance);
    Vector2 d = direction.normalized();
    if (!(distance > 0) || d.sqrMagnitude() == 0 || !Accepts(target, filter)) return {};
    // Each of its shapes as the engine's ray meets it, the nearest kept.
    b2RayCastInput in;
    in.p1 = ToB2(origin);
    in.p2 = ToB2(origin + d * distance);
    in.maxFraction = 1;
    RaycastHit2D best;
    bool inside = false;
    for (b2Fixture* f : target.fixtures_) {
        inside = inside || f->TestPoint(in.p1);
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2RayCastOutput out;
            if (!f->RayCast(&out, in, child)) continue;
            if (best.collider && !(out.fraction < best.fraction)) continue;
            b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
            best = {const_cast<Collider2D*>(&target), FromB2(point), FromB2(out.normal), out.fraction * distance,
                    out.fraction};
        }
    }
    // A shape holding the origin is hit there (the engine's ray skips it).
    if (inside && !(best.collider && best.distance == 0)) best = {const_cast<Collider2D*>(&target), origin, -d, 0, 0};
    return best;
}

// The nearest hit alone: the engine's ray is clipped at each hit it reports,
// so it visits far fewer shapes than collecting every hit would.
RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, QueryFilter filter) {
    FlushDirty();
    distance = std::min(distance, Physics2D::kMaxCastDistance);
    Vector2 d = direction.normalized();
    if (!(distance > 0) || d.sqrMagnitude() == 0) return {};

    struct Callback : b2RayCastCallback {
        const QueryFilter* filter;
        float length;
        RaycastHit2D best;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !Accepts(*c, *filter)) return -1;
            if (!best.collider || fraction < best.fraction) best = {c, FromB2(point), FromB2(normal), fraction * length, fraction};
            return fraction;  // only nearer hits from here on
        }
    } cb;
    cb.filter = &filter;
    cb.length = distance;
    impl_->b2.RayCast(&cb, ToB2(origin), ToB2(origin + d * distance));
    if (cb.best.collider && cb.best.distance <= 0) return cb.best;

    // A shape that contains the origin, which the engine's ray skips, is hit at once.
    std::vector<Collider2D*> inside = OverlapPointAll(origin, filter);
    if (!inside.empty()) return {inside.front(), origin, -d, 0, 0};
    return cb.best;
}

std::vector<RaycastHit2D> PhysicsWorld2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                        float distance, QueryFilter filter) {
    if (!(radius > 0)) return RaycastAll(origin, direction, distance, filter);
    FlushDirty();
    std::vector<RaycastHit2D> hits;
    distance = std::clamp(distance, 0.0f, Physics2D::kMaxCastDistance);
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() == 0) distance = 0;
    Vector2 end = origin + d * distance;

    b2AABB box;
    box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    b2CircleShape circle;
    circle.m_radius = radius;
    b2DistanceProxy moving;
    moving.Set(&circle, 0);

    // Closest point of a candidate to the circle's centre at `at`.
    auto closest = [&](const Candidate& k, const b2DistanceProxy& shape, Vector2 at, b2DistanceOutput& out) {
        b2DistanceInput in;
        in.proxyA = shape;
        in.proxyB = moving;
        in.transformA = k.fixture->GetBody()->GetTransform();
        in.transformB = b2Transform(ToB2(at), b2Rot(0));
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2Distance(&out, &cache, &in);
    };

    std::vector<Candidate> cands = Candidates(impl_->b2, box, filter);
    for (const Candidate& k : cands) {
        Collider2D* c = ColliderOf(k.fixture);
        if (!c || !Accepts(*c, filter)) continue;
        b2DistanceProxy shape;
        shape.Set(k.fixture->GetShape(), k.child);
        const float reach = shape.m_radius + radius;
        b2DistanceOutput out;
        closest(k, shape, origin, out);
        float at = -1;
        if (out.distance < reach) {
            at = 0;
        } else if (distance > 0) {
            b2ShapeCastInput in;
            in.proxyA = shape;
            in.proxyB = moving;
            in.transformA = k.fixture->GetBody()->GetTransform();
            in.transformB = b2Transform(ToB2(origin), b2Rot(0));
            in.translationB = ToB2(d * distance);
            b2ShapeCastOutput sc;
            if (b2ShapeCast(&sc, &in)) {
                at = sc.lambda * distance;
                closest(k, shape, origin + d * at, out);
            }
        }
        if (at < 0) continue;
        Vector2 centre = origin + d * at;
        Vector2 surface = FromB2(out.pointA);
        Vector2 n = (centre - surface).normalized();
        if (n.sqrMagnitude() == 0) n = -d;
        hits.push_back({c, surface + n * shape.m_radius, n, at, distance > 0 ? at / distance : 0});
    }
    SortHits(hits);
    return hits;
}

RaycastHit2D PhysicsWorld2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                        QueryFilter filter) {
    auto hits = CircleCastAll(origin, radius, direction, distance, filter);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
