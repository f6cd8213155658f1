#pragma once
// Hit receivers that only give feedback: a hit jolts the object (position,
// rotation and scale shakes) and darkens its look for a moment. The hit
// rules call OnDamage on the host; a networked receiver repeats the
// feedback on every guest through its "RpcOnDamage", so each peer shows it
// once per hit.
//
// HitShake leaves the position where a cut-short shake had it (a small
// offset may stay); HitShakeRecovery also puts the position back.

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "frame/ports/IDamageable.h"

namespace game {

class HitShake : public engine::NetworkBehaviour, public IDamageable {
public:
    engine::Vector3 positionStrength{0, 0, 0};
    engine::Vector3 rotationStrength{0, 0, 0};  // degrees
    engine::Vector3 scaleStrength{0.1f, 0.1f, 0};
    float shakeDuration = 0.1f;

    // Reads the resting pose and colour (later changes are overwritten by
    // the restores) and whether the object is networked.
    void Start() override;
    void OnDamage(DamageInfo damageInfo) override;
    // The remote call's body: the host has shown it already.
    void RpcOnDamage();

protected:
    void Feedback();
    virtual void ShakePosition();

    engine::Quaternion preRotation;
    engine::Vector3 preScale{1, 1, 1};
    engine::Color originColor;
    engine::Ref<engine::LookRenderer> sr;
    engine::Tween shaker, rotationer, scaler, flash;
    bool isNetwork = false;
};

class HitShakeRecovery : public HitShake {
public:
    void Start() override;

protected:
    void ShakePosition() override;
    engine::Vector3 prePosition;
};

}  // namespace game
