// Frames a hostile or broken peer might send. Each row is sent alone on a
// fresh session; what it must do: close that connection with a logged
// reason, or be refused with a log line while the connection stays, and
// never disturb the other peer or the objects.

#include <gtest/gtest.h>

#include <functional>

#include "NetProbe.h"
#include "engine/core/Log.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkWriter.h"
#include "support/TwoPeers.h"

namespace {

using engine::NetworkMessage;
using engine::NetworkWriter;
using Bytes = std::vector<uint8_t>;

// Returns a copy of the bytes, as the writer is gone once the function returns.
Bytes Frame(const std::function<void(NetworkWriter&)>& fill) {
    NetworkWriter w;
    fill(w);
    return {w.data().begin(), w.data().end()};
}

// A call message: type, object, part, call id, then raw argument bytes.
Bytes Call(NetworkMessage type, uint32_t netId, uint32_t part, std::string_view name, Bytes args = {}) {
    // The id is computed from the name, so even a name nobody registered, such as CmdNothing,
    // gives a well-formed frame. The arguments are taken as raw bytes so that a row can send too
    // few, too many or unreadable ones.
    return Frame([&](NetworkWriter& w) {
        w.WriteByte(uint8_t(type));
        w.WritePackedUInt32(netId);
        w.WritePackedUInt32(part);
        w.WriteUInt32(engine::RemoteCalls::IdOf<nettest::Probe>(name));
        w.WriteBytes(args);
    });
}

// One case of either table below: the frame to send and the two results to check, the log text and
// whether the link survives.
struct Row {
    const char* name;
    // Builds the frame; gets the net id of an object the receiver has.
    std::function<Bytes(uint32_t netId)> frame;
    // A text of the log line it must produce.
    const char* logged;
    // True if the frame must end the connection, false if it is refused with a log line and the
    // link stays open.
    bool closes;
};

void BuildPlayer(engine::GameObject& go) { nettest::BuildProbe(go); }

// A real host and guest, plus a raw connection that sends the row's frame.
TEST(HostileFrames, FromAClient) {
    nettest::Probe::Register();
    // Rows about a bad object, part or argument use CmdOpen, whose ownership check is waived, so
    // the refusal can only come from the fault being tested; CmdPoke serves the ownership row. A
    // readable call that is sent to the wrong side, or to an object the sender does not own, is
    // refused and the link stays. Everything else here closes it.
    const std::vector<Row> rows = {
        {"a frame over the size cap", [](uint32_t) { return Bytes(engine::kMaxFrameBytes + 1, 9); }, "over the", true},
        {"an empty frame", [](uint32_t) { return Bytes{}; }, "an empty message", true},
        {"an unknown message type", [](uint32_t) { return Bytes{0xEE}; }, "type 238", true},
        {"a message only a host sends", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::Spawn), 1}; },
         "a client may not send", true},
        {"a call cut short", [](uint32_t id) { return Bytes{uint8_t(NetworkMessage::Command), uint8_t(id)}; },
         "cut short", true},
        {"an object id never given out",
         [](uint32_t) { return Call(NetworkMessage::Command, 9999, 0, "CmdOpen", {2}); }, "never existed", true},
        {"object id 0", [](uint32_t) { return Call(NetworkMessage::Command, 0, 0, "CmdOpen", {2}); },
         "never existed", true},
        {"a part the object lacks", [](uint32_t id) { return Call(NetworkMessage::Command, id, 5, "CmdOpen", {2}); },
         "part 5", true},
        {"an unknown call", [](uint32_t id) { return Call(NetworkMessage::Command, id, 0, "CmdNothing", {}); },
         "unknown call", true},
        {"arguments that do not decode",
         [](uint32_t id) { return Call(NetworkMessage::Command, id, 0, "CmdOpen", {0xFA}); },
         "the arguments of CmdOpen could not be read", true},
        {"bytes after the arguments",
         [](uint32_t id) { return Call(NetworkMessage::Command, id, 0, "CmdOpen", {2, 7}); },
         "the arguments of CmdOpen could not be read", true},
        {"a ready message with bytes after it", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::Ready), 0}; },
         "trailing bytes", true},
        {"a broadcast sent to the host",
         [](uint32_t id) { return Call(NetworkMessage::Rpc, id, 0, "RpcPing", {2, 1, 0}); },
         "RPC RpcPing called on server.", false},
        {"a targeted call sent to the host",
         [](uint32_t id) { return Call(NetworkMessage::Target, id, 0, "TargetNote", {2}); },
         "TargetRPC TargetNote called on server.", false},
        {"a command on an object it does not own",
         [](uint32_t id) { return Call(NetworkMessage::Command, id, 0, "CmdPoke", {2}); }, "does not own it", false},
        {"a repeated ready message", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::Ready)}; },
         "a repeated ready message", true},
        {"a repeated add-player message", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::AddPlayer)}; },
         "a repeated add-player message", true},
        {"a keep-alive with bytes after it", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::KeepAlive), 0}; },
         "trailing bytes", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs its own session: a closing row ends its connection, and the rows with
        // repeated messages depend on exactly what was sent before.
        testing_support::TwoPeers peers;
        peers.RegisterTemplate("Prefabs/NetPlayer", BuildPlayer);
        peers.CreateManagers();
        // Leaves room for the raw connection beside the guest.
        peers.hostManager->maxConnections = 3;
        peers.hostManager->playerPrefab = peers.guestManager->playerPrefab = "Prefabs/NetPlayer";
        ASSERT_TRUE(peers.Connect());
        // A bare transport with no client on top, so the test decides every byte that goes out on
        // its link.
        engine::MemoryTransport attacker(peers.network, "attacker");
        auto link = attacker.Connect({"host", 7777});
        peers.Step();
        // The raw link joins in full before the row's frame goes out. That is what makes a further
        // Ready or AddPlayer a repeated one, and it keeps the other rows from failing merely
        // because the link had not joined.
        link->Send(Bytes{uint8_t(NetworkMessage::Ready)});
        link->Send(Bytes{uint8_t(NetworkMessage::AddPlayer)});
        peers.Step();
        // The host's own player: an object the receiver has but the raw link does not own, as the
        // ownership row requires.
        uint32_t hostPlayer = peers.server().localConnection()->identity()->netId();

        // Opened after the join, so a line logged during setup cannot satisfy the row.
        engine::LogCapture log;
        link->Send(row.frame(hostPlayer));
        peers.Step(2);
        EXPECT_TRUE(log.Contains(row.logged)) << "log: " << (log.lines().empty() ? "" : log.lines().back().text);
        // Receive returns false once nothing is waiting, so the state below is read with the queue
        // drained.
        for (Bytes f; link->Receive(f);) {}  // what the host sent before
        EXPECT_EQ(link->state() == engine::LinkState::Closed, row.closes);
        // The host and the guest go on as before.
        EXPECT_TRUE(peers.guestConnection() && peers.guestConnection()->isConnected());
        auto* probe = peers.server().localConnection()->identity()->gameObject().GetComponent<nettest::Probe>();
        // The frame may name this very object, yet no call may have run on it.
        EXPECT_TRUE(probe->ran.empty());
        // An ordinary broadcast has to reach the guest's copy still, which shows that the object,
        // its id and the guest's link all survived the frame.
        probe->SendRpc("RpcPing", 1, std::string("still"));
        peers.Step();
        auto* copy = nettest::ProbeOf(peers.guestClient().FindSpawned(hostPlayer));
        // ASSERT, because the copy is dereferenced on the next line.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ran.back(), "RpcPing 1 still");
    }
}

// The probe's first state: speed 1, level 0, no items.
Bytes ProbeState() {
    // Follows the order of Probe's fields. The last zero is the item count, so no items come after
    // it; a change to the fields has to be matched here or the guest cannot read the spawn.
    return Frame([](NetworkWriter& w) {
        w.WriteFloat(1);
        w.WritePackedInt32(0);
        w.WritePackedInt32(0);
    });
}

// Builds a spawn message by hand, field by field in the order the guest reads it. The length in
// front of the state is taken from the state itself, so a bad state is still framed correctly: {0,
// 0} goes out with length 2, and the fault appears only when the probe tries to read its float
// from two bytes.
Bytes Spawn(uint32_t netId, engine::AssetId asset, const Bytes& state) {
    return Frame([&](NetworkWriter& w) {
        w.WriteByte(uint8_t(NetworkMessage::Spawn));
        w.WritePackedUInt32(netId);
        w.WriteByte(0);
        w.WriteUInt64(0);
        w.WriteUInt64(asset.high);
        w.WriteUInt64(asset.low);
        w.WriteVector3({});
        w.WriteQuaternion({});
        // The scale; position and rotation before it are left at their defaults.
        w.WriteVector3({1, 1, 1});
        w.WritePackedUInt32(1);
        w.WritePackedUInt32(uint32_t(state.size()));
        w.WriteBytes(state);
    });
}

// A guest joined to a raw host that sends the row's frame.
TEST(HostileFrames, FromAHost) {
    nettest::Probe::Register();
    testing_support::TwoPeers names;  // only for the template's asset id
    names.RegisterTemplate("Prefabs/Thing", nettest::BuildProbe);
    // Computed once, then used in every row's own session. That works because each session
    // registers a template under the same path with the same builder. The rows capture it by
    // value.
    engine::AssetId thing = engine::AssetId::Of(*names.guest.FindTemplate("Prefabs/Thing"));
    // Here an object the receiver lacks is only refused: the guest logs a call on 77 and stays,
    // whereas the host closes the link of a client that names an id never given out. A command
    // sent the wrong way is refused as well, and the remaining rows close the connection.
    const std::vector<Row> rows = {
        {"a command sent to a guest",
         [](uint32_t id) { return Call(NetworkMessage::Command, id, 0, "CmdPoke", {2}); },
         "Command CmdPoke called on client.", false},
        {"a call on an object the guest does not have",
         [](uint32_t) { return Call(NetworkMessage::Rpc, 77, 0, "RpcPing", {2, 1, 0}); }, "which this peer does not have",
         false},
        {"an unknown call", [](uint32_t id) { return Call(NetworkMessage::Rpc, id, 0, "RpcNothing"); },
         "unknown call", true},
        {"a broadcast sent as a targeted call",
         [](uint32_t id) { return Call(NetworkMessage::Target, id, 0, "RpcPing", {2, 1, 0}); }, "wrong kind", true},
        {"a spawn cut short", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::Spawn), 9, 0}; }, "cut short", true},
        {"a first state that does not read",
         [thing](uint32_t) { return Spawn(9, thing, {0, 0}); }, "does not read", true},
        {"an update of a part the object lacks",
         [](uint32_t id) {
             return Frame([&](NetworkWriter& w) {
                 w.WriteByte(uint8_t(NetworkMessage::Update));
                 w.WritePackedUInt32(id);
                 // A mask with one bit per part: 2 has bit 1 set and so names part 1, while the
                 // object's only part is the probe, part 0.
                 w.WritePackedUInt64(2);
                 w.WritePackedUInt32(1);
                 w.WriteByte(0);
             });
         },
         "part 1", true},
        {"a list change outside the list",
         [](uint32_t id) {
             return Frame([&](NetworkWriter& w) {
                 w.WriteByte(uint8_t(NetworkMessage::Update));
                 w.WritePackedUInt32(id);
                 // Bit 0, the probe itself, so this update gets past the part check and fails
                 // later, inside the list.
                 w.WritePackedUInt64(1);
                 // The byte length of the part's data. The four values below are small enough to
                 // take one byte each, hence 4; a value added or removed there has to change this
                 // too.
                 w.WritePackedUInt32(4);
                 w.WritePackedUInt64(0);  // no field changed
                 w.WritePackedUInt32(1);  // one list change:
                 w.WriteByte(3);          // remove at
                 w.WritePackedInt32(3);   // an index the empty list lacks
             });
         },
         "does not read", true},
        {"a scene this peer does not have",
         [](uint32_t) {
             return Frame([](NetworkWriter& w) {
                 w.WriteByte(uint8_t(NetworkMessage::Scene));
                 w.WriteString("Nowhere");
             });
         },
         "'Nowhere' does not exist here", true},
        {"a message only a client sends", [](uint32_t) { return Bytes{uint8_t(NetworkMessage::Ready)}; },
         "a host may not send", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::TwoPeers peers;
        peers.RegisterTemplate("Prefabs/Thing", nettest::BuildProbe);
        peers.CreateManagers();
        // The host manager stays unused: this transport joins the same in-memory network under
        // another name and plays the host.
        engine::MemoryTransport fakeHost(peers.network, "fakehost");
        // Must be listening before the guest is told to connect.
        ASSERT_TRUE(fakeHost.Listen(7777));
        ASSERT_TRUE(peers.guestManager->StartClient("tcp4://fakehost:7777"));
        // From here only the guest is stepped, as the test itself writes everything the host would
        // send.
        peers.guest.Step(testing_support::TwoPeers::kFrame);
        auto link = fakeHost.Accept();
        ASSERT_TRUE(link);
        // The welcome and then object 5 bring the guest to the state each row starts from; the
        // asserts below confirm that it is connected and holds the object.
        link->Send(Bytes{uint8_t(NetworkMessage::Welcome), 0, 0});
        link->Send(Spawn(5, thing, ProbeState()));
        peers.guest.Step(testing_support::TwoPeers::kFrame);
        ASSERT_TRUE(peers.guestClient().isConnected());
        ASSERT_NE(peers.guestClient().FindSpawned(5), nullptr);

        engine::LogCapture log;
        link->Send(row.frame(5));
        peers.guest.Step(testing_support::TwoPeers::kFrame);
        EXPECT_TRUE(log.Contains(row.logged)) << "log: " << (log.lines().empty() ? "" : log.lines().back().text);
        // Both ends are checked: the guest's client must have stopped, and further down the host's
        // end of the link must be closed, or neither for a refused frame.
        EXPECT_EQ(!peers.guestClient().active(), row.closes);
        for (Bytes f; link->Receive(f);) {}  // what the guest sent before
        EXPECT_EQ(link->state() == engine::LinkState::Closed, row.closes);
    }
}

}  // namespace
