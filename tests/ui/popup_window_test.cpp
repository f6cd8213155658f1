// The yes/no popup and the one-button message window: their layouts, the
// step guard, the order of the yes-action, pausing, and driving them with
// the keyboard, a game controller and the mouse.

#include <SDL.h>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIText.h"
#include "ui/HBButton.h"
#include "ui/UIMessageWindow.h"
#include "ui/UIPopupWindow.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using engine::JoystickElement::A;
using engine::JoystickElement::B;
using engine::JoystickElement::DPadRight;
using engine::JoystickElement::LeftStickX;

// The scancode serves as the element number of a key on the keyboard controller. SDL answers 0 for
// a name it does not know, so a misspelt name still compiles and turns into element 0.
int Key(const char* name) { return int(SDL_GetScancodeFromName(name)); }

// Opens the windows through the window manager and counts their actions in yesRuns. Ask() and
// Notify() share that counter, so a test that uses both checks a running total: the keyboard test
// reads 1 after a yes in the popup and 2 after the message window.
struct PopupTest : UIWorldTest {
    PopupTest() {
        popup = ui->popupWindow();
        message = ui->messageWindow();
    }
    void Ask(int highlight = 0) {
        ui->OpenPopupWindow("preview_popup_main", "preview_popup_sub", [this] { ++yesRuns; }, highlight);
    }
    void Notify() { ui->OpenMessageWindow("preview_message_main", "preview_message_sub", [this] { ++yesRuns; }); }
    bool Open(UIBase* w) const { return w->gameObject().activeSelf(); }
    // Reads what the button's animator was told, which is kept apart from the popup's index, so
    // tests can compare the two. A button without an animator counts as not highlighted.
    bool Highlighted(const HBButton* b) const { return b->animator && b->animator->GetBool("IsHighlighted"); }
    // Button 0 is no and button 1 is yes, the order the layout test pins by their label terms.
    // at() throws when the layout has fewer buttons, where operator[] would read past the end.
    HBButton* No() const { return popup->buttons.at(0).get(); }
    HBButton* Yes() const { return popup->buttons.at(1).get(); }
    // Held for one frame, let go in the next.
    void Tap(engine::Controller& c, int element) {
        c.SetButton(element, true);
        Frames(1);
        c.SetButton(element, false);
        Frames(1);
    }
    // Lets the step guard of the window on top pass.
    void Wait() { Frames(15); }

    UIPopupWindow* popup = nullptr;
    UIMessageWindow* message = nullptr;
    int yesRuns = 0;
};

TEST_F(PopupTest, LayoutsGiveTheWindowsTheirParts) {
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(message, nullptr);
    ASSERT_EQ(popup->buttons.size(), 2u);
    const char* terms[] = {"menu_label_no", "menu_label_yes"};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(popup->buttons[i], nullptr);
        auto* label = popup->buttons[i]->gameObject().transform().Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject().GetComponent<engine::LocalizedText>()->term(), terms[i]);
    }
    for (UIBase* w : {static_cast<UIBase*>(popup), static_cast<UIBase*>(message)}) {
        EXPECT_NE(w->closeClip, nullptr);
        EXPECT_FALSE(Open(w));
        EXPECT_EQ(w->gameObject().scene(), engine::World::kPersistentScene);
    }
    EXPECT_NE(popup->mainText, nullptr);
    EXPECT_NE(popup->subText, nullptr);
    EXPECT_NE(message->button, nullptr);
    EXPECT_NE(message->mainText, nullptr);
    EXPECT_NE(message->subText, nullptr);
}

enum class Act { None, Right, Left, Submit, Cancel, EnterYes, ClickYes };
struct Step {
    // Counted from the showing, not from the step before: 0.25 and then 0.35 are 0.1 s apart.
    double at;  // seconds of real time after showing
    Act act;
    int indexAfter;
};
struct PopupCase {
    const char* name;
    int highlight;
    std::vector<Step> steps;
    bool openAfter;
    int yesRuns;
};

TEST_F(PopupTest, HighlightStepsAndTheStepGuard) {
    // A step restarts the guard. In the case with a submit 0.1 s after a step, right at 0.25 moves
    // to yes, the submit at 0.35 is dropped, and the one at 0.5 comes 0.25 s after the step and
    // runs the action. A try at exactly 0.2 s is still expected to be dropped, so the steps that
    // must pass keep 0.25 s of distance. Cancel and the pointer's entering work at 0.01 s, outside
    // the guard. A highlight of 7 becomes 1 and -3 becomes 0.
    const PopupCase cases[] = {
        {"right to yes, right keeps it, left back to no", 0,
         {{0.25, Act::Right, 1}, {0.5, Act::Right, 1}, {0.75, Act::Left, 0}}, true, 0},
        {"no step within 0.2 s of showing", 0, {{0.1, Act::Right, 0}, {0.2, Act::Right, 0}}, true, 0},
        {"a submit right after opening is ignored", 0, {{0.05, Act::Submit, 0}}, true, 0},
        {"a submit 0.25 s later on no closes without the action", 0, {{0.25, Act::Submit, 0}}, false, 0},
        {"yes highlighted first and submitted", 1, {{0.25, Act::Submit, 1}}, false, 1},
        {"a click on yes selects and submits it", 0, {{0.25, Act::ClickYes, 1}}, false, 1},
        {"a click within the guard only selects", 0, {{0.1, Act::ClickYes, 1}, {0.35, Act::Submit, 1}}, false, 1},
        {"a submit 0.1 s after a step is ignored", 0,
         {{0.25, Act::Right, 1}, {0.35, Act::Submit, 1}, {0.5, Act::Submit, 1}}, false, 1},
        {"the pointer entering yes highlights it at once", 0, {{0.01, Act::EnterYes, 1}}, true, 0},
        {"cancel closes at once without the action", 1, {{0.01, Act::Cancel, 1}}, false, 0},
        {"a highlight past the buttons is clamped", 7, {{0, Act::None, 1}}, true, 0},
        {"a highlight below the buttons is clamped", -3, {{0, Act::None, 0}}, true, 0},
    };
    engine::PointerEventData pointer;
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases end with the popup open. Closing it first makes Ask() a fresh showing,
        // with the guard and the highlight starting again, instead of a second question in an open
        // window.
        ui->CloseAllWindows();
        yesRuns = 0;
        // Set before the popup opens, because the steps' times are offsets from this 10: a step at
        // 0.25 runs at 10.25.
        SetRealTime(10);
        Ask(c.highlight);
        for (const Step& s : c.steps) {
            SetRealTime(10 + s.at);
            switch (s.act) {
                case Act::None: break;
                case Act::Right: popup->OnUIHorizontal(true); break;
                case Act::Left: popup->OnUIHorizontal(false); break;
                case Act::Submit: popup->OnUISubmit(); break;
                case Act::Cancel: popup->OnUICancel(); break;
                case Act::EnterYes: Yes()->OnPointerEnter(pointer); break;
                case Act::ClickYes: Yes()->OnPointerClick(pointer); break;
            }
            EXPECT_EQ(popup->index, s.indexAfter) << "at " << s.at;
            // Both buttons are asked, so a highlight left behind on the old button fails even when
            // the index is right.
            EXPECT_EQ(Highlighted(No()), s.indexAfter == 0);
            EXPECT_EQ(Highlighted(Yes()), s.indexAfter == 1);
        }
        EXPECT_EQ(Open(popup), c.openAfter);
        EXPECT_EQ(yesRuns, c.yesRuns);
    }
}

TEST_F(PopupTest, LinesShowTheirTermsAndHideWithoutOne) {
    ASSERT_EQ(engine::L10n::Term("preview_popup_main"), "Leave this run and go back to the hub?");
    Ask();
    EXPECT_EQ(popup->mainText->text(), "Leave this run and go back to the hub?");
    EXPECT_TRUE(popup->subText->gameObject().activeSelf());
    EXPECT_EQ(popup->subText->text(), engine::L10n::Term("preview_popup_sub"));
    // Asked again while open: new lines and action, still once on the stack.
    int otherRuns = 0;
    engine::LogCapture log;
    // The empty second term hides its line, the unknown first one is shown as its own key, and
    // highlight 1 puts the choice on yes so that the submit further down runs an action.
    ui->OpenPopupWindow("no_such_term", "", [&] { ++otherRuns; }, 1);
    EXPECT_EQ(popup->mainText->text(), "no_such_term");
    EXPECT_FALSE(popup->subText->gameObject().activeSelf());
    EXPECT_EQ(ui->Stack(), std::vector<UIBase*>{popup});
    SetRealTime(world.time().realtimeSinceStartup + 0.25);
    popup->OnUISubmit();
    // The second question replaced the first one's action, which must not run as well.
    EXPECT_EQ(yesRuns, 0);
    EXPECT_EQ(otherRuns, 1);

    ui->OpenMessageWindow("", "preview_message_sub", nullptr);
    EXPECT_FALSE(message->mainText->gameObject().activeSelf());
    EXPECT_EQ(message->subText->text(), engine::L10n::Term("preview_message_sub"));
    EXPECT_TRUE(Highlighted(message->button.get()));
}

// The yes-action runs with the popup still on top; a window it opens goes
// above, and the popup leaves from beneath it.
TEST_F(PopupTest, TheYesActionRunsBeforeThePopupCloses) {
    std::vector<UIBase*> stackInAction;
    SetRealTime(10);
    ui->OpenPopupWindow("preview_popup_main", "", [&] {
        stackInAction = ui->Stack();
        ui->OpenUIWindow("UISetting");
    }, 1);
    SetRealTime(10.25);
    popup->OnUISubmit();
    EXPECT_EQ(stackInAction, std::vector<UIBase*>{popup});
    EXPECT_FALSE(Open(popup));
    // UISetting went on top of the popup during the action, so the close has to take out the popup
    // itself. Closing whatever is on top would leave the popup here instead.
    EXPECT_EQ(ui->Stack(), std::vector<UIBase*>{Base("UISetting")});
}

// A yes-action that asks a second question replaces the action it runs
// from; the second question stays open and its own action runs next.
TEST_F(PopupTest, AYesActionThatAsksAgainKeepsThePopupOpen) {
    int secondRuns = 0;
    SetRealTime(10);
    // The string makes the action own heap memory: 64 characters are more than the usual
    // small-string buffers hold. The inner call replaces the stored action while this one is still
    // running, and the size is read after that call, so an action destroyed too early shows up as
    // a wrong size or in a memory checker.
    ui->OpenPopupWindow("preview_popup_main", "", [&, text = std::string(64, 'x')] {
        ui->OpenPopupWindow("preview_popup_sub", "", [&] { ++secondRuns; }, 1);
        ++yesRuns;
        EXPECT_EQ(text.size(), 64u);  // the running action's captures are intact
    }, 1);
    SetRealTime(10.25);
    // A submit on yes otherwise ends by closing the popup. Here the action has asked again, and
    // closing would throw the second question away unanswered.
    popup->OnUISubmit();
    EXPECT_EQ(yesRuns, 1);
    EXPECT_TRUE(Open(popup));
    EXPECT_EQ(popup->mainText->text(), engine::L10n::Term("preview_popup_sub"));
    // The second question was shown at 10.25, so its own guard has to run out before this submit
    // counts.
    SetRealTime(10.5);
    popup->OnUISubmit();
    EXPECT_EQ(secondRuns, 1);
    EXPECT_FALSE(Open(popup));
}

TEST_F(PopupTest, TheMessageWindowRunsItsActionOnSubmitAndCancelAlike) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int runs;
    };
    const Case cases[] = {
        {"submit at once: no step guard", [this] { message->OnUISubmit(); }, 1},
        {"cancel runs the same action", [this] { message->OnUICancel(); }, 1},
        {"a second submit reaches a closed window", [this] {
             message->OnUISubmit();
             message->OnUISubmit();
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yesRuns = 0;
        // No time passes between the opening and the act, which would be too early for a submit on
        // the popup.
        Notify();
        c.act();
        EXPECT_EQ(yesRuns, c.runs);
        EXPECT_FALSE(Open(message));
    }
    ui->OpenMessageWindow("preview_message_main", "", nullptr);
    message->OnUISubmit();
    EXPECT_FALSE(Open(message)) << "without an action it only closes";
}

TEST_F(PopupTest, SinglePlayerPausesThePopupTheMessageWindowPausesAlways) {
    auto* session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
    ServiceSlot<INetworkManager>::Set(session);
    struct Case {
        const char* name;
        bool single;
        bool isPopup;
        bool paused;
    };
    const Case cases[] = {
        {"popup, single player", true, true, true},
        {"popup, two players", false, true, false},
        {"message window, single player", true, false, true},
        {"message window, two players", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window opens, since the pause is checked right after the opening.
        session->single = c.single;
        if (c.isPopup) Ask();
        else Notify();
        EXPECT_EQ(logic->IsPausing(), c.paused);
        Frames(2);
        EXPECT_EQ(world.time().timeScale == 0, c.paused);
        if (c.isPopup) popup->OnUICancel();
        else message->OnUICancel();
        EXPECT_FALSE(logic->IsPausing());
    }
}

// From opening to the action with one kind of device only, through the
// window manager's routing.
TEST_F(PopupTest, KeyboardOnly) {
    engine::Controller& keys = input->keyboard();
    Ask();
    // Without the wait the key would fall into the guard after the showing and be dropped. The
    // later steps and submits wait for the same reason.
    Wait();
    Tap(keys, Key("Right"));
    EXPECT_EQ(popup->index, 1);
    Wait();
    Tap(keys, Key("Left"));
    EXPECT_EQ(popup->index, 0);
    Wait();
    Tap(keys, Key("Return"));
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(yesRuns, 0);

    Ask();
    Wait();
    Tap(keys, Key("Right"));
    Wait();
    Tap(keys, Key("Return"));
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(yesRuns, 1);

    Notify();
    // No wait before Escape, since this window has no step guard. Cancel runs the action here,
    // while on the popup it drops it, so the total goes from 1 to 2.
    Tap(keys, Key("Escape"));
    EXPECT_FALSE(Open(message));
    EXPECT_EQ(yesRuns, 2);
}

TEST_F(PopupTest, ControllerOnly) {
    Ask();
    Wait();
    Tap(*pad0, DPadRight);
    EXPECT_EQ(popup->index, 1);
    Wait();
    pad0->SetAxis(LeftStickX, -1);
    Frames(1);
    pad0->SetAxis(LeftStickX, 0);
    EXPECT_EQ(popup->index, 0);
    Wait();
    Tap(*pad0, A);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(yesRuns, 0);

    // B cancels without the action, yes highlighted or not.
    Ask(1);
    Wait();
    Tap(*pad0, B);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(yesRuns, 0);

    // The message window: B runs its action; two players' A in one frame run it once.
    Notify();
    Tap(*pad0, B);
    EXPECT_FALSE(Open(message));
    EXPECT_EQ(yesRuns, 1);
    Notify();
    pad0->SetButton(A, true);
    pad1->SetButton(A, true);
    Frames(1);
    pad0->SetButton(A, false);
    pad1->SetButton(A, false);
    Frames(1);
    EXPECT_FALSE(Open(message));
    EXPECT_EQ(yesRuns, 2);
}

TEST_F(PopupTest, MouseHoverHighlightsAndOneClickIsOneAction) {
    UsePointer();
    Ask();
    PointAt(Yes()->gameObject());
    EXPECT_EQ(popup->index, 1);
    EXPECT_TRUE(Highlighted(Yes()));
    EXPECT_FALSE(Highlighted(No()));
    PointAt(No()->gameObject());
    EXPECT_EQ(popup->index, 0);
    PointAt(Yes()->gameObject());
    // Entering yes highlights it but does not submit. A click inside the guard would only select,
    // so the guard has to pass before the click.
    Wait();
    Click();
    Frames(2);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(yesRuns, 1);

    Notify();
    PointAt(message->button->gameObject());
    Click();
    Frames(2);
    EXPECT_FALSE(Open(message));
    EXPECT_EQ(yesRuns, 2);
}

}  // namespace
}  // namespace game::ui_test
