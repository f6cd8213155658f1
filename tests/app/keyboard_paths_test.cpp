// Every way into play with the keyboard and the mouse alone, as SDL events
// reach the input manager from a window: from the binary's first scene
// through the title menu and character select into the tutorial's first
// room, or into the hub and down into the run; then on from the run after
// Continue, Try again and Back to the hub. Wherever it lands, the character
// walks (W A S D), shoots (the cursor and the left button) and pauses (Escape).

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "app/App.h"
#include "autoplay/Screen.h"
#include "damage/Bullet.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SplashScene.h"
#include "hud/BeginnersGuide.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "level/StartGameTrigger.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"
#include "ui/HBButton.h"
#include "ui/UIGameOver.h"
#include "ui/UIHomeMenu.h"
#include "ui/UIManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UIPlayerSelect.h"
#include "ui/UIPopupWindow.h"

namespace {

using engine::Vector3;
using game::Character;

constexpr int kSecond = 60;

struct KeyboardPathsTest : testing_support::WorldTest {
    void Launch(bool tutorialPassed) {
        engine::BuildPaths::UseDefaultResourcePaths();
        game::HalbrookPlayerPrefs::SetBool(game::SplashScene::IS_NOT_FIRST_GAME, true);
        game::HalbrookPlayerPrefs::SetBool(std::string(game::GlobalConstant::PASS_GUIDE), tutorialPassed);
        app::MakeEventSystemWithFirstScene(world);
        world.scenes().LoadScene("Start");
    }
    engine::InputManager& Input() { return world.Singleton<engine::InputManager>(); }

    // --- the hands: SDL events, as a window delivers them ----------------------------------
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        Input().HandleEvent(e);
    }
    // Down and up before the frame reads them, then a pause for the menus' step clock.
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Key(key, false);
        Frames(20);
    }
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = int(cursor.x);
        e.button.y = int(cursor.y);
        Input().HandleEvent(e);
    }
    void MoveMouse(engine::Vector2 to) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(to.x);
        e.motion.y = int(to.y);
        e.motion.xrel = int(to.x - cursor.x);
        e.motion.yrel = int(to.y - cursor.y);
        cursor = to;
        Input().HandleEvent(e);
    }

    // --- what is on the screen ---------------------------------------------------------------
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    game::UIManager* UI() const { return game::GameManager::GetManager<game::UIManager>(); }
    template <class W>
    W* Shown(std::string_view key) const {
        engine::GameObject* go = UI() ? UI()->FindWindow(key) : nullptr;
        return go && go->activeInHierarchy() ? go->GetComponent<W>() : nullptr;
    }
    template <class W>
    W* OnTop(std::string_view key) const {
        W* w = Shown<W>(key);
        return w && UI()->TopUI() == w ? w : nullptr;
    }
    game::PlayerObject* Player() const { return autoplay::FirstPlayer(); }
    std::string Scene() { return world.scenes().GetActiveScene().name; }
    bool InRun() {
        game::LevelManager* level = game::LevelManager::Get();
        return autoplay::RoomIn(world) && level && level->LevelType() == game::LevelCategory::Forest;
    }

    // --- the steps of a path -----------------------------------------------------------------
    // Steps down a menu's column until the button is highlighted, then Return.
    template <class Menu>
    void Choose(Menu& menu, int button) {
        for (int i = 0; i < 8 && !(menu.Highlighted() && menu.Highlighted()->Index() == button); ++i)
            Tap(SDL_SCANCODE_DOWN);
        ASSERT_TRUE(menu.Highlighted() && menu.Highlighted()->Index() == button) << "button " << button;
        Tap(SDL_SCANCODE_RETURN);
    }
    void AnswerYes() {
        game::UIPopupWindow* popup = UI()->popupWindow();
        ASSERT_TRUE(RunUntil([&] { return popup && popup->gameObject().activeInHierarchy(); }, kSecond));
        Frames(20);  // its step clock lets nothing through just after it shows
        Tap(SDL_SCANCODE_RIGHT);
        ASSERT_EQ(popup->index, 1);
        Tap(SDL_SCANCODE_RETURN);
    }
    // The title menu, taking keys; then Continue or Single player.
    void FromTheTitle(int button) {
        game::UIHomeMenu* home = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            home = OnTop<game::UIHomeMenu>(game::GlobalConstant::KeyUIHomeMenu);
            return home && home->Interactable();
        }, 40 * kSecond)) << "the title menu never came";
        ASSERT_NO_FATAL_FAILURE(Choose(*home, button));
    }
    // Character select: Left or Right taps to alpha, Return to pick, Return to go.
    void PickAlpha() {
        game::UIPlayerSelect* select = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            select = OnTop<game::UIPlayerSelect>(game::GlobalConstant::KeyUIPlayerSelect);
            return select && select->isRunning && !select->highlightCharacters.empty();
        }, 20 * kSecond)) << "character select never came";
        for (int i = 0; i < 8 && select->highlightCharacters.front() != Character::player_alpha; ++i)
            Tap(SDL_SCANCODE_LEFT);
        ASSERT_EQ(select->highlightCharacters.front(), Character::player_alpha);
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(select->chosenCharacters, std::vector<Character>{Character::player_alpha});
        Tap(SDL_SCANCODE_RETURN);
    }
    void WaitForTheHub() {
        ASSERT_TRUE(RunUntil([&] { return Scene() == "Basement" && autoplay::RoomIn(world) && !UI()->HasTopUI(); },
                             30 * kSecond))
            << "the hub never came in";
    }
    // From the hub's start spot down its stairs into the run, walking with S.
    void DownTheStairs() {
        game::LevelManager* level = game::LevelManager::Get();
        if (auto* start = world.FindObjectOfType<game::StartGameTrigger>(); start && !start->hadTrigger) {
            Player()->transform().SetPosition(start->transform().position());
            ASSERT_TRUE(RunUntil([&] { return start->hadTrigger; }, 5 * kSecond)) << "the start spot took no notice";
        }
        game::RoomExit* stairs = nullptr;
        for (game::RoomExit* e : level->GetRoomExits())
            if (e->exitLocation == game::RoomExitLocation::Bottom && e->exitCollider) stairs = e;
        ASSERT_TRUE(stairs) << "no stairs";
        const engine::Vector2 doorway = stairs->exitCollider->bounds().center();
        ASSERT_TRUE(RunUntil([&] { return autoplay::RoomIn(world); }, 5 * kSecond));
        Player()->transform().SetPosition(Vector3{doorway.x, doorway.y + 1.5f, 0});
        Key(SDL_SCANCODE_S, true);
        const bool left = RunUntil([&] { return Scene() != "Basement"; }, 10 * kSecond);
        Key(SDL_SCANCODE_S, false);
        ASSERT_TRUE(left) << "the stairs led nowhere";
        ASSERT_TRUE(RunUntil([&] { return InRun(); }, 30 * kSecond)) << "the run's first room never came in";
    }

    // Walks out of the room by its first exit (keys), into the next room: the run is saved on the way.
    void IntoTheNextRoom() {
        game::LevelManager* level = game::LevelManager::Get();
        // Its waves struck down as they come, until it opens.
        ASSERT_TRUE(RunUntil([&] {
            if (!level->IsRoomLocked()) return true;
            game::GameManager::GetManager<game::LogicManager>()->KillAllMonsters();
            return false;
        }, 60 * kSecond)) << "the room never opened";
        const game::RoomNode* before = level->CurrentRoom();
        game::RoomExit* exit = nullptr;
        for (game::RoomExit* e : level->GetRoomExits()) {
            const game::RoomNode* next =
                level->Map()->GetNode(before->pos + game::RoomExit::GetContraryInDirection(e->exitLocation));
            if (e->exitCollider && next && !next->IsVirtual && !exit) exit = e;
        }
        ASSERT_TRUE(exit) << "no way out of the run's first room";
        const engine::Vector3Int in = game::RoomExit::GetInDirection(exit->exitLocation);
        const engine::Vector2 doorway = exit->exitCollider->bounds().center();
        Player()->transform().SetPosition(Vector3{doorway.x + in.x * 1.5f, doorway.y + in.y * 1.5f, 0});
        const SDL_Scancode key = in.x > 0   ? SDL_SCANCODE_A
                                 : in.x < 0 ? SDL_SCANCODE_D
                                 : in.y > 0 ? SDL_SCANCODE_S
                                            : SDL_SCANCODE_W;
        Key(key, true);
        const bool moved = RunUntil([&] { return level->CurrentRoom() != before; }, 5 * kSecond);
        Key(key, false);
        ASSERT_TRUE(moved) << "walking out with " << SDL_GetScancodeName(key) << " led nowhere";
        ASSERT_TRUE(RunUntil([&] { return InRun(); }, 30 * kSecond)) << "the next room never came in";
    }

    // The character walks, shoots and pauses; the pause is closed again.
    void ExpectControls(const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(RunUntil([&] { return Player() && autoplay::RoomIn(world) && !UI()->HasTopUI(); }, 10 * kSecond));
        game::PlayerObject& p = *Player();
        for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_D}) {
            const Vector3 from = p.transform().position();
            Key(k, true);
            Frames(30);
            Key(k, false);
            Frames(5);
            const float moved = (p.transform().position() - from).magnitude();
            EXPECT_GT(moved, 0.5f) << "walking with " << SDL_GetScancodeName(k);
        }
        // The cursor a little right of the hero, then the left button held.
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        const engine::Vector2 at = cam->WorldToScreenPoint(p.transform().position());
        MoveMouse({at.x + 150, at.y - 20});
        Frames(2);
        Button(SDL_BUTTON_LEFT, true);
        const bool shot = RunUntil(
            [&] {
                for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>())
                    if (b->isActiveAndEnabled() && b->GetFaction() == game::Faction::Player) return true;
                return false;
            },
            kSecond);
        Button(SDL_BUTTON_LEFT, false);
        Frames(5);
        EXPECT_TRUE(shot) << "no shot left the gun";
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(OnTop<game::UIPauseMenu>(game::GlobalConstant::KeyUIPause)) << "Escape paused nothing";
        if (OnTop<game::UIPauseMenu>(game::GlobalConstant::KeyUIPause)) {
            Tap(SDL_SCANCODE_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !UI()->HasTopUI(); }, kSecond)) << "Escape did not resume";
        }
        Frames(10);
    }

    engine::Vector2 cursor{640, 360};
};

TEST_F(KeyboardPathsTest, ANewcomerPlaysTheTutorialsFirstRoom) {
    Launch(false);
    ASSERT_NO_FATAL_FAILURE(FromTheTitle(game::UIHomeMenu::SinglePlayer));
    ASSERT_NO_FATAL_FAILURE(PickAlpha());
    game::BeginnersGuide* guide = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        guide = world.FindObjectOfType<game::BeginnersGuide>();
        return Scene() == "Guide" && guide && guide->isStart && autoplay::RoomIn(world);
    }, 60 * kSecond)) << "the tutorial never started";
    ASSERT_NO_FATAL_FAILURE(ExpectControls("the tutorial's first room"));
    EXPECT_LE(guide->currentRoomIndex, 1);
}

TEST_F(KeyboardPathsTest, AReturningPlayerPlaysTheHubTheRunAndEveryWayBackIn) {
    Launch(true);
    ASSERT_NO_FATAL_FAILURE(FromTheTitle(game::UIHomeMenu::SinglePlayer));
    ASSERT_NO_FATAL_FAILURE(PickAlpha());
    ASSERT_NO_FATAL_FAILURE(WaitForTheHub());
    ASSERT_NO_FATAL_FAILURE(ExpectControls("the hub"));
    ASSERT_NO_FATAL_FAILURE(DownTheStairs());
    ASSERT_NO_FATAL_FAILURE(ExpectControls("the run"));
    ASSERT_NO_FATAL_FAILURE(IntoTheNextRoom());

    // Paused to the hub, the run kept: Continue on the title menu.
    ASSERT_TRUE(game::GameManager::GetManager<game::DataManager>()->IsRoundExist());
    Tap(SDL_SCANCODE_ESCAPE);
    game::UIPauseMenu* pause = OnTop<game::UIPauseMenu>(game::GlobalConstant::KeyUIPause);
    ASSERT_TRUE(pause);
    ASSERT_NO_FATAL_FAILURE(Choose(*pause, game::UIPauseMenu::Basement));
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    ASSERT_NO_FATAL_FAILURE(FromTheTitle(game::UIHomeMenu::Continue));
    ASSERT_TRUE(RunUntil([&] { return InRun(); }, 30 * kSecond)) << "Continue led to no run";
    ASSERT_NO_FATAL_FAILURE(ExpectControls("after Continue"));

    // Struck down: Try again.
    auto strikeDown = [&] {
        Player()->SetCurrentHp(0.5f);
        Player()->TryDead(true);
        return RunUntil([&] { return OnTop<game::UIGameOver>(game::GlobalConstant::KeyUIGameOver) != nullptr; },
                        15 * kSecond);
    };
    ASSERT_TRUE(strikeDown()) << "no game over";
    game::UIGameOver* over = OnTop<game::UIGameOver>(game::GlobalConstant::KeyUIGameOver);
    ASSERT_TRUE(RunUntil([&] { return over->Interactable(); }, 10 * kSecond));
    ASSERT_NO_FATAL_FAILURE(Choose(*over, game::UIGameOver::Restart));
    ASSERT_TRUE(RunUntil([&] { return Player() && autoplay::RoomIn(world) && !UI()->HasTopUI(); }, 40 * kSecond))
        << "Try again led nowhere";
    ASSERT_NO_FATAL_FAILURE(ExpectControls("after Try again in " + Scene()));

    // Struck down again: Back to the hub, and a new game from the title menu.
    if (!InRun()) {
        ASSERT_NO_FATAL_FAILURE(DownTheStairs());
    }
    ASSERT_TRUE(strikeDown()) << "no second game over";
    over = OnTop<game::UIGameOver>(game::GlobalConstant::KeyUIGameOver);
    ASSERT_TRUE(RunUntil([&] { return over->Interactable(); }, 10 * kSecond));
    ASSERT_NO_FATAL_FAILURE(Choose(*over, game::UIGameOver::Basement));
    ASSERT_NO_FATAL_FAILURE(FromTheTitle(game::UIHomeMenu::SinglePlayer));
    ASSERT_NO_FATAL_FAILURE(PickAlpha());
    ASSERT_NO_FATAL_FAILURE(WaitForTheHub());
    ASSERT_NO_FATAL_FAILURE(ExpectControls("the hub after Back to the hub"));
}

}  // namespace
