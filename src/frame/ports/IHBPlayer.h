#pragma once
// One player slot of a run as the run state machine keeps it: player number,
// character, creature and connection. The slot record (HBPlayer, with the
// network set-up and its part of the saved run) registers its class here so
// that the frame can make slots:
//   static const PlayerSlotClasses::Registration reg("HBPlayer", [](int id, Character c, IPlayerObject* p, int con) {...});

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/data/Json.h"

namespace engine {
class GameObject;
}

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
    // The slot's record in the saved run (creature, buffs, weapons, pets).
    virtual Json Serialize() const = 0;
};

// HBPlayer::Deserialize, class-wide (host): rebuilds a player from its saved
// record (a fresh creature and slot, then its buffs, weapons, pets and
// values) and returns the creature's object. The slot record's own file sets
// the reader; a record it cannot read throws, and the run loader catches it.
struct HBPlayerRecord {
    using Reader = std::function<engine::GameObject*(const Json& record)>;
    static void SetReader(Reader r) { ReaderRef() = std::move(r); }
    static engine::GameObject* Deserialize(const Json& record) {
        if (!ReaderRef()) throw std::runtime_error("no reader of player records is loaded");
        return ReaderRef()(record);
    }

private:
    static Reader& ReaderRef() {
        static Reader r;
        return r;
    }
};

using PlayerSlotClasses = engine::ClassRegistry<IHBPlayer, int, Character, IPlayerObject*, int>;

}  // namespace game
