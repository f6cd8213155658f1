#pragma once
// Swings and periodic melee areas: damage objects of category Melee. A swing
// opens its collider for a short window each time it is enabled, stuns what
// it hits for a moment and cancels enemy bullets it touches, or, with a
// rebound level, sends them back as bullets of its own side.

#include "damage/DamageObject.h"

namespace engine {
class Collider2D;
}

namespace game {

class Bullet;

class MeleeDamage : public DamageObject {
public:
    float damageDuration = 0.1f;  // the hit window; 0 or less keeps it open
    engine::Ref<engine::Collider2D> dmgArea;
    float timer = 0;

    int ReboundBulletLevel() const { return reboundBulletLevel_; }
    void SetReboundBulletLevel(int level) { reboundBulletLevel_ = level; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Also attaches the swing's 0.2 s stun and clears the rebound level.
    void Init(int ownerID, Faction faction, std::optional<float> damage = std::nullopt, float force = 0,
              float critRate = 0, float critMultiple = 2, const std::vector<EffectPtr>& effects = {}) override;
    bool IsDamageMutex(DamageObject& other) override;
    void DamageMutex(DamageObject& other) override;
    // One bullet of this swing's side made from the touched one (host).
    Bullet* ReboundBullet(Bullet& other, float damage, float speed, float offset);

private:
    int reboundBulletLevel_ = 0;
};

// A swing of rebounding weapons; a swing in every other way.
class ReboundMeleeDamage : public MeleeDamage {};

// An area kept open that hits everything inside it every damageInterval.
class MeleePeriodDamage : public MeleeDamage {
public:
    float damageInterval = 0.15f;
    engine::Ref<engine::Collider2D> area;
    float dmgTimer = 0;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2DInside(engine::Collider2D&) override {}
};

// An area that turns every bullet it touches around, as its own side's.
class ReboundMeleePeriodDamage : public DamageObject {
public:
    float damageInterval = 0.15f;
    engine::Ref<engine::Collider2D> area;
    float dmgTimer = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2DInside(engine::Collider2D&) override {}
    bool IsDamageMutex(DamageObject& other) override;
    void DamageMutex(DamageObject& other) override;
};

// The overlap of the periodic hits: at most 20 colliders touching `area`,
// triggers included, through the mask of the object's own layer.
std::vector<engine::Collider2D*> PeriodicOverlap(const engine::Collider2D& area);

// A bullet of the same template as `source`, from its pool (host).
Bullet* TakeBulletLike(Bullet& source);

}  // namespace game
