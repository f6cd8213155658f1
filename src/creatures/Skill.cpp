/*
 * Carries out one-shot effects: heals on a stored target, and area effects on the bullets and
 * creatures around a point. Both area skills get their bullets from BulletsAround, which compares
 * each bullet's side with the caster's. Everything is done within Cast except the halting of
 * bullets, which goes on in a routine on each bullet.
 */
#include "creatures/Skill.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "creatures/Buff.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffSpeed.h"
#include "creatures/CreatureObject.h"
#include "creatures/DamagePorts.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"

namespace game {

SkillHealHp::SkillHealHp(float value, CreatureObject* t) : healValue(value), target(engine::MakeRef(t)) {}

void SkillHealHp::Cast() {
    // The target is looked up at cast time, so a skill whose target has gone since it was built
    // does nothing, and shows no effect either.
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealHp(healValue);
    c->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXHeal));
}

SkillHealShield::SkillHealShield(CreatureObject* t) : target(engine::MakeRef(t)) {}

void SkillHealShield::Cast() {
    CreatureObject* c = target.get();
    if (!c) return;
    c->HealShield(1);
    c->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXGetShield));
}

namespace {

// The bullets of another side than `faction` within `range` of `position`.
std::vector<IBulletControl*> BulletsAround(engine::Vector3 position, float range, Faction faction) {
    std::vector<IBulletControl*> out;
    // A bullet listed twice would be given two halting routines by SkillStopAround, both writing
    // its speed.
    std::unordered_set<IBulletControl*> seen;
    const engine::QueryFilter damage{engine::Layers::GetMask({"Damage"}), engine::Triggers::Include};
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(position.xy(), range, damage)) {
        // The collider may sit on a child of the bullet, so the search goes up through its
        // parents. A bullet that doesn't carry a faction is left out.
        auto* bullet = c->gameObject().GetComponentInParent<IBulletControl>();
        auto* side = dynamic_cast<IFaction*>(bullet);
        // In the query's order, once each (a bullet may have several colliders).
        if (bullet && side && side->GetFaction() != faction && seen.insert(bullet).second) out.push_back(bullet);
    }
    return out;
}

// Runs on the bullet, so it stops when the bullet ends and goes back to its pool.
engine::Routine HaltBullet(engine::Ref<engine::Component> owner, IBulletControl* bullet) {
    // Must be read before the speed is zeroed: it is what the bullet climbs back to.
    const float speed = bullet->SyncSpeed();
    bullet->SetSyncSpeed(0);
    co_await engine::WaitForSeconds(SkillStopAround::kStopSeconds);
    // Something else set its speed meanwhile: that speed stands.
    if (!owner || bullet->SyncSpeed() != 0) co_return;
    for (float t = 0; t < SkillStopAround::kRecoverSeconds;) {
        co_await engine::NextFrame();
        // Checked again after each wait, before `bullet` is used: the raw pointer is good only as
        // long as its owner is.
        if (!owner) co_return;
        t += engine::Time::deltaTime();
        // The climb is quadratic: a bullet of speed 10 has 10 * 0.25 = 2.5 after half a second.
        // The min holds the last step at exactly full speed when a frame overshoots.
        bullet->SetSyncSpeed(speed * engine::Evaluate(engine::Ease::InQuad,
                                                      std::min(1.0f, t / SkillStopAround::kRecoverSeconds)));
    }
}

}  // namespace

void SkillClearAroundBullet::Cast(CreatureObject& caster) {
    // The list is complete before the first bullet ends, so ending bullets can't disturb the
    // search.
    for (IBulletControl* bullet : BulletsAround(position, range, caster.GetFaction())) bullet->EndBullet();
    PoolManager* pool = PoolManager::SharedInstance();
    // The picture goes to the caster's centre, while the bullets were searched around `position`.
    // Without a pool the bullets still end, only unseen.
    if (engine::GameObject* fx = pool ? pool->GetEntity(GlobalConstant::KeyFXBulletCleanerM) : nullptr)
        fx->transform().SetPosition(caster.Center().position());
}

void SkillStopAround::Cast(CreatureObject& caster) {
    for (IBulletControl* bullet : BulletsAround(position, range, caster.GetFaction()))
        if (auto* owner = dynamic_cast<engine::Component*>(bullet); owner && owner->gameObject().activeInHierarchy())
            owner->StartRoutine(HaltBullet(engine::MakeRef(owner), bullet));
    for (ICreature* enemy : GlobalFunction::GetAreaEnemy(position, range)) {
        auto* creature = dynamic_cast<CreatureObject*>(enemy);
        if (!creature) continue;
        // Each creature gets a buff object of its own. The 3 is written out here and matches
        // kStopSeconds, so change both to keep creatures and bullets in step.
        creature->AddBuff(std::make_shared<BuffStop>(3.f));
    }
    if (IClientManager* peers = IClientManager::Instance()) {
        // A range of 4 gives scale 0.5, and a range of 16 gives scale 2.
        const float scale = range / kEffectRange;
        peers->RpcSpawnWithPosAndScale(std::string(GlobalConstant::KeyFXStopAround), position,
                                       engine::Vector3{scale, scale, scale});
    }
}

}  // namespace game
