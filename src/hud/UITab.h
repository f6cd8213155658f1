#pragma once
// The in-run tab window: three pages (the big map, the pack with the
// weapon-buff cards, the run information) behind a row of header tabs.
// Openers show it by key and then name the page (UITabSelectEvent) or the
// seller mode. While shown it hands the menu input to its page, pauses a
// single-player game, silences music and effects and switches the world
// camera off. A page whose template is absent stays absent: it is never
// selected, and its tab is shown locked.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "frame/MultiBool.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/SFXManager.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

namespace game {

class HBButton;
class UIPack;

// One header tab: highlight while the pointer is over it, selected and
// unselected looks, and a lock sign.
class UITabTopItem : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    engine::UIListeners<> OnMouseDown, OnMouseEnter, OnMouseExit;
    std::vector<engine::Ref<engine::GameObject>> highlightGOs, notSelectGOs, selectGOs;
    engine::Ref<engine::GameObject> lockGO;
    engine::Color normalColor = engine::Color::white();
    engine::Color selectColor = engine::Color::white();
    // Every text below the tab, inactive ones included; filled by Init.
    std::vector<engine::Ref<engine::UIText>> texts;

    void Init();
    void Highlight();
    void CancelHighlight();
    void Select();
    void CancelSelect();
    void SetLock(bool isLock);

    void OnEnable() override { CancelHighlight(); }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    void ShowSelected(bool selected);
};

class UITab : public UIBase {
public:
    static constexpr int UI_COUNT = 3;
    // The page templates, in page order.
    static constexpr std::array<std::string_view, UI_COUNT> kPageTemplates{"UI/UIMapBig", "UI/UIPack", "UI/UIInfo"};

    std::vector<engine::Ref<engine::GameObject>> itemGOs;  // the header; hidden in seller mode
    std::vector<engine::Ref<UITabTopItem>> items;          // tab i belongs to page i
    std::vector<engine::Ref<HBButton>> backButtons;
    SoundClip switchAudio;
    engine::Ref<UITabBase> uiMap;
    engine::Ref<UIPack> uiPack;
    engine::Ref<UITabBase> uiInfo;
    int index = 1;
    engine::Ref<UITabBase> current;
    // The pages in index order; an absent page is an empty handle.
    std::vector<engine::Ref<UITabBase>> uiList;
    MultiBool isMapLock;  // keys "LockRoom" and "Cutscene"
    bool isPackSellLock = false;

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Closes the window when any player releases "Map" (not in the frame it opened).
    void Update() override;

    void OnUINext(bool isPositive) override;
    void OnUIVertical(bool isPositive) override;
    void OnUIHorizontal(bool isPositive) override;
    void OnUISubmit() override;
    void OnUICancel() override;

    // False, changing nothing, for an index outside the pages, an absent
    // page, or the map page while the map is locked.
    bool SelectIndex(int newIndex);
    // Hides the selected page, then the window.
    void Close();

    void OnUITabSelect(const UITabSelectEvent& e);
    void OnWeaponIncreaseSetup(const WeaponIncreaseSetupEvent& e);
    void OnGamePrepair(const GamePrepairEvent& e);
    void OnLockRoom(const LockRoomEvent& e);
    void OnUnlockRoom(const UnlockRoomEvent& e);
    void OnCutscenePlay(const CutscenePlayEvent& e);
    void OnCutsceneEnd(const CutsceneEndEvent& e);

private:
    void PlaySwitch() const;
    std::array<EventDispatcher::Subscription, 7> subscriptions_;
    uint64_t shownFrame_ = 0;
};

}  // namespace game
