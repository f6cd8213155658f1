#pragma once
// World-space panels beside a usable object while a player's highlight rests
// on it: the weapon card, the price tag, the use-button hint and the text of
// a readable object. The window manager makes two of each at start-up,
// hands them out by target and hides them (ui/UIPanels.h); each keeps the
// object it last served in `target`, compared by identity only.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "loot/LootManager.h"  // LootTipType: the kinds of loot a map room marks
#include "ui/UIPanels.h"

namespace engine {
class GameObject;
class World;
class LocalizedText;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class HumanoidObject;
class LootObject;
class Weapon;
struct IconInfo;

// Pairs a kind of loot tip with its map picture (the map's room items).
struct TipSetting {
    LootTipType type = LootTipType::Chest;
    std::string sprite;  // look name
};

// The use-button hint: a controller glyph in its frame, or a key name in
// the keyboard frame.
class PanelTip : public engine::Component, public IPanelTip {
public:
    engine::Ref<engine::GameObject> keyboardFrame, joypadFrame;
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::UIText> text;
    IInteraction* target = nullptr;

    // A glyph without a button leaves the hint as it is (hidden if it was).
    void SetTip(const IconInfo& glyph, IInteraction* target, std::optional<engine::Vector3> position = {});
    void SetTipFor(IPlayerObject* player, IInteraction* target, std::optional<engine::Vector3> position) override;
    IInteraction* Target() const override { return target; }
};

// The weapon card: stats with better and worse marks against the viewer's
// weapon, missing star places, and (for a weapon on the floor) the pick-up
// and sell prompt with the sell progress.
class PanelWeaponInfo : public engine::Component, public IPanelWeaponInfo {
public:
    engine::Ref<engine::RectTransform> upPanel, downPanel;
    engine::Ref<engine::LocalizedText> weaponName;
    engine::Ref<engine::UIText> damageText, frequencyText, critText;
    // Damage (0), attack rate (1), critical chance (2).
    std::array<engine::Ref<engine::GameObject>, 3> upIcon, downIcon;
    std::array<engine::Ref<engine::GameObject>, 3> starIcon;
    std::vector<engine::Ref<PanelTip>> keyTips;
    engine::Ref<engine::GameObject> pickupPanel, sellPanel;
    std::array<engine::Ref<engine::GameObject>, 2> sellIcons;  // at rest, while selling
    engine::Ref<engine::RectTransform> sellBar;
    engine::Ref<engine::UIText> sellMoney;
    // The prompt's height with the sell row, and what it loses without it.
    float downHeight = 0, sellRowHeight = 0;
    IInteraction* target = nullptr;

    void SetWeaponInfo(const WeaponPair& pair, IInteraction* target, engine::Vector3 position) override;
    IInteraction* Target() const override { return target; }
    // Every frame while shown: the floor weapon's sell progress.
    void Update() override;

private:
    // The card's halves above and below the weapon and the viewer beside it.
    void PlaceHalves();

    engine::Ref<LootObject> loot_;  // the target when it lies on the floor
    engine::Ref<Weapon> weapon_;
    engine::Ref<HumanoidObject> viewer_;  // who holds the weapon compared with
};

// The price tag, in coins, cores, health or maximum health.
class PanelPrice : public engine::Component, public IPanelPrice {
public:
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::UIText> price;
    engine::Ref<engine::GameObject> coin, core, hp, maxHp;
    IInteraction* target = nullptr;

    void SetCostPrice(int price, IInteraction* target, engine::Vector3 position, int priceType) override;
    IInteraction* Target() const override { return target; }
};

// A short text beside a readable object.
class PanelMessage : public engine::Component, public IPanelMessage {
public:
    engine::Ref<engine::UIText> text;
    IInteraction* target = nullptr;

    // An empty or missing text shows nothing.
    void ShowPanel(const ITextRead* reader, IInteraction* target, engine::Vector3 position) override;
    IInteraction* Target() const override { return target; }
    // Every frame while shown: above the target's price tag when one shows.
    void LateUpdate() override;

private:
    engine::Vector3 home_{};
};

// The height (world units) just above the shown price tag of `target`, for
// the panels that go over it; none while the target shows no tag.
std::optional<float> AbovePriceTag(engine::World& world, const IInteraction* target);

}  // namespace game
