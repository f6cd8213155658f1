/*
 * Runs a weapon that spends rounds from a magazine, which refills either by a timed reload or, for
 * energy ammo, by itself while the weapon rests. CanAttack gates firing on attackTimer,
 * bulletRemains, IsCoolDown and a running reload; Fire then shows the effects, spends a round and
 * spawns the bullet that InitDamage sets up. Refills go through ChargeBullet, which caps them at
 * the capacity. Effects go out as remote calls from a spawned host and otherwise run locally.
 */
#include "weapons/RangedWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "frame/pool/PoolManager.h"
#include "net/WireForms.h"
#include "weapons/DamageLink.h"

namespace game {
namespace {

// Registers the remote calls during static initialization; the names must match the strings given
// to SendRpc below.
const bool calls = [] {
    engine::RegisterClientRpc("RpcPlayLootSound", &RangedWeapon::RpcPlayLootSound);
    engine::RegisterClientRpc("RpcReload", &RangedWeapon::RpcReload);
    engine::RegisterClientRpc("RpcFireParticle", &RangedWeapon::RpcFireParticle);
    return true;
}();

constexpr float kRadToDeg = 57.29578f;

}  // namespace

float RangedWeapon::MagazineCapacity() const {
    // Rounds to a whole count, with halves going to the even number in the default rounding mode:
    // 5 * 1.5 = 7.5 gives 8, but 5 * 0.5 = 2.5 gives 2.
    return float(std::nearbyint(double(magazineCapacity) * double(magazineCapacityMultiply_)));
}

void RangedWeapon::SetMagazineCapacityMultiply(float value) {
    magazineCapacityMultiply_ = value;
    // A smaller capacity discards the surplus rounds at once; a larger one adds none.
    bulletRemains = std::min(MagazineCapacity(), bulletRemains);
}

engine::Vector3 RangedWeapon::FirePosition() const { return transform().TransformPoint(firePosition); }

void RangedWeapon::Awake() {
    Weapon::Awake();
    bulletRemains = MagazineCapacity();
}

void RangedWeapon::Start() {
    Weapon::Start();
    auto makeSound = [&](const std::string& name, engine::Ref<engine::ParticleSystem>& out) {
        const engine::Template* t = name.empty() ? nullptr : engine::Resources::Load(name);
        if (!t) return;
        engine::GameObject* go = world().Instantiate(*t, &gameObject());
        go->transform().SetLocalPosition(soundPosition);
        go->transform().SetLocalRotation(engine::Quaternion::identity());
        // Without a particle system in the new object, the reference stays empty and
        // PlayFireParticle does without it.
        if (auto* ps = go->GetComponentInChildren<engine::ParticleSystem>(true)) {
            ps->Stop();
            out = engine::MakeRef(ps);
        }
    };
    makeSound(soundParticlePrefab, soundParticle);
    makeSound(soundPowerUpParticlePrefab, soundPowerUpParticle);
}

void RangedWeapon::Update() {
    Weapon::Update();
    if (!isEnergyAmmo) return;
    const float dt = engine::Time::deltaTime();
    // AttackInside zeroes this timer, so recharging starts only after more than a second without
    // an attack. With a base capacity of 100, a reload time of 2 s and a frame of 0.02 s, each
    // frame then adds one round.
    chargeBulletTimer += dt;
    if (chargeBulletTimer > 1) {
        // A reload time of 0 refills at once instead of dividing by it.
        const float t = ReloadTime();
        ChargeBullet(t > 0 ? magazineCapacity / t * dt : MagazineCapacity());
    }
    // The lock closes below one round and opens only once the fill reaches energyCoolDownRatio, so
    // at a ratio of 0.3 and a capacity of 100 an emptied weapon waits for 30 rounds instead of
    // firing each one as it arrives.
    if (bulletRemains < 1) IsCoolDown = true;
    if (bulletRemains / MagazineCapacity() >= energyCoolDownRatio) IsCoolDown = false;
}

bool RangedWeapon::CanAttack() {
    return attackTimer >= AttackInterval() && bulletRemains >= 1 && !IsCoolDown && !IsReloading();
}

void RangedWeapon::AttackInside(const AttackInfo& info) {
    Weapon::AttackInside(info);
    chargeBulletTimer = 0;
}

void RangedWeapon::AttackEnd() {
    // Ending an attack below the ratio locks the weapon too, even with rounds left.
    if (isEnergyAmmo && bulletRemains / MagazineCapacity() < energyCoolDownRatio) IsCoolDown = true;
}

bool RangedWeapon::CanReload() { return !isEnergyAmmo && bulletRemains < MagazineCapacity() && !IsReloading(); }

bool RangedWeapon::Reload(std::function<void()> callback) {
    // A reload has to wait a moment after an attack: 0.1 s at an interval of 0.1 s, but no more
    // than 0.3 s for slow weapons.
    if (attackTimer < std::min(0.3f, AttackInterval()) || !CanReload()) return false;
    // Counts the attack interval as already served, so it does not delay the first shot after the
    // reload.
    attackTimer = AttackInterval();
    RpcReloadHere();
    for (auto& b : buffList) b->OnReload();
    StopReload();
    reloadCoroutine = StartRoutine(Reloading(std::move(callback)));
    return true;
}

engine::Routine RangedWeapon::Reloading(std::function<void()> callback) {
    co_await engine::WaitForSeconds(ReloadTime());
    ReloadFinish(callback);
}

void RangedWeapon::ReloadFinish(const std::function<void()>& callback) {
    // The hooks run over a copy of the list, so one that changes buffList cannot invalidate the
    // iteration.
    std::vector<WeaponBuff*> copy;
    for (auto& b : buffList) copy.push_back(b.get());
    for (WeaponBuff* b : copy) b->OnReloadFinish();
    // Any count above the capacity means a full magazine, since ChargeBullet clamps it. Filling
    // after the hooks lets a capacity they changed count.
    ChargeBullet(99999);
    reloadCoroutine = {};
    if (callback) callback();
}

void RangedWeapon::StopReload() {
    reloadCoroutine.Stop();
    reloadCoroutine = {};
}

void RangedWeapon::ChargeBullet(float count) { bulletRemains = std::min(MagazineCapacity(), bulletRemains + count); }

// Checks neither ammunition nor timing, so the caller must have asked CanAttack first.
void RangedWeapon::Fire(const AttackInfo& info) {
    if (IsSpawnedHost()) SendRpc("RpcFireParticle", info);
    else PlayFireParticle(info);
    bulletRemains -= 1;
    SpawnDamageEntity(info, true);
}

void RangedWeapon::InitDamage(engine::GameObject& obj, const AttackInfo& info) {
    InitDamageValues(obj);
    // Each bullet draws its own travel distance: range 10 with an offset of 2 gives 8 to 12.
    const float travel = range() + engine::World::Current()->random().Range(-rangeOffset, rangeOffset);
    SetupBullet(obj, shotSpeed, travel, isPenetration);
    obj.SetActive(true);
    SetDamageDirection(obj, info.direction);
    // Comes last because it can deliver hits at once, and the bullet needs its values, position
    // and direction by then.
    FixTriggerEnterBug(obj);
}

void RangedWeapon::SetDamageDirection(engine::GameObject& entity, engine::Vector2 direction) {
    entity.transform().SetPosition(FirePosition());
    // Accuracy is the largest deviation in degrees to either side, so a bigger value scatters
    // more: 5 turns an aim of 90 into 85 to 95.
    const float spread = engine::World::Current()->random().Range(-Accuracy(), Accuracy());
    const float angle = std::atan2(direction.y, direction.x) * kRadToDeg + spread;
    entity.transform().SetRotation(engine::Quaternion::Euler({0, 0, angle}));
}

// Hands the bullet the colliders already around the muzzle as contacts. The query result is kept
// for 0.1 s, so bullets fired close together share one query, while each still gets its own
// contacts.
void RangedWeapon::FixTriggerEnterBug(engine::GameObject& obj) {
    DamageObject* dmg = DamageObjectOf(obj);
    const double now = engine::Time::time();
    if (!(now - lastFixTime < 0.1 && hasLastColliders)) {
        lastFixTime = now;
        engine::QueryFilter filter;
        filter.layerMask = engine::Physics2D::GetLayerCollisionMask(engine::Layers::NameToLayer("Damage"));
        const engine::Vector3 at = FirePosition();
        lastColliders.clear();
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, 0.25f, filter))
            lastColliders.push_back(engine::MakeRef(c));
        hasLastColliders = true;
        ++muzzleQueries;
    }
    if (!dmg) return;
    // A collider may have gone since the query; its empty reference is skipped.
    for (const auto& c : lastColliders)
        if (engine::Collider2D* col = c.get()) DeliverContact(*dmg, *col);
}

void RangedWeapon::OnLoot(IWeaponHolder& host) {
    Weapon::OnLoot(host);
    if (IsSpawnedHost()) SendRpc("RpcPlayLootSound");
}

void RangedWeapon::DropCasing(int) {}
void RangedWeapon::DropMagazine() {}

void RangedWeapon::RpcReloadHere() {
    if (IsSpawnedHost()) SendRpc("RpcReload");
    else RpcReload();
}

void RangedWeapon::RpcPlayLootSound() {}

void RangedWeapon::RpcReload() {
    if (dropCasingTime == DropCasingTime::OnReload) DropCasing(dropCasingAmount);
    if (dropMagazineTime == DropMagazineTime::OnReload) DropMagazine();
}

void RangedWeapon::RpcFireParticle(AttackInfo info) { PlayFireParticle(info); }

void RangedWeapon::PlayFireParticle(const AttackInfo& info) {
    const bool charged = info.accumulatedLevel >= maxAccumulatedLevel;
    // A fully charged shot falls back to the normal sound if it has none of its own, but without a
    // normal sound neither plays.
    if (auto* normal = soundParticle.get()) {
        engine::ParticleSystem* power = soundPowerUpParticle.get();
        (charged && power ? power : normal)->Play();
    }
    const std::string& flashName = charged && !powerFireParticlePrefab.empty() ? powerFireParticlePrefab
                                                                                : fireParticlePrefab;
    const engine::Template* t = flashName.empty() ? nullptr : engine::Resources::Load(flashName);
    PoolManager* pool = PoolManager::SharedInstance();
    // No flash appears without a template or a pool; the casing below drops regardless.
    if (engine::GameObject* flash = t && pool ? pool->GetEntity(*t, 1, false) : nullptr) {
        flash->transform().SetPosition(FirePosition());
        flash->transform().SetRotation(transform().rotation());
        lastFlash_ = engine::MakeRef(flash);
    }
    if (dropCasingTime == DropCasingTime::OnFire) DropCasing(dropCasingAmount);
}

}  // namespace game
