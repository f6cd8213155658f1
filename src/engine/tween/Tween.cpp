/*
 * Moves values over time. The functions in Tweens make a TweenState with a begin function that
 * reads the start value and an apply function that writes the value for a progress, and put it in
 * the world's TweenService. After each update the service seeks every running tween forward by the
 * frame's time; Seek works out loop and progress, draws, and calls onComplete at the end. A
 * sequence is itself a TweenState whose drawing seeks its children, so they leave the service when
 * they join. Tween and Sequence are handles that share the state, and delays, loops and children
 * should be set before it runs.
 */
#include "engine/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"

namespace engine {

namespace {

// The easing functions are called directly: a tweeny tween keeps its time
// in 16-bit steps, which would round every tween's progress to 1/65535.
float Eased(Ease e, float p) {
    using E = tweeny::easing;
    // The back and elastic curves leave the range 0 to 1 on their way, so an apply function must
    // cope with progress below 0 or above 1.
    switch (e) {
    case Ease::Linear: return E::linear.run(p, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(p, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(p, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(p, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(p, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(p, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(p, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(p, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(p, 0.0f, 1.0f);
    case Ease::InQuart: return E::quarticIn.run(p, 0.0f, 1.0f);
    case Ease::OutQuart: return E::quarticOut.run(p, 0.0f, 1.0f);
    case Ease::InOutQuart: return E::quarticInOut.run(p, 0.0f, 1.0f);
    case Ease::InQuint: return E::quinticIn.run(p, 0.0f, 1.0f);
    case Ease::OutQuint: return E::quinticOut.run(p, 0.0f, 1.0f);
    case Ease::InOutQuint: return E::quinticInOut.run(p, 0.0f, 1.0f);
    case Ease::InExpo: return E::exponentialIn.run(p, 0.0f, 1.0f);
    case Ease::OutExpo: return E::exponentialOut.run(p, 0.0f, 1.0f);
    case Ease::InOutExpo: return E::exponentialInOut.run(p, 0.0f, 1.0f);
    case Ease::InCirc: return E::circularIn.run(p, 0.0f, 1.0f);
    case Ease::OutCirc: return E::circularOut.run(p, 0.0f, 1.0f);
    case Ease::InOutCirc: return E::circularInOut.run(p, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(p, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(p, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(p, 0.0f, 1.0f);
    case Ease::InElastic: return E::elasticIn.run(p, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(p, 0.0f, 1.0f);
    case Ease::InOutElastic: return E::elasticInOut.run(p, 0.0f, 1.0f);
    case Ease::InBounce: return E::bounceIn.run(p, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(p, 0.0f, 1.0f);
    case Ease::InOutBounce: return E::bounceInOut.run(p, 0.0f, 1.0f);
    }
    return p;
}

// Infinity lets Seek clamp and compare without a special case: the play head is always before the
// end, so a tween that loops forever never completes there.
constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace

float Evaluate(Ease ease, float t) {
    // Every curve starts at 0 and ends at 1 exactly, so that a tween ends on its value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return Eased(ease, t);
}

// One tween's timeline. Its play head `position` counts seconds from the
// start, the delay included; Seek moves it and draws the tween there.
struct TweenState {
    virtual ~TweenState() = default;

    World* world = nullptr;
    Ref<GameObject> target;
    // Tells a tween made without a target from one whose target has gone, as the reference is
    // empty in both cases.
    bool hasTarget = false;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;

    double position = 0;
    int drawnLoop = 0;     // the loop last drawn
    bool started = false;  // begin ran: the start values are read
    bool completed = false;
    bool killed = false;
    bool paused = false;
    // Clearing this is enough to take a tween out: the service skips it and drops it from the list
    // at its next step.
    bool inService = false;     // stepped by the service (not by a sequence)
    bool inSequence = false;    // driven by a sequence
    // Runs once, when the play head first gets past the delay. Rewinding does not clear `started`,
    // so a restart or a further loop uses the same start values.
    std::function<void()> begin;                 // reads the start values
    std::function<void(float, float)> apply;     // eased and raw progress
    std::function<void()> onComplete;

    bool TargetGone() const { return hasTarget && !target; }
    bool Live() const { return !killed && !TargetGone(); }
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5.
    double Total() const { return loops < 0 ? kForever : delay + double(duration) * loops; }
    float EasedAt(float p) const { return Evaluate(ease, p); }

    // Draws progress p (0 to 1) of loop `loop`.
    void DrawLoop(int loop, float p) {
        // Mirrored before the ease, so the way back retraces the way out: a quarter into loop 1
        // draws the same as three quarters into loop 0. With 2 loops the tween ends on its start
        // value.
        if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
        Draw(EasedAt(p), p);
    }
    virtual void Draw(float eased, float raw) {
        if (apply) apply(eased, raw);
    }
    // A restarting loop begins: a sequence puts its tweens back.
    virtual void LoopRestarted() {}

    void Start() {
        if (started) return;
        started = true;
        if (begin) begin();
    }

    // The one way the play head runs, for the service and for sequences alike. It may jump any
    // distance in either direction; a killed tween or one whose target is gone is left alone.
    void Seek(double to) {
        if (!Live()) return;
        to = std::clamp(to, 0.0, Total());
        // Standing at the end without being completed must still go on: a callback has a total of
        // 0, so its play head is at the end from the beginning, yet it has to complete once.
        if (started && to == position && (completed || to < Total())) return;  // nothing moves
        double from = position;
        position = to;
        if (to < delay) {
            // A tween that has not begun draws nothing during its delay, so its target stays free
            // for others until then.
            if (started) DrawLoop(0, 0);  // wound back before its start
            drawnLoop = 0;
            completed = false;
            return;
        }
        Start();
        double local = to - delay;
        int loop = 0;
        float p = 1;
        if (duration > 0) {
            double n = std::floor(local / duration);
            // Capped before the conversion, since a tween that loops forever may count more loops
            // than an int holds; the progress below uses the uncapped number.
            loop = int(std::min(n, double(std::numeric_limits<int>::max() / 2)));
            p = float((local - n * duration) / duration);
            // The exact end belongs to the last loop, not to the start of another: duration 2, 3
            // loops and a local time of 6 give n = 3 and p = 0, turned here into loop 2 at p = 1.
            if (loops >= 0 && loop >= loops) {
                loop = loops - 1;
                p = 1;
            }
        } else {
            // Without a duration the tween goes straight to the end of its last loop (loop 0 when
            // it loops forever), with p still 1.
            loop = std::max(loops, 1) - 1;
        }
        // One step from loop 0 into loop 3 draws the end of loop 0 and then the place in loop 3;
        // the loops in between are not drawn.
        if (loop > drawnLoop && from >= delay) {
            // The loop it was in ends first, so that what ends with it happens.
            DrawLoop(drawnLoop, 1);
            if (loopType == LoopType::Restart) LoopRestarted();
        }
        drawnLoop = loop;
        DrawLoop(loop, p);
        if (to < Total()) {
            // Wound back from its end, the tween can complete again and will call onComplete
            // again.
            completed = false;
        } else if (!completed) {
            // Set before the callback, so that a Kill with completion from inside it does not
            // complete the tween a second time.
            completed = true;
            if (onComplete) onComplete();
        }
    }

    // Back to the start values, the play head at 0.
    virtual void Rewind() {
        // Goes through the normal drawing, so for a tween that has not begun there is nothing to
        // put back. Paused and killed stay as they are.
        if (started) DrawLoop(0, 0);
        position = 0;
        drawnLoop = 0;
        completed = false;
    }

    // Jumps to the end and calls onComplete; a tween already completed or no longer live is left
    // as it is. The start values are read first if they have not been, so a tween finished during
    // its delay also lands on its end value.
    void Finish() {
        if (!Live() || completed) return;
        if (loops >= 0) {
            Seek(Total());
            return;
        }
        // Forever: to the end of the loop it is in.
        Start();
        DrawLoop(drawnLoop, 1);
        completed = true;
        if (onComplete) onComplete();
    }
};

namespace {

// Tweens and callbacks placed on a timeline.
struct SequenceState : TweenState {
    struct Item {
        std::shared_ptr<TweenState> tween;
        // Start on the sequence's timeline in seconds; the child's own delay counts from here.
        double at = 0;
    };
    std::vector<Item> items;
    double lastStart = 0;  // where the last tween, callback or interval went
    // Compared with the new time to tell whether the timeline runs forward or back.
    double drawnTime = 0;  // timeline time last drawn

    // The child tweens are placed by timeline time, so an ease set on the sequence bends the speed
    // of everything in it.
    void Draw(float eased, float) override {
        double t = double(eased) * duration;
        if (t >= drawnTime) {
            // Halts at every start and end on the way, so that what starts,
            // ends and calls back within one long step keeps its order.
            std::vector<double> stops;
            // For a first tween over 0 to 1 and a second over 1 to 2, a step from 0.8 to 2.5 halts
            // at 1, 1 and 2: the first one ends before the second gets anywhere. The doubled halt
            // changes nothing, because Seek returns when the time is the same.
            for (const Item& i : items)
                for (double s : {i.at, i.at + i.tween->Total()})
                    if (s > drawnTime && s < t) stops.push_back(s);
            std::sort(stops.begin(), stops.end());
            for (double s : stops) Forward(s);
            Forward(t);
        } else {
            // Last placed first, so that where two tweens write the same value, the earlier placed
            // one has the last word.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                // Before its own start a child is put back whole, which also lets a callback fire
                // again when the timeline next passes it.
                if (t < it->at) it->tween->Rewind();
                else it->tween->Seek(t - it->at);
            }
        }
        drawnTime = t;
    }
    void Forward(double t) {
        // Goes in the order of placing, not of time. Children long past their end are sought too:
        // Seek clamps the time and returns for those that have completed.
        for (Item& i : items)
            if (t >= i.at) i.tween->Seek(t - i.at);
    }
    void LoopRestarted() override {
        // Clears the completed mark of every child, without which tweens and callbacks would play
        // in the first loop only.
        for (auto it = items.rbegin(); it != items.rend(); ++it) it->tween->Rewind();
        drawnTime = 0;
    }
    void Rewind() override {
        TweenState::Rewind();
        // Drawing time 0 leaves a completed callback at 0 marked as completed, so every child is
        // rewound as well.
        LoopRestarted();
    }
};

}  // namespace

Tween& Tween::SetEase(Ease e) {
    // The setters do nothing on an empty handle, such as one made without a world, so a chain of
    // calls needs no check in between.
    if (s_) s_->ease = e;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (s_) s_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // For a child of a sequence, set this and the loops before it joins: its length is read once,
    // when it is placed.
    if (s_) s_->delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) {
        // Any negative count means forever, and 0 counts as 1.
        s_->loops = loops < 0 ? -1 : std::max(loops, 1);
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
// A paused tween still counts as active.
bool Tween::IsActive() const { return s_ && s_->Live() && !s_->completed; }
bool Tween::IsPlaying() const { return IsActive() && !s_->paused; }
bool Tween::IsComplete() const { return s_ && s_->completed; }
float Tween::duration() const { return s_ ? s_->duration : 0; }
// Time inside the current loop, without the delay: delay 1, duration 2 and a play head at 4.5 give
// 1.5.
float Tween::elapsed() const {
    if (!s_ || s_->position < s_->delay) return 0;
    double local = s_->position - s_->delay;
    if (s_->duration <= 0) return 0;
    // At the end of the last loop the remainder would be 0; the full duration is given instead.
    if (s_->loops >= 0 && local >= double(s_->duration) * s_->loops) return s_->duration;
    return float(std::fmod(local, double(s_->duration)));
}

void Tween::Pause() {
    // Only the service looks at this flag; a sequence moves its children regardless of it.
    if (s_) s_->paused = true;
}

void Tween::Play() {
    if (s_) s_->paused = false;
}

void Tween::Restart(bool includeDelay) {
    if (!s_ || !s_->Live() || s_->inSequence) return;
    s_->Rewind();
    // Placing the play head at the end of the delay makes the next step begin the first loop.
    if (!includeDelay) s_->position = s_->delay;
    s_->paused = false;
    // The service drops completed tweens, so one that is played again has to be put back.
    if (!s_->inService && s_->world) s_->world->Singleton<TweenService>().Add(s_);
}

void Tween::Rewind() {
    if (!s_ || !s_->Live() || s_->inSequence) return;
    s_->Rewind();
    s_->paused = true;
    // Added although paused, so that Play has only the flag to clear.
    if (!s_->inService && s_->world) s_->world->Singleton<TweenService>().Add(s_);
}

void Tween::Kill(bool complete) {
    if (!s_) return;
    // Must come before the mark below, as Finish does nothing for a killed tween.
    if (complete) s_->Finish();
    s_->killed = true;
}

// --- sequences ---------------------------------------------------------------

namespace {

// Null for an empty handle or a plain tween, and the sequence calls then do nothing.
SequenceState* AsSequence(const std::shared_ptr<TweenState>& s) { return dynamic_cast<SequenceState*>(s.get()); }

// Hands a child over from the service to the sequence. A refused child is left unchanged and keeps
// running by itself.
bool Place(const std::shared_ptr<TweenState>& seq, const Tween& t, double at) {
    SequenceState* q = AsSequence(seq);
    const auto& child = t.state();
    if (!q || !child) return false;
    // The play head is checked too, because a tween still in its delay has moved without having
    // started.
    if (child == seq || child->inSequence || child->started || child->position > 0) {
        Log::Error("A tween joins a sequence before it runs, and only one sequence");
        return false;
    }
    if (child->loops < 0) {
        Log::Error("A tween that loops forever cannot be part of a sequence; it runs once there");
        // An endless child would make the duration of the sequence infinite.
        child->loops = 1;
    }
    child->inSequence = true;
    child->inService = false;  // the service drops it at its next step
    q->items.push_back({child, at});
    q->lastStart = at;
    // The duration reaches to the furthest end and never shrinks: after a child of 1 second,
    // another of 2 seconds inserted at 0.5 makes it 2.5.
    q->duration = std::max(q->duration, float(at + child->Total()));
    return true;
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    // Starts after everything placed so far, even where the last placed child ends earlier than
    // another.
    if (SequenceState* q = AsSequence(s_)) Place(s_, t, q->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (SequenceState* q = AsSequence(s_)) Place(s_, t, q->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
    Place(s_, t, std::max(at, 0.0f));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceState* q = AsSequence(s_)) {
        // A Join after an interval starts with the interval: with a duration of 2, an interval of
        // 1 puts Join at 2 and the next Append at 3.
        q->lastStart = q->duration;
        q->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceState* q = AsSequence(s_)) return InsertCallback(q->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!AsSequence(s_)) return *this;
    // A callback is a tween of no length whose completion is the function, so ordering, rewinding
    // and looping work as for any child. It also moves the place where a following Join starts.
    auto call = std::make_shared<TweenState>();
    call->world = s_->world;
    call->onComplete = std::move(fn);
    Place(s_, Tween(call), std::max(at, 0.0f));
    return *this;
}

// --- the service ---------------------------------------------------------------

TweenService::TweenService(World& world) : world_(world), random_(world.random().seed() ^ 0xC2B2AE3D27D4EB4Full) {
    hook_ = world_.AddHook(FramePhase::AfterUpdate, [this] { Update(); });
}

// The hook holds a pointer to this service, so it must not outlive it.
TweenService::~TweenService() { world_.RemoveHook(FramePhase::AfterUpdate, hook_); }

// For a tween already in service this only returns another handle to it.
Tween TweenService::Add(std::shared_ptr<TweenState> s) {
    if (!s->inService) {
        s->inService = true;
        tweens_.push_back(s);
    }
    return Tween(std::move(s));
}

void TweenService::Update() {
    const TimeState& time = world_.time();
    // Tweens made by callbacks during this step start on the next one.
    std::vector<std::shared_ptr<TweenState>> now = tweens_;
    for (auto& s : now) {
        // A callback earlier in this same step may have taken the tween out, by placing it in a
        // sequence or through KillAll.
        if (!s->inService) continue;
        if (!s->Live() || s->completed) {
            s->inService = false;
            continue;
        }
        if (s->paused) continue;
        s->Seek(s->position + (s->unscaled ? time.unscaledDeltaTime : time.deltaTime));
        // A callback that restarted its own tween has cleared the completed mark, so the tween
        // stays in service.
        if (s->completed || !s->Live()) s->inService = false;
    }
    // Works on the real list and not the copy, so tweens added by callbacks during the step are
    // kept.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->inService; }),
                  tweens_.end());
}

// Counts paused tweens as well. A sequence counts as one, since its children are not in service.
size_t TweenService::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const auto& s) { return s->inService && s->Live() && !s->completed; }));
}

// Returns how many were ended. Children of a sequence are not found through their own target; the
// sequence is, when this object is its owner.
int TweenService::Kill(GameObject& target, bool complete) {
    int n = 0;
    const auto matches = [&target](const std::shared_ptr<TweenState>& s) {
        return s->inService && s->Live() && s->hasTarget && s->target.get() == &target;
    };
    // Most objects asked about (every shot as it ends) have no tween: the
    // list is copied only when a finished tween's callbacks may change it.
    if (!complete || std::none_of(tweens_.begin(), tweens_.end(), matches)) {
        for (auto& s : tweens_)
            if (matches(s)) {
                s->killed = true;
                ++n;
            }
        return n;
    }
    std::vector<std::shared_ptr<TweenState>> now = tweens_;
    // The conditions are tested again for each one, because the completion callback of an earlier
    // tween may have ended or removed a later one.
    for (auto& s : now)
        if (s->inService && s->Live() && s->hasTarget && s->target.get() == &target) {
            if (complete) s->Finish();
            s->killed = true;
            ++n;
        }
    return n;
}

int TweenService::SetPaused(GameObject& target, bool paused) {
    int n = 0;
    for (auto& s : tweens_)
        if (s->inService && s->Live() && s->hasTarget && s->target.get() == &target) {
            s->paused = paused;
            ++n;
        }
    return n;
}

void TweenService::KillAll() {
    for (auto& s : tweens_) {
        s->killed = true;
        // A step under way runs over its own copy of the list and skips these by this flag. No
        // onComplete is called.
        s->inService = false;
    }
    tweens_.clear();
}

// --- the kinds of tween ------------------------------------------------------

namespace Tweens {
namespace {

template <class S = TweenState>
std::shared_ptr<S> NewState(GameObject* target, float duration) {
    // A tween with a target belongs to that object's world; without one it needs a current world,
    // and the caller gets null if there is none.
    World* w = target ? &target->world() : World::Current();
    if (!w) {
        Log::Error("A tween needs a current world");
        return nullptr;
    }
    auto s = std::make_shared<S>();
    s->world = w;
    if (target) {
        s->target = MakeRef(target);
        s->hasTarget = true;
    }
    s->duration = std::max(duration, 0.0f);
    return s;
}

Tween Make(GameObject* target, float duration, std::function<void()> begin, std::function<void(float, float)> apply) {
    auto s = NewState(target, duration);
    if (!s) return {};
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    // In service from here on, so the tween plays by itself. Delay, ease and loops chained onto
    // the returned handle still count, because nothing moves before the service's next step.
    return s->world->Singleton<TweenService>().Add(std::move(s));
}

// Where a punch stands at progress t: it swings `vibrato` half-waves,
// shrinking to nothing at the end; the half-waves back past the rest are
// cut by the elasticity.
float PunchAt(float t, int vibrato, float elasticity) {
    if (t >= 1) return 0;
    // With vibrato 3, elasticity 0.5 and t = 0.5 the wave is sin(1.5 pi) = -1, cut to -0.5 and
    // faded to -0.25.
    float wave = std::sin(Mathf::PI * float(std::max(vibrato, 1)) * t);
    if (wave < 0) wave *= Mathf::Clamp01(elasticity);
    return wave * (1 - Mathf::Clamp01(t));
}

// The points a shake jumps between, ending on the rest (zero).
std::vector<Vector3> ShakePoints(Random& rnd, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    // Here vibrato is a rate per second, unlike for a punch: 10 over half a second gives 5 points,
    // plus the rest at the end.
    int n = std::max(int(std::lround(float(std::max(vibrato, 1)) * duration)), 1);
    float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> points;
    float angle = rnd.Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        // Half a turn each time throws the next point to the other side. A randomness of 0 keeps
        // the shake on one line; at 180 any direction may follow.
        if (i > 0) angle += 180 + rnd.Range(-spread, spread);
        // Five points get the strengths 1, 0.8, 0.6, 0.4 and 0.2.
        float fade = fadeOut ? float(n - i) / float(n) : 1.0f;
        float c = std::cos(angle * Mathf::Deg2Rad), s = std::sin(angle * Mathf::Deg2Rad);
        points.push_back(Vector3{c * strength.x, s * strength.y, c * strength.z} * fade);
    }
    points.push_back(Vector3::zero());
    return points;
}

Vector3 ShakeAt(const std::vector<Vector3>& points, float t) {
    if (points.empty() || t >= 1) return Vector3::zero();
    // From the rest to the first point, then from point to point.
    float f = Mathf::Clamp01(t) * float(points.size());
    // With 6 points, t = 0.25 gives f = 1.5: halfway from the first point to the second. The limit
    // keeps the index valid should rounding bring f up to the size.
    size_t i = std::min(size_t(f), points.size() - 1);
    Vector3 a = i == 0 ? Vector3::zero() : points[i - 1];
    return LerpOpen(a, points[i], f - float(i));
}

enum class Channel { Position, Scale, Rotation };

// A punch or shake of a transform channel around its value at the start.
Tween Wobble(Transform& t, Channel ch, float duration, std::function<Vector3(float)> offset) {
    struct Rest {
        Vector3 position, scale;
        Quaternion rotation;
    };
    // Shared, because begin and apply are separate functions and apply must see what begin has
    // stored.
    auto rest = std::make_shared<Rest>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration,
                [=] { *rest = {tr->localPosition(), tr->localScale(), tr->localRotation()}; },
                [=](float e, float raw) {
                    // Ends exactly on the stored rest, whatever the offset function gives, so
                    // repeated punches leave no drift.
                    Vector3 o = raw >= 1 ? Vector3::zero() : offset(e);
                    switch (ch) {
                    case Channel::Position: tr->SetLocalPosition(rest->position + o); break;
                    case Channel::Scale: tr->SetLocalScale(rest->scale + o); break;
                    case Channel::Rotation:
                        // Multiplied on the right, so the offset turns about the object's own
                        // axes.
                        tr->SetLocalRotation(raw >= 1 ? rest->rotation : rest->rotation * Quaternion::Euler(o));
                        break;
                    }
                });
}

// The same around a value that `read` gives when it starts.
Tween Wobble(GameObject& target, std::function<Vector3()> read, std::function<void(Vector3)> write, bool snapping,
             float duration, std::function<Vector3(float)> offset) {
    auto rest = std::make_shared<Vector3>();
    return Make(&target, duration, [=] { *rest = read(); },
                [=](float e, float raw) {
                    if (raw >= 1) {
                        // The rest goes back as it was read, not rounded, even with snapping on.
                        write(*rest);
                        return;
                    }
                    Vector3 v = *rest + offset(e);
                    if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                    write(v);
                });
}

std::function<Vector3(float)> PunchOffset(Vector3 punch, int vibrato, float elasticity) {
    return [=](float e) { return punch * PunchAt(e, vibrato, elasticity); };
}

// The points are drawn once, when the shake is made; a restart shakes the same way.
std::function<Vector3(float)> ShakeOffset(World& world, float duration, Vector3 strength, int vibrato,
                                          float randomness, bool fadeOut) {
    auto points = std::make_shared<const std::vector<Vector3>>(
        ShakePoints(world.Singleton<TweenService>().random(), duration, strength, vibrato, randomness, fadeOut));
    // The function shares the points, so copies of it do not copy the list.
    return [=](float e) { return ShakeAt(*points, e); };
}

Tween Punch(Transform& t, Channel ch, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Wobble(t, ch, duration, PunchOffset(punch, vibrato, elasticity));
}

Tween Shake(Transform& t, Channel ch, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Wobble(t, ch, duration,
                  ShakeOffset(t.gameObject().world(), duration, strength, vibrato, randomness, fadeOut));
}

}  // namespace

Tween Move(Transform& t, Vector3 to, float duration) {
    // Filled when the tween starts and not here, so a delayed or appended move leaves from where
    // the object stands by then.
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->position(); },
                [=](float e, float) { tr->SetPosition(LerpOpen(*from, to, e)); });
}

Tween MoveLocal(Transform& t, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->localPosition(); },
                [=](float e, float) { tr->SetLocalPosition(LerpOpen(*from, to, e)); });
}

Tween Move(Rigidbody2D& body, Vector2 to, float duration) {
    auto from = std::make_shared<Vector2>();
    // The service watches only the object; this reference covers a body that is removed while its
    // object lives on.
    Ref<Rigidbody2D> ref(&body);
    return Make(&body.gameObject(), duration, [=] { if (ref) *from = ref->position(); },
                [=](float e, float) {
                    if (ref) ref->MovePosition(*from + (to - *from) * e);
                });
}

Tween Scale(Transform& t, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->localScale(); },
                [=](float e, float) { tr->SetLocalScale(LerpOpen(*from, to, e)); });
}

Tween Rotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    struct Start {
        Vector3 angles, turn;
        Quaternion rotation;
    };
    auto start = std::make_shared<Start>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration,
                [=] {
                    start->rotation = tr->localRotation();
                    start->angles = tr->localEulerAngles();
                    Vector3 a = start->angles;
                    // From 350 to 10 degrees, Fast turns +20 and FastBeyond360 turns -340, so only
                    // the latter can make full turns, as from 0 to 720. In the remaining mode `to`
                    // is itself the turn to add.
                    if (mode == RotateMode::Fast)
                        start->turn = {Mathf::DeltaAngle(a.x, to.x), Mathf::DeltaAngle(a.y, to.y),
                                       Mathf::DeltaAngle(a.z, to.z)};
                    else if (mode == RotateMode::FastBeyond360)
                        start->turn = to - a;
                    else
                        start->turn = to;
                },
                [=](float e, float) {
                    // Built from the start rotation each time and not added to the last drawn one,
                    // so no error piles up over the frames.
                    if (mode == RotateMode::LocalAxisAdd)
                        tr->SetLocalRotation(start->rotation * Quaternion::Euler(start->turn * e));
                    else
                        tr->SetLocalEulerAngles(start->angles + start->turn * e);
                });
}

Tween Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    int jumps = std::max(numJumps, 1);
    return Make(&t.gameObject(), duration, [=] { *from = tr->position(); },
                [=](float e, float raw) {
                    // The path follows the ease; the hops follow time, so each lands where it should.
                    Vector3 p = LerpOpen(*from, to, e);
                    // Two jumps peak at raw 0.25 and 0.75 and touch the path at 0.5, each hop
                    // rising by the full jumpPower. At the end the hop is left out, so the object
                    // lands exactly on `to`.
                    if (raw < 1) p.y += jumpPower * std::fabs(std::sin(Mathf::PI * float(jumps) * raw));
                    tr->SetPosition(p);
                });
}

Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Position, punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Rotation, punch, duration, vibrato, elasticity);
}
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}

Tween PunchValue(GameObject& target, std::function<Vector3()> read, std::function<void(Vector3)> write,
                 Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    return Wobble(target, std::move(read), std::move(write), snapping, duration,
                  PunchOffset(punch, vibrato, elasticity));
}

Tween ShakeValue(GameObject& target, std::function<Vector3()> read, std::function<void(Vector3)> write,
                 float duration, Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Wobble(target, std::move(read), std::move(write), snapping, duration,
                  ShakeOffset(target.world(), duration, strength, vibrato, randomness, fadeOut));
}

Tween Custom(GameObject* target, float duration, std::function<void()> begin,
             std::function<void(float, float)> apply) {
    return Make(target, duration, std::move(begin), std::move(apply));
}

Tween Fade(Renderer& r, float toAlpha, float duration) {
    auto from = std::make_shared<float>();
    Ref<Renderer> ref(&r);
    return Make(&r.gameObject(), duration, [=] { if (ref) *from = ref->alpha(); },
                [=](float e, float) { if (ref) ref->SetAlpha(*from + (toAlpha - *from) * e); });
}

Tween ColorTo(Renderer& r, Color to, float duration) {
    auto from = std::make_shared<Color>();
    Ref<Renderer> ref(&r);
    return Make(&r.gameObject(), duration, [=] { if (ref) *from = ref->color(); },
                [=](float e, float) {
                    if (ref) ref->SetColor(LerpOpen(*from, to, e));
                });
}

Tween Value(float from, float to, float duration, std::function<void(float)> setter, GameObject* owner) {
    auto fn = std::make_shared<std::function<void(float)>>(std::move(setter));
    // Both ends are given, so there is nothing to read at the start. Without an owner no object's
    // end stops this tween.
    return Make(owner, duration, nullptr, [=](float e, float) {
        if (*fn) (*fn)(from + (to - from) * e);
    });
}

Tween Count(int from, int to, float duration, std::function<void(int)> setter, GameObject* owner) {
    auto fn = std::make_shared<std::function<void(int)>>(std::move(setter));
    return Make(owner, duration, nullptr, [=](float e, float) {
        // Rounds to the nearest whole number: from 0 to 10, an eased progress of 0.26 gives 3.
        int v = from + int(std::lround(double(to - from) * e));
        if (*fn) (*fn)(v);
    });
}

Tween Reveal(std::string text, float duration, std::function<void(const std::string&)> setter, GameObject* owner) {
    struct Typing {
        std::string text;
        size_t count = 0;
        // A value no real count takes, meaning nothing has been shown yet.
        size_t shown = size_t(-1);
        std::function<void(const std::string&)> setter;
    };
    auto ty = std::make_shared<Typing>();
    // Counted before the text is moved away in the next line.
    ty->count = size_t(CountVisibleCharacters(text));
    ty->text = std::move(text);
    ty->setter = std::move(setter);
    return Make(owner, duration,
                [=] {
                    ty->shown = 0;
                    if (ty->setter) ty->setter(FirstVisibleCharacters(ty->text, 0));
                },
                [=](float e, float) {
                    // Clamped because an ease may overshoot: a negative number would turn into a
                    // huge count in size_t.
                    size_t n = size_t(std::lround(double(ty->count) * Mathf::Clamp01(e)));
                    if (n == ty->shown) return;  // only when another character shows
                    ty->shown = n;
                    if (ty->setter) ty->setter(FirstVisibleCharacters(ty->text, int(n)));
                });
}

Tween Reveal(TextRenderer& r, std::string text, float duration) {
    Ref<TextRenderer> ref(&r);
    // Emptied at once and not at the start, so the old text does not stay on screen through a
    // delay.
    r.SetText("");
    return Reveal(
        std::move(text), duration, [ref](const std::string& s) { if (ref) ref->SetText(s); }, &r.gameObject());
}

Sequence NewSequence(GameObject* owner) {
    // The duration starts at 0 and grows with each child. Fill the sequence before the service's
    // next step, where an empty one completes.
    auto s = NewState<SequenceState>(owner, 0);
    if (!s) return {};
    // Replaces the default OutQuad, so that a second on the timeline lasts a second.
    s->ease = Ease::Linear;
    s->world->Singleton<TweenService>().Add(s);
    return Sequence(std::move(s));
}

int Kill(GameObject& target, bool complete) { return target.world().Singleton<TweenService>().Kill(target, complete); }
int Pause(GameObject& target) { return target.world().Singleton<TweenService>().SetPaused(target, true); }
int Resume(GameObject& target) { return target.world().Singleton<TweenService>().SetPaused(target, false); }

}  // namespace Tweens
}  // namespace engine
