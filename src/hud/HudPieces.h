#pragma once
// The small display components of a player's HUD: the width bar and the
// coloured health bar, the hearts, the shield and energy pips, the weapon
// card, the run clock and the row of monument icons. Each only draws what it
// is told; their templates (content/ui/HUD/) set the looks and lengths.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class LocalizedText;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class SoundMod;
class Weapon;

// Zero or less, or not a finite number: nothing to divide by.
inline bool UsableMaximum(float max) { return max > 0 && max <= 3.4e38f; }
// value / max for the bars; 0 (an empty bar) without a usable maximum or a
// finite value.
float SafeRatio(float value, float max);

// A bar whose filled part is a share of the full length. A value is drawn
// one frame after it is set.
class UITileBar : public engine::Component {
public:
    engine::Ref<engine::RectTransform> barParent;  // the full length
    engine::Ref<engine::RectTransform> bar;        // the filled part

    // Draws the ratio a frame later, on a routine host that outlives scene
    // loads; skipped when the bar is gone by then.
    void SetValue(float ratio);
    // Runs a frame after SetValue: the filled part takes the full width ×
    // ratio, keeping its height.
    virtual void UpdateView(float ratio);
};

// The HUD's health bar: never narrower than 73 while any health is left, and
// coloured from its first colour (low) to its last (full).
class UIPlayerHUDHpBar : public UITileBar {
public:
    std::vector<engine::Color> colors;   // low to high; at least one
    engine::Ref<engine::UIText> text;    // its colour follows the health
    engine::Ref<engine::UIImage> image;  // the bar's own image

    static constexpr float kMinWidth = 73;
    // Colour i is reached at ratio i / N; the ones between are blended.
    static engine::Color Blend(const std::vector<engine::Color>& colors, float ratio);

    void Awake() override;
    void UpdateView(float ratio) override;
};

// Hearts of the heart mode: child 0 of a heart is its fill, child 1 its
// shield mark.
class UIHeart : public engine::Component {
public:
    static constexpr int kHearts = 15;
    std::string heartPrefab;  // template of one heart
    std::vector<engine::Ref<engine::GameObject>> heartGOs;
    int currentMax = 0;

    // Makes the 15 hearts under itself (once).
    void Init();
    // `max` hearts shown, the first `current` filled; a max above 15 is
    // refused (logged while visible) and changes nothing.
    void SetHp(int current, int max);
    void SetShield(int current);
};

// One shield pip: the full mark, or a fill while a point recharges.
class UIPlayerHUDShieldItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> okGO;  // the full mark
    engine::Ref<engine::UIImage> fill;     // recharge fill
    bool isActive = false;
    float healValue = 0;

    void UpdateValue(bool active);
    void UpdateHealSignValue(float value);
    void UpdateView();
};

// The three shield pips; while a point recharges it shows first and the full
// points move one place on.
class UIPlayerHUDShield : public engine::Component {
public:
    static constexpr int kItems = 3;
    std::string itemPrefab;  // template of one pip
    std::vector<engine::Ref<UIPlayerHUDShieldItem>> items;
    int shield = 0;
    float healValue = 0;

    // Makes the three pips under itself (once).
    void Init();
    void UpdateShield(int value);
    void UpdateHealSign(float value);
    void UpdateView();
};

// One energy pip; it punches and plays its sound as it fills.
class UIPlayerHUDEnergyItem : public engine::Component {
public:
    engine::Ref<engine::UIImage> bar;
    engine::Ref<SoundMod> maxSoundMod;  // optional

    void SetValue(float value);
};

// The numbers of a weapon: damage, attacks per second, critical rate, range,
// its stars and its name.
class UIWeaponInfo : public engine::Component {
public:
    engine::Ref<engine::UIText> damageText, frequencyText, critText, rangeText;
    std::vector<engine::Ref<engine::GameObject>> darkStarArray;  // optional
    engine::Ref<engine::LocalizedText> nameText;                 // optional

    void UpdateWeaponInfo(const Weapon& weapon);
};

// The run's play time, every frame.
class UITimer : public engine::Component {
public:
    engine::Ref<engine::UIText> timeText;

    void Update() override;
};

// A row of the monument items' icons, scaled down when wider than maxWidth.
class UIMonumentBuffList : public engine::Component {
public:
    std::string buffItemPrefab;  // template of one icon image
    float maxWidth = 600;
    std::vector<engine::Ref<engine::UIImage>> items;

    void UpdateMonumentBuffList(const std::vector<int>& ids);
    void Show();
    void Hide();

private:
    // The look of the relic of that item id (its row's template); empty for none.
    const std::string& MonumentLook(int id);
    std::map<int, std::string> lookCache_;
};

}  // namespace game
