#include "frame/GameManager.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/services/BGMManager.h"
#include "frame/camera/CameraController.h"
#include "frame/DataManager.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/IUIManager.h"
#include "frame/LogicManager.h"
#include "frame/services/SFXManager.h"

namespace game {
namespace {

// A failure escaping one manager is logged and the pass goes on with the
// next: one broken manager must not stop the others for the rest of the game.
void RunPass(const std::vector<std::unique_ptr<IManager>>& pool, const char* pass, void (IManager::*fn)()) {
    for (const auto& m : pool) {
        IManager& manager = *m;
        engine::Guarded(pass, typeid(manager), [&] { (manager.*fn)(); });
    }
}

engine::GameObject* InstantiatePersistent(engine::World& w, std::string_view templateName) {
    const engine::Template* t = engine::Resources::Load(templateName);
    if (!t) return nullptr;
    engine::GameObject* go = w.Instantiate(*t);
    w.DontDestroyOnLoad(go);
    return go;
}

// The host object: the host component and nothing else.
engine::TemplateRegistration gameManagerTemplate("GameManager", [](engine::GameObject& go) {
    go.AddComponent<GameManager>();
});

}  // namespace

GameManager::ClassState* GameManager::State(engine::World* w) {
    return w ? &w->Singleton<ClassState>() : nullptr;
}

std::span<const std::unique_ptr<IManager>> GameManager::Managers() {
    engine::World* w = engine::World::Current();
    if (!w || !w->isPlaying()) return {};
    ClassState& s = *State(w);
    if (!s.hasPool) {
        // A service created during the build asked too early: nothing, and no second build.
        // Nor is a host built for an object's last OnDestroy while the world closes.
        if (s.IsIniting || w->isClosing()) return {};
        BuildHost(*w, s);
    }
    return s.managerPool;
}

GameManager* GameManager::Host() {
    engine::World* w = engine::World::Current();
    return w ? w->Singleton<ClassState>().host.get() : nullptr;
}

void GameManager::BuildHost(engine::World& w, ClassState& s) {
    s.IsIniting = true;
    if (const engine::Template* t = engine::Resources::Load("GameManager")) {
        engine::GameObject* go = w.Instantiate(*t);
        if (GameManager* gm = go->GetComponent<GameManager>()) {
            s.host = engine::MakeRef(gm);
            gm->Init(s);
        } else {
            engine::Log::Error("The GameManager template has no GameManager component");
        }
        w.DontDestroyOnLoad(go);
    }
    s.IsIniting = false;
}

void GameManager::Init(ClassState& s) {
    engine::World& w = world();
    // 1. The object pool.
    InstantiatePersistent(w, "PoolManager");
    // 2. Music, then sound effects: each is made on its first request.
    BGMManager::SharedInstance();
    SFXManager::SharedInstance();
    // 3. The network manager.
    InstantiatePersistent(w, "KTNetworkManager");
    // 4. Keyboard and mouse stay off for every player until a player claims
    // them (the lobby and the hub do), so one device never drives two players.
    for (engine::InputPlayer* p : w.Singleton<engine::InputManager>().GetPlayers(false)) {
        p->SetMapsEnabled(false, 0, engine::ControllerType::Mouse);
        p->SetMapsEnabled(false, 0, engine::ControllerType::Keyboard);
    }
    // 5. The main camera rig.
    if (engine::GameObject* cam = InstantiatePersistent(w, "CameraController"))
        CameraController::SetMain(cam->GetComponent<CameraController>());
    // 6. The manager list, complete before the first Init so that every
    // manager can fetch any other from its own Init.
    s.hasPool = true;
    for (std::string_view name : kManagerOrder) {
        std::unique_ptr<IManager> m = ManagerClasses::Create(name);
        if (!m) {
            engine::Log::Error("No manager class {} is loaded", name);
            continue;
        }
        s.managerPool.push_back(std::move(m));
    }
    // 7.
    RunPass(s.managerPool, "Init", &IManager::Init);
}

void GameManager::Update() {
    ClassState& s = *State(&world());
    if (s.host.get() != this) return;
    RunPass(s.managerPool, "Update", &IManager::Update);
}

void GameManager::OnDestroy() {
    ClassState& s = *State(&world());
    if (s.host.get() != this) return;
    RunPass(s.managerPool, "Release", &IManager::Release);
}

void GameManager::SaveForExit() {
    // The run file as the data manager last stored it, and with it the
    // key-value store: progress made since the last save (cores gained at the
    // end of a run, unlocks) is lost otherwise when the game is closed.
    if (auto* data = GetManager<DataManager>()) data->Save();
}

void GameManager::OnApplicationPause(bool paused) {
    ClassState& s = *State(&world());
    if (s.host.get() != this) return;
    if (paused) {
        SaveForExit();
        return;
    }
    auto* logic = GetManager<LogicManager>();
    if (!logic || logic->IsPausing() || !logic->IsGamePrepair()) return;
    if (auto* ui = GetManager<IUIManager>()) ui->OpenUIWindow(std::string(GlobalConstant::KeyUIPause));
}

void GameManager::OnApplicationQuit() {
    ClassState& s = *State(&world());
    if (s.host.get() != this) return;
    SaveForExit();
}

}  // namespace game
