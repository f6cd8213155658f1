/*
 * Ties a window's visibility to the manager's stack and to the pause it holds. Init caches the
 * manager that OnEnable pushes to and OnDisable pops from, so it has to run before the first show.
 * The step clocks read real time, so menus can still be stepped through while the game is paused.
 */
#include "ui/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "ui/UIManager.h"

namespace game {

namespace {
constexpr double kStepInterval = 0.2;
}

double RealTimeNow() {
    engine::World* w = engine::World::Current();
    return w ? w->time().realtimeSinceStartup : 0.0;
}

void UIBase::Awake() {
    if (!isInit) Init();
    for (auto& element : consoleHideList)
        if (element) element->SetActive(true);
}

void UIBase::Init() {
    isInit = true;
    uiManager = GameManager::GetManager<UIManager>();
}

void UIBase::OnEnable() {
    // Stamping both clocks at show time refuses steps for the first 0.2 s, so a held direction
    // does not move a menu that has just opened.
    lastStep = lastStep2 = RealTimeNow();
    if (!isChild_ && uiManager) uiManager->Push(this);
}

void UIBase::OnDisable() {
    if (!isChild_ && uiManager) uiManager->Pop(this);
    if (!heldPauseKey_.empty()) {
        if (auto* logic = GameManager::GetManager<LogicManager>()) logic->ResumeGame(heldPauseKey_);
        heldPauseKey_.clear();
    }
    if (closeClip)
        if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(closeClip, 1, 1);
}

bool UIBase::TimeControl(bool isFirst) {
    const double now = RealTimeNow();
    double& clock = isFirst ? lastStep : lastStep2;
    // A refused step leaves the clock alone. With a stamp at 10.0, a step at 10.1 is refused and
    // one at 10.3 passes and becomes the new stamp.
    if (now - clock <= kStepInterval) return false;
    clock = now;
    return true;
}

void UIBase::PauseWhileShown(std::string_view key, bool onlyInSinglePlayer) {
    if (onlyInSinglePlayer) {
        const INetworkManager* net = INetworkManager::Instance();
        if (net && !net->IsSinglePlayer()) return;
    }
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    // Only one key is remembered, so a different earlier one is released before it is overwritten
    // and lost.
    if (!heldPauseKey_.empty() && heldPauseKey_ != key) logic->ResumeGame(heldPauseKey_);
    logic->PauseGame(key);
    heldPauseKey_ = std::string(key);
}

void UITabBase::Close() {
    gameObject().SetActive(false);
    OnClose.Invoke();
}

void PulseThenDo(engine::GameObject& panel, std::function<void()> done) {
    engine::Transform& t = panel.transform();
    engine::Tweens::Kill(panel);
    engine::Sequence s = engine::Tweens::NewSequence(&panel);
    s.SetUpdate(true);
    s.Append(engine::Tweens::Scale(t, 1.1f, 0.1f).SetUpdate(true))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.15f).SetUpdate(true))
        .AppendCallback(std::move(done));
}

}  // namespace game
