/*
 * Keeps the cactus's hidden state in step with its animation events and fires only at
 * "sound_shoot". SetHidden is the one place that changes the state, so the collider, the flag and
 * the idle animation switch together.
 */
#include "enemies/LittleCactusObject.h"

#include "damage/DamageEmitter.h"
#include "enemies/EnemyShots.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &LittleCactusObject::RpcEmitParticleBody);
    return true;
}();

}  // namespace

void LittleCactusObject::Awake() {
    CreatureObject::Awake();
    if (!bodyArea) bodyArea = engine::MakeRef(GetComponent<engine::Collider2D>());
}

void LittleCactusObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    if (emitter) emitter->Init(ID(), GetFaction());
    // Must come before PlayAnimation, because it chooses the idle that is played there.
    SetHidden(true);
    // The base started the idle of its last life; a new one starts in the ground.
    PlayAnimation(0, idleAnimation, true);
}

void LittleCactusObject::SetHidden(bool hidden) {
    // The flag and the idle still change when there is no collider.
    if (bodyArea) bodyArea->SetEnabled(!hidden);
    isHide_ = hidden;
    idleAnimation = hidden ? "idle_hide" : "idle";
}

void LittleCactusObject::OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) {
    CreatureObject::OnSkeletonEvent(entry, e);
    if (e.name == "sound_appear") {
        SetHidden(false);
    } else if (e.name == "sound_hide") {
        SetHidden(true);
    } else if (e.name == "sound_shoot" && emitter) {
        const std::optional<engine::Vector2> d = EnemyShots::ToTarget(*this, transform().position().xy());
        // The target decides whether the cactus fires and which way it faces; without one the
        // event ends here.
        if (!d) return;
        // Drawn anew for each shot and set before the emitter fires, so that rings do not repeat
        // the same angles.
        emitter->rotationZ = world().random().Range(0.0f, 360.0f);
        EnemyShots::FaceAndEmit(*this, *emitter, *d, *d);
        Broadcast("RpcEmitParticle", &LittleCactusObject::RpcEmitParticleBody, emitter->transform().position());
    }
}

void LittleCactusObject::RpcEmitParticleBody(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

}  // namespace game
