#pragma once
// What the session's remote calls ask of objects that later subsystems
// build: the hub stations and sale items that a player uses, the warning
// line of an attack warning, the fog of a room, and the screens bound to a
// player. Each is implemented by the component named beside it and found on
// the object the call names; an object without it is refused or skipped.

#include "frame/ports/INPCCharacter.h"

namespace engine {
class GameObject;
}

namespace game {

class IPlayerObject;

// BodyIncreaser (props): the talent trainer.
class IBodyIncreaser {
public:
    virtual ~IBodyIncreaser() = default;
    // Starts the training sequence for the player creature of playerGO.
    virtual void Train(engine::GameObject* playerGO) = 0;
};

// BossRushEntrance (props): the boss-rush gate.
class IBossRushEntrance {
public:
    virtual ~IBossRushEntrance() = default;
    // Remembers the player and starts the gate's fly-away sequence.
    virtual void Fly(engine::GameObject* playerGO) = 0;
};

// SaleItem (loot): an item for sale.
class ISaleItem {
public:
    virtual ~ISaleItem() = default;
    // The player takes the item as loot, its sale handlers run and its
    // interaction ends.
    virtual void Sell(engine::GameObject* playerGO) = 0;
    // The buy command reached the host, from the host's own peer or from
    // the connection given; the goods decide whether it is one they asked
    // for, and hand over or refund.
    virtual void BuyCommand(engine::GameObject* playerGO, bool fromHostPeer, int senderConnection) = 0;
};

// LaserLine (enemies): the line of an attack warning.
class ILaserLine {
public:
    virtual ~ILaserLine() = default;
    virtual void SetMaxDistance(float distance) = 0;
    virtual void SetFixedDistance(float distance) = 0;
};

// FogOfWar (level): the fog over a room, on objects tagged "FogOfWar".
class IFogOfWar {
public:
    virtual ~IFogOfWar() = default;
    // Places the fog from the room's exits and restarts its fade.
    virtual void Reset() = 0;
};

// UIPlayerHUD (hud) and GunAim (weapons): a screen object bound to one
// player, made from its template when the player is set up on its peer.
class IPlayerDisplay {
public:
    virtual ~IPlayerDisplay() = default;
    virtual void Setup(IPlayerObject* player) = 0;
};

}  // namespace game
