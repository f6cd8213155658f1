/*
 * Places a healing zone when the item is used, and runs that zone. Trigger events keep targetList
 * up to date, while one routine, started whenever the zone is enabled, heals whoever is listed at
 * each pulse and finally switches the object off. The item's values replace those of the template
 * right after the zone is created.
 */
#include "loot/AreaHealItem.h"

#include <algorithm>

#include "creatures/CreatureObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "player/HumanoidObject.h"

namespace game {
namespace {

const auto itemFields = engine::ComponentFields<AreaHealItem>("AreaHealItem")
    .Inherits<SkillItem>()
    .Template("fxPrefab", &AreaHealItem::fxPrefab)
    .Float("healValue", &AreaHealItem::healValue)
    .Float("duration", &AreaHealItem::duration);

const auto zoneFields = engine::ComponentFields<AreaHeal>("AreaHeal")
    .Float("healValue", &AreaHeal::healValue)
    .Float("interval", &AreaHeal::interval)
    .Float("duration", &AreaHeal::duration)
    .Template("healFXPrefab", &AreaHeal::healFXPrefab)
    .Text("targetLayer", &AreaHeal::targetLayer);

}  // namespace

void AreaHealItem::Active(HumanoidObject& caster, const SkillData& data) {
    SkillItem::Active(caster, data);
    const engine::Template* t = engine::Resources::Load(fxPrefab);
    if (!t) return;
    engine::GameObject* zone = world().Instantiate(*t);
    zone->transform().SetPosition(transform().position());
    // Works although the zone may already be pulsing, since Pulse reads both values afresh on each
    // turn.
    if (auto* heal = zone->GetComponent<AreaHeal>()) heal->Setup(healValue, duration);
}

void AreaHeal::OnEnable() {
    // A zone switched off with creatures inside may still list them; enabling it again starts from
    // nobody.
    targetList.clear();
    StartRoutine(Pulse());
}

engine::Routine AreaHeal::Pulse() {
    timer = 0;
    for (;;) {
        // Counts the pulse about to be made, not the time passed. With interval 1 and duration 5
        // there are pulses at 0, 1, 2, 3 and 4 s and the zone goes off at 5 s; a duration of 2.5
        // gives three pulses and 3 s.
        timer += interval;
        // Walks a copy, so a change to targetList caused by the healing cannot invalidate the
        // loop.
        for (const auto& c : std::vector<engine::Ref<CreatureObject>>(targetList)) {
            CreatureObject* creature = c.get();
            if (!creature) continue;
            creature->HealHp(healValue);
            const engine::Template* fx = healFXPrefab.empty() ? nullptr : engine::Resources::Load(healFXPrefab);
            PoolManager* pool = PoolManager::SharedInstance();
            // Without a template or a pool there is no effect, but the healing above has already
            // been done.
            if (engine::GameObject* go = fx && pool ? pool->GetEntity(*fx, 1, false) : nullptr) {
                if (auto* follow = go->GetComponent<FollowTarget>()) follow->SetTarget(&creature->transform());
                else go->transform().SetPosition(creature->transform().position());
            }
        }
        co_await engine::WaitForSeconds(interval);
        if (timer >= duration) {
            gameObject().SetActive(false);
            co_return;
        }
    }
}

CreatureObject* AreaHeal::CreatureOf(engine::Collider2D& other) const {
    if (other.isTrigger()) return nullptr;
    // An empty targetLayer lets creatures of every layer in.
    if (!targetLayer.empty() && other.gameObject().layer() != engine::Layers::NameToLayer(targetLayer)) return nullptr;
    CreatureObject* c = other.GetComponent<CreatureObject>();
    return c ? c : other.gameObject().GetComponentInChildren<CreatureObject>();
}

void AreaHeal::OnTriggerEnter2D(engine::Collider2D& other) {
    if (CreatureObject* c = CreatureOf(other)) targetList.push_back(engine::MakeRef(c));
}

void AreaHeal::OnTriggerExit2D(engine::Collider2D& other) {
    CreatureObject* c = CreatureOf(other);
    auto it = std::find_if(targetList.begin(), targetList.end(), [c](const auto& r) { return r.get() == c; });
    // A null c would match a ref whose creature is gone, so it is tested before erasing. One exit
    // removes one entry, as one enter adds one.
    if (c && it != targetList.end()) targetList.erase(it);
}

}  // namespace game
