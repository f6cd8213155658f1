#pragma once
// Tweens: values that change over a time with an easing curve. Moves,
// turns, scales, fades, colours, jumps, punches, shakes, physics bodies,
// plain values, whole numbers and typed-in text, on scaled game time (they
// stop while the game is paused) or on unscaled time (menus). A tween with a
// target object is killed, without its completion callback, when that object
// is destroyed. The world's TweenService steps them after Update (an
// AfterUpdate hook); the easing curves are tweeny's.
//
//   Tweens::Move(go->transform(), {3, 0, 0}, 0.5f).SetEase(Ease::OutSine).OnComplete([] { ... });
//   Tweens::PunchScale(go->transform(), {0.4f, 0.4f, 0.4f}, 0.1f, 10, 1);
//
// A tween reads its start values when it starts (after its delay); Restart
// puts those values back and plays it again, also after it has completed.
// Sequences chain tweens on one timeline:
//
//   Sequence s = Tweens::NewSequence(go);
//   s.Append(Tweens::Scale(t, 0.8f, 0.08f)).AppendCallback([&] { ShowNextLook(); })
//    .Append(Tweens::Scale(t, 1.2f, 0.08f)).Append(Tweens::Scale(t, 1.0f, 0.08f));
//
// A tween joins a sequence in the frame it is made, before it has run, and
// set up already (its delay and loops place it); from then on the sequence
// drives it, and its own handle only reads it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {

class GameObject;
class Renderer;
class Rigidbody2D;
class TextRenderer;
class Transform;
class World;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased value of progress t in [0, 1] (Back and Elastic leave 0..1 on the way).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

// How a rotation tween reads its angles: Fast turns the shortest way to
// them, FastBeyond360 turns straight from the current angles to them (more
// than a full turn if they say so), LocalAxisAdd turns by them from the
// current rotation.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

struct TweenState;

// A handle to a tween; copies refer to the same tween. Setters are meant for
// the frame the tween is made in.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}

    Tween& SetEase(Ease e);
    // true: unscaled time (runs while the game is paused).
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetDelay(float seconds);
    // loops: -1 forever; each loop runs the whole duration.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);

    // Neither completed nor killed, and its target lives (a paused one is active).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float duration() const;
    float elapsed() const;  // within the current loop, after the delay

    void Pause();
    // Goes on after Pause, or after Rewind.
    void Play();
    // Back to its start values and plays again from the beginning (its delay
    // too unless told otherwise); also after it completed, not after a kill.
    void Restart(bool includeDelay = true);
    // Back to its start values, paused.
    void Rewind();
    // Stops it where it is for good; with complete, jumps to the end and calls back.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    const std::shared_ptr<TweenState>& state() const { return s_; }

protected:
    std::shared_ptr<TweenState> s_;
};

// Tweens and callbacks on one timeline; itself a tween (loops, delay,
// pause, restart, kill), whose ease runs along the whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenState> s) : Tween(std::move(s)) {}

    // After everything so far.
    Sequence& Append(const Tween& t);
    // At the start of the last tween, callback or interval added.
    Sequence& Join(const Tween& t);
    // At a time of the timeline, in seconds.
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

namespace Tweens {
// World position to `to`.
Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveLocal(Transform& t, Vector3 to, float duration);
// A physics body to `to` (world), through Rigidbody2D::MovePosition.
Tween Move(Rigidbody2D& body, Vector2 to, float duration);
Tween Scale(Transform& t, Vector3 to, float duration);
inline Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
// The local rotation's angles (degrees) to `to`, or turned by it.
Tween Rotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
// A jump to `to`: moves there along the ease while rising `jumpPower` units
// above the straight path `numJumps` times.
Tween Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);

// Punches and shakes of the local position, scale or angles, each ending
// exactly where it began. A punch swings towards `punch` and back,
// `vibrato` times, dying away; `elasticity` (0 to 1) is how far it swings
// past the rest on the way back. A shake jumps between points around the
// rest, `vibrato` of them per second, each about `strength` away and turned
// from the last by 180 degrees give or take up to `randomness` degrees;
// with fadeOut the points come ever closer to the rest.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// A punch or shake of any vector value, as the ones above: `read` gives the
// rest when it starts, `write` takes each step's value and the rest itself at
// the end. With snapping every value on the way is rounded to whole numbers
// (pixel-exact UI). The UI's anchored positions use these (engine/ui/UITweens.h).
Tween PunchValue(GameObject& target, std::function<Vector3()> read, std::function<void(Vector3)> write,
                 Vector3 punch, float duration, int vibrato = 10, float elasticity = 1, bool snapping = false);
Tween ShakeValue(GameObject& target, std::function<Vector3()> read, std::function<void(Vector3)> write,
                 float duration, Vector3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                 bool fadeOut = true);

// A tween of anything: `begin` runs when it starts (after its delay) and
// reads the start values, `apply` gets the eased progress and the raw one (1
// at the end) each step. With a target it dies with that object.
Tween Custom(GameObject* target, float duration, std::function<void()> begin,
             std::function<void(float eased, float raw)> apply);
// Between a and b by t, past either end when an ease overshoots.
template <class V>
V LerpOpen(V a, V b, float t) {
    return a + (b - a) * t;
}
inline Color LerpOpen(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A value read by `get` when it starts, eased to `to` through `set`; V is a
// float, a vector or a colour.
template <class V, class Get, class Set>
Tween To(GameObject& target, Get get, Set set, V to, float duration) {
    auto from = std::make_shared<V>();
    return Custom(&target, duration, [=] { *from = get(); },
                  [=](float e, float) { set(LerpOpen(*from, to, e)); });
}

// The renderer's alpha, or its whole tint colour.
Tween Fade(Renderer& r, float toAlpha, float duration);
Tween ColorTo(Renderer& r, Color to, float duration);
// A plain value from `from` to `to`, handed to `setter` each step. With an
// owner, the tween dies with it.
Tween Value(float from, float to, float duration, std::function<void(float)> setter, GameObject* owner = nullptr);
// A whole number counted from `from` to `to` (rounded each step; the last
// step hands `to`).
Tween Count(int from, int to, float duration, std::function<void(int)> setter, GameObject* owner = nullptr);
// Types `text` in over the duration: `setter` gets ever longer beginnings of
// it, counted in visible characters, with rich-text tags (<color=#F00>,
// </size>) kept whole and never counted. It starts from the empty text.
Tween Reveal(std::string text, float duration, std::function<void(const std::string&)> setter,
             GameObject* owner = nullptr);
Tween Reveal(TextRenderer& r, std::string text, float duration);

Sequence NewSequence(GameObject* owner = nullptr);

// Kills the tweens of a target object (its transform, body or renderers);
// with complete, each jumps to its end first.
int Kill(GameObject& target, bool complete = false);
// Pauses and resumes them; the number touched.
int Pause(GameObject& target);
int Resume(GameObject& target);
}  // namespace Tweens

// The tweens of one world (world.Singleton<TweenService>()).
class TweenService {
public:
    explicit TweenService(World& world);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    Tween Add(std::shared_ptr<TweenState> s);
    // Steps every tween by the frame's time; run by the AfterUpdate hook.
    void Update();
    int Kill(GameObject& target, bool complete);
    int SetPaused(GameObject& target, bool paused);
    void KillAll();
    size_t activeCount() const;
    World& world() const { return world_; }
    // Shakes draw from here, never from the world's own source, so that what
    // is shown never changes what the game draws.
    Random& random() { return random_; }

private:
    World& world_;
    uint64_t hook_ = 0;
    Random random_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
