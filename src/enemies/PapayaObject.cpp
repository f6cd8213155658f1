/*
 * Aims in steps driven from outside: AimStart shows the line, Aim follows the target, AimStop
 * hides the line and AimEnd returns the pivot to rest. Aim computes the angle once and broadcasts
 * it, and each peer turns its emitter and sizes its line in RpcAimBody. The shot then uses
 * whatever rotation the emitter has.
 */
#include "enemies/PapayaObject.h"

#include <algorithm>
#include <cmath>

#include "damage/DamageEmitter.h"
#include "enemies/LaserLine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &PapayaObject::RpcEmitParticleBody);
    engine::RegisterClientRpc("RpcActiveAimLine", &PapayaObject::RpcActiveAimLineBody);
    engine::RegisterClientRpc("RpcAim", &PapayaObject::RpcAimBody);
    return true;
}();

constexpr float kRadToDeg = 57.29578f;

engine::Quaternion TurnZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

}  // namespace

void PapayaObject::Awake() {
    CreatureObject::Awake();
    if (engine::Transform* pivot = transform().Find(kAimPivotPath)) aimPivot = engine::MakeRef(&pivot->gameObject());
    if (emitter) follower = engine::MakeRef(emitter->GetComponent<engine::BoneFollower>());
}

void PapayaObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    if (emitter) emitter->Init(ID(), GetFaction());
}

void PapayaObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name != "shoot" || !emitter) return;
    // Does not look at the target, so a shot still goes out along the last aim when the target has
    // been lost.
    emitter->Emit((emitter->transform().rotation() * engine::Vector3::right()).xy());
    Broadcast("RpcEmitParticle", &PapayaObject::RpcEmitParticleBody, emitter->transform().position());
}

engine::Routine PapayaObject::ShowDeadFX(bool isKilled) {
    // Done before the base routine is awaited, so the pivot is not left at its last angle while
    // that runs.
    AimEnd();
    co_await CreatureObject::ShowDeadFX(isKilled);
}

void PapayaObject::SetFollowing(bool on) {
    if (follower) follower->SetEnabled(on);
}

void PapayaObject::AimStart() {
    SetFollowing(true);
    Broadcast("RpcActiveAimLine", &PapayaObject::RpcActiveAimLineBody, true);
}

void PapayaObject::Aim() {
    if (!target || !emitter) return;
    const engine::Vector2 at = target->transform().position().xy();
    const float distance = (at - emitter->transform().position().xy()).magnitude();
    // The direction is taken from the body's center, while the distance above is measured from the
    // emitter.
    faceDirection = (at - Center().position().xy()).normalized();
    FlipX(faceDirection.Get());

    const engine::Vector2 face = faceDirection.Get();
    float a = 0;
    bool isFacing = false;
    // A target right on the center gives no usable direction; the angle then stays 0 and isFacing
    // false.
    if (face.sqrMagnitude() > 0.01f) {
        a = std::atan2(face.y, face.x) * kRadToDeg;
        // Mirrors the angle for a flipped creature, so 0 means straight ahead on both sides: 150
        // becomes 30, and -150 becomes 330, which the next line wraps to -30.
        if (isFlipX) a = 180 - a;
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        isFacing = true;
    }
    if (aimPivot)
        aimPivot->transform().SetLocalPosition(TurnZ(std::clamp(a, -maxAngle, maxAngle)) * engine::Vector3::right() *
                                               kPivotDistance);
    // The angle is stored and sent unclamped. Each use clamps it: 80 with a maxAngle of 45 turns
    // by 45.
    lastAim = {distance, isFacing, a};
    Broadcast("RpcAim", &PapayaObject::RpcAimBody, distance, isFacing, a);
}

void PapayaObject::AimStop() {
    SetFollowing(false);
    Broadcast("RpcActiveAimLine", &PapayaObject::RpcActiveAimLineBody, false);
}

void PapayaObject::AimEnd() {
    // The same place Aim gives the pivot for an angle of 0.
    if (aimPivot) aimPivot->transform().SetLocalPosition(engine::Vector3::right() * kPivotDistance);
}

void PapayaObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

void PapayaObject::RpcActiveAimLineBody(bool isActive) {
    if (emitter) emitter->gameObject().SetActive(isActive);
    if (line) line->gameObject().SetActive(isActive);
}

void PapayaObject::RpcAimBody(float distance, bool, float a) {
    // Limits the line to the distance of the target; a nearer wall still cuts it shorter.
    if (line) line->SetMaxDistance(distance);
    if (emitter) emitter->transform().SetLocalRotation(TurnZ(std::clamp(a, -maxAngle, maxAngle)));
}

}  // namespace game
