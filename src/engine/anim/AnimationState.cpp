/*
 * Plays animation entries on numbered tracks and turns them into poses. An entry starts through
 * MakeCurrent, which ends the old entry, installs the new one and fires the start callbacks.
 * Update moves each track on, with Advance firing events and completions and UpdateTrack handing
 * over to queued entries. Callbacks may replace or clear entries in the middle of this, so both
 * compare the track's current entry with the one they hold before going on. Apply and ApplyBones
 * only read the tracks, so they show the state the last change left.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Bounds for work that could otherwise run away: start callbacks that start animations, chains of
// very short queued entries, and short loops crossed by a huge time step.
constexpr int kMaxNesting = 16;
constexpr int kMaxSwitchesPerUpdate = 64;
constexpr long kMaxLoopsPerUpdate = 1000;
}  // namespace

const std::string& TrackEntry::animationName() const {
    static const std::string empty = kEmptyName;
    return animation_ ? animation_->name : empty;
}

void TrackEntry::SetTrackTime(float t) { trackTime_ = t > 0 ? t : 0; }

// At track time 2.5 with a duration of 1, a looping entry gives 0.5 and any other gives 1. The
// early return also covers empty animations, whose duration is 0, and keeps fmod from dividing by
// zero.
float TrackEntry::animationTime() const {
    float d = duration();
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime_, d);
    return trackTime_ < d ? trackTime_ : d;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    tracks_.reserve(kMaxTracks);  // callbacks may add tracks while one is being updated
}

// Entries hold plain pointers into the data, so the tracks are cleared while the old data is still
// held; the end callbacks can then still read animation names.
void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    data_ = std::move(data);
}

bool AnimationState::HasAnimation(std::string_view name) const { return data_ && data_->FindAnimation(name); }

AnimationState::Track* AnimationState::TrackAt(int index) {
    if (index < 0 || index >= kMaxTracks) {
        Log::Warning("Animation track {} out of range (0 to {})", index, kMaxTracks - 1);
        return nullptr;
    }
    // The index check keeps this within the capacity reserved in the constructor, so growing never
    // moves the tracks and a Track reference held further up the call stack stays valid.
    if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
    return &tracks_[size_t(index)];
}

TrackEntryPtr AnimationState::NewEntry(int track, const Animation* a, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = a;
    e->track_ = track;
    e->loop = loop;
    return e;
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) return nullptr;
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    // Checked before anything is touched, so a refused call leaves the current entry and the queue
    // as they were.
    if (depth_ >= kMaxNesting) {
        Log::Error("Animation '{}' not started: start callbacks nest too deep", name);
        return nullptr;
    }
    auto e = NewEntry(track, a, loop);
    // Emptied before MakeCurrent, so entries that a start callback queues behind the new one
    // survive. The dropped entries never started and raise no end.
    t->queue.clear();
    MakeCurrent(*t, e, 0);
    return e;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    Track* t = TrackAt(track);
    if (!t || depth_ >= kMaxNesting) return nullptr;
    auto e = NewEntry(track, nullptr, false);
    e->mixDuration = mixDuration > 0 ? mixDuration : 0;
    t->queue.clear();
    MakeCurrent(*t, e, 0);
    return e;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a || !TrackAt(track)) return nullptr;
    auto e = NewEntry(track, a, loop);
    e->delay = delay;
    Enqueue(track, e);
    return e;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!TrackAt(track)) return nullptr;
    auto e = NewEntry(track, nullptr, false);
    e->mixDuration = mixDuration > 0 ? mixDuration : 0;
    e->delay = delay;
    Enqueue(track, e);
    return e;
}

// The result is in the entry's own track time. A loop of 2 seconds at track time 3 ends at 4;
// exactly at 4, the next end is 6.
float AnimationState::EndTime(const TrackEntry& e) const {
    if (e.IsEmptyAnimation()) return e.mixDuration;
    float d = e.duration();
    if (!e.loop || d <= 0) return d;
    // A looping entry hands over at the end of the loop in progress.
    return (std::floor(e.trackTime_ / d) + 1) * d;
}

// The first entry on an empty track counts its delay in idle time, and one directly behind the
// current entry counts from that entry's end. An entry further back has no known start until the
// one before it becomes current. At the nesting limit an entry due at once is queued and starts in
// a later update.
void AnimationState::Enqueue(int track, TrackEntryPtr e) {
    Track& t = *TrackAt(track);
    if (!t.current && t.queue.empty()) {
        if (e->delay <= 0 && depth_ < kMaxNesting) {
            MakeCurrent(t, e, 0);
            return;
        }
        t.idleTime = 0;
        e->startAt_ = e->delay;
        e->startKnown_ = true;
    } else if (t.queue.empty()) {
        e->startAt_ = EndTime(*t.current) + e->delay;
        e->startKnown_ = true;
    }
    t.queue.push_back(std::move(e));
}

void AnimationState::MakeCurrent(Track& t, TrackEntryPtr e, float /*leftover*/) {
    if (t.current) EndEntry(*t.current);
    t.current = e;
    t.idleTime = 0;
    e->current_ = true;
    e->trackTime_ = 0;
    if (!t.queue.empty()) {
        // The waiting entry's start is measured in the new entry's track time: behind a 2 second
        // animation with a delay of 0.5 it is 2.5. A negative delay makes it start before the end.
        TrackEntry& next = *t.queue.front();
        next.startAt_ = EndTime(*e) + next.delay;
        next.startKnown_ = true;
    }
    FireStart(*e);
}

void AnimationState::FireStart(TrackEntry& e) {
    ++depth_;
    if (e.onStart) e.onStart(e);
    // `onStart` may already have replaced this entry. Its end has then been reported, so a start
    // raised now would come after it.
    if (e.current_) start.Raise(e);
    --depth_;
}

void AnimationState::EndEntry(TrackEntry& e) {
    if (e.ended_) return;
    // Set before the callbacks run, so a callback that clears or replaces the track cannot report
    // the same end twice.
    e.ended_ = true;
    e.current_ = false;
    if (e.onEnd) e.onEnd(e);
    end.Raise(e);
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].current;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return;
    Track& t = tracks_[size_t(track)];
    t.queue.clear();
    // The entry is taken off the track before its end is reported, so callbacks see an empty track
    // and may start something new on it.
    if (auto e = std::move(t.current)) {
        t.current.reset();
        EndEntry(*e);
    }
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(int(i));
}

void AnimationState::Update(float dt) {
    if (!(dt > 0)) dt = 0;
    // The size is read again on each pass because callbacks may add tracks.
    for (size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(tracks_[i], dt * timeScale);
}

void AnimationState::UpdateTrack(Track& t, float dt) {
    float remaining = dt;
    for (int guard = 0; guard < kMaxSwitchesPerUpdate; ++guard) {
        // This copy of the shared pointer keeps the entry alive if a callback removes it from the
        // track.
        TrackEntryPtr e = t.current;
        if (!e) {
            if (t.queue.empty()) return;
            t.idleTime += remaining;
            TrackEntryPtr next = t.queue.front();
            if (t.idleTime < next->startAt_) return;
            remaining = t.idleTime - next->startAt_;
            t.queue.erase(t.queue.begin());
            MakeCurrent(t, next, remaining);
            continue;
        }
        float from = e->trackTime_, to = from + remaining * e->timeScale;
        TrackEntryPtr next = t.queue.empty() ? nullptr : t.queue.front();
        if (next && !next->startKnown_) {
            next->startAt_ = EndTime(*e) + next->delay;
            next->startKnown_ = true;
        }
        bool handOver = next && to >= next->startAt_ && (to > from || next->startAt_ <= from);
        // Never moves backwards: if the start lies behind, as with a negative delay, the entry
        // stops where it is.
        float stop = handOver ? std::max(from, next->startAt_) : to;
        Advance(t, e, from, stop);
        if (t.current != e) return;  // a callback replaced the entry
        if (handOver) {
            // Turns the unused part of the entry's time back into the track's time. From 0.9 with
            // 0.3 to go and a next start at 1.0, 0.2 passes to the next entry; at an entry time
            // scale of 2 that same rest would be 0.1.
            remaining = e->timeScale > 0 ? (to - stop) / e->timeScale : 0;
            t.queue.erase(t.queue.begin());
            MakeCurrent(t, next, remaining);
            continue;
        }
        // Only empty animations leave by themselves; a finished animation stays current and holds
        // its last pose.
        if (e->IsEmptyAnimation() && e->trackTime_ >= e->mixDuration) {
            t.current.reset();
            EndEntry(*e);
        }
        return;
    }
}

void AnimationState::Advance(Track& t, const TrackEntryPtr& e, float from, float to) {
    // Stored before any callback runs, so listeners read the new time and a SetTrackTime they make
    // is not overwritten.
    e->trackTime_ = to;
    const Animation* a = e->animation_;
    if (!a || !(to > from)) return;
    // The upper bound is left out unless the animation's end is reached, so an event on the border
    // of two steps fires once: one at 0.5 is skipped by the step from 0 to 0.5 and fired by the
    // next.
    auto fire = [&](float lo, float hi, bool toEnd) {
        for (const AnimationEvent& ev : a->events) {
            if (ev.time < lo || ev.time > hi || (ev.time == hi && !toEnd)) continue;
            if (e->onEvent) e->onEvent(*e, ev);
            if (t.current != e) return false;
            event.Raise(*e, ev);
            if (t.current != e) return false;
        }
        return true;
    };
    auto completed = [&] {
        ++e->completions_;
        if (e->onComplete) e->onComplete(*e);
        if (t.current != e) return false;
        complete.Raise(*e);
        return t.current == e;
    };
    const float d = a->duration;
    if (d <= 0) {  // an instant: its events and completion happen once
        if (e->completions_ == 0 && fire(0, 0, true)) completed();
        return;
    }
    if (!e->loop) {
        // Already held at the end, so neither the last events nor the completion are repeated.
        if (from >= d) return;
        float hi = std::min(to, d);
        if (!fire(from, hi, hi >= d)) return;
        if (to >= d) completed();
        return;
    }
    // Splits the step at the loop borders. With a duration of 1, going from 0.75 to 2.25 covers
    // 0.75 to 1, then 0 to 1, then 0 to 0.25, and completes twice. Beyond the cap the earliest
    // loops are dropped, along with their events and completions.
    long k0 = long(std::floor(from / d)), k1 = long(std::floor(to / d));
    if (k1 - k0 > kMaxLoopsPerUpdate) k0 = k1 - kMaxLoopsPerUpdate;
    for (long k = k0; k <= k1; ++k) {
        float base = float(k) * d;
        float lo = std::max(from - base, 0.0f), hi = std::min(to - base, d);
        if (hi > lo && !fire(lo, hi, hi >= d)) return;
        if (to >= base + d && from < base + d && !completed()) return;
    }
}

void AnimationState::Apply(std::vector<std::pair<std::string, ShapePose>>& poses) const {
    if (!data_) {
        poses.clear();
        return;
    }
    // One entry per shape of the data, in its order: kept from the last pose
    // when the names still match, so a frame copies no names.
    const std::vector<std::string>& shapes = data_->shapes();
    bool same = poses.size() == shapes.size();
    for (size_t i = 0; same && i < shapes.size(); ++i) same = poses[i].first == shapes[i];
    if (same) {
        for (auto& entry : poses) entry.second = ShapePose{};
    } else {
        poses.clear();
        for (const std::string& s : shapes) poses.emplace_back(s, ShapePose{});
    }
    // Tracks run in rising order, so where two of them key the same thing the higher one is
    // applied last.
    for (const Track& t : tracks_) {
        if (!t.current || !t.current->animation_) continue;
        float time = t.current->animationTime();
        const Animation& anim = *t.current->animation_;
        // Each shape the animation keys has its entry in the data's (unique) shapes.
        if (anim.shapeIndices.size() == anim.shapes.size()) {
            size_t k = 0;
            for (const auto& [shape, timeline] : anim.shapes) {
                // The stored index saves a search but is used only if the name there agrees;
                // otherwise the shape is looked up by name.
                const size_t i = size_t(anim.shapeIndices[k++]);
                if (i < poses.size() && poses[i].first == shape) {
                    timeline.Apply(time, poses[i].second);
                    continue;
                }
                for (auto& [name, pose] : poses)
                    if (name == shape) timeline.Apply(time, pose);
            }
            continue;
        }
        for (const auto& [shape, timeline] : anim.shapes)
            for (auto& [name, pose] : poses)
                if (name == shape) timeline.Apply(time, pose);
    }
}

void AnimationState::ApplyBones(std::vector<ShapePose>& poses) const {
    // Resets all poses to setup before the tracks are applied. The bone numbers index this list
    // directly, which relies on the animations coming from the same data as the bone list; SetData
    // keeps to that by clearing the tracks.
    poses.assign(data_ ? data_->bones().size() : 0, ShapePose{});
    for (const Track& t : tracks_) {
        if (!t.current || !t.current->animation_) continue;
        float time = t.current->animationTime();
        for (const auto& [bone, timeline] : t.current->animation_->bones) timeline.Apply(time, poses[size_t(bone)]);
    }
}

}  // namespace engine
