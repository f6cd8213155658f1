#include "bosses/BossOutMapCheck.h"

#include <optional>
#include <string>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

// The safe-ground search around a boss off the floor.
constexpr float kSafeRadius = 0.3f;
constexpr float kSafeMaxDistance = 15.0f;

const auto bossOutMapCheckFields =
    engine::ComponentFields<BossOutMapCheck>("BossOutMapCheck").Float("interval", &BossOutMapCheck::interval);

}  // namespace

void BossOutMapCheck::Start() {
    enemy = engine::MakeRef(GetComponentInChildren<CreatureObject>(true));
    if (engine::GameObject* terrain = world().FindWithTag("Terrain"))
        tilemap = engine::MakeRef(terrain->GetComponentInChildren<engine::Tilemap>(true));
}

void BossOutMapCheck::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= interval) return;
    timer = 0;
    Check();
}

void BossOutMapCheck::Check() {
    // The guest's boss follows the host's position, and its tree stays off.
    if (IsNetworkGuest()) return;
    CreatureObject* boss = enemy.get();
    if (!tilemap || !boss) return;
    if (tilemap->HasTileAt(boss->transform().position())) return;
    const std::optional<engine::Vector3> safe =
        GlobalFunction::FindSafePos(transform().position(), kSafeRadius, 0, kSafeMaxDistance);
    if (safe) transform().SetPosition(*safe);
    if (engine::bt::BehaviorTree* tree = boss->behavior.get()) {
        tree->SetEnabled(false);
        tree->SetEnabled(true);
    }
    const std::string smoke(GlobalConstant::KeyFXSmokeXL);
    const engine::Vector3 at = boss->Center().position();
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(smoke, at, engine::Quaternion::identity());
    else if (PoolManager* pool = PoolManager::SharedInstance())
        if (engine::GameObject* fx = pool->GetEntity(smoke)) fx->transform().SetPosition(at);
}

}  // namespace game
