/*
 * Puts animations on a skeleton's numbered tracks. The helpers keep nothing between calls, so what
 * a track shows is held by the skeleton's animation state alone. A guest's replay that can't start
 * at once goes to a routine that tries again on the next frame and then gives up.
 */
#include "creatures/SkeletonAnimationHelper.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkServer.h"
#include "frame/GlobalFunction.h"

namespace game {
namespace {

// Folds "no skeleton" and "no state yet" into one nullptr, so callers test once before they touch
// a track.
engine::AnimationState* StateOf(engine::SkeletonAnimation* skeleton) {
    return skeleton ? skeleton->state() : nullptr;
}

bool IsEmpty(const std::string& name) { return name == engine::TrackEntry::kEmptyName; }

// The skeleton may not have its data yet when the replay arrives.
engine::Routine SyncNextFrame(engine::Ref<engine::SkeletonAnimation> skeleton, int trackId, std::string aniName,
                              bool isLoop) {
    co_await engine::NextFrame();
    // The reference is read only after the wait, since the skeleton may be gone by then. The name
    // is a copy for the same reason: the routine outlives the caller's string.
    engine::SkeletonAnimation* s = skeleton.get();
    if (s && s->state() && s->HasAnimation(aniName)) s->state()->SetAnimation(trackId, aniName, isLoop);
}

}  // namespace

engine::TrackEntryPtr SkeletonAnimationHelper::PlayAnimation(engine::SkeletonAnimation* skeleton, int trackId,
                                                             const std::string& aniName, bool isLoop, bool isReset,
                                                             bool isInterrupt) {
    engine::AnimationState* state = StateOf(skeleton);
    if (!state || !skeleton->HasAnimation(aniName)) return nullptr;
    engine::TrackEntryPtr current = state->GetCurrent(trackId);
    // While "Run" is on the track, another call for "Run" leaves it going and ignores isLoop and
    // isReset. A call for "Idle", or one with isInterrupt, replaces it.
    if (!current || isInterrupt || current->animationName() != aniName) {
        state->SetAnimation(trackId, aniName, isLoop);
        if (isReset) state->AddEmptyAnimation(trackId, 0, 0);
    }
    // Read again, because `current` may be the entry that was just replaced.
    return state->GetCurrent(trackId);
}

void SkeletonAnimationHelper::AddAnimation(engine::SkeletonAnimation* skeleton, int trackID,
                                           const std::string& aniName, bool isLoop, float delay) {
    engine::AnimationState* state = StateOf(skeleton);
    if (!state) return;
    // A missing name still takes its place in the queue, as an empty animation after the same
    // delay.
    if (skeleton->HasAnimation(aniName)) state->AddAnimation(trackID, aniName, isLoop, delay);
    else state->AddEmptyAnimation(trackID, 0, delay);
}

void SkeletonAnimationHelper::SyncAnimation(engine::SkeletonAnimation* skeleton, int trackId,
                                            const std::string& aniName, bool isLoop) {
    if (!skeleton || engine::NetworkServer::IsActive()) return;
    engine::AnimationState* state = skeleton->state();
    // Handled before the lookup by name, so "<empty>" never reaches the retry. Without a state
    // there is no track to empty and the call ends here.
    if (IsEmpty(aniName)) {
        if (state) state->SetEmptyAnimation(trackId, 0);
        return;
    }
    if (state && skeleton->HasAnimation(aniName)) {
        state->SetAnimation(trackId, aniName, isLoop);
        return;
    }
    GlobalFunction::StartRoutine(SyncNextFrame(engine::MakeRef(skeleton), trackId, aniName, isLoop), false);
}

void SkeletonAnimationHelper::SetTrackAnimation(engine::SkeletonAnimation* skeleton, int trackId,
                                                const std::string& aniName, bool isLoop, float timeScale,
                                                float time) {
    engine::AnimationState* state = StateOf(skeleton);
    if (!state) return;
    if (IsEmpty(aniName)) {
        state->SetEmptyAnimation(trackId, 0);
        return;
    }
    // Unlike PlayAnimation, this sets the animation even if it already runs. Time scale and track
    // time belong to the new entry, so they can only be set once it exists.
    if (engine::TrackEntryPtr e = state->SetAnimation(trackId, aniName, isLoop)) {
        e->timeScale = timeScale;
        e->SetTrackTime(time);
    }
}

}  // namespace game
