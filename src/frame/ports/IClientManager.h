#pragma once
// What the frame sends through the local connection object (ClientManager,
// in the net folder), the gateway of every remote call. The local peer's own
// connection object fills ServiceSlot<IClientManager> when it starts; before
// that (and after it is gone) there is none and callers skip the call.

#include <string>

#include "engine/core/Math.h"
#include "frame/ports/ServiceSlot.h"

namespace engine {
class GameObject;
}

namespace game {

class IHBPlayer;
class IPlayerObject;

class IClientManager {
public:
    virtual ~IClientManager() = default;

    // Requests to the host; the flag says whether the sender is the host.
    virtual void CmdOpenMenu(bool isNetworkServer) = 0;
    virtual void CmdOpenMap(bool isNetworkServer) = 0;

    // Broadcasts from the host to every peer.
    virtual void RpcLoadHardMode(bool isBossRush) = 0;
    virtual void RpcUnloadHardMode() = 0;
    virtual void RpcGameOver() = 0;
    virtual void RpcCoinToCore() = 0;
    virtual void RpcSetBasementWillShowIntro() = 0;
    virtual void RpcDontDestroyOnLoad(engine::GameObject* go) = 0;
    virtual void RpcSpawnWarning(const std::string& key, engine::Vector3 pos, engine::Quaternion rot,
                                 float maxDistance, float fixedDistance) = 0;
    // The scene fade on the host: the guest runs the same cover ramps
    // (out, covered, in), and every peer closes the rooms' loot holders
    // once the screen is black.
    virtual void RpcFadeOut() = 0;
    virtual void RpcFadeOutEnd() = 0;
    virtual void RpcFadeIn() = 0;
    virtual void RpcCloseAllLootObject() = 0;

    // This connection's player creature, or nothing before it has one.
    virtual IPlayerObject* player() const = 0;

    // The guest's copy of the slot list follows these.
    virtual void AddHBPlayer(IHBPlayer& slot) = 0;
    virtual void RemoveHBPlayer(IHBPlayer& slot) = 0;
    virtual void ClearHBPlayer() = 0;

    static IClientManager* Instance() { return ServiceSlot<IClientManager>::Find(); }
};

}  // namespace game
