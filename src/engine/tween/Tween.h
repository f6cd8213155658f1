#pragma once
// Tweens: values that change over a time with an easing curve. Moves,
// scales, fades, colours, jumps and plain values, on scaled game time (they
// stop while the game is paused) or on unscaled time (menus). A tween with a
// target object is killed, without its completion callback, when that object
// is destroyed. The world's TweenService steps them after Update (an
// AfterUpdate hook); the easing curves are tweeny's.
//
//   Tweens::Move(go->transform(), {3, 0, 0}, 0.5f).SetEase(Ease::OutSine).OnComplete([] { ... });

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Renderer;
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

struct TweenState;

// A handle to a running tween; copies refer to the same tween. Setters are
// meant for the frame the tween is made in.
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

    bool IsActive() const;
    float duration() const;
    float elapsed() const;  // within the current loop, after the delay
    // Stops it where it is; with complete, jumps to the end and calls back.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

private:
    std::shared_ptr<TweenState> s_;
};

namespace Tweens {
// World position to `to`.
Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveLocal(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, Vector3 to, float duration);
inline Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
// A jump to `to`: moves there along the ease while rising `jumpPower` units
// above the straight path `numJumps` times.
Tween Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);
// The renderer's alpha, or its whole tint colour.
Tween Fade(Renderer& r, float toAlpha, float duration);
Tween ColorTo(Renderer& r, Color to, float duration);
// A plain value from `from` to `to`, handed to `setter` each step. With an
// owner, the tween dies with it.
Tween Value(float from, float to, float duration, std::function<void(float)> setter, GameObject* owner = nullptr);
// Kills the tweens of a target object (its transform or renderers); with
// complete, each jumps to its end first.
int Kill(GameObject& target, bool complete = false);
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
    void KillAll();
    size_t activeCount() const { return tweens_.size(); }

private:
    World& world_;
    uint64_t hook_ = 0;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
