#pragma once
// The automatic player: plays one run on a virtual controller of input
// player 0, as a person at the screen would, and keeps a record of it. It
// reads the screen through the game's own queries and never sets the game's
// state itself.
//
// On the keyboard and the mouse it decides on a pad of its own that no input
// player reads, and KeyboardMouse plays that pad's state as key and mouse events.
//
// It goes through phases, one per screen it meets: from the binary's first
// scene it skips the opening, chooses single player on the title menu, picks
// its character in the select window, passes the tutorial when sent there,
// walks down the hub's stairs and plays the run. Started in a run (the
// "RunStart" scene) it plays that run alone.
//
// In a room: fight while enemies live (Fighter); when the room is open, open
// the map once, take the coins, open the chest, take the floor loot (weapons,
// cards, items), buy what the coins pay for in a shop, and leave by the exit
// toward the nearest room not yet seen; the boss room comes once every other
// room is seen, and after the boss the top exit leads to the bridge, the end
// of the levels that exist.
//
// One of two players of a run (two on this machine, or a session's host or
// guest), it plays its own player from the run's start ("RunStart", which
// makes the players, on a host once the guest has joined) beside the other
// automatic player. Two on this machine from the game's start go the way two
// people would: the first chooses multiplayer on the title menu and this
// device in the mode window, each claims a controller in the join window by
// pressing submit on its own, in turn, and both pick in the select window. A player that goes down waits for the run: the run is
// lost only when every player is down. Each room change is logged with the
// map's layout and the enemies met in the room left, so the two peers' logs
// of a session can be set side by side.

#include <chrono>
#include <memory>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "autoplay/Fighter.h"
#include "autoplay/RunRecord.h"
#include "engine/core/Math.h"
#include "engine/path/GridGraph.h"
#include "frame/data/GameTypes.h"
#include "frame/events/EventDispatcher.h"

namespace engine {
class Controller;
class GameObject;
class World;
}  // namespace engine
namespace game {
struct CreatureDeadEvent;
struct UnlockRoomEvent;
class PlayerObject;
class RoomExit;
class RoomNode;
}  // namespace game

namespace autoplay {

class KeyboardMouse;

// The character of a key such as "player_alpha"; unknown for any other.
game::Character CharacterOfKey(const std::string& key);
// The player's control is blocked by a catch: presses of any button free it.
bool IsCaught(const game::PlayerObject& p);

struct AutoPlayerOptions {
    uint64_t seed = 0;
    // The key ("alpha" or "player_alpha") picked in the select window.
    std::string character = "alpha";
    // One of two players: two on this machine (`player` 0 or 1 names which
    // input player it plays), or a session's host or guest (`networked`).
    bool pair = false;
    bool networked = false;
    int player = 0;
    // Two on this machine from the game's start: through the title menu, the
    // mode window and the join window (with `pair`).
    bool localLobby = false;
    // Plays at the keyboard and the mouse (SDL events into the event queue,
    // as a window gives them) instead of on a virtual pad.
    bool keyboard = false;
    // A session's host or guest that meets the other peer in the lobby, from
    // the game's start: "host" hosts; "search" joins the first room found;
    // any other text is typed on the address page and joined. Empty: no lobby.
    std::string lobby;
};

class AutoPlayer {
public:
    enum class Phase {
        Title,     // the splash, the opening and the title menu
        Mode,      // the mode window (after the saved run's question, if any)
        Devices,   // the same-device join window: claiming a controller
        Lobby,     // the "LANGame" scene: host, or join, until the select window opens
        Select,    // the character select window
        Travel,    // between screens: waiting to see where the pick has sent it
        Guide,     // the tutorial's rooms
        Hub,       // the hub: to the stairs and down them
        RunStart,  // waiting for the run's player and its first room
        Room,      // playing the current room
        Ended,
    };

    // Adds the virtual controller to `world`'s input; the world opens its
    // first scene ("Start", or "RunStart" for a run alone or a pair) itself.
    AutoPlayer(engine::World& world, AutoPlayerOptions options);
    AutoPlayer(engine::World& world, uint64_t seed, std::string character = "alpha")
        : AutoPlayer(world, OneRun(seed, std::move(character))) {}
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Before each frame of the world: reads the screen and sets the pad (on
    // the keyboard and the mouse: pushes their events).
    void BeforeFrame();
    bool Ended() const { return phase_ == Phase::Ended; }
    Outcome outcome() const { return record_.outcome; }
    Phase phase() const { return phase_; }
    // The record so far; its times are read now.
    const RunRecord& Record();
    engine::Controller& pad() { return *pad_; }

private:
    static AutoPlayerOptions OneRun(uint64_t seed, std::string character) {
        AutoPlayerOptions o;
        o.seed = seed;
        o.character = std::move(character);
        return o;
    }
    void Decide();
    void EnterPhase(Phase phase, const char* name);
    // One step of a screen before the run; each sets `doing_` and `place_`.
    void PlayTitle();
    void PlayMode();
    void PlayDevices();
    void PlayLobby();
    // The lobby's host panel, and its join panel's two pages.
    void PlayLobbyHost();
    void PlayLobbyJoin();
    void PlaySelect();
    // Says yes to the saved run's question when it is on top; true then.
    bool AnswerSavedRunQuestion();
    void FindWhereSent();
    void PlayGuide(game::PlayerObject& p);
    void PlayHub(game::PlayerObject& p);
    // A press held `frames` frames, then let go and `rest` frames waited.
    void Tap(int button, int frames = 2, int rest = 20);
    void Pulse(int axis, float value, int rest = 20);
    // Finishes a press in progress; true while one is.
    bool Pressing();

    void PlayRoom(game::PlayerObject& p);
    void Watch(game::PlayerObject& p);
    void End(Outcome outcome, std::string reason);
    std::string RoomName() const;

    // Walks to a point along the room's path finder; false once there.
    bool WalkTo(game::PlayerObject& p, engine::Vector3 target, float within);
    std::vector<engine::Vector3> FindWay(engine::Vector3 from, engine::Vector3 to);
    // Goes to an object and taps use when it is the player's target; true
    // while it is still at it.
    bool UseObject(game::PlayerObject& p, engine::GameObject& object, const void* interaction);
    bool TakeCoins(game::PlayerObject& p);
    bool TakeLoot(game::PlayerObject& p);
    bool OpenMapOnce();
    bool HealBeforeTheBoss(game::PlayerObject& p);
    bool LeaveRoom(game::PlayerObject& p);
    // Walks into the exit's doorway and on out through it.
    void WalkOut(game::PlayerObject& p, const game::RoomExit& exit);
    game::RoomNode* NextRoom();
    void Stop();
    void OnDead(game::CreatureDeadEvent& e);
    void OnUnlock(game::UnlockRoomEvent& e);

    // Logs a room change: the room entered, the map's layout, and the room
    // left ("X with L of M enemies living": how many of those met there
    // still live), or none.
    void LogRoom(const std::string& left);
    // On a guest, which cannot read the host's kill statistics: the boss of
    // the current room was seen and is gone, and the room has opened.
    void WatchBossRoom();

    // The run is over for this player: the bridge after the boss is in.
    bool ReachedTheEnd() const;

    engine::World& world_;
    AutoPlayerOptions options_;
    bool wasGuest_ = false;     // joined a host: losing it ends the run
    bool bossSeen_ = false;
    engine::Controller* pad_ = nullptr;
    bool padGiven_ = false;
    // On the keyboard and the mouse: the pad decided on, and its hands.
    std::unique_ptr<engine::Controller> ownPad_;
    std::unique_ptr<KeyboardMouse> keys_;
    Phase phase_ = Phase::Title;
    std::string character_;     // "player_alpha"
    std::string place_;         // where it is before the run: "title menu", "tutorial room 3", …
    int pressKind_ = 0;         // 0: none, 1: a button, 2: an axis
    int pressId_ = 0, pressFrames_ = 0, restFrames_ = 0;
    int steps_ = 0;             // menu steps taken on this screen
    int hubStep_ = 0;           // 0: to the start trigger, 1: down the stairs
    int guideTaps_ = 0;
    int guideMark_ = -1;        // the tutorial room and its door, to see progress
    bool selectSeen_ = false;
    int picks_ = 0;             // presses on the wanted card
    std::unique_ptr<KeyboardMouse> typist_;  // types the lobby's address as text events
    RunRecord record_;
    ProgressWatch progress_;
    std::chrono::steady_clock::time_point wallStart_;
    std::string doing_;  // what it was at, for a stuck run's reason

    Fighter fighter_;
    BossDodge bossDodge_;
    int frame_ = 0, fightFrame_ = 0;

    const game::RoomNode* room_ = nullptr;  // the room being played
    std::string roomKey_;  // its map's layout and its cell: the same room in a new copy of the map
    std::string roomName_;
    std::string roomLeft_;  // the room left and its enemies, until the next room is in
    std::set<uint32_t> met_;  // the network ids of the enemies seen living in the room
    int lastLiving_ = 0;
    std::unique_ptr<engine::GridGraph> clearGraph_;  // the room's grid with room to pass
    std::set<const game::RoomNode*> seen_;
    bool bossKilled_ = false;
    int lastCoins_ = -1, lastCards_ = 0, lastWeapons_ = 0;

    // The path being walked, and where it leads.
    std::vector<engine::Vector3> path_;
    engine::Vector3 pathEnd_;
    int pathAge_ = 0;
    engine::Vector3 lastPos_;
    int stillFrames_ = 0;

    // The object being gone to, the frames spent on it, and what was given up.
    const void* using_ = nullptr;  // an object or a coin
    int usingFrames_ = 0;
    std::set<const void*> givenUp_;
    std::set<const engine::GameObject*> heldOnce_;  // weapons once held: left where they lie

    int mapStep_ = 0;  // 0: not yet opened; then frames of the open-and-close
    int exitFrames_ = 0;  // pushing into the doorway
    int healFrames_ = 0, healStand_ = 0;  // healing before the boss
    bool healPressed_ = false;

    game::EventDispatcher::Subscription subs_[2];
    bool subscribed_ = false;
};

}  // namespace autoplay
