/*
 * Start binds to a skeleton when isAutoLoad is set, and from then on its events reach
 * HandleEventSound, which picks a record by name and hands it to PlaySound. Hurt and death sounds
 * go straight to PlaySound. BindSkeleton and UnbindSkeleton keep the skeleton, its state and the
 * link id in step, and OnDestroy drops the link.
 */
#include "creatures/CreatureSound.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void CreatureSound::HandleEventSound(engine::TrackEntry&, const engine::AnimationEvent& e) {
    auto entry = std::find_if(skeletonSounds.begin(), skeletonSounds.end(),
                              [&](const SkeletonEventSound& s) { return s.eventName == e.name; });
    if (entry != skeletonSounds.end()) PlaySound(*entry);
}

void CreatureSound::PlaySound(const CreatureEventSound& s) {
    SFXManager* m = SFXManager::SharedInstance();
    // The empty test must come before the draw below, which indexes the list.
    if (!m || s.sounds.empty()) return;
    // Sound draws from the player's own source, never the world's.
    engine::Random& r = m->random();
    // Relies on the integer Range leaving out its upper bound: three clips must give index 0, 1 or
    // 2.
    const SoundClip& clip = s.sounds[size_t(r.Range(0, int(s.sounds.size())))];
    float volume = r.Range(s.minVolume, s.maxVolume);
    float pitch = r.Range(s.minPitch, s.maxPitch);
    if (is2DSound) m->PlaySound2D(clip, volume, pitch);
    else m->PlaySound(clip, volume, pitch, transform().position(), s.isLowPriority);
}

void CreatureSound::PlayHurtSound() { PlaySound(hurtSound); }
void CreatureSound::PlayDeadSound() { PlaySound(deadSound); }

void CreatureSound::BindSkeleton(engine::SkeletonAnimation& skeleton) {
    // Comes before the state test, so a skeleton without a state still ends the earlier binding.
    UnbindSkeleton();
    engine::AnimationState* state = skeleton.state();
    if (!state) return;
    // The callback holds a handle, so a sound destroyed before the skeleton is never called.
    eventLink_ = state->event.Connect(
        [self = engine::MakeRef(this)](engine::TrackEntry& entry, const engine::AnimationEvent& e) {
            if (self) self->HandleEventSound(entry, e);
        });
    boundSkeleton_ = engine::MakeRef(&skeleton);
    // Kept only to compare identity in UnbindSkeleton; it is never dereferenced.
    boundState_ = state;
}

void CreatureSound::UnbindSkeleton() {
    // A skeleton given new data has a new state, which never heard this link.
    if (boundSkeleton_ && boundSkeleton_->state() == boundState_) boundSkeleton_->state()->event.Disconnect(eventLink_);
    boundSkeleton_.reset();
    boundState_ = nullptr;
    eventLink_ = 0;
}

void CreatureSound::Start() {
    if (!isAutoLoad) return;
    if (auto* skeleton = gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true)) BindSkeleton(*skeleton);
}

void CreatureSound::OnDestroy() { UnbindSkeleton(); }

}  // namespace game
