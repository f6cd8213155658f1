#pragma once
// Damage through areas: explosions that live a tenth of a second, areas that
// hit what is inside them at an interval, switchable areas, the hurting
// bodies of creatures, contact areas that hit each target once per interval,
// a barrier that ends bullets, instant death, a vacuum that swallows
// bullets; and two companions: the picture where a damage object ends, and a
// bullet that leaves a residue. Every hit happens on the host.

#include <map>
#include <string>

#include "damage/Bullet.h"
#include "damage/MeleeDamage.h"

namespace game {

class SoundMod;

// What breakable props and owners call to make their damage.
class IEntityCreater {
public:
    virtual ~IEntityCreater() = default;
    virtual void Create() = 0;
};

// An explosion maker, a child of its owner; it never hits by itself.
class AOECreater : public DamageObject, public IEntityCreater {
public:
    enum class ExplosionFXSize { Custom = 0, S = 1, M = 2, L = 3 };
    float radius = 3;
    engine::Ref<SoundMod> explosionSound;
    ExplosionFXSize explosionFX = ExplosionFXSize::Custom;
    std::string fxPrefab;  // template, for Custom

    void OnTriggerEnter2DInside(engine::Collider2D&) override {}
    // Host: a pooled "AOEExplosion" here with the creator's numbers and radius.
    void Create() override;
    // Every peer: the explosion's sound and picture here.
    void CreateFX();
};

class AOEDamage : public DamageObject {
public:
    engine::Ref<engine::Collider2D> aoeArea;
    float timer = 0;

    void Awake() override;
    void OnEnable() override { EnableAOE(); }
    void Update() override;
    virtual void EnableAOE() { timer = 0; }
    // Back to the pool.
    virtual void EndAOE();
};

// The pooled, host-only explosion: hits every trigger it touches once per
// contact, pushing away from its centre, and is gone after 0.1 s.
class AOEExplosion : public AOEDamage {
public:
    virtual void Setup(float radius);
    void DetectDamage(engine::Collider2D& other) override;
};

// Lives `duration` seconds from its enable and hits what is inside it every
// damageInterval seconds (host).
class PeriodDamage : public DamageObject {
public:
    float damageInterval = 1;
    float duration = 0;
    float timer = 0;
    engine::Ref<engine::Collider2D> area;
    float dmgTimer = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2DInside(engine::Collider2D&) override {}
};

// Switched on and off by its owner; while on, hits at an interval through
// the contact rule.
class SwitchDamage : public DamageObject {
public:
    float damageInterval = 1;
    engine::Ref<engine::Collider2D> area;
    float dmgTimer = 0;
    engine::Ref<SoundMod> sound;

    void Awake() override;
    void Start() override;
    void Update() override;
    void SwitchOn();
    void SwitchOff();
};

// The hurting body of a creature (a child of it); stops when it dies.
class CreatureDamage : public DamageObject {
public:
    bool isInit = false;
    engine::Ref<CreatureObject> target;

    void Start() override;
    void OnTriggerEnter2DInside(engine::Collider2D& other) override;
    void DetectDamage(engine::Collider2D& other) override;
};

// A creature's body that hurts creatures only.
class BodyCreatureDamage : public CreatureDamage {
public:
    void DetectDamage(engine::Collider2D& other) override;
};

// Hits each touching target at most once per interval while it stays.
class CreatureContinuesDamage : public DamageObject {
public:
    float interval = 0.5f;
    std::map<const engine::Collider2D*, float> damageData;

    void OnEnable() override { damageData.clear(); }
    void OnTriggerEnter2DInside(engine::Collider2D&) override {}
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

// A barrier that ends every bullet of another owner and side.
class MutexDamage : public DamageObject {
public:
    bool IsDamageMutex(DamageObject& other) override { return other.category == DamageCategory::Range; }
};

// Instant death for creatures of another side.
class DeathDamage : public DamageObject {
public:
    void OnTriggerEnter2DInside(engine::Collider2D& other) override;
};

// A vacuum that swallows the bullets it finds.
class SuckDamage : public MeleePeriodDamage {
public:
    engine::Ref<SoundMod> suckSoundMod;
    void DamageMutex(DamageObject& other) override;
};

// A bullet that leaves a residue where it ends.
class BulletResidue : public Bullet {
public:
    std::string residue;  // template
    float damageRatio = 0.5f;

    void EndDamage() override;
    // Guest: its own copy of the residue.
    void RpcSpawnResidue();

private:
    engine::GameObject* TakeResidue();
};

// The picture and sound where the damage object beside it ends (every peer).
class DamageEndParticle : public engine::Component {
public:
    std::string hitParticle;  // template
    engine::Ref<SoundMod> soundMod;

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(engine::Vector3 pos);
    engine::Ref<DamageObject> source_;
    engine::ConnectionId connection_ = 0;
};

// The object pool's object of a template (count 1, kept), or a new one
// without a pool; nothing for an unknown template (logged).
engine::GameObject* TakeFromPool(std::string_view templateName);
engine::GameObject* TakeFromPool(const engine::Template& t);

}  // namespace game
