#pragma once
// Position, rotation and scale of a GameObject, local to its parent, and the
// parent/child tree. World values are derived on demand and cached.
//
// Drawn pose: an object moved on the fixed step can be drawn between its
// poses before and after the last step, by how far the frame has gone toward
// the next one (SetInterpolate), so its motion looks even at any frame rate.
// Only drawing (and the camera framing what is drawn) reads the drawn pose;
// physics, queries and game rules read the real one. A move made outside the
// fixed step is a teleport and is drawn at once, as is one followed by
// SnapInterpolation. Children follow their parent's drawn pose.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, approximated component by component as parents multiply.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // The object's +x and +y axes in world space.
    Vector3 right() const;
    Vector3 up() const;

    const Affine& localToWorldMatrix() const;
    const Affine& worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().Point(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().Point(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    // A parent inside this object's own subtree is refused.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // --- drawn pose ----------------------------------------------------------
    bool interpolate() const { return smooth_ != nullptr; }
    void SetInterpolate(bool on);
    // Draws the object where it is now, not slid there from its pose before
    // this fixed step (a teleport made inside FixedUpdate).
    void SnapInterpolation();
    // Local to world as drawn this frame; the real matrix for objects that did
    // not move in the last fixed step and whose parents did not either.
    Affine drawnLocalToWorldMatrix() const;
    Vector3 drawnPosition() const { return drawnLocalToWorldMatrix().t; }

private:
    friend class World;
    void MarkDirty();
    // Before every change of the local pose: keeps the pose the last fixed
    // step started from, or marks a change outside the step as a teleport.
    void WillMove() {
        if (smooth_) RecordStart();
    }
    void RecordStart();
    // Moved by the latest fixed step, so drawn between two poses.
    bool Sliding() const;

    struct Smoothing {
        Vector3 position;  // local pose before the step that moved it
        Quaternion rotation;
        Vector3 scale{1, 1, 1};
        uint64_t step = 0;  // that step's number; 0: drawn where it is
        uint64_t held = 0;  // snapped during this step: its later moves are not smoothed
    };

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool dirty_ = true;
    // The inverse of world_, worked out when asked for (placing children moves
    // each through its parent's inverse): stale whenever world_ is.
    mutable Affine inverse_;
    mutable bool inverseStale_ = true;
    std::unique_ptr<Smoothing> smooth_;  // only on interpolated objects
};

}  // namespace engine
