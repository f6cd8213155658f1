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
// (99) means none. The platform is the engine's runtime-platform number of
// the peer's device (engine::RuntimePlatform); an empty slot carries
// kNoPlatform, which no platform icon lists.
struct PlayerStatus {
    static constexpr engine::RuntimePlatform kNoPlatform = engine::RuntimePlatform(7);

    bool isReady = false;
    engine::RuntimePlatform platform = engine::CurrentPlatform();
    Character highlightCharacter = Character::unknown;
    Character selectCharacter = Character::unknown;
    bool operator==(const PlayerStatus&) const = default;

    // A slot nobody holds.
    static PlayerStatus Empty() { return {false, kNoPlatform, Character::unknown, Character::unknown}; }
    // A slot just taken: the host's cursor starts on alpha, the guest's on
    // ponpon; nothing chosen.
    static PlayerStatus Joined(engine::RuntimePlatform platform, bool isServer) {
        return {true, platform, isServer ? Character::player_alpha : Character::player_ponpon, Character::unknown};
    }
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

    // What the lobby's windows ask of it (the character select window needs
    // none of it).
    // More than one slot is taken.
    virtual bool IsReady() const {
        int taken = 0;
        for (const PlayerStatus& s : playerStatuses()) taken += s.isReady;
        return taken > 1;
    }
    // Host: the number of slots the next start of the host makes.
    virtual void SetupHost(int /*count*/) {}
    // Host: the host's slot back to its joined state (highlight alpha, no
    // choice), before character select opens.
    virtual void ResetCharacter() {}
    // Host: the connection (its number) that holds the slot; kNoConnection
    // for an empty slot or on a guest.
    virtual int ConnectionOf(int /*slot*/) const { return -1; }

    // The lobby's receiver of a networked game; nullptr otherwise.
    static ILANGameNetworkReceiver* Instance() { return ServiceSlot<ILANGameNetworkReceiver>::Find(); }
};

}  // namespace game
