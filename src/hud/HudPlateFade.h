#pragma once
// A HUD plate that steps aside for the fight: while a living creature (a
// monster or a player) stands under it on screen, the plate's canvas group
// fades to `hiddenAlpha`; it comes back once nothing is under it. The fade
// runs on unscaled time, so a paused game keeps what it shows.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class HudPlateFade : public engine::Component {
public:
    float hiddenAlpha = 0.3f;  // the plate's alpha while something is under it
    float fadeSeconds = 0.2f;  // from shown to faded, or back
    float margin = 32;         // screen points around the plate that count as under it

    void Awake() override;
    void LateUpdate() override;

    // True when some screen point lies inside `plate` grown by `margin`. Pure: for tests.
    static bool AnyUnder(const engine::Rect& plate, const std::vector<engine::Vector2>& points, float margin);

private:
    engine::CanvasGroup* Group();
};

}  // namespace game
