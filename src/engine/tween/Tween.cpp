#include "engine/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

tweeny::tween<float> Curve(Ease e) {
    using E = tweeny::easing;
    // tweeny keeps whole time steps; a million per tween keeps progress exact to 1e-6.
    auto t = tweeny::from(0.0f).to(1.0f).during(1000000);
    switch (e) {
    case Ease::Linear: t.via(E::linear); break;
    case Ease::InSine: t.via(E::sinusoidalIn); break;
    case Ease::OutSine: t.via(E::sinusoidalOut); break;
    case Ease::InOutSine: t.via(E::sinusoidalInOut); break;
    case Ease::InQuad: t.via(E::quadraticIn); break;
    case Ease::OutQuad: t.via(E::quadraticOut); break;
    case Ease::InOutQuad: t.via(E::quadraticInOut); break;
    case Ease::InCubic: t.via(E::cubicIn); break;
    case Ease::OutCubic: t.via(E::cubicOut); break;
    case Ease::InOutCubic: t.via(E::cubicInOut); break;
    case Ease::InQuart: t.via(E::quarticIn); break;
    case Ease::OutQuart: t.via(E::quarticOut); break;
    case Ease::InOutQuart: t.via(E::quarticInOut); break;
    case Ease::InQuint: t.via(E::quinticIn); break;
    case Ease::OutQuint: t.via(E::quinticOut); break;
    case Ease::InOutQuint: t.via(E::quinticInOut); break;
    case Ease::InExpo: t.via(E::exponentialIn); break;
    case Ease::OutExpo: t.via(E::exponentialOut); break;
    case Ease::InOutExpo: t.via(E::exponentialInOut); break;
    case Ease::InCirc: t.via(E::circularIn); break;
    case Ease::OutCirc: t.via(E::circularOut); break;
    case Ease::InOutCirc: t.via(E::circularInOut); break;
    case Ease::InBack: t.via(E::backIn); break;
    case Ease::OutBack: t.via(E::backOut); break;
    case Ease::InOutBack: t.via(E::backInOut); break;
    case Ease::InElastic: t.via(E::elasticIn); break;
    case Ease::OutElastic: t.via(E::elasticOut); break;
    case Ease::InOutElastic: t.via(E::elasticInOut); break;
    case Ease::InBounce: t.via(E::bounceIn); break;
    case Ease::OutBounce: t.via(E::bounceOut); break;
    case Ease::InOutBounce: t.via(E::bounceInOut); break;
    }
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    auto c = Curve(ease);
    return c.seek(std::clamp(t, 0.0f, 1.0f), true);
}

struct TweenState {
    Ref<GameObject> target;
    bool hasTarget = false;
    float duration = 0;
    float delayLeft = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    tweeny::tween<float> curve = Curve(Ease::OutQuad);
    bool unscaled = false;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool alive = true;
    std::function<void()> begin;                 // reads the start values
    std::function<void(float, float)> apply;     // eased and raw progress
    std::function<void()> onComplete;

    float Eased(float p) { return curve.seek(std::clamp(p, 0.0f, 1.0f), true); }
    bool TargetGone() const { return hasTarget && !target; }
    void Start() {
        if (started) return;
        started = true;
        if (begin) begin();
    }
    void Finish(bool callBack) {
        if (!alive) return;
        alive = false;
        if (TargetGone()) return;
        Start();
        float end = (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) ? 0.0f : 1.0f;
        if (apply) apply(Eased(end), end);
        if (callBack && onComplete) {
            auto fn = std::move(onComplete);
            fn();
        }
    }
};

Tween& Tween::SetEase(Ease e) {
    if (s_) {
        s_->ease = e;
        s_->curve = Curve(e);
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (s_) s_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (s_) s_->delayLeft = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) {
        s_->loops = loops < 0 ? -1 : std::max(loops, 1);
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
bool Tween::IsActive() const { return s_ && s_->alive && !s_->TargetGone(); }
float Tween::duration() const { return s_ ? s_->duration : 0; }
float Tween::elapsed() const { return s_ ? s_->elapsed : 0; }
void Tween::Kill(bool complete) {
    if (!s_) return;
    if (complete) s_->Finish(true);
    else s_->alive = false;
}

TweenService::TweenService(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::AfterUpdate, [this] { Update(); });
}

TweenService::~TweenService() { world_.RemoveHook(FramePhase::AfterUpdate, hook_); }

Tween TweenService::Add(std::shared_ptr<TweenState> s) {
    tweens_.push_back(s);
    return Tween(std::move(s));
}

void TweenService::Update() {
    const TimeState& time = world_.time();
    // Tweens made by callbacks during this step start on the next one.
    std::vector<std::shared_ptr<TweenState>> now = tweens_;
    for (auto& s : now) {
        if (!s->alive) continue;
        if (s->TargetGone()) {
            s->alive = false;
            continue;
        }
        float dt = s->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (s->delayLeft > 0) {
            s->delayLeft -= dt;
            if (s->delayLeft > 0) continue;
            dt = -s->delayLeft;
            s->delayLeft = 0;
        }
        s->Start();
        s->elapsed += dt;
        bool done = false;
        if (s->duration <= 0) {
            done = true;
        } else {
            while (s->elapsed >= s->duration) {
                if (s->loops != -1 && s->loopsDone + 1 >= s->loops) {
                    done = true;
                    break;
                }
                ++s->loopsDone;
                s->elapsed -= s->duration;
            }
        }
        if (done) {
            s->Finish(true);
            continue;
        }
        float p = s->elapsed / s->duration;
        if (s->loopType == LoopType::Yoyo && s->loopsDone % 2 == 1) p = 1 - p;
        if (s->apply) s->apply(s->Eased(p), p);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->alive; }),
                  tweens_.end());
}

int TweenService::Kill(GameObject& target, bool complete) {
    int n = 0;
    std::vector<std::shared_ptr<TweenState>> now = tweens_;
    for (auto& s : now)
        if (s->alive && s->hasTarget && s->target.get() == &target) {
            if (complete) s->Finish(true);
            else s->alive = false;
            ++n;
        }
    return n;
}

void TweenService::KillAll() {
    for (auto& s : tweens_) s->alive = false;
    tweens_.clear();
}

namespace Tweens {
namespace {

Tween Make(GameObject* target, float duration, std::function<void()> begin, std::function<void(float, float)> apply) {
    World* w = target ? &target->world() : World::Current();
    if (!w) {
        Log::Error("A tween needs a current world");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    if (target) {
        s->target = MakeRef(target);
        s->hasTarget = true;
    }
    s->duration = std::max(duration, 0.0f);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    return w->Singleton<TweenService>().Add(std::move(s));
}

Vector3 LerpOpen(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

Tween Move(Transform& t, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->position(); },
                [=](float e, float) { tr->SetPosition(LerpOpen(*from, to, e)); });
}

Tween MoveLocal(Transform& t, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->localPosition(); },
                [=](float e, float) { tr->SetLocalPosition(LerpOpen(*from, to, e)); });
}

Tween Scale(Transform& t, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return Make(&t.gameObject(), duration, [=] { *from = tr->localScale(); },
                [=](float e, float) { tr->SetLocalScale(LerpOpen(*from, to, e)); });
}

Tween Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    int jumps = std::max(numJumps, 1);
    return Make(&t.gameObject(), duration, [=] { *from = tr->position(); },
                [=](float e, float raw) {
                    // The path follows the ease; the hops follow time, so each lands where it should.
                    Vector3 p = LerpOpen(*from, to, e);
                    if (raw < 1) p.y += jumpPower * std::fabs(std::sin(Mathf::PI * float(jumps) * raw));
                    tr->SetPosition(p);
                });
}

Tween Fade(Renderer& r, float toAlpha, float duration) {
    auto from = std::make_shared<float>();
    Ref<Renderer> ref(&r);
    return Make(&r.gameObject(), duration, [=] { if (ref) *from = ref->alpha(); },
                [=](float e, float) { if (ref) ref->SetAlpha(*from + (toAlpha - *from) * e); });
}

Tween ColorTo(Renderer& r, Color to, float duration) {
    auto from = std::make_shared<Color>();
    Ref<Renderer> ref(&r);
    return Make(&r.gameObject(), duration, [=] { if (ref) *from = ref->color(); },
                [=](float e, float) {
                    if (!ref) return;
                    const Color& a = *from;
                    ref->SetColor({a.r + (to.r - a.r) * e, a.g + (to.g - a.g) * e, a.b + (to.b - a.b) * e,
                                   a.a + (to.a - a.a) * e});
                });
}

Tween Value(float from, float to, float duration, std::function<void(float)> setter, GameObject* owner) {
    auto fn = std::make_shared<std::function<void(float)>>(std::move(setter));
    return Make(owner, duration, nullptr, [=](float e, float) {
        if (*fn) (*fn)(from + (to - from) * e);
    });
}

int Kill(GameObject& target, bool complete) { return target.world().Singleton<TweenService>().Kill(target, complete); }

}  // namespace Tweens
}  // namespace engine
