#pragma once
// A hint of the tutorial: shown while a player stands in this object's
// trigger area. It appears on the host, and goes on every peer once a body
// leaves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class TutorialStep : public engine::Component {
public:
    engine::Ref<engine::GameObject> tipUI;  // the hint

    // A body (not a trigger) entered the area: on the host, the hint shows.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // A body left the area: the hint hides.
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace game
