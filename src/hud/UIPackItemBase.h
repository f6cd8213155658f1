#pragma once
// The cells of the pack page. A cell reports the pointer to its area, shows
// the page's cursor and pick looks, and says where a card's description
// panel goes. Card cells (UIPackBuffItemBase) carry one card view
// (UIPackBuffShow) copied from their template at Init.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

namespace game {

class BuffAddWeaponBuff;
class UIPackBuffShow;

// How a pointer release ended: a double click is a release of click count 2.
enum class ClickType { DragEnd = 0, DoubleClick = 1 };

class UIPackItemBase : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    // Raised only when something listens (the select signs have no listener).
    engine::UIListeners<> OnMouseDown;
    engine::UIListeners<ClickType> OnMouseUp;
    engine::UIListeners<> OnMouseEnter;
    engine::UIListeners<> OnMouseExit;
    // The cell's rectangle, taken at creation.
    engine::Ref<engine::RectTransform> rectTransform;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void Awake() override;

    // The page's cursor and pick looks; nothing in the base.
    virtual void Highlight() {}
    virtual void CancelHighlight() {}
    virtual void Select() {}
    virtual void CancelSelect() {}
    // World point where a description panel of rectangle `info` goes: the
    // middle of the cell's top edge.
    virtual engine::Vector3 GetBuffInfoPos(const engine::RectTransform& info) const;

    // The cell's world position.
    engine::Vector3 WorldPos() const;
};

// A cell that shows a card.
class UIPackBuffItemBase : public UIPackItemBase {
public:
    std::string showPrefab;  // template of the card view
    engine::Ref<UIPackBuffShow> show;

    bool IsLock() const { return isLock_; }

    void Select() override;        // the card blinks
    void CancelSelect() override;  // full opacity again
    // Copies the card view under the cell.
    virtual void Init();
    // Shows the card (or an empty cell) and the lock.
    virtual void UpdateView(const BuffAddWeaponBuff* buff, bool isLock);
    // Destroys the card view at once.
    void Release();

protected:
    bool isLock_ = false;
};

}  // namespace game
