#pragma once
// An area of the pack page: a grid of cells with one way of stepping a
// cursor through it and, for the areas that hold cards, how a card is read,
// put and taken. Puts and takes never change the view: they ask the cards'
// owner (the player creature or the session), and the page redraws when the
// owner reports a change.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "hud/UIPackItemBase.h"

namespace game {

class BuffAddWeaponBuff;
class UIPack;

class UIPackChild : public engine::Component {
public:
    // Relayed from the cells registered with RegisterItem, with the cell's index.
    engine::UIListeners<int> OnMouseDown;
    engine::UIListeners<int, ClickType> OnMouseUp;
    engine::UIListeners<int> OnMouseEnter;
    engine::UIListeners<int> OnMouseExit;
    // A card of the area gained a level by a merge: the card and the world
    // position of its cell.
    engine::UIListeners<BuffAddWeaponBuff*, engine::Vector3> OnLevelUp;

    // The area's world position.
    virtual engine::Vector3 Pos() const;
    // The cells, in index order.
    virtual std::vector<UIPackItemBase*> ItemList() const = 0;
    // Grid shape: x cells per row (or per column when IsVertical), y rows (columns).
    virtual engine::Vector2Int Size() const = 0;
    virtual bool IsVertical() const = 0;

    // The allowed cell nearest to `pos` (world), leaving out the two except
    // indexes (-1 for none); lower index on a tie; 0 when no cell qualifies.
    virtual int MoveIn(const engine::Vector3& pos, int exceptIndex1, int exceptIndex2) const;
    // One step up (isPositive) or down / right (isPositive) or left from
    // `oriIndex`; -1 when the step leaves the grid or lands on a cell that
    // CanHighlight refuses. A step never wraps to the next row or column.
    virtual int VerticalMove(int oriIndex, bool isPositive) const;
    virtual int HorizontalMove(int oriIndex, bool isPositive) const;

    // The card in cell `index`: a handle that stays valid after the area
    // gives the card away. None in the base.
    virtual std::shared_ptr<BuffAddWeaponBuff> GetBuff(int index) const;
    // Card areas only: the base logs "not implemented" and does nothing.
    virtual void AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index);
    virtual void RemoveBuff(const BuffAddWeaponBuff& buff);

    // The cell can hold a card: a card cell that is not locked.
    virtual bool CanPutIndex(int index) const;
    // CanPutIndex and the cell holds a card.
    virtual bool CanSelectIndex(int index) const;
    // 0 <= index < number of cells.
    virtual bool CanHighlight(int index) const;
    // Forwarded to the cell (nothing for an index outside the cells).
    virtual void HighlightIndex(int newIndex);
    virtual void CancelHighlight(int index);
    virtual void SelectItem(int newIndex);
    virtual void CancelSelectItem(int index);
    // The area's own action for a submit on a cell that cannot hold a card.
    virtual void Submit(UIPack& pack, int playerIndex, int index);

    // Relays every cell's pointer notices to this area's events.
    void RegisterItem(const std::vector<UIPackItemBase*>& items);
    // Raises OnLevelUp with the world position of cell `index`, when anything listens.
    void LevelUpInvoke(BuffAddWeaponBuff* buff, int index);

protected:
    UIPackItemBase* ItemAt(int index) const;
};

}  // namespace game
