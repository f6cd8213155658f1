#pragma once
// One frame of a player that fights as a person would, on a controller: aim
// at the nearest living enemy and fire, keep a distance band from it,
// otherwise sidestep round it (changing side every 1.5 s unless shots are
// coming, or when a wall stops it), get out of a crowd closing in, step out
// of the line of shots coming its way, reload an empty magazine, dodge a shot
// about to land while energy lasts, and put down the skill when down to half
// health.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Controller;
class World;
}
namespace game {
class Bullet;
class CreatureObject;
class PlayerObject;
}  // namespace game

namespace autoplay {

struct FightStyle {
    bool holdFire = false;                // aim and move, but do not shoot
    std::pair<float, float> keepAway{4, 7};  // the distances kept from the nearest enemy
    float dodgeWithin = 1.8f;  // a shot coming closer inside this is dodged
    float healBelow = 0.5f;    // the skill goes down at or below this share of health
    // Enemies closer than this push a player that fights from afar out of
    // their midst (a swarm closing in), the nearer the harder.
    float crowdWithin = 2.5f;
    // A shot whose line passes closer than this to the player, and that
    // reaches it within `shotSeconds`, is stepped away from.
    float shotMiss = 0.9f;
    float shotSeconds = 0.7f;
    // Where the player runs instead when it sees an attack coming; nothing: as above.
    std::function<std::optional<engine::Vector3>(game::PlayerObject&)> evade;
};

class Fighter {
public:
    // Sets the pad for this frame; `frame` counts the frames of the fight,
    // `shots` are the enemies' shots in flight. With no enemy the pad is let go.
    void Drive(game::PlayerObject& p, engine::Controller& pad, int frame,
               const std::vector<game::CreatureObject*>& enemies, const std::vector<game::Bullet*>& shots,
               const FightStyle& style = {});
    // Lets go of the sticks, the trigger and the fire button.
    static void Release(engine::Controller& pad);
    // Forgets the shots seen (a new fight).
    void ForgetShots() { shots_.clear(); }
    // The centre of the enemy aimed at in the last Drive, if any: where a
    // mouse puts its cursor.
    std::optional<engine::Vector3> aimedAt() const { return aimedAt_; }

private:
    std::optional<engine::Vector3> aimedAt_;
    struct Seen {
        float distance = 0;     // from the player, a frame before
        engine::Vector3 at;     // where it was then
    };
    std::map<game::Bullet*, Seen> shots_;
    int nextDodge_ = 0;
    engine::Vector3 lastPos_;
    int stuckFrames_ = 0;
    float side_ = 1;
};

}  // namespace autoplay

namespace autoplay {

// What a person does about a boss's big attacks, seen in its animations:
// steps aside from a rush as soon as the boss gets ready for it, and runs
// from the spot where it will land as soon as it leaps (where the player
// stood then).
class BossDodge {
public:
    // Once a frame, before the evasion is asked for.
    void Watch(game::CreatureObject* boss, const game::PlayerObject* player);
    std::optional<engine::Vector3> Evade(const game::PlayerObject& p) const;

    // The room's boss (tagged "BOSS"), or none.
    static game::CreatureObject* Find(engine::World& world);
    // The animation on the creature's first track, or nothing.
    static std::string Playing(const game::CreatureObject& c);

private:
    game::CreatureObject* boss_ = nullptr;
    std::string anim_;
    engine::Vector3 jumpedAt_;
};

}  // namespace autoplay
