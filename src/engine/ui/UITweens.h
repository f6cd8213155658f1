#pragma once
// Tweens of UI elements: anchored positions, sizes, graphic colours, image
// fills and canvas group alphas, and punches and shakes of anchored
// positions. They are tweens of engine/tween/Tween.h like any other (ease,
// delay, loops, unscaled time, Kill/Pause/Resume by the element's object);
// punches and shakes are its one implementation, run on the anchored
// position. A punch of scale is the transform's (Tweens::PunchScale).
//
//   Tweens::AnchorPosX(button, onX, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
//   Tweens::ShakeAnchorPos(panel, 0.05f, 10, 10, 90).SetUpdate(true);
//   Tweens::Fade(group, 0, 0.3f);

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class UIGraphic;
class UIImage;

namespace Tweens {
// The anchored position, or one axis of it, to `to` (canvas units).
Tween AnchorPos(RectTransform& rt, Vector2 to, float duration);
Tween AnchorPosX(RectTransform& rt, float to, float duration);
Tween AnchorPosY(RectTransform& rt, float to, float duration);
// The size delta to `to` (the size itself where the anchors meet).
Tween SizeDelta(RectTransform& rt, Vector2 to, float duration);
// An image's or text's whole colour, or its alpha.
Tween ColorTo(UIGraphic& g, Color to, float duration);
Tween Fade(UIGraphic& g, float toAlpha, float duration);
// An image's fill amount (clamped 0 to 1 by the image).
Tween FillAmount(UIImage& image, float to, float duration);
// A canvas group's alpha.
Tween Fade(CanvasGroup& group, float toAlpha, float duration);

// Punches and shakes of the anchored position, ending exactly where it was
// when they started; the parameters are those of Tweens::PunchPosition and
// Tweens::ShakePosition. With snapping the position on the way is rounded to
// whole canvas units.
Tween PunchAnchorPos(RectTransform& rt, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1,
                     bool snapping = false);
Tween ShakeAnchorPos(RectTransform& rt, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                     bool snapping = false, bool fadeOut = true);
inline Tween ShakeAnchorPos(RectTransform& rt, float duration, float strength, int vibrato = 10, float randomness = 90,
                            bool snapping = false, bool fadeOut = true) {
    return ShakeAnchorPos(rt, duration, Vector2{strength, strength}, vibrato, randomness, snapping, fadeOut);
}
}  // namespace Tweens

}  // namespace engine
