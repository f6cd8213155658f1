/*
 * Moves, turns or scales an object from another object's transform or from its own settings.
 * Targets are kept as references that are tested before use, so a target may vanish at any time.
 * Most classes wait for SetTarget and then correct themselves in their update step; a trail is
 * taken from the pool by one class and handed to another, which places it and ends it.
 */
#include "frame/effects/Followers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"

namespace game {

// Read before any placing, because Place multiplies the target's rotation by this one; reading it
// later would count the target's turn twice.
void FollowTrail::Awake() {
    rotation = transform().rotation();
    particle = engine::MakeRef(GetComponent<engine::ParticleSystem>());
}

void FollowTrail::Place(engine::Transform& t) {
    transform().SetRotation(t.rotation() * rotation);
    // The offset turns with the target: with the target rotated 90 degrees about z, an offset of
    // (1, 0, 0) lies at (0, 1, 0) from it.
    transform().SetPosition(t.position() + t.rotation() * offset);
}

void FollowTrail::SetTarget(engine::Transform* t) {
    target = engine::MakeRef(t ? &t->gameObject() : nullptr);
    if (!t) return;
    Place(*t);
    StartRoutine([](engine::Ref<engine::ParticleSystem> p) -> engine::Routine {
        co_await engine::NextFrame();
        // The reference is tested because the trail may be gone by the next frame.
        if (p) p->Play();
    }(particle));
}

void FollowTrail::HideTrail() {
    if (particle) particle->Stop();
}

void FollowTrail::Update() {
    engine::GameObject* t = target.get();
    if (!t || !t->activeInHierarchy()) {
        // Left behind, it stops; once its last puff is gone it deactivates,
        // which hands a pooled trail back to its pool for the next user.
        if (particle && particle->isPlaying()) HideTrail();
        else if (particle) gameObject().SetActive(false);
        // Returning here keeps the trail at its last place while its particles run out.
        return;
    }
    Place(t->transform());
    transform().SetLocalScale(t->transform().localScale());
}

void TrailParticle::OnEnable() {
    if (particle.empty()) return;
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* t = engine::Resources::Load(particle);
    if (!pool || !t) return;
    engine::GameObject* trail = pool->GetEntity(*t, 1, false);
    if (!trail) return;
    auto* follow = trail->GetComponent<FollowTrail>();
    // A reused trail may still carry the follower from an earlier use, so one is added only when
    // none is found.
    if (!follow) follow = trail->AddComponent<FollowTrail>();
    follow->SetTarget(&transform());
}

// The list is taken once; particle systems added to the object later are not switched.
void ParticleList::Awake() {
    std::vector<engine::ParticleSystem*> all;
    gameObject().GetComponentsInChildren(all, true);
    for (engine::ParticleSystem* p : all) pList.emplace_back(p);
}

void ParticleList::SetEmission(bool isEnable) {
    for (const auto& p : pList)
        if (p) p->SetEmissionEnabled(isEnable);
}

void FollowRotate::SetTarget(engine::Transform* t, std::optional<engine::Vector2> newOffset,
                             std::optional<engine::Vector2> newAxialLength) {
    target = engine::MakeRef(t ? &t->gameObject() : nullptr);
    if (newOffset) offset = *newOffset;
    if (newAxialLength) axialLength = *newAxialLength;
    angle = world().random().Range(0.0f, 360.0f);
}

void FollowRotate::FixedUpdate() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 c = target->transform().position();
    const engine::Vector2 goal{c.x + offset.x + std::cos(angle) * axialLength.x,
                               c.y + offset.y + std::sin(angle) * axialLength.y};
    const engine::Vector3 p = transform().position();
    engine::Vector2 step{goal.x - p.x, goal.y - p.y};
    const float most = followRate * dt;
    // Limits the step, not the orbit: at a followRate of 25 and a 0.02 s step it moves at most 0.5
    // units, while the angle below advances regardless. Only x and y are chased; z stays its own.
    if (step.magnitude() > most) step = step.normalized() * most;
    transform().SetPosition({p.x + step.x, p.y + step.y, p.z});
    angle += rotateRate * dt;
}

void FollowTarget::SetTarget(engine::Transform* t, engine::Vector3 newOffset) {
    target = engine::MakeRef(t ? &t->gameObject() : nullptr);
    offset = newOffset;
    Follow();
}

void FollowTarget::Follow() {
    if (!target) return;
    const engine::Vector3 goal = target->transform().position() + offset;
    if (maxSpeed == 0) {
        transform().SetPosition(goal);
        return;
    }
    const engine::Vector3 p = transform().position();
    const engine::Vector3 d = goal - p;
    const float reach = maxSpeed * engine::Time::deltaTime();
    // Below this distance it lands exactly. Beyond it, reach serves as a share of the gap: with
    // maxSpeed 5 and a 0.02 s frame reach is 0.1, so a gap of 10 closes by 1 and the next one by
    // 0.9.
    if (d.magnitude() <= reach) {
        transform().SetPosition(goal);
        return;
    }
    // Never more than the whole gap: a long frame (or a large speed) would
    // otherwise throw it past the goal, further each frame.
    transform().SetPosition(p + d * std::min(reach, 1.0f));
}

void AutoMove::FixedUpdate() {
    const engine::Vector3 step = dir * engine::Time::deltaTime();
    transform().Translate(isLocal ? transform().TransformDirection(step) : step);
}

void LockScale::Awake() { scale = transform().lossyScale(); }

// Worked out anew each frame, since the parent or its scale may have changed.
void LockScale::LateUpdate() { transform().SetLocalScale(GlobalFunction::GetLocalScale(transform().parent(), scale)); }

void FlipX::LateUpdate() {
    engine::Transform* parent = transform().parent();
    if (!parent) {
        engine::Log::Error("FlipX脚本必须有父物体");
        return;
    }
    float z = parent->eulerAngles().z;
    // Brings the angle into -180 to 180 so that one test covers both sides: 200 becomes -160 and
    // is turned over, 300 becomes -60 and stays upright.
    if (z > 180) z -= 360;
    // Sets the whole local rotation, so one given to this object by other means does not last.
    transform().SetLocalRotation(z > 90 || z < -90 ? engine::Quaternion::Euler(180, 0, 0)
                                                   : engine::Quaternion::identity());
}

}  // namespace game
