#pragma once
// The skip prompt of the opening and the ending: a key press shows it for
// 2 s, and "UICancel" (Escape, B) or a click on it within that time skips.
// Once used it is gone for good.

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class UIText;
}

namespace game {

class SkipTip : public engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;

    engine::Ref<engine::GameObject> tipGameObject;  // carries the HBButton whose click skips
    engine::Ref<engine::GameObject> tipImage;
    engine::Ref<engine::GameObject> tipTextGameObject;
    engine::Ref<engine::UIText> tipText;
    engine::Ref<engine::GameObject> phoneTip;  // the variant shown
    // Game time of the last key press; the most negative float hides the prompt at first.
    float lastTime = std::numeric_limits<float>::lowest();

    engine::Signal<> OnSkip;

    // Creation: the click wired to Skip, the prompt hidden.
    void Awake() override;
    // Shows or hides the prompt from this frame's presses, once input is ready.
    void Update() override;
    // Raises OnSkip, then hides this object for good.
    void Skip();
};

}  // namespace game
