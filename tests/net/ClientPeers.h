#pragma once
// A host and a guest in one process with the game's connection objects and
// manager sets: the set-up of the session's two-peer tests. The level flow,
// window manager, loot holders and card store are the fakes of NetFakes.h;
// players are fake creatures of the frame's fakes with a network identity.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "net/ClientManager.h"
#include "net/NetFakes.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace game::nettest {

// Registers the fake classes the session's tests build by name.
void RegisterFakeClasses();
// A player creature template: identity, a body and the frame's fake
// creature; a monster the same with the fake monster.
void BuildPlayer(engine::GameObject& go);
void BuildMonster(engine::GameObject& go);

class ClientPeers : public ::testing::Test {
protected:
    // Both peers get the window manager's fake, or with `realWindows` the game's own.
    explicit ClientPeers(bool realWindows = false);
    ~ClientPeers() override;

    // Starts both peers and steps until both gateways exist; false if not.
    bool Start();

    template <class F>
    decltype(auto) Host(F&& f) {
        return peers.OnHost(std::forward<F>(f));
    }
    template <class F>
    decltype(auto) Guest(F&& f) {
        return peers.OnGuest(std::forward<F>(f));
    }
    void Step(int frames = 1) { peers.Step(frames); }

    // The connection objects: each peer's gateway, and the guest's one as
    // the host has it.
    ClientManager* HostGateway();
    ClientManager* GuestGateway();
    ClientManager* GuestObjectOnHost();
    // The copy on the guest of a host object, by net id; nothing if none.
    engine::GameObject* OnGuest(engine::GameObject* hostObject);

    template <class M>
    M* HostManager() {
        return Host([] { return GameManager::GetManager<M>(); });
    }
    template <class M>
    M* GuestManager() {
        return Guest([] { return GameManager::GetManager<M>(); });
    }
    netfakes::Store& HostStore() { return static_cast<netfakes::Store&>(*HostManager<LogicManager>()->GetInventory()); }
    netfakes::Store& GuestStore() {
        return static_cast<netfakes::Store&>(*GuestManager<LogicManager>()->GetInventory());
    }

    // A raw call frame on a behaviour, its arguments written in order: for
    // calls sent where a peer may not send them.
    template <class... A>
    static std::vector<uint8_t> CallFrame(engine::NetworkMessage kind, engine::NetworkBehaviour& target,
                                          std::string_view call, const A&... args) {
        engine::NetworkWriter w;
        w.WriteByte(uint8_t(kind));
        w.WritePackedUInt32(target.netId());
        w.WritePackedUInt32(uint32_t(target.componentIndex()));
        w.WriteUInt32(CallId(target, call));
        (engine::NetWrite(w, args), ...);
        return {w.data().begin(), w.data().end()};
    }
    static uint32_t CallId(engine::NetworkBehaviour& target, std::string_view call);

    // A spawned object on the host made from a template both peers have.
    engine::GameObject* Spawn(const std::string& templatePath, int ownerConnection = -1);
    // A host player slot with a creature spawned for the connection; the
    // guest's copy of the slot list follows.
    fakes::Creature* AddPlayer(int playerId, int con, Character character = Character::player_alpha);
    // Effect pools on both peers, in place of any of the same key: their
    // templates must be registered on both (RegisterTemplate). False when a
    // peer has no object pool.
    bool UseFxPools(const std::vector<PoolObject>& fx);

    testing_support::TempDir hostDir, guestDir;
    testing_support::TwoPeers peers;
    fakes::ScopedManagerClass<LevelManager> level{"LevelManager", [] { return std::make_unique<netfakes::Level>(); }};
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<netfakes::UI>(); }};
    fakes::ScopedManagerClass<LootManager> loot{"LootManager", [] { return std::make_unique<netfakes::Loot>(); }};
};

}  // namespace game::nettest
