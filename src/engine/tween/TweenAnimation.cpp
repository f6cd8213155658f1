/*
 * Turns a component's authored settings into one running tween and ties that tween to the
 * component's enable, disable and destruction. Play and Restart build it through Make when there
 * is none yet, and later calls drive the same handle, so changed settings do not reach it. Make
 * picks a tween by kind, falls back on the registered makers for UI targets, then puts delay,
 * ease, loops and time source on the result. Makers have to be registered before the first play of
 * a kind that needs them.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Copies the settings but neither tween_ nor pausedByDisable_, so a copy makes its own tween on
// its first play instead of sharing a handle with the original. A new setting has to be added to
// this list too, or copies fall back to its default.
TweenAnimation::TweenAnimation(const TweenAnimation& o)
    : Component(o),
      kind(o.kind),
      target(o.target),
      delay(o.delay),
      duration(o.duration),
      ease(o.ease),
      loops(o.loops),
      loopType(o.loopType),
      playOnEnable(o.playOnEnable),
      unscaledTime(o.unscaledTime),
      relative(o.relative),
      endValue(o.endValue),
      endAlpha(o.endAlpha),
      endColor(o.endColor),
      vibrato(o.vibrato),
      elasticity(o.elasticity),
      randomness(o.randomness),
      fadeOut(o.fadeOut),
      snapping(o.snapping) {}

namespace {

// A static inside a function is built on first use, so a maker can register during static
// initialisation whatever order the source files are initialised in.
std::vector<std::pair<TweenAnimation::Kind, TweenAnimation::Maker>>& Makers() {
    static std::vector<std::pair<TweenAnimation::Kind, TweenAnimation::Maker>> makers;
    return makers;
}

}  // namespace

// Appends without replacing, so several makers can serve one kind, and the earliest registered
// gets the first try.
void TweenAnimation::RegisterMaker(Kind kind, Maker make) { Makers().emplace_back(kind, std::move(make)); }

// The target may be another object that outlives this component, and without the kill its tween
// would go on. It stops where it is, with no jump to the end.
TweenAnimation::~TweenAnimation() { tween_.Kill(); }

bool TweenAnimation::Make() {
    GameObject& go = target ? *target : gameObject();
    Transform& t = go.transform();
    // The registered makers of a kind, in order, until one makes it.
    auto made = [&](const char* what) {
        // An empty handle means this maker does not fit the object, so the search goes on. The
        // maker gets the whole component and can read settings that Make does not use, such as
        // snapping.
        for (auto& [k, make] : Makers())
            if (k == kind && (tween_ = make(*this, go)).state()) return true;
        Log::Error("Tween animation on '{}': '{}' has no {}", gameObject().name(), go.name(), what);
        return false;
    };
    // The end point is fixed here, when the tween is made and before its delay: from a scale of 1,
    // an endValue of 0.5 gives 1.5 when relative and 0.5 otherwise. A later Restart keeps that
    // end.
    auto by = [&](Vector3 from) { return relative ? from + endValue : endValue; };
    switch (kind) {
    case Kind::Move: tween_ = Tweens::Move(t, by(t.position()), duration); break;
    case Kind::LocalMove: tween_ = Tweens::MoveLocal(t, by(t.localPosition()), duration); break;
    case Kind::Scale: tween_ = Tweens::Scale(t, by(t.localScale()), duration); break;
    // Does not go through by(): when relative, endValue is itself the turn, and LocalAxisAdd
    // applies it to the current rotation.
    case Kind::Rotate:
        tween_ = Tweens::Rotate(t, endValue, duration, relative ? RotateMode::LocalAxisAdd : RotateMode::Fast);
        break;
    case Kind::Fade:
        // A renderer on the object wins; the makers are asked only when there is none.
        if (Renderer* r = go.GetComponent<Renderer>()) tween_ = Tweens::Fade(*r, endAlpha, duration);
        else made("renderer or UI graphic to fade");
        break;
    case Kind::Color:
        if (Renderer* r = go.GetComponent<Renderer>()) tween_ = Tweens::ColorTo(*r, endColor, duration);
        else made("renderer or UI graphic to colour");
        break;
    case Kind::AnchorPos:
    case Kind::Size:
    case Kind::PunchAnchorPos:
    case Kind::ShakeAnchorPos: made("UI rectangle"); break;
    case Kind::Fill: made("UI image to fill"); break;
    case Kind::PunchPosition: tween_ = Tweens::PunchPosition(t, endValue, duration, vibrato, elasticity); break;
    case Kind::PunchScale: tween_ = Tweens::PunchScale(t, endValue, duration, vibrato, elasticity); break;
    case Kind::PunchRotation: tween_ = Tweens::PunchRotation(t, endValue, duration, vibrato, elasticity); break;
    case Kind::ShakePosition:
        tween_ = Tweens::ShakePosition(t, duration, endValue, vibrato, randomness, fadeOut);
        break;
    case Kind::ShakeScale: tween_ = Tweens::ShakeScale(t, duration, endValue, vibrato, randomness, fadeOut); break;
    case Kind::ShakeRotation:
        tween_ = Tweens::ShakeRotation(t, duration, endValue, vibrato, randomness, fadeOut);
        break;
    }
    // Still empty when no maker fitted, whichever case ran. The next Play or Restart then tries
    // again, and logs again if it fails.
    if (!tween_.state()) return false;
    tween_.SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetUpdate(unscaledTime);
    return true;
}

void TweenAnimation::Play() {
    if (!tween_.state())
        Make();
    else
        tween_.Play();
}

// A newly made tween already starts from the beginning, so only an existing one is restarted, with
// its delay.
void TweenAnimation::Restart() {
    if (!tween_.state())
        Make();
    else
        tween_.Restart();
}

void TweenAnimation::Rewind() { tween_.Rewind(); }
void TweenAnimation::Pause() { tween_.Pause(); }
void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::OnEnable() {
    if (playOnEnable)
        Restart();
    else if (pausedByDisable_)
        tween_.Play();
    // Cleared on both paths, so a pause from an earlier disable cannot resume a tween that a
    // caller has paused since.
    pausedByDisable_ = false;
}

void TweenAnimation::OnDisable() {
    // A tween that is already paused or finished leaves the flag unset, so enabling the component
    // again does not resume it unless playOnEnable restarts it.
    if (!tween_.IsPlaying()) return;
    tween_.Pause();
    pausedByDisable_ = true;
}

}  // namespace engine
