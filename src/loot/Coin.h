#pragma once
// A coin lying in the room: a drop that the players' coin magnets catch
// (host only), which then flies to the nearest of them and is collected on
// contact. A coin cannot be caught in its first second. Pooled and spawned
// by the loot service; a collected coin is unspawned back into its pool.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/services/SFXManager.h"
#include "loot/DropObject.h"
#include "player/PlayerPorts.h"

namespace engine {
class Renderer;
}

namespace game {

class PlayerObject;

class Coin : public DropObject, public IMagnetCoin {
public:
    SoundClip lootSound;
    int value = 1;
    float magnetAccel = 0.04f;
    float magnetSpeed = 0;
    float magnetSpeedMax = 0.3f;
    // The players whose magnet caught the coin, in the order they caught it.
    std::vector<engine::Ref<PlayerObject>> targetList;
    engine::Ref<engine::Renderer> render;
    bool isEnableSnap = true;
    bool isDropByPlayer = false;

    void Awake() override;
    // Joins the world's live-coin list (the magnets scan it) and clears its pullers.
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Host: placed at `position` and launched (a random direction when none
    // is given); not collectable for a second.
    void Drop(engine::Vector3 position, std::optional<engine::Vector3> direction = std::nullopt);
    // Host: a coin a player threw out, faster, and collected as such.
    void DropByPlayer(engine::Vector3 position);

    // IMagnetCoin: the player's magnet caught the coin (host).
    engine::Vector3 Position() const override;
    void SnapToTarget(PlayerObject& player) override;

    // Every peer but the host: the pick-up sound.
    void RpcGet();

private:
    engine::Routine SnapDelay();
    void Collect(PlayerObject& player);
};

}  // namespace game
