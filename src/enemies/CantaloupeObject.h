#pragma once
// The cantaloupe: at "attack" it fires straight at its target.

#include "creatures/CreatureObject.h"

namespace game {

class BulletEmitter;

class CantaloupeObject : public CreatureObject {
public:
    engine::Ref<BulletEmitter> emitter;

    // Host, at every reuse: binds the emitter to this creature.
    void Init(std::optional<int> id = std::nullopt) override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;

    // Every peer: the shot's muzzle effect.
    void RpcEmitParticleBody(engine::Vector3 pos);
};

}  // namespace game
