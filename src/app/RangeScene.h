#pragma once
// The parts of "WeaponRange" (content/scenes/test/WeaponRange.json) that are
// the app's own: a room where one armed humanoid fires the first weapons at
// training dummies. Test tooling: the player controller replaces the reader.
// Their fields are in AppFields.cpp.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {
class HumanoidObject;
}

namespace app {

// Reads input player 0 for the humanoid on its object: moves it through its
// control move, keeps the aim marker at the mouse's world point or
// `stickReach` out along the fire stick (put while the stick is idle) and
// makes it the humanoid's target, turns Attack's press, hold and release,
// Switch and Prepair into the humanoid's commands, and Interaction into
// picking up the nearest floor weapon within `lootRadius`.
class RangeReader : public engine::Component {
public:
    engine::Ref<engine::GameObject> marker;
    float stickReach = 4;
    float lootRadius = 1.5f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The weapon nearest the humanoid lying on the floor within lootRadius; null when none.
    engine::GameObject* NearestFloorWeapon() const;

private:
    void PlaceMarker(game::HumanoidObject& h);
};

// The range on the host: arms the humanoid, and brings each training dummy
// back where it stood `reviveDelay` seconds after it dies.
class RangeKeeper : public engine::Component {
public:
    engine::Ref<engine::GameObject> humanoid;
    std::vector<engine::Ref<engine::GameObject>> dummies;
    float reviveDelay = 3;

    void Start() override;
    void Update() override;

private:
    struct Stand {
        engine::Vector3 at;
        float deadFor = 0;
    };
    std::vector<Stand> stands_;
};

}  // namespace app
