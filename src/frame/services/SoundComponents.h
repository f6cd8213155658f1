#pragma once
// Small components that pick a clip, a volume and a pitch and hand them to
// the sound-effect player, and two that drive their object's own source.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "frame/services/SFXManager.h"

namespace game {

// The clips and ranges that SoundMod and AutoplaySoundMod share.
class RandomSoundBase : public engine::Component {
public:
    bool is2DSound = false;
    bool isLowPriority = false;
    std::vector<SoundClip> sounds;
    float minVolume = 0.8f, maxVolume = 1;
    float minPitch = 0.8f, maxPitch = 1.2f;
    float minDelay = 0, maxDelay = 0;

protected:
    // One clip of `sounds` at a drawn volume and pitch, at once.
    void PlayNow();
    float DrawDelay();
};

// Plays one of its clips on request, after a random delay.
class SoundMod : public RandomSoundBase {
public:
    // On an inactive object there is nothing to wait on: it plays at once.
    void Play();

private:
    engine::Routine DelayedPlay();
};

// Plays one of its clips each time its object is enabled.
class AutoplaySoundMod : public RandomSoundBase {
public:
    void OnEnable() override;

private:
    engine::Routine AutoPlay();
};

// One tagged entry of an AnimatorSound.
struct AnimatorEventSound {
    std::string tag;
    bool isLowPriority = false;
    std::vector<SoundClip> sounds;
    float minVolume = 0.8f, maxVolume = 1;
    float minPitch = 0.8f, maxPitch = 1.2f;
};

// Sounds that animation events ask for by tag.
class AnimatorSound : public engine::Component {
public:
    bool is2DSound = false;
    bool isUISound = false;
    std::vector<AnimatorEventSound> sounds;

    void PlaySound(const std::string& tag);
};

// An interface button's highlight and click sounds.
class ButtonSound : public engine::Component {
public:
    SoundClip highlightedSound, clickSound;
    void PlayHighlightedSound();
    void PlayClickSound();
};

// The buzz of a swarm: follows the middle of the swarm's objects, louder
// clips for bigger swarms, until the last one is gone. Its object's source
// should not loop: the buzz is started again on each look while the swarm
// lives, and dies away with its last clip.
class BeeAudio : public engine::Component {
public:
    using Swarm = std::shared_ptr<std::vector<engine::Ref<engine::GameObject>>>;
    // Small, medium and large swarm.
    std::vector<SoundClip> clips;

    // Follows the given objects; entries that go or are deactivated are
    // taken out of that same list.
    void Setup(Swarm swarm);
    bool IsFollowing() const { return routine_.IsRunning(); }

private:
    engine::Routine Follow(Swarm swarm);
    engine::RoutineHandle routine_;
};

// Raises its object's own source from one pitch to another on every enable.
class AudioPitchUp : public engine::Component {
public:
    float beginPitch = 1, endPitch = 2, duration = 2;
    void OnEnable() override;

private:
    engine::Tween tween_;
};

}  // namespace game
