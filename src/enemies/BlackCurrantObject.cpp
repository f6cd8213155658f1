/*
 * Turns the "attack" event into one shot with a random spread, then broadcasts the muzzle effect
 * to the peers. Without a target nothing is drawn, fired or broadcast.
 */
#include "enemies/BlackCurrantObject.h"

#include "damage/DamageEmitter.h"
#include "enemies/EnemyShots.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &BlackCurrantObject::RpcEmitParticleBody);
    return true;
}();

}  // namespace

void BlackCurrantObject::Awake() {
    CreatureObject::Awake();
    if (emitter) emitter->Init(ID(), GetFaction());
}

void BlackCurrantObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name != "attack" || !emitter) return;
    const std::optional<engine::Vector2> d = EnemyShots::ToTarget(*this, transform().position().xy());
    if (!d) return;
    const float turn = float(world().random().Range(kSpreadMin, kSpreadEnd));
    // Turns the aim about z and keeps its length: a target at (4, 0) with a draw of -30 gives
    // about (3.46, -2).
    const engine::Vector3 dir = engine::Quaternion::AngleAxis(turn, {0, 0, 1}) * engine::Vector3(*d);
    // The creature faces the target itself, not the turned direction, so the spread cannot flip
    // it.
    EnemyShots::FaceAndEmit(*this, *emitter, *d, dir.xy());
    Broadcast("RpcEmitParticle", &BlackCurrantObject::RpcEmitParticleBody, emitter->transform().position());
}

void BlackCurrantObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

}  // namespace game
