/*
 * Creates the interface's windows, panels and overlays from templates at start-up, and from then
 * on mostly shows and hides those same copies by switching their objects active or inactive. Init
 * has to run first: it connects the listeners and fills the key map, the panel pools and the modal
 * windows that the other methods look up. Push and Pop maintain the stack of open windows, and
 * Update reads its top to decide which window receives the players' menu actions. Scene loads and
 * game events arrive through the listeners and close windows by walking the key map, not the
 * stack. A missing template leaves an empty reference, and the calls that need it then do nothing.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/ui/UICanvas.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/TextRead.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/ICreature.h"
#include "frame/services/SFXManager.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "ui/UIBase.h"
#include "ui/UIMessageWindow.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("UIManager", [] { return std::make_unique<UIManager>(); });

// Axis values from -0.3 to 0.3 count as no movement: 0.25 is ignored, 0.5 is a positive step and
// -0.5 a negative one.
constexpr float kAxisThreshold = 0.3f;

// A window still to come is named once per process, not once per world; the
// key stays unregistered, which is no fault of the content.
void LogMissingOnce(std::string_view path, std::string_view key) {
    // The transparent comparator lets a string_view be looked up without building a string; only a
    // path seen for the first time is copied.
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(path)) return;
    logged.emplace(path);
    if (key.empty()) engine::Log::Info("UIManager: no window template '{}' yet", path);
    else engine::Log::Info("UIManager: no window template '{}' yet; the key '{}' stays unregistered", path, key);
}

// Gives null for a window without a canvas, so callers test the result before they read or set a
// sort order.
engine::UICanvas* CanvasOf(UIBase& window) { return window.GetComponent<engine::UICanvas>(); }
}  // namespace

// Built on the first call and shared afterwards. Its order is the order in which Init creates the
// windows and in which the key map is later searched.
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

// Without a current world nothing is connected or created. The panel host must exist before
// CreatePanels, which searches it for the shared panels.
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
            // Only a manager state that exists and is still initialising suppresses the tip; with
            // no world or no such state the tip is shown.
            if (managers && managers->IsIniting) return;
            ShowSavingTip();
        });
    }
    // 2. The panel host, then (after the windows) the overlays and pools.
    panelHost = engine::MakeRef(MakeKept("UI/PanelManager"));
    // 3. Empty stack and key map (a second Init starts over).
    uiStack.clear();
    uiDictionary.clear();
    // 4. The keyed windows, in registration order, initialised while hidden.
    for (const auto& [key, path] : KeyedWindows()) {
        // A window without a template gets no entry in the map, so opening or closing its key
        // later finds nothing and returns quietly.
        engine::GameObject* go = MakeHidden(path);
        if (!go) {
            LogMissingOnce(path, key);
            continue;
        }
        // An object without a UIBase component is still registered and can be shown by its key; it
        // just gets no Init call and no sort order here.
        if (auto* window = go->GetComponent<UIBase>()) {
            window->Init();
            if (engine::UICanvas* canvas = CanvasOf(*window)) canvas->SetSortOrder(UISortOrder::Window);
        }
        uiDictionary.emplace_back(std::string(key), engine::MakeRef(go));
    }
    CreatePanels();
    // 5. The popup and message windows, hidden and kept like the keyed ones.
    popupWindow_ = MakeModal<UIPopupWindow>("UI/UIPopupWindow", UISortOrder::Popup);
    messageWindow_ = MakeModal<UIMessageWindow>("UI/UIMessageWindow", UISortOrder::Message);
}

// These windows are not entered in uiDictionary. FindWindow and the loops over keyed windows
// therefore never reach them, and CloseAllWindows has to name the popup itself.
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

// Returns null without logging; each caller decides how a missing template is reported.
engine::GameObject* UIManager::MakeHidden(std::string_view path) {
    engine::World* w = engine::World::Current();
    const engine::Template* t = w ? w->FindTemplate(path) : nullptr;
    if (!t) return nullptr;
    // Built under an inactive holder, so none of its creation or show hooks
    // runs; then set inactive itself and moved out to stand on its own.
    engine::GameObject* holder = w->CreateGameObject("UIManager.Build");
    holder->SetActive(false);
    engine::GameObject* go = w->Instantiate(*t, holder);
    // Must come before the move out of the holder: an object still active in its own right would
    // become active in the scene as soon as it left the inactive parent, and its show hooks would
    // run.
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    // The holder goes only after the new object has left it, since destroying a parent takes its
    // children with it.
    w->Destroy(holder);
    w->DontDestroyOnLoad(go);
    return go;
}

// Ends the connections only; windows, panels and the stack stay as they are. Init connects
// everything again.
void UIManager::Release() {
    onGameOver.Reset();
    onGameSuspend.Reset();
    onCutscenePlay.Reset();
    onExitRoom.Reset();
    onSceneLoaded.Reset();
    onSaved.Reset();
}

void UIManager::Update() {
    // Held as a Ref and tested again before each use, because a handler called below may destroy
    // the window halfway through the loop.
    engine::Ref<UIBase> top = engine::MakeRef(TopUI());
    if (!top) return;
    engine::World* w = engine::World::Current();
    if (!w) return;
    // Every action of this frame goes to the window on top at its start,
    // whatever its handlers open or close meanwhile.
    std::vector<engine::InputPlayer*> players =
        top->operablePlayers ? *top->operablePlayers : w->Singleton<engine::InputManager>().GetPlayers(true);
    // The list is a copy, so a handler that changes the window's operablePlayers does not disturb
    // this loop. A list that is set but empty means that nobody can operate the window.
    for (engine::InputPlayer* p : players) {
        if (!p) continue;
        // Both actions fire on release, and submit wins when one player releases both in the same
        // frame.
        if (p->GetButtonUp("UISubmit")) {
            if (top) top->OnUISubmit();
        } else if (p->GetButtonUp("UICancel")) {
            if (top) top->OnUICancel();
        }
        if (!top) continue;
        const float vertical = p->GetAxis("UIVertical");
        const float horizontal = p->GetAxis("UIHorizontal");
        // Each player gives at most one navigation step per frame, with the buttons first, then
        // vertical, then horizontal. With vertical 0.5 and horizontal 0.9 only OnUIVertical(true)
        // is called. A held axis calls again every frame, so limiting the repeat rate is left to
        // the window.
        if (p->GetButtonDown("UIPrevious")) top->OnUINext(false);
        else if (p->GetButtonDown("UINext")) top->OnUINext(true);
        else if (vertical > kAxisThreshold) top->OnUIVertical(true);
        else if (vertical < -kAxisThreshold) top->OnUIVertical(false);
        else if (horizontal > kAxisThreshold) top->OnUIHorizontal(true);
        else if (horizontal < -kAxisThreshold) top->OnUIHorizontal(false);
    }
}

// Skips references whose window is gone but leaves them in the stack; Push and Pop clear them out.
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

// Matches by object identity. The returned view points into uiDictionary, so it holds only until
// the map is rebuilt. An empty result is what keeps Push and Pop from raising events for windows
// that have no key.
std::string_view UIManager::KeyOf(const UIBase& window) const {
    for (const auto& [key, go] : uiDictionary)
        if (go.get() == &window.gameObject()) return key;
    return {};
}

void UIManager::RaiseOverWindowsBelow(UIBase& window) {
    // Windows share one band of orders, the newest shown above the others;
    // the popup and message windows keep theirs.
    engine::UICanvas* canvas = CanvasOf(window);
    // A window whose canvas lies outside 100 to 199 keeps its order, and so does one without a
    // canvas.
    if (!canvas || canvas->sortOrder() < UISortOrder::Window || canvas->sortOrder() >= UISortOrder::Popup) return;
    // Counting starts from the base each time instead of from the window's old order, so repeated
    // opening does not push the numbers up: a window shown alone returns to 100.
    int order = UISortOrder::Window;
    // Index 0 is the window being raised, which is why Push inserts it before calling here. With
    // windows at 100 and 101 below, the new one gets 102; a popup at 200 in the stack is ignored.
    for (size_t i = 1; i < uiStack.size(); ++i) {
        if (!uiStack[i]) continue;
        engine::UICanvas* below = CanvasOf(*uiStack[i]);
        if (below && below->sortOrder() >= UISortOrder::Window && below->sortOrder() < UISortOrder::Popup)
            order = std::max(order, below->sortOrder() + 1);
    }
    // The cap of 199 keeps even a tall stack of windows behind the popup.
    canvas->SetSortOrder(std::min(order, UISortOrder::Popup - 1));
}

// Inserts at the front, then sets the drawing order, and only then raises the show event, so
// listeners already find the window in the stack and in its place.
void UIManager::Push(UIBase* window) {
    if (!window) return;
    std::erase_if(uiStack, [](const engine::Ref<UIBase>& w) { return !w; });
    uiStack.insert(uiStack.begin(), engine::MakeRef(window));
    RaiseOverWindowsBelow(*window);
    const std::string_view key = KeyOf(*window);
    if (!key.empty()) EventDispatcher::Instance().Raise(UIWindowShowEvent(std::string(key)));
    // The top is read again instead of using the window passed in, because a listener of the show
    // event may have opened or closed something.
    if (UIBase* top = TopUI()) top->TimeControl(true);
}

// Works for a window anywhere in the stack, not only the top one. A window that is not listed
// raises no event, so popping twice has no further effect.
void UIManager::Pop(UIBase* window) {
    auto it = std::find_if(uiStack.begin(), uiStack.end(),
                           [window](const engine::Ref<UIBase>& w) { return w.get() == window; });
    // The null test matters even after a match, since a null argument would compare equal to a
    // reference whose window is gone.
    if (!window || it == uiStack.end()) return;
    const std::string_view key = KeyOf(*window);
    // Raised while the window is still in the stack, so during this event HasTopUI is true even if
    // the last window is closing.
    if (!key.empty()) EventDispatcher::Instance().Raise(UIWindowHideEvent(std::string(key)));
    // Listeners may have changed the stack: find it again.
    std::erase_if(uiStack, [window](const engine::Ref<UIBase>& w) { return !w || w.get() == window; });
    if (UIBase* top = TopUI()) top->TimeControl(true);
}

// Null covers three cases alike: an unknown key, a template that was missing at Init, and an
// object that has since been destroyed.
engine::GameObject* UIManager::FindWindow(std::string_view key) const {
    for (const auto& [k, go] : uiDictionary)
        if (k == key) return go.get();
    return nullptr;
}

// Only switches the object on; the stack changes when the window's show hook calls Push.
void UIManager::OpenUIWindow(const std::string& key) {
    engine::GameObject* go = FindWindow(key);
    if (!go) return;
    // The pause menu opens only over an empty stack, so whatever window is open, keyed or not,
    // blocks it.
    if (key == GlobalConstant::KeyUIPause && TopUI()) return;
    go->SetActive(true);
}

void UIManager::CloseUIWindow(const std::string& key) {
    if (engine::GameObject* go = FindWindow(key)) go->SetActive(false);
}

// Walks the key map, not uiStack, because hiding a window leads to Pop, which erases from the
// stack and would upset a loop over it.
void UIManager::CloseAllWindows() {
    for (const auto& [key, go] : uiDictionary)
        if (go) go->SetActive(false);
    if (popupWindow_) popupWindow_->gameObject().SetActive(false);
}

// The game-over window is spared because it may already be open when this event arrives. Unlike
// CloseAllWindows, this leaves the popup alone too.
void UIManager::OnGameOver(const GameOverEvent&) {
    for (const auto& [key, go] : uiDictionary)
        if (go && key != GlobalConstant::KeyUIGameOver) go->SetActive(false);
}

void UIManager::OnGameSuspend(const GameSuspendEvent&) { CloseAllWindows(); }
void UIManager::OnCutscenePlay(const CutscenePlayEvent&) {}
void UIManager::OnExitRoom(const ExitRoomEvent&) {}

// Neither the scene nor the load mode is looked at, so all kinds of load are treated alike.
void UIManager::ChangeScene(const engine::Scene&, engine::LoadSceneMode) {
    HideScenePanels();
    CloseAllWindows();
}

// --- panels and overlays --------------------------------------------------------------------------

namespace {

// A template still to come is named once per process; its calls do nothing.
void LogMissingPanelOnce(std::string_view path) {
    // Separate from the set used for windows, so a path reported there does not silence a report
    // here.
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(path)) return;
    logged.emplace(path);
    engine::Log::Info("UIManager: no template '{}' yet; what it shows stays off", path);
}

// Shown: its component is active and enabled.
template <class P>
bool Shown(const engine::Ref<P>& p) {
    // P is an interface that need not derive from Component, hence the cast across to it. An empty
    // reference gives null here and so counts as not shown.
    const auto* c = dynamic_cast<const engine::Component*>(p.get());
    return c && c->isActiveAndEnabled();
}

template <class P>
void Hide(P* p) {
    if (auto* c = dynamic_cast<engine::Component*>(p)) c->gameObject().SetActive(false);
}

// Hands a panel of the pool to the target (see OpenUIPanel): the target's
// own shown panel (refilled when `refill`), else the first free one.
template <class P, class F>
void HandOut(const std::array<engine::Ref<P>, 2>& pool, IInteraction* target, bool refill, F&& show) {
    // Without this first pass one target could occupy both panels of a pool. Say A holds the first
    // panel: a new request for A ends here, B gets the second panel, and C then gets nothing until
    // one is hidden. A null target skips the pass and takes a free panel each time.
    if (target)
        for (const auto& p : pool)
            if (Shown(p) && p->Target() == target) {
                if (refill) show(*p);
                return;
            }
    // Slots left empty by a missing template are passed over, and a request that finds no free
    // panel is dropped without a message.
    for (const auto& p : pool)
        if (p && !Shown(p)) {
            show(*p);
            return;
        }
}

template <class P>
void CloseFor(const std::array<engine::Ref<P>, 2>& pool, IInteraction* target) {
    // Does not stop at the first match, and a null target matches the panels whose own target is
    // null, which can be both.
    for (const auto& p : pool)
        if (p && p->Target() == target) Hide(p.get());
}

// The price keys and their price types.
int PriceTypeOf(std::string_view key) {
    if (key == GlobalConstant::KeyPanelPrice) return 0;
    if (key == GlobalConstant::KeyPanelCore) return 1;
    if (key == GlobalConstant::KeyPanelPriceHp) return 2;
    if (key == GlobalConstant::KeyPanelPriceHpMax) return 3;
    // Zero is a real price type, so callers test for >= 0 and not for a non-zero value.
    return -1;
}

// Chat and note bubbles share one pool, so together they can have two panels on screen.
bool IsBubbleKey(std::string_view key) {
    return key == GlobalConstant::KeyPanelBubbleChat || key == GlobalConstant::KeyPanelBubbleNote;
}

// An overlay's component of kind T, its canvas drawn at `order` (0: as authored).
template <class T>
engine::Ref<T> ComponentOf(engine::GameObject* go, int order) {
    if (!go) return {};
    if (auto* canvas = go->GetComponent<engine::UICanvas>(); canvas && order) canvas->SetSortOrder(order);
    return engine::MakeRef(go->GetComponent<T>());
}

template <class T>
const T* DataOf(const std::string& key, const UIPanelData& data) {
    // The variant must hold exactly T; nothing is converted. A null pointer stored in it still
    // counts as data and is passed on. The result points into the caller's data and must not
    // outlive the call.
    const T* v = std::get_if<T>(&data);
    if (!v) engine::Log::Warning("UIManager: the panel '{}' was asked for without its data; nothing opens", key);
    return v;
}

}  // namespace

// Unlike MakeHidden, this instantiates directly into the scene, so a template that is active
// starts up at once.
engine::GameObject* UIManager::MakeKept(std::string_view path) {
    engine::World* w = engine::World::Current();
    const engine::Template* t = w ? w->FindTemplate(path) : nullptr;
    if (!t) {
        LogMissingPanelOnce(path);
        return nullptr;
    }
    engine::GameObject* go = w->Instantiate(*t);
    w->DontDestroyOnLoad(go);
    return go;
}

template <class P>
void UIManager::CreatePool(std::string_view path, Pool<P>& pool) {
    for (auto& slot : pool) {
        // Emptied first, so that a failed build does not leave a panel from an earlier Init in the
        // slot.
        slot = {};
        engine::GameObject* go = MakeHidden(path);
        if (!go) {
            LogMissingPanelOnce(path);
            continue;
        }
        // Listed before the component is checked, so every object built here is covered by the
        // scene-load hiding, whatever it carries.
        uiSceneList.push_back(engine::MakeRef(go));
        slot = engine::MakeRef(go->GetComponent<P>());
        if (!slot) engine::Log::Error("UIManager: the template '{}' has no panel of its kind", path);
    }
}

void UIManager::CreatePanels() {
    uiSceneList.clear();
    panelUnlockPlayerTips.clear();
    // The shared panels over creatures live under the host.
    panelHurtNumber = {};
    panelReloadTip = {};
    panelAccumulatorBar = {};
    // Without a host the three references stay empty: hurt numbers and bars are not shown, and
    // EndAccumulatorBar returns 0.
    if (engine::GameObject* host = panelHost.get()) {
        panelHurtNumber = engine::MakeRef(host->GetComponentInChildren<IPanelHurtNumber>(true));
        panelReloadTip = engine::MakeRef(host->GetComponentInChildren<IPanelReloadTip>(true));
        panelAccumulatorBar = engine::MakeRef(host->GetComponentInChildren<IPanelAccumulatorBar>(true));
    }
    // Adds the log entry that MakeHidden itself leaves out.
    auto hidden = [this](std::string_view path) {
        engine::GameObject* go = MakeHidden(path);
        if (!go) LogMissingPanelOnce(path);
        return go;
    };
    hurtFX = engine::MakeRef(hidden("UI/HurtFlashFX"));
    savingTip = engine::MakeRef(hidden("UI/UISaving"));
    // The map and the combo counter are created and then left to themselves; no reference to
    // either is kept here.
    MakeKept("UI/UIMap");
    MakeKept("UI/UIComboCounter");
    // Above the windows (character select shows it over its backdrop), below the questions.
    coreCounter = ComponentOf<IUICoreCounter>(hidden("UI/PanelCoreCounter"), UISortOrder::Popup - 1);
    unlockManualTip = ComponentOf<IUIUnlockTip>(hidden("UI/UIUnlockManualTip"), UISortOrder::Toast);
    unlockAchievementTip = ComponentOf<IUIUnlockTip>(hidden("UI/UIUnlockAchievementTip"), UISortOrder::Toast);
    // The pools, hidden on every scene load.
    CreatePool("UI/PanelBubble", panelBubbles);
    CreatePool("UI/PanelMessage", panelMessages);
    CreatePool("UI/PanelWeaponInfo", panelWeaponInfos);
    CreatePool("UI/PanelPrice", panelPrices);
    CreatePool("UI/PanelTip", panelTips);
    panelBossRushRecord = {};
    if (engine::GameObject* go = hidden("UI/PanelBossRushRecord")) {
        // This panel is not made by CreatePool, so it has to be added by hand to the objects
        // hidden on a scene load.
        uiSceneList.push_back(engine::MakeRef(go));
        panelBossRushRecord = engine::MakeRef(go->GetComponent<IPanelBossRushRecord>());
    }
}

// Hiding is also what returns pooled panels for use, since HandOut treats a panel that is not
// shown as free.
void UIManager::HideScenePanels() {
    for (const auto& go : uiSceneList)
        if (go) go->SetActive(false);
}

std::vector<IUIPoolPanel*> UIManager::PanelsOf(std::string_view key) const {
    std::vector<IUIPoolPanel*> out;
    // Generic because the pools have different element types; each panel converts to the common
    // IUIPoolPanel pointer, and empty slots are left out.
    auto add = [&out](const auto& pool) {
        for (const auto& p : pool)
            if (p) out.push_back(p.get());
    };
    if (IsBubbleKey(key)) add(panelBubbles);
    else if (key == GlobalConstant::KeyPanelMessage) add(panelMessages);
    else if (key == GlobalConstant::KeyPanelWeaponInfo) add(panelWeaponInfos);
    else if (PriceTypeOf(key) >= 0) add(panelPrices);
    else if (key == GlobalConstant::KeyPanelTip) add(panelTips);
    return out;
}

// Each branch picks the pool by key, checks that the data has the type this key needs, and lets
// HandOut choose the panel. Weapon info and tips are refilled when the same target asks again; the
// others are left as they are. A target already showing price 50 that asks again with 80 therefore
// keeps 50. An unknown key does nothing.
void UIManager::OpenUIPanel(const std::string& key, IInteraction* target, engine::Vector3 position,
                            const UIPanelData& data) {
    if (IsBubbleKey(key)) {
        const auto* reader = DataOf<const ITextRead*>(key, data);
        if (!reader) return;
        const bool isChat = key == GlobalConstant::KeyPanelBubbleChat;
        // HandOut calls the function before it returns, so capturing the locals by reference is
        // enough.
        HandOut(panelBubbles, target, false,
                [&](IPanelBubble& p) { p.ShowPanel(*reader, target, position, isChat); });
    } else if (key == GlobalConstant::KeyPanelMessage) {
        const auto* reader = DataOf<const ITextRead*>(key, data);
        if (!reader) return;
        HandOut(panelMessages, target, false, [&](IPanelMessage& p) { p.ShowPanel(*reader, target, position); });
    } else if (key == GlobalConstant::KeyPanelWeaponInfo) {
        const auto* pair = DataOf<WeaponPair>(key, data);
        if (!pair) return;
        HandOut(panelWeaponInfos, target, true,
                [&](IPanelWeaponInfo& p) { p.SetWeaponInfo(*pair, target, position); });
    } else if (const int type = PriceTypeOf(key); type >= 0) {
        const auto* price = DataOf<int>(key, data);
        if (!price) return;
        HandOut(panelPrices, target, false, [&](IPanelPrice& p) { p.SetCostPrice(*price, target, position, type); });
    } else if (key == GlobalConstant::KeyPanelTip) {
        const auto* player = DataOf<IPlayerObject*>(key, data);
        if (!player) return;
        HandOut(panelTips, target, true, [&](IPanelTip& p) { p.SetTipFor(*player, target, position); });
    }
}

// The kind of pool decides, not the exact key: any price key closes the target's price panel,
// whichever price type it was opened with, and the two bubble keys are likewise interchangeable.
void UIManager::CloseUIPanel(const std::string& key, IInteraction* target) {
    if (IsBubbleKey(key)) CloseFor(panelBubbles, target);
    else if (key == GlobalConstant::KeyPanelMessage) CloseFor(panelMessages, target);
    else if (key == GlobalConstant::KeyPanelWeaponInfo) CloseFor(panelWeaponInfos, target);
    else if (PriceTypeOf(key) >= 0) CloseFor(panelPrices, target);
    else if (key == GlobalConstant::KeyPanelTip) CloseFor(panelTips, target);
}

// The key counts as an achievement when it equals the name of some row's AchievementType. Without
// a data manager or its config no row can match, so the manual tip is used.
void UIManager::OpenUnlockManualTip(const std::string& key) {
    bool isAchievement = false;
    if (const auto* data = GameManager::GetManager<DataManager>(); data && data->config)
        for (const AchievementDefine& row : data->config->Achievement)
            isAchievement |= EnumToString(row.AchievementType) == key;
    IUIUnlockTip* tip = isAchievement ? unlockAchievementTip.get() : unlockManualTip.get();
    if (tip) tip->Show(key);
}

void UIManager::ShowHurtNumber(ICreature* creature, float num, bool isCrit, DamageAttribute attribute) {
    if (!creature || !panelHurtNumber) return;
    // One unit above the creature's centre and flattened to z = 0: a centre at (2, 3, 5) gives (2,
    // 4, 0).
    engine::Vector3 pos = creature->Center().position() + engine::Vector3{0, 1, 0};
    pos.z = 0;
    panelHurtNumber->Push(creature->ID(), pos, num, isCrit, attribute);
}

void UIManager::ShowReloadBar(ICreature* creature, float duration) {
    if (panelReloadTip) panelReloadTip->ShowReloadBar(creature, duration);
}

void UIManager::EndReloadBar(ICreature* creature) {
    if (panelReloadTip) panelReloadTip->EndReloadBar(creature);
}

void UIManager::ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) {
    if (panelAccumulatorBar) panelAccumulatorBar->ShowAccumulatorBar(id, creature, duration, level, isDisplay);
}

int UIManager::EndAccumulatorBar(int id) { return panelAccumulatorBar ? panelAccumulatorBar->EndAccumulatorBar(id) : 0; }

void UIManager::ShowUnlockPlayerTip(Character character, bool isUnlock, int price, IInteraction* interaction,
                                    engine::Vector3 pos) {
    // No tip may stay on screen without its entry: an old one goes first.
    HideUnlockPlayerTip(interaction);
    // These tips come from the shared entity pool, not from the panels built at Init, so
    // HideScenePanels does not touch them.
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->GetEntity(GlobalConstant::KeyPanelUnlockPlayerTip) : nullptr;
    IPanelUnlockPlayerTip* tip = go ? go->GetComponent<IPanelUnlockPlayerTip>() : nullptr;
    if (!tip) return;
    tip->Show(character, isUnlock, price, pos);
    // Added only once a tip has been obtained and shown, so a failed request leaves no entry
    // behind.
    panelUnlockPlayerTips.emplace_back(interaction, engine::MakeRef(tip));
}

void UIManager::HideUnlockPlayerTip(IInteraction* interaction) {
    auto it = std::find_if(panelUnlockPlayerTips.begin(), panelUnlockPlayerTips.end(),
                           [interaction](const auto& e) { return e.first == interaction; });
    if (it == panelUnlockPlayerTips.end()) return;
    // Copied out first because erasing invalidates the iterator. The entry is gone before Hide
    // runs, so a call back into this method would find nothing to hide twice.
    engine::Ref<IPanelUnlockPlayerTip> tip = it->second;
    panelUnlockPlayerTips.erase(it);
    if (tip) tip->Hide();
}

void UIManager::FruitCoreGet() {
    if (coreCounter) coreCounter->GetCore();
}

void UIManager::FruitCoreNotEnough() {
    if (!coreCounter) return;
    coreCounter->CoreNotEnough();
    // Reached only when the counter exists; without it the sound is skipped as well.
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(GlobalConstant::KeySoundNoMoney);
}

void UIManager::FruitCoreShow(const std::string& key) {
    if (coreCounter) coreCounter->Show(key);
}

void UIManager::FruitCoreHide(const std::string& key) {
    if (coreCounter) coreCounter->Hide(key);
}

// This class only switches the effect on and never off again; the same goes for the saving tip.
void UIManager::ShowHurtFX() {
    if (hurtFX) hurtFX->SetActive(true);
}

void UIManager::ShowSavingTip() {
    if (savingTip) savingTip->SetActive(true);
}

void UIManager::BossRushRecordShow(engine::Vector3 pos) {
    if (panelBossRushRecord) panelBossRushRecord->Show(pos);
}

// A scene load hides the same panel through its object, without calling this Hide.
void UIManager::BossRushRecordHide() {
    if (panelBossRushRecord) panelBossRushRecord->Hide();
}

void UIManager::OpenPopupWindow(const std::string& mainTerm, const std::string& subTerm,
                                std::function<void()> action, int highlightIndex) {
    // Without the popup window the action is dropped, not run, so a caller cannot count on an
    // answer.
    if (popupWindow_) popupWindow_->Setup(mainTerm, subTerm, std::move(action), highlightIndex);
}

// Nothing in this class closes this window once it is open, and its action is likewise dropped
// when the window is missing.
void UIManager::OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                                  std::function<void()> action) {
    if (messageWindow_) messageWindow_->Setup(mainTerm, subTerm, std::move(action));
}

}  // namespace game
