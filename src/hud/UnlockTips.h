#pragma once
// Notices of things that became available: the toast of a new codex entry or
// achievement, the weapon shop's unlock toast, and the character station's
// tip above a character (feature, gadget picture and unlock price).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIPanels.h"

namespace engine {
class GameObject;
class LocalizedText;
class RectTransform;
class UIImage;
class UIText;
struct Look;
}  // namespace engine

namespace game {

// Shown for `dispearTime` seconds of real time, so it also leaves while the
// game is paused. The window manager keeps one for codex entries and one
// for achievements.
class UIUnlockManualTip : public engine::Component, public IUIUnlockTip {
public:
    static constexpr float kCodexPictureMax = 150;

    engine::Ref<engine::UIImage> itemImage;
    engine::Ref<engine::LocalizedText> titleText, nameText;
    // The toast's plate, moved down from its authored place past any text
    // of another screen (a result window's rows, the boss bar) it would
    // cover, and past the plate of a toast shown before it.
    engine::Ref<engine::RectTransform> plate;
    float dispearTime = 4;
    float timer = 0;

    // An achievement's name or a codex key; a key without a picture sets
    // the terms but shows nothing. A second call restarts the toast.
    void Show(const std::string& key) override;
    void Update() override;
    // The screen shift down (points) that takes `box` (y down) off every
    // text box, the boxes tried from the top; 0 when no place on a screen
    // `screenHeight` high is clear. Pure: for tests.
    static float ShiftPastTexts(const engine::Rect& box, const std::vector<engine::Rect>& texts, float margin,
                                float screenHeight);

private:
    void StayClearOfTexts();
    std::optional<engine::Vector2> plateHome_;
    // Shows counted across the toasts: a toast keeps below the plates of
    // the toasts shown before it.
    static inline int shows_ = 0;
    int shownAs_ = 0;
};

// Names a weapon the shop just unlocked; counts game time, so it stays
// while the game is paused.
class UIUnlockWeaponTip : public engine::Component {
public:
    static constexpr float kShownFor = 4;

    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::UIText> text;
    float lastTime = 0;

    void Setup(const std::string& key, std::shared_ptr<const engine::Look> sprite);
    void Update() override;
};

// From the object pool ("PanelUnlockPlayerTip"); the window manager keeps
// one per station and hides it when the station asks.
class PanelUnlockPlayerTip : public engine::Component, public IPanelUnlockPlayerTip {
public:
    engine::Ref<engine::GameObject> unlock;
    engine::Ref<engine::UIText> priceText;
    engine::Ref<engine::LocalizedText> featureText;
    // The price condition, and the three- and six-star conditions.
    engine::Ref<engine::GameObject> unlockTip1, unlockTip_threeStar, unlockTip_sixStar;
    engine::Ref<engine::UIImage> skillImage;
    // The gadget picture is shrunk into this (the image's authored size).
    engine::Vector2 skillImageMax{44, 44};

    // Price above 0: cores; -1: three stars; -2: six stars; 0: none shown.
    void Show(Character character, bool isUnlock, int price, engine::Vector3 pos) override;
    // Back to the pool.
    void Hide() override;

    // The look of the gadget the character's "Player/" template starts with;
    // empty when there is no such template or gadget.
    static std::string GadgetLookOf(Character character);

private:
    std::map<Character, std::string> gadgetLooks_;  // by character: templates do not change while running
};

}  // namespace game
