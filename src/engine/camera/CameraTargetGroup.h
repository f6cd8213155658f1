#pragma once
// A group of targets the camera frames: each a scene object with a weight
// (how much it pulls the centre) and a radius (room kept around it). Targets
// that are gone, inactive or of weight 0 count for nothing. Members are read
// at their drawn positions, so the camera frames what the player sees and
// moves as smoothly as interpolated targets do.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraTargetGroup : public Component {
public:
    struct Member {
        Ref<GameObject> target;
        float weight = 1;
        float radius = 1;
    };

    // Appends a member; the same target may be added twice.
    void AddMember(Transform* target, float weight, float radius);
    // Removes the first member of that target; nothing when absent.
    void RemoveMember(Transform* target);
    int FindMember(const Transform* target) const;
    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>& members() { return members_; }

    // Whether any member counts now.
    bool HasTargets() const;
    // The weighted mean of the counting members' (drawn) positions.
    Vector2 Center() const;
    // Half the width and height of the box around the centre that holds
    // every counting member's circle.
    Vector2 HalfExtents(Vector2 center) const;
    // The box that holds every counting member's circle; false when none counts.
    bool Box(Vector2& lo, Vector2& hi) const;

private:
    std::vector<Member> members_;
};

}  // namespace engine
