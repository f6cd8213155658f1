#pragma once
// What the room entry asks of a room's boss (the object tagged "BOSS"): the
// boss class of the bosses' folder implements it, so the level flow needs no
// include of that later folder.

namespace game {

class IBossObject {
public:
    virtual ~IBossObject() = default;
    // Switches the boss's behaviour tree off until the players have walked in.
    virtual void Pause() = 0;
    // Starts the fight: the boss registers as a room task and its tree runs.
    virtual void Active() = 0;
};

}  // namespace game
