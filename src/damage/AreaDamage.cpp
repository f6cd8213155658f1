/*
 * Deals damage through areas, either on contact, by narrowing or extending DamageObject's trigger
 * handling, or on a timer, by asking what overlaps a collider. AOECreater and BulletResidue also
 * hand damage on: they take another object and give it their own ID, faction and numbers through
 * Init. Named templates for residues and pictures come through TakeFromPool, which may give
 * nothing, so its callers check before they place the object.
 */
#include "damage/AreaDamage.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"
#include "creatures/CreatureObject.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/SoundComponents.h"

namespace game {

namespace {
// Registers the call while statics are initialised, ahead of any bullet. The name must stay the
// same as the one EndDamage passes to SendRpc.
const bool kCalls = [] {
    engine::RegisterClientRpc("RpcSpawnResidue", &BulletResidue::RpcSpawnResidue);
    return true;
}();

constexpr float kExplosionLife = 0.1f;
}  // namespace

engine::GameObject* TakeFromPool(const engine::Template& t) {
    engine::GameObject* go = nullptr;
    if (PoolManager* pool = PoolManager::SharedInstance()) go = pool->GetEntity(t, 1, false);
    else if (engine::World* w = engine::World::Current()) go = w->Instantiate(t);
    // Callers get an active object, and set its position only after this returns.
    if (go && !go->activeSelf()) go->SetActive(true);
    return go;
}

engine::GameObject* TakeFromPool(std::string_view templateName) {
    if (templateName.empty()) return nullptr;
    const engine::Template* t = engine::Resources::Load(templateName);
    return t ? TakeFromPool(*t) : nullptr;
}

// --- explosions ------------------------------------------------------------------------------

void AOECreater::Create() {
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->GetEntity(GlobalConstant::KeyAOEExplosion) : nullptr;
    if (!go) return;
    go->transform().SetPosition(transform().position());
    auto* aoe = go->GetComponent<AOEExplosion>();
    if (!aoe) return;
    // The explosion carries the creator's ID and faction, so its hits count as the owner's. Values
    // left from an earlier use of the pooled object are replaced here, and its radius by Setup.
    aoe->Init(ID(), GetFaction(), damage, force, critRate, critMultiple, effectList);
    aoe->Setup(radius);
    aoe->attribute = attribute;
}

void AOECreater::CreateFX() {
    if (explosionSound) explosionSound->Play();
    engine::GameObject* fx = nullptr;
    PoolManager* pool = PoolManager::SharedInstance();
    switch (explosionFX) {
        case ExplosionFXSize::S: fx = pool ? pool->GetEntity(GlobalConstant::KeyFXBombBoomS) : nullptr; break;
        case ExplosionFXSize::M: fx = pool ? pool->GetEntity(GlobalConstant::KeyFXBombBoomM) : nullptr; break;
        case ExplosionFXSize::L: fx = pool ? pool->GetEntity(GlobalConstant::KeyFXBombBoomL) : nullptr; break;
        case ExplosionFXSize::Custom: fx = TakeFromPool(fxPrefab); break;
    }
    if (fx) fx->transform().SetPosition(transform().position());
}

void AOEDamage::Awake() {
    DamageObject::Awake();
    aoeArea = engine::MakeRef(GetComponent<engine::Collider2D>());
    category = DamageCategory::AOE;
}

void AOEDamage::Update() {
    timer += engine::Time::deltaTime();
    // Ends on the first frame past 0.1 s: with frames of 0.04 s that is the third, at 0.12. While
    // the area is disabled the timer runs on, but the object stays.
    if (aoeArea && aoeArea->enabled() && timer > kExplosionLife) EndAOE();
}

void AOEDamage::EndAOE() { gameObject().SetActive(false); }

void AOEExplosion::Setup(float r) {
    // Only a circle takes the radius; an area of another shape keeps its size.
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(aoeArea.get())) circle->SetRadius(r);
}

void AOEExplosion::DetectDamage(engine::Collider2D& other) {
    PushAwayFrom(other);
    DamageObject::DetectDamage(other);
}

// --- timed and switched areas -------------------------------------------------------------------

void PeriodDamage::Start() { area = engine::MakeRef(GetComponent<engine::Collider2D>()); }

void PeriodDamage::OnEnable() {
    // A reused object would otherwise start with its old timer, already past `duration`, and end
    // on its first update.
    timer = 0;
    dmgTimer = 0;
}

void PeriodDamage::Update() {
    if (!IsHitPeer()) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    // Expiry is tested before the hit, so the frame that passes `duration` deals nothing. With
    // duration 3, interval 1 and frames of 0.5 s, hits fall at 1.5 and 3.0 and the area ends at
    // 3.5: both tests are strict, and each hit restarts dmgTimer from 0.
    if (timer > duration) {
        EndDamage();
        RemoveFromPlay(gameObject());
        return;
    }
    dmgTimer += dt;
    if (!(dmgTimer > damageInterval)) return;
    dmgTimer = 0;
    if (area) HitOverlapping(*area, false, false);
}

void SwitchDamage::Awake() {
    DamageObject::Awake();
    area = engine::MakeRef(GetComponent<engine::Collider2D>());
    // Starts switched off, until the owner calls SwitchOn.
    if (area) area->SetEnabled(false);
}

void SwitchDamage::Start() {
    // Takes the ID and side of the creature above it, with no push and no critical hits (rate 0).
    // Without such a creature the area keeps the values it has.
    if (CreatureObject* creature = GetComponentInParent<CreatureObject>(true))
        Init(creature->ID(), creature->GetFaction(), damage, 0, 0, 2);
    dmgTimer = 0;
    sound = engine::MakeRef(GetComponent<SoundMod>());
}

void SwitchDamage::Update() {
    dmgTimer += engine::Time::deltaTime();
    // The timer also runs while the area is off and SwitchOn doesn't reset it, so the first timed
    // hit can come sooner than a full interval after switching on.
    if (!(dmgTimer > damageInterval)) return;
    dmgTimer = 0;
    if (!area) return;
    for (engine::Collider2D* c : PeriodicOverlap(*area)) {
        engine::Ref<engine::Collider2D> ref = engine::MakeRef(c);
        if (ref) OnTriggerEnter2D(*c);
    }
}

void SwitchDamage::SwitchOn() {
    if (area) area->SetEnabled(true);
    if (sound) sound->Play();
}

void SwitchDamage::SwitchOff() {
    if (area) area->SetEnabled(false);
}

// --- bodies and contact areas ----------------------------------------------------------------------

void CreatureDamage::Start() {
    CreatureObject* creature = GetComponentInParent<CreatureObject>(true);
    target = engine::MakeRef(creature);
    if (creature) Init(creature->ID(), creature->GetFaction(), damage, force, 0, 2);
    // Set even when no creature was found, so a body without an owner can still hurt.
    isInit = true;
}

void CreatureDamage::OnTriggerEnter2DInside(engine::Collider2D& other) {
    // Contacts before Start are dropped, since the owner's ID and side aren't known yet. Only a
    // target that is present and dead stops the damage; having no target doesn't.
    if (!isInit || (target && !target->IsAlive())) return;
    DamageObject::OnTriggerEnter2DInside(other);
}

void CreatureDamage::DetectDamage(engine::Collider2D& other) {
    PushAwayFrom(other);
    DamageObject::DetectDamage(other);
}

void BodyCreatureDamage::DetectDamage(engine::Collider2D& other) {
    if (!CreatureAbove(other)) return;  // props and other damageables are spared
    CreatureDamage::DetectDamage(other);
}

void CreatureContinuesDamage::OnTriggerStay2D(engine::Collider2D& other) {
    if (!IsHitPeer() || !other.isTrigger()) return;
    const float now = engine::Time::time();
    // With interval 0.5 and a hit at 10.0, contacts up to and including 10.5 are skipped, and the
    // next one after that counts.
    if (auto it = damageData.find(&other); it != damageData.end() && now <= it->second + interval) return;
    engine::Ref<engine::Collider2D> ref = engine::MakeRef(&other);
    // The reference is tested after CanTrigger, so a collider that went away during that call
    // isn't hit.
    if (CanTrigger(other) && ref) DetectDamage(other);
    // Noted even when CanTrigger refused, so a refused collider is also tried just once per
    // interval. The pointer serves only as a key here and is not followed.
    damageData[&other] = now;
}

void DeathDamage::OnTriggerEnter2DInside(engine::Collider2D& other) {
    if (collisionMask == 0) return;
    // The push is capped at 88: a force of 120 gives 88, while 50 stays 50.
    forceVector = Facing() * std::min(88.0f, force);
    if (!other.isTrigger() || !CanTrigger(other)) return;
    // The base handling isn't called, so `damage` plays no part: the creature dies whatever its
    // health.
    if (CreatureObject* creature = CreatureAbove(other)) creature->TryDead(false);
}

void SuckDamage::DamageMutex(DamageObject& other) {
    RemoveFromPlay(other.gameObject());
    if (suckSoundMod) suckSoundMod->Play();
}

// --- residues and end pictures ----------------------------------------------------------------------

engine::GameObject* BulletResidue::TakeResidue() {
    engine::GameObject* go = TakeFromPool(residue);
    if (go) go->transform().SetPosition(transform().position());
    return go;
}

void BulletResidue::EndDamage() {
    if (engine::GameObject* go = TakeResidue()) {
        // A residue with a network identity is spawned for the peers by the network. One without
        // it exists only here, so guests are told to take their own copy; doing both would show
        // them two.
        if (go->GetComponent<engine::NetworkIdentity>()) SpawnOnNetwork(go);
        else if (IsSpawnedHere()) SendRpc("RpcSpawnResidue");
        if (auto* dmg = go->GetComponent<DamageObject>())
            dmg->Init(ID(), GetFaction(), damage * damageRatio, 0, 0, 2, effectList);
    }
    // Comes last, because the residue takes its position and numbers from this bullet, which the
    // base call ends.
    Bullet::EndDamage();
}

void BulletResidue::RpcSpawnResidue() {
    // The host already took its residue in EndDamage.
    if (IsNetworkServer()) return;
    TakeResidue();
}

void DamageEndParticle::Awake() {
    source_ = engine::MakeRef(GetComponent<DamageObject>());
    if (source_) {
        engine::Ref<DamageEndParticle> self = engine::MakeRef(this);
        // The handler holds a reference instead of `this`, so a signal that arrives after this
        // component is gone does nothing.
        connection_ = source_->OnDamageEnd.Connect([self](engine::Vector3 pos) {
            if (self) self->Show(pos);
        });
    }
    soundMod = engine::MakeRef(GetComponent<SoundMod>());
}

void DamageEndParticle::OnDestroy() {
    // The damage object may be destroyed first, and then there is no signal left to disconnect
    // from.
    if (source_) source_->OnDamageEnd.Disconnect(connection_);
}

void DamageEndParticle::Show(engine::Vector3 pos) {
    if (hitParticle.empty()) return;
    engine::GameObject* fx = TakeFromPool(hitParticle);
    if (!fx) return;
    if (soundMod) soundMod->Play();
    // Gives the picture the sorting order of the object that ended, so it is drawn at the same
    // depth instead of the template's own.
    if (auto* own = GetComponentInParent<engine::Renderer>())
        if (auto* theirs = fx->GetComponentInChildren<engine::Renderer>()) theirs->SetSortingOrder(own->sortingOrder());
    fx->transform().SetPosition(pos);
}

}  // namespace game
