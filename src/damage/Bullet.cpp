/*
 * Flies a projectile, settles its hits and rebounds, and ends it. A new flight calls Init and then
 * Setup, as the two reset different parts of the state. In each physics step the host notes the
 * position and counts the distance, then the installed movement runs. Contacts enter through the
 * trigger handler, which rebounds the bullet or passes the contact to the damage path, where it
 * ends, flies on or spends its penetration. Ending deactivates the object, so callers check
 * isActiveAndEnabled before they go on.
 */
#include "damage/Bullet.h"

#include <cmath>

#include "damage/ThroughObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/SoundComponents.h"

namespace game {

namespace {
// Runs during static initialisation; the name must equal the one Refraction sends.
const bool kCalls = [] {
    engine::RegisterClientRpc("RpcRefraction", &Bullet::RpcRefraction);
    return true;
}();

constexpr float kRehitGuard = 0.5f;
}  // namespace

engine::Quaternion RotationTo(engine::Vector2 dir) {
    return engine::Quaternion::AngleAxis(std::atan2(dir.y, dir.x) * engine::Mathf::Rad2Deg, {0, 0, 1});
}

Bullet::Bullet() { syncInterval = 0.05f; }

void Bullet::Awake() {
    DamageObject::Awake();
    terrainLayer_ = engine::Layers::NameToLayer("Terrain");
    category = DamageCategory::Range;
    SetupMovement(nullptr, 0);
}

void Bullet::OnDisable() {
    engine::Tweens::Kill(gameObject(), false);
    DamageObject::OnDisable();
}

void Bullet::Init(int ownerID, Faction faction, std::optional<float> dmg, float frc, float rate, float multiple,
                  const std::vector<EffectPtr>& effects) {
    DamageObject::Init(ownerID, faction, dmg, frc, rate, multiple, effects);
    remainRefractionTimes = refractionTimes;
    lastPos.reset();
}

void Bullet::Setup(float s, float r, bool penetration) {
    speed = s;
    range = r;
    isPenetration = penetration;
    isPowerPenetration = false;
    distance = 0;
    lastDamageCollider.reset();
}

// An equal priority wins, so of two movements at 0 the later one flies the bullet, while one at 0
// is refused as long as homing holds 100.
void Bullet::SetupMovement(Movement movement, int priority) {
    if (!movement) {
        UpdateMovement = &Bullet::MoveForward;
        movementPriority = 0;
        return;
    }
    if (priority < movementPriority) return;
    UpdateMovement = std::move(movement);
    movementPriority = priority;
}

void Bullet::MoveForward(Bullet& b) {
    engine::Vector2 d = b.Facing() * (b.speed.Get() * engine::Time::fixedDeltaTime());
    b.transform().Translate({d.x, d.y, 0});
}

void Bullet::Turn(float degrees) {
    transform().SetRotation(engine::Quaternion::AngleAxis(degrees, {0, 0, 1}) * transform().rotation());
}

void Bullet::MoveUpdate() {
    if (IsHitPeer()) {
        // Noted before the move, so a rebound can cast from where the bullet was before it met the
        // wall. Where IsHitPeer is false it stays empty and Refraction returns at once.
        lastPos = transform().position();
        distance += speed.Get() * engine::Time::fixedDeltaTime();
        if (distance > range) {
            EndDamage();
            if (!isActiveAndEnabled()) return;  // ended and back in its pool
        }
    }
    if (UpdateMovement) UpdateMovement(*this);
}

// --- hits ----------------------------------------------------------------------------

void Bullet::DetectDamage(engine::Collider2D& other) {
    const float now = engine::Time::time();
    // Hit at 2.0 s, the same collider is ignored up to 2.5 s. Just the last collider is
    // remembered, so a hit on another one lifts the guard.
    if (lastDamageCollider == &other && now <= lastDamageTime + kRehitGuard) return;
    // The hit may destroy the collider; the reference tells afterwards whether it can still be
    // used.
    engine::Ref<engine::Collider2D> ref = engine::MakeRef(&other);
    DamageObject::DetectDamage(other);
    lastDamageCollider = ref;
    lastDamageTime = now;
    if (ref && isActiveAndEnabled()) DetectDamageEnd(other);
}

void Bullet::DetectDamageEnd(engine::Collider2D& other) {
    if (other.gameObject().GetComponent<ThroughObject>()) return;
    if (!isPenetration) {
        EndDamage();
        return;
    }
    OnPenetration(other);
    if (!isActiveAndEnabled() || isPowerPenetration) return;
    isPenetration = false;
    engine::Tweens::Scale(transform(), transform().localScale() * 0.6f, 0.1f);
}

void Bullet::OnPenetration(engine::Collider2D& other) {
    if (refractionOnPenetration) Refraction(other);
}

void Bullet::EndDamage() {
    DamageObject::EndDamage();
    UnSpawnOnHost(gameObject());
    gameObject().SetActive(false);
}

void Bullet::OnTriggerEnter2DInside(engine::Collider2D& other) {
    if (remainRefractionTimes > 0 && other.gameObject().layer() == terrainLayer_) {
        Refraction(other);
        return;
    }
    DamageObject::OnTriggerEnter2DInside(other);
}

// --- rebounds ---------------------------------------------------------------------------

void Bullet::Refraction(engine::Collider2D& other) {
    if (!lastPos) return;  // not flown yet
    // The trigger handler comes here only with rebounds left, so the count drops below 0 on a
    // penetration, which then ends the bullet.
    if (--remainRefractionTimes < 0) {
        EndDamage();
        return;
    }
    const engine::Vector2 from{lastPos->x, lastPos->y};
    const engine::Vector2 facing = Facing();
    // Looks ahead a tenth of the speed, 2 units at speed 20, for the surface normal, so it must
    // run before the speed is scaled.
    auto hit = engine::Physics2D::CircleCast(from, 0.3f, facing, speed.Get() / 10,
                                             {engine::Layers::Bit(other.gameObject().layer())});
    if (!hit) return;  // the rebound is used up all the same
    speed = speed.Get() * refractionSpeedRatio;
    if (auto* own = GetComponent<engine::Collider2D>()) {
        // Off and on: the physics reports the current contacts anew.
        own->SetEnabled(false);
        own->SetEnabled(true);
    }
    const engine::Vector2 n = hit.normal.normalized();
    // Mirrors the facing: {1, 0} on normal {-1, 0} has dot -1, so {2, 0} is taken off and {-1, 0}
    // remains.
    const engine::Vector2 reflected = facing - n * (2 * engine::Vector2::Dot(facing, n));
    const engine::Vector3 at{hit.point.x, hit.point.y, 0};
    const engine::Quaternion rot = RotationTo(reflected);
    if (IsSpawnedHere()) SendRpc("RpcRefraction", *lastPos, at, rot);
    else RpcRefraction(*lastPos, at, rot);  // a bullet of this peer only
}

void Bullet::RpcRefraction(engine::Vector3 pos, engine::Vector3 refractPos, engine::Quaternion rot) {
    transform().SetPosition(pos);
    transform().SetRotation(rot);
    if (!refractionParticle.empty())
        if (const engine::Template* t = engine::Resources::Load(refractionParticle))
            if (PoolManager* pool = PoolManager::SharedInstance())
                if (engine::GameObject* fx = pool->GetEntity(*t, 1, false)) fx->transform().SetPosition(refractPos);
    if (refractionSoundMod) refractionSoundMod->Play();
}

}  // namespace game
