#pragma once
// The binary's start while the game has no title scene of its own: scene
// "RunStart" (content/scenes/RunStart.json) prepares a single-player run on a
// local host with one player (alpha, on the keyboard and mouse and the first
// controller) and loads the Forest. From there the level flow takes over:
// the players walk the Forest's rooms, its boss room and its bridge.
// A host that listens (--host) waits for its network guest and makes the
// guest's player (ponpon) with its own; the guest's game follows the host.
// With two players on this machine, ponpon is player 2.

#include <cstdint>

#include "engine/core/Component.h"

namespace app {

class RunStart : public engine::Component {
public:
    // The players on this machine (1 or 2: alpha, and ponpon for input
    // player 2), as the binary's --players sets it.
    static int& LocalPlayers();

    void Start() override;
    void Update() override;

private:
    // The line on screen that says the host waits for its guest on `port`;
    // hidden for 0.
    void ShowWaiting(uint16_t port);

    bool started_ = false;
    int readyFrames_ = 0;
    bool waitSaid_ = false;
};

}  // namespace app
