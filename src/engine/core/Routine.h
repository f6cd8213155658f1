#pragma once
// Resumable routines: C++20 coroutines that wait across frames.
//
//   Routine Blink(SpriteLook* look) {
//       for (int i = 0; i < 6; ++i) {
//           look->visible = !look->visible;
//           co_await WaitForSeconds(0.1f);   // scaled time: a pause holds it
//       }
//   }
//   component->StartRoutine(Blink(look));
//
// A routine started on a component stops when that component's object is
// deactivated or destroyed; its coroutine frame (and whatever it captured) is
// released by the scheduler after it stops, never while it is running.
// Never capture raw pointers to objects that may die before the routine's
// owner; keep a Ref and check it after each wait.
//
// g++ 12 destroys a temporary made inside a co_await expression twice. A
// WaitUntil whose predicate captures a Ref (or anything else that counts)
// must be made first and awaited by name:
//   Wait ready = WaitUntil([self] { return !self || self->done; });
//   co_await ready;

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Routine;
struct RoutineState;

// What a routine waits for before its next step.
struct Wait {
    enum class Kind { NextFrame, FixedStep, Seconds, RealSeconds, Until, Routine, EndOfFrame };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<Routine> nested;         // a routine to run and wait for
    std::weak_ptr<RoutineState> running;     // an already running routine to wait for
};

inline Wait MakeWait(Wait::Kind k, float seconds = 0, std::function<bool()> p = {}) {
    Wait w;
    w.kind = k;
    w.seconds = seconds;
    w.predicate = std::move(p);
    return w;
}
inline Wait NextFrame() { return {}; }
inline Wait WaitForFixedUpdate() { return MakeWait(Wait::Kind::FixedStep); }
inline Wait WaitForEndOfFrame() { return MakeWait(Wait::Kind::EndOfFrame); }
// Scaled seconds: time scale 0 holds the wait.
inline Wait WaitForSeconds(float s) { return MakeWait(Wait::Kind::Seconds, s); }
// Real seconds: runs on while the game is paused.
inline Wait WaitForSecondsRealtime(float s) { return MakeWait(Wait::Kind::RealSeconds, s); }
// Checked once per frame from the next frame on.
inline Wait WaitUntil(std::function<bool()> p) { return MakeWait(Wait::Kind::Until, 0, std::move(p)); }
inline Wait WaitWhile(std::function<bool()> p) {
    return MakeWait(Wait::Kind::Until, 0, [p = std::move(p)] { return !p(); });
}

// A stop-able reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    // Stops the routine; its frame is released at the scheduler's next sweep.
    // Stopping an ended routine does nothing.
    void Stop() const;
    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Suspend await_transform(Wait w) {
            wait = std::move(w);
            return {};
        }
        // co_await OtherRoutine(): runs it under the same owner and waits for its end.
        Suspend await_transform(Routine&& r);
        // co_await handle: waits until an already started routine ends.
        Suspend await_transform(const RoutineHandle& h) {
            wait = MakeWait(Wait::Kind::Routine);
            wait.running = h.state();
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.done(); }
    // Runs the routine up to its next wait. False when it has finished (or
    // failed: see TakeError).
    bool MoveNext();
    // The wait the routine stopped at (valid after MoveNext returned true).
    const Wait& Current() const { return h_.promise().wait; }
    // A failure that escaped the routine's body, once.
    std::exception_ptr TakeError();

private:
    Handle h_;
};

inline Routine::Suspend Routine::promise_type::await_transform(Routine&& r) {
    wait = MakeWait(Wait::Kind::Routine);
    wait.nested = std::make_shared<Routine>(std::move(r));
    return {};
}

// One started routine, as the scheduler keeps it.
struct RoutineState {
    Routine routine;
    Wait wait;
    bool hasOwner = false;
    Ref<Component> owner;
    std::shared_ptr<RoutineState> child;  // started for a nested co_await
    uint64_t yieldFrame = 0;
    uint64_t yieldFixedStep = 0;
    double yieldTime = 0, yieldRealTime = 0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

class World;

// Runs the routines of one world; driven by World::Step.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& w) : world_(w) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. With an owner, refuses (and logs) when the
    // owner's object is inactive, as nothing would ever resume it.
    RoutineHandle Start(Component* owner, Routine r);
    static void Stop(RoutineState& s);
    void StopAllOf(Component& owner);
    size_t RunningCount() const;
    // Releases every routine at once (the world is ending).
    void Clear();

    // Frame phases, called by the world.
    void FixedStepPass();
    void FramePass();
    void EndOfFramePass();

private:
    void Advance(const std::shared_ptr<RoutineState>& s);
    bool Ready(const RoutineState& s) const;
    bool OwnerGone(const RoutineState& s) const;
    void Sweep();

    World& world_;
    std::vector<std::shared_ptr<RoutineState>> states_;
};

}  // namespace engine
