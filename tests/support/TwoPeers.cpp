/*
 * Runs both ends of a network session on one thread, so a test decides when each world advances.
 * Connect makes managers if none are set, starts the host and then the guest, and steps both until
 * the join is complete. The waiting methods test their condition between frames and report running
 * out of frames by returning false, never by failing the test themselves.
 */
#include "support/TwoPeers.h"

#include <chrono>
#include <thread>

#include "engine/net/TcpTransport.h"

namespace testing_support {

TwoPeers::TwoPeers(uint64_t seed) : host(seed, "host"), guest(seed + 1, "guest") {}

void TwoPeers::RegisterTemplate(const std::string& path, const std::function<void(engine::GameObject&)>& build) {
    host.templates().Register(path, build);
    guest.templates().Register(path, build);
}

void TwoPeers::UseLoopbackTcp() {
    if (!hostManager || !guestManager) CreateManagers();
    for (auto* m : {hostManager, guestManager}) {
        auto tcp = std::make_shared<engine::TcpTransport>();
        tcp->bindAddress = "127.0.0.1";
        m->SetTransport(tcp);
    }
    hostManager->networkPort = 0;
}

bool TwoPeers::Connect(int maxFrames) {
    if (!hostManager || !guestManager) CreateManagers();
    // Raises a lower limit to two but leaves a higher one alone.
    hostManager->maxConnections = std::max(hostManager->maxConnections, 2);
    if (!OnHost([&] { return hostManager->StartHost(); })) return false;
    if (!OnGuest([&] { return guestManager->StartClient("tcp4://host:7777"); })) return false;
    bool players = !hostManager->playerPrefab.empty() && hostManager->autoCreatePlayer &&
                   !guestManager->playerPrefab.empty() && guestManager->autoCreatePlayer;
    return StepUntil(
        [&] {
            auto conn = guestConnection();
            if (!conn || !conn->isReady() || !guestClient().ready()) return false;
            if (!players) return true;
            int localPlayers = 0;
            for (auto& [id, ref] : guestClient().spawned())
                if (ref && ref->isLocalPlayer()) ++localPlayers;
            // Two objects is the least that holds both players, and exactly one of them may be the
            // guest's own.
            return conn->identity() && localPlayers == 1 && guestClient().spawned().size() >= 2;
        },
        maxFrames);
}

void TwoPeers::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        host.Step(kFrame);
        guest.Step(kFrame);
    }
}

bool TwoPeers::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // One last look, so a condition met by the final step still counts.
    return done();
}

bool TwoPeers::StepUntilDelivered(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        // The pause makes the default 3000 frames last at least three real seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

engine::NetworkConnectionPtr TwoPeers::guestConnection() {
    // The host's own connection is local, so the first one that isn't belongs to the guest.
    for (auto& [id, conn] : server().connections())
        if (!conn->isLocal()) return conn;
    return nullptr;
}

}  // namespace testing_support
