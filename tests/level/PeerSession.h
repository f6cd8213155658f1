/*
 * Routes the frame's network port to the engine's NetworkServer and NetworkClient, taking the
 * client and the spawning server from the component's own world, so it must sit on an object of
 * the peer it speaks for.
 */
#pragma once
// The frame's view of one peer's engine session, for the level's two-peer tests.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "frame/ports/INetworkManager.h"

namespace game::level_test {

struct EngineSession : engine::Component, INetworkManager {
    bool IsServerActive() const override { return engine::NetworkServer::IsActive(); }
    bool IsClientActive() const override {
        // A world without a client reads as inactive.
        auto* c = world().FindSingleton<engine::NetworkClient>();
        return c && c->active();
    }
    bool IsClientsReady() const override { return true; }
    bool IsSinglePlayer() const override { return false; }
    // The second argument has no effect here.
    void Spawn(engine::GameObject* go, int) override { world().Singleton<engine::NetworkServer>().Spawn(*go); }
    void UnSpawn(engine::GameObject* go) override { world().Singleton<engine::NetworkServer>().UnSpawn(*go); }
    void ServerChangeScene(const std::string&) override {}
};

}  // namespace game::level_test
