/*
 * Runs one doorway of a room: it blocks or opens the way, shows the marker of an open exit and
 * raises ExitRoomEvent when a player steps in. Awake builds the parts and registers the exit with
 * the LevelManager; SetCover, Open, Close and Lockdown then change its state. Each of these either
 * sends a remote call or runs the matching Rpc body locally, and the bodies do the visible work.
 * The collider's trigger flag and the object's layer change together, and the enabled flag decides
 * whether Open and Close act at all.
 */
#include "level/RoomExit.h"

#include <string>

#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/ports/IStorageItem.h"
#include "level/LevelManager.h"

namespace game {
namespace {

using Location = RoomExit::Location;

// The constant exists so that registration runs during static initialization. The names must match
// the strings passed to SendRpc below.
const bool remoteCalls = [] {
    engine::RegisterClientRpc("RpcSetCover", &RoomExit::RpcSetCoverBody);
    engine::RegisterClientRpc("RpcOpen", &RoomExit::RpcOpenBody);
    engine::RegisterClientRpc("RpcClose", &RoomExit::RpcCloseBody);
    return true;
}();

const auto fields = engine::ComponentFields<RoomExit>("RoomExit")
    .Enum<Location>("exitLocation", &RoomExit::exitLocation,
                    {{"None", Location::None}, {"Top", Location::Top}, {"Right", Location::Right},
                     {"Bottom", Location::Bottom}, {"Left", Location::Left}})
    .Int("length", &RoomExit::length)
    .Ref("mapCover", &RoomExit::mapCover)
    .Ref("mapLight", &RoomExit::mapLight);

constexpr const char* kBlockTemplate = "Prefab/blockwall";
constexpr float kTowardDistance = 3;
constexpr float kOutTipBack = 1.5f;

engine::Vector3 ToVector(engine::Vector3Int v) { return {float(v.x), float(v.y), float(v.z)}; }

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

// --- sides ---------------------------------------------------------------------------------------

engine::Vector3Int RoomExit::GetInDirection(Location location) {
    // Steps point from the doorway into the room, so a Bottom door leads up. None gives a zero
    // step, which makes TowardPos return the doorway's own position.
    switch (location) {
        case Location::Bottom: return {0, 1, 0};
        case Location::Top: return {0, -1, 0};
        case Location::Right: return {-1, 0, 0};
        case Location::Left: return {1, 0, 0};
        default: return {0, 0, 0};
    }
}

engine::Vector3Int RoomExit::GetContraryInDirection(Location location) {
    // The outward step, toward the neighbouring room. GetLocationByDirection turns it back into
    // the same side: Right gives (1, 0, 0), which gives Right.
    const engine::Vector3Int in = GetInDirection(location);
    return {-in.x, -in.y, -in.z};
}

RoomExit::Location RoomExit::GetContraryDirection(Location location) {
    switch (location) {
        case Location::Bottom: return Location::Top;
        case Location::Top: return Location::Bottom;
        case Location::Right: return Location::Left;
        case Location::Left: return Location::Right;
        default: return location;
    }
}

RoomExit::Location RoomExit::GetLocationByDirection(engine::Vector3Int step) {
    // Rejects steps with both or neither of x and y set, such as (1, 1, 0) or (0, 0, 0). Beyond
    // that just the sign counts, so (2, 0, 0) is still Right.
    if ((step.x != 0) == (step.y != 0)) return Location::None;
    if (step.x != 0) return step.x > 0 ? Location::Right : Location::Left;
    return step.y > 0 ? Location::Top : Location::Bottom;
}

std::optional<float> RoomExit::MarkerAngle(Location location) {
    // Degrees that turn the marker's right axis to point out of the room. ShowOutTip relies on
    // this when it moves the marker back along that axis.
    switch (location) {
        case Location::Bottom: return 270.0f;
        case Location::Top: return 90.0f;
        case Location::Right: return 0.0f;
        case Location::Left: return 180.0f;
        default: return std::nullopt;
    }
}

engine::Vector3 RoomExit::BlockPosition(engine::Vector3 exitPosition, Location location, int length, int i) {
    // Blocks are laid out around index h. In a Top or Bottom door, length 3 gives x offsets of -1,
    // 0 and 1 blockSize; length 4 gives -2 to 1 blockSize, each plus one tileSize. In side doors
    // the odd length gets the shift instead, one tileSize down.
    const int h = length / 2;
    const int r = length % 2;
    engine::Vector3 at = exitPosition;
    switch (location) {
        case Location::Top:
        case Location::Bottom:
            at.x += float(i - h) * blockSize + float(1 - r) * tileSize;
            at.y -= tileSize;
            break;
        case Location::Right:
        case Location::Left: at.y += float(i - h) * blockSize - float(r) * tileSize; break;
        default: break;
    }
    return at;
}

engine::Vector3 RoomExit::TowardPos() const {
    return transform().position() + ToVector(GetInDirection(exitLocation)) * kTowardDistance;
}

bool RoomExit::IsUsable() const { return isActiveAndEnabled(); }

// --- life ----------------------------------------------------------------------------------------

void RoomExit::Awake() {
    exitCollider = engine::MakeRef(GetComponent<engine::BoxCollider2D>());
    if (!exitCollider)
        engine::Log::Error("RoomExit on '{}': the doorway has no BoxCollider2D", gameObject().path());

    // The doorway also lies on "Obstacle", which ray and area tests look at.
    engine::GameObject* obstacle = world().CreateGameObject("Obstacle", &gameObject());
    obstacle->SetLayer(engine::Layers::NameToLayer("Obstacle"));
    // The copy is a trigger, so it can be found by tests without stopping movement. It keeps its
    // own layer and flag when Open and Close switch those of the doorway.
    if (engine::BoxCollider2D* door = exitCollider.get()) {
        auto* box = obstacle->AddComponent<engine::BoxCollider2D>();
        box->SetOffset(door->offset());
        box->SetSize(door->size());
        box->SetIsTrigger(true);
    }

    if (length > 0) {
        // If the template cannot be loaded, the exit has no blocks and still works through its
        // collider.
        if (const engine::Template* block = engine::Resources::Load(kBlockTemplate)) {
            const engine::Vector3 at = transform().position();
            for (int i = 0; i < length; ++i)
                blocks.emplace_back(world().Instantiate(*block, BlockPosition(at, exitLocation, length, i),
                                                        engine::Quaternion::identity(), &gameObject()));
        }
    }

    std::vector<engine::Renderer*> own;
    gameObject().GetComponents<engine::Renderer>(own);
    for (engine::Renderer* r : own) r->SetEnabled(false);

    if (IStorageItem* item = IStorageItem::Take(gameObject())) {
        // The callbacks may run after the exit is gone, so they hold a reference that can be
        // tested instead of a bare `this`.
        engine::Ref<RoomExit> self(this);
        item->Setup(
            [self, item] {
                if (self) item->SetData("Lockdown", self->isLockdown);
            },
            [self, item] {
                const Json v = item->GetData("Lockdown");
                // A missing or non-boolean value leaves the exit as it is. A stored true goes
                // through Lockdown, so the doorway closes as well as the flag being set.
                if (self && v.is_boolean() && v.get<bool>()) self->Lockdown();
            });
    }

    if (LevelManager* level = LevelManager::Get()) level->AddRoomExit(this);
}

void RoomExit::Start() { hasPlayerEntered = false; }

void RoomExit::OnDestroy() {
    if (LevelManager* level = LevelManager::Get()) level->RemoveRoomExit(this);
    HideOutTip();
    engine::NetworkBehaviour::OnDestroy();
}

void RoomExit::OnTriggerStay2D(engine::Collider2D& other) {
    // This runs repeatedly while a body stays inside; the flag limits it to one event, and guests
    // leave the decision to the host.
    if (IsNetworkGuest() || hasPlayerEntered) return;
    // Returns without setting the flag, so a player already standing in the doorway during a load
    // is noticed once loading ends.
    if (const ISceneStorageManager* storage = ISceneStorageManager::SharedInstance(); storage && storage->IsLoading())
        return;
    // A player's creature, which carries the player's controller: the level
    // reaches players through the frame's port, not the player library.
    if (other.isTrigger() || !other.GetComponentInParent<IPlayerObject>()) return;
    // Set before the event goes out, so handlers that lead back here cannot raise it twice.
    hasPlayerEntered = true;
    EventDispatcher::Instance().Raise(ExitRoomEvent(exitLocation));
}

// --- host ----------------------------------------------------------------------------------------

bool RoomExit::Broadcasts() const {
    // False for an exit without an identity, one not yet spawned, or a guest's copy; the caller
    // then runs the body on this peer alone.
    const engine::NetworkIdentity* id = netIdentity();
    return id && id->isServer() && id->isSpawned();
}

void RoomExit::SetCover(bool isValid) {
    if (Broadcasts()) SendRpc("RpcSetCover", isValid);
    else RpcSetCoverBody(isValid);
    // The enabled flag is changed on the calling peer, outside the Rpc body. After SetCover(false)
    // the exit is not usable, so Open and Close do nothing until SetCover(true).
    SetEnabled(isValid);
}

void RoomExit::Open() {
    if (!IsUsable() || isLockdown) return;
    if (Broadcasts()) SendRpc("RpcOpen");
    else RpcOpenBody();
}

void RoomExit::Close() {
    if (!IsUsable()) return;
    if (Broadcasts()) SendRpc("RpcClose");
    else RpcCloseBody();
}

void RoomExit::Lockdown() {
    // Recorded before the usable check, so an exit locked while covered still refuses Open after
    // it is uncovered. Nothing here clears the flag again.
    isLockdown = true;
    if (!IsUsable()) return;
    if (Broadcasts()) SendRpc("RpcClose");
    else RpcCloseBody();
}

void RoomExit::HideTrigger(bool isHide) {
    // Switches the whole box off, so it neither detects nor blocks. Its trigger flag and layer are
    // kept, and showing it again brings back the earlier open or closed state.
    if (engine::BoxCollider2D* door = exitCollider.get()) door->SetEnabled(!isHide);
}

// --- every peer ----------------------------------------------------------------------------------

void RoomExit::RpcSetCoverBody(bool isValid) {
    // Uncovering changes the map pieces and the marker but leaves collider and layer to Open and
    // Close. Covering also makes the doorway solid, since Close is ignored once the exit is
    // disabled.
    if (isValid) {
        SetShown(mapCover, false);
        SetShown(mapLight, true);
        ShowOutTip();
        return;
    }
    if (engine::BoxCollider2D* door = exitCollider.get()) door->SetIsTrigger(false);
    gameObject().SetLayer(engine::Layers::NameToLayer("Terrain"));
    SetShown(mapCover, true);
    SetShown(mapLight, false);
    HideOutTip();
}

void RoomExit::RpcOpenBody() {
    // Layer and trigger flag must agree: as a trigger the doorway lets bodies in and reports them
    // to OnTriggerStay2D, while RpcCloseBody makes it solid terrain.
    gameObject().SetLayer(engine::Layers::NameToLayer("Trigger"));
    if (engine::BoxCollider2D* door = exitCollider.get()) door->SetIsTrigger(true);
    SetBlocksLocked(false);
    ShowOutTip();
}

void RoomExit::RpcCloseBody() {
    gameObject().SetLayer(engine::Layers::NameToLayer("Terrain"));
    if (engine::BoxCollider2D* door = exitCollider.get()) door->SetIsTrigger(false);
    SetBlocksLocked(true);
    HideOutTip();
}

void RoomExit::SetBlocksLocked(bool locked) {
    // Blocks that have been destroyed or carry no animator are skipped.
    for (const auto& b : blocks)
        if (engine::GameObject* block = b.get())
            if (auto* animator = block->GetComponentInChildren<engine::Animator>(true)) animator->SetBool("IsLock", locked);
}

void RoomExit::ShowOutTip() {
    PoolManager* pool = PoolManager::SharedInstance();
    if (!pool) return;
    // A marker deactivated by someone else (a scene load) went back to its
    // pool and may serve another exit by now.
    if (outTip && !outTip->activeSelf()) outTip = {};
    // A marker already held is reused, so opening twice does not take a second one from the pool.
    if (!outTip) outTip = engine::MakeRef(pool->GetEntity(GlobalConstant::KeyRoomExitSmoke));
    engine::GameObject* tip = outTip.get();
    if (!tip) return;
    engine::Transform& t = tip->transform();
    // Rotation comes first, because the position below uses the rotated right axis. For a Top
    // door, 90 degrees turns it to (0, 1, 0), which puts the marker 1.5 units below the doorway,
    // inside the room.
    if (const auto angle = MarkerAngle(exitLocation)) t.SetRotation(engine::Quaternion::Euler(0, 0, *angle));
    t.SetPosition(transform().position() - t.right() * kOutTipBack);
}

void RoomExit::HideOutTip() {
    if (engine::GameObject* tip = outTip.get()) tip->SetActive(false);
    // Let go at once, since the pool may hand the same object to another exit.
    outTip = {};
}

}  // namespace game
