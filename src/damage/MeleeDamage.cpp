/*
 * Runs melee hits in two ways: swings open a collider for a short window, while periodic areas
 * query what overlaps them on a timer and pass it to HitOverlapping. Both answer a touched Range
 * object through the pair IsDamageMutex and DamageMutex, which ends the bullet or replaces it with
 * one of this side. A replacement is taken with TakeBulletLike, then goes through Init, Setup,
 * placement and SpawnOnNetwork in that order, and the touched bullet is removed last because its
 * values are read until then.
 */
#include "damage/MeleeDamage.h"

#include <algorithm>

#include "damage/Bullet.h"
#include "damage/BulletMovements.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "frame/pool/PoolManager.h"
#include "creatures/BuffStunByMelee.h"
#include "creatures/CreatureObject.h"
#include "frame/ports/INetworkManager.h"

namespace game {

namespace {
// Counts colliders, not creatures, so a creature with several colliders can take several of the
// places.
constexpr size_t kMaxPeriodicTargets = 20;
}

// The source must be a MeleeDamage, which leaves out ReboundMeleePeriodDamage because it derives
// from DamageObject directly. The hit has already been dealt here, so a creature that is no longer
// alive gets no buff.
void EffectStunByMelee::OnDamageAfter(DamageObject& dmgSource, ICreature& dmgTarget, const DamageInfo&) {
    auto* creature = dynamic_cast<CreatureObject*>(&dmgTarget);
    if (!creature || !dynamic_cast<MeleeDamage*>(&dmgSource) || !creature->isAlive.Get()) return;
    // A critical hit is a hit: both timings stun on every swing that lands.
    if (timing == Timing::OnHit || timing == Timing::OnCrit)
        creature->AddBuff(std::make_shared<BuffStunByMelee>(duration, coolDown));
}

std::vector<engine::Collider2D*> PeriodicOverlap(const engine::Collider2D& area) {
    if (!area.isActiveAndEnabled()) return {};
    uint32_t mask = engine::Physics2D::GetLayerCollisionMask(area.gameObject().layer());
    auto found = engine::Physics2D::OverlapColliderAll(area, {mask, engine::Triggers::Include});
    // Keeps the first ones in the order of the query: of 25 found, the last five are left out of
    // this round.
    if (found.size() > kMaxPeriodicTargets) found.resize(kMaxPeriodicTargets);
    return found;
}

Bullet* TakeBulletLike(Bullet& source) {
    engine::GameObject* go = nullptr;
    const engine::Template* t = source.gameObject().sourceTemplate();
    if (!t) return nullptr;  // only a bullet made from a template has a kind to copy
    // Without a pool manager the template is instantiated directly. The result can still be null,
    // so callers test it before use.
    if (PoolManager* pool = PoolManager::SharedInstance()) go = pool->GetEntity(*t, 1, false);
    else go = source.world().Instantiate(*t);
    if (!go) return nullptr;
    go->SetActive(true);
    return go->GetComponent<Bullet>();
}

// --- the swing ---------------------------------------------------------------------------

void MeleeDamage::Awake() {
    DamageObject::Awake();
    dmgArea = engine::MakeRef(GetComponent<engine::Collider2D>());
    category = DamageCategory::Melee;
}

void MeleeDamage::OnEnable() {
    timer = 0;
    // Update closes the collider at the end of the window, so a swing that is enabled again has to
    // reopen it here.
    if (dmgArea) dmgArea->SetEnabled(true);
}

void MeleeDamage::Update() {
    timer += engine::Time::deltaTime();
    // Testing enabled() makes the window close once per enable. With the default 0.1 and frames of
    // 0.04 s the timer reads 0.04, 0.08, 0.12, so the collider closes on the third frame.
    if (dmgArea && dmgArea->enabled() && damageDuration > 0 && timer > damageDuration) {
        timer = 0;
        dmgArea->SetEnabled(false);
    }
}

void MeleeDamage::Init(int ownerID, Faction faction, std::optional<float> dmg, float frc, float rate, float multiple,
                       const std::vector<EffectPtr>& effects) {
    DamageObject::Init(ownerID, faction, dmg, frc, rate, multiple, effects);
    AddEffect(std::make_shared<EffectStunByMelee>(0.2f, 0.0f, Effect::Timing::OnHit));
    // A reused swing must not keep the level of its last use. Callers therefore set the level
    // after Init; set before, it is lost.
    reboundBulletLevel_ = 0;
}

bool MeleeDamage::IsDamageMutex(DamageObject& other) { return other.category == DamageCategory::Range; }

// Level 0 or less just ends the bullet. Levels 1 to 3 send out one, two and two replacements, and
// a higher level sends none but still removes the bullet.
void MeleeDamage::DamageMutex(DamageObject& other) {
    auto* bullet = dynamic_cast<Bullet*>(&other);
    if (!bullet) return;
    const int level = reboundBulletLevel_;
    if (level <= 0) {
        bullet->EndDamage();
        return;
    }
    // Every replacement carries a third of the swing's damage: a swing of 30 sends back 10 at
    // level 1, and two bullets of 10 at levels 2 and 3.
    const float d = damage / 3;
    if (level == 1) {
        ReboundBullet(*bullet, d, 15, 0);
    } else if (level == 2) {
        ReboundBullet(*bullet, d, 30, -0.5f);
        ReboundBullet(*bullet, d, 30, 0.5f);
    } else if (level == 3) {
        for (float offset : {-0.5f, 0.5f})
            if (Bullet* b = ReboundBullet(*bullet, d, 20, offset); b && IsHitPeer())
                b->gameObject().AddComponent<BulletMovementTrack>();
    }
    // The touched bullet goes without its end event.
    RemoveFromPlay(bullet->gameObject());
}

// Owner, faction and rotation come from the swing; force, critical values and penetration come
// from the touched bullet. The offset runs along the swing's up axis, so -0.5 and 0.5 put a pair
// one unit apart around the place of contact.
Bullet* MeleeDamage::ReboundBullet(Bullet& other, float dmg, float spd, float offset) {
    Bullet* b = TakeBulletLike(other);
    if (!b) return nullptr;
    b->Init(ID(), GetFaction(), dmg, other.force, other.critRate, other.critMultiple);
    b->Setup(spd, 20, other.isPenetration);
    engine::Vector3 up = transform().up();
    b->transform().SetPosition(other.transform().position() + up * offset);
    b->transform().SetRotation(transform().rotation());
    SpawnOnNetwork(&b->gameObject());
    return b;
}

void DamageObject::HitOverlapping(const engine::Collider2D& area, bool triggersOnly, bool pushAway) {
    for (engine::Collider2D* c : PeriodicOverlap(area)) {
        engine::Ref<engine::Collider2D> ref = engine::MakeRef(c);  // a cancel may end what was found
        if (triggersOnly && !c->isTrigger()) continue;
        if (!CanTrigger(*c) || !ref) continue;
        if (pushAway) PushAwayFrom(*c);
        DetectDamage(*c);
        // A hit may disable or end this object too, and the rest of the round is then dropped.
        if (!isActiveAndEnabled()) return;
    }
}

// --- periodic areas -------------------------------------------------------------------------

void MeleePeriodDamage::Start() {
    category = DamageCategory::Melee;
    area = engine::MakeRef(GetComponent<engine::Collider2D>());
    // Zero turns off the closing in MeleeDamage::Update. With the default the collider would be
    // disabled after the first window, and PeriodicOverlap finds nothing for a disabled collider.
    damageDuration = 0;
}

void MeleePeriodDamage::OnEnable() {
    MeleeDamage::OnEnable();
    dmgTimer = 0;
}

void MeleePeriodDamage::FixedUpdate() {
    if (!IsHitPeer()) return;
    dmgTimer += engine::Time::fixedDeltaTime();
    // The timer restarts from zero and drops the excess, so hits fall on whole steps: with an
    // interval of 0.15 and steps of 0.02 they come every 0.16 s.
    if (!(dmgTimer > damageInterval)) return;
    dmgTimer = 0;
    if (area) HitOverlapping(*area, true, true);
}

void ReboundMeleePeriodDamage::Start() {
    category = DamageCategory::Melee;
    area = engine::MakeRef(GetComponent<engine::Collider2D>());
}

void ReboundMeleePeriodDamage::OnEnable() { dmgTimer = 0; }

void ReboundMeleePeriodDamage::Update() {
    if (!IsHitPeer()) return;
    dmgTimer += engine::Time::deltaTime();
    // Without an area the timer is not reset, unlike in MeleePeriodDamage. A long frame still
    // gives one round of hits, not several.
    if (!(dmgTimer > damageInterval) || !area) return;
    dmgTimer = 0;
    HitOverlapping(*area, true, true);
}

bool ReboundMeleePeriodDamage::IsDamageMutex(DamageObject& other) {
    return other.category == DamageCategory::Range;
}

void ReboundMeleePeriodDamage::DamageMutex(DamageObject& other) {
    if (auto* bullet = dynamic_cast<Bullet*>(&other))
        if (Bullet* b = TakeBulletLike(*bullet)) {
            // Unlike a swing's rebound, the copy keeps the bullet's full damage and its range.
            b->Init(ID(), GetFaction(), bullet->damage, bullet->force, bullet->critRate, bullet->critMultiple);
            b->Setup(20, bullet->range, bullet->isPenetration);
            b->transform().SetPosition(bullet->transform().position());
            // Half a turn about z sends it back the way it came: a bullet at 30 degrees leaves at
            // 210.
            b->transform().SetRotation(engine::Quaternion::AngleAxis(180, {0, 0, 1}) * bullet->transform().rotation());
            SpawnOnNetwork(&b->gameObject());
        }
    // Runs even when no copy could be made, so the touched object goes in every case.
    RemoveFromPlay(other.gameObject());
}

}  // namespace game
