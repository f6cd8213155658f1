#pragma once
// Keeping a skeleton alive while the game's time stands still, and the
// codex's preview settings of a creature's skeleton.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

// Advances the skeleton next to it by real time while the time scale is 0
// (a menu or a pause over a living scene); while time runs the world
// advances it as usual and this does nothing.
class SkeletonUpdater : public engine::Component {
public:
    // Found on the object (or below it) when the component wakes, unless set.
    engine::Ref<engine::SkeletonAnimation> skeleton;
    // The last real-time step applied.
    float delta = 0;
    // Real time since start-up of the last stopped-time frame; 0 while time
    // runs, so each pause starts from its own first frame.
    float lastInterval = 0;

    void Awake() override;
    void Update() override;
};

// How the codex previews the creature of `key`.
struct CreatureCustomSkeleton {
    std::string key;
    std::string customAnimation;
    float customScale = 1;
    std::string customSkin;
    float customYOffset = 0;
};

}  // namespace game
