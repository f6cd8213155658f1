/*
 * Answers, at the moment of asking, whether the creatures of all players are inside one collider.
 * Start takes that collider from the component's own object, and each IsReady call makes a fresh
 * overlap query, gathers the distinct player objects it finds and checks every player slot against
 * them. Nothing but the collider reference is kept between calls.
 */
#include "frame/services/BeginnersGuideRoomTrigger.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IPlayerObject.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<BeginnersGuideRoomTrigger>("BeginnersGuideRoomTrigger");
}  // namespace

void BeginnersGuideRoomTrigger::Start() { area = engine::MakeRef(GetComponent<engine::Collider2D>()); }

bool BeginnersGuideRoomTrigger::IsReady() const {
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (!logic || logic->GetPlayers().empty()) return false;
    const engine::Collider2D* own = area.get();
    if (!own) return false;
    const engine::QueryFilter filter{engine::Physics2D::GetLayerCollisionMask(gameObject().layer()),
                                     engine::Triggers::Include};
    std::vector<const IPlayerObject*> inside;
    int bodies = 0;
    for (engine::Collider2D* c : engine::Physics2D::OverlapColliderAll(*own, filter)) {
        // Trigger colliders are passed over before the count, so they don't use up the limit of
        // bodies.
        if (c->isTrigger()) continue;
        if (++bodies > kMaxResults) break;
        const IPlayerObject* p = c->GetComponentInParent<IPlayerObject>();
        if (p && std::find(inside.begin(), inside.end(), p) == inside.end()) inside.push_back(p);
    }
    for (const auto& slot : logic->GetPlayers()) {
        // An empty slot, or a player without a creature, makes the answer false instead of being
        // skipped.
        const IPlayerObject* creature = slot ? slot->Creature() : nullptr;
        if (!creature || std::find(inside.begin(), inside.end(), creature) == inside.end()) return false;
    }
    return true;
}

}  // namespace game
