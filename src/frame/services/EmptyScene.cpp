/*
 * Takes the player from start-up to the splash scene. Start settles the language, hides both
 * panels, and then either loads at once or asks for the storage permission. The answer comes back
 * through callbacks that load the scene or show a panel, and the panel buttons and "UICancel" lead
 * back into the same methods. The flag loading_ lets only the first of these paths start the load.
 */
#include "frame/services/EmptyScene.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Permission.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<EmptyScene>("EmptyScene")
    .Ref("permissionInfo", &EmptyScene::permissionInfo)
    .Ref("confirmInfo", &EmptyScene::confirmInfo)
    .Ref("requestBtn", &EmptyScene::requestBtn)
    .Ref("cancelBtn", &EmptyScene::cancelBtn)
    .Ref("confirmBtn", &EmptyScene::confirmBtn);
}  // namespace

namespace {

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

void Hide(const engine::Ref<engine::GameObject>& go) {
    if (go) go->SetActive(false);
}

}  // namespace

// Returns an empty string without a world. A stored choice returns early and leaves "IS_CHINESE"
// as it was.
std::string EmptyScene::SettleLanguage(const std::string& deviceLanguage) {
    engine::World* w = engine::World::Current();
    if (!w) return {};
    engine::Localization& loc = w->Singleton<engine::Localization>();
    const std::string key(GlobalConstant::LANGUAGE);
    if (HalbrookPlayerPrefs::HasKey(key)) {
        loc.SetCurrentLanguage(HalbrookPlayerPrefs::GetString(key));
        return loc.currentLanguage();
    }
    std::string language = deviceLanguage;
    // Any other Chinese variant counts as Traditional: "Chinese (Hong Kong)" becomes "Chinese
    // (Traditional)", while "Chinese (PRC)" goes to ChooseLanguage unchanged.
    if (language.find("Chinese") != std::string::npos && language != "Chinese" && language != "Chinese (PRC)" &&
        language != "Chinese (Simplified)")
        language = "Chinese (Traditional)";
    loc.SetCurrentLanguage(loc.ChooseLanguage(language));
    // True for exactly "Chinese"; "Chinese (Traditional)" stores false.
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_CHINESE), loc.currentLanguage() == "Chinese");
    HalbrookPlayerPrefs::SetString(key, loc.currentLanguage());
    return loc.currentLanguage();
}

bool EmptyScene::CheckPermissions() const {
    return world().Singleton<engine::Permission>().HasUserAuthorizedPermission(STORAGE_PERMISSION);
}

void EmptyScene::RequestPermission() {
    // The answer may come after this component is gone, so each callback checks the reference
    // before using it.
    engine::Ref<EmptyScene> self(this);
    engine::PermissionCallbacks callbacks;
    callbacks.granted = [self](std::string_view) {
        if (self) self->TryToLoad();
    };
    callbacks.denied = [self](std::string_view) {
        if (self) self->ShowPermissionInfoWindow();
    };
    callbacks.deniedAndDontAskAgain = [self](std::string_view) {
        if (self) self->ShowConfirmInfoWindow();
    };
    world().Singleton<engine::Permission>().RequestUserPermission(STORAGE_PERMISSION, callbacks);
}

void EmptyScene::LoadScene() {
    // Once only: a second press while the load is under way changes nothing.
    if (loading_) return;
    loading_ = true;
    world().scenes().LoadScene(kSplashScene);
}

// Doesn't look at the permission again, which is why a grant, the cancel and confirm buttons and
// "UICancel" can all share it.
void EmptyScene::TryToLoad() {
    Hide(permissionInfo);
    Hide(confirmInfo);
    LoadScene();
}

void EmptyScene::ShowPermissionInfoWindow() {
    if (permissionInfo) permissionInfo->SetActive(true);
}

void EmptyScene::ShowConfirmInfoWindow() {
    if (confirmInfo) confirmInfo->SetActive(true);
}

void EmptyScene::Start() {
    SettleLanguage(world().Singleton<engine::Localization>().DeviceLanguage());
    Hide(permissionInfo);
    Hide(confirmInfo);
    if (CheckPermissions()) LoadScene();
    else RequestPermission();
    engine::Ref<EmptyScene> self(this);
    // Asking again leaves the panel up; a grant hides it through TryToLoad.
    if (requestBtn) requestBtn->onClick.AddListener([self] {
        if (self) self->RequestPermission();
    });
    for (auto* b : {&cancelBtn, &confirmBtn})
        if (*b) (*b)->onClick.AddListener([self] {
            if (self) self->TryToLoad();
        });
}

void EmptyScene::Update() {
    for (engine::InputPlayer* p : world().Singleton<engine::InputManager>().GetPlayers(false)) {
        if (!p->GetButtonDown("UICancel")) continue;
        // With no panel showing, the press is ignored, so it can't skip the permission request
        // itself.
        if (Shown(permissionInfo) || Shown(confirmInfo)) TryToLoad();
        return;
    }
}

}  // namespace game
