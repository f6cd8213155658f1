// Feeds arbitrary frames to both sides of a session: to a host from a raw
// client connection, and to a guest from a raw host. Whatever arrives, the
// peer must log and go on (closing that connection at worst), never crash.
//
// Input: a sequence of chunks, each a direction byte (even: to the host, odd:
// to the guest), a 16-bit little-endian length and that many bytes. The
// whole input is also read as each of the game's composite values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "net/WireForms.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A behaviour with calls of every argument kind and synchronised state.
class Target : public engine::NetworkBehaviour {
public:
    engine::SyncVar<float> speed{this, 1.0f};
    engine::SyncVar<engine::Vector3> velocity{this};
    engine::SyncVar<std::string> label{this};
    engine::SyncList<int32_t> items{this};
    engine::SyncList<std::optional<std::string>> names{this};

    void RpcHurt(game::DamageInfo, bool, bool) {}
    void RpcAim(game::AttackInfo) {}
    void RpcFx(game::TextArray) {}
    void RpcFinish(bool, int32_t, game::CharacterArray, int32_t) {}
    void RpcRef(engine::GameObject*) {}
    void TargetMove(engine::Vector3, engine::Quaternion, engine::Vector3Int) {}
    void CmdSelect(bool, int32_t, int32_t) {}
    void CmdOpen(const engine::NetworkConnectionPtr&, std::optional<std::string>) {}
};

void Build(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<Target>();
}

// The first state of a Target as the host writes it.
Bytes TargetState() {
    engine::NetworkWriter w;
    w.WriteFloat(1);
    w.WriteVector3({});
    w.WriteString("");
    w.WritePackedInt32(0);
    w.WritePackedInt32(0);
    return {w.data().begin(), w.data().end()};
}

struct Session {
    std::shared_ptr<engine::MemoryNetwork> net = std::make_shared<engine::MemoryNetwork>();
    engine::World host{1, "host"};
    engine::World guest{2, "guest"};
    engine::MemoryTransport attacker{net, "attacker"};
    engine::MemoryTransport fakeHost{net, "fakehost"};
    std::unique_ptr<engine::NetworkLink> toHost, toGuest;

    Session() {
        for (engine::World* w : {&host, &guest}) w->templates().Register("Prefabs/Target", Build);
        auto* hm = host.CreateGameObject("Manager")->AddComponent<engine::NetworkManager>();
        hm->SetTransport(std::make_shared<engine::MemoryTransport>(net, "host"));
        hm->maxConnections = 2;
        hm->playerPrefab = "Prefabs/Target";
        hm->StartHost();
        toHost = attacker.Connect({"host", 7777});
        host.Step(1.0 / 60);
        Bytes ready{uint8_t(engine::NetworkMessage::Ready)}, add{uint8_t(engine::NetworkMessage::AddPlayer)};
        toHost->Send(ready);
        toHost->Send(add);
        host.Step(1.0 / 60);

        auto* gm = guest.CreateGameObject("Manager")->AddComponent<engine::NetworkManager>();
        gm->SetTransport(std::make_shared<engine::MemoryTransport>(net, "guest"));
        fakeHost.Listen(7777);
        gm->StartClient("tcp4://fakehost:7777");
        guest.Step(1.0 / 60);
        toGuest = fakeHost.Accept();
        if (!toGuest) return;
        toGuest->Send(Bytes{uint8_t(engine::NetworkMessage::Welcome), 0, 0});
        const engine::Template* t = guest.FindTemplate("Prefabs/Target");
        engine::NetworkWriter spawn;
        spawn.WriteByte(uint8_t(engine::NetworkMessage::Spawn));
        spawn.WritePackedUInt32(1);
        spawn.WriteByte(engine::kSpawnOwned);
        spawn.WriteUInt64(0);
        spawn.WriteUInt64(t->assetIdHigh);
        spawn.WriteUInt64(t->assetIdLow);
        spawn.WriteVector3({});
        spawn.WriteQuaternion({});
        spawn.WriteVector3({1, 1, 1});
        spawn.WritePackedUInt32(1);
        Bytes state = TargetState();
        spawn.WritePackedUInt32(uint32_t(state.size()));
        spawn.WriteBytes(state);
        toGuest->Send(spawn.data());
        guest.Step(1.0 / 60);
    }
};

void ReadComposites(std::span<const uint8_t> data) {
    engine::NetworkReader r(data);
    game::ReadDamageInfo(r);
    game::ReadAttackInfo(r);
    game::ReadStringArray(r);
    game::ReadCharacterArray(r);
    r.ReadPackedUInt64();
    r.ReadString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // HALBROOK_FUZZ_LOG=1 shows what the peers log, to check a seed.
    engine::Log::SetConsoleEnabled(std::getenv("HALBROOK_FUZZ_LOG") != nullptr);
    engine::RegisterClientRpc("RpcHurt", &Target::RpcHurt);
    engine::RegisterClientRpc("RpcAim", &Target::RpcAim);
    engine::RegisterClientRpc("RpcFx", &Target::RpcFx);
    engine::RegisterClientRpc("RpcFinish", &Target::RpcFinish);
    engine::RegisterClientRpc("RpcRef", &Target::RpcRef);
    engine::RegisterTargetRpc("TargetMove", &Target::TargetMove);
    engine::RegisterCommand("CmdSelect", &Target::CmdSelect);
    engine::RegisterCommand("CmdOpen", &Target::CmdOpen, engine::Authority::Waived);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadComposites({data, size});
    Session s;
    size_t pos = 0;
    while (pos + 3 <= size) {
        bool toGuest = data[pos] & 1;
        size_t n = size_t(data[pos + 1]) | size_t(data[pos + 2]) << 8;
        pos += 3;
        n = std::min(n, size - pos);
        std::span<const uint8_t> frame(data + pos, n);
        pos += n;
        if (toGuest) {
            if (s.toGuest) s.toGuest->Send(frame);
            s.guest.Step(1.0 / 60);
        } else {
            s.toHost->Send(frame);
            s.host.Step(1.0 / 60);
        }
    }
    return 0;
}
