#pragma once
// Watches a monster so that it never stays where the room has no floor: the
// host gives one to every monster (CreatureObject::OnStartClient). A common
// enemy off the floor dies (not as a kill); a boss or leader is put back on
// safe ground and its behaviour restarts.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Tilemap;
}

namespace game {

class CreatureObject;

class EnemyOutMapCheck : public engine::Component {
public:
    // Seconds between two checks.
    float interval = 0.1f;
    float timer = 0;
    // The creature watched, and the tile map of the room's terrain (found
    // once, on the first check that finds one).
    engine::Ref<CreatureObject> enemy;
    engine::Ref<engine::Tilemap> tilemap;

    // Hooks: Start finds the creature; Update counts the interval and checks.
    void Start() override;
    void Update() override;

    // Without an object tagged "Terrain" (and a tile map under it) nothing
    // is checked; a living enemy over a cell without a tile is dealt with.
    // Bosses with a check of their own (BossOutMapCheck) replace it.
    virtual void Check();

protected:
    // Puts this object on safe ground near where it stands (it stays when
    // none is found) and restarts the creature's behaviour tree.
    void ReturnToSafeGround(CreatureObject& c);
};

}  // namespace game
