#pragma once
// World-space displays over creatures: the floating damage numbers, the
// reload bars, the charge bars (which are also the charge's clock) and the
// dodge gauge under a player. The first three live under the panel host the
// window manager makes once ("UI/PanelManager") and are reached through its
// calls (ui/UIPanels.h); their items come from the object pool, one per
// number or per creature, and go back to it by themselves.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/effects/HurtNumberData.h"
#include "ui/UIPanels.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class RectTransform;
class TweenAnimation;
class UICanvas;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// The colour of a normal number by damage attribute; nothing for an
// attribute that keeps the text's current colour.
std::optional<engine::Color> HurtNumberColor(DamageAttribute attribute);
// A number as the damage text shows it: the nearest whole number, halves to even.
std::string HurtNumberText(float num);

class PanelHurtNumber;

// One floating number at a time: each queued number is shown at least 0.1 s
// before the next, and the item goes back to the pool 2 s after its last.
class PanelHurtNumberItem : public engine::Component {
public:
    // Called once when the item returns to the pool, then cleared.
    std::function<void()> OnPutBack;
    engine::Ref<engine::UIText> text, textCrit;
    float minDuration = 0.1f;
    float maxDuration = 2;
    std::vector<HurtNumberData> datas;
    float showTimer = 0;
    bool isShowing = false;
    engine::Ref<engine::Animator> animator;
    // Each text draws its own outline (so that a dark number reads on a dark
    // floor); the text of the number shown is on, the other off.

    void Push(engine::Vector3 position, float num, bool isCrit, DamageAttribute attribute);
    void Awake() override;
    void Update() override;

private:
    friend class PanelHurtNumber;
    void ShowNext();
    void PutBack();
    engine::Ref<engine::UICanvas> canvas;
    int baseOrder = 0;  // critical numbers draw under the normal ones
    engine::Ref<PanelHurtNumber> panel;  // the panel that took it out, which places its numbers
};

// Damage numbers: one item per number, at most `maxAlive` at once (the
// oldest is taken for the next number past that). A number is placed over
// its spot, out of the way of the numbers shown just before it (stacked
// upwards) and of the players' figures.
class PanelHurtNumber : public engine::Component, public IPanelHurtNumber {
public:
    static constexpr int kMaxAlive = 64;
    // Numbers shown less than this long ago keep a new one from their place.
    static constexpr float kStackTime = 0.4f;
    // A number's box, in world units, and the step a new number rises by.
    static constexpr float kNumberWidth = 0.7f, kStackStep = 0.45f;
    // A player's figure round its centre, below and above, that numbers keep off.
    static constexpr float kPlayerBelow = 0.7f, kPlayerAbove = 1.3f;
    static constexpr int kMaxStack = 6;

    std::string itemPrefab;  // template of one number
    int maxAlive = kMaxAlive;

    // A pooled item under the panel per number; the id is not used.
    void Push(int creatureId, engine::Vector3 position, float num, bool isCrit, DamageAttribute attribute) override;
    // Where a number meant for `at` is shown by `item`.
    engine::Vector3 PlaceNumber(engine::Vector3 at, const PanelHurtNumberItem& item) const;
    // Items out of the pool now, oldest first.
    std::vector<PanelHurtNumberItem*> Alive();

private:
    void Prune();
    bool itemLogged = false;  // a broken item template is told once
    std::deque<engine::Ref<PanelHurtNumberItem>> alive_;
};

// The reload bar over a creature: fills from 10 to 110 wide over the reload,
// plays its completion tween and goes back to the pool 0.3 s after the end.
class ReloadTip : public engine::Component {
public:
    static constexpr float kMinWidth = 10, kFullWidth = 110, kLinger = 0.3f;

    std::function<void()> OnPutBack;  // once, on the way back to the pool
    engine::Ref<engine::GameObject> reloadShell;
    engine::Ref<engine::RectTransform> reloadBar;
    engine::Ref<engine::GameObject> reloadingTip;
    engine::Ref<engine::TweenAnimation> dtAnimation;  // the completion tween
    bool isReloading = false;
    float duration = 0;
    float timer = 0;
    bool isReloadOver = false;

    // Shows the shell and the reloading mark and restarts the clock.
    void StartReload(float duration);
    // Hides the shell and returns the bar to the pool.
    void EndReload();
    // The bar's width for a share of the reload done.
    void UpdateReloadBar(float ratio);
    void Update() override;
};

class PanelReloadTip : public engine::Component, public IPanelReloadTip {
public:
    std::string itemPrefab;  // template of one ReloadTip
    std::map<ICreature*, engine::Ref<ReloadTip>> panels;

    // Starts (or restarts in place) the creature's bar.
    void ShowReloadBar(ICreature* creature, float duration) override;
    void EndReloadBar(ICreature* creature) override;

private:
    bool itemLogged = false;
};

// A charge bar: one level mark per level reached, a tick at each step and
// the full display at the last. Shown after 0.15 s of charging when asked
// to display; the level it reached when it ends is the charge level.
class AccumulatorBar : public engine::Component {
public:
    static constexpr float kDisplayDelay = 0.15f;

    std::function<void()> OnPutBack;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::TweenAnimation> chargeTween;
    engine::Ref<engine::GameObject> fullDisplay;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::UIImage> slider;
    std::vector<engine::Ref<engine::GameObject>> levels;  // at least maxLevel + 1
    engine::Ref<engine::AudioSource> audioSource;
    int maxLevel = 0;
    float maxTimeEachLevel = 0;
    int currentLevel = 0;
    float timer = 0;
    bool isDisplay = false;

    void Begin(float maxTime, int maxLevel, bool isDisplay);
    // Returns the bar to the pool; the level it reached.
    int End();
    int Level() const { return currentLevel; }
    void Update() override;

private:
    void Reset();
    void ShowLevelMark(int level, bool on);
};

class PanelAccumulatorBar : public engine::Component, public IPanelAccumulatorBar {
public:
    std::string itemPrefab;  // template of one AccumulatorBar
    std::map<int, engine::Ref<AccumulatorBar>> panels;

    void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) override;
    int EndAccumulatorBar(int id) override;

private:
    bool itemLogged = false;
};

// The gauge under a player while a dodge is not possible; the player shows
// and hides it, and it draws the player's energy share every frame.
class PanelCantDodgeTip : public engine::Component {
public:
    engine::Ref<engine::UIImage> tipImage;

    void UpdateTip(float ratio);
    // After the player's own update: its current share of one dodge.
    void LateUpdate() override;
};

}  // namespace game
