/*
 * Drives small visual effects from per-frame timers and one routine. The two material effects
 * first settle which material they write to, then change only its properties each frame. The look
 * sequence steps an index through a list of names, and the last two classes act on the tweens or
 * the animator found on their own object.
 */
#include "frame/effects/Animations.h"

#include "engine/animator/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"

namespace game {
namespace {
constexpr const char* kGlimmer = "_glimmer";
constexpr const char* kMainTex = "_MainTex";
}  // namespace

void ShiningControl::OnEnable() {
    sTimer = wTimer = 0;
    target_ = mat;
    if (!target_)
        if (auto* r = GetComponent<engine::Renderer>()) {
            r->material();  // the renderer's own copy from now on
            target_ = r->sharedMaterial();
        }
    if (target_) target_->SetFloat(kGlimmer, fromValue);
}

void ShiningControl::Update() {
    if (!target_) return;
    const float dt = engine::Time::deltaTime();
    wTimer += dt;
    // wTimer runs on during the pulse, so this test stays passed until both timers are reset: with
    // the defaults the glimmer climbs from second 1 to about 1.3, then a new wait begins. A
    // shiningTime of 0 never reaches the division below.
    if (wTimer <= waitingTime) return;
    sTimer += dt;
    if (sTimer < shiningTime) {
        target_->SetFloat(kGlimmer, engine::Mathf::Lerp(fromValue, toValue, sTimer / shiningTime));
    } else {
        sTimer = wTimer = 0;
    }
}

void ShiningControl::OnDisable() {
    if (target_) target_->SetFloat(kGlimmer, fromValue);
}

void MaterialRun::Start() {
    image = engine::MakeRef(GetComponent<engine::Renderer>());
    if (!image) return;
    image->material();  // its own copy: scrolling must not move the other users
    material = image->sharedMaterial();
    current = material->GetTextureOffset(kMainTex);
}

void MaterialRun::Update() {
    if (!material || !image) return;
    current += runRate * (ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
    material->SetTextureOffset(kMainTex, current);
    const engine::Vector3 size = image->bounds().size;
    if (size.x <= 0) return;
    const float sx = material->GetTextureScale(kMainTex).x;
    // The y scale follows from the x scale and the drawn size: with sx 2, a ratio of 1 and a size
    // of 4 by 2, y becomes 1, so the pattern is not stretched. A zero width has returned above,
    // before this division.
    material->SetTextureScale(kMainTex, {sx, widthHeightRatio * sx * size.y / size.x});
}

void BiboxAnimation::Awake() { spriteRenderer = engine::MakeRef(GetComponent<engine::LookRenderer>()); }

void BiboxAnimation::Show() {
    if (spriteRenderer && index >= 0 && index < int(sprites.size())) spriteRenderer->SetLook(sprites[size_t(index)]);
}

void BiboxAnimation::Replay() {
    isStop = false;
    index = isRandomStart && !sprites.empty() ? world().random().Range(0, int(sprites.size())) : 0;
    timer = 0;
    if (!sprites.empty()) Show();
}

void BiboxAnimation::Update() {
    if (sprites.empty() || (!loop && isStop)) return;
    timer += engine::Time::deltaTime();
    if (timer <= duration) return;
    const int last = int(sprites.size()) - 1;
    // Reached only after the last look has had its full duration; the index stays there, so that
    // look remains shown until Replay.
    if (index >= last && !loop) {
        isStop = true;
        return;
    }
    index = index >= last ? 0 : index + 1;
    Show();
    timer = 0;
}

void BiboxDelay::Start() {
    std::vector<engine::TweenAnimation*> found;
    gameObject().GetComponents(found);
    std::vector<engine::Ref<engine::TweenAnimation>> tweens;
    for (engine::TweenAnimation* t : found) tweens.emplace_back(t);
    // The list is a parameter, not a capture, because the routine outlives this lambda object and
    // a parameter is kept in the routine's own frame. The waits add up: with durations 1 and 2,
    // the second tween starts somewhere between 0 and 3 seconds.
    StartRoutine([](std::vector<engine::Ref<engine::TweenAnimation>> list) -> engine::Routine {
        for (auto& t : list) {
            if (!t) continue;
            co_await engine::WaitForSeconds(t->world().random().Range(0.0f, t->duration));
            // Checked again, as the tween may have been destroyed during the wait.
            if (t) t->Play();
        }
    }(std::move(tweens)));
}

void ReduiceAnimator::Start() {
    _animator = engine::MakeRef(GetComponent<engine::Animator>());
    time = _animator ? _animator->currentClipLength() : 0;
}

void ReduiceAnimator::Update() {
    elapsed_ += engine::Time::deltaTime();
    // Without an animator the time is 0, so the first update already removes this component.
    if (elapsed_ < time) return;
    if (_animator) world().Destroy(_animator.get());
    world().Destroy(this);
}

}  // namespace game
