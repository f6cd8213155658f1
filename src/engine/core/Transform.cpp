/*
 * Keeps each object's local pose and works out world matrices from it when asked. Setters record
 * the old pose for drawing, store the new one and mark the subtree stale; the matrix getters then
 * climb to the nearest clean ancestor and cache on the way back. That gives the rule the caching
 * rests on: a clean node has clean ancestors, and a dirty node has a dirty subtree. SetParent
 * relinks the tree, settles the local pose and only then tells the listeners and the world. The
 * drawn pose is built apart from the cache and never written back.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ParentChanged.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The list is created on first use, so a listener can be added from another file's static
// initialiser whatever order those run in. It is shared by all worlds.
std::vector<ParentChangedListener>& Listeners() {
    static std::vector<ParentChangedListener> listeners;
    return listeners;
}
}  // namespace

void AddParentChangedListener(ParentChangedListener listener) { Listeners().push_back(listener); }
const std::vector<ParentChangedListener>& ParentChangedListeners() { return Listeners(); }

void Transform::MarkDirty() {
    if (dirty_) return;  // a dirty node's whole subtree is already dirty
    dirty_ = true;
    inverseStale_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    WillMove();
    localPosition_ = p;
    if (!dirty_) {
        // A clean node has clean parents, and a move keeps the world turn and
        // scale: only the world place is worked out again, as the full product
        // would (a moving shot or creature needs no new rotation matrix).
        world_.t = parent_ ? parent_->world_.Point(p) : p;
        inverseStale_ = true;
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    WillMove();
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    WillMove();
    localScale_ = s;
    MarkDirty();
}

const Affine& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Affine local = Affine::TRS(localPosition_, localRotation_, localScale_);
        // Asking the parent first cleans every ancestor before this node turns clean, which is
        // what lets MarkDirty stop early at a dirty node.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

const Affine& Transform::worldToLocalMatrix() const {
    const Affine& w = localToWorldMatrix();
    if (inverseStale_) {
        inverse_ = w.Inverse();
        inverseStale_ = false;
    }
    return inverse_;
}

// A root's matrix places it at its local position: that is read as it stands.
Vector3 Transform::position() const { return parent_ ? localToWorldMatrix().t : localPosition_; }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted rotation, in that order.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::right() const { return rotation() * Vector3{1, 0, 0}; }
Vector3 Transform::up() const { return rotation() * Vector3{0, 1, 0}; }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // IsChildOf counts the object itself, so parenting an object to itself is refused here too.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Can't parent '{}' under its own child '{}'", owner_.name(), newParent->owner_.name());
        return false;
    }
    // The world pose and scene must be read before the links change, since all of them may depend
    // on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    int oldScene = owner_.scene();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else owner_.scene_ = oldScene;  // an unparented object stays in its scene

    if (smooth_) smooth_->step = 0;  // the old local pose meant another parent
    dirty_ = false;  // MarkDirty below must reach the whole subtree
    MarkDirty();
    if (worldPositionStays) {
        if (parent_) {
            // The fields are written directly, without another MarkDirty: this node is still
            // dirty, as reading the parent's matrix cleans only the parent and those above it.
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
            // parent's scale is 0 no local value could restore it, so the world value is kept
            // instead of dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    for (ParentChangedListener tell : ParentChangedListeners()) tell(*this);
    owner_.world().OnParentChanged(owner_);
    return true;
}

// --- drawn pose ---------------------------------------------------------------

void Transform::SetInterpolate(bool on) {
    if (on == interpolate()) return;
    smooth_ = on ? std::make_unique<Smoothing>() : nullptr;
}

void Transform::SnapInterpolation() {
    if (!smooth_) return;
    const TimeState& t = owner_.world().time();
    smooth_->step = 0;
    // Clearing the step alone would not last: the next move in this same fixed step would record a
    // start pose again. Holding the step's number makes RecordStart skip it until the next step.
    if (t.inFixedStep) smooth_->held = t.fixedStepCount;
}

void Transform::RecordStart() {
    const TimeState& t = owner_.world().time();
    Smoothing& s = *smooth_;
    if (!t.inFixedStep) {
        s.step = 0;
        return;
    }
    // Only the first move of a step records. After moves from 0 to 1 and 1 to 3 in one step, the
    // start pose is still 0, so drawing slides over the whole way.
    if (s.step == t.fixedStepCount || s.held == t.fixedStepCount) return;
    s.position = localPosition_;
    s.rotation = localRotation_;
    s.scale = localScale_;
    s.step = t.fixedStepCount;
}

bool Transform::Sliding() const {
    return smooth_ && smooth_->step != 0 && smooth_->step == owner_.world().time().fixedStepCount;
}

Affine Transform::drawnLocalToWorldMatrix() const {
    bool sliding = false;
    // One sliding ancestor is enough to make the cached matrix wrong for drawing, so the whole
    // chain is checked before it is used.
    for (const Transform* t = this; t && !sliding; t = t->parent_) sliding = t->Sliding();
    if (!sliding) return localToWorldMatrix();
    Affine local;
    if (Sliding()) {
        // With x going from 2 to 6 in the last step and a fraction of 0.25, the object is drawn at
        // x = 3.
        float f = owner_.world().time().fixedStepFraction();
        const Smoothing& s = *smooth_;
        local = Affine::TRS(Vector3::Lerp(s.position, localPosition_, f),
                            Quaternion::Nlerp(s.rotation, localRotation_, f), Vector3::Lerp(s.scale, localScale_, f));
    } else {
        local = Affine::TRS(localPosition_, localRotation_, localScale_);
    }
    return parent_ ? parent_->drawnLocalToWorldMatrix() * local : local;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The limit is the size after this object was taken out: among three siblings the highest
    // index is 2. SetAsLastSibling passes a huge index and relies on this clamp.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Walks down one name at a time: "Arm/Hand" looks for a child "Arm", then for "Hand" among its
// children. The first match at each level is final, with no return to a later sibling of the same
// name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace engine
