#pragma once
// A doorway on one side of a room scene. It registers with the level flow,
// shows whether it leads anywhere (its light and marker) or is a wall face
// (its cover), opens and closes with the room's tasks, can be locked for good
// (remembered in the room's stored state), and on the host raises
// ExitRoomEvent once per scene when a player walks into it while it is open.
//
// Sides are bit values; the outward step of a side is the grid step to the
// room behind it, the inward step points into this room.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/data/GameTypes.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace game {

class RoomExit : public engine::NetworkBehaviour {
public:
    using Location = RoomExitLocation;

    static constexpr float blockSize = 1.28f;
    static constexpr float tileSize = 0.64f;

    // --- set in the scene ------------------------------------------------------
    Location exitLocation = Location::None;
    int length = 2;  // door blocks
    engine::Ref<engine::GameObject> mapCover;  // shown when the exit leads nowhere
    engine::Ref<engine::GameObject> mapLight;  // shown when it leads to a room

    // --- state ---------------------------------------------------------------
    bool isLockdown = false;
    bool hasPlayerEntered = false;
    engine::Ref<engine::BoxCollider2D> exitCollider;
    std::vector<engine::Ref<engine::GameObject>> blocks;
    engine::Ref<engine::GameObject> outTip;

    // 3 units inside the room in front of the exit: where entering players walk to.
    engine::Vector3 TowardPos() const;
    // Active and enabled: covered exits are disabled and ignore Open and Close.
    bool IsUsable() const;

    // --- host ------------------------------------------------------------------
    void SetCover(bool isValid);
    void Open();
    void Close();
    void Lockdown();
    // Switches the doorway's collider off (true) or on (false) during the entry.
    void HideTrigger(bool isHide);

    // --- every peer ---------------------------------------------------------------
    void ShowOutTip();
    void HideOutTip();

    // --- sides ---------------------------------------------------------------------
    static engine::Vector3Int GetInDirection(Location location);
    static engine::Vector3Int GetContraryInDirection(Location location);
    static Location GetContraryDirection(Location location);
    // The side of a unit step; None when both or neither of x and y are non-zero.
    static Location GetLocationByDirection(engine::Vector3Int step);

    // --- remote-call bodies ----------------------------------------------------------
    void RpcSetCoverBody(bool isValid);
    void RpcOpenBody();
    void RpcCloseBody();
};

}  // namespace game
