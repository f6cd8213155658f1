#pragma once
// A creature's sounds: clips on its skeleton's named animation events, on
// hurt and on death, each drawn at random with a volume and a pitch from its
// record's ranges and played through the sound-effect player. Every peer
// plays its own; nothing here is sent.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "creatures/CreatureObject.h"  // ICreatureSound
#include "frame/services/SFXManager.h"

namespace engine {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
struct AnimationEvent;
}  // namespace engine

namespace game {

struct CreatureEventSound {
    bool isLowPriority = false;
    std::vector<SoundClip> sounds;
    float minVolume = 0.8f;
    float maxVolume = 1;
    float minPitch = 0.8f;
    float maxPitch = 1.2f;
};

// The sound of one named skeleton event.
struct SkeletonEventSound : CreatureEventSound {
    std::string eventName;
};

class CreatureSound : public engine::Component, public ICreatureSound {
public:
    // Binds HandleEventSound to the skeleton of the object (or below it) at Start.
    bool isAutoLoad = false;
    // Plays without a position.
    bool is2DSound = false;
    std::vector<SkeletonEventSound> skeletonSounds;
    CreatureEventSound hurtSound;
    CreatureEventSound deadSound;

    // For a skeleton's named events: the first entry of that name, silent
    // when none matches or it has no clips.
    void HandleEventSound(engine::TrackEntry& entry, const engine::AnimationEvent& e);
    // One of the record's clips, now; nothing when it has none.
    void PlaySound(const CreatureEventSound& eventSound);
    void PlayHurtSound() override;
    void PlayDeadSound() override;

    // Has HandleEventSound hear the skeleton's named events, in place of the
    // skeleton bound before, so binding again (a creature restarted) never
    // plays an event twice.
    void BindSkeleton(engine::SkeletonAnimation& skeleton) override;
    void UnbindSkeleton();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SkeletonAnimation> boundSkeleton_;
    const engine::AnimationState* boundState_ = nullptr;
    engine::ConnectionId eventLink_ = 0;
};

}  // namespace game
