#pragma once
// The room's fight in the players' frame: on the camera controller's object,
// while a room is locked for its fight (from LockRoomEvent to UnlockRoomEvent
// or the next scene load, on every peer) it keeps the centre of every living
// monster (the boss too) in the target group with its own weight and radius,
// lighter than a player's, so the player shot widens to show the fight within
// its size limits. A monster leaves the group when it dies or goes, and all
// of them when the fight ends.

#include <vector>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Scene.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game {

class CameraFightTargets : public engine::Component {
public:
    engine::Ref<engine::CameraTargetGroup> targetGroup;
    float weight = 0.35f;  // pull on the frame's centre, against a player's 1
    float radius = 2;      // room kept around each

    // The monsters it holds in the group now.
    size_t count() const { return held_.size(); }
    // Brings the group's monsters up to date with the living ones.
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool fighting() const { return fighting_; }
    void OnLockRoom(const LockRoomEvent&);
    void OnUnlockRoom(const UnlockRoomEvent&);

private:
    void Release(engine::CameraTargetGroup& group);
    std::vector<engine::Ref<engine::GameObject>> held_;
    bool fighting_ = false;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> sceneLoaded_;
    EventDispatcher::Subscription onLock_, onUnlock_;
};

}  // namespace game
