#pragma once
// An authored tween on an object: what it tweens, on which object, its
// delay, duration, ease and loops. It plays each time it is enabled
// (playOnEnable) or when called; Restart replays it from the values it read
// when it first started. Disabling pauses it. The settings are read when the
// tween is first made (its first play), so set them before it is enabled.
//
// The UI kinds (anchored positions, sizes; fades and colours of UI graphics
// and canvas groups) are made by the UI library, which links this one and
// registers its makers (RegisterMaker) at start-up.

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    enum class Kind {
        Move,           // world position to endValue
        LocalMove,      // local position to endValue
        Scale,          // local scale to endValue
        Rotate,         // local angles to endValue (degrees, the shortest way), or by it when relative
        Fade,           // the target's renderer alpha to endAlpha
        Color,          // the target's renderer colour to endColor
        PunchPosition,  // punches by endValue
        PunchScale,
        PunchRotation,
        ShakePosition,  // shakes with the strength endValue
        ShakeScale,
        ShakeRotation,
        AnchorPos,       // a UI element's anchored position to endValue (x, y), or by it when relative
        Size,            // its size delta to endValue (x, y), or by it when relative
        PunchAnchorPos,  // punches its anchored position by endValue (x, y)
        ShakeAnchorPos,  // shakes it with the strength endValue (x, y)
        Fill,            // a UI image's fill amount to endAlpha
    };

    // Makes the tween of a kind that another library knows, on `target`;
    // none (an empty Tween) when the target lacks its component. Fade and
    // Color makers serve targets without a renderer.
    using Maker = std::function<Tween(const TweenAnimation& settings, GameObject& target)>;
    static void RegisterMaker(Kind kind, Maker make);

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& o);
    ~TweenAnimation() override;

    Kind kind = Kind::Scale;
    Ref<GameObject> target;  // none: this object
    float delay = 0;
    float duration = 1;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    bool playOnEnable = true;
    bool unscaledTime = false;
    bool relative = false;  // moves, scales and turns by endValue from where they start
    Vector3 endValue;
    float endAlpha = 0;
    engine::Color endColor = engine::Color::white();
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    bool snapping = false;  // anchored punches and shakes: whole canvas units on the way

    // Plays it (made on the first call) or goes on after a pause.
    void Play();
    void Restart();
    void Rewind();
    void Pause();
    void Complete();
    const Tween& tween() const { return tween_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Make();
    Tween tween_;
    bool pausedByDisable_ = false;
};

}  // namespace engine
