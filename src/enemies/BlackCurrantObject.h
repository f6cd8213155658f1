#pragma once
// The black currant: at "attack" it fires at its target, turned by a whole
// number of degrees from -30 to 29.

#include "creatures/CreatureObject.h"

namespace game {

class BulletEmitter;

class BlackCurrantObject : public CreatureObject {
public:
    // The spread's bounds: the draw excludes the upper one.
    static constexpr int kSpreadMin = -30, kSpreadEnd = 30;

    engine::Ref<BulletEmitter> emitter;

    // Once per object: binds the emitter to this creature.
    void Awake() override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;

    // Every peer: the shot's muzzle effect.
    void RpcEmitParticleBody(engine::Vector3 pos);
};

}  // namespace game
