/*
 * Ends effects and drops by clock or by animation. Apart from LateDestory, the timed components
 * reset their timer in OnEnable, add frame time in Update and act once it passes a limit, so a
 * reused object starts afresh. AutoHide, AutoHideParticle and, unless it destroys its object,
 * AutoFlashOut end through Finish. AutoFlashOut runs its clock on the host and mirrors each blink
 * to the guests by a remote call.
 */
#include "frame/effects/Lifetime.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "frame/effects/Animations.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

float FrameTime(bool unscaled) { return unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime(); }

// Deactivates the object, then takes it off the network (host only).
void Finish(engine::GameObject& go) {
    go.SetActive(false);
    UnSpawnOnHost(go);
}

// The initializer registers the handler as a side effect; the name must match the one SendRender
// passes to SendRpc.
const bool remoteCalls = [] {
    engine::RegisterClientRpc("RpcSetRender", &AutoFlashOut::RpcSetRender);
    return true;
}();

}  // namespace

void DelayHideObject::Update() {
    timer += engine::Time::deltaTime();
    if (timer > duration) gameObject().SetActive(false);
}

void AutoHide::OnEnable() {
    timer = 0;
    isStopParticle = false;
}

void AutoHide::Update() {
    timer += FrameTime(isUnscaleTime);
    // With duration 1 and particleHideEarly 0.3 the emitters stop once the timer passes 0.7. Zero
    // turns this off, and the flag limits it to one stop per enable.
    if (particleHideEarly != 0 && timer + particleHideEarly > duration && !isStopParticle) {
        isStopParticle = true;
        std::vector<engine::ParticleSystem*> emitters;
        gameObject().GetComponentsInChildren(emitters);
        for (engine::ParticleSystem* p : emitters) p->Stop();
    }
    if (timer > duration) Finish(gameObject());
}

void AutoHideChild::OnEnable() {
    timer = 0;
    for (const auto& c : hideChilds)
        if (c) c->SetActive(true);
}

void AutoHideChild::Update() {
    timer += FrameTime(isUnscaleTime);
    if (timer <= duration) return;
    // Nothing latches here: the children are hidden again on every later frame, so one shown by
    // other code goes off until the next enable.
    for (const auto& c : hideChilds)
        if (c) c->SetActive(false);
}

float AutoHideParticle::ParticleSystemLength(engine::GameObject& node) {
    float length = 0;
    std::vector<engine::ParticleSystem*> emitters;
    node.GetComponentsInChildren(emitters);
    for (engine::ParticleSystem* p : emitters) {
        // Tested before the loop check, so a looping emitter with its emission off does not make
        // the effect endless.
        if (!p->emissionEnabled()) continue;
        const engine::ParticleSettings& s = p->settings;
        if (s.loop) return -1;
        // A start delay of 0.5, a duration of 1 and lifetimes of 0.2 to 2 give 0.5 + 2 = 2.5.
        length = std::max(length, s.startDelay + std::max(s.duration, std::max(s.lifetime.x, s.lifetime.y)));
    }
    std::vector<engine::TweenAnimation*> tweens;
    node.GetComponentsInChildren(tweens);
    for (engine::TweenAnimation* t : tweens) length = std::max(length, t->delay + t->duration);
    std::vector<BiboxAnimation*> sequences;
    node.GetComponentsInChildren(sequences);
    for (BiboxAnimation* b : sequences) length = std::max(length, b->duration * float(b->sprites.size()));
    return length;
}

void AutoHideParticle::Start() {
    duration = ParticleSystemLength(gameObject());
    std::vector<engine::AudioSource*> sources;
    gameObject().GetComponentsInChildren(sources);
    audioSources.clear();
    for (engine::AudioSource* a : sources) audioSources.emplace_back(a);
}

bool AutoHideParticle::SoundPlaying() const {
    // Looping sources are left out, since one would hold the effect open for good.
    return std::any_of(audioSources.begin(), audioSources.end(),
                       [](const auto& a) { return a && a->isPlaying() && !a->loop; });
}

void AutoHideParticle::Update() {
    // The exact comparison works because -1 is returned as a literal, not calculated.
    if (duration == -1) return;
    timer += engine::Time::deltaTime();
    if (timer <= duration || SoundPlaying()) return;
    timer = 0;
    Finish(gameObject());
}

void AutoFadeOut::Awake() { sr = engine::MakeRef(GetComponentInChildren<engine::LookRenderer>(true)); }

void AutoFadeOut::OnEnable() {
    timer = 0;
    isFading = false;
    // The fade of an earlier use left the alpha at 0, so a reused object would come back invisible
    // without this.
    if (sr) sr->SetAlpha(1);
}

// A fade left running could complete after the object is enabled again and deactivate it in the
// middle of its new use.
void AutoFadeOut::OnDisable() { fade_.Kill(); }

void AutoFadeOut::Update() {
    timer += engine::Time::deltaTime();
    if (isFading || timer <= startFade) return;
    isFading = true;
    if (!sr) {
        gameObject().SetActive(false);
        return;
    }
    engine::Ref<engine::GameObject> self(&gameObject());
    fade_ = engine::Tweens::Fade(*sr, 0, fadeDuration).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void AutoFlashOut::CollectRenderers() {
    // RpcSetRender may run before Start, so whichever comes first collects. A second pass would
    // list each renderer twice, and the blink in Update would then flip each one back at once.
    if (collected_) return;
    collected_ = true;
    std::vector<engine::Renderer*> all;
    gameObject().GetComponentsInChildren(all, true);
    for (engine::Renderer* r : all) renderList.emplace_back(r);
}

void AutoFlashOut::Start() {
    CollectRenderers();
    isNetwork = GetComponent<engine::NetworkIdentity>() != nullptr;
}

void AutoFlashOut::OnEnable() {
    lifeTime = 0;
    alphaDurationCurrent = 0;
}

void AutoFlashOut::SetRenders(bool on) {
    for (const auto& r : renderList)
        if (r) r->SetEnabled(on);
}

void AutoFlashOut::SendRender(bool on) {
    engine::NetworkIdentity* id = netIdentity();
    if (isNetwork && id && id->isServer()) SendRpc("RpcSetRender", on);
}

void AutoFlashOut::RpcSetRender(bool isRender) {
    if (IsNetworkServer()) return;  // the host switched its own already
    CollectRenderers();
    SetRenders(isRender);
}

void AutoFlashOut::Update() {
    if (isNetwork && IsNetworkGuest()) return;
    lifeTime += engine::Time::deltaTime();
    // With the defaults the object is steady up to 3 s, blinks, and ends once lifeTime passes 5 s.
    if (lifeTime <= delay) return;
    alphaDurationCurrent += engine::Time::deltaTime();
    if (alphaDurationCurrent > alphaDuration) {
        // Guests receive one state for all renderers: what the first one will have after the flip,
        // so it is worked out before the loop below.
        const bool on = !renderList.empty() && renderList.front() && !renderList.front()->enabled();
        SendRender(on);
        for (const auto& r : renderList)
            if (r) r->SetEnabled(!r->enabled());
        alphaDurationCurrent = 0;
    }
    if (lifeTime <= delay + flashoutDuration) return;
    if (isOutDestroy) {
        UnSpawnOnHost(gameObject());
        world().Destroy(&gameObject());
        return;
    }
    // The last blink may have left the renderers off. They go on again before Finish, while the
    // object is still spawned and the guests can be told.
    SendRender(true);
    SetRenders(true);
    Finish(gameObject());
    SetEnabled(false);
}

void SkeletonAutoHide::OnEnable() {
    // Clears the entry of the previous enable; without a skeleton or state it stays empty, and
    // Update then never hides the object.
    entry_.reset();
    auto* skeleton = GetComponent<engine::SkeletonAnimation>();
    if (skeleton && skeleton->state()) entry_ = skeleton->state()->SetAnimation(0, animationName, false);
}

void SkeletonAutoHide::Update() {
    if (entry_ && entry_->IsComplete()) {
        entry_.reset();
        gameObject().SetActive(false);
    }
}

void LateDestory::Update() {
    // Tested before the increment, so successive updates see 0, 1 and 2, and only 2 passes.
    if (timer > 1) world().Destroy(&gameObject());
    ++timer;
}

void DisableParticle::OnDisable() {
    // Outside play, a disable must not fetch a new effect from the pool.
    if (!world().isPlaying() || disableParticle.empty()) return;
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* t = engine::Resources::Load(disableParticle);
    if (!pool || !t) return;
    if (engine::GameObject* fx = pool->GetEntity(*t, 1, false)) fx->transform().SetPosition(transform().position());
}

void ShaderHide::Awake() { gameObject().SetActive(false); }

}  // namespace game
