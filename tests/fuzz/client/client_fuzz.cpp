// Feeds command frames to a running host's connection objects: a raw guest
// joins (ready, asks for its connection object), then sends the input as
// commands on it and on the host's own connection object, with arguments
// made of whatever bytes follow. The host must log and go on, never crash.
//
// The host (its manager set takes most of a second to build) lives for the
// whole run; each input is a fresh guest, gone again at the end.
//
// Input: chunks of a selector byte (bit 7: on the host's connection object;
// low bits: which of the 12 commands, or a raw frame), a length byte and
// that many argument bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "net/ClientManager.h"
#include "net/KTNetworkManager.h"

namespace {

const char* const kCommands[] = {
    "CmdChangeCharacterInvoke",
    "CmdBodyIncreaserTrain",
    "CmdBossRushEntranceFly",
    "CmdSellItemSell",
    "CmdOpenMenu",
    "CmdOpenMap",
    "CmdGameSuspend",
    "CmdRestart",
    "CmdBackToBasement",
    "CmdLoadRoomNode",
    "CmdPutInInventory",
    "CmdTakeOutInventory",
};
constexpr size_t kCommandCount = std::size(kCommands);

uint32_t CallId(engine::NetworkBehaviour& b, std::string_view name) {
    for (const engine::RemoteCall* c : engine::RemoteCalls::Of(b))
        if (c->name == name) return c->hash;
    return 0;
}

struct Host {
    std::shared_ptr<engine::MemoryNetwork> net = std::make_shared<engine::MemoryNetwork>();
    engine::World world{1, "host"};
    engine::MemoryTransport attacker{net, "attacker"};
    std::unique_ptr<engine::NetworkLink> link;
    bool running = false;

    Host() {
        engine::WorldScope scope(world);
        world.scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
        game::GameManager::Managers();
        game::KTNetworkManager* session = game::KTNetworkManager::Instance();
        if (!session) return;
        session->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
        session->maxConnections = 2;
        running = session->StartHost();
    }
    // A new guest with its connection object, and a run in play so that the
    // requests reach their bodies' rules.
    bool Join() {
        link = attacker.Connect({"host", 7777});
        Step(2);
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::Ready)});
        link->Send(std::vector<uint8_t>{uint8_t(engine::NetworkMessage::AddPlayer)});
        Step(3);
        engine::WorldScope scope(world);
        if (auto* logic = game::GameManager::GetManager<game::LogicManager>(); logic && !logic->IsGamePrepair())
            logic->PrepairGame();
        return ObjectOf(false) != nullptr;
    }
    // The guest leaves; the host forgets it.
    void Leave() {
        if (link) link->Close("the input ended");
        link.reset();
        for (int i = 0; i < 30; ++i) {
            Step(1);
            engine::WorldScope scope(world);
            if (engine::NetworkServer::Current()->connections().size() <= 1) break;
        }
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    // The host's own connection object, or the guest's.
    game::ClientManager* ObjectOf(bool hostsOwn) {
        engine::WorldScope scope(world);
        engine::NetworkConnectionPtr conn;
        for (auto& [id, c] : engine::NetworkServer::Current()->connections())
            if ((id == 0) == hostsOwn) conn = c;
        auto* id = conn ? conn->identity() : nullptr;
        return id ? id->gameObject().GetComponent<game::ClientManager>() : nullptr;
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
    if (!host.running || !host.Join()) {
        host.Leave();
        return 0;
    }
    size_t pos = 0;
    while (pos + 2 <= size) {
        const uint8_t selector = data[pos];
        size_t n = std::min<size_t>(data[pos + 1], size - pos - 2);
        std::span<const uint8_t> args(data + pos + 2, n);
        pos += 2 + n;
        const size_t which = selector & 0x7f;
        game::ClientManager* target = host.ObjectOf((selector & 0x80) != 0);
        if (!host.link) break;
        if (which >= kCommandCount || !target) {
            host.link->Send(args);  // a raw frame
        } else {
            engine::NetworkWriter w;
            w.WriteByte(uint8_t(engine::NetworkMessage::Command));
            w.WritePackedUInt32(target->netId());
            w.WritePackedUInt32(uint32_t(target->componentIndex()));
            w.WriteUInt32(CallId(*target, kCommands[which]));
            w.WriteBytes(args);
            host.link->Send(w.data());
        }
        host.Step(1);
    }
    host.Step(2);
    host.Leave();
    return 0;
}
