#pragma once
// The persistent camera rig of the game: the manager host makes it from the
// "CameraController" template at start-up and keeps it as Main. It frames
// the players through its target group with the player shot, takes fixed
// shots while the pause or game-over window is open, plays the authored
// sequences of a boss entry and a boss death on the main camera's rig,
// applies the level's post-processing profile and the stored switch, and
// lets windows switch the main camera off by key.
//
// The shots and sequences live on this persistent object; the main camera
// (with its CameraRig and PostProcessLayer) belongs to each scene and is
// looked up again on every scene load.

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShot.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/MultiBool.h"
#include "frame/camera/LevelPostFX.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game {

class ICreature;

class CameraController : public engine::Component {
public:
    CameraController() = default;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    // The world's main camera controller, or nothing before the host built it.
    static CameraController* Main();
    static void SetMain(CameraController* c);

    engine::Ref<engine::CameraTargetGroup> targetGroup;
    engine::Ref<engine::CameraShot> playerCamera, pauseCamera, gameoverCamera;
    // Each with the track ("BossFocusTrack", "BossDeadTrack") that drives the
    // main camera's rig.
    engine::Ref<engine::SequencePlayer> bossFocusDirector, bossDeadDirector;
    std::vector<LevelPostFX> levelPost;
    engine::Ref<engine::PostProcessLayer> postProcessLayer;
    // Keys that switch the main camera off.
    MultiBool cameraDisable;

    // Appends a target (no duplicate check); players join with weight 1 and
    // radius 4.
    void AddTarget(engine::Transform* target, float weight, float radius);
    // The first entry of that target; nothing when absent.
    void RemoveTarget(engine::Transform* target);

    // Plays the boss-entry sequence at the boss and returns how long it
    // lasts: the sequence's length, plus the boss's "opening" when it has one.
    float FocusBoss(ICreature* boss);
    // Plays the boss-death sequence at the boss; the players cannot be hurt
    // meanwhile. Nothing without a main camera.
    void FocusBossDead(ICreature* boss);

    // The main camera is enabled exactly while no key is held.
    void SetCameraDisable(const std::string& key);
    void SetCameraEnable(const std::string& key);
    // Switches the main camera's post-processing, if it has any.
    void SetPostValue(bool on);
    // The profile of the first entry of the level; empty when none.
    std::string GetLevelPostProfile(LevelCategory level) const;
    // The scene's main camera as of the last scene load.
    engine::Camera* MainCamera() const { return mainCamera.get(); }

    // Scene-loaded and window handlers.
    void ChangeScene(const engine::Scene& scene, engine::LoadSceneMode mode);
    void OnUIWindowShow(const UIWindowShowEvent& e);
    void OnUIWindowHide(const UIWindowHideEvent& e);

    // Reads "Level: profile" entries (the template's form of levelPost); an
    // entry that names no level is logged and left out.
    void SetLevelPost(const std::vector<std::string>& entries);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FocusRoutine(engine::Ref<ICreature> boss, float opening);
    // Binds the director's track to the main camera's rig, moves the
    // director to the point (its own depth kept) and plays it from the start.
    void Direct(engine::SequencePlayer& director, const char* track, engine::Vector3 at);
    void ApplyCameraSwitch();

    engine::Ref<engine::Camera> mainCamera;
    EventDispatcher::Subscription onShow_, onHide_;
    engine::ConnectionId sceneLoaded_ = 0;
};

}  // namespace game
