/*
 * Hooks the shot to an animation event and the bomb to the end of the death. Each is carried out
 * first and then broadcast by name, so that the Rpc bodies play its effects on the peers.
 */
#include "enemies/AvocadoObject.h"

#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "engine/anim/SkeletonData.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

// The names must match the strings given to Broadcast below.
const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &AvocadoObject::RpcEmitParticleBody);
    engine::RegisterClientRpc("RpcAoeCreateFX", &AvocadoObject::RpcAoeCreateFXBody);
    return true;
}();

}  // namespace

void AvocadoObject::Awake() {
    CreatureObject::Awake();
    if (emitter) emitter->Init(ID(), GetFaction());
}

void AvocadoObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name != "attack_pon" || !emitter) return;
    // Forward is the way it faces, whether or not anyone stands there.
    emitter->Emit(engine::Vector2{isFlipX ? -1.0f : 1.0f, 0});
    // Sends the position along, so a peer shows the effect there and not where its own emitter
    // stands.
    Broadcast("RpcEmitParticle", &AvocadoObject::RpcEmitParticleBody, emitter->transform().position());
}

void AvocadoObject::AfterDead(bool isKilled) {
    CreatureObject::AfterDead(isKilled);
    if (!aoe) return;
    // The bomb gets its owner and side before Create sets it off.
    aoe->Init(ID(), GetFaction(), std::nullopt, 0, 0, 2, {});
    aoe->Create();
    Broadcast("RpcAoeCreateFX", &AvocadoObject::RpcAoeCreateFXBody);
}

void AvocadoObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

void AvocadoObject::RpcAoeCreateFXBody() {
    if (aoe) aoe->CreateFX();
}

}  // namespace game
