#pragma once
// One-shot components for objects that a sequence switches on (with an
// activation track): each does one thing when its object first becomes
// active, so a sequence can reach a method, an animator trigger, music or a
// sound at a moment of its own.

#include <string>

#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/services/SFXManager.h"

namespace game {

class IInteraction;

// Calls the registered method `message` on `target`; a missing target or one
// without the method is passed over quietly.
class TimelineActionMessage : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    std::string message;
    void Start() override;
};

// Sets the trigger on the animator.
class TimelineAnimatorControl : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string trigger;
    void Start() override;
};

// Each time it is enabled, the first player's creature uses the hub's
// hard-mode stone man, which opens its choice; with no players, nothing.
class TimelineHardModeOpen : public engine::Component {
public:
    engine::Ref<IInteraction> stoneMan;
    void OnEnable() override;
};

// Plays the clip as positional music at `pos` through the music player.
class TimelinePlayBGM3D : public engine::Component {
public:
    SoundClip clip;
    engine::Vector3 pos;
    void Start() override;
};

// Plays the source.
class TimelineSoundControl : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    void Start() override;
};

}  // namespace game
