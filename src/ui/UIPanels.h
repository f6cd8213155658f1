#pragma once
// The overlays and world-space panels the window manager hands out, as the
// in-play interface (the hud library, later in the build order) implements
// them. The manager makes their templates by path at start-up, finds these
// interfaces on the copies and only shows, hides and calls them; a template
// still missing leaves its calls doing nothing.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/IUIManager.h"

namespace game {

class ICreature;
class IInteraction;
class IPlayerObject;
class ITextRead;

// A panel of a pool of two, shown for one usable object at a time. It
// keeps its last target while hidden; the manager compares targets by
// identity. Hiding is the manager's: it deactivates the panel's object.
class IUIPoolPanel {
public:
    virtual ~IUIPoolPanel() = default;
    virtual IInteraction* Target() const = 0;
};

// Speech bubble: chat background (isChat) or note background.
class IPanelBubble : public IUIPoolPanel {
public:
    virtual void ShowPanel(const ITextRead* reader, IInteraction* target, engine::Vector3 position, bool isChat) = 0;
};

// Text beside a readable object; an empty text shows nothing.
class IPanelMessage : public IUIPoolPanel {
public:
    virtual void ShowPanel(const ITextRead* reader, IInteraction* target, engine::Vector3 position) = 0;
};

// The weapon card; called again on a shown card to refill it.
class IPanelWeaponInfo : public IUIPoolPanel {
public:
    virtual void SetWeaponInfo(const WeaponPair& pair, IInteraction* target, engine::Vector3 position) = 0;
};

// Price tag; priceType is the item price type (0 coins, 1 cores, 2 health,
// 3 maximum health).
class IPanelPrice : public IUIPoolPanel {
public:
    virtual void SetCostPrice(int price, IInteraction* target, engine::Vector3 position, int priceType) = 0;
};

// The use-button hint for the player who may use the target: the glyph of
// the "Interaction" action for that player; a glyph-less answer leaves the
// hint as it is. Called again on a shown hint to set it afresh.
class IPanelTip : public IUIPoolPanel {
public:
    virtual void SetTipFor(IPlayerObject* player, IInteraction* target, std::optional<engine::Vector3> position) = 0;
};

class IPanelBossRushRecord {
public:
    virtual ~IPanelBossRushRecord() = default;
    // Reads both records and shows the panel at the world point.
    virtual void Show(engine::Vector3 position) = 0;
    virtual void Hide() = 0;
};

// The three shared panels over creatures under the panel host.
class IPanelHurtNumber {
public:
    virtual ~IPanelHurtNumber() = default;
    virtual void Push(int creatureId, engine::Vector3 position, float num, bool isCrit, DamageAttribute attribute) = 0;
};

class IPanelReloadTip {
public:
    virtual ~IPanelReloadTip() = default;
    virtual void ShowReloadBar(ICreature* creature, float duration) = 0;
    virtual void EndReloadBar(ICreature* creature) = 0;
};

class IPanelAccumulatorBar {
public:
    virtual ~IPanelAccumulatorBar() = default;
    virtual void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) = 0;
    // The level the bar reached; 0 when the id has none.
    virtual int EndAccumulatorBar(int id) = 0;
};

class IUICoreCounter {
public:
    virtual ~IUICoreCounter() = default;
    virtual void GetCore() = 0;
    virtual void CoreNotEnough() = 0;
    virtual void Show(const std::string& key) = 0;
    virtual void Hide(const std::string& key) = 0;
};

// An unlock toast (codex entry or achievement).
class IUIUnlockTip {
public:
    virtual ~IUIUnlockTip() = default;
    virtual void Show(const std::string& key) = 0;
};

// A character station's tip, taken from the object pool; its Hide puts it back.
class IPanelUnlockPlayerTip {
public:
    virtual ~IPanelUnlockPlayerTip() = default;
    virtual void Show(Character character, bool isUnlock, int price, engine::Vector3 pos) = 0;
    virtual void Hide() = 0;
};

}  // namespace game
