#pragma once
// A core lying in the room: a drop that flies to the nearest player inside
// its trigger circle once that player is nearer than `magnetRange`, and is
// collected on contact (one core each). Collectable at once. Pooled and
// spawned by the loot service; a collected core goes back to its pool.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/services/SFXManager.h"
#include "loot/DropObject.h"

namespace engine {
class Collider2D;
class Renderer;
}  // namespace engine

namespace game {

class PlayerObject;

class BossCore : public DropObject {
public:
    SoundClip lootSound;
    float magnetRange = 2.5f;
    float magnetAccel = 0.04f;
    float magnetSpeed = 0;
    float magnetSpeedMax = 0.2f;
    engine::Ref<engine::Renderer> render;
    bool isEnableSnap = true;
    // The players inside the trigger circle, in the order they came in.
    std::vector<engine::Ref<PlayerObject>> targetList;

    // Creation: adds the trigger circle (radius 2) on the "Trigger" layer.
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Host: placed at `position` and launched (a random direction when none is given).
    void Drop(engine::Vector3 position, std::optional<engine::Vector3> direction = std::nullopt);

    // Every peer but the host: the pick-up sound.
    void RpcGet();

private:
    PlayerObject* PlayerOf(engine::Collider2D& other) const;
};

}  // namespace game
