/*
 * Turns scene loads, window events and boss calls into changes of the active shot, the playing
 * sequence and the player shot's post-processing profile. Awake subscribes to the scene and window
 * signals, and from then on ChangeScene refreshes the references to the main camera and its post
 * layer, which the switches and boss sequences depend on. Pause and game-over windows work by
 * moving a fixed shot and then enabling it; hiding the window disables it again. Boss sequences
 * share one helper that binds, places and restarts a director, and a boss with an opening
 * animation also gets a routine that holds the sequence at its midpoint.
 */
#include "frame/camera/CameraController.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/services/PostControl.h"

namespace game {
namespace {

// Depth given to the game-over shot whatever its own depth was; the pause shot keeps its own.
constexpr float kGameOverDepth = -10;

// Without a logic manager the list is empty, so the loops over players simply do nothing.
std::vector<IPlayerObject*> Players() {
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    return logic ? logic->GetPlayerCreatures() : std::vector<IPlayerObject*>{};
}

// Falls back to Basement when there is no level manager, so ChangeScene then looks up the Basement
// profile.
LevelCategory CurrentLevel() {
    ILevelManager* level = GameManager::GetManager<ILevelManager>();
    return level ? level->LevelType() : LevelCategory::Basement;
}

void PlaceAt(engine::Transform& t, engine::Vector2 xy, float z) { t.SetPosition({xy.x, xy.y, z}); }

// levelPost is loaded through the SetLevelPost parser instead of straight into the field, because
// its entries are text that must be split and checked.
const auto fields = engine::ComponentFields<CameraController>("CameraController")
    .Ref("targetGroup", &CameraController::targetGroup)
    .Ref("playerCamera", &CameraController::playerCamera)
    .Ref("pauseCamera", &CameraController::pauseCamera)
    .Ref("gameoverCamera", &CameraController::gameoverCamera)
    .Ref("bossFocusDirector", &CameraController::bossFocusDirector)
    .Ref("bossDeadDirector", &CameraController::bossDeadDirector)
    .List<std::string>("levelPost", &CameraController::SetLevelPost);

}  // namespace

void CameraController::Awake() {
    if (pauseCamera) pauseCamera->SetEnabled(false);
    if (gameoverCamera) gameoverCamera->SetEnabled(false);
    onShow_ = EventDispatcher::Instance().AddListener(this, &CameraController::OnUIWindowShow);
    onHide_ = EventDispatcher::Instance().AddListener(this, &CameraController::OnUIWindowHide);
    // The lambda holds a bare this, so OnDestroy has to disconnect it before the controller goes
    // away.
    sceneLoaded_ = world().scenes().sceneLoaded.Connect(
        [this](const engine::Scene& s, engine::LoadSceneMode m) { ChangeScene(s, m); });
    // Looked up here as well as in ChangeScene, so that calls made before the next scene load
    // already have a camera.
    mainCamera = engine::MakeRef(engine::Camera::main());
    postProcessLayer = mainCamera ? engine::MakeRef(mainCamera->GetComponent<engine::PostProcessLayer>()) : nullptr;
}

void CameraController::OnDestroy() {
    world().scenes().sceneLoaded.Disconnect(sceneLoaded_);
    onShow_.Reset();
    onHide_.Reset();
}

// Replaces the whole list. "Basement: Cold" splits at index 8 into "Basement" and " Cold", and
// trimming gives the profile "Cold". Without a colon the whole text is the level and the profile
// is empty; only the first colon splits, so later ones stay in the profile.
void CameraController::SetLevelPost(const std::vector<std::string>& entries) {
    levelPost.clear();
    for (const std::string& e : entries) {
        size_t colon = e.find(':');
        std::string level = e.substr(0, colon), post = colon == std::string::npos ? "" : e.substr(colon + 1);
        auto trim = [](std::string& s) {
            s.erase(0, s.find_first_not_of(' '));
            // For a blank string find_last_not_of returns npos, and npos + 1 wraps to 0, so the
            // result is an empty string and not an exception.
            s.erase(s.find_last_not_of(' ') + 1);
        };
        trim(level);
        trim(post);
        auto category = EnumFromString<LevelCategory>(level);
        if (!category) {
            engine::Log::Error("CameraController: levelPost entry '{}' names no level (\"Level: profile\")", e);
            continue;
        }
        levelPost.push_back({*category, post});
    }
}

// Calls must be paired: a target added twice needs two RemoveTarget calls before the group lets go
// of it.
void CameraController::AddTarget(engine::Transform* target, float weight, float radius) {
    if (targetGroup && target) targetGroup->AddMember(target, weight, radius);
}

void CameraController::RemoveTarget(engine::Transform* target) {
    if (targetGroup) targetGroup->RemoveMember(target);
}

void CameraController::Direct(engine::SequencePlayer& director, const char* track, engine::Vector3 at) {
    // The rig is fetched for each play, since the main camera changes with the scene; without a
    // camera the track is bound to null.
    engine::CameraRig* rig = mainCamera ? mainCamera->GetComponent<engine::CameraRig>() : nullptr;
    director.SetBinding(track, rig);
    engine::Transform& t = director.transform();
    PlaceAt(t, at.xy(), t.position().z);
    // Stopping first makes a director that is still playing start over.
    director.Stop();
    director.Play();
}

// Returns 0 when there is no boss or no director. With a sequence of 4 seconds and an opening of
// 2, the routine lets 2 seconds play, holds for 2 and lets the last 2 play, which makes the
// returned 6.
float CameraController::FocusBoss(ICreature* boss) {
    if (!boss || !bossFocusDirector) return 0;
    Direct(*bossFocusDirector, "BossFocusTrack", boss->Center().position());
    for (IPlayerObject* p : Players()) p->PlayAnimation(2, "shock", false, true, false);
    float length = float(bossFocusDirector->duration());
    std::optional<float> opening = boss->AnimationDuration("opening");
    if (!opening) return length;
    StartRoutine(FocusRoutine(engine::Ref<ICreature>(boss), *opening));
    return *opening + length;
}

// The boss is held by reference and tested again after the waits, because it can be destroyed
// while the routine is suspended. If it is gone by the midpoint, the routine ends and the sequence
// plays on without a hold.
engine::Routine CameraController::FocusRoutine(engine::Ref<ICreature> boss, float opening) {
    engine::Ref<engine::SequencePlayer> director = bossFocusDirector;
    const double half = director ? director->duration() / 2 : 0;
    co_await engine::WaitForSeconds(float(half));
    if (!boss) co_return;
    boss->PlayAnimation(0, "opening", false, false, false);
    // The camera rests on the boss while it opens.
    for (float elapsed = 0; elapsed < opening; elapsed += engine::Time::deltaTime()) {
        if (director) {
            // The director keeps playing during the hold, so each frame puts it back to the
            // midpoint and evaluates it there.
            director->SetTime(half);
            director->Evaluate();
        }
        co_await engine::NextFrame();
    }
    // One last rewind lets the second half start exactly at the midpoint.
    if (director) director->SetTime(half);
    if (boss) boss->Idle();
}

// Unlike FocusBoss, this aims at the boss object's own position, not its Center, and starts no
// routine: the sequence plays straight through.
void CameraController::FocusBossDead(ICreature* boss) {
    engine::GameObject* go = GameObjectOf(boss);
    if (!mainCamera || !go || !bossDeadDirector) return;
    Direct(*bossDeadDirector, "BossDeadTrack", go->transform().position());
    float length = float(bossDeadDirector->duration());
    for (IPlayerObject* p : Players()) p->CanNotBeHurtDuration(length);
}

// Also called after a scene load, so that keys held across the load apply to the new camera as
// well.
void CameraController::ApplyCameraSwitch() {
    if (mainCamera) mainCamera->SetEnabled(!cameraDisable.Value());
}

void CameraController::SetCameraDisable(const std::string& key) {
    cameraDisable.SetTrue(key);
    ApplyCameraSwitch();
}

void CameraController::SetCameraEnable(const std::string& key) {
    cameraDisable.SetFalse(key);
    ApplyCameraSwitch();
}

void CameraController::SetPostValue(bool on) {
    if (postProcessLayer) postProcessLayer->SetEnabled(on);
}

std::string CameraController::GetLevelPostProfile(LevelCategory level) const {
    for (const LevelPostFX& e : levelPost)
        if (e.level == level) return e.post;
    return {};
}

// The camera and layer are looked up first because the two switches below act on them. An object
// tagged "PostControl" takes precedence over the level's entry in levelPost; a level without an
// entry clears the player shot's profile.
void CameraController::ChangeScene(const engine::Scene&, engine::LoadSceneMode) {
    mainCamera = engine::MakeRef(engine::Camera::main());
    postProcessLayer = mainCamera ? engine::MakeRef(mainCamera->GetComponent<engine::PostProcessLayer>()) : nullptr;
    ApplyCameraSwitch();
    SetPostValue(HalbrookPlayerPrefs::GetBool(std::string(GlobalConstant::IS_POST_PROCESS_MOBILE), false));
    std::string profile;
    if (engine::GameObject* control = world().FindWithTag("PostControl")) {
        auto* c = control->GetComponent<PostControl>();
        if (!c) return;  // the scene asks for its own profile but has none: keep the last
        profile = c->Post();
    } else {
        profile = GetLevelPostProfile(CurrentLevel());
    }
    if (playerCamera) playerCamera->postProfile = profile;
}

void CameraController::OnUIWindowShow(const UIWindowShowEvent& e) {
    if (e.key == GlobalConstant::KeyUIPause) {
        if (!pauseCamera || !playerCamera) return;
        engine::Transform& t = pauseCamera->transform();
        // The pause shot takes over the player shot's position before it is enabled, so the view
        // stays centred on the same point.
        PlaceAt(t, playerCamera->position(), t.position().z);
        pauseCamera->SetEnabled(true);
    } else if (e.key == GlobalConstant::KeyUIGameOver) {
        if (!gameoverCamera) return;
        // The player who died last; the player shot when nobody has died.
        engine::Vector2 at = playerCamera ? playerCamera->position() : engine::Vector2{};
        // Starting at 0 with a strict comparison skips players whose death time is 0. With times
        // 12, 30 and 0 the shot goes to the second player; on a tie the one earlier in the list is
        // kept.
        float last = 0;
        for (IPlayerObject* p : Players()) {
            engine::GameObject* go = GameObjectOf(p);
            if (go && p->DeadTime() > last) {
                last = p->DeadTime();
                at = go->transform().position().xy();
            }
        }
        PlaceAt(gameoverCamera->transform(), at, kGameOverDepth);
        gameoverCamera->SetEnabled(true);
    }
}

void CameraController::OnUIWindowHide(const UIWindowHideEvent& e) {
    if (e.key == GlobalConstant::KeyUIPause && pauseCamera) pauseCamera->SetEnabled(false);
    else if (e.key == GlobalConstant::KeyUIGameOver && gameoverCamera) gameoverCamera->SetEnabled(false);
}

}  // namespace game
