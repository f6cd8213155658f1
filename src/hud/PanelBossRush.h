#pragma once
// The boss-rush gate's two panels in the hub: the best results of one and
// of two players, and the boss weapons the boss rush unlocks with the awards
// reached at the current number of chosen hard modes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIPanels.h"

namespace engine {
class GameObject;
class RectTransform;
class UICanvas;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// Made once by the window manager; filled each time it is shown.
class PanelBossRushRecord : public engine::Component, public IPanelBossRushRecord {
public:
    engine::Ref<engine::GameObject> record;  // the one-player row
    engine::Ref<engine::UIText> timeText;
    engine::Ref<engine::UIImage> avatar;
    engine::Ref<engine::GameObject> starGO;
    engine::Ref<engine::UIText> numberText;
    engine::Ref<engine::GameObject> record2;  // the two-player row
    engine::Ref<engine::UIText> timeText2;
    engine::Ref<engine::UIImage> avatar2, avatar3;
    engine::Ref<engine::GameObject> starGO2;
    engine::Ref<engine::UIText> numberText2;

    void Show(engine::Vector3 position) override;
    void Hide() override;
};

// One boss weapon of the award list.
struct PanelBossRushAwardInfoItem {
    engine::Ref<engine::UIImage> weapon;
    engine::Ref<engine::GameObject> shadow;  // the weapon's drop shadow, shown while unlocked
    engine::Ref<engine::GameObject> unlockSign;
    engine::Ref<engine::UIImage> star;  // optional
    bool isUnlock = false;

    // Full colour with its shadow and sign when unlocked, else a dark silhouette.
    void Setup(bool isUnlock);
    void SetHighlight(bool isHighlight, const std::string& highlightSprite, const std::string& unhighlightSprite);
};

// A hub scene component; refreshes whenever the hard-mode count changes.
class PanelBossRushAwardInfo : public engine::Component {
public:
    std::vector<PanelBossRushAwardInfoItem> items;
    std::string highlightStarSprite, unhighlightStarSprite;  // look names
    engine::Ref<engine::RectTransform> highlighBar;
    // Bar width at degree 0 (x), added per degree (y), full (z).
    engine::Vector3 barLength{40, 60, 300};
    engine::Ref<engine::UICanvas> canvas;
    int currentCount = -1;

    void Awake() override;
    void Update() override;

private:
    bool Refresh(int degree);
    bool mismatchLogged_ = false;  // the refresh retries every frame; the error is told once
};

}  // namespace game
