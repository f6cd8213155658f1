// Feeds a joined guest's frames to a running host: the weapon range with the
// host's player and the guest's, a weapon-buff seller and a chest of cards
// beside them. The guest sends the input as commands: on its connection
// object, on its own player (coins, moves, aims, its pose, card moves), on
// the goods (purchases), on anything else spawned (refused: not its own), or
// as raw frames. The host must log and go on, never crash.
//
// Fast on purpose: the world is built once and the guest stays joined from
// input to input; the host's receiving step handles each input at once, and
// a whole frame of the world runs every few inputs. A guest the host dropped
// (a malformed frame does that) joins again.
//
// Input: chunks of a selector byte (below 0xf0: which command of the table,
// the guest's own objects first; else a raw frame), a length byte and that
// many argument bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/ports/INetworkManager.h"
#include "net/KTNetworkManager.h"

namespace {

constexpr uint8_t kRawFrames = 0xf0;
// Inputs between two whole frames of the world.
constexpr int kInputsPerFrame = 16;

struct Call {
    uint32_t netId;
    uint32_t part;
    uint32_t hash;
};

struct Host {
    std::shared_ptr<engine::MemoryNetwork> net = std::make_shared<engine::MemoryNetwork>();
    engine::World world{1, "host"};
    engine::MemoryTransport attacker{net, "attacker"};
    std::unique_ptr<engine::NetworkLink> link;
    engine::NetworkConnectionPtr guest;  // the host's side of it
    std::vector<Call> calls;
    std::vector<uint8_t> frame;
    int inputs = 0;
    bool running = false;

    Host() {
        engine::WorldScope scope(world);
        world.scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
        game::KTNetworkManager* session = game::KTNetworkManager::Instance();
        if (!session) return;
        session->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
        session->maxConnections = 2;
        running = session->StartHost();
        Step(30);  // the range makes the host's player
        const std::pair<const char*, engine::Vector3> goods[] = {{"Prefab/WeaponIncreaseSeller", {3, 2, 0}},
                                                                 {"Prefab/LootChest_Normal", {3, -2, 0}}};
        for (const auto& [name, at] : goods)
            if (const engine::Template* t = engine::Resources::Load(name)) {
                engine::GameObject* go = world.Instantiate(*t);
                go->transform().SetPosition(at);
                if (game::INetworkManager* n = game::INetworkManager::Instance()) n->Spawn(go, game::kNoConnection);
            }
        Step(5);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
        Drain();
    }
    // What the host sent the guest is read and dropped, so it can't pile up.
    void Drain() {
        while (link && link->Receive(frame)) {
        }
    }
    bool Joined() const { return link && link->state() != engine::LinkState::Closed && guest && guest->isConnected(); }

    // A new guest with its connection object and its player; the table of
    // commands it may try, rebuilt for the objects of this join.
    bool Join() {
        link = attacker.Connect({"host", 7777});
        guest.reset();
        Step(2);
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::Ready)});
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::AddPlayer)});
        engine::WorldScope scope(world);
        engine::NetworkServer* server = engine::NetworkServer::Current();
        for (int i = 0; i < 60 && server; ++i) {
            Step(1);
            for (auto& [id, c] : server->connections())
                if (id != 0) guest = c;
            if (guest && guest->ownedObjects().size() >= 2) break;  // its connection object and its player
        }
        if (!guest || guest->ownedObjects().size() < 2) return false;
        calls.clear();
        auto add = [&](engine::NetworkIdentity& id) {
            const auto& parts = id.behaviours();
            for (size_t i = 0; i < parts.size(); ++i)
                for (const engine::RemoteCall* c : engine::RemoteCalls::Of(*parts[i]))
                    if (c->kind == engine::RemoteCallKind::Command)
                        calls.push_back({id.netId(), uint32_t(i), c->hash});
        };
        for (uint32_t netId : guest->ownedObjects())
            if (engine::NetworkIdentity* id = server->FindSpawned(netId)) add(*id);
        for (const auto& [netId, ref] : server->spawned())
            if (engine::NetworkIdentity* id = ref.get(); id && id->connectionToClient() != guest) add(*id);
        if (calls.size() > kRawFrames) calls.resize(kRawFrames);
        return !calls.empty();
    }

    void Receive() {
        engine::WorldScope scope(world);
        if (engine::NetworkServer* server = engine::NetworkServer::Current()) server->Poll();
        Drain();
        if (++inputs % kInputsPerFrame == 0) Step(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // HALBROOK_FUZZ_LOG=1 shows what the host logs, to check a seed.
    engine::Log::SetConsoleEnabled(std::getenv("HALBROOK_FUZZ_LOG") != nullptr);
    engine::BuildPaths::UseDefaultResourcePaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Host host;
    if (!host.running) return 0;
    if (!host.Joined() && !host.Join()) return 0;
    size_t pos = 0;
    while (pos + 2 <= size) {
        const uint8_t selector = data[pos];
        size_t n = std::min<size_t>(data[pos + 1], size - pos - 2);
        std::span<const uint8_t> args(data + pos + 2, n);
        pos += 2 + n;
        if (selector >= kRawFrames) {
            host.link->Send(args);
            continue;
        }
        const Call& call = host.calls[selector % host.calls.size()];
        engine::NetworkWriter w;
        w.WriteByte(uint8_t(engine::NetworkMessage::Command));
        w.WritePackedUInt32(call.netId);
        w.WritePackedUInt32(call.part);
        w.WriteUInt32(call.hash);
        w.WriteBytes(args);
        host.link->Send(w.data());
    }
    host.Receive();
    return 0;
}
