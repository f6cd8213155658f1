#pragma once
// What the hub asks of a room exit (RoomExit, in the level folder): its way
// to the tutorial room is shut for good when two players play.

namespace game {

class IRoomExit {
public:
    virtual ~IRoomExit() = default;
    // Host: closes the exit for the rest of the scene.
    virtual void Lockdown() = 0;
};

}  // namespace game
