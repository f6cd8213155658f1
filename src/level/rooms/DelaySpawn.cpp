/*
 * Counts frame time on the host and, once the delay is exceeded, creates the enemies, shows the
 * smoke and removes the marker within one Update. On a guest the Update returns at once.
 */
#include "level/rooms/DelaySpawn.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "level/rooms/EnemySpawn.h"

namespace game {
namespace {

const auto delaySpawnFields =
    engine::ComponentFields<DelaySpawn>("DelaySpawn")
        .Float("delay", &DelaySpawn::delay)
        .Text("type",
              [](DelaySpawn& d, const std::string& text) {
                  // An unknown name is logged and leaves the kind as it was.
                  if (auto kind = EnumFromString<EnemyType>(text)) d.type = *kind;
                  else engine::Log::Error("{}: no enemy kind '{}'", d.gameObject().name(), text);
              })
        .Int("count", &DelaySpawn::count);

}  // namespace

void DelaySpawn::Start() { timer = 0; }

void DelaySpawn::Update() {
    if (done_ || IsNetworkGuest()) return;
    timer += engine::Time::deltaTime();
    if (timer <= delay) return;
    done_ = true;
    const engine::Vector3 position = transform().position();
    // CreateEnemy may choose a free spot nearby, so the position is set again to put each enemy
    // exactly on the marker. A count of zero creates none, yet the smoke and the removal still
    // follow.
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* go = EnemySpawn::CreateEnemy(type, {position.x, position.y}, false, true))
            go->transform().SetPosition(position);
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWithTransform(std::string(GlobalConstant::KeyFXSmokeS), position,
                                      engine::Quaternion::identity());
    // Taken off the network while the object still exists, then destroyed.
    UnSpawnOnHost(gameObject());
    world().Destroy(&gameObject());
}

}  // namespace game
