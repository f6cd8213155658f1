#pragma once
// Three areas of the pack page: a player's card slots, the run's shared
// store of spare cards, and a player's stats area (weapons, the chosen
// weapon's numbers, the player's cards). The page copies the slots and stats
// areas once per player and calls Init with the player index; the store is
// part of the page's own template.
//
// The player of a slots or stats area: in a network game the local peer's
// own player creature (each peer's page serves only its player, as player
// 0); otherwise the creature of the run's player record at the index.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "frame/services/SFXManager.h"
#include "hud/UIPackCells.h"
#include "hud/UIPackChild.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class LocalizedText;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class Inventory;
class PlayerObject;

// The area's player (see above); none when there is no such player.
PlayerObject* PackPlayer(int playerIndex);

class UIPackBuffSlot : public UIPackChild {
public:
    static constexpr int kCells = 9;

    std::string itemPrefab;  // template of a slot cell
    engine::Ref<engine::GameObject> itemPoint;
    engine::Ref<engine::UIImage> avatar;
    engine::Ref<engine::GameObject> coinGO;  // shown in seller mode only (the page decides)
    engine::Ref<engine::UIText> coinText;
    std::vector<engine::Ref<UIPackBuffSlotItem>> items;
    int playerIndex = 0;

    // Once, by the page: makes the nine cells and relays their pointer notices.
    void Init(int playerIndex);
    PlayerObject* GetPlayer() const { return PackPlayer(playerIndex); }
    // Cell i shows the card in slot i; cells from the player's slot count on are locked.
    void UpdateView();

    // Show hook: the player's portrait, and the player's card level-ups relayed
    // to OnLevelUp while the area is shown.
    void OnEnable() override;
    void OnDisable() override;
    // After the other per-frame steps: the portrait sits by cell 0.
    void LateUpdate() override;

    std::vector<UIPackItemBase*> ItemList() const override;
    engine::Vector2Int Size() const override { return {3, 3}; }
    bool IsVertical() const override { return false; }
    std::shared_ptr<BuffAddWeaponBuff> GetBuff(int index) const override;
    // Through the player: a merge or the first free slot when the wanted one is taken.
    void AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index) override;
    void RemoveBuff(const BuffAddWeaponBuff& buff) override;
    // The base test, and the cell is not locked.
    bool CanHighlight(int index) const override;

private:
    engine::Ref<PlayerObject> levelUpPlayer_;
    engine::ConnectionId levelUpLink_ = 0;
};

class UIPackInventory : public UIPackChild {
public:
    // Cells from this index on may be hidden in pairs when empty.
    static constexpr int kFirstHideable = 33;
    static constexpr int kHideFrom = 35;

    std::string itemPrefab;  // template of a store cell
    int count = 10;          // cells made; the page's template may set more
    std::vector<engine::Ref<UIPackInventoryItem>> items;
    std::vector<engine::Ref<UIPackInventoryItem>> useItems;
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<engine::RectTransform> rectTransform;

    // Once, by the page: makes `count` cells, relays their notices, shows the store.
    void Init();
    // Destroys the cells at once.
    void Release();
    // The cells in use show the store's slots; a store of 35 or more cells
    // hides its trailing empty column pairs (from cell 33 on).
    void UpdateView();

    // Show hook: the store's card level-ups relayed to OnLevelUp while shown.
    void OnEnable() override;
    void OnDisable() override;
    // After the other per-frame steps: square cells, 16 columns of 2 in the area.
    void LateUpdate() override;

    std::vector<UIPackItemBase*> ItemList() const override;
    engine::Vector2Int Size() const override { return {2, int(useItems.size()) / 2}; }
    bool IsVertical() const override { return true; }
    std::shared_ptr<BuffAddWeaponBuff> GetBuff(int index) const override;
    // Through the session's gateway: on a guest a request to the host.
    void AddBuff(std::shared_ptr<BuffAddWeaponBuff> buff, int index) override;
    void RemoveBuff(const BuffAddWeaponBuff& buff) override;

private:
    Inventory* levelUpStore_ = nullptr;
    engine::ConnectionId levelUpLink_ = 0;
};

class UIPackPlayerInfo : public UIPackChild {
public:
    // The colour tags of a card's description in the card list, by level.
    static std::string LevelColorTag(int level);

    std::vector<engine::Ref<UIPackPlayerInfoItem>> items;  // the weapon cells of the template
    engine::Ref<engine::LocalizedText> nameText;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::UIText> damageText, frequencyText, critText, rangeText, infoText;
    engine::Ref<engine::GameObject> emptyInfo;
    SoundClip switchWeaponAudio;  // may be none
    int playerIndex = 0;
    int index = 0;  // the weapon shown
    std::vector<engine::Ref<UIPackPlayerInfoItem>> useItems;

    // By the page when it builds the area: relays the weapon cells' notices.
    void Init(int playerIndex);
    PlayerObject* GetPlayer() const { return PackPlayer(playerIndex); }
    // The weapons, the shown weapon's numbers and the list of the player's cards.
    void UpdateView();

    std::vector<UIPackItemBase*> ItemList() const override;
    engine::Vector2Int Size() const override { return {1, int(useItems.size())}; }
    bool IsVertical() const override { return false; }
    // Shows weapon `index`.
    void Submit(UIPack& pack, int playerIndex, int index) override;
};

}  // namespace game
