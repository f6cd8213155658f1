// The automatic player's screens before the run: the opening and the title
// menu, the mode and join windows of two players on this machine, the
// character select window, the tutorial and the hub's stairs.

#include <fmt/format.h>

#include <algorithm>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Screen.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/SkipTip.h"
#include "hud/BeginnersGuide.h"
#include "level/LevelManager.h"
#include "level/RoomExit.h"
#include "level/StartGameTrigger.h"
#include "loot/LootObject.h"
#include "player/PlayerObject.h"
#include "ui/HBButton.h"
#include "ui/UIHomeMenu.h"
#include "ui/UILocalMultiplay.h"
#include "ui/UIManager.h"
#include "ui/UIMultiplayMode.h"
#include "ui/UIPlayerSelect.h"
#include "ui/UIPopupWindow.h"

namespace autoplay {

namespace Pad = engine::JoystickElement;
using engine::Vector3;

namespace {

constexpr const char* kGuideScene = "Guide";
constexpr const char* kHubScene = "Basement";
constexpr const char* kLobbyScene = "LANGame";
// The height the tutorial's doorways line up at.
constexpr float kGuideLaneY = -1.0f;
// Menu steps tried one way before the other.
constexpr int kStepsOneWay = 12;
// The popup's yes button.
constexpr int kYesButton = 1;

// A run counts as under way only when this player's creature exists and the level's type is
// Forest. A missing level manager reads as no run.
bool InRun(int player) {
    game::LevelManager* level = game::LevelManager::Get();
    return OwnPlayer(player) && level && level->LevelType() == game::LevelCategory::Forest;
}

std::string SceneName(engine::World& world) { return world.scenes().GetActiveScene().name; }

}  // namespace

// The key must match an enum name exactly, case included. A key that matches nothing comes back as
// unknown, so callers get a valid enum value either way.
game::Character CharacterOfKey(const std::string& key) {
    for (const game::EnumName& n : game::EnumNames<game::Character>())
        if (n.name == key && n.value != int(game::Character::unknown)) return game::Character(n.value);
    return game::Character::unknown;
}

// Setting steps_ to 0 restarts the search that PlayTitle and PlaySelect make through a menu. A
// null name changes the phase without recording it, and a name equal to the last one recorded is
// not added twice. Progress is reported in either case.
void AutoPlayer::EnterPhase(Phase phase, const char* name) {
    phase_ = phase;
    steps_ = 0;
    if (name && (record_.phases.empty() || record_.phases.back() != name)) {
        record_.phases.emplace_back(name);
        engine::Log::Info("autoplay: {} at {:.0f} s", name, world_.time().unscaledTime);
    }
    progress_.Progress(world_.time().unscaledTime);
}

// Only starts the press: the button stays down until Pressing has been called `frames` times. With
// frames 2 and rest 30, the second call releases it, the next 30 only count down the rest, and the
// 33rd returns false.
void AutoPlayer::Tap(int button, int frames, int rest) {
    pad_->SetButton(button, true);
    pressKind_ = 1, pressId_ = button, pressFrames_ = frames, restFrames_ = rest;
}

// The axis returns to 0 after two calls of Pressing, so a menu sees separate pushes and not one
// long hold.
void AutoPlayer::Pulse(int axis, float value, int rest) {
    pad_->SetAxis(axis, value);
    pressKind_ = 2, pressId_ = axis, pressFrames_ = 2, restFrames_ = rest;
}

// True while a press or the rest after it is still running. Each call counts one frame down, so it
// must be called once a frame for the frame counts to hold.
bool AutoPlayer::Pressing() {
    if (pressFrames_ > 0) {
        if (--pressFrames_ == 0) {
            // pressId_ is a button or an axis depending on pressKind_, so the kind decides which
            // of the two is let go.
            if (pressKind_ == 1) pad_->SetButton(pressId_, false);
            if (pressKind_ == 2) pad_->SetAxis(pressId_, 0);
            pressKind_ = 0;
        }
        return true;
    }
    if (restFrames_ > 0) return --restFrames_, true;
    return false;
}

// The checks run from the most advanced state back to the earliest: a run already going, a pair
// that needs no menus, the second local player, the opening, and last the title menu itself. Each
// one returns, so at most one press starts per call.
void AutoPlayer::PlayTitle() {
    // Through the menus to a second player: on this machine, or in the network lobby.
    const bool lobby = !options_.lobby.empty();
    const bool multiplayer = options_.localLobby || lobby;
    place_ = options_.pair && !multiplayer ? "the run's start" : "title menu";
    if (InRun(options_.player)) {
        // Started in a run: no screens before it.
        place_.clear();
        return EnterPhase(Phase::RunStart, "run");
    }
    if (options_.pair && !multiplayer) {
        // A pair's run starts at the run's start, on a host once both peers are in.
        doing_ = game::IsNetworkGuest() ? "waiting for the host's run"
                 : options_.networked   ? "waiting for the guest and the run"
                                        : "waiting for the run";
        return;
    }
    // Two pads steering the same menu would disturb each other, so only player 0 moves the
    // selection here.
    if (options_.localLobby && options_.player != 0) {
        // The first player leads through the menus; this one claims in the join window.
        doing_ = "waiting for the join window";
        if (Shown<game::UILocalMultiplay>(game::GlobalConstant::KeyUILocalMultiplay))
            EnterPhase(Phase::Devices, nullptr);
        return;
    }
    // The opening: a first press shows its skip prompt, cancel then skips.
    for (game::SkipTip* tip : world_.FindObjectsOfType<game::SkipTip>())
        if (tip->isActiveAndEnabled()) {
            doing_ = "skipping the opening";
            // The same tap serves both presses. The rest of 30 keeps them apart, so the prompt can
            // come up before the second one cancels.
            return Tap(Pad::B, 2, 30);
        }
    auto* home = Shown<game::UIHomeMenu>(game::GlobalConstant::KeyUIHomeMenu);
    if (!home || !home->Interactable()) {
        doing_ = "waiting for the title menu";
        return;
    }
    // Done once only: EnterPhase sets steps_ to 0, and doing so on each call would keep the search
    // below from ever changing direction.
    if (record_.phases.empty()) EnterPhase(Phase::Title, "title");
    const int wanted = multiplayer ? game::UIHomeMenu::MultiPlayer : game::UIHomeMenu::SinglePlayer;
    doing_ = multiplayer ? "choosing multiplayer" : "choosing single player";
    // The index may lie outside the list or point at an empty entry; the stick then simply moves
    // on. The match is made on the button's own Index(), not on its place in the list.
    const int at = home->index;
    if (at >= 0 && at < int(home->buttons.size()) && home->buttons[size_t(at)] &&
        home->buttons[size_t(at)]->Index() == wanted) {
        Tap(Pad::A);
        return EnterPhase(multiplayer ? Phase::Mode : Phase::Select, nullptr);
    }
    // The first 12 pushes (steps_ 0 to 11) go one way and the later ones the other, so the wanted
    // button is reached from either side, even in a menu that does not wrap round.
    Pulse(Pad::LeftStickY, steps_++ < kStepsOneWay ? -1.0f : 1.0f);
}

// True means the popup was on top and a press has been started, so the caller must return without
// pressing anything else. Moving to yes and confirming take two separate calls.
bool AutoPlayer::AnswerSavedRunQuestion() {
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    game::UIPopupWindow* popup = ui ? ui->popupWindow() : nullptr;
    if (!popup || !popup->gameObject().activeInHierarchy() || ui->TopUI() != popup) return false;
    // Asked whether the saved run may go: a new game is wanted, so yes (the
    // right-hand button).
    doing_ = "starting anew over the saved run";
    if (popup->index != kYesButton) Pulse(Pad::LeftStickX, 1.0f);
    else Tap(Pad::A);
    return true;
}

void AutoPlayer::PlayMode() {
    place_ = "mode window";
    if (AnswerSavedRunQuestion()) return;
    // An open join window or the lobby scene shows that the choice has already been taken, so both
    // are tested before the mode window is looked for.
    if (Shown<game::UILocalMultiplay>(game::GlobalConstant::KeyUILocalMultiplay))
        return EnterPhase(Phase::Devices, nullptr);
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    if (world_.scenes().GetActiveScene().name == kLobbyScene) return EnterPhase(Phase::Lobby, nullptr);
    auto* mode = Shown<game::UIMultiplayMode>(game::GlobalConstant::KeyUIMultiplayMode);
    // The window must be on top and not closing, or the press would go to another window or be
    // made twice.
    if (!mode || !ui || ui->TopUI() != mode || mode->IsClosing()) {
        doing_ = "waiting for the mode window";
        return;
    }
    if (record_.phases.empty() || record_.phases.back() != "mode") EnterPhase(Phase::Mode, "mode");
    const bool network = !options_.lobby.empty();
    const int wanted = network ? game::UIMultiplayMode::LANGame : game::UIMultiplayMode::LocalGame;
    if (mode->index == wanted) {
        doing_ = network ? "choosing network play" : "choosing this device";
        return Tap(Pad::A, 2, 30);
    }
    // The first step selects the top button (this device); from there, down
    // to the network, or from the network up.
    doing_ = network ? "selecting network play" : "selecting this device";
    // With nothing selected (an index below 0) the push is -1 whichever button is wanted.
    // Otherwise the sign follows from comparing the two indexes, so no step count is needed here.
    Pulse(Pad::LeftStickY, mode->index < 0 || mode->index < wanted ? -1.0f : 1.0f);
}

// Both local players run this with their own pads and take turns by the number of players already
// joined. The window's disappearance, not a press, is what leads on to the character select.
void AutoPlayer::PlayDevices() {
    place_ = "join window";
    auto* join = Shown<game::UILocalMultiplay>(game::GlobalConstant::KeyUILocalMultiplay);
    if (!join) {
        doing_ = "waiting for the character select window";
        if (Shown<game::UIPlayerSelect>(game::GlobalConstant::KeyUIPlayerSelect)) EnterPhase(Phase::Select, nullptr);
        return;
    }
    if (record_.phases.empty() || record_.phases.back() != "devices") EnterPhase(Phase::Devices, "devices");
    if (join->isCancel) {
        doing_ = "watching the join window close";
        return;
    }
    const size_t joined = join->joinedPlayers.size();
    // Looks for this very pad among the joined players, so a pad that has claimed its place does
    // not submit a claim again.
    const bool mine = std::any_of(join->joinedPlayers.begin(), join->joinedPlayers.end(),
                                  [this](const engine::InputPlayer* p) { return p && p->HasController(*pad_); });
    // Claims go in turn: player 1 first, then player 2; the first confirms.
    if (!mine && int(joined) == options_.player) {
        // Player 0 claims while nobody has joined, player 1 once one has. That order ties each pad
        // to its own player number.
        doing_ = fmt::format("claiming player {} with submit", options_.player + 1);
        return Tap(Pad::A);
    }
    // Only player 0 confirms, and only with the window full: with maxPlayers 2, once both have
    // joined.
    if (options_.player == 0 && int(joined) >= join->maxPlayers) {
        doing_ = "going on to character select";
        return Tap(Pad::A);
    }
    doing_ = "waiting for the other player to claim";
}

// A pick takes two presses in separate calls: the first chooses the highlighted card, the second
// confirms the chosen character. The state is read from the window each time, so a press that had
// no effect is repeated.
void AutoPlayer::PlaySelect() {
    place_ = "character select";
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    auto* select = Shown<game::UIPlayerSelect>(game::GlobalConstant::KeyUIPlayerSelect);
    // Only player 0 answers the popup, so two pads never press on the same question.
    if (!select && options_.player == 0 && AnswerSavedRunQuestion()) return;
    if (!select) {
        doing_ = "waiting for the character select window";
        // A window that was seen and is now gone means the selection is over. One not yet seen is
        // still on its way.
        if (selectSeen_) EnterPhase(Phase::Travel, nullptr);
        return;
    }
    if (!selectSeen_) selectSeen_ = true, EnterPhase(Phase::Select, "select");
    const size_t me = size_t(options_.player);
    // Both lists are indexed by player number, so each needs more than `me` entries before it is
    // read.
    if (!select->isRunning || !ui || ui->TopUI() != select || select->highlightCharacters.size() <= me ||
        select->chosenCharacters.size() <= me) {
        doing_ = "waiting for the character select window to take input";
        return;
    }
    const game::Character want = CharacterOfKey(character_);
    if (select->chosenCharacters[me] == want) {
        doing_ = "confirming the pick";
        return Tap(Pad::A);
    }
    if (select->highlightCharacters[me] == want) {
        // A locked card takes no pick: the run goes no further.
        doing_ = ++picks_ > 3 ? fmt::format("picking {}, whose card takes no pick (locked?)", character_)
                              : fmt::format("picking {}", character_);
        return Tap(Pad::A);
    }
    doing_ = fmt::format("looking for {} among the cards", character_);
    // The same search as in the title menu, sideways: 12 pushes left, then right.
    Pulse(Pad::LeftStickX, steps_++ < kStepsOneWay ? -1.0f : 1.0f);
}

// Sorts out where a scene change has led. A room that is in but fits none of the cases leaves the
// phase as it is, and the next call looks again.
void AutoPlayer::FindWhereSent() {
    if (place_.empty()) place_ = "between screens";
    doing_ = "waiting for the next screen";
    Stop();
    if (!RoomIn(world_)) return;
    const std::string scene = SceneName(world_);
    if (InRun(options_.player)) {
        place_.clear();
        return EnterPhase(Phase::Room, "run");
    }
    // The guide object must exist as well as the scene, because PlayGuide goes straight back to
    // Travel without it.
    if (scene == kGuideScene && world_.FindObjectOfType<game::BeginnersGuide>())
        return EnterPhase(Phase::Guide, "tutorial");
    if (scene == kHubScene) {
        hubStep_ = 0;
        return EnterPhase(Phase::Hub, "hub");
    }
}

// Plays the tutorial room by room. While a door is shut the room's own task is done; once it is
// open, or in a room without a task, the player walks left. Enemies come before both.
void AutoPlayer::PlayGuide(game::PlayerObject& p) {
    game::BeginnersGuide* g = world_.FindObjectOfType<game::BeginnersGuide>();
    if (!g || SceneName(world_) != kGuideScene) return EnterPhase(Phase::Travel, nullptr);
    const int k = g->currentRoomIndex;
    place_ = k == 0 ? "tutorial's opening" : fmt::format("tutorial room {}", k);
    // Only rooms 1 to 6 are asked about a door; elsewhere the way counts as open.
    const bool shut = k >= 1 && k <= 6 && !g->IsDoorOpen(k);
    // Room and door state make one number: room 3 shut is 6, room 3 open is 7, room 4 shut is 8.
    // Any change counts as progress.
    if (const int mark = k * 2 + !shut; mark != guideMark_)
        guideMark_ = mark, progress_.Progress(world_.time().unscaledTime);
    if (!RoomIn(world_) || !g->isStart) {
        doing_ = "waiting for the tutorial to start";
        return Stop();
    }
    // The map is shut again before walking on.
    if (auto* ui = game::GameManager::GetManager<game::UIManager>()) {
        engine::GameObject* tab = ui->FindWindow(game::GlobalConstant::KeyUITab);
        // The map is left alone while the door is shut, since room 6 is passed by opening it. Once
        // the door is open, a second press of the same button closes it.
        if (tab && tab->activeInHierarchy() && !shut) {
            doing_ = "closing the map";
            Stop();
            return Tap(Pad::Back, 2, 30);
        }
    }
    std::vector<game::CreatureObject*> enemies = LivingEnemies();
    if (k == 3 && shut) {
        // The skill on the target, now and then, as the guide asks; then the target.
        if (game::CreatureObject* target = g->layer3Creature.get();
            target && target->IsAlive() && std::find(enemies.begin(), enemies.end(), target) == enemies.end())
            enemies.push_back(target);
        // Uses the skill on counts 1, 121, 241 and so on; the calls between go to the fighter.
        if (++guideTaps_ % 120 == 1) {
            doing_ = "using the skill on the target";
            Stop();
            return Pulse(Pad::LeftTrigger, 1, 4);
        }
    }
    if (!enemies.empty()) {
        doing_ = fmt::format("fighting {} enemies, the first {}", enemies.size(), enemies.front()->Key());
        fighter_.Drive(p, *pad_, fightFrame_++, enemies, EnemyShots(world_));
        return;
    }
    if (shut && k == 4) {
        engine::GameObject* weapon = nullptr;
        // Only the first child counts, and only while it is active.
        if (g->layer4 && !g->layer4->transform().children().empty())
            if (engine::GameObject& go = g->layer4->transform().children().front()->gameObject(); go.activeSelf())
                weapon = &go;
        auto* loot = weapon ? weapon->GetComponent<game::LootObject>() : nullptr;
        // Taking the weapon needs a free place among two, loot that can still be used and an
        // object not given up on. If one of these fails, or UseObject returns false, the weapons
        // are switched instead.
        if (p.weaponList.size() < 2 && loot && !loot->IsEndInteraction() && !givenUp_.count(weapon)) {
            doing_ = "taking the floor weapon";
            if (UseObject(p, *weapon, static_cast<const game::IInteraction*>(loot))) return;
        }
        doing_ = "switching weapons";
        Stop();
        return Tap(Pad::Y, 2, 40);
    }
    if (shut && k == 6) {
        doing_ = "opening the map";
        Stop();
        return Tap(Pad::Back, 2, 40);
    }
    const Vector3 at = p.transform().position();
    doing_ = fmt::format("walking left (the player at {:.1f}, {:.1f})", at.x, at.y);
    pad_->SetAxis(Pad::LeftStickX, -1);
    // Steers in proportion to the distance from the lane: at y -0.8 the stick gets -0.4, and at y
    // 0 the -2 is clamped to -1. The axes are set directly, so they stay held from frame to frame.
    pad_->SetAxis(Pad::LeftStickY, std::clamp((kGuideLaneY - at.y) * 2, -1.0f, 1.0f));
}

// Goes in two stages kept in hubStep_: 0 walks to the start trigger, 1 walks out by the bottom
// exit.
void AutoPlayer::PlayHub(game::PlayerObject& p) {
    place_ = "hub";
    if (SceneName(world_) != kHubScene || InRun(options_.player)) return EnterPhase(Phase::Travel, nullptr);
    if (!RoomIn(world_)) {
        doing_ = "waiting for the hub";
        return Stop();
    }
    game::StartGameTrigger* start = world_.FindObjectOfType<game::StartGameTrigger>();
    if (hubStep_ == 0 && start && !start->hadTrigger) {
        doing_ = "walking to the stairs";
        if (WalkTo(p, start->transform().position(), 0.3f)) return;
    }
    // Reached when the trigger has fired, is not there, or WalkTo returns false. The old route is
    // cleared so that it is not followed towards the stairs.
    if (hubStep_ == 0) hubStep_ = 1, path_.clear(), exitFrames_ = 0;
    game::RoomExit* stairs = nullptr;
    // If several bottom exits have a collider, the last one in the list is taken.
    for (game::RoomExit* e : game::LevelManager::Get()->GetRoomExits())
        if (e->exitLocation == game::RoomExitLocation::Bottom && e->exitCollider) stairs = e;
    if (!stairs) {
        doing_ = "finding no stairs";
        return Stop();
    }
    WalkOut(p, *stairs);
    // The prefix is added after WalkOut, so it goes in front of whatever doing_ holds by then.
    doing_ = "walking down the stairs, " + doing_;
}

}  // namespace autoplay
