#include "frame/ports/INetworkManager.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"

namespace game {

void UnSpawnOnHost(engine::GameObject& go) {
    if (!IsNetworkServer() || !go.GetComponent<engine::NetworkIdentity>()) return;
    INetworkManager::Instance()->UnSpawn(&go);
}

}  // namespace game
