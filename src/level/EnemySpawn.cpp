/*
 * Hands IsOutMap to the shared spot search during static initialisation; the test asks the
 * colliders first and the tile map only when nothing solid is touched.
 */
#include "level/EnemySpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalFunction.h"

namespace game {
namespace {
// The shared safe-spot search asks this test.
const bool registered = (GlobalFunction::SetOutMapTest(&EnemySpawn::IsOutMap), true);
}  // namespace

bool EnemySpawn::IsOutMap(engine::Vector3 position, float radius) {
    const engine::QueryFilter solid{engine::Layers::GetMask({"Terrain", "Obstacle", "Default"}),
                                    engine::Triggers::Ignore};
    if (engine::Physics2D::OverlapCircle({position.x, position.y}, radius, solid)) return true;
    engine::World* w = engine::World::Current();
    engine::GameObject* terrain = w ? w->FindWithTag("Terrain") : nullptr;
    // Without a current world or a tagged terrain the spot counts as outside, so a search accepts
    // no spot it cannot check.
    if (!terrain) return true;
    const auto* map = terrain->GetComponentInChildren<engine::Tilemap>(true);
    return !map || !map->HasTileAt(position);
}

}  // namespace game
