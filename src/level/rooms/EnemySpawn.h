#pragma once
// A spawn point of a room: creates one enemy of its kind where it stands.
// Its class-wide operations are the one way the game creates an enemy at a
// point at run time (spawn points, the arena, summoners, bosses, traps), and
// hold the test of whether a spot is outside the walkable room, which the
// shared safe-spot search asks too. Everything here runs on the host.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "frame/data/EnemyType.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemySpawn : public engine::Component {
public:
    // --- scene settings ------------------------------------------------------------
    EnemyType type = EnemyType::Pear_Yellow;
    // Further kinds to choose from; each, and `type`, equally likely.
    std::vector<EnemyType> addedTypes;
    // Whether a first-wave enemy from here may wander.
    bool enableWander = true;

    // The kind for the next creation (draws from the world's random source
    // when there are added kinds).
    EnemyType Type() const;

    // --- class-wide services (host) -------------------------------------------------
    // Creates the enemy of the template "Enemy/" + name at the nearest free
    // spot within 2 units of `position`, spawned on the network, with `hp`
    // (or the enemy table's HP for its key, or the template's) as maximum hit
    // points, started by Init. Nothing, with a warning, when no spot is free
    // or the template is missing.
    static engine::GameObject* CreateEnemy(const std::string& name, engine::Vector2 position, bool isAlert,
                                           bool canWander, std::optional<int> hp = std::nullopt);
    static engine::GameObject* CreateEnemy(EnemyType enemyType, engine::Vector2 position, bool isAlert,
                                           bool canWander, std::optional<int> hp = std::nullopt);
    // True when a circle of `radius` around `position` touches a solid
    // collider of the layers "Terrain", "Obstacle" or "Default", when the room
    // has no object tagged "Terrain", or when that object's tile map has no
    // tile under `position`.
    static bool IsOutMap(engine::Vector3 position, float radius);
    // Fills the kind's pool with five ready instances before a fight.
    static void PreloadEnemy(EnemyType enemyType);

    // How a created leader shows its boss-style bar on every peer
    // (LeaderObjectAddon's Active); the class that owns that part registers
    // it. Until one is registered, leaders show no bar. Returns the previous one.
    using LeaderBarHook = void (*)(engine::GameObject& enemy);
    static LeaderBarHook SetLeaderBarHook(LeaderBarHook hook);

    // --- the point's own work -------------------------------------------------------
    // Preloads `type` and every added kind.
    void Preload() const;
    // Creates Type() here (not alerted, not wandering, with `hp`), popping it
    // up from a tenth of its size; with `loadHpBar` a leader shows its bar.
    // Nothing when the creation failed. Spawn points of special rooms
    // override it to change what the enemy is given.
    virtual engine::GameObject* CreateEnemy(engine::Vector3 position, bool loadHpBar, std::optional<int> hp);
    // This point's enemy for a wave: at once for the first wave, after a
    // warning effect and with a second's pause of its behaviour for later ones.
    engine::Routine Spawn(bool isFirst, bool loadHpBar);

    // Play starts: the level designer's marker is not drawn.
    void Awake() override;
};

// A spawn point of the final level: fixed hit points, no coins, and a
// mini-boss bar when asked.
class EnemySpawnFinal : public EnemySpawn {
public:
    enum class HpLevel : int32_t { Normal = 0, Leader = 1 };

    bool isLoadHpBar = false;
    HpLevel hpLevel = HpLevel::Normal;

    // 120 hit points for Normal, 400 for Leader; never the leader's bar.
    engine::GameObject* CreateEnemy(engine::Vector3 position, bool loadHpBar, std::optional<int> hp) override;

    // How the mini-boss bar is put on a created enemy (an HpBarAddon, added
    // when missing, and its Active); the window side registers it. Returns
    // the previous one.
    using MiniBossBarHook = void (*)(engine::GameObject& enemy);
    static MiniBossBarHook SetMiniBossBarHook(MiniBossBarHook hook);
};

}  // namespace game
