/*
 * Lets the player pick one of two ways to play together and either opens the join window or starts
 * loading the lobby. Clicks select a button and then go through the same submit path as a
 * controller, so both meet the same checks and step clock. The closing_ flag blocks input from the
 * moment the panel starts to pop or the lobby is requested, until the next show clears it.
 */
#include "ui/UIMultiplayMode.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "ui/UIHomeMenu.h"
#include "ui/UIManager.h"
#include "ui/UIPopupWindow.h"

namespace game {

namespace {

constexpr const char* kLobbyScene = "LANGame";
constexpr float kNotAvailableTipTime = 1.5f;

const auto modeFields = engine::ComponentFields<UIMultiplayMode>("UIMultiplayMode");

const engine::UILayoutRegistration modeLayout("UI/UIMultiplayMode", [](engine::UILayout& l) {
    auto* w = l.root().GetComponent<UIMultiplayMode>();
    if (!w) w = l.root().AddComponent<UIMultiplayMode>();
    SetCloseClip(*w, l);
    w->window = l.FindRef<engine::RectTransform>("Window");
    // The order must match ButtonIndex, because a button's place here is what gets compared with
    // LANGame.
    w->buttons = {l.FindRef<HBButton>("Window/Buttons/Local"), l.FindRef<HBButton>("Window/Buttons/LAN")};
    w->backButton = l.FindRef<HBButton>("Window/Back");
});

}  // namespace

void UIMultiplayMode::Init() {
    UIBase::Init();
    engine::Ref<UIMultiplayMode> self = engine::MakeRef(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        HBButton* button = buttons[i].get();
        // A missing button keeps its slot: without the first one, the second is still number 1 and
        // still means LANGame.
        if (!button) continue;
        const int at = int(i);
        button->SetIndex(at);
        button->OnClick.AddListener([self, at] {
            if (!self || self->closing_) return;
            self->OnSelect(at);
            self->OnUISubmit();
        });
        button->OnEnter.AddListener([self, at] {
            if (self && !self->closing_) self->OnSelect(at);
        });
        button->OnDisabledClick.AddListener([button] { button->ShowTip(kNotAvailableTipTime); });
    }
    if (backButton) backButton->OnClick.AddListener([self] {
        if (self) self->OnUICancel();
    });
}

void UIMultiplayMode::OnEnable() {
    UIBase::OnEnable();
    closing_ = false;
    if (window) {
        // A window hidden in the middle of its pop would otherwise reopen slightly enlarged. The
        // tween is killed first so that it cannot write over the restored scale.
        engine::Tweens::Kill(window->gameObject());
        window->gameObject().transform().SetLocalScale({1, 1, 1});
    }
    for (auto& button : buttons)
        if (button) button->Reset();
    if (HBButton* lan = LANGame < int(buttons.size()) ? buttons[LANGame].get() : nullptr)
        lan->SetDisable(!world().scenes().Exists(kLobbyScene));
    index = -1;
}

void UIMultiplayMode::OnDisable() {
    UIBase::OnDisable();
    if (window) engine::Tweens::Kill(window->gameObject());
    // Drops the wait for the lobby, so a load that ends later no longer reaches a hidden window.
    lobbyLoaded_.Reset();
}

void UIMultiplayMode::OnSelect(int newIndex) {
    // Without this return the clamp below would get an upper bound of -1 under a lower bound of 0,
    // which std::clamp does not allow.
    if (buttons.empty()) return;
    // Steps stop at the ends and do not wrap: with two buttons, 2 becomes 1 and -1 becomes 0.
    index = std::clamp(newIndex, 0, int(buttons.size()) - 1);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->SetHighlighted(int(i) == index);
}

void UIMultiplayMode::OnUIVertical(bool isPositive) {
    if (closing_ || !TimeControl(true)) return;
    // From nothing selected, either step selects the first button.
    if (index < 0) return OnSelect(0);
    OnSelect(isPositive ? index - 1 : index + 1);
}

void UIMultiplayMode::OnUISubmit() {
    if (closing_ || index < 0 || index >= int(buttons.size()) || !buttons[size_t(index)]) return;
    // Asked only once a button is known to be selected, so an empty submit uses up no step. A
    // greyed button does use one before it shows its tip.
    if (!TimeControl(false)) return;
    HBButton& button = *buttons[size_t(index)];
    if (button.isDisable) return button.ShowTip(kNotAvailableTipTime);
    button.Pressed();
    if (index == LANGame) OnPlayLANGame();
    else OnPlayLocalGame();
}

void UIMultiplayMode::OnUICancel() {
    if (closing_) return;
    Close();
}

void UIMultiplayMode::OnPlayLocalGame() {
    if (auto* logic = GameManager::GetManager<LogicManager>()) logic->localTeamSize = 2;
    if (uiManager) uiManager->OpenUIWindow(std::string(GlobalConstant::KeyUILocalMultiplay));
    // Hides at once, without the pop that Close plays.
    gameObject().SetActive(false);
}

void UIMultiplayMode::OnPlayLANGame() {
    closing_ = true;  // nothing more to choose while the lobby loads
    PlayLANGame(*this, lobbyLoaded_);
}

// Input is shut off first, so a second cancel cannot restart the pop. Without a panel there is
// nothing to animate and the window hides immediately.
void UIMultiplayMode::Close() {
    closing_ = true;
    if (!window) {
        gameObject().SetActive(false);
        return;
    }
    engine::Transform& t = window->gameObject().transform();
    engine::Tweens::Kill(window->gameObject());
    engine::Sequence s = engine::Tweens::NewSequence(&window->gameObject());
    s.SetUpdate(true);
    s.Append(engine::Tweens::Scale(t, 1.1f, 0.1f).SetUpdate(true))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.15f).SetUpdate(true))
        .AppendCallback([self = engine::MakeRef(this)] {
            if (self) self->gameObject().SetActive(false);
        });
}

}  // namespace game
