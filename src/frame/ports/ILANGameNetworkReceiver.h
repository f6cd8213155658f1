#pragma once
// What the character select window asks of the lobby's network receiver
// (UILANGameNetworkReceiver, made by the lobby of a game over the local
// network): the synchronised player statuses, the event raised on every peer
// when they change, and the command that asks the host to change this peer's
// own status. The receiver fills ServiceSlot<ILANGameNetworkReceiver> while
// it exists; an empty slot means the game is not networked.

#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Signal.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/ServiceSlot.h"

namespace game {

// One connection slot of the lobby (slot 0 the host's). Character::unknown
// (99) means none.
struct PlayerStatus {
    bool isReady = false;
    engine::RuntimePlatform platform = engine::CurrentPlatform();
    Character highlightCharacter = Character::unknown;
    Character selectCharacter = Character::unknown;
    bool operator==(const PlayerStatus&) const = default;
};

class ILANGameNetworkReceiver {
public:
    virtual ~ILANGameNetworkReceiver() = default;

    // Raised on every peer whenever playerStatuses changes.
    engine::Signal<> OnPlayerChange;

    // The synchronised statuses, one per connection slot, slot 0 the host.
    virtual const std::vector<PlayerStatus>& playerStatuses() const = 0;
    // Command to the host: the status of the sending connection becomes
    // (its isReady, its platform, highlight, select). The host picks the slot
    // from the connection the command came on, never from the flag: a peer
    // can only change its own status.
    virtual void CmdSelectCharacter(bool isServer, Character highlight, Character select) = 0;

    // The lobby's receiver of a networked game; nullptr otherwise.
    static ILANGameNetworkReceiver* Instance() { return ServiceSlot<ILANGameNetworkReceiver>::Find(); }
};

}  // namespace game
