// Finding a host on the local network, kept to the loopback address.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/NetworkDiscovery.h"
#include "support/TestSupport.h"

namespace {

class DiscoveryTest : public testing_support::WorldTest {};

TEST_F(DiscoveryTest, ASearchFindsTheAdvertisingHostWithItsIdAndAddress) {
    auto* host = world.CreateGameObject("Host")->AddComponent<engine::NetworkDiscovery>();
    host->listenAddress = "127.0.0.1";
    // Port 0 lets the system pick a free one. The real number is known from boundPort() only after
    // AdvertiseServer, so the host is set up before the search.
    host->discoveryPort = 0;
    // The game's port, which the answer carries in its uri; it is separate from the discovery
    // port.
    host->advertisedPort = 7777;
    ASSERT_TRUE(host->AdvertiseServer());

    auto* search = world.CreateGameObject("Search")->AddComponent<engine::NetworkDiscovery>();
    search->searchAddress = "127.0.0.1";
    search->discoveryPort = host->boundPort();
    search->searchInterval = 0.05f;
    std::vector<engine::ServerResponse> found;
    search->OnServerFound.Connect([&](const engine::ServerResponse& r) { found.push_back(r); });
    ASSERT_TRUE(search->StartDiscovery());

    // Answers come through real sockets, so each frame also waits a millisecond. The limit of 2000
    // passes keeps a lost answer from hanging the test.
    for (int i = 0; i < 2000 && found.size() < 2; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // ASSERT, because found[0] is read below.
    ASSERT_GE(found.size(), 2u);  // it keeps asking, the host keeps answering
    EXPECT_EQ(found[0].serverId, host->serverId());
    EXPECT_EQ(found[0].endPoint, "127.0.0.1");
    EXPECT_EQ(found[0].uri, "tcp4://127.0.0.1:7777");
    EXPECT_NE(host->serverId(), search->serverId());

    search->StopDiscovery();
    host->StopDiscovery();
    EXPECT_FALSE(host->isAdvertising() || search->isSearching());
}

}  // namespace
