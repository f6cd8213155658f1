// The two-player way in from the title menu: the mode window (same device or
// local network) and the same-device join window, where each player claims
// a controller by pressing submit on it, from their layouts and through the
// window manager's routing; drawn pictures of both.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Controller.h"
#include "engine/render/RenderTarget.h"
#include "frame/FrameFakes.h"
#include "frame/ports/ISceneStorageManager.h"
#include "ui/UIDeviceJoin.h"
#include "ui/UIHomeMenu.h"
#include "ui/UILocalMultiplay.h"
#include "ui/UIMultiplayMode.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

namespace Pad = engine::JoystickElement;
using engine::Controller;
using engine::InputPlayer;

// The room store, noting the scenes asked for without loading them.
struct NotingStorage : fakes::Storage {
    void LoadNewScene(const std::string& scene, std::function<void()>) override { loads.push_back(scene); }
};

struct TwoPlayerWindowsTest : UIWorldTest {
    TwoPlayerWindowsTest() {
        home = Keyed("UIHomeMenu")->GetComponent<UIHomeMenu>();
        mode = Keyed("UIMultiplayMode")->GetComponent<UIMultiplayMode>();
        join = Keyed("UILocalMultiplay")->GetComponent<UILocalMultiplay>();
        selections = EventDispatcher::Instance().AddListener(this, &TwoPlayerWindowsTest::OnSelection);
    }
    void OnSelection(const PlayerSelectionStartEvent&) { ++selectionStarts; }
    static int Key(const char* name) { return SDL_GetScancodeFromName(name); }
    InputPlayer* P(int id) { return input->GetPlayer(id); }
    InputPlayer& System() { return input->systemPlayer(); }
    Controller& keys() { return input->keyboard(); }

    // The title menu settled, then the mode window over it.
    void OpenMode() {
        ui->OpenUIWindow("UIHomeMenu");
        Seconds(1);
        ui->OpenUIWindow("UIMultiplayMode");
        Seconds(0.25);
    }
    // The join window over the title menu, grown in.
    void OpenJoin() {
        ui->OpenUIWindow("UIHomeMenu");
        Seconds(1);
        ui->OpenUIWindow("UILocalMultiplay");
        Seconds(0.5);
    }
    void ClickMouse() {
        input->mouse().SetButton(engine::MouseElement::LeftButton, true);
        Frames(1);
        input->mouse().SetButton(engine::MouseElement::LeftButton, false);
        Seconds(0.25);
    }
    bool Ready(int place) const { return join->joinList[size_t(place)]->IsReady(); }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }

    UIHomeMenu* home = nullptr;
    UIMultiplayMode* mode = nullptr;
    UILocalMultiplay* join = nullptr;
    EventDispatcher::Subscription selections;
    int selectionStarts = 0;
};

// Nothing is selected when the window opens, so a submit does nothing until
// a step or the pointer selects a button; steps are clamped to the two.
TEST_F(TwoPlayerWindowsTest, TheModeWindowOpensWithNothingSelectedAndSubmitWaitsForASelection) {
    OpenMode();
    ASSERT_EQ(ui->TopUI(), mode);
    EXPECT_EQ(mode->index, -1);
    for (auto& b : mode->buttons) EXPECT_FALSE(b->GetComponent<engine::Animator>()->GetBool("IsHighlighted"));
    Tap(keys(), Key("Return"));
    Tap(*pad0, Pad::A);
    EXPECT_EQ(ui->TopUI(), mode);
    EXPECT_EQ(logic->localTeamSize, 1);

    struct Step {
        std::function<void()> press;
        int index;
    };
    const Step steps[] = {
        {[&] { Tap(keys(), Key("Down")); }, 0},  // the first step selects the first button
        {[&] { Tap(keys(), Key("Down")); }, 1},
        {[&] { Push(*pad0, Pad::LeftStickY, -1); }, 1},  // clamped
        {[&] { Tap(*pad0, Pad::DPadUp); }, 0},
        {[&] { Tap(*pad0, Pad::DPadUp); }, 0},
    };
    for (const Step& s : steps) {
        s.press();
        EXPECT_EQ(mode->index, s.index);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(mode->buttons[size_t(i)]->GetComponent<engine::Animator>()->GetBool("IsHighlighted"), i == s.index);
    }
}

// Same device sets two players and opens the join window, the title menu
// still beneath; the network choice sets one, hands every controller to
// player 0 and loads the lobby through the room store, and the window
// hides once the lobby is in. Without the lobby scene, the network button
// only says it is not there.
TEST_F(TwoPlayerWindowsTest, TheChoicesSetThePlayersOnThisDeviceAndLeaveForTheirWindowOrScene) {
    OpenMode();
    Tap(keys(), Key("Down"));
    Tap(keys(), Key("Return"));
    EXPECT_EQ(logic->localTeamSize, 2);
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{join, home}));
    EXPECT_FALSE(mode->gameObject().activeSelf());
    ui->CloseUIWindow("UILocalMultiplay");

    auto* storage = world.CreateGameObject("Storage")->AddComponent<NotingStorage>();
    ServiceSlot<ISceneStorageManager>::Set(storage);
    HBButton* lan = mode->buttons[UIMultiplayMode::LANGame].get();
    for (bool lobbyExists : {false, true}) {
        SCOPED_TRACE(lobbyExists ? "with the lobby" : "without the lobby");
        if (lobbyExists) world.scenes().Register("LANGame", [](engine::World&, const engine::Scene&) {});
        ui->CloseUIWindow("UIMultiplayMode");
        ui->OpenUIWindow("UIMultiplayMode");
        Seconds(0.25);
        EXPECT_EQ(lan->isDisable, !lobbyExists);
        logic->localTeamSize = 2;
        pad1->SetDeadZone(0);
        System().AddController(*pad1, true);
        Tap(*pad0, Pad::DPadDown);
        Tap(*pad0, Pad::DPadDown);
        Tap(*pad0, Pad::A);
        if (!lobbyExists) {
            EXPECT_TRUE(lan->IsTipShown());
            EXPECT_TRUE(storage->loads.empty());
            EXPECT_EQ(ui->TopUI(), mode);
            continue;
        }
        EXPECT_EQ(logic->localTeamSize, 1);
        EXPECT_TRUE(P(0)->HasController(*pad1));
        EXPECT_TRUE(P(0)->HasController(keys()));
        EXPECT_EQ(storage->loads, std::vector<std::string>{"LANGame"});
        EXPECT_TRUE(mode->gameObject().activeSelf());  // until the lobby is in
        Tap(*pad0, Pad::A);
        EXPECT_EQ(storage->loads.size(), 1u);  // chosen once
        world.scenes().sceneLoaded.Raise(engine::Scene{1, "LANGame"}, engine::LoadSceneMode::Single);
        EXPECT_FALSE(mode->gameObject().activeSelf());
    }
}

// Cancel pops the panel and closes; the title menu beneath is on top again.
TEST_F(TwoPlayerWindowsTest, CancellingTheModeWindowGoesBackToTheTitleMenu) {
    OpenMode();
    Tap(*pad0, Pad::DPadDown);
    pad0->SetButton(Pad::B, true);
    Frames(1);
    pad0->SetButton(Pad::B, false);
    Frames(3);
    EXPECT_TRUE(mode->IsClosing());
    EXPECT_GT(mode->window->gameObject().transform().localScale().x, 1.0f);
    Tap(*pad0, Pad::A);  // during the pop: nothing chosen
    EXPECT_EQ(logic->localTeamSize, 1);
    EXPECT_FALSE(mode->gameObject().activeSelf());
    EXPECT_EQ(ui->TopUI(), home);
    EXPECT_TRUE(home->Interactable());
}

// Each way of claiming: the first player number takes the controller that
// pressed submit (the keyboard or the mouse bring each other), and the
// widget shows the kind.
TEST_F(TwoPlayerWindowsTest, SubmitOnAControllerClaimsTheNextPlayerWithIt) {
    struct Case {
        const char* name;
        std::function<void()> press;
        bool keyboard;
    };
    const Case cases[] = {
        {"Return", [&] { Tap(keys(), Key("Return")); }, true},
        {"a click", [&] { ClickMouse(); }, true},
        {"(A) on a pad", [&] { Tap(*pad1, Pad::A); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJoin();
        ASSERT_EQ(ui->TopUI(), join);
        for (Controller* ctl : input->controllers()) EXPECT_TRUE(System().HasController(*ctl)) << ctl->name();
        EXPECT_FALSE(Ready(0));
        EXPECT_TRUE(Shown(join->tipLabels[0]));
        c.press();
        ASSERT_EQ(join->joinedPlayers, std::vector<InputPlayer*>{P(0)});
        EXPECT_TRUE(Ready(0));
        EXPECT_FALSE(Ready(1));
        EXPECT_EQ(Shown(join->joinList[0]->keyboard), c.keyboard);
        EXPECT_EQ(Shown(join->joinList[0]->joystick), !c.keyboard);
        EXPECT_EQ(P(0)->HasController(keys()), c.keyboard);
        EXPECT_EQ(P(0)->HasController(input->mouse()), c.keyboard);
        EXPECT_EQ(P(0)->HasController(*pad1), !c.keyboard);
        EXPECT_EQ(P(0)->controllers().size(), c.keyboard ? 2u : 1u);
        ui->CloseUIWindow("UILocalMultiplay");
        ui->CloseUIWindow("UIHomeMenu");
    }
}

// With both in: a submit from an unclaimed controller only logs, a claimed
// one does not claim again, and either player's submit goes on to
// character select (the title menu slides out).
TEST_F(TwoPlayerWindowsTest, WithBothJoinedEitherPlayerConfirmsAndTheSystemPlayerDoesNot) {
    for (int confirmer : {0, 1}) {
        SCOPED_TRACE(confirmer);
        selectionStarts = 0;
        Controller* third = &input->AddVirtualController(engine::ControllerType::Joystick, "Pad 3");
        OpenJoin();
        Tap(*pad0, Pad::A);
        Tap(*pad0, Pad::A);  // already claimed: no second player
        EXPECT_EQ(join->joinedPlayers.size(), 1u);
        Tap(keys(), Key("Return"));
        ASSERT_EQ(join->joinedPlayers, (std::vector<InputPlayer*>{P(0), P(1)}));
        EXPECT_TRUE(Shown(join->tipLabels[1]));
        EXPECT_FALSE(Shown(join->tipLabels[0]));
        EXPECT_EQ(selectionStarts, 0);  // the claiming press does not confirm
        {
            engine::LogCapture log;
            Tap(*third, Pad::A);
            EXPECT_EQ(log.Count("Max player limit already reached!"), 1);
        }
        EXPECT_EQ(selectionStarts, 0);
        EXPECT_TRUE(join->gameObject().activeSelf());
        if (confirmer == 0) Tap(*pad0, Pad::A);
        else Tap(keys(), Key("Return"));
        EXPECT_EQ(selectionStarts, 1);
        EXPECT_FALSE(join->gameObject().activeSelf());
        EXPECT_FALSE(home->Interactable());  // sliding out
        EXPECT_TRUE(P(0)->HasController(*pad0));
        EXPECT_TRUE(P(1)->HasController(keys()));
        EXPECT_TRUE(P(0)->HasController(*third));  // the unclaimed one, once the window is gone
        Seconds(2);
        input->DisconnectController(*third);
        ui->CloseUIWindow("UIHomeMenu");
    }
}

// Cancel pops the panel: no submit is handled meanwhile, and at the end
// every controller is player 0's, the claimed ones too.
TEST_F(TwoPlayerWindowsTest, CancelDuringThePopHandlesNoSubmitAndGivesEverythingToPlayerZero) {
    OpenJoin();
    Tap(*pad1, Pad::A);
    pad0->SetButton(Pad::B, true);
    Frames(1);
    pad0->SetButton(Pad::B, false);
    Frames(2);
    EXPECT_TRUE(join->isCancel);
    EXPECT_TRUE(join->gameObject().activeSelf());
    pad0->SetButton(Pad::A, true);
    Frames(1);
    pad0->SetButton(Pad::A, false);
    EXPECT_EQ(join->joinedPlayers.size(), 1u);
    Seconds(0.5);
    EXPECT_FALSE(join->gameObject().activeSelf());
    EXPECT_EQ(selectionStarts, 0);
    for (Controller* ctl : input->controllers()) EXPECT_TRUE(P(0)->HasController(*ctl)) << ctl->name();
    EXPECT_TRUE(P(1)->controllers().empty());
    EXPECT_EQ(ui->TopUI(), home);
}

// A pad plugged in while the window waits is nobody's, so it can claim;
// once the window is gone, a new pad is placed as usual again.
TEST_F(TwoPlayerWindowsTest, APadPluggedInDuringTheWaitCanClaim) {
    OpenJoin();
    Tap(keys(), Key("Return"));
    Controller& late = input->AddVirtualController(engine::ControllerType::Joystick, "Late Pad");
    EXPECT_TRUE(System().HasController(late));
    EXPECT_TRUE(P(1)->controllers().empty());
    Tap(late, Pad::A);
    EXPECT_EQ(join->joinedPlayers, (std::vector<InputPlayer*>{P(0), P(1)}));
    EXPECT_TRUE(P(1)->HasController(late));
    ui->CloseUIWindow("UILocalMultiplay");
    for (InputPlayer* p : {P(0), P(1)}) p->ClearControllers();
    Controller& after = input->AddVirtualController(engine::ControllerType::Joystick, "After Pad");
    EXPECT_TRUE(P(0)->HasController(after));
}

// --- pictures ---------------------------------------------------------------------

struct DrawnTwoPlayerWindowsTest : TwoPlayerWindowsTest {
    DrawnTwoPlayerWindowsTest() {
        target = engine::RenderTarget::OpenOffscreen({1280, 720});
        world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    }
    engine::Color At(int x, int y) { return target->PixelAt(x, y); }
    engine::Rect RectOf(engine::GameObject& go) {
        engine::UICanvas::ForceUpdateCanvases(world);
        return engine::RectTransform::Ensure(go).screenRect();
    }
    engine::Color CenterOf(engine::GameObject& go) {
        const engine::Rect r = RectOf(go);
        return At(int(r.center().x), int(r.center().y));
    }
    // Pixels of the element's rectangle that are warm and light: the text
    // colour of the "all in" tip, not the cool grey of the joining one.
    int WarmPixels(engine::GameObject& go) {
        const engine::Rect r = RectOf(go);
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const engine::Color c = At(x, y);
                n += c.r > 0.7f && c.r - c.b > 0.1f;
            }
        return n;
    }
    static bool Green(engine::Color c) { return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
    std::unique_ptr<engine::RenderTarget> target;
};

// The mode window alone: the dimmed backdrop, and the two buttons alike
// until one is selected, which is then plainly the brighter.
TEST_F(DrawnTwoPlayerWindowsTest, TheModeWindowShowsTwoEqualButtonsUntilOneIsSelected) {
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    world.scenes().Register("LANGame", [](engine::World&, const engine::Scene&) {});
    ui->OpenUIWindow("UIMultiplayMode");
    Seconds(0.5);
    auto face = [&](int i) {
        const engine::Rect r = RectOf(mode->buttons[size_t(i)]->gameObject());
        const engine::Color c = At(int(r.x + 14), int(r.center().y));
        return c.r + c.g + c.b;
    };
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/multiplay_mode.png"));
    const engine::Color corner = At(8, 8);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);  // the dim over an empty screen
    EXPECT_NEAR(face(0), face(1), 0.05f);
    EXPECT_GT(face(0), corner.r + corner.g + corner.b + 0.3f);
    Tap(keys(), Key("Down"));
    Seconds(0.5);
    target->Draw(world);
    EXPECT_GT(face(0), face(1) + 0.15f);
}

// The join window with one player in (the ready picture in place 1, place 2
// still waiting) and with both in (both ready, the "all in" tip).
TEST_F(DrawnTwoPlayerWindowsTest, TheJoinWindowShowsReadyPlacesAndTheAllInTip) {
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    ui->OpenUIWindow("UILocalMultiplay");
    Seconds(0.5);
    Tap(*pad0, Pad::A);
    Seconds(0.3);
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/local_multiplay_one.png"));
    engine::GameObject& ready1 = *join->joinList[0]->ready;
    engine::GameObject& wait2 = *join->joinList[1]->wait;
    EXPECT_TRUE(Green(CenterOf(ready1)));
    EXPECT_FALSE(Green(CenterOf(wait2)));
    EXPECT_EQ(WarmPixels(*join->tipLabels[0]), 0);

    Tap(keys(), Key("Return"));
    Seconds(0.3);
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/local_multiplay_two.png"));
    EXPECT_TRUE(Green(CenterOf(*join->joinList[1]->ready)));
    EXPECT_GT(WarmPixels(*join->tipLabels[1]), 20);
}

}  // namespace
}  // namespace game::ui_test
