#pragma once
// A doorway on one side of a room scene. It registers with the level flow,
// shows whether it leads anywhere (its light and marker) or is a wall face
// (its cover), opens and closes with the room's tasks, can be locked for good
// (remembered in the room's stored state), and on the host raises
// ExitRoomEvent once per scene when a player walks into it while it is open.
//
// Sides are bit values; the outward step of a side is the grid step to the
// room behind it, the inward step points into this room.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/IRoomExit.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class RoomExit : public engine::NetworkBehaviour, public IRoomExit {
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
    void Lockdown() override;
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
    // The angle the exit marker is turned to (degrees about the view axis);
    // nothing for None, whose marker keeps its rotation.
    static std::optional<float> MarkerAngle(Location location);
    // Where door block i of `length` sits around an exit at `exitPosition`.
    static engine::Vector3 BlockPosition(engine::Vector3 exitPosition, Location location, int length, int i);

    // --- engine hooks -----------------------------------------------------------------
    // Created (on every peer, when the room scene builds it): the doorway's
    // obstacle, door blocks, stored lockdown and registration with the level flow.
    void Awake() override;
    // The scene starts it: it has not fired yet.
    void Start() override;
    // The room scene goes: off the level flow's list, marker back to the pool.
    void OnDestroy() override;
    // Host: a player's body standing in the open doorway fires the exit once.
    void OnTriggerStay2D(engine::Collider2D& other) override;

    // --- remote-call bodies ----------------------------------------------------------
    void RpcSetCoverBody(bool isValid);
    void RpcOpenBody();
    void RpcCloseBody();

private:
    // Spawned on the network by this host: presentation goes as a broadcast;
    // otherwise (no session, not spawned yet) it runs here only.
    bool Broadcasts() const;
    void SetBlocksLocked(bool locked);
};

}  // namespace game
