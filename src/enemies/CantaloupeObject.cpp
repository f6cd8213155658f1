/*
 * Fires along the unturned line to the target at "attack" and then broadcasts the muzzle effect;
 * with no target or no emitter the event passes without a shot.
 */
#include "enemies/CantaloupeObject.h"

#include "damage/DamageEmitter.h"
#include "enemies/EnemyShots.h"
#include "engine/anim/SkeletonData.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &CantaloupeObject::RpcEmitParticleBody);
    return true;
}();

}  // namespace

void CantaloupeObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    // Comes after the base Init, which is handed the id, and is repeated at each Init so that the
    // emitter does not keep the identity of an earlier life.
    if (emitter) emitter->Init(ID(), GetFaction());
}

void CantaloupeObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name != "attack" || !emitter) return;
    const std::optional<engine::Vector2> d = EnemyShots::ToTarget(*this, transform().position().xy());
    if (!d) return;
    EnemyShots::FaceAndEmit(*this, *emitter, *d, *d);
    Broadcast("RpcEmitParticle", &CantaloupeObject::RpcEmitParticleBody, emitter->transform().position());
}

void CantaloupeObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

}  // namespace game
