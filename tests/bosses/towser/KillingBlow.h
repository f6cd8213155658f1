#pragma once
// A player's hit far beyond any boss's health and shield: the fight's end
// without playing it out.

#include "creatures/CreatureObject.h"

namespace towser_peers {

inline void StrikeDown(game::CreatureObject& boss) {
    game::DamageInfo kill;
    kill.damage = 100000;
    kill.faction = game::Faction::Player;
    boss.Hurt(kill);
}

}  // namespace towser_peers
