#pragma once
// The game's event records, raised through the EventDispatcher. Fields are
// public; the raiser fills them for one raise.
//
// Objects of later subsystems travel as pointers to their classes (declared
// here only) or, for creatures, as the frame's ICreature view; the dispatcher
// never keeps them beyond the raise.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "frame/events/Event.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"
#include "frame/ports/ICreature.h"

namespace game {

class Weapon;
class WeaponIncreaseSeller;
class DamageEmitter;
class PlayerObject;
class LevelMap;
class RoomNode;

// --- the run's life ----------------------------------------------------------

// A run was prepared (hub after the character choice, restart, network start).
struct GamePrepairEvent : Event {};
// The run started (host), or the host said so (guest).
struct GameStartEvent : Event {};
// The first pause key was taken.
struct GamePauseEvent : Event {};
// The last pause key was released.
struct GameResumeEvent : Event {};
// Every end of a run; a suspended run ends twice, so listeners allow a repeat.
struct GameEndEvent : Event {};
struct GameOverEvent : Event {};
struct GameSuspendEvent : Event {};
// The final creature fell or the boss rush was cleared (host), or the host said so (guest).
struct GameFinishEvent : Event {
    bool isBossRush = false;
    int hardModeDegree = 0;             // number of active hard modes
    std::optional<std::vector<Character>> characters;  // player 1 first; none when not given
    int teamSize = 0;                   // number of players
    bool IsHardMode() const { return hardModeDegree > 0; }
};
// Just before the game over that follows the death of every player (host).
struct AllPlayerDeadEvent : Event {};
// A non-player creature died; `count` monsters are still registered.
struct MonsterReduceEvent : Event {
    explicit MonsterReduceEvent(int count = 0) : count(count) {}
    int count;
};
struct CutscenePlayEvent : Event {};
struct CutsceneEndEvent : Event {};
// The players walked out of the hub's tent.
struct ExitTentEvent : Event {};
struct PlayerSelectionStartEvent : Event {};
// The characters picked, one per player in player order.
struct PlayerSelectionFinishEvent : Event {
    explicit PlayerSelectionFinishEvent(std::vector<Character> chosen = {}) : chosenCharacters(std::move(chosen)) {}
    std::vector<Character> chosenCharacters;
};
struct PlayerSelectionCancelEvent : Event {};

// --- creatures -----------------------------------------------------------------

struct CreatureBornEvent : Event {
    explicit CreatureBornEvent(ICreature* creature = nullptr) : creature(creature) {}
    ICreature* creature;
};
// Before the death sequence; `dropCoin`, when set, replaces the default coins.
struct CreatureDeadBeforeEvent : Event {
    explicit CreatureDeadBeforeEvent(ICreature* creature = nullptr, bool isKilled = true,
                                     std::optional<int> dropCoin = std::nullopt)
        : creature(creature), isKilled(isKilled), dropCoin(dropCoin) {}
    ICreature* creature;
    bool isKilled;  // killed, rather than removed
    std::optional<int> dropCoin;
};
// After the death sequence.
struct CreatureDeadEvent : Event {
    explicit CreatureDeadEvent(ICreature* creature = nullptr, bool isKilled = true)
        : creature(creature), isKilled(isKilled) {}
    ICreature* creature;
    bool isKilled;
};
struct CreatureReviveEvent : Event {
    explicit CreatureReviveEvent(ICreature* creature = nullptr) : creature(creature) {}
    ICreature* creature;
};
// On the peer of the player who revived a partner.
struct RevivePartnerEvent : Event {};

// --- loot and currency -----------------------------------------------------------

struct CoinDropEvent : Event {
    CoinDropEvent(int amount, engine::Vector3 position) : amount(amount), position(position) {}
    int amount;
    engine::Vector3 position;
    std::optional<engine::Vector3> direction;  // throw direction
    bool isDropFromPlayer = false;             // thrown by a player
    bool isDropAlone = false;                  // paid in single coins instead of tens
    bool isDropFixed = false;                  // the run's coin multiplier does not apply
};
struct CoreDropEvent : Event {
    CoreDropEvent(int amount, engine::Vector3 position) : amount(amount), position(position) {}
    int amount;
    engine::Vector3 position;
    std::optional<engine::Vector3> direction;
};
// On the peer of the player who picked up coins.
struct PlayerLootGoldEvent : Event {
    explicit PlayerLootGoldEvent(int gold = 0, bool isFromPlayer = false) : gold(gold), isFromPlayer(isFromPlayer) {}
    int gold;
    bool isFromPlayer;
};
// On the peer of the player who picked up cores.
struct PlayerLootCoreEvent : Event {
    explicit PlayerLootCoreEvent(int core = 0) : core(core) {}
    int core;
};
struct LootRandomChestEvent : Event {};
struct UnlockItemEvent : Event {};

// --- weapons and damage sources ----------------------------------------------------

struct WeaponSetupEvent : Event {
    explicit WeaponSetupEvent(Weapon* weapon = nullptr) : weapon(weapon) {}
    Weapon* weapon;
};
struct WeaponUnsetEvent : Event {
    explicit WeaponUnsetEvent(Weapon* weapon = nullptr) : weapon(weapon) {}
    Weapon* weapon;
};
struct WeaponIncreaseSetupEvent : Event {
    explicit WeaponIncreaseSetupEvent(WeaponIncreaseSeller* seller = nullptr) : seller(seller) {}
    WeaponIncreaseSeller* seller;
};
struct EmitterInitEvent : Event {
    explicit EmitterInitEvent(DamageEmitter* emitter = nullptr) : emitter(emitter) {}
    DamageEmitter* emitter;
};
struct PanelWeaponOpenEvent : Event {
    explicit PanelWeaponOpenEvent(PlayerObject* player = nullptr) : player(player) {}
    PlayerObject* player;
};
struct PanelWeaponCloseEvent : Event {
    explicit PanelWeaponCloseEvent(PlayerObject* player = nullptr) : player(player) {}
    PlayerObject* player;
};

// --- windows and presentation --------------------------------------------------------

// A window was pushed on the window stack.
struct UIWindowShowEvent : Event {
    explicit UIWindowShowEvent(std::string key = {}) : key(std::move(key)) {}
    std::string key;
};
// A window was popped.
struct UIWindowHideEvent : Event {
    explicit UIWindowHideEvent(std::string key = {}) : key(std::move(key)) {}
    std::string key;
};
struct UITestHideEvent : Event {
    explicit UITestHideEvent(bool isHide = false) : isHide(isHide) {}
    bool isHide;
};
// Selects a page of the tab window (1 is the map).
struct UITabSelectEvent : Event {
    explicit UITabSelectEvent(int index = 0) : index(index) {}
    int index;
};
struct CameraShakeEvent : Event {
    CameraShakeEvent(float duration = 0, float amplitude = 0, float frequency = 0)
        : duration(duration), amplitude(amplitude), frequency(frequency) {}
    float duration;  // seconds
    float amplitude;
    float frequency;
};

// --- rooms and maps (raised by the level flow) ---------------------------------------------

// The first room task registered: the room's exits close.
struct LockRoomEvent : Event {};
// The last room task unregistered.
struct UnlockRoomEvent : Event {};
// A player walked into an open exit (raised on the host), or the hub sends a
// new player to the guide room (Left).
struct ExitRoomEvent : Event {
    explicit ExitRoomEvent(RoomExitLocation exitLocation = RoomExitLocation::None) : exitLocation(exitLocation) {}
    RoomExitLocation exitLocation;
};
// A new map, or a new monument time task: map screens draw it again. Both may be nothing.
struct MapRepaintEvent : Event {
    MapRepaintEvent(const LevelMap* map, const Json* task) : map(map), task(task) {}
    const LevelMap* map;
    const Json* task;
};
// The players moved, or a map effect changed the flags: map screens update.
struct MapUpdateEvent : Event {
    MapUpdateEvent(const LevelMap* map, const RoomNode* currentRoom) : map(map), currentRoom(currentRoom) {}
    const LevelMap* map;
    const RoomNode* currentRoom;
};
// Every end of a run: open map screens close.
struct MapCloseEvent : Event {};
// Declared for the map screens; nothing raises these two.
struct MapOpenEvent : Event {};
struct MapSwitchEvent : Event {};

}  // namespace game
