#pragma once
// One player slot of a run as the run state machine keeps it: player number,
// character, creature and connection. The slot record (HBPlayer, with the
// network set-up and its part of the saved run) registers its class here so
// that the frame can make slots:
//   static const PlayerSlotClasses::Registration reg("HBPlayer", [](int id, Character c, IPlayerObject* p, int con) {...});

#include <memory>

#include "engine/core/ClassRegistry.h"
#include "frame/GameTypes.h"
#include "frame/IPlayerObject.h"

namespace game {

class IHBPlayer {
public:
    virtual ~IHBPlayer() = default;
    // Player number (0 for the first); on the host also its input player.
    virtual int PlayerId() const = 0;
    virtual Character GetCharacter() const = 0;
    // The player creature, or nothing once it is gone.
    virtual IPlayerObject* Creature() const = 0;
    // The owning peer's connection (kNoConnection on a guest's copies).
    virtual int Con() const = 0;
    // Sets the creature up on the peer that owns it (input, camera, HUD).
    virtual void Setup() = 0;
    // Destroys the creature's object on every peer, if there is one.
    virtual void DestroyCreature() = 0;
};

using PlayerSlotClasses = engine::ClassRegistry<IHBPlayer, int, Character, IPlayerObject*, int>;

}  // namespace game
