#pragma once
// The avocado: fires straight ahead at "attack_pon", target or not, and
// leaves a bomb that goes off at the end of its death, killed or not.

#include "creatures/CreatureObject.h"

namespace game {

class AOECreater;
class DamageEmitter;

class AvocadoObject : public CreatureObject {
public:
    // The shot: a pattern kind of emitter (the base kind fires nothing).
    engine::Ref<DamageEmitter> emitter;
    // The bomb released after death.
    engine::Ref<AOECreater> aoe;

    // Once per object: binds the emitter to this creature.
    void Awake() override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;
    // After the base steps: the bomb goes off where the avocado was.
    void AfterDead(bool isKilled) override;

    // Every peer: the shot's muzzle effect; the bomb's sound and explosion.
    void RpcEmitParticleBody(engine::Vector3 pos);
    void RpcAoeCreateFXBody();
};

}  // namespace game
