// One peer must not be able to hold a seat for good, stall the host or swell
// its memory: seats time out, floods are read a budget at a time and cut off
// past a cap, and refusals are logged once per kind and counted.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <thread>

#include "NetProbe.h"
#include "engine/core/Log.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/TcpTransport.h"
#include "support/TwoPeers.h"

namespace {

using engine::NetworkMessage;
using Bytes = std::vector<uint8_t>;

const Bytes kReady{uint8_t(NetworkMessage::Ready)};

Bytes Poke(uint32_t netId) {
    engine::NetworkWriter w;
    w.WriteByte(uint8_t(NetworkMessage::Command));
    w.WritePackedUInt32(netId);
    w.WritePackedUInt32(0);
    w.WriteUInt32(engine::RemoteCalls::IdOf<nettest::Probe>("CmdPoke"));
    w.WritePackedInt32(1);
    return {w.data().begin(), w.data().end()};
}

// A host with an honest guest, joined in memory, with room for a third peer.
struct GuardsTest : testing_support::TwoPeerTest {
    GuardsTest() {
        nettest::Probe::Register();
        peers.RegisterTemplate("Prefabs/NetPlayer", nettest::BuildProbe);
        peers.CreateManagers();
        peers.hostManager->maxConnections = 3;
        peers.hostManager->playerPrefab = peers.guestManager->playerPrefab = "Prefabs/NetPlayer";
    }
    uint32_t HostPlayer() { return peers.server().localConnection()->identity()->netId(); }
    engine::MemoryTransport attacker{peers.network, "attacker"};
};

TEST_F(GuardsTest, RefusalsAreLoggedOncePerKindAndCountedUntilTheConnectionCloses) {
    ASSERT_TRUE(peers.Connect());
    auto link = attacker.Connect({"host", 7777});
    peers.Step();
    engine::LogCapture log;
    for (int i = 0; i < 500; ++i) link->Send(Poke(HostPlayer()));  // not ready yet
    link->Send(kReady);
    for (int i = 0; i < 700; ++i) link->Send(Poke(HostPlayer()));  // not its object
    peers.Step(6);
    EXPECT_EQ(log.Count("the connection is not ready"), 1);
    EXPECT_EQ(log.Count("does not own it"), 1);
    EXPECT_TRUE(nettest::ProbeOf(peers.server().FindSpawned(HostPlayer()))->ran.empty());

    link->Close("done");
    peers.Step(2);
    EXPECT_EQ(log.Count("had refused: 500 commands before it was ready, 700 commands on objects it does not own"), 1);
}

TEST_F(GuardsTest, ASeatHeldWithoutJoiningOrInSilenceIsFreedWhileTheHonestGuestStays) {
    ASSERT_TRUE(peers.Connect());
    engine::LogCapture log;
    auto idle = attacker.Connect({"host", 7777});  // never says it is ready
    peers.Step(9 * 60);
    EXPECT_EQ(peers.server().connections().size(), 3u);
    peers.Step(2 * 60);
    EXPECT_EQ(peers.server().connections().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "it did not finish joining within 10 s"), 1);
    peers.Step(60);  // the wait of the address that did not join

    auto silent = attacker.Connect({"host", 7777});  // joins, then says nothing more
    peers.Step();
    silent->Send(kReady);
    peers.Step(29 * 60);
    EXPECT_EQ(peers.server().connections().size(), 3u);
    peers.Step(2 * 60);
    EXPECT_EQ(peers.server().connections().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "it sent nothing for 30 s"), 1);
    ASSERT_TRUE(peers.guestConnection());
    EXPECT_TRUE(peers.guestConnection()->isConnected()) << "the guest's keep-alives hold its seat";
    EXPECT_TRUE(peers.guestClient().isConnected()) << "and the host's hold the guest's";

    // The seat is free again.
    auto late = attacker.Connect({"host", 7777});
    peers.Step();
    late->Send(kReady);
    peers.Step();
    EXPECT_EQ(peers.server().connections().size(), 3u);
}

// A raw peer of its own address: it may be let in (the host's welcome
// arrives) or turned away (the link closes).
struct RawPeer {
    std::unique_ptr<engine::NetworkLink> link;
    bool welcomed = false;
    void Connect(engine::MemoryTransport& from) {
        link = from.Connect({"host", 7777});
        welcomed = false;
    }
    // Reads what came; true while the link is open.
    bool Open() {
        Bytes frame;
        while (link && link->Receive(frame))
            if (!frame.empty() && frame[0] == uint8_t(NetworkMessage::Welcome)) welcomed = true;
        return link && link->state() != engine::LinkState::Closed;
    }
};

TEST_F(GuardsTest, ASquatterThatNeverJoinsWaitsLongerEachTimeAndAnHonestGuestTakesTheSeat) {
    peers.hostManager->maxConnections = 2;  // one guest seat
    ASSERT_TRUE(peers.OnHost([&] { return peers.hostManager->StartHost(); }));
    engine::MemoryTransport honestSide{peers.network, "honest"};
    engine::LogCapture log;
    auto now = [&] { return peers.host.time().realtimeSinceStartup; };

    // The squatter is back the frame after each drop; the honest guest tries
    // once a second and joins when let in.
    RawPeer squatter, honest;
    squatter.Connect(attacker);
    std::vector<double> seatedAt;  // when the squatter was let in
    std::vector<double> droppedAt;
    bool wasSeated = false;
    double honestJoinedAt = -1;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        if (!squatter.Open()) {
            if (wasSeated) droppedAt.push_back(now());
            wasSeated = false;
            squatter.Connect(attacker);
        } else if (squatter.welcomed && !wasSeated) {
            wasSeated = true;
            seatedAt.push_back(now());
        }
        if (honestJoinedAt < 0) {
            if (honest.Open()) {
                if (honest.welcomed) {
                    honest.link->Send(kReady);
                    honestJoinedAt = now();
                }
            } else if (frame % 60 == 30) {
                honest.Connect(honestSide);
            }
        } else if (honest.link && now() - honestJoinedAt > 0.3) {
            honest.link->Close("done");  // it leaves again, before the squatter's wait is over
            honest.link.reset();
        }
        peers.Step();
    }
    // Dropped after 10 s; the honest guest was in within a second of the first drop.
    ASSERT_GE(droppedAt.size(), 2u);
    EXPECT_NEAR(droppedAt[0], seatedAt[0] + 10, 0.1);
    ASSERT_GT(honestJoinedAt, 0);
    EXPECT_LT(honestJoinedAt, droppedAt[0] + 1.1);
    // Each drop makes its address wait twice as long: 1 s, then 2 s, then 4 s.
    ASSERT_GE(seatedAt.size(), 3u);
    EXPECT_NEAR(seatedAt[1] - droppedAt[0], 1, 0.1);
    EXPECT_NEAR(seatedAt[2] - droppedAt[1], 2, 0.1);
    // One line per wait, however often the squatter knocks during it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "dropped for not finishing its join and may try again"),
              int(droppedAt.size()));
}

TEST_F(GuardsTest, AGuestLeavesAHostThatFellSilent) {
    ASSERT_TRUE(peers.Connect());
    engine::LogCapture log;
    for (int i = 0; i < 31 * 60; ++i) peers.guest.Step(testing_support::TwoPeers::kFrame);
    peers.guest.Step(testing_support::TwoPeers::kFrame);
    EXPECT_FALSE(peers.guestClient().active());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the host sent nothing for 30 s"), 1);
}

// Real sockets on 127.0.0.1: a host, its honest guest and a raw peer.
struct TcpGuardsTest : ::testing::Test {
    TcpGuardsTest() {
        nettest::Probe::Register();
        peers.RegisterTemplate("Prefabs/NetPlayer", nettest::BuildProbe);
        peers.UseLoopbackTcp();
        peers.hostManager->playerPrefab = peers.guestManager->playerPrefab = "Prefabs/NetPlayer";
        peers.hostManager->maxConnections = 3;
    }
    bool StepUntil(const std::function<bool()>& done) { return peers.StepUntilDelivered(done); }
    void Join() {
        ASSERT_TRUE(peers.hostManager->StartHost());
        port = peers.server().listenPort();
        ASSERT_TRUE(peers.guestManager->StartClient("127.0.0.1:" + std::to_string(port)));
        ASSERT_TRUE(StepUntil([&] { return peers.guestConnection() && peers.guestConnection()->isReady(); }));
        raw.connect({asio::ip::make_address("127.0.0.1"), port});
        ASSERT_TRUE(StepUntil([&] { return peers.server().connections().size() == 3; }));
        for (auto& [id, c] : peers.server().connections())
            if (id > peers.guestConnection()->connectionId()) rawOnHost = c;
    }
    static Bytes Framed(const Bytes& frame) {
        Bytes out(4 + frame.size());
        for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(frame.size() >> (8 * i));
        std::copy(frame.begin(), frame.end(), out.begin() + 4);
        return out;
    }

    testing_support::TwoPeers peers;
    uint16_t port = 0;
    asio::io_context io;
    asio::ip::tcp::socket raw{io};
    engine::NetworkConnectionPtr rawOnHost;
};

TEST_F(TcpGuardsTest, AFloodIsServedABudgetAFrameAndCutOffPastTheCap) {
    Join();
    asio::write(raw, asio::buffer(Framed(kReady)));
    ASSERT_TRUE(StepUntil([&] { return rawOnHost->isReady(); }));

    Bytes flood;
    Bytes one = Framed(Poke(peers.server().localConnection()->identity()->netId()));
    for (int i = 0; i < 200000; ++i) flood.insert(flood.end(), one.begin(), one.end());
    std::atomic<bool> written{false};
    std::thread writer([&] {
        asio::error_code ec;
        asio::write(raw, asio::buffer(flood), ec);  // ends early once the host closes
        written = true;
    });
    engine::LogCapture log;
    int refusedBefore = 0, mostInOneFrame = 0;
    bool cut = StepUntil([&] {
        int now = rawOnHost->refusals().empty() ? 0 : rawOnHost->refusals().begin()->second;
        mostInOneFrame = std::max(mostInOneFrame, now - refusedBefore);
        refusedBefore = now;
        return !rawOnHost->isConnected() || peers.server().connections().size() == 2;
    });
    raw.close();
    writer.join();
    EXPECT_TRUE(cut);
    EXPECT_LE(mostInOneFrame, peers.server().messagesPerConnectionPerFrame);
    EXPECT_GT(mostInOneFrame, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "it sent faster than it is served"), 1);

    // The honest guest is served as before.
    auto* probe = nettest::ProbeOf(peers.server().localConnection()->identity());
    probe->SendRpc("RpcPing", 5, std::string("after"));
    auto* copy = nettest::ProbeOf(peers.guestClient().FindSpawned(probe->netId()));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !copy->ran.empty(); }));
    EXPECT_EQ(copy->ran.back(), "RpcPing 5 after");
}

TEST_F(TcpGuardsTest, OnLoopbackAPeerDroppedForNotJoiningIsTurnedAwayUntilItsWaitIsOver) {
    peers.hostManager->maxConnections = 2;  // one guest seat
    ASSERT_TRUE(peers.hostManager->StartHost());
    port = peers.server().listenPort();
    const asio::ip::tcp::endpoint host{asio::ip::make_address("127.0.0.1"), port};
    auto seats = [&] { return peers.server().connections().size(); };
    // Whether the host closed the socket (it sends nothing before a welcome).
    auto closedByHost = [](asio::ip::tcp::socket& s) {
        s.non_blocking(true);
        uint8_t b[64];
        asio::error_code ec;
        while (s.read_some(asio::buffer(b), ec) > 0) {
        }
        return ec && ec != asio::error::would_block;
    };
    engine::LogCapture log;
    raw.connect(host);
    ASSERT_TRUE(StepUntil([&] { return seats() == 2; }));
    for (int i = 0; i < 10 * 60 + 5 && seats() == 2; ++i) peers.Step();  // 10 s of frames, not of real time
    ASSERT_TRUE(StepUntil([&] { return seats() == 1; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "it did not finish joining within 10 s; its address waits 1 s"), 1);

    // Back at once, again and again: turned away, with one line.
    for (int attempt = 0; attempt < 3; ++attempt) {
        asio::ip::tcp::socket again{io};
        again.connect(host);
        ASSERT_TRUE(peers.StepUntilDelivered([&] { return closedByHost(again); }, 50));
        EXPECT_EQ(seats(), 1u);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "dropped for not finishing its join and may try again"), 1);

    // Its wait over, it may have the seat once more.
    peers.Step(60);
    asio::ip::tcp::socket later{io};
    later.connect(host);
    EXPECT_TRUE(StepUntil([&] { return seats() == 2; }));
}

TEST_F(TcpGuardsTest, AFrameThatStopsMidwayTimesOut) {
    Join();
    asio::write(raw, asio::buffer(Framed(kReady)));
    ASSERT_TRUE(StepUntil([&] { return rawOnHost->isReady(); }));
    const uint8_t half[6] = {100, 0, 0, 0, 9, 9};  // announces 100 bytes, sends 2
    asio::write(raw, asio::buffer(half));
    engine::LogCapture log;
    // Time runs by frames here: 31 s of them, far faster than real time.
    for (int i = 0; i < 31 * 60 && rawOnHost->isConnected(); ++i) peers.Step();
    ASSERT_TRUE(StepUntil([&] { return !peers.server().connections().contains(rawOnHost->connectionId()); }));
    EXPECT_EQ(log.Count(fmt::format("closing connection {} ({}): it sent nothing for 30 s", rawOnHost->connectionId(),
                                    rawOnHost->address())),
              1);
}

}  // namespace
