// The session over real TCP on 127.0.0.1, host and guest in one process.

#include <gtest/gtest.h>

#include <asio.hpp>

#include "NetProbe.h"
#include "engine/core/Log.h"
#include "engine/net/TcpTransport.h"
#include "support/TwoPeers.h"

namespace {

using nettest::Probe;
using nettest::ProbeOf;

// Host and guest both register this under the same template name, so each side builds its own copy
// of the player from it.
void BuildPlayer(engine::GameObject& go) { nettest::BuildProbe(go); }

TEST(TcpSession, ConnectReadyCallBothWaysAndDisconnect) {
    Probe::Register();
    testing_support::TwoPeers peers;
    peers.RegisterTemplate("Prefabs/NetPlayer", BuildPlayer);
    peers.UseLoopbackTcp();
    peers.hostManager->playerPrefab = peers.guestManager->playerPrefab = "Prefabs/NetPlayer";
    peers.hostManager->maxConnections = 2;
    ASSERT_TRUE(peers.hostManager->StartHost());
    uint16_t port = peers.server().listenPort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(peers.guestManager->StartClient("tcp4://127.0.0.1:" + std::to_string(port)));

    ASSERT_TRUE(peers.StepUntilDelivered([&] {
        auto conn = peers.guestConnection();
        // The guest sees two spawned objects, the host's player and its own. The null check comes
        // first because no guest connection exists until the host has accepted one.
        return conn && conn->isReady() && conn->identity() && peers.guestClient().spawned().size() == 2;
    }));
    EXPECT_TRUE(peers.guestClient().ready());
    // rfind with position 0 is a prefix test; the guest's port varies from run to run.
    EXPECT_EQ(peers.guestConnection()->address().rfind("127.0.0.1:", 0), 0u);

    // Host to guest, and guest to host.
    engine::NetworkIdentity* hostPlayer = peers.server().localConnection()->identity();
    engine::NetworkIdentity* guestPlayer = peers.guestConnection()->identity();
    ProbeOf(hostPlayer)->SendRpc("RpcPing", 40000, std::string("over tcp"));
    // guestPlayer is the host's copy. The guest's copy is a separate object in this process, found
    // by the shared netId, and the command has to start from that one.
    Probe* guestOwn = ProbeOf(peers.guestClient().FindSpawned(guestPlayer->netId()));
    ASSERT_NE(guestOwn, nullptr);
    guestOwn->SendCommand("CmdPoke", -121);
    Probe* hostCopyOnGuest = ProbeOf(peers.guestClient().FindSpawned(hostPlayer->netId()));
    // The two calls travel in opposite directions, so wait for both before reading ran[0] on
    // either side.
    ASSERT_TRUE(peers.StepUntilDelivered(
        [&] { return !hostCopyOnGuest->ran.empty() && !ProbeOf(guestPlayer)->ran.empty(); }));
    EXPECT_EQ(hostCopyOnGuest->ran[0], "RpcPing 40000 over tcp");
    EXPECT_EQ(ProbeOf(guestPlayer)->ran[0], "CmdPoke -121");

    // The guest leaves: the host drops the connection and its player.
    engine::Ref<engine::GameObject> playerOnHost(&guestPlayer->gameObject());
    peers.guestManager->StopClient();
    // The connection left is the host's own. The Ref tests false once the object is destroyed,
    // which the raw guestPlayer pointer could not show.
    ASSERT_TRUE(peers.StepUntilDelivered([&] { return peers.server().connections().size() == 1 && !playerOnHost; }));
}

TEST(TcpSession, AHugeLengthClosesThatConnectionOnly) {
    testing_support::TwoPeers peers;
    peers.CreateManagers();
    auto tcp = std::make_shared<engine::TcpTransport>();
    tcp->bindAddress = "127.0.0.1";
    peers.hostManager->SetTransport(tcp);
    peers.hostManager->maxConnections = 3;
    // Port 0 lets the system pick a free port, read back through listenPort() for the connect
    // below.
    peers.hostManager->networkPort = 0;
    ASSERT_TRUE(peers.hostManager->StartHost());

    engine::LogCapture log;
    asio::io_context io;
    asio::ip::tcp::socket raw(io);
    raw.connect({asio::ip::make_address("127.0.0.1"), peers.server().listenPort()});
    // Waiting for 2 first proves the raw socket was accepted; otherwise the later wait for 1 could
    // pass before it ever joined.
    ASSERT_TRUE(peers.StepUntilDelivered([&] { return peers.server().connections().size() == 2; }));
    // Lowest byte first this is 0x7FFFFFFF, or 2147483647, the largest signed 32-bit value. No
    // body follows, so the header alone must close the connection.
    const uint8_t header[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    asio::write(raw, asio::buffer(header));
    ASSERT_TRUE(peers.StepUntilDelivered([&] { return peers.server().connections().size() == 1; }));
    EXPECT_TRUE(log.Contains("over the 262144-byte cap"));
    EXPECT_TRUE(peers.server().active());
}

}  // namespace
