#pragma once
// NPCCharacter (props): the hub's character NPC, one per playable character.
// A player who uses it asks to take its character; the hub's controller
// listens to OnChangeCharacter and makes the change.

#include "engine/core/Signal.h"
#include "frame/data/GameTypes.h"

namespace game {

class IPlayerObject;

class INPCCharacter {
public:
    virtual ~INPCCharacter() = default;
    // Hands the NPC and the player to the NPC's character-change handler.
    virtual void ChangeCharacterInvoke(IPlayerObject* player) = 0;
    // The character the NPC stands for.
    virtual Character NpcCharacter() const = 0;

    // Raised with the NPC and the player creature that asks for its character.
    engine::Signal<INPCCharacter*, IPlayerObject*> OnChangeCharacter;
};

}  // namespace game
