/*
 * Holds the game paused and its sound silent while the menu is shown, and restores both when it
 * hides. The base menu handles the column, the highlight and the slides; this class supplies what
 * each button does and whether it can act. Going back to the basement is the one choice that asks
 * for confirmation, and its work is done in the popup's callback.
 */
#include "ui/UIPauseMenu.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/services/BGMManager.h"
#include "frame/services/SFXManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupWindow.h"

namespace game {

namespace {

constexpr const char* kConfirmBasement = "menu_label_confirmBasement";
constexpr const char* kConfirmExitSave = "menu_label_confirmExitSave";
// The popup's no button, highlighted first.
constexpr int kNoButton = 0;

const auto pauseFields = engine::ComponentFields<UIPauseMenu>("UIPauseMenu").Inherits<UIMenu>();

const engine::UILayoutRegistration pauseLayout("UI/UIPauseMenu", [](engine::UILayout& layout) {
    // A button's place in this list is the Index that OnButtonClick and IsButtonAvailable switch
    // on, so reordering the paths means changing the button constants too.
    UIPauseMenu* menu = BuildMenu<UIPauseMenu>(layout, {"Column/Resume", "Column/Manual", "Column/Achievement",
                                                        "Column/Setting", "Column/Basement", "Column/Exit"});
    SetCloseClip(*menu, layout);
});

}  // namespace

void UIPauseMenu::Init() {
    UIMenu::Init();
    // Has to follow the base Init, which fills the column. The button stays in allButtons, so the
    // other Index values do not move.
    RemoveButton(Exit);
}

void UIPauseMenu::OnEnable() {
    UIMenu::OnEnable();
    // The result is ignored on purpose: the call takes a step on the clock that OnUICancel also
    // asks, so a cancel right after opening does not close the menu again.
    TimeControl(true);
    PauseWhileShown(GlobalConstant::KeyUIPause, true);
    if (BGMManager* bgm = BGMManager::SharedInstance()) {
        bgm->PauseBGM();
        bgm->SetVolume(0);
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->SetSfxVolume(0);
}

void UIPauseMenu::OnDisable() {
    UIMenu::OnDisable();  // releases the pause key the show held
    if (BGMManager* bgm = BGMManager::SharedInstance()) {
        bgm->ResumeBGM();
        bgm->ResetVolume();
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->ResetSfxVolume();
}

void UIPauseMenu::OnUICancel() {
    // Interactable is tested first, so a cancel during a slide uses up no step. With five buttons
    // in the column the window hides 5 x 0.075 + 0.2 = 0.575 s later.
    if (Interactable() && TimeControl(true)) MenuOff();
}

void UIPauseMenu::OnButtonClick(int buttonIndex) {
    switch (buttonIndex) {
        case Resume: MenuOff(); break;
        case Manual:
            if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUIManual));
            break;
        case Achievement:
            if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUIAchievement));
            break;
        case Setting:
            if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUISetting));
            break;
        case Basement: BackToBasement(); break;
        default: break;
    }
}

// These keys must stay the same as those opened in OnButtonClick, or a button could look available
// and open nothing.
bool UIPauseMenu::IsButtonAvailable(int buttonIndex) const {
    switch (buttonIndex) {
        case Manual: return HasWindow(GlobalConstant::KeyUIManual);
        case Achievement: return HasWindow(GlobalConstant::KeyUIAchievement);
        case Setting: return HasWindow(GlobalConstant::KeyUISetting);
        default: return true;
    }
}

void UIPauseMenu::BackToBasement() {
    if (!uiManager) return;
    const DataManager* data = GameManager::GetManager<DataManager>();
    auto* logic = GameManager::GetManager<LogicManager>();
    // The run is kept to continue only for one player with a saved run.
    const bool keptToContinue = data && data->IsRoundExist() && logic && logic->GetPlayers().size() == 1;
    engine::Ref<UIPauseMenu> self = engine::MakeRef(this);
    // The save wording needs both a saved run and exactly one player; two players with a saved run
    // do not get it.
    uiManager->OpenPopupWindow(kConfirmBasement, keptToContinue ? kConfirmExitSave : "", [self] {
        // Hiding comes before StopBGM because OnDisable resumes the music; in the reverse order it
        // would be resumed after the stop. If the menu is already gone, the music still stops and
        // the suspend command is still sent.
        if (self) self->gameObject().SetActive(false);
        if (BGMManager* bgm = BGMManager::SharedInstance()) bgm->StopBGM();
        if (IClientManager* client = IClientManager::Instance()) client->CmdGameSuspend();
    }, kNoButton);
}

}  // namespace game
