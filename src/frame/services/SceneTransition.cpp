/*
 * Covers the screen, changes the scene under the cover and uncovers it again. LoadScene hands
 * FadeOut to the cutscene manager; FadeOut pauses the game, ramps alpha up to 1, runs the callback
 * and asks for the scene. The sceneLoaded signal then starts FadeIn, but only while isFading is
 * set, so that flag links the two halves. On the host the stages are also broadcast through the
 * client manager.
 */
#include "frame/services/SceneTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"

namespace game {
namespace {

constexpr const char* kPauseKey = "SceneTransition";
constexpr const char* kFadeInKey = "FadeIn";
constexpr float kStep = 0.1f;

// One ramp step; rounded so that ten steps of 0.1 land exactly on 1 and 0.
float Stepped(float a, float delta) { return std::round((a + delta) * 10000.0f) / 10000.0f; }

// Null unless this peer is the server, so the null tests at the calls also decide whether anything
// is broadcast.
IClientManager* HostClient() { return IsNetworkServer() ? IClientManager::Instance() : nullptr; }

const auto fields = engine::ComponentFields<SceneTransition>("SceneTransition")
    .Ref("canvasGroup", &SceneTransition::canvasGroup);

}  // namespace

SceneTransition* SceneTransition::Instance() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    // The store is known here only by its interface, so the cast recovers the component whose
    // object can be asked for the fade. A null store casts to null and the search goes on.
    if (auto* store = dynamic_cast<engine::Component*>(ISceneStorageManager::SharedInstance()))
        if (auto* t = store->GetComponent<SceneTransition>()) return t;
    if (auto* t = w->FindObjectOfType<SceneTransition>(true)) return t;
    const engine::Template* tpl = engine::Resources::Load("SceneStorageManager");
    if (!tpl) return nullptr;
    engine::GameObject* go = w->Instantiate(*tpl);
    w->DontDestroyOnLoad(go);
    return go->GetComponent<SceneTransition>();
}

void SceneTransition::Awake() {
    sceneLoaded_ = world().scenes().sceneLoaded.Connect(
        [this](const engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
    SetAlpha(alpha);
}

// The connected handler holds a bare this; without the disconnect, a later scene load would call
// into a destroyed component.
void SceneTransition::OnDestroy() { world().scenes().sceneLoaded.Disconnect(sceneLoaded_); }

void SceneTransition::SetAlpha(float value) {
    alpha = value;
    if (engine::Renderer* cover = canvasGroup.get()) {
        cover->SetAlpha(value);
        // A clear cover is not drawn at all.
        cover->SetEnabled(value > 0);
    }
}

void SceneTransition::ClearFading() {
    SetAlpha(0);
    isFading = false;
}

// A ramp may start between the steps: from 0.95, a step of 0.1 gives 1.05, which the clamp brings
// back to 1. The cover so ends on exactly 1 or 0.
void SceneTransition::StepCover(float delta) { SetAlpha(std::clamp(Stepped(alpha, delta), 0.0f, 1.0f)); }

void SceneTransition::LoadScene(const std::string& sceneName, std::function<void()> callback) {
    // A fade-in still running would lower the cover while the new fade-out raises it.
    if (fadeInRoutine.IsRunning()) {
        // Its players keep "FadeIn" until the next fade-in releases it.
        fadeInRoutine.Stop();
        fadeInRoutine = {};
        engine::Log::Info("多次加载场景");
    }
    // Without a cutscene manager nothing happens: the callback is not run and no scene is loaded.
    if (CutsceneManager* runner = CutsceneManager::Instance()) runner->AddTask(FadeOut(sceneName, std::move(callback)));
}

// Both parameters are taken by value because the routine goes on after the call that made it has
// returned.
engine::Routine SceneTransition::FadeOut(std::string sceneName, std::function<void()> callback) {
    // The routine is run by the cutscene manager and may outlive this component, so after each
    // wait the component is reached only through this Ref.
    engine::Ref<SceneTransition> self(this);
    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) logic->PauseGame(kPauseKey);
    SetAlpha(0);
    isFading = true;
    if (IClientManager* c = HostClient()) c->RpcFadeOut();
    while (self && self->alpha < 1) {
        co_await engine::NextFrame();
        if (self) self->StepCover(kStep);
    }
    // One more frame lets the full cover be drawn before the callback changes what lies under it.
    co_await engine::NextFrame();
    if (IClientManager* c = HostClient()) c->RpcCloseAllLootObject();
    if (callback) callback();
    if (IClientManager* c = HostClient()) c->RpcFadeOutEnd();
    engine::World* world = engine::World::Current();
    if (world && !world->scenes().Exists(sceneName)) {
        // Nothing will load, so no load lifts the cover: lift it here, and
        // the screen under it stays as it was.
        engine::Log::Error("SceneTransition: can't change to the scene '{}': no such scene; the screen stays", sceneName);
        // The fade-in needs an active object to run on; on an inactive one the cover is cleared in
        // one go.
        if (self && self->gameObject().activeInHierarchy()) self->fadeInRoutine = self->StartRoutine(self->FadeIn());
        else if (self) self->ClearFading();
    } else if (IsNetworkServer()) {
        INetworkManager::Instance()->ServerChangeScene(sceneName);
    } else if (world) {
        // Without a running session this peer loads the scene itself.
        world->scenes().LoadScene(sceneName);
    }
    // Every branch above falls through to here, so the pause taken at the start under the same key
    // is given back even when the scene does not exist.
    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) logic->ResumeGame(kPauseKey);
}

void SceneTransition::OnSceneLoaded(const engine::Scene&, engine::LoadSceneMode) {
    // A scene load that no fade began leaves the cover alone.
    if (isFading && gameObject().activeInHierarchy()) fadeInRoutine = StartRoutine(FadeIn());
}

void SceneTransition::SetPlayersHurtable(bool hurtable) {
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    for (IPlayerObject* p : logic->GetPlayerCreatures()) {
        if (hurtable) p->SetCanBeHurt(kFadeInKey);
        else p->SetCanNotBeHurt(kFadeInKey);
    }
}

engine::Routine SceneTransition::FadeIn() {
    // A guest's fade-in comes with the host's RpcFadeIn; a peer without a
    // session has nobody to follow and fades in as the host does.
    if (IsNetworkGuest()) co_return;
    SetPlayersHurtable(false);
    while (!IsClientsReady()) co_await engine::NextFrame();
    // Sent only after the wait for the clients, so the guests do not start to uncover before
    // everyone is ready.
    if (IClientManager* c = HostClient()) c->RpcFadeIn();
    SetAlpha(1);
    while (alpha > 0) {
        co_await engine::NextFrame();
        StepCover(-kStep);
    }
    isFading = false;
    fadeInRoutine = {};
    SetPlayersHurtable(true);
}

engine::Routine SceneTransition::GuestFadeOut() {
    engine::Ref<SceneTransition> self(this);
    isFading = true;
    // Starts from the present alpha rather than from 0: at 0.4, six steps reach 1.
    while (self && self->alpha < 1) {
        co_await engine::NextFrame();
        if (self) self->StepCover(kStep);
    }
}

engine::Routine SceneTransition::GuestFadeIn() {
    engine::Ref<SceneTransition> self(this);
    SetAlpha(1);
    while (self && self->alpha > 0) {
        co_await engine::NextFrame();
        if (self) self->StepCover(-kStep);
    }
    if (self) self->isFading = false;
}

}  // namespace game
