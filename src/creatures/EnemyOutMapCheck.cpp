/*
 * Update gathers frame time and runs Check once the interval has passed. Check finds the terrain's
 * tile map, filters out creatures it must not touch, and tests the cell under the creature. Off
 * the floor, a common enemy goes to TryDead, while a boss or leader goes through
 * ReturnToSafeGround.
 */
#include "creatures/EnemyOutMapCheck.h"

#include <optional>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"

namespace game {
namespace {

// The safe-ground search around a boss or leader off the floor.
constexpr float kSafeRadius = 0.3f;
constexpr float kSafeMaxDistance = 15.0f;

const auto outMapCheckFields = engine::ComponentFields<EnemyOutMapCheck>("EnemyOutMapCheck")
                                   .Float("interval", &EnemyOutMapCheck::interval);

}  // namespace

void EnemyOutMapCheck::Start() { enemy = engine::MakeRef(GetComponentInChildren<CreatureObject>(true)); }

void EnemyOutMapCheck::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= interval) return;
    // Drops the overshoot instead of carrying it over: with interval 0.1 and frames of 0.04 s, the
    // timer reaches 0.12 on the third frame, a check runs, and counting restarts from 0.
    timer = 0;
    Check();
}

void EnemyOutMapCheck::Check() {
    if (!tilemap) {
        engine::GameObject* terrain = world().FindWithTag("Terrain");
        if (terrain) tilemap = engine::MakeRef(terrain->GetComponentInChildren<engine::Tilemap>(true));
        // The map stays unset, so the next check searches again.
        if (!tilemap) return;
    }
    CreatureObject* c = enemy.get();
    // A dead creature is no longer watched: moving a dead leader would
    // switch its behaviour back on.
    if (!c || !c->IsAlive()) return;
    // A host that is both client and server passes, as does a world with neither role.
    if (c->isClient() && !c->isServer()) return;  // a guest's copy follows the host
    if (tilemap->HasTileAt(c->transform().position())) return;
    if (!c->IsBoss() && !c->IsLeader()) {
        c->TryDead(false);
        return;
    }
    ReturnToSafeGround(*c);
    // Follows the move, so Center() is read after the boss has been put back.
    if (c->IsBoss())
        if (PoolManager* pool = PoolManager::SharedInstance())
            if (engine::GameObject* smoke = pool->GetEntity(GlobalConstant::KeyFXSmokeXL))
                smoke->transform().SetPosition(c->Center().position());
}

void EnemyOutMapCheck::ReturnToSafeGround(CreatureObject& c) {
    const std::optional<engine::Vector3> safe =
        GlobalFunction::FindSafePos(transform().position(), kSafeRadius, 0, kSafeMaxDistance);
    if (safe) transform().SetPosition(*safe);
    // Runs even when no safe position was found, so the behaviour restarts where the creature
    // stands.
    if (engine::bt::BehaviorTree* tree = c.behavior.get()) {
        tree->SetEnabled(false);
        tree->SetEnabled(true);
    }
}

}  // namespace game
