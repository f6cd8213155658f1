/*
 * Runs the splash as one coroutine. Awake sets the starting look; Start applies the settings and
 * makes the lasting objects before the routine begins; LoadBasement then picks the scene, starts
 * its load and releases it at the end through operation_. The settings applier has to be
 * registered before Start runs, or that step is skipped with a warning.
 */
#include "frame/services/SplashScene.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UITweens.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/BasementScene.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<SplashScene>("SplashScene")
    .Ref("publisherLogo", &SplashScene::publisherLogo)
    .Ref("hbLogo", &SplashScene::hbLogo)
    .Ref("advise", &SplashScene::advise);
}  // namespace

namespace {

SplashScene::SettingsApplier& Applier() {
    static SplashScene::SettingsApplier applier = nullptr;
    return applier;
}

// Whether this world's splash has made its lasting objects.
struct LastingMade {
    bool made = false;
};

// Made once for the whole process: a later splash makes none.
void MakeLasting(engine::World& w) {
    bool& made = w.Singleton<LastingMade>().made;
    if (made) return;
    // Set before the loop, so a template that fails to load is skipped and not tried again by a
    // later splash in this world.
    made = true;
    for (const char* resource : {"InputManager", "UI/EventSystem"})
        if (const engine::Template* t = engine::Resources::Load(resource)) w.DontDestroyOnLoad(w.Instantiate(*t));
}

}  // namespace

void SplashScene::SetSettingsApplier(SettingsApplier applier) { Applier() = applier; }

void SplashScene::Awake() {
    if (hbLogo) {
        engine::Color c = hbLogo->color();
        c.a = 0;
        hbLogo->SetColor(c);
    }
    if (advise) advise->SetActive(false);
}

void SplashScene::Start() {
    if (Applier()) Applier()();
    else engine::Log::Warning("SplashScene: no display settings to apply");
    MakeLasting(world());
    StartRoutine(LoadBasement());
}

void SplashScene::OnApplicationQuit() {
    // Nothing else saves yet: the manager set comes at the splash's end.
    if (!GameManager::Host()) HalbrookPlayerPrefs::Save();
}

engine::Routine SplashScene::LoadBasement() {
    BasementScene::SetWillShowIntro(true);
    const std::string firstKey = IS_NOT_FIRST_GAME;
    const char* next = kHubScene;
    if (!HalbrookPlayerPrefs::GetBool(firstKey, false)) {
        HalbrookPlayerPrefs::SetBool(firstKey, true);
        next = kOpeningScene;
    }
    operation_ = world().scenes().LoadSceneAsync(next);
    // Held back in the same step that starts the load, before the first wait gives control away.
    if (operation_) operation_->allowSceneActivation = false;
    // The waits add up to 1.5 + 0.5 + 2.0 = 4 s. The fades are not awaited, so the studio mark's
    // 0.5 s fade falls within the last 2 s.
    co_await engine::WaitForSeconds(1.5f);
    if (publisherLogo) engine::Tweens::Fade(*publisherLogo, 0, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    if (hbLogo) engine::Tweens::Fade(*hbLogo, 1, 0.5f);
    co_await engine::WaitForSeconds(2.0f);
    GameManager::GetManager<LogicManager>();
    if (operation_) operation_->allowSceneActivation = true;
}

}  // namespace game
