#pragma once
// An area of the tutorial that tells when every player stands in it: the
// start area, each room's entry and room 2's goal.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
}

namespace game {

class BeginnersGuideRoomTrigger : public engine::Component {
public:
    // At most this many bodies in the area are looked at.
    static constexpr int kMaxResults = 5;

    engine::Ref<engine::Collider2D> area;  // its own collider, taken on start

    void Start() override;

    // Whether the bodies of all player creatures stand in the area (on the
    // layers the trigger's own layer touches); false with no players. Only
    // bodies count, and only players' bodies: a shot or an enemy passing
    // through neither takes a player's place nor stands in for one.
    bool IsReady() const;
};

}  // namespace game
