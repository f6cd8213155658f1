#pragma once
// The hub's way out: on the host, the first player's creature that stands
// in the area arms the start of the run. It fires once for its life.

#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

namespace game {

class StartGameTrigger : public engine::Component {
public:
    bool isBossRush = false;  // set in the scene
    bool hadTrigger = false;

    // Each physics step a collider stays in the area.
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace game
