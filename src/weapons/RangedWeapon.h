#pragma once
// The base of every weapon that sends damage objects out of a muzzle. On top
// of Weapon: a magazine refilled by a timed reload, or energy that refills by
// itself; the muzzle, the spread, the shot speed and penetration handed to
// each projectile; the contacts a projectile made inside a collider would
// miss; and the fire and reload presentation on every peer. Its attack step
// only restarts the timers: each kind decides how many shots an attack
// makes, mostly through Fire. Ammunition is host state.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "weapons/Weapon.h"

namespace engine {
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace game {

class RangedWeapon : public Weapon {
public:
    enum class ActionCategory : int32_t { Fire = 0, Reload = 1, OutAmmo = 2, PowerUpFire = 3 };
    enum class DropCasingTime : int32_t { OnFire = 0, OnReload = 1, NoDrop = 2 };
    enum class DropMagazineTime : int32_t { OnReload = 0, NoDrop = 1 };

    // --- template values --------------------------------------------------
    float magazineCapacity = 6;
    bool isEnergyAmmo = false;
    float energyCoolDownRatio = 0.2f;
    std::vector<std::string> magazineList;
    engine::Vector3 magazinePosition;
    float magazineDropAngle = 0;
    std::vector<std::string> casingList;
    engine::Vector3 casingPosition;
    engine::Vector3 firePosition;  // the muzzle, in the weapon's space
    DropCasingTime dropCasingTime = DropCasingTime::OnFire;
    int dropCasingAmount = 1;
    DropMagazineTime dropMagazineTime = DropMagazineTime::OnReload;
    std::string soundParticlePrefab, soundPowerUpParticlePrefab;
    engine::Vector3 soundPosition;
    float accuracy = 0;     // spread half-angle, degrees
    float accuracyAdd = 0;  // accuracy buffs lower it
    float shotSpeed = 10;
    std::string fireParticlePrefab, powerFireParticlePrefab;
    bool isPenetration = false;

    // --- state ----------------------------------------------------------------
    float bulletRemains = 0;
    bool IsCoolDown = false;
    float chargeBulletTimer = 0;  // seconds since the last attack
    engine::Ref<engine::ParticleSystem> soundParticle, soundPowerUpParticle;

    // --- derived ----------------------------------------------------------------
    // magazineCapacity x the multiplier, a half rounding to the even neighbour.
    virtual float MagazineCapacity() const;
    virtual float MagazineCapacityMultiply() const { return magazineCapacityMultiply_; }
    // Host: cuts the rounds left to the new capacity; adds none.
    virtual void SetMagazineCapacityMultiply(float value);
    float Accuracy() const { return std::max(0.f, accuracy + accuracyAdd); }
    engine::Vector3 FirePosition() const override;

    // --- host ----------------------------------------------------------------------
    bool CanAttack() override;
    void AttackEnd() override;
    bool CanReload() override;
    bool NeedReload() override { return bulletRemains < 1; }
    bool Reload(std::function<void()> callback) override;
    virtual void ReloadFinish(const std::function<void()>& callback);
    void StopReload() override;
    bool IsReloading() const { return reloadCoroutine.IsRunning(); }
    void ChargeBullet(float count);
    // One shot: presentation on every peer, one round, one damage object.
    virtual void Fire(const AttackInfo& info);
    void InitDamage(engine::GameObject& obj, const AttackInfo& info) override;
    // Moves the object to the muzzle, turned along the direction plus the spread.
    virtual void SetDamageDirection(engine::GameObject& entity, engine::Vector2 direction);
    void OnLoot(IWeaponHolder& host) override;

    // Casings and magazines fall when their drop motion exists; nothing yet.
    void DropCasing(int count);
    void DropMagazine();

    // --- remote call bodies (every peer) ---------------------------------------
    void RpcPlayLootSound();
    void RpcReload();
    void RpcFireParticle(AttackInfo info);

    // The flash of the last shot on this peer (tests and the range read it).
    engine::GameObject* lastFlash() const { return lastFlash_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    void AttackInside(const AttackInfo& info) override;
    // Hands the damage object what already touches the muzzle; one overlap
    // query serves every object made within 0.1 s.
    void FixTriggerEnterBug(engine::GameObject& obj);
    void PlayFireParticle(const AttackInfo& info);

    engine::RoutineHandle reloadCoroutine;
    double lastFixTime = -1;
    std::vector<engine::Ref<engine::Collider2D>> lastColliders;
    bool hasLastColliders = false;

public:
    // How many muzzle overlap queries ran (the bench and tests read it).
    int muzzleQueries = 0;

protected:
    // RpcReload on every peer: this one at once, the others by the call.
    void RpcReloadHere();

private:
    engine::Routine Reloading(std::function<void()> callback);
    float magazineCapacityMultiply_ = 1;
    engine::Ref<engine::GameObject> lastFlash_;
};

}  // namespace game
