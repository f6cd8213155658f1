/*
 * Each hit restarts up to four independent tweens: position, rotation, scale and a colour flash.
 * Start records the rest values that the tweens return to, so it must run before the first hit.
 * Feedback drives them all and calls ShakePosition virtually, which is how HitShakeRecovery
 * changes the position part alone.
 */
#include "frame/feedback/HitShake.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
constexpr float kFlashTime = 0.1f;
constexpr float kDarken = 0.2f;

const bool calls = engine::RegisterClientRpc("RpcOnDamage", &HitShake::RpcOnDamage);

const auto shakeFields = engine::ComponentFields<HitShake>("HitShake")
    .Vec3("positionStrength", &HitShake::positionStrength)
    .Vec3("rotationStrength", &HitShake::rotationStrength)
    .Vec3("scaleStrength", &HitShake::scaleStrength)
    .Float("shakeDuration", &HitShake::shakeDuration);
const auto recoveryFields = engine::ComponentFields<HitShakeRecovery>("HitShakeRecovery").Inherits<HitShake>();

}  // namespace

void HitShake::Start() {
    preRotation = transform().localRotation();
    preScale = transform().localScale();
    sr = engine::MakeRef(GetComponent<engine::LookRenderer>());
    if (sr) originColor = sr->color();
    isNetwork = netIdentity() != nullptr;
}

// The damage details are ignored: every hit gives the same configured shake.
void HitShake::OnDamage(DamageInfo) {
    if (isNetwork && isServer()) SendRpc("RpcOnDamage");
    Feedback();
}

void HitShake::RpcOnDamage() {
    if (!isServer()) Feedback();
}

void HitShake::ShakePosition() {
    // Cut short where it stands; the new shake ends there.
    shaker.Kill();
    shaker = engine::Tweens::ShakePosition(transform(), shakeDuration, positionStrength, kVibrato, kRandomness);
}

void HitShake::Feedback() {
    engine::Transform& t = transform();
    // The callbacks hold a Ref and test it, since a tween may finish after the component is gone.
    engine::Ref<HitShake> self(this);
    ShakePosition();

    // A running shake is put back to rest before the next one starts. Otherwise the new shake
    // would swing around a tilted pose, and quick hits would add up.
    if (rotationer.IsActive()) {
        t.SetLocalRotation(preRotation);
        rotationer.Kill();
    }
    rotationer = engine::Tweens::ShakeRotation(t, shakeDuration, rotationStrength, kVibrato, kRandomness)
                     .OnComplete([self] {
                         if (self) self->transform().SetLocalRotation(self->preRotation);
                     });

    if (scaler.IsActive()) {
        t.SetLocalScale(preScale);
        scaler.Kill();
    }
    scaler = engine::Tweens::ShakeScale(t, shakeDuration, scaleStrength, kVibrato, kRandomness).OnComplete([self] {
        if (self) self->transform().SetLocalScale(self->preScale);
    });

    if (engine::LookRenderer* r = sr.get()) {
        // Each colour channel drops by 0.2, so 1.0 becomes 0.8; alpha is kept.
        engine::Color dark{originColor.r - kDarken, originColor.g - kDarken, originColor.b - kDarken, originColor.a};
        // No colour is restored here: the new sequence starts from whatever shade the cut flash
        // left and still ends at originColor.
        flash.Kill();
        flash = engine::Tweens::NewSequence(&gameObject())
                    .Append(engine::Tweens::ColorTo(*r, dark, kFlashTime))
                    .Append(engine::Tweens::ColorTo(*r, originColor, kFlashTime));
    }
}

void HitShakeRecovery::Start() {
    HitShake::Start();
    prePosition = transform().localPosition();
}

void HitShakeRecovery::ShakePosition() {
    engine::Ref<HitShakeRecovery> self(this);
    // With no shake running, the last one's OnComplete has already restored the position, so only
    // an interrupted shake needs it here.
    if (shaker.IsActive()) {
        transform().SetLocalPosition(prePosition);
        shaker.Kill();
    }
    shaker = engine::Tweens::ShakePosition(transform(), shakeDuration, positionStrength, kVibrato, kRandomness)
                 .OnComplete([self] {
                     if (self) self->transform().SetLocalPosition(self->prePosition);
                 });
}

}  // namespace game
