#pragma once
// The pack page of the tab window: each local player's card slots and
// weapon stats, the shared store of spare cards and, while a seller opened
// the page, the seller's offers. Up to two players move a cursor each, pick
// a card and submit it on another cell, which exchanges the two cards
// through the areas (the page itself changes no game state). The mouse
// belongs to one player and drags cards from cell to cell.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "frame/services/SFXManager.h"
#include "hud/UIPackChild.h"
#include "hud/UIPackSell.h"
#include "ui/UIBase.h"

namespace engine {
class GameObject;
class RectTransform;
class UICanvas;
}  // namespace engine

namespace game {

class BuffAddWeaponBuff;
class IHBPlayer;
class UIPackBuffItemBase;
class WeaponIncreaseSeller;

class UIPack : public UITabBase, public engine::IPointerUpHandler, public IPackView {
public:
    // The side through which a cursor leaves an area.
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr int kPlayers = 2;

    // --- template --------------------------------------------------------------------
    // Per player index: cursor frame, the picked card that travels with the
    // cursor, and the description panel.
    std::array<engine::Ref<engine::RectTransform>, kPlayers> highlightSign;
    std::array<engine::Ref<UIPackBuffItemBase>, kPlayers> selectSign;
    std::array<engine::Ref<engine::RectTransform>, kPlayers> buffInfo;
    std::string uiWeaponBuffLevelUpPrefab;
    engine::Ref<UIPackChild> uiPackSellArea;
    // Shown in place of the sell area when no seller opened the page.
    engine::Ref<engine::GameObject> emptyArea;
    // The anchors under which each player's two areas are made.
    engine::Ref<engine::GameObject> playerOnePoint, playerTwoPoint;
    std::string uiBuffSlotPrefab, uiPlayerInfoPrefab;
    engine::Ref<UIPackChild> uiPackInventory;
    SoundClip highlightAudio, selectAudio, cancelSelectAudio;

    // --- built and kept ----------------------------------------------------------------
    std::array<engine::Ref<UIPackChild>, kPlayers> uiPackBuffSlots, uiPackPlayerInfos;
    // The players the page serves, set at every show.
    std::vector<std::shared_ptr<IHBPlayer>> players;
    engine::Ref<engine::UICanvas> canvas;
    engine::Ref<engine::GameObject> uiWeaponBuffLevelUp;

    // --- per player ----------------------------------------------------------------------
    std::array<bool, kPlayers> isMouseDrag{};
    // The cursor: area (absent for no cursor) and cell (-1 for none).
    std::array<engine::Ref<UIPackChild>, kPlayers> highlightChild;
    std::array<int, kPlayers> highlightIndex{-1, -1};
    // The picked card: area (absent when nothing is picked) and cell.
    std::array<engine::Ref<UIPackChild>, kPlayers> selectChild;
    std::array<int, kPlayers> selectIndex{-1, -1};
    // Stops the player's pending description routine; empty when none runs.
    std::array<std::function<void()>, kPlayers> stopCoroutineAction;
    // Where each description panel was last put (world), before FixInfoPos moves it.
    std::array<engine::Vector3, kPlayers> infoOriginPos{};

    // --- window hooks ------------------------------------------------------------------
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnUIVertical(bool isPositive) override;
    void OnUIHorizontal(bool isPositive) override;
    void OnUISubmit() override;
    void OnUICancel() override;
    // A release on the page itself (not on a cell) drops the mouse player's pick.
    void OnPointerUp(engine::PointerEventData& e) override;

    // --- building ----------------------------------------------------------------------
    void InitData(int playerCount);
    void Release();
    void MouseControlRegister();

    // --- seller mode and view ------------------------------------------------------------
    void SetupSell(WeaponIncreaseSeller* seller);
    void SetSell(bool value, int playerCount = 0);
    // Every area redraws from its owner, and the cursor frames follow.
    void UpdateView() override;
    engine::Routine UpdateViewCoroutine();
    void UpdateHighlightSign();
    void LevelUp(BuffAddWeaponBuff* buff, engine::Vector3 pos);

    // --- one player's steps ----------------------------------------------------------------
    void UIHorizontal(int playerIndex, bool isPositive);
    void UIVertical(int playerIndex, bool isPositive);
    void UISubmit(int playerIndex);
    void UICancel(int playerIndex);
    void MoveIn(int playerIndex, UIPackChild* child, engine::Vector3 pos, bool playSound);
    void MoveOut(int playerIndex, UIPackChild* child, engine::Vector3 pos, Direction dir);
    bool CanHighlightChild(int playerIndex, const UIPackChild* child) const;
    bool CanHighlightItem(int playerIndex, const UIPackChild* child, int index) const;
    void HighlightItem(int playerIndex, UIPackChild* child, int index, bool playSound);
    void CancelHighlightItem(int playerIndex, UIPackChild* child, int index);
    void SelectItem(int playerIndex, UIPackChild* child, int index);
    void CancelSelectItem(int playerIndex);

    // --- description panels ------------------------------------------------------------------
    void ShowBuffInfo(int playerIndex);
    void HideBuffInfo(int playerIndex) override;
    engine::Routine ShowBuffInfoCoroutine(int playerIndex, engine::Ref<UIPackChild> child, int index);
    void FixInfoPos();
    void FixInfoPosBorder(bool isSameLevel, float minDis, engine::RectTransform* rt1, engine::RectTransform* rt2);

    // The player who owns the mouse.
    int GetMousePlayerIndex() const;

    // --- mouse handlers (the six areas' cell events) ----------------------------------------
    void OnItemEnter(UIPackChild* child, int index);
    void OnItemDown(UIPackChild* child, int index);
    void OnItemUp(UIPackChild* child, int index);

    // The six areas in the order the mouse handlers are attached; absent ones included.
    std::array<UIPackChild*, 6> Areas() const;
    static constexpr engine::Vector3 kUpperLeft{-100000, 100000, 0};

private:
    // One cursor step of a player (UIHorizontal / UIVertical).
    void Step(int playerIndex, bool vertical, bool isPositive);
    // The players whose "UIHorizontal" or "UIVertical" axis is pushed step.
    void StepPlayers(const char* axis, bool vertical, bool isPositive);
    void PlaySound(const SoundClip& clip) const;
    // Whether the area is one of the other player's own (card slots or stats).
    bool IsOtherPlayersArea(int playerIndex, const UIPackChild* child) const;
    bool IsPlayerArea(const UIPackChild* child) const;

    // The first player's anchor as the template places it beside the second's.
    float playerOneX_ = 0;
    // Detach the show hook's refresh from the players and the store.
    std::vector<std::function<void()>> viewSubscriptions_;
    // The page's LevelUp on each area's OnLevelUp, taken off by Release.
    std::vector<std::pair<engine::Ref<UIPackChild>, engine::ConnectionId>> levelUpListeners_;
};

}  // namespace game
