#pragma once
// A hit receiver that shows a pooled effect and plays a sound at the hit
// point (at the object when the hit gives no point). Networked, it repeats
// the feedback on every guest through its "RpcOnDamage" with the point.

#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/ports/IDamageable.h"
#include "frame/services/SoundComponents.h"

namespace game {

class HitParticle : public engine::NetworkBehaviour, public IDamageable {
public:
    std::string hitParticle;  // the effect's template; empty: only the sound
    engine::Ref<SoundMod> soundMod;

    void Start() override;
    void OnDamage(DamageInfo damageInfo) override;
    // The remote call's body: the host has shown it already.
    void RpcOnDamage(engine::Vector3 position);

    // The effect taken from the pool, or nothing.
    engine::GameObject* Feedback(engine::Vector3 position);

private:
    bool isNetwork = false;
};

}  // namespace game
