#pragma once
// Components that end an object's life: pooled effects and drops deactivate
// themselves after a time or at the end of their particles, sound or
// animation, which returns them to their pool; on the host a networked one
// is also taken off the network. Timers restart on every enable, since a
// pooled object is enabled again for each use.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class LookRenderer;
class Renderer;
class TrackEntry;
}  // namespace engine

namespace game {

// Deactivates its object `duration` seconds after each enable.
class DelayHideObject : public engine::Component {
public:
    float duration = 2;
    float timer = 0;
    void OnEnable() override { timer = 0; }
    void Update() override;
};

// Deactivates its object after `duration`; `particleHideEarly` seconds
// before that, its emitters stop emitting (their particles live on).
class AutoHide : public engine::Component {
public:
    float duration = 1;
    bool isUnscaleTime = false;
    float particleHideEarly = 0;
    float timer = 0;
    bool isStopParticle = false;
    void OnEnable() override;
    void Update() override;
};

// Shows the listed objects on each enable and hides them after `duration`;
// its own object stays.
class AutoHideChild : public engine::Component {
public:
    float duration = 1;
    bool isUnscaleTime = false;
    std::vector<engine::Ref<engine::GameObject>> hideChilds;
    float timer = 0;
    void OnEnable() override;
    void Update() override;
};

// Deactivates an effect once its particles, tweens and frame sequences have
// run (their longest length, computed on its first start) and its
// non-looping sounds have ended. An effect with a looping emitter never ends.
class AutoHideParticle : public engine::Component {
public:
    float duration = 0;  // -1: never
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    float timer = 0;

    // The longest of: each non-looping emitter's start delay plus the larger
    // of its duration and its longest particle life, each authored tween's
    // delay plus duration, each frame sequence's frame time times its frames;
    // -1 when an emitter below loops; 0 for nothing.
    static float ParticleSystemLength(engine::GameObject& node);

    void Start() override;
    void OnEnable() override { timer = 0; }
    void Update() override;

private:
    bool SoundPlaying() const;
};

// After `startFade` seconds, fades its first look out over `fadeDuration`,
// then deactivates.
class AutoFadeOut : public engine::Component {
public:
    float startFade = 20;
    float fadeDuration = 1;
    engine::Ref<engine::LookRenderer> sr;
    float timer = 0;
    bool isFading = false;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Tween fade_;
};

// The timeout of dropped objects (coins): steady for `delay`, blinking every
// `alphaDuration` for `flashoutDuration`, then gone with its renderers on;
// then it disables itself, so a reused object times out again only when its
// spawner enables it. On a guest a networked one follows the host's
// "RpcSetRender" calls and un-spawn instead of its own clock.
class AutoFlashOut : public engine::NetworkBehaviour {
public:
    float delay = 3;
    float flashoutDuration = 2;
    float alphaDuration = 0.1f;
    bool isOutDestroy = false;
    std::vector<engine::Ref<engine::Renderer>> renderList;
    float lifeTime = 0;
    float alphaDurationCurrent = 0;
    bool isNetwork = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Peers other than the host switch every renderer to `isRender`.
    void RpcSetRender(bool isRender);

private:
    void CollectRenderers();
    void SetRenders(bool on);
    // The host tells the guests first.
    void SendRender(bool on);
    bool collected_ = false;
};

// Plays `animationName` once on track 0 of its skeleton on each enable and
// deactivates when it completes (seen in the frame after).
class SkeletonAutoHide : public engine::Component {
public:
    std::string animationName;
    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<engine::TrackEntry> entry_;
};

// Destroys its object on its third frame update, whatever the frame times.
class LateDestory : public engine::Component {
public:
    int timer = 0;
    void Update() override;
};

// When its object is disabled during play, shows the effect template there
// (from the template's pool).
class DisableParticle : public engine::Component {
public:
    std::string disableParticle;
    void OnDisable() override;
};

// Hides its object as soon as it is made.
class ShaderHide : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game
