/*
 * Drives three separate effects, each with its own latch or clock. BloodStains waits out its timer
 * and then places pooled stains, Brid reacts to its first trigger contact with a tween that ends
 * in its destruction, and UVChainLightning rebuilds its points by recursive midpoint displacement
 * and hands them to the line renderer.
 */
#include "frame/effects/OneShots.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "frame/pool/PoolManager.h"

namespace game {

void BloodStains::Start() {
    if (auto* p = GetComponent<engine::ParticleSystem>()) bloodColor = p->settings.startColor;
}

void BloodStains::Update() {
    // A timer beyond the limit doubles as the done mark, so Drop runs once until OnEnable resets
    // it.
    if (timer > time) return;
    timer += engine::Time::deltaTime();
    if (timer > time) Drop();
}

void BloodStains::Drop() {
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* t = targetObject.empty() ? nullptr : engine::Resources::Load(targetObject);
    if (!pool || !t) return;
    engine::Random& random = world().random();
    const engine::Vector3 at = transform().position();
    const int n = random.Range(minDrop, maxDrop);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* stain = pool->GetEntity(*t, 1, false);
        if (!stain) continue;
        // Stains come from the pool, so colour, scale, rotation and position are all set anew for
        // each use.
        if (auto* r = stain->GetComponentInChildren<engine::Renderer>()) r->SetColor(bloodColor);
        const float s = random.Range(minScale, maxScale);
        stain->transform().SetLocalScale({s, s, s});
        stain->transform().SetEulerAngles({0, 0, random.Range(minRotation, maxRotation)});
        // The offsets fill a square, not a circle: a radius of 0.4 allows about 0.57 at the
        // corners.
        stain->transform().SetPosition(at + engine::Vector3{random.Range(-radius, radius), random.Range(-radius, radius), 0});
    }
}

void Brid::Start() { skeleton_ = engine::MakeRef(GetComponentInChildren<engine::SkeletonAnimation>(true)); }

void Brid::OnTriggerEnter2D(engine::Collider2D& other) {
    if (flying_) return;
    // The first contact fixes the direction; later ones are ignored and start no second tween.
    flying_ = true;
    if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
    engine::Vector3 d = transform().position() - other.transform().position();
    d.z = 0;
    const float length = d.magnitude();
    // Scales the offset to 20 units: (3, 4) has length 5, so the factor 4 gives (12, 16).
    // Coinciding positions have no direction and would divide by zero, so the bird goes right.
    d = length > 0 ? d * (20 / length) : engine::Vector3{20, 0, 0};
    if (engine::SkeletonAnimation* s = skeleton_.get()) {
        if (s->state()) s->state()->SetAnimation(0, "flying", true);
        s->skeletonScale.x = d.x < 0 ? -1.0f : 1.0f;
    }
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tweens::Move(transform(), transform().position() + d, 5).OnComplete([self] {
        if (self) self->world().Destroy(self.get());
    });
}

void UVChainLightning::Awake() { lineRender = engine::MakeRef(GetComponent<engine::LineRenderer>()); }

void UVChainLightning::SetPos(engine::Vector3 startPos, engine::Vector3 endPos) {
    if (start) start->transform().SetPosition(startPos);
    if (target) target->transform().SetPosition(endPos);
    lastUpdateTime = 0;
    forceRedraw_ = true;
}

void UVChainLightning::OnDisable() {
    // Empties the line so that the old bolt does not reappear when the object is enabled again.
    if (lineRender) lineRender->SetPositionCount(0);
}

void UVChainLightning::Update() {
    if (engine::Time::timeScale() == 0) return;
    const float now = engine::Time::time();
    if (!forceRedraw_ && now <= lastUpdateTime + coolDownTime) return;
    // Leaves before the flag is cleared, so a forced redraw stays pending until both ends and the
    // line exist.
    if (!start || !target || !lineRender) return;
    forceRedraw_ = false;
    lastUpdateTime = now;
    linePosList.clear();
    const engine::Vector3 up = engine::Vector3::up() * yOffset;
    const engine::Vector3 s = start->transform().position() + up;
    const engine::Vector3 e = target->transform().position() + up;
    Collect(s, e, displacement * engine::Vector3::Distance(s, e), 0);
    // Collect adds just the starting point of each piece, so the far end has to be appended here.
    linePosList.push_back(e);
    lineRender->SetPositions(linePosList);
}

void UVChainLightning::Collect(engine::Vector3 a, engine::Vector3 b, float d, int depth) {
    // A detail of 0 or less would halve forever; 12 halvings (4,096 parts)
    // already look like a straight bolt.
    constexpr int kMaxDepth = 12;
    // With detail 1, a d of 30 halves to 15, 7.5, 3.75, 1.875 and 0.9375, where it stops: five
    // halvings, 32 pieces.
    if (detail > d || detail <= 0 || depth >= kMaxDepth) {
        linePosList.push_back(a);
        return;
    }
    engine::Random& random = world().random();
    engine::Vector3 m = (a + b) * 0.5f;
    m.x += (random.value() - 0.5f) * d;
    m.y += (random.value() - 0.5f) * d;
    m.z += (random.value() - 0.5f) * d;
    // The first half must go before the second, because the list is drawn in order from a to b.
    Collect(a, m, d / 2, depth + 1);
    Collect(m, b, d / 2, depth + 1);
}

}  // namespace game
