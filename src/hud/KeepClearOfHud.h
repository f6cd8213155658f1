#pragma once
// A world-space panel that stays off the players' HUD plates: after the
// camera has moved each frame, the panel is lifted or lowered by the least
// that takes what it draws off every plate it would cover, and back inside
// the top and bottom edges of the screen. The panel's
// owner places it as before; the shift is undone as soon as the owner moves
// it (or the plate is no longer in the way).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class KeepClearOfHud : public engine::Component {
public:
    // Screen points kept between the panel and a plate.
    float margin = 8;
    // Also kept inside the screen's top and bottom edges.
    bool keepOnScreen = true;

    void LateUpdate() override;
    void OnDisable() override;

    // The box on screen (points, y down) of what the panel draws: its shown
    // children's rectangles; none when nothing shows.
    bool DrawnBox(engine::Rect& out) const;
    // The screen shift (points, y down) that takes `box` off every plate;
    // the plates as screen boxes. Pure: for tests.
    static float ShiftOff(const engine::Rect& box, const std::vector<engine::Rect>& plates, float margin,
                          float screenHeight);

private:
    engine::Vector3 home_{}, placed_{};
    bool shifted_ = false;
};

}  // namespace game
