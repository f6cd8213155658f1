#pragma once
// The papaya: aims a line at its target while its attack task aims (the
// skeleton bends its gun toward a pivot it moves), then fires along the
// emitter's direction at "shoot".

#include "creatures/CreatureObject.h"

namespace engine {
class BoneFollower;
}

namespace game {

class BulletEmitter;
class LaserLine;

class PapayaObject : public CreatureObject {
public:
    // Where the pivot that the skeleton aims at hangs below the object.
    static constexpr const char* kAimPivotPath = "SkeletonUtility-Root/root/AimPivot";
    // How far ahead the pivot is placed.
    static constexpr float kPivotDistance = 20;

    // The shot; its bone follower makes it ride on the aiming bone while on.
    engine::Ref<BulletEmitter> emitter;
    engine::Ref<LaserLine> line;
    // The largest aim in degrees above or below the horizontal.
    float maxAngle = 80;
    // Found at creation.
    engine::Ref<engine::GameObject> aimPivot;
    engine::Ref<engine::BoneFollower> follower;
    // The last aiming step as it went to the peers (the angle unclamped).
    struct AimStep {
        float distance = 0;
        bool isFacing = false;
        float a = 0;
    };
    AimStep lastAim;

    // Once per object: finds the aim pivot and the emitter's bone follower.
    void Awake() override;
    // Host, at every reuse: binds the emitter to this creature.
    void Init(std::optional<int> id = std::nullopt) override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;
    // Puts the pivot straight ahead before the base death routine.
    engine::Routine ShowDeadFX(bool isKilled) override;

    // Host, from the papaya's attack task.
    // Starts aiming: the emitter rides on the bone, the line shows.
    void AimStart();
    // One aiming step toward the target (each update while the task aims).
    void Aim();
    using CreatureObject::Aim;
    // Stops aiming: the emitter keeps its last direction, the line hides.
    void AimStop();
    // The pivot straight ahead again.
    void AimEnd();

    // Every peer: the shot's muzzle effect; the emitter and line shown or
    // hidden; the line's length and the emitter turned by the clamped angle
    // (isFacing is not used there).
    void RpcEmitParticleBody(engine::Vector3 pos);
    void RpcActiveAimLineBody(bool isActive);
    void RpcAimBody(float distance, bool isFacing, float a);

private:
    void SetFollowing(bool on);
};

}  // namespace game
