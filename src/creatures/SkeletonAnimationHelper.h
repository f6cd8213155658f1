#pragma once
// Plays, queues, sets and replicates animations on the numbered tracks of a
// creature's skeleton. A missing animation is never an error here: play
// gives nothing, queue queues an empty animation, and the guest's replay
// tries once more a frame later. Only SetTrackAnimation expects the
// animation to exist.

#include <string>

#include "engine/anim/AnimationState.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class SkeletonAnimationHelper {
public:
    SkeletonAnimationHelper() = delete;

    // Sets the animation unless it already runs on the track (isInterrupt
    // restarts it); isReset queues an empty animation so the track empties
    // when it ends. The track's current entry, or nothing for a missing animation.
    static engine::TrackEntryPtr PlayAnimation(engine::SkeletonAnimation* skeleton, int trackId,
                                               const std::string& aniName, bool isLoop, bool isReset,
                                               bool isInterrupt);
    static void AddAnimation(engine::SkeletonAnimation* skeleton, int trackID, const std::string& aniName, bool isLoop,
                             float delay);
    // The guest's replay of a host track start ("<empty>" empties the track);
    // nothing on the host.
    static void SyncAnimation(engine::SkeletonAnimation* skeleton, int trackId, const std::string& aniName,
                              bool isLoop);
    // "<empty>", or the named animation with its time scale and track time.
    static void SetTrackAnimation(engine::SkeletonAnimation* skeleton, int trackId, const std::string& aniName,
                                  bool isLoop, float timeScale, float time);
};

}  // namespace game
