/*
 * Turns the title menu's button presses into actions, and sends those that begin a new game
 * through StartOverSavedRun, which asks before a saved run is given up. Continue is put in or
 * taken out at each enabling, as a save may have come or gone since the last. Starting single play
 * raises an event that this menu also listens to, and its handler slides the menu out. The
 * selection subscription lasts from OnEnable to OnDisable, the test-hide one from Init to
 * OnDestroy.
 */
#include "ui/UIHomeMenu.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/ui/UICanvas.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/SceneTransition.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr const char* kLobbyScene = "LANGame";
constexpr const char* kConfirmDeleteRound = "menu_label_confirmDeleteRound";
constexpr const char* kConfirmExit = "menu_label_confirmExit";
// The popup's no button, highlighted first.
constexpr int kNoButton = 0;

const auto homeFields = engine::ComponentFields<UIHomeMenu>("UIHomeMenu").Inherits<UIMenu>();

const engine::UILayoutRegistration homeLayout("UI/UIHomeMenu", [](engine::UILayout& layout) {
    // Exit is listed although Init takes it out, so that the five paths line up with ButtonIndex 0
    // to 4.
    BuildMenu<UIHomeMenu>(layout, {"Column/Continue", "Column/SinglePlayer", "Column/MultiPlayer", "Column/Setting",
                                   "Column/Exit"});
});

DataManager* Data() { return GameManager::GetManager<DataManager>(); }
// No data manager counts as no saved run, so the menu then offers no Continue and starts games
// without asking.
bool IsRoundExist() {
    const DataManager* data = Data();
    return data && data->IsRoundExist();
}

void OnePlayerHere(engine::World& world) {
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->localTeamSize = 1;
    if (engine::InputPlayer* first = world.Singleton<engine::InputManager>().GetPlayer(0))
        GlobalFunction::AddAllControllerToPlayer(*first);
}

}  // namespace

void UIHomeMenu::Init() {
    UIMenu::Init();
    RemoveButton(Exit);
    // Held from Init to OnDestroy rather than while enabled, so the canvas follows the event even
    // when the menu is closed at that moment.
    onTestHide_ = EventDispatcher::Instance().AddListener(this, &UIHomeMenu::OnUITestHide);
}

void UIHomeMenu::OnEnable() {
    UIMenu::OnEnable();
    onSelectionStart_ = EventDispatcher::Instance().AddListener(this, &UIHomeMenu::OnPlayerSelectionStart);
    if (IsRoundExist()) AddButton(Continue);
    else RemoveButton(Continue);
}

void UIHomeMenu::OnDisable() {
    UIMenu::OnDisable();
    onSelectionStart_.Reset();
    // The lobby callback deactivates this window, which leads here, so the connection ends after
    // the load it waited for.
    lobbyLoaded_.Reset();
}

void UIHomeMenu::OnDestroy() { onTestHide_.Reset(); }

void UIHomeMenu::OnButtonClick(int buttonIndex) {
    switch (buttonIndex) {
        case Continue: LoadRound(); break;
        case SinglePlayer: StartSingleMode(); break;
        case MultiPlayer: ShowMultiPlayerMenu(); break;
        case Setting: ShowSetting(); break;
        case Exit:
            if (auto* logic = GameManager::GetManager<LogicManager>()) logic->ExitGame();
            break;
        default: break;
    }
}

bool UIHomeMenu::IsButtonAvailable(int buttonIndex) const {
    switch (buttonIndex) {
        case MultiPlayer: return HasWindow(GlobalConstant::KeyUIMultiplayMode);
        case Setting: return HasWindow(GlobalConstant::KeyUISetting);
        default: return true;
    }
}

void UIHomeMenu::LoadRound() {
    DataManager* data = Data();
    if (data && data->LoadRound()) {
        gameObject().SetActive(false);
        return;
    }
    RemoveButton(Continue);
    MenuOn();
}

void UIHomeMenu::StartSingleMode() { StartOverSavedRun(&UIHomeMenu::CertainStartSingleMode); }

void UIHomeMenu::CertainStartSingleMode() {
    // Set up before the event, so its listeners already find a team size of 1. The same event
    // reaches OnPlayerSelectionStart, which slides this menu out.
    OneLocalPlayer();
    EventDispatcher::Instance().Raise(PlayerSelectionStartEvent{});
}

void UIHomeMenu::ShowMultiPlayerMenu() { StartOverSavedRun(&UIHomeMenu::OpenMultiplayMode); }

void UIHomeMenu::OpenMultiplayMode() {
    if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUIMultiplayMode));
}

void UIHomeMenu::StartOverSavedRun(void (UIHomeMenu::*start)()) {
    if (!IsRoundExist()) {
        (this->*start)();
        return;
    }
    // Without a manager the question can't be asked, so nothing starts and the save stays.
    if (!uiManager) return;
    // The popup may be answered after the menu is gone, so the answer holds a checked ref, not a
    // bare this.
    engine::Ref<UIHomeMenu> self = engine::MakeRef(this);
    // No is highlighted first, so a hasty confirm keeps the save.
    uiManager->OpenPopupWindow(kConfirmDeleteRound, "", [self, start] {
        // The new game starts before the old run is dropped.
        if (self) (self.get()->*start)();
        if (DataManager* data = Data()) data->DeleteRound();
    }, kNoButton);
}

void UIHomeMenu::OnPlayLANGame() { PlayLANGame(*this, lobbyLoaded_); }

void PlayLANGame(engine::Component& window,
                 engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>& whenLoaded) {
    OnePlayerHere(window.world());
    engine::Ref<engine::GameObject> self = engine::MakeRef(&window.gameObject());
    // Connected before the load is requested, so a load that finishes at once isn't missed. The
    // caller owns the connection, and dropping it calls off the hiding.
    whenLoaded = engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>(
        window.world().scenes().sceneLoaded, [self](const engine::Scene&, engine::LoadSceneMode) {
            if (self) self->SetActive(false);
        });
    if (ISceneStorageManager* storage = ISceneStorageManager::SharedInstance()) {
        storage->LoadNewScene(kLobbyScene, {});
        return;
    }
    if (SceneTransition* fade = SceneTransition::Instance()) fade->LoadScene(kLobbyScene);
}

void UIHomeMenu::ShowSetting() {
    if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUISetting));
}

void UIHomeMenu::AskExitGame() {
    if (!uiManager) return;
    uiManager->OpenPopupWindow(kConfirmExit, "", [] {
        if (auto* logic = GameManager::GetManager<LogicManager>()) logic->ExitGame();
    }, kNoButton);
}

void UIHomeMenu::OnPlayerSelectionStart(const PlayerSelectionStartEvent&) { MenuOff(); }

void UIHomeMenu::OnUITestHide(const UITestHideEvent& e) {
    if (auto* canvas = GetComponent<engine::UICanvas>()) canvas->SetEnabled(!e.isHide);
}

void UIHomeMenu::OneLocalPlayer() { OnePlayerHere(world()); }

}  // namespace game
