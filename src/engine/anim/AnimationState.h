#pragma once
// Numbered tracks of animations on one skeleton. Each track has a current
// entry and a queue; a queued entry starts when the one before it ends (plus
// its delay). An "empty animation" is an entry without an animation: it is
// started like any other (and reported as "<empty>"), then leaves the track
// empty once its mix duration has passed, so the shapes return to their setup
// pose. Asking for an animation the skeleton lacks is never an error: the
// call changes nothing and gives no entry.
//
// Time: each entry's track time advances by the frame time times the state's
// and the entry's time scales; events fire once each as the animation passes
// their time, also when one step jumps past several of them or past a loop.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Signal.h"

namespace engine {

class TrackEntry {
public:
    static constexpr const char* kEmptyName = "<empty>";

    const Animation* animation() const { return animation_; }
    bool IsEmptyAnimation() const { return animation_ == nullptr; }
    // The animation's name, or "<empty>".
    const std::string& animationName() const;
    int trackIndex() const { return track_; }

    bool loop = false;
    float timeScale = 1;
    // Seconds after the previous entry ends before this one starts (queued entries).
    float delay = 0;
    // How long an empty animation stays before the track empties.
    float mixDuration = 0;

    // Seconds since the entry started, scaled. Setting it moves the animation
    // without firing the events it skips.
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float t);
    // The time within the animation: wrapped when looping, held at the end otherwise.
    float animationTime() const;
    float duration() const { return animation_ ? animation_->duration : 0; }
    // A non-looping entry that has reached its end (it stays current, holding
    // its last pose, until something replaces it or a queued entry follows).
    bool IsComplete() const { return !loop && completions_ > 0; }
    bool IsCurrent() const { return current_; }

    // One listener each, for the code that started this entry.
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    float trackTime_ = 0;
    float startAt_ = 0;  // in the previous entry's track time, once known
    bool startKnown_ = false;
    int completions_ = 0;
    bool current_ = false;
    bool ended_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData* data() const { return data_.get(); }
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool HasAnimation(std::string_view name) const;

    // Replaces the track's current entry and empties its queue. Nothing for
    // a missing animation.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry; on an empty track it starts after
    // `delay` seconds. Nothing for a missing animation.
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
    TrackEntryPtr GetCurrent(int track) const;
    // Ends the track's current and queued entries; the track is empty.
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return int(tracks_.size()); }

    float timeScale = 1;
    void Update(float deltaSeconds);
    // Poses every shape the data names: setup pose, then each track in order
    // overriding what its animation keys.
    void Apply(std::vector<std::pair<std::string, ShapePose>>& poses) const;
    // The same for the bones, one pose per bone of the data: how far each
    // stands from its setup place.
    void ApplyBones(std::vector<ShapePose>& poses) const;

    // Raised for every entry of every track.
    Signal<TrackEntry&> start, complete, end;
    Signal<TrackEntry&, const AnimationEvent&> event;

    static constexpr int kMaxTracks = 32;

private:
    struct Track {
        TrackEntryPtr current;
        std::vector<TrackEntryPtr> queue;
        float idleTime = 0;  // time the track has been empty with a queue
    };

    Track* TrackAt(int index);
    TrackEntryPtr NewEntry(int track, const Animation* a, bool loop);
    void Enqueue(int track, TrackEntryPtr e);
    void MakeCurrent(Track& t, TrackEntryPtr e, float leftover);
    void EndEntry(TrackEntry& e);
    void FireStart(TrackEntry& e);
    void UpdateTrack(Track& t, float dt);
    void Advance(Track& t, const TrackEntryPtr& e, float from, float to);
    float EndTime(const TrackEntry& e) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    int depth_ = 0;  // callbacks that start animations nest; this bounds them
};

}  // namespace engine
