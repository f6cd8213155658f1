#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/ui/UICanvas.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "ui/UIBase.h"
#include "ui/UIMessageWindow.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("UIManager", [] { return std::make_unique<UIManager>(); });

constexpr float kAxisThreshold = 0.3f;

// A window still to come is named once per process, not once per world; the
// key stays unregistered, which is no fault of the content.
void LogMissingOnce(std::string_view path, std::string_view key) {
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(path)) return;
    logged.emplace(path);
    if (key.empty()) engine::Log::Info("UIManager: no window template '{}' yet", path);
    else engine::Log::Info("UIManager: no window template '{}' yet; the key '{}' stays unregistered", path, key);
}

engine::UICanvas* CanvasOf(UIBase& window) { return window.GetComponent<engine::UICanvas>(); }
}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& UIManager::KeyedWindows() {
    static const std::vector<std::pair<std::string_view, std::string_view>> table = {
        {GlobalConstant::KeyUIHomeMenu, "UI/UIHomeMenu"},
        {GlobalConstant::KeyUIMultiplayMode, "UI/UIMultiplayMode"},
        {GlobalConstant::KeyUILocalMultiplay, "UI/UILocalMultiplay"},
        {GlobalConstant::KeyUIPlayerSelect, "UI/UIPlayerSelect"},
        {GlobalConstant::KeyUISetting, "UI/UISettings_Mobile"},
        {GlobalConstant::KeyUIIdCheck, "UI/UIIdCheck"},
        {GlobalConstant::KeyUISettingHud, "UI/UISettingsHud"},
        {GlobalConstant::KeyUIManual, "UI/UIManual"},
        {GlobalConstant::KeyUIAchievement, "UI/UIAchievement"},
        {GlobalConstant::KeyUIPause, "UI/UIPauseMenu"},
        {GlobalConstant::KeyUIGameOver, "UI/UIGameOver"},
        {GlobalConstant::KeyUIWeaponIncrease, "UI/UIWeaponIncrease"},
        {GlobalConstant::KeyUITab, "UI/UITab"},
        {GlobalConstant::KeyUIEnemyRader, "UI/UIEnemyRadar"},
    };
    return table;
}

void UIManager::Init() {
    engine::World* w = engine::World::Current();
    if (!w) return;
    // 1. Listeners.
    EventDispatcher& events = EventDispatcher::Instance();
    onGameOver = events.AddListener(this, &UIManager::OnGameOver);
    onGameSuspend = events.AddListener(this, &UIManager::OnGameSuspend);
    onCutscenePlay = events.AddListener(this, &UIManager::OnCutscenePlay);
    onExitRoom = events.AddListener(this, &UIManager::OnExitRoom);
    onSceneLoaded = engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode>(
        w->scenes().sceneLoaded, [this](const engine::Scene& s, engine::LoadSceneMode m) { ChangeScene(s, m); });
    if (MultiPlatformFileIO::SavedSignal* saved = MultiPlatformFileIO::Saved()) {
        onSaved = engine::ScopedConnection<const std::string&>(*saved, [this](const std::string&) {
            // No tip for what the managers write while the set is being built.
            engine::World* cw = engine::World::Current();
            const auto* managers = cw ? cw->FindSingleton<GameManager::ClassState>() : nullptr;
            if (managers && managers->IsIniting) return;
            ShowSavingTip();
        });
    }
    // 3. Empty stack and key map (a second Init starts over).
    uiStack.clear();
    uiDictionary.clear();
    // 4. The keyed windows, in registration order, initialised while hidden.
    for (const auto& [key, path] : KeyedWindows()) {
        engine::GameObject* go = MakeHidden(path);
        if (!go) {
            LogMissingOnce(path, key);
            continue;
        }
        if (auto* window = go->GetComponent<UIBase>()) {
            window->Init();
            if (engine::UICanvas* canvas = CanvasOf(*window)) canvas->SetSortOrder(UISortOrder::Window);
        }
        uiDictionary.emplace_back(std::string(key), engine::MakeRef(go));
    }
    // 5. The popup and message windows, hidden and kept like the keyed ones.
    popupWindow_ = MakeModal<UIPopupWindow>("UI/UIPopupWindow", UISortOrder::Popup);
    messageWindow_ = MakeModal<UIMessageWindow>("UI/UIMessageWindow", UISortOrder::Message);
}

template <class W>
engine::Ref<W> UIManager::MakeModal(std::string_view path, int order) {
    engine::GameObject* go = MakeHidden(path);
    if (!go) {
        LogMissingOnce(path, {});
        return {};
    }
    W* window = go->GetComponent<W>();
    if (!window) {
        engine::Log::Error("UIManager: the template '{}' has no window component of its kind", path);
        return {};
    }
    if (engine::UICanvas* canvas = CanvasOf(*window)) canvas->SetSortOrder(order);
    return engine::MakeRef(window);
}

engine::GameObject* UIManager::MakeHidden(std::string_view path) {
    engine::World* w = engine::World::Current();
    const engine::Template* t = w ? w->FindTemplate(path) : nullptr;
    if (!t) return nullptr;
    // Built under an inactive holder, so none of its creation or show hooks
    // runs; then set inactive itself and moved out to stand on its own.
    engine::GameObject* holder = w->CreateGameObject("UIManager.Build");
    holder->SetActive(false);
    engine::GameObject* go = w->Instantiate(*t, holder);
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    w->Destroy(holder);
    w->DontDestroyOnLoad(go);
    return go;
}

void UIManager::Release() {
    onGameOver.Reset();
    onGameSuspend.Reset();
    onCutscenePlay.Reset();
    onExitRoom.Reset();
    onSceneLoaded.Reset();
    onSaved.Reset();
}

void UIManager::Update() {
    engine::Ref<UIBase> top = engine::MakeRef(TopUI());
    if (!top) return;
    engine::World* w = engine::World::Current();
    if (!w) return;
    // Every action of this frame goes to the window on top at its start,
    // whatever its handlers open or close meanwhile.
    std::vector<engine::InputPlayer*> players =
        top->operablePlayers ? *top->operablePlayers : w->Singleton<engine::InputManager>().GetPlayers(true);
    for (engine::InputPlayer* p : players) {
        if (!p) continue;
        if (p->GetButtonUp("UISubmit")) {
            if (top) top->OnUISubmit();
        } else if (p->GetButtonUp("UICancel")) {
            if (top) top->OnUICancel();
        }
        if (!top) continue;
        const float vertical = p->GetAxis("UIVertical");
        const float horizontal = p->GetAxis("UIHorizontal");
        if (p->GetButtonDown("UIPrevious")) top->OnUINext(false);
        else if (p->GetButtonDown("UINext")) top->OnUINext(true);
        else if (vertical > kAxisThreshold) top->OnUIVertical(true);
        else if (vertical < -kAxisThreshold) top->OnUIVertical(false);
        else if (horizontal > kAxisThreshold) top->OnUIHorizontal(true);
        else if (horizontal < -kAxisThreshold) top->OnUIHorizontal(false);
    }
}

UIBase* UIManager::TopUI() const {
    for (const auto& w : uiStack)
        if (w) return w.get();
    return nullptr;
}

std::vector<UIBase*> UIManager::Stack() const {
    std::vector<UIBase*> out;
    for (const auto& w : uiStack)
        if (w) out.push_back(w.get());
    return out;
}

std::string_view UIManager::KeyOf(const UIBase& window) const {
    for (const auto& [key, go] : uiDictionary)
        if (go.get() == &window.gameObject()) return key;
    return {};
}

void UIManager::RaiseOverWindowsBelow(UIBase& window) {
    // Windows share one band of orders, the newest shown above the others;
    // the popup and message windows keep theirs.
    engine::UICanvas* canvas = CanvasOf(window);
    if (!canvas || canvas->sortOrder() < UISortOrder::Window || canvas->sortOrder() >= UISortOrder::Popup) return;
    int order = UISortOrder::Window;
    for (size_t i = 1; i < uiStack.size(); ++i) {
        if (!uiStack[i]) continue;
        engine::UICanvas* below = CanvasOf(*uiStack[i]);
        if (below && below->sortOrder() >= UISortOrder::Window && below->sortOrder() < UISortOrder::Popup)
            order = std::max(order, below->sortOrder() + 1);
    }
    canvas->SetSortOrder(std::min(order, UISortOrder::Popup - 1));
}

void UIManager::Push(UIBase* window) {
    if (!window) return;
    std::erase_if(uiStack, [](const engine::Ref<UIBase>& w) { return !w; });
    uiStack.insert(uiStack.begin(), engine::MakeRef(window));
    RaiseOverWindowsBelow(*window);
    const std::string_view key = KeyOf(*window);
    if (!key.empty()) EventDispatcher::Instance().Raise(UIWindowShowEvent(std::string(key)));
    if (UIBase* top = TopUI()) top->TimeControl(true);
}

void UIManager::Pop(UIBase* window) {
    auto it = std::find_if(uiStack.begin(), uiStack.end(),
                           [window](const engine::Ref<UIBase>& w) { return w.get() == window; });
    if (!window || it == uiStack.end()) return;
    const std::string_view key = KeyOf(*window);
    if (!key.empty()) EventDispatcher::Instance().Raise(UIWindowHideEvent(std::string(key)));
    // Listeners may have changed the stack: find it again.
    std::erase_if(uiStack, [window](const engine::Ref<UIBase>& w) { return !w || w.get() == window; });
    if (UIBase* top = TopUI()) top->TimeControl(true);
}

engine::GameObject* UIManager::FindWindow(std::string_view key) const {
    for (const auto& [k, go] : uiDictionary)
        if (k == key) return go.get();
    return nullptr;
}

void UIManager::OpenUIWindow(const std::string& key) {
    engine::GameObject* go = FindWindow(key);
    if (!go) return;
    if (key == GlobalConstant::KeyUIPause && TopUI()) return;
    go->SetActive(true);
}

void UIManager::CloseUIWindow(const std::string& key) {
    if (engine::GameObject* go = FindWindow(key)) go->SetActive(false);
}

void UIManager::CloseAllWindows() {
    for (const auto& [key, go] : uiDictionary)
        if (go) go->SetActive(false);
    if (popupWindow_) popupWindow_->gameObject().SetActive(false);
}

void UIManager::OnGameOver(const GameOverEvent&) {
    for (const auto& [key, go] : uiDictionary)
        if (go && key != GlobalConstant::KeyUIGameOver) go->SetActive(false);
}

void UIManager::OnGameSuspend(const GameSuspendEvent&) { CloseAllWindows(); }
void UIManager::OnCutscenePlay(const CutscenePlayEvent&) {}
void UIManager::OnExitRoom(const ExitRoomEvent&) {}

void UIManager::ChangeScene(const engine::Scene&, engine::LoadSceneMode) {
    // The world-space panels come with the HUD; the windows close here.
    CloseAllWindows();
}

void UIManager::OpenPopupWindow(const std::string& mainTerm, const std::string& subTerm,
                                std::function<void()> action, int highlightIndex) {
    if (popupWindow_) popupWindow_->Setup(mainTerm, subTerm, std::move(action), highlightIndex);
}

void UIManager::OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                                  std::function<void()> action) {
    if (messageWindow_) messageWindow_->Setup(mainTerm, subTerm, std::move(action));
}
void UIManager::ShowSavingTip() {}
void UIManager::OpenUnlockManualTip(const std::string&) {}
void UIManager::ShowAccumulatorBar(int, ICreature*, float, int, bool) {}
int UIManager::EndAccumulatorBar(int) { return 0; }

}  // namespace game
