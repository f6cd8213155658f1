// From the binary's first scene to a run's start, as a player with a
// controller goes: the splash, the hub's title menu, "single player", the
// hub turning to the character select window, a pick, the finish, and the
// chosen character walking out of the tent; and two players on one device,
// through the mode and join windows.

#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/SplashScene.h"
#include "support/TestSupport.h"
#include "ui/UIHomeMenu.h"
#include "ui/UILocalMultiplay.h"
#include "ui/UIManager.h"
#include "ui/UIMultiplayMode.h"
#include "ui/UIPlayerSelect.h"

namespace {

namespace Pad = engine::JoystickElement;
using game::Character;

struct SelectHubTest : testing_support::WorldTest {
    SelectHubTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        // Not the first launch (the splash leads to the hub), and the guide
        // passed: a newcomer would be sent to the tutorial.
        game::HalbrookPlayerPrefs::SetBool(game::SplashScene::IS_NOT_FIRST_GAME, true);
        game::HalbrookPlayerPrefs::SetBool(std::string(game::GlobalConstant::PASS_GUIDE), true);
        pad = &world.Singleton<engine::InputManager>().AddVirtualController();
        pad->SetDeadZone(0);
        app::MakeEventSystemWithFirstScene(world);
        world.scenes().LoadScene("Start");
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Tap(int button) { Tap(*pad, button); }
    void Tap(engine::Controller& on, int button) {
        on.SetButton(button, true);
        Frames(2);
        on.SetButton(button, false);
        Frames(20);
    }
    void Step(engine::Controller& on, float y) {
        on.SetAxis(Pad::LeftStickY, y);
        Frames(2);
        on.SetAxis(Pad::LeftStickY, 0);
        Frames(20);
    }
    game::UIManager* UI() const { return game::GameManager::GetManager<game::UIManager>(); }
    template <class W>
    W* Shown(const char* key) const {
        game::UIManager* ui = UI();
        engine::GameObject* go = ui ? ui->FindWindow(key) : nullptr;
        return go && go->activeInHierarchy() ? go->GetComponent<W>() : nullptr;
    }
    void OnExitTent(const game::ExitTentEvent&) { ++exitedTent; }

    engine::Controller* pad = nullptr;
    int exitedTent = 0;
};

TEST_F(SelectHubTest, SinglePlayerPicksACharacterWhoWalksOutOfTheTent) {
    auto sub = game::EventDispatcher::Instance().AddListener(this, &SelectHubTest::OnExitTent);
    ASSERT_TRUE(RunUntil([&] {
        auto* home = Shown<game::UIHomeMenu>("UIHomeMenu");
        return home && home->Interactable();
    }, 60 * 30)) << "the title menu never came";
    // The top button, "single player" without a saved run, is lit for pads from the start.
    Tap(Pad::A);

    game::UIPlayerSelect* select = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        select = Shown<game::UIPlayerSelect>("UIPlayerSelect");
        return select && select->isRunning && UI()->TopUI() == select;
    }, 60 * 20)) << "the hub never turned to character select";
    // Nobody has played yet: the cursor starts on the first card.
    EXPECT_EQ(select->highlightCharacters, std::vector<Character>{Character::player_alpha});
    pad->SetAxis(Pad::LeftStickX, 1);  // over to Ponpon
    Frames(2);
    pad->SetAxis(Pad::LeftStickX, 0);
    Frames(20);
    Tap(Pad::A);  // pick
    EXPECT_EQ(select->chosenCharacters, std::vector<Character>{Character::player_ponpon});
    Tap(Pad::A);  // and go
    EXPECT_FALSE(select->gameObject().activeSelf());

    auto* logic = game::GameManager::GetManager<game::LogicManager>();
    ASSERT_EQ(logic->GetPlayers().size(), 1u);
    EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), Character::player_ponpon);
    EXPECT_TRUE(logic->IsGamePrepair());
    ASSERT_TRUE(RunUntil([&] { return exitedTent > 0; }, 60 * 10)) << "the player never left the tent";
}

// Multiplayer, this device, each pad claims a player (the second pad first),
// and the player of the first pad goes on:
// the hub turns to character select for two, each picks on its own pad, and
// both players are made and walk out.
TEST_F(SelectHubTest, TwoPlayersOnOneDeviceClaimTheirPadsAndPickTogether) {
    engine::Controller& pad2 = world.Singleton<engine::InputManager>().AddVirtualController();
    pad2.SetDeadZone(0);
    auto sub = game::EventDispatcher::Instance().AddListener(this, &SelectHubTest::OnExitTent);
    ASSERT_TRUE(RunUntil([&] {
        auto* home = Shown<game::UIHomeMenu>("UIHomeMenu");
        return home && home->Interactable();
    }, 60 * 30)) << "the title menu never came";
    Step(*pad, -1);  // single player is lit: down to multiplayer
    Tap(Pad::A);
    auto* mode = Shown<game::UIMultiplayMode>("UIMultiplayMode");
    ASSERT_NE(mode, nullptr) << "no mode window";
    Step(*pad, -1);
    Tap(Pad::A);
    auto* join = Shown<game::UILocalMultiplay>("UILocalMultiplay");
    ASSERT_NE(join, nullptr) << "no join window";
    Tap(pad2, Pad::A);  // the second pad claims player 1
    Tap(Pad::A);
    ASSERT_EQ(join->joinedPlayers.size(), 2u);
    Tap(Pad::A);

    game::UIPlayerSelect* select = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        select = Shown<game::UIPlayerSelect>("UIPlayerSelect");
        return select && select->isRunning && UI()->TopUI() == select;
    }, 60 * 20)) << "the hub never turned to character select";
    ASSERT_EQ(select->highlightCharacters, (std::vector<Character>{Character::player_alpha, Character::player_ponpon}));
    Tap(Pad::A);  // player 2 (the first pad) picks ponpon
    Tap(pad2, Pad::A);
    EXPECT_EQ(select->chosenCharacters, (std::vector<Character>{Character::player_alpha, Character::player_ponpon}));
    Tap(Pad::A);
    EXPECT_FALSE(select->gameObject().activeSelf());

    auto* logic = game::GameManager::GetManager<game::LogicManager>();
    ASSERT_EQ(logic->GetPlayers().size(), 2u);
    EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), Character::player_alpha);
    EXPECT_EQ(logic->GetPlayers()[1]->GetCharacter(), Character::player_ponpon);
    ASSERT_TRUE(RunUntil([&] { return exitedTent > 0; }, 60 * 10)) << "the players never left the tent";
}

}  // namespace
