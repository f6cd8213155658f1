// The window manager: keyed windows, the window stack, menu input to the top
// window, and the closing on game over, suspend and scene loads.

#include <functional>
#include <set>

#include "engine/core/Log.h"

#include "engine/input/Controller.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using engine::JoystickElement::A;
using engine::JoystickElement::B;
using engine::JoystickElement::LeftShoulder;
using engine::JoystickElement::LeftStickX;
using engine::JoystickElement::LeftStickY;

struct UIManagerTest : UIWorldTest {
    void Open(const char* key) { ui->OpenUIWindow(key); }
    void Close(const char* key) { ui->CloseUIWindow(key); }
    // One frame with the buttons held, then one with them let go.
    void Release(engine::Controller& pad, std::initializer_list<int> buttons) {
        // The buttons are let go without a further frame being run here. The frame that sees them
        // released is the caller's next Frames call, so a case has to add one before its journal
        // lines are read.
        for (int b : buttons) pad.SetButton(b, true);
        Frames(1);
        for (int b : buttons) pad.SetButton(b, false);
    }
};

// One row of the routing table. act starts from an empty stack with the listed buttons and both
// stick axes at rest, and routed is the complete list of handler lines expected from it, in order;
// show and hide lines are filtered out before the comparison.
struct RoutingCase {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> routed;
};

TEST_F(UIManagerTest, MenuActionsReachTheTopWindowOnly) {
    const RoutingCase cases[] = {
        {"an empty stack calls no handler",
         [this] {
             // Both kinds of input are tried, a button and a held axis, since each could reach for
             // a top window that is not there.
             Release(*pad0, {A});
             pad0->SetAxis(LeftStickY, 1);
             Frames(2);
         },
         {}},
        {"an empty player list gets nothing",
         [this] {
             Open("UISetting");
             // emplace() without arguments gives the optional an empty list, which differs from
             // having no list: an empty list admits nobody, an absent one admits every player, as
             // the next case shows.
             Base("UISetting")->operablePlayers.emplace();
             Release(*pad0, {A});
             Release(*pad1, {A});
             Frames(1);
         },
         {}},
        {"without the list every player counts",
         [this] {
             Open("UISetting");
             Release(*pad1, {A});
             Frames(1);
         },
         {"UISettings_Mobile submit"}},
        {"submit and cancel of one player: submit only",
         [this] {
             Open("UISetting");
             // Both buttons go down in the same frame, so the manager has to choose; the single
             // expected line shows that submit wins and the cancel is dropped, not delayed.
             Release(*pad0, {A, B});
             Frames(1);
         },
         {"UISettings_Mobile submit"}},
        {"two players: both, in player order",
         [this] {
             Open("UISetting");
             // The choice of submit over cancel is made per player. Here pad0 cancels and pad1
             // submits in one frame, so both get through, and cancel comes first because pad0 is
             // served before pad1.
             pad0->SetButton(B, true);
             pad1->SetButton(A, true);
             Frames(1);
             pad0->SetButton(B, false);
             pad1->SetButton(A, false);
             Frames(1);
         },
         {"UISettings_Mobile cancel", "UISettings_Mobile submit"}},
        {"a page press wins over the held axis for its frame",
         [this] {
             Open("UISetting");
             // The axis and the shoulder button are held through both frames. The first frame
             // gives "previous" and suppresses the axis; in the second the button is no longer a
             // new press, so the axis gives "up".
             pad0->SetAxis(LeftStickY, 1);
             pad0->SetButton(LeftShoulder, true);
             Frames(2);
         },
         {"UISettings_Mobile previous", "UISettings_Mobile up"}},
        {"both axes pushed: the vertical one only",
         [this] {
             Open("UISetting");
             // The pushes are equally strong, so the vertical axis wins by rule and not by size. A
             // negative Y is down.
             pad0->SetAxis(LeftStickX, 0.5f);
             pad0->SetAxis(LeftStickY, -0.5f);
             Frames(1);
         },
         {"UISettings_Mobile down"}},
        {"exactly 0.3 routes nothing",
         [this] {
             Open("UISetting");
             // The threshold is exclusive: a push has to exceed 0.3 in size, and both signs are
             // tried.
             pad0->SetAxis(LeftStickX, 0.3f);
             pad0->SetAxis(LeftStickY, -0.3f);
             Frames(1);
         },
         {}},
        {"the window under another gets nothing",
         [this] {
             Open("UISetting");
             Open("UIManual");
             Release(*pad0, {A});
             Frames(1);
         },
         {"UIManual submit"}},
    };
    // The cases share one world, so each pass first undoes what the last one left: open windows,
    // held buttons, tilted sticks and the player list.
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui->CloseAllWindows();
        for (auto* pad : {pad0, pad1}) {
            for (int b : {A, B, LeftShoulder}) pad->SetButton(b, false);
            pad->SetAxis(LeftStickX, 0);
            pad->SetAxis(LeftStickY, 0);
        }
        // The window object outlives its closing, and so does its player list. Without this reset
        // the empty list from the second case would silence the later cases that open UISetting.
        if (UIBase* s = Base("UISetting")) s->operablePlayers.reset();
        // A frame with the pads at rest lets the input settle before the case acts. The journal is
        // cleared after it, so hide lines from the clean-up and late input from the last case are
        // not counted.
        Frames(1);
        journal.clear();
        c.act();
        std::vector<std::string> routed;
        // Opening windows writes "show" lines that are not part of routing. rfind with position 0
        // matches at the start of the line only, so it works as a prefix test.
        for (const std::string& line : journal)
            if (line.rfind("show ", 0) != 0 && line.rfind("hide ", 0) != 0) routed.push_back(line);
        EXPECT_EQ(routed, c.routed);
    }
}

TEST_F(UIManagerTest, KeyedWindowsAreMadeHiddenAndInitialisedOnce) {
    // Nothing has been opened yet, so the window found here was made along with the manager and
    // not on first use.
    ASSERT_NE(Keyed("UISetting"), nullptr);
    EXPECT_FALSE(Keyed("UISetting")->activeSelf());
    EXPECT_TRUE(Base("UISetting")->isInit);
    EXPECT_EQ(Base("UISetting")->uiManager, ui);
    // Living in the persistent scene is what keeps a window, and pointers to it, valid across
    // scene loads.
    EXPECT_EQ(Keyed("UISetting")->scene(), engine::World::kPersistentScene);
    // Keys whose windows come later stay unregistered and open nothing.
    EXPECT_EQ(Keyed("UIWeaponIncrease"), nullptr);
    Open("UIWeaponIncrease");
    EXPECT_EQ(ui->TopUI(), nullptr);
}

TEST_F(UIManagerTest, PauseMenuOpensOnlyOnAnEmptyStack) {
    Open("UISetting");
    // The request is dropped, not queued: the pause menu appears only after a second Open on the
    // empty stack, which is why "show UIPause" is still expected after the journal is cleared.
    Open("UIPause");
    EXPECT_FALSE(Keyed("UIPause")->activeSelf());
    Close("UISetting");
    journal.clear();
    Open("UIPause");
    EXPECT_TRUE(Keyed("UIPause")->activeSelf());
    EXPECT_EQ(ui->TopUI(), Base("UIPause"));
    EXPECT_EQ(journal, (std::vector<std::string>{"show UIPause"}));
}

TEST_F(UIManagerTest, OpeningAnOpenWindowChangesNothing) {
    Open("UISetting");
    Open("UIManual");
    journal.clear();
    Open("UISetting");
    EXPECT_TRUE(journal.empty());
    // Stack() lists the top window first. UIManual was opened last and stays in front, so opening
    // UISetting again does not raise it.
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{Base("UIManual"), Base("UISetting")}));
}

TEST_F(UIManagerTest, ClosingAWindowInTheMiddleLeavesTheTopWithTheInput) {
    Open("UISetting");
    Open("UIManual");
    Open("UIGameOver");
    journal.clear();
    Close("UIManual");
    // A single line is expected: the game over screen was on top before and after, so it is not
    // announced again, and neither is the window below.
    EXPECT_EQ(journal, (std::vector<std::string>{"hide UIManual"}));
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{Base("UIGameOver"), Base("UISetting")}));
    Release(*pad0, {A});
    Frames(1);
    EXPECT_EQ(journal.back(), "UIGameOver submit");
    // Popping what is not on the stack raises nothing.
    journal.clear();
    ui->Pop(Base("UIManual"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIManagerTest, TheWindowBackOnTopIgnoresAFirstClockStepFor02Seconds) {
    SetRealTime(10);
    // The times are chosen so that only a new stamp explains the result. UISetting is shown at 10
    // and returns to the top at 12. At 12.1 a stamp from 10 would be 2.1 s old and the step
    // accepted, but it is refused because 0.1 s has passed since 12; at 12.25 the 0.25 s is
    // enough.
    Open("UISetting");
    SetRealTime(11);
    Open("UIManual");
    SetRealTime(12);
    Close("UIManual");
    UIBase* settings = Base("UISetting");
    SetRealTime(12.1);
    EXPECT_FALSE(settings->TimeControl(true));
    SetRealTime(12.25);
    EXPECT_TRUE(settings->TimeControl(true));
}

TEST_F(UIManagerTest, GameOverClosesTheKeyedWindowsAroundTheGameOverScreen) {
    // The pause menu has to come first, because it opens only on an empty stack.
    Open("UIPause");
    ui->popupWindow()->gameObject().SetActive(true);
    Open("UIGameOver");
    journal.clear();
    EventDispatcher::Instance().Raise(GameOverEvent());
    // The game over screen is already open and gets no second line. The popup has no key here and
    // stays open too, unlike on suspend or a scene load, which clear it from the stack.
    EXPECT_EQ(journal, (std::vector<std::string>{"hide UIPause"}));
    EXPECT_FALSE(Keyed("UIPause")->activeSelf());
    EXPECT_TRUE(Keyed("UIGameOver")->activeSelf());
    EXPECT_TRUE(ui->popupWindow()->gameObject().activeSelf());
}

TEST_F(UIManagerTest, SuspendAndSceneLoadsCloseAllButTheMessageWindow) {
    world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
    for (bool bySceneLoad : {false, true}) {
        SCOPED_TRACE(bySceneLoad ? "scene load" : "suspend");
        Open("UISetting");
        Open("UIGameOver");
        ui->popupWindow()->gameObject().SetActive(true);
        ui->messageWindow()->gameObject().SetActive(true);
        if (bySceneLoad) {
            world.scenes().LoadScene("Next");
            Frames(2);
        } else {
            EventDispatcher::Instance().Raise(GameSuspendEvent());
        }
        // The comparison is with the whole stack, so it also proves that the popup and the game
        // over screen have left it.
        EXPECT_EQ(ui->Stack(), std::vector<UIBase*>{ui->messageWindow()});
        ASSERT_NE(Keyed("UISetting"), nullptr) << "kept across the load";
        EXPECT_FALSE(Keyed("UISetting")->activeSelf());
        // The message window survives both events, so it is closed by hand to give the second pass
        // an empty stack.
        ui->messageWindow()->gameObject().SetActive(false);
    }
}

TEST_F(UIManagerTest, KeysWithoutAWindowAndWindowsWithoutABase) {
    for (const char* key : {"UIColosseumSelectBuff", "UILANGame"}) {
        Open(key);
        EXPECT_EQ(ui->TopUI(), nullptr) << key;
    }
    // The radar is opened and closed by key but never stacked or announced.
    Open("UIEnemyRader");
    // Having no window base, the radar is just switched on and off. The journal check after the
    // close covers both steps, since a show or hide line from either would still be in it.
    EXPECT_TRUE(Keyed("UIEnemyRader")->activeSelf());
    Close("UIEnemyRader");
    EXPECT_FALSE(Keyed("UIEnemyRader")->activeSelf());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(ui->TopUI(), nullptr);
}

TEST_F(UIManagerTest, WindowsDrawInTheirOrderNewestOnTop) {
    EXPECT_EQ(Order(ui->popupWindow()), UISortOrder::Popup);
    EXPECT_EQ(Order(ui->messageWindow()), UISortOrder::Message);
    Open("UISetting");
    Open("UIManual");
    // Draw order follows the order of opening and is not fixed per key, so the same pair is opened
    // the other way round below and the comparison flips.
    EXPECT_GT(Order(Base("UIManual")), Order(Base("UISetting")));
    ui->CloseAllWindows();
    Open("UIManual");
    Open("UISetting");
    EXPECT_GT(Order(Base("UISetting")), Order(Base("UIManual")));
    // However the keyed windows are ordered among themselves, they stay between the HUD and the
    // popup.
    EXPECT_LT(Order(Base("UISetting")), UISortOrder::Popup);
    EXPECT_GT(Order(Base("UIManual")), UISortOrder::HUD);
}

TEST_F(UIManagerTest, ReleaseDropsTheListeners) {
    Open("UISetting");
    ui->Release();
    // The same event closes UISetting while the manager is listening, so the window staying open
    // shows that the listener is gone.
    EventDispatcher::Instance().Raise(GameSuspendEvent());
    EXPECT_TRUE(Keyed("UISetting")->activeSelf());
}

// The keyed windows whose templates later work brings; each takes its key
// off this list when its window lands.
TEST(UIWindowContent, KeysStillWithoutAWindowTemplate) {
    engine::BuildPaths::UseDefaultResourcePaths();
    const std::set<std::string_view> pending = {
        "UISetting", "UIIdCheck", "UISettingHud", "UIManual", "UIAchievement", "UIWeaponIncrease",
    };
    engine::LogCapture log;
    // A changed number of keys fails here first, so a key added to the manager also needs a
    // decision about its place in the pending list.
    ASSERT_EQ(UIManager::KeyedWindows().size(), 14u);
    for (const auto& [key, path] : UIManager::KeyedWindows()) {
        const bool has = engine::TemplateRegistry::FindShared(path) != nullptr;
        // The check works both ways: it fails for a key outside the list that has no template, and
        // for a listed key whose template has arrived.
        EXPECT_EQ(has, !pending.contains(key)) << (has ? "take it off the list: " : "no template: ") << key;
    }
}

}  // namespace
}  // namespace game::ui_test
