#pragma once
// Emitters: components that know an owner, a side and attack numbers, and
// create damage objects from a template in a pattern (one shot, a ring, a
// fan, a row, a timed line, fans one after another, a line of thorns).
// Emitting happens on the host: every created object is spawned there.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "damage/AreaDamage.h"
#include "damage/Bullet.h"

namespace game {

class SoundMod;

// What a weapon buff does to each damage object a weapon or an emitter
// creates (the weapon buffs implement it): attach effects or movements.
class IWeaponBuff {
public:
    virtual ~IWeaponBuff() = default;
    virtual void OnDamageEntitySpawn(DamageObject& dmg) = 0;
};
using WeaponBuffPtr = std::shared_ptr<IWeaponBuff>;

class DamageEmitter : public engine::Component, public IEntityCreater, public IFaction, public IFactionChangeable {
public:
    int ID() const override { return id_; }
    void SetID(int id) { id_ = id; }
    Faction GetFaction() const override { return faction_; }
    void SetFaction(Faction f) override { faction_ = f; }

    std::string buff;          // a weapon buff's text form, rebuilt at every Init
    std::string damageEntity;  // the template to create
    float damage = 0, critRate = 0, critMultiple = 2;
    std::vector<WeaponBuffPtr> buffList;
    std::vector<EffectPtr> effectList;
    std::string emitParticle;  // template
    engine::Ref<SoundMod> soundMod;

    // Owner and side; the buff list rebuilt from `buff`, the effects emptied;
    // raises EmitterInitEvent, whose listeners may add weapon buffs.
    virtual void Init(int ownerID, Faction faction);
    // Fires; the base fires nothing.
    virtual void Emit(std::optional<engine::Vector2> direction = std::nullopt);
    void Create() override { Emit(); }
    // Every peer (through the owner's own call): the firing picture and sound.
    virtual void EmitParticle(engine::Vector3 pos);

protected:
    engine::Vector2 FacingOf() const;
    engine::Vector2 Position2D() const;
    float Spread(float accuracy) const;
    // The firing picture `count` times, `interval` seconds apart (timed patterns).
    void RepeatParticle(engine::Vector3 pos, int count, float interval);

private:
    int id_ = 0;
    Faction faction_ = Faction::Neutral;
};

class BulletEmitter : public DamageEmitter {
public:
    float speed = 0, range = 0, force = 0, offset = 0;
    bool isPenetration = false;
    float accuracy = 0;  // the largest random turn, in degrees
    bool isDivisionMode = false;
    int remainTimes = 0;

    // One shot along the direction (or the emitter's facing), spread by accuracy.
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
    // Creates, places, spawns and arms one object; the weapon buffs see it.
    virtual DamageObject* InitSetBullet(engine::Vector2 pos, engine::Quaternion rot);
    void SetDivisionMode(int times) {
        isDivisionMode = true;
        remainTimes = times;
    }
};

// A ring of bulletCount bullets around the emitter.
class BulletSetAround : public BulletEmitter {
public:
    int bulletCount = 0;
    float rotationZ = 0;
    float angleUnit = 0;  // 360 / bulletCount, when the emitter starts

    void Start() override;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
};

// A fan of bulletCount bullets over `angle` degrees.
class BulletSetSector : public BulletEmitter {
public:
    int bulletCount = 0;
    float angle = 70;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
};

// A row of bullets across the emitter, flying at rotationZ (and back, both sides).
class BulletSetRow : public BulletEmitter {
public:
    int bulletCount = 0;
    float rotationZ = 0, intervalWidth = 0.5f;
    bool isBothSide = false;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
};

// Shots one after another in one direction, each from where the emitter is.
class BulletSetLine : public BulletEmitter {
public:
    int bulletCount = 0;
    float interval = 0.1f;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
    void EmitParticle(engine::Vector3 pos) override;
};

// Fans one after another from where the emitter was when it began.
class BulletSetSectorAndLine : public BulletEmitter {
public:
    int bulletLineCount = 0;
    float interval = 0.1f;
    int bulletSectorCount = 0;
    float angle = 70;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;
    void EmitParticle(engine::Vector3 pos) override;
};

// Its bullets home (host).
class BulletAutoTrackEmitter : public BulletEmitter {
public:
    DamageObject* InitSetBullet(engine::Vector2 pos, engine::Quaternion rot) override;
};

// A line of thorns growing along the direction, three at each step.
class ThronEmitter : public DamageEmitter {
public:
    float range = 0, offset = 3, interval = 0.08f;
    engine::Ref<SoundMod> thronSoundMod;
    int width = 2;
    void Emit(std::optional<engine::Vector2> direction = std::nullopt) override;

private:
    engine::Routine Grow(engine::Vector2 dir, engine::Vector2 centre);
    void Thorn(engine::Vector2 at);
};

// A bullet that fires its child emitter while it flies (host).
class EmitBullet : public Bullet {
public:
    engine::Ref<BulletEmitter> emitter;
    bool isFirstEmit = false;
    float emitCoolDown = 0.2f;
    engine::Ref<SoundMod> emitSound;
    float timer = 0;

    void Setup(float speed, float range, bool isPenetration) override;
    void Update() override;
    // Every peer, the host included: the emitter's firing picture there.
    void RpcEmitParticle(engine::Vector3 pos);
};

// The fan directions of the sector patterns: n bullets over `angle` degrees,
// shifted half a step for an even count; turns in degrees from the direction.
std::vector<float> SectorTurns(int n, float angle);

}  // namespace game
