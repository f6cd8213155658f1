#pragma once
// Small components of the layouts: elements flipped back under a flipped
// parent, and elements sized after others. Sizes are in canvas units; the
// sizers write their own element's size along its present anchors.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

// A text under a mirrored parent reads backwards: a frame after it shows
// (when the parent's flip is in place), it mirrors itself back.
class FlipXText : public engine::Component {
public:
    void OnEnable() override;
    // The flip itself, when the element's world scale is negative on x.
    void Flip();
};

// The same for any element: only its scale is turned back.
class FlipXUI : public engine::Component {
public:
    void OnEnable() override;
    void Flip();
};

// Cells of its grid group that divide its own padded size by `size`.
class GridLayoutAutoSize : public engine::Component {
public:
    engine::Vector2Int size{3, 3};
    bool SetX = true;
    bool SetY = true;

    // After the frame's updates, so it sees this frame's final size.
    void LateUpdate() override { Apply(); }
    void Apply();
};

// The largest box of width / height `ratio` that fits its parent.
class AspectRatio : public engine::Component {
public:
    float ratio = 1;

    void LateUpdate() override { Apply(); }
    void Apply();
};

// As wide as its target plus padding (a label's plate follows its text).
class AutoWidth : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    float horizontalPadding = 50;
    float minWidth = 0;  // 0: no minimum

    void Update() override { Apply(); }
    void Apply();
};

// As wide as its targets side by side at the widest one's width, plus padding.
class AutoWidthMulti : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> targets;
    float horizontalPadding = 50;
    float minSize = 0;

    void Update() override { Apply(); }
    void Apply();
};

// As high as its target plus padding.
class AutoHeight : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    float verticalPadding = 50;

    void Update() override { Apply(); }
    void Apply();
};

// Its image takes its look's own size each time it shows.
class AutoImageSetNativeSize : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
