/*
 * Runs coroutines in steps across frames. Start and the three passes lead to Advance, which
 * resumes a routine to its next co_await and records that wait with the current frame, step and
 * times; a later pass compares these with the world's time to decide whether to resume. Stopping
 * only sets a flag, and Sweep drops ended states after each pass. Handles and component lists hold
 * weak pointers, so states_ is what keeps a routine alive between passes.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

bool Routine::MoveNext() {
    // Resuming a finished coroutine is undefined behaviour, so an ended routine just answers
    // false.
    if (!h_ || h_.done()) return false;
    h_.resume();
    return !h_.done();
}

std::exception_ptr Routine::TakeError() {
    if (!h_) return nullptr;
    return std::exchange(h_.promise().error, nullptr);
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

void RoutineHandle::Stop() const {
    if (auto s = state_.lock()) RoutineScheduler::Stop(*s);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r) {
    if (!r.Valid()) return {};
    if (owner && !owner->gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: '{}' is inactive", owner->gameObject().name());
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->routine = std::move(r);
    s->hasOwner = owner != nullptr;
    // A null owner and a dead one both read as an absent Ref; hasOwner tells them apart for
    // OwnerGone.
    s->owner = MakeRef(owner);
    if (owner) {
        auto& list = owner->routines_;
        // Ended entries are pruned here, so a component that keeps starting routines does not grow
        // its list without end.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const std::weak_ptr<RoutineState>& w) {
                                      auto p = w.lock();
                                      return !p || p->finished || p->stopped;
                                  }),
                   list.end());
        // Listed before the first step runs, so that StopAllOf called from inside that step
        // reaches this routine too.
        list.push_back(s);
    }
    states_.push_back(s);
    Advance(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.finished || s.stopped) return;
    s.stopped = true;
    // A nested routine ends with its parent, down the whole chain. Stopping a child leaves the
    // parent alone, which then resumes as if the child had ended.
    if (s.child) Stop(*s.child);
}

void RoutineScheduler::StopAllOf(Component& owner) {
    auto list = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) Stop(*s);
}

size_t RoutineScheduler::RunningCount() const {
    return size_t(std::count_if(states_.begin(), states_.end(),
                                [](const auto& s) { return !s->finished && !s->stopped; }));
}

void RoutineScheduler::Clear() {
    // The frames are destroyed when `dying` goes out of scope; destructors that run then see an
    // already empty states_.
    auto dying = std::move(states_);
    states_.clear();
    for (auto& s : dying) s->stopped = true;
}

void RoutineScheduler::Advance(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || s->stopped) return;
    // Tells Sweep to keep this state while its coroutine is executing, even if the body stops
    // itself.
    s->running = true;
    bool more = s->routine.MoveNext();
    s->running = false;
    // An escaped exception has already ended the coroutine, so `more` is false as well and the
    // routine is marked finished below.
    if (auto e = s->routine.TakeError()) Guarded("Routine", s->owner.get(), [&] { std::rethrow_exception(e); });
    if (!more) {
        s->finished = true;
        return;
    }
    // The body may have stopped itself during this step; its new wait is then ignored and no
    // nested routine starts.
    if (s->stopped) return;
    const TimeState& t = world_.time();
    s->wait = s->routine.Current();
    s->yieldFrame = t.frameCount;
    s->yieldFixedStep = t.fixedStepCount;
    s->yieldTime = t.time;
    s->yieldRealTime = t.unscaledTime;
    s->child.reset();
    if (s->wait.kind == Wait::Kind::Routine && s->wait.nested) {
        auto nested = std::move(s->wait.nested);
        auto c = std::make_shared<RoutineState>();
        c->routine = std::move(*nested);
        c->hasOwner = s->hasOwner;
        c->owner = s->owner;
        if (Component* o = s->owner.get()) o->routines_.push_back(c);
        states_.push_back(c);
        s->child = c;
        // From here a nested routine is awaited just like one given by handle: Ready looks only at
        // `running`.
        s->wait.running = c;
        // The child's first step runs within the parent's, not a frame later.
        Advance(c);
    }
}

bool RoutineScheduler::OwnerGone(const RoutineState& s) const {
    if (!s.hasOwner) return false;
    Component* o = s.owner.get();
    return !o || !o->gameObject().activeInHierarchy();
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    const TimeState& t = world_.time();
    // Also delays the first check of a WaitUntil predicate, and the return from a nested routine
    // that ended at once, to the next frame.
    if (t.frameCount <= s.yieldFrame) return false;  // never twice in one frame
    switch (s.wait.kind) {
        case Wait::Kind::NextFrame: return true;
        // The margin absorbs rounding: 0.1f is about 0.1000000015 as a double, so an elapsed time
        // of exactly 0.1 would otherwise miss by a hair and cost another frame.
        case Wait::Kind::Seconds: return t.time - s.yieldTime + 1e-6 >= s.wait.seconds;
        case Wait::Kind::RealSeconds: return t.unscaledTime - s.yieldRealTime + 1e-6 >= s.wait.seconds;
        case Wait::Kind::Until: return !s.wait.predicate || s.wait.predicate();
        case Wait::Kind::Routine: {
            auto r = s.wait.running.lock();
            return !r || r->finished || r->stopped;
        }
        case Wait::Kind::FixedStep:
        // These two kinds are resumed by their own passes, never by FramePass.
        case Wait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::FixedStepPass() {
    // A copy, because Advance can append to states_. Routines started during the pass are first
    // looked at in the next one.
    auto snapshot = states_;
    const uint64_t step = world_.time().fixedStepCount;
    for (auto& s : snapshot) {
        if (s->finished || s->stopped || s->wait.kind != Wait::Kind::FixedStep) continue;
        if (OwnerGone(*s)) {
            Stop(*s);
            continue;
        }
        // A routine that began waiting during step 7 resumes in step 8 at the earliest.
        if (step > s->yieldFixedStep) Advance(s);
    }
    Sweep();
}

void RoutineScheduler::FramePass() {
    auto snapshot = states_;
    for (auto& s : snapshot) {
        if (s->finished || s->stopped) continue;
        if (OwnerGone(*s)) {
            Stop(*s);
            continue;
        }
        bool ready = false;
        // If Guarded reports failure, the routine is stopped, so a failing condition is not
        // evaluated again every frame.
        if (!Guarded("Routine wait condition", s->owner.get(), [&] { ready = Ready(*s); })) Stop(*s);
        if (ready) Advance(s);
    }
    Sweep();
}

void RoutineScheduler::EndOfFramePass() {
    auto snapshot = states_;
    for (auto& s : snapshot) {
        if (s->finished || s->stopped || s->wait.kind != Wait::Kind::EndOfFrame) continue;
        if (OwnerGone(*s)) {
            Stop(*s);
            continue;
        }
        // No frame check here: a routine that starts waiting earlier in a frame resumes at the end
        // of that same frame.
        Advance(s);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::vector<std::shared_ptr<RoutineState>> dead;
    auto keep = std::stable_partition(states_.begin(), states_.end(),
                               [](const auto& s) { return !((s->finished || s->stopped) && !s->running); });
    // Moved out first because destroying a frame runs the destructors of its locals, which may
    // call back into the scheduler.
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(states_.end()));
    states_.erase(keep, states_.end());
    // `dead` releases the coroutine frames here, after the list is consistent.
}

}  // namespace engine
