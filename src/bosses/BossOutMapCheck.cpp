/*
 * Brings a boss back when it stands where the map has no tile. Start finds the tilemap below the
 * object tagged "Terrain", and Check tests the boss's position against it, returns the boss to
 * safe ground and shows smoke there. With no tilemap or no boss, Check does nothing.
 */
#include "bosses/BossOutMapCheck.h"

#include <string>

#include "creatures/CreatureObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

const auto bossOutMapCheckFields =
    engine::ComponentFields<BossOutMapCheck>("BossOutMapCheck").Inherits<EnemyOutMapCheck>();

}  // namespace

void BossOutMapCheck::Start() {
    EnemyOutMapCheck::Start();
    if (engine::GameObject* terrain = world().FindWithTag("Terrain"))
        tilemap = engine::MakeRef(terrain->GetComponentInChildren<engine::Tilemap>(true));
}

void BossOutMapCheck::Check() {
    // The guest's boss follows the host's position, and its tree stays off.
    if (IsNetworkGuest()) return;
    CreatureObject* boss = enemy.get();
    if (!tilemap || !boss) return;
    if (tilemap->HasTileAt(boss->transform().position())) return;
    ReturnToSafeGround(*boss);
    const std::string smoke(GlobalConstant::KeyFXSmokeXL);
    // Read after the return, so the smoke appears where the boss now stands and not where it left
    // the map. Without a client manager the effect comes from the local pool.
    const engine::Vector3 at = boss->Center().position();
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(smoke, at, engine::Quaternion::identity());
    else if (PoolManager* pool = PoolManager::SharedInstance())
        if (engine::GameObject* fx = pool->GetEntity(smoke)) fx->transform().SetPosition(at);
}

}  // namespace game
