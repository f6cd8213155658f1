#pragma once
// Projectiles: damage objects that fly every physics step on every peer, end
// past their range (counted on the host), end or pass on when they hit, and
// rebound off "Terrain" a limited number of times. The path is a replaceable
// movement, straight ahead by default; movement components replace it by
// priority.
//
// A bullet's collider is a ShotCollider2D: not a body of the physics engine,
// swept each step against walls and hurt boxes, so thousands stay cheap.

#include <functional>
#include <optional>
#include <string>

#include "damage/DamageObject.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
}

namespace game {

class SoundMod;

class Bullet : public DamageObject, public IBulletControl {
public:
    using Movement = std::function<void(Bullet&)>;

    bool isPenetration = false;       // the next hit does not end the bullet
    bool isPowerPenetration = false;  // penetration is never used up
    engine::SyncVar<float> speed{this, 0.0f};  // change bit 2
    float range = 0;
    float distance = 0;  // flown so far (host)
    Movement UpdateMovement;
    int refractionTimes = 0;
    bool refractionOnPenetration = false;
    float refractionSpeedRatio = 1;
    std::string refractionParticle;  // template, or empty
    engine::Ref<SoundMod> refractionSoundMod;
    int remainRefractionTimes = 0;
    std::optional<engine::Vector3> lastPos;  // where the current step began (host)
    int movementPriority = 0;
    engine::Ref<engine::Collider2D> lastDamageCollider;
    float lastDamageTime = 0;

    Bullet();

    void Awake() override;
    void OnDisable() override;
    // Physics-step hook: one step of flight.
    void FixedUpdate() override { MoveUpdate(); }

    void Init(int ownerID, Faction faction, std::optional<float> damage = std::nullopt, float force = 0,
              float critRate = 0, float critMultiple = 2, const std::vector<EffectPtr>& effects = {}) override;
    void DetectDamage(engine::Collider2D& other) override;
    void EndDamage() override;
    float SyncSpeed() const override { return speed.Get(); }
    void SetSyncSpeed(float value) override { speed = value; }
    void EndBullet() override { EndDamage(); }
    void OnTriggerEnter2DInside(engine::Collider2D& other) override;

    // Speed, range and penetration of a new flight (after Init, on the host).
    virtual void Setup(float speed, float range, bool isPenetration);
    // One step of flight, on every peer; the host counts the distance.
    virtual void MoveUpdate();
    // A hit was passed through: rebounds when refractionOnPenetration.
    virtual void OnPenetration(engine::Collider2D& other);

    // Installs a movement if its priority is at least the current one's; no
    // movement puts the straight one back at priority 0.
    void SetupMovement(Movement movement, int priority);
    static void MoveForward(Bullet& bullet);
    // What the bullet does after touching `other`: flies on, ends, or penetrates.
    void DetectDamageEnd(engine::Collider2D& other);
    // The rebound off `other` (host).
    void Refraction(engine::Collider2D& other);
    // Every peer: the bullet takes the rebound's place and turn, with its picture.
    void RpcRefraction(engine::Vector3 pos, engine::Vector3 refractPos, engine::Quaternion rot);

    // Turns the bullet about z by `degrees` (movements use it).
    void Turn(float degrees);
    // The facing in the plane (unit).
    engine::Vector2 Heading() const { return Facing(); }

private:
    int terrainLayer_ = -1;  // what rebounds it, read at creation
};

// The base of the interactive ball; otherwise a plain bullet.
class BulletRefraction : public Bullet {};

// The rotation from the unit x axis to `dir`.
engine::Quaternion RotationTo(engine::Vector2 dir);

}  // namespace game
