#pragma once
// What a person at the screen sees, read through the game's own queries:
// the player's creature, the living enemies, the enemies' shots in flight,
// whether the current room is in and playable, the chest shown in it.

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class World;
}
namespace game {
class Bullet;
class CreatureObject;
class PlayerObject;
class TreasureChest;
}  // namespace game

namespace autoplay {

// The keyed window's object while it is shown; none otherwise.
engine::GameObject* ShownWindow(std::string_view key);
template <class W>
W* Shown(std::string_view key) {
    engine::GameObject* go = ShownWindow(key);
    return go ? go->GetComponent<W>() : nullptr;
}

// The first player's creature, or none.
game::PlayerObject* FirstPlayer();
// The creature this peer's input player `player` plays: on a network guest
// the one the host set up for this peer's controllers, elsewhere that
// player's (the first player's for 0).
game::PlayerObject* OwnPlayer(int player = 0);
// Every player's creature is down (the run is lost), or there are none.
bool AllPlayersDown();
// Every living enemy shown, the same on the host and a network guest.
std::vector<game::CreatureObject*> ShownEnemies();
// The enemies alive in the room, in the monster list's order; on a network
// guest, which has no monster list, the living enemies' copies it shows.
std::vector<game::CreatureObject*> LivingEnemies();
// The enemies' bullets in flight (pooled ones lying idle are not found).
std::vector<game::Bullet*> EnemyShots(engine::World& world);
// The current room is in: its scene loaded, no fade, no entry walk or
// cut-scene holding the player, its exits known and this peer's player in it.
bool RoomIn(engine::World& world);
// The chest shown in the current room's loot holder, or none.
game::TreasureChest* ShownChest();

}  // namespace autoplay
