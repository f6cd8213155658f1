// The persistent service objects the manager host starts, and the templates
// made in code (the sound players and the camera rig are template files in
// content/templates).

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/camera/CameraController.h"
#include "frame/services/BGMManager.h"
#include "frame/services/SFXManager.h"

namespace game {
namespace {

// Service handles of one world.
struct FrameServiceRefs {
    engine::Ref<BGMManager> bgm;
    engine::Ref<SFXManager> sfx;
    engine::Ref<CameraController> mainCamera;
    bool bgmQuitting = false;
};

FrameServiceRefs* Refs() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton<FrameServiceRefs>() : nullptr;
}

template <class T>
T* MakePersistent(const char* templateName) {
    engine::World* w = engine::World::Current();
    if (!w || !w->isPlaying()) return nullptr;
    const engine::Template* t = engine::Resources::Load(templateName);
    if (!t) return nullptr;
    engine::GameObject* go = w->Instantiate(*t);
    w->DontDestroyOnLoad(go);
    return go->GetComponent<T>();
}

// An empty stand-in for programs without the network library, made only
// while no template holds the name: the network library's own template must
// win whichever library's initialisers run first (one static binary runs
// them in link order, not in the order the libraries depend on each other).
[[maybe_unused]] const bool networkStandIn = [] {
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Global();
    if (!templates.Find("KTNetworkManager")) templates.Register("KTNetworkManager", [](engine::GameObject&) {});
    return true;
}();

}  // namespace

BGMManager* BGMManager::SharedInstance() {
    FrameServiceRefs* r = Refs();
    if (!r || r->bgmQuitting) return nullptr;
    if (!r->bgm) r->bgm = engine::MakeRef(MakePersistent<BGMManager>("BGMManager"));
    return r->bgm.get();
}

bool BGMManager::applicationIsQuitting() {
    FrameServiceRefs* r = Refs();
    return r && r->bgmQuitting;
}

void BGMManager::SetApplicationIsQuitting() {
    if (FrameServiceRefs* r = Refs()) r->bgmQuitting = true;
}

SFXManager* SFXManager::SharedInstance() {
    FrameServiceRefs* r = Refs();
    if (!r) return nullptr;
    if (!r->sfx) {
        r->sfx = engine::MakeRef(MakePersistent<SFXManager>("SFXManager"));
        if (SFXManager* m = r->sfx.get()) m->Init();
    }
    return r->sfx.get();
}

CameraController* CameraController::Main() {
    FrameServiceRefs* r = Refs();
    return r ? r->mainCamera.get() : nullptr;
}

void CameraController::SetMain(CameraController* c) {
    if (FrameServiceRefs* r = Refs()) r->mainCamera = engine::MakeRef(c);
}

}  // namespace game
