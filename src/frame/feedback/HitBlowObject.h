#pragma once
// A hit receiver that bursts: the first hit sends a piece with its look
// flying in the hit's direction, plays its sound and removes the object.
// Not networked.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "frame/ports/IDamageable.h"
#include "frame/services/SoundComponents.h"

namespace game {

class HitBlowObject : public engine::Component, public IDamageable {
public:
    void Start() override;
    void OnDamage(DamageInfo damageInfo) override { BlowAway(damageInfo.forceVector); }
    void BlowAway(engine::Vector2 force);

private:
    std::string baseSprite;  // its own look, read at start
    engine::Ref<SoundMod> soundMod;
};

}  // namespace game
