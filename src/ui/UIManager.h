#pragma once
// The sixth core manager: the window manager. It owns the full-screen
// windows by key (made once at start-up, hidden, kept across scene loads),
// the stack of open windows (newest on top), routes the players' menu
// actions to the top window only, and closes windows when a run is lost or
// suspended and on every scene load.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IUIManager.h"
#include "ui/UIPanels.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class UIBase;
class UIMessageWindow;
class UIPopupWindow;

// Sort orders of the interface's canvases on the "UI" sorting layer, back to
// front; the scene fade's own layer is above them all.
struct UISortOrder {
    static constexpr int HUD = 0;
    // Keyed windows: each one shown goes just above the windows under it.
    static constexpr int Window = 100;
    static constexpr int Popup = 200;
    static constexpr int Message = 300;
    static constexpr int Toast = 400;
};

class UIManager : public IUIManager {
public:
    // The keyed windows in registration order: key and template path.
    static const std::vector<std::pair<std::string_view, std::string_view>>& KeyedWindows();

    void Init() override;
    void Release() override;
    // Routes this frame's menu actions to the top window.
    void Update() override;

    // The top (newest) open window, or nullptr.
    UIBase* TopUI() const;
    bool HasTopUI() const override { return TopUI() != nullptr; }
    // Called by a window's show and hide hooks.
    void Push(UIBase* window);
    void Pop(UIBase* window);
    // The open windows, top first.
    std::vector<UIBase*> Stack() const;

    void OpenUIWindow(const std::string& key) override;
    void CloseUIWindow(const std::string& key) override;
    // The keyed window's object; nullptr for a key with no window.
    engine::GameObject* FindWindow(std::string_view key) const;
    // Hides every keyed window, then the popup; the message window stays.
    void CloseAllWindows();

    void OnGameOver(const GameOverEvent& e);
    void OnGameSuspend(const GameSuspendEvent& e);
    void OnCutscenePlay(const CutscenePlayEvent& e);
    void OnExitRoom(const ExitRoomEvent& e);
    // Every scene load: closes the keyed windows and the popup.
    void ChangeScene(const engine::Scene& scene, engine::LoadSceneMode mode);

    // The yes/no question: terms of its lines (an empty sub term hides the
    // sub line), the yes-action and the button highlighted first (0 no, 1 yes).
    void OpenPopupWindow(const std::string& mainTerm, const std::string& subTerm, std::function<void()> action,
                         int highlightIndex) override;
    void OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                           std::function<void()> action) override;

    void OpenUnlockManualTip(const std::string& key) override;
    void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) override;
    int EndAccumulatorBar(int id) override;

    // Shows the saving tip when the interface has one; called on every
    // finished save once the manager set is built.
    void ShowSavingTip() override;

    // --- panels and overlays ----------------------------------------------------------
    void OpenUIPanel(const std::string& key, IInteraction* target, engine::Vector3 position,
                     const UIPanelData& data) override;
    void CloseUIPanel(const std::string& key, IInteraction* target) override;
    void ShowHurtNumber(ICreature* creature, float num, bool isCrit, DamageAttribute attribute) override;
    void ShowReloadBar(ICreature* creature, float duration) override;
    void EndReloadBar(ICreature* creature) override;
    // A second tip for a station that still shows one hides the old one first.
    void ShowUnlockPlayerTip(Character character, bool isUnlock, int price, IInteraction* interaction,
                             engine::Vector3 pos) override;
    void HideUnlockPlayerTip(IInteraction* interaction) override;
    void FruitCoreGet() override;
    void FruitCoreNotEnough() override;
    void FruitCoreShow(const std::string& key) override;
    void FruitCoreHide(const std::string& key) override;
    void ShowHurtFX() override;
    void BossRushRecordShow(engine::Vector3 pos) override;
    void BossRushRecordHide() override;

    // The pooled panels of a kind, in hand-out order (missing templates give none).
    std::vector<IUIPoolPanel*> PanelsOf(std::string_view key) const;
    // The pooled panels hidden on every scene load, the record panel included.
    const std::vector<engine::Ref<engine::GameObject>>& SceneList() const { return uiSceneList; }
    // The character tips on screen, one per station.
    size_t UnlockPlayerTipCount() const { return panelUnlockPlayerTips.size(); }

    // The yes/no popup and the message window (hidden until asked for);
    // nullptr while their templates are missing.
    UIPopupWindow* popupWindow() const { return popupWindow_.get(); }
    UIMessageWindow* messageWindow() const { return messageWindow_.get(); }

    // A hidden copy of the template at `path`, kept across scene loads and
    // built so that none of its creation or show hooks has run yet; nullptr
    // when the current world has no such template.
    static engine::GameObject* MakeHidden(std::string_view path);

private:
    // The key of a keyed window's object; empty for others.
    std::string_view KeyOf(const UIBase& window) const;
    void RaiseOverWindowsBelow(UIBase& window);
    // The popup or message window: hidden and kept like the keyed windows, drawn at `order`.
    template <class W>
    engine::Ref<W> MakeModal(std::string_view path, int order);

    std::vector<engine::Ref<UIBase>> uiStack;  // index 0 is the top
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> uiDictionary;
    engine::Ref<UIPopupWindow> popupWindow_;
    engine::Ref<UIMessageWindow> messageWindow_;

    EventDispatcher::Subscription onGameOver, onGameSuspend, onCutscenePlay, onExitRoom;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> onSceneLoaded;
    // Reset in Release: the world's signal may go before this manager does.
    engine::ScopedConnection<const std::string&> onSaved;

    // --- panels and overlays ----------------------------------------------------------
    template <class P>
    using Pool = std::array<engine::Ref<P>, 2>;
    // A persistent copy left as its template is; nullptr (logged once) when missing.
    engine::GameObject* MakeKept(std::string_view path);
    // The panel host, the overlays, the toasts and the pools.
    void CreatePanels();
    template <class P>
    void CreatePool(std::string_view path, Pool<P>& pool);
    void HideScenePanels();

    engine::Ref<engine::GameObject> panelHost;
    engine::Ref<IPanelHurtNumber> panelHurtNumber;
    engine::Ref<IPanelReloadTip> panelReloadTip;
    engine::Ref<IPanelAccumulatorBar> panelAccumulatorBar;
    engine::Ref<engine::GameObject> hurtFX, savingTip;
    engine::Ref<IUICoreCounter> coreCounter;
    engine::Ref<IUIUnlockTip> unlockManualTip, unlockAchievementTip;
    std::vector<engine::Ref<engine::GameObject>> uiSceneList;
    Pool<IPanelBubble> panelBubbles;
    Pool<IPanelMessage> panelMessages;
    Pool<IPanelWeaponInfo> panelWeaponInfos;
    Pool<IPanelPrice> panelPrices;
    Pool<IPanelTip> panelTips;
    engine::Ref<IPanelBossRushRecord> panelBossRushRecord;
    // Keyed by station; compared by identity only.
    std::vector<std::pair<const IInteraction*, engine::Ref<IPanelUnlockPlayerTip>>> panelUnlockPlayerTips;
};

}  // namespace game
