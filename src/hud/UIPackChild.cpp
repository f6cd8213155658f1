/*
 * Supplies the shared behaviour of a pack area on top of three things a subclass gives: ItemList,
 * Size and IsVertical. Cursor and pick calls go down to a cell through ItemAt, which turns a bad
 * index into null, while the cells' pointer notices travel up through the relays set in
 * RegisterItem. MoveIn and both step methods ask the virtual CanHighlight, so a subclass that
 * narrows it changes where the cursor can land.
 */
#include "hud/UIPackChild.h"

#include <limits>

#include "creatures/BuffWeapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

engine::Vector3 UIPackChild::Pos() const { return gameObject().transform().position(); }

UIPackItemBase* UIPackChild::ItemAt(int index) const {
    const std::vector<UIPackItemBase*> items = ItemList();
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : nullptr;
}

// Compares squared distances, which rank the cells as true distances would without a square root.
// A result of 0 can also mean that nothing qualified, even in an area without cells, so callers
// still have to check the index.
int UIPackChild::MoveIn(const engine::Vector3& pos, int exceptIndex1, int exceptIndex2) const {
    const std::vector<UIPackItemBase*> items = ItemList();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < int(items.size()); ++i) {
        if (i == exceptIndex1 || i == exceptIndex2 || !items[size_t(i)] || !CanHighlight(i)) continue;
        const engine::Vector3 d = items[size_t(i)]->WorldPos() - pos;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {  // strictly less: the lower index keeps a tie
            bestDistance = distance;
            best = i;
        }
    }
    return best < 0 ? 0 : best;
}

namespace {
// Python-style modulo, so a step off the low edge reads as the last row or column.
int Mod(int a, int m) { return m == 0 ? 0 : ((a % m) + m) % m; }
}  // namespace

// Rows run along the index unless IsVertical. With x = 4, up from 5 gives 1, and up from 2 gives
// -2, which the sign test refuses. In a vertical grid with x = 3, up from 3 is refused because
// Mod(2, 3) is 2, the end of the column before.
int UIPackChild::VerticalMove(int oriIndex, bool isPositive) const {
    const int x = Size().x;
    int next;
    if (!IsVertical())
        next = isPositive ? oriIndex - x : oriIndex + x;
    else if (isPositive)
        next = Mod(oriIndex - 1, x) == x - 1 ? -1 : oriIndex - 1;
    else
        next = Mod(oriIndex + 1, x) == 0 ? -1 : oriIndex + 1;
    return next >= 0 && CanHighlight(next) ? next : -1;
}

// The mirror image of VerticalMove. In a single row with x = 5, right from 4 is refused because
// Mod(5, 5) is 0.
int UIPackChild::HorizontalMove(int oriIndex, bool isPositive) const {
    const int x = Size().x;
    int next;
    if (IsVertical())
        next = isPositive ? oriIndex + x : oriIndex - x;
    else if (isPositive)
        next = Mod(oriIndex + 1, x) == 0 ? -1 : oriIndex + 1;
    else
        next = Mod(oriIndex - 1, x) == x - 1 ? -1 : oriIndex - 1;
    return next >= 0 && CanHighlight(next) ? next : -1;
}

std::shared_ptr<BuffAddWeaponBuff> UIPackChild::GetBuff(int) const { return nullptr; }

void UIPackChild::AddBuff(std::shared_ptr<BuffAddWeaponBuff>, int) {
    engine::Log::Error("{}: AddBuff not implemented", gameObject().name());
}
void UIPackChild::RemoveBuff(const BuffAddWeaponBuff&) {
    engine::Log::Error("{}: RemoveBuff not implemented", gameObject().name());
}

bool UIPackChild::CanPutIndex(int index) const {
    // A null cell and a cell of another kind both fail the cast, so neither can take a card.
    auto* cell = dynamic_cast<UIPackBuffItemBase*>(ItemAt(index));
    return cell && !cell->IsLock();
}
bool UIPackChild::CanSelectIndex(int index) const { return CanPutIndex(index) && GetBuff(index) != nullptr; }
bool UIPackChild::CanHighlight(int index) const { return index >= 0 && index < int(ItemList().size()); }

void UIPackChild::HighlightIndex(int newIndex) {
    if (UIPackItemBase* cell = ItemAt(newIndex)) cell->Highlight();
}
void UIPackChild::CancelHighlight(int index) {
    if (UIPackItemBase* cell = ItemAt(index)) cell->CancelHighlight();
}
void UIPackChild::SelectItem(int newIndex) {
    if (UIPackItemBase* cell = ItemAt(newIndex)) cell->Select();
}
void UIPackChild::CancelSelectItem(int index) {
    if (UIPackItemBase* cell = ItemAt(index)) cell->CancelSelect();
}
void UIPackChild::Submit(UIPack&, int, int) {}

void UIPackChild::RegisterItem(const std::vector<UIPackItemBase*>& items) {
    for (int i = 0; i < int(items.size()); ++i) {
        UIPackItemBase* cell = items[size_t(i)];
        // A null entry is skipped but keeps its index. The relays hold the index by value, so
        // cells must not change places after registration.
        if (!cell) continue;
        cell->OnMouseDown.AddListener([this, i] { OnMouseDown.Invoke(i); });
        cell->OnMouseUp.AddListener([this, i](ClickType kind) { OnMouseUp.Invoke(i, kind); });
        cell->OnMouseEnter.AddListener([this, i] { OnMouseEnter.Invoke(i); });
        cell->OnMouseExit.AddListener([this, i] { OnMouseExit.Invoke(i); });
    }
}

void UIPackChild::LevelUpInvoke(BuffAddWeaponBuff* buff, int index) {
    if (!OnLevelUp.listenerCount()) return;
    UIPackItemBase* cell = ItemAt(index);
    OnLevelUp.Invoke(buff, cell ? cell->WorldPos() : Pos());
}

}  // namespace game
