/*
 * Builds tweens of UI values on the general tween functions To, PunchValue and ShakeValue. Simple
 * values go through the two Of helpers, which turn a component's getter and setter into the
 * closures a tween runs on, while punches and shakes use a reader and a writer of the anchored
 * position. The closures hold a Ref to the component rather than a plain reference, and the tween
 * belongs to the component's game object. At static initialisation a second part registers makers,
 * so that an authored TweenAnimation reaches the same functions by its kind.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"

namespace engine::Tweens {

namespace {

// A tween of one value of a component: read when it starts, eased to `to`.
// The component may go before its object does; the tween then does nothing.
template <class C, class V, class Get, class Set>
Tween Of(C& c, V to, float duration, Get get, Set set) {
    // Both closures copy this Ref, so nothing here keeps the plain reference c once the call has
    // returned.
    Ref<C> ref(&c);
    return To(
        c.gameObject(), [ref, get]() { return ref ? get(*ref) : V{}; },
        [ref, set](V v) {
            // The check runs at every step, since the component can be destroyed between two of
            // them.
            if (ref) set(*ref, v);
        },
        to, duration);
}

// The same through the component's getter and setter.
template <class C, class V>
Tween Of(C& c, V to, float duration, V (C::*get)() const, void (C::*set)(V)) {
    // Wraps the member pointers in lambdas and calls the general overload. The getter must be
    // const and return V by value, and the setter must take V by value, or this overload does not
    // match.
    return Of(
        c, to, duration, [get](C& x) { return (x.*get)(); }, [set](C& x, V v) { (x.*set)(v); });
}

// Punches and shakes work on Vector3, so the 2D position travels with z at 0. A component that is
// gone reads as the origin.
std::function<Vector3()> ReadAnchor(RectTransform& rt) {
    Ref<RectTransform> ref(&rt);
    return [ref] {
        Vector2 p = ref ? ref->anchoredPosition() : Vector2{};
        return Vector3{p.x, p.y, 0};
    };
}

// Counterpart of ReadAnchor: z is dropped on the way back, and a component that is gone is left
// alone.
std::function<void(Vector3)> WriteAnchor(RectTransform& rt) {
    Ref<RectTransform> ref(&rt);
    return [ref](Vector3 v) {
        if (ref) ref->SetAnchoredPosition({v.x, v.y});
    };
}

}  // namespace

Tween AnchorPos(RectTransform& rt, Vector2 to, float duration) {
    return Of(rt, to, duration, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

Tween AnchorPosX(RectTransform& rt, float to, float duration) {
    return Of(
        rt, to, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) {
            // The other axis is read again at each step instead of being captured at the start, so
            // an X and a Y tween can run on the same element without undoing each other.
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        });
}

Tween AnchorPosY(RectTransform& rt, float to, float duration) {
    return Of(
        rt, to, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        });
}

Tween SizeDelta(RectTransform& rt, Vector2 to, float duration) {
    return Of(rt, to, duration, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

Tween ColorTo(UIGraphic& g, Color to, float duration) {
    return Of(g, to, duration, &UIGraphic::color, &UIGraphic::SetColor);
}

Tween Fade(UIGraphic& g, float toAlpha, float duration) {
    return Of(g, toAlpha, duration, &UIGraphic::alpha, &UIGraphic::SetAlpha);
}

Tween FillAmount(UIImage& image, float to, float duration) {
    return Of(image, to, duration, &UIImage::fillAmount, &UIImage::SetFillAmount);
}

Tween Fade(CanvasGroup& group, float toAlpha, float duration) {
    return Of(group, toAlpha, duration, &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
}

Tween PunchAnchorPos(RectTransform& rt, Vector2 punch, float duration, int vibrato, float elasticity, bool snapping) {
    // Reader and writer must be a pair for the same element: the offset is worked out from what
    // one reads and applied through the other.
    return PunchValue(rt.gameObject(), ReadAnchor(rt), WriteAnchor(rt), {punch.x, punch.y, 0}, duration, vibrato,
                      elasticity, snapping);
}

Tween ShakeAnchorPos(RectTransform& rt, float duration, Vector2 strength, int vibrato, float randomness, bool snapping,
                     bool fadeOut) {
    return ShakeValue(rt.gameObject(), ReadAnchor(rt), WriteAnchor(rt), duration, {strength.x, strength.y, 0}, vibrato,
                      randomness, snapping, fadeOut);
}

// The authored tween component's UI kinds, and its fades and colours of UI
// graphics and canvas groups.
namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// The constant exists for its initialiser, which registers the makers at static initialisation. A
// maker returns an empty Tween when the object lacks the component it needs.
const bool makers = [] {
    using K = TweenAnimation::Kind;
    using S = const TweenAnimation&;
    TweenAnimation::RegisterMaker(K::AnchorPos, [](S s, GameObject& go) -> Tween {
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) return {};
        // A relative end is added to the position at the moment the maker runs: from (10, 5) with
        // endValue (3, 0, 0) the tween goes to (13, 5).
        return AnchorPos(*rt, s.relative ? rt->anchoredPosition() + XY(s.endValue) : XY(s.endValue), s.duration);
    });
    TweenAnimation::RegisterMaker(K::Size, [](S s, GameObject& go) -> Tween {
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) return {};
        return SizeDelta(*rt, s.relative ? rt->sizeDelta() + XY(s.endValue) : XY(s.endValue), s.duration);
    });
    TweenAnimation::RegisterMaker(K::PunchAnchorPos, [](S s, GameObject& go) -> Tween {
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) return {};
        return PunchAnchorPos(*rt, XY(s.endValue), s.duration, s.vibrato, s.elasticity, s.snapping);
    });
    TweenAnimation::RegisterMaker(K::ShakeAnchorPos, [](S s, GameObject& go) -> Tween {
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) return {};
        // For a shake endValue is the strength on each axis, not a place to go to.
        return ShakeAnchorPos(*rt, s.duration, XY(s.endValue), s.vibrato, s.randomness, s.snapping, s.fadeOut);
    });
    TweenAnimation::RegisterMaker(K::Fill, [](S s, GameObject& go) -> Tween {
        auto* image = go.GetComponent<UIImage>();
        // The target fill is taken from endAlpha, the same field that the Fade maker reads.
        return image ? FillAmount(*image, s.endAlpha, s.duration) : Tween{};
    });
    // A group fades its whole branch, so it goes before the element's own graphic.
    TweenAnimation::RegisterMaker(K::Fade, [](S s, GameObject& go) -> Tween {
        if (auto* group = go.GetComponent<CanvasGroup>()) return Fade(*group, s.endAlpha, s.duration);
        auto* g = go.GetComponent<UIGraphic>();
        return g ? Fade(*g, s.endAlpha, s.duration) : Tween{};
    });
    TweenAnimation::RegisterMaker(K::Color, [](S s, GameObject& go) -> Tween {
        auto* g = go.GetComponent<UIGraphic>();
        return g ? ColorTo(*g, s.endColor, s.duration) : Tween{};
    });
    return true;
}();

}  // namespace

}  // namespace engine::Tweens
