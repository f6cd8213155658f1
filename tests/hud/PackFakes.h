#pragma once
// Stand-in areas for the pack page: grids of plain cells at fixed world
// points, holding cards in a vector and noting every put, take and area
// action in a shared journal. Card areas have card cells (a lock per cell);
// the others have plain cells, so nothing can be put there.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "creatures/BuffWeapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hud/UIPack.h"
#include "hud/UIPackChild.h"
#include "hud/UIPackItemBase.h"

namespace game::pack_test {

inline std::vector<std::string> journal;

// A card named by its key, level 1.
inline std::shared_ptr<BuffAddWeaponBuff> Card(const std::string& key) {
    WeaponBuffDefine d;
    d.Key = key;
    d.ClassName = "WeaponBuffAddAttackFrequency";
    return std::make_shared<BuffAddWeaponBuff>(d, 1, -1);
}

class FakeArea : public UIPackChild {
public:
    std::string label;
    engine::Vector2Int size{1, 1};
    bool vertical = false;
    std::vector<UIPackItemBase*> cells;
    std::vector<std::shared_ptr<BuffAddWeaponBuff>> cards;

    std::vector<UIPackItemBase*> ItemList() const override { return cells; }
    engine::Vector2Int Size() const override { return size; }
    bool IsVertical() const override { return vertical; }
    std::shared_ptr<BuffAddWeaponBuff> GetBuff(int i) const override {
        return i >= 0 && i < int(cards.size()) ? cards[size_t(i)] : nullptr;
    }
    void AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int i) override {
        journal.push_back("add " + label + " " + buff->BuffKey() + " " + std::to_string(i));
        if (i >= 0 && i < int(cards.size())) cards[size_t(i)] = std::move(buff);
    }
    void RemoveBuff(const BuffAddWeaponBuff& buff) override {
        journal.push_back("remove " + label + " " + buff.BuffKey());
        for (auto& c : cards)
            if (c.get() == &buff) c = nullptr;
    }
    bool CanHighlight(int i) const override { return UIPackChild::CanHighlight(i) && !locked.contains(i); }
    void Submit(UIPack&, int playerIndex, int i) override {
        journal.push_back("submit " + label + " " + std::to_string(playerIndex) + " " + std::to_string(i));
    }
    void Lock(int i) {
        locked.insert(i);
        if (auto* cell = dynamic_cast<UIPackBuffItemBase*>(cells[size_t(i)])) cell->UpdateView(nullptr, true);
    }

    // Cells in rows of `x` (or columns of `x` when vertical), `step` apart,
    // the first at the area's own point; y grows upwards.
    static FakeArea& Build(engine::GameObject& go, std::string label, engine::Vector2Int shape, bool vertical,
                           bool cardCells, float step = 60) {
        auto* area = go.AddComponent<FakeArea>();
        area->label = std::move(label);
        area->size = shape;
        area->vertical = vertical;
        const int n = shape.x * shape.y;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* cellGO = go.world().CreateGameObject(area->label + "." + std::to_string(i));
            cellGO->transform().SetParent(&go.transform(), false);
            const int along = i % shape.x, across = i / shape.x;
            const float cx = vertical ? float(across) : float(along);
            const float cy = vertical ? float(along) : float(across);
            cellGO->transform().SetLocalPosition({cx * step, -cy * step, 0});
            UIPackItemBase* cell = cardCells ? cellGO->AddComponent<UIPackBuffItemBase>() : cellGO->AddComponent<UIPackItemBase>();
            area->cells.push_back(cell);
        }
        area->cards.resize(size_t(n));
        area->RegisterItem(area->cells);
        return *area;
    }

private:
    std::set<int> locked;
};

}  // namespace game::pack_test
