/*
 * Reduces a list of weighted targets to the centre, extents and box that a shot frames. The
 * queries share one test for which members count and read positions afresh, so a target that is
 * switched off or destroyed drops out without being removed.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool Counts(const CameraTargetGroup::Member& m) {
    GameObject* go = m.target.get();
    return go && go->activeInHierarchy() && m.weight > 0;
}
}  // namespace

// Keeps a reference to the object rather than the raw transform, so a destroyed target can be
// detected later.
void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (!target) return;
    members_.push_back({MakeRef(&target->gameObject()), weight, radius});
}

void CameraTargetGroup::RemoveMember(Transform* target) {
    int i = FindMember(target);
    if (i >= 0) members_.erase(members_.begin() + i);
}

// Entries whose object is gone are skipped but keep their slot, so the index is valid only until
// the list changes.
int CameraTargetGroup::FindMember(const Transform* target) const {
    for (size_t i = 0; i < members_.size(); ++i)
        if (GameObject* go = members_[i].target.get(); go && &go->transform() == target) return int(i);
    return -1;
}

bool CameraTargetGroup::HasTargets() const { return std::any_of(members_.begin(), members_.end(), Counts); }

Vector2 CameraTargetGroup::Center() const {
    Vector2 sum;
    float w = 0;
    for (const Member& m : members_)
        if (Counts(m)) {
            sum += m.target->transform().drawnPosition().xy() * m.weight;
            w += m.weight;
        }
    // Weights 1 and 3 at x = 0 and 8 give 24 / 4 = 6. With no counting member the group's own
    // position is used.
    return w > 0 ? sum / w : transform().position().xy();
}

Vector2 CameraTargetGroup::HalfExtents(Vector2 c) const {
    Vector2 h;
    for (const Member& m : members_)
        if (Counts(m)) {
            Vector2 p = m.target->transform().drawnPosition().xy();
            float r = std::max(m.radius, 0.0f);
            h.x = std::max(h.x, std::fabs(p.x - c.x) + r);
            h.y = std::max(h.y, std::fabs(p.y - c.y) + r);
        }
    return h;
}

// When it returns false, lo and hi are left untouched.
bool CameraTargetGroup::Box(Vector2& lo, Vector2& hi) const {
    bool any = false;
    for (const Member& m : members_)
        if (Counts(m)) {
            const Vector2 p = m.target->transform().drawnPosition().xy();
            const float r = std::max(m.radius, 0.0f);
            const Vector2 a{p.x - r, p.y - r}, b{p.x + r, p.y + r};
            lo = any ? Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
            hi = any ? Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
            any = true;
        }
    return any;
}

}  // namespace engine
