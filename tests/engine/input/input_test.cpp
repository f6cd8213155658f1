/*
 * These tests feed key, button and stick changes to an InputManager and read them back through the
 * players as named actions. Input goes in by SetButton and SetAxis on a controller, or as SDL
 * events through HandleEvent, and reaches the players' actions when Frames runs the next frame, so
 * nearly every check follows a Frames call. The tests use the shipped bindings, which tie keys,
 * mouse buttons and pad elements to actions such as "Attack". The rest covers ownership: each
 * controller belongs to numbered players or to the system player, which holds the unclaimed ones.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/input/InputManager.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class InputTest : public testing_support::WorldTest {
protected:
    InputTest() {
        // The resource paths have to be set before the manager is first asked for, since it loads
        // its bindings when it is built.
        BuildPaths::UseDefaultResourcePaths();
        input = &world.Singleton<InputManager>();
        p0 = input->GetPlayer(0);
        p1 = input->GetPlayer(1);
    }
    // SDL returns scancode 0 for a name it does not know, so a misspelt key shows up as a failed
    // check later and not here.
    int Key(const char* name) { return SDL_GetScancodeFromName(name); }

    InputManager* input = nullptr;
    InputPlayer* p0 = nullptr;
    InputPlayer* p1 = nullptr;
};

TEST_F(InputTest, DefaultContentLoadsCleanly) {
    // The capture starts before the manager is built, because loading and its messages happen in
    // the constructor. A second manager is made since the fixture's own was built earlier.
    LogCapture log;
    InputManager fresh(world);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(fresh.isReady());
    ASSERT_EQ(fresh.playerCount(), 2);
    for (const char* a : {"Horizontal", "Vertical", "Fire Horizontal", "Fire Vertical", "Attack", "MainSkill",
                          "MinorSkill", "Interaction", "Switch", "Prepair", "Menu", "Map", "UICancel", "UISubmit",
                          "UIHorizontal", "UIVertical", "UIPrevious", "UINext"})
        EXPECT_NE(fresh.FindAction(a), nullptr) << a;
    EXPECT_EQ(fresh.FindAction("Attack")->id, 12);  // input glyphs refer to it by number
    // Keyboard and mouse start with player 0, so one player can play at once.
    EXPECT_TRUE(fresh.GetPlayer(0)->HasController(fresh.keyboard()));
    EXPECT_TRUE(fresh.GetPlayer(0)->HasController(fresh.mouse()));
    EXPECT_TRUE(fresh.systemPlayer().controllers().empty());
}

TEST_F(InputTest, EdgesHoldForExactlyOneFrame) {
    Controller& kb = input->keyboard();

    // The press is made between frames; the next frame turns it into a down edge, which is gone
    // one frame later while the held state stays.
    kb.SetButton(Key("J"), true);
    Frames(1);
    EXPECT_TRUE(p0->GetButtonDown("Attack"));
    EXPECT_TRUE(p0->GetButton("Attack"));
    Frames(1);
    EXPECT_FALSE(p0->GetButtonDown("Attack"));
    EXPECT_TRUE(p0->GetButton("Attack"));
    kb.SetButton(Key("J"), false);
    Frames(1);
    EXPECT_TRUE(p0->GetButtonUp("Attack"));
    EXPECT_FALSE(p0->GetButton("Attack"));
}

// A key or button pressed and let go between two frames (a quick tap, as a
// person's fingers or a tool typing keys make) reads as held for one frame
// and let go in the next: buttons, keys on an axis and the menu's step all see it.
TEST_F(InputTest, AQuickTapBetweenFramesIsAOneFramePress) {
    // Sends a press or release as SDL would. SDL_Event is a union, so the code has to go into the
    // member that fits the type: a scancode for keys, a button number for the mouse.
    auto event = [&](Uint32 type, int code) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.scancode = SDL_Scancode(code);
        else e.button.button = Uint8(code);
        input->HandleEvent(e);
    };
    struct Case {
        const char* what;
        Uint32 down, up;
        int code;
        const char* action;
        bool axis;
    };
    for (const Case& c : {Case{"J: attack", SDL_KEYDOWN, SDL_KEYUP, SDL_SCANCODE_J, "Attack", false},
                          Case{"Down: a menu step", SDL_KEYDOWN, SDL_KEYUP, SDL_SCANCODE_DOWN, "UIVertical", true},
                          Case{"D: a walk step", SDL_KEYDOWN, SDL_KEYUP, SDL_SCANCODE_D, "Horizontal", true},
                          Case{"left click", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, "Attack", false},
                          Case{"right click", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, "MainSkill", false},
                          Case{"middle click", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, "Switch", false}}) {
        SCOPED_TRACE(c.what);
        // Both events arrive before the frame runs, so the final state of the key is already up;
        // the press shows only because the controller remembers that it happened.
        event(c.down, c.code);
        event(c.up, c.code);
        Frames(1);
        if (c.axis) {
            // Only a value other than zero is asked for, because the sign depends on the direction
            // of the key.
            EXPECT_NE(p0->GetAxis(c.action), 0);
        }
        EXPECT_TRUE(p0->GetButtonDown(c.action));
        EXPECT_TRUE(p0->GetButton(c.action));
        EXPECT_FALSE(p0->GetButtonUp(c.action));
        Frames(1);
        EXPECT_FALSE(p0->GetButtonDown(c.action));
        EXPECT_FALSE(p0->GetButton(c.action));
        EXPECT_TRUE(p0->GetButtonUp(c.action));
        if (c.axis) {
            EXPECT_EQ(p0->GetAxis(c.action), 0);
        }
        // The third frame shows that the release edge is gone too, which leaves the action at rest
        // for the next case; "Attack" is used by two of them.
        Frames(1);
        EXPECT_FALSE(p0->GetButtonUp(c.action));
    }
    // Let go and pressed again within one frame: held on, with a new press.
    Controller& kb = input->keyboard();
    kb.SetButton(Key("J"), true);
    Frames(1);
    kb.SetButton(Key("J"), false);
    // Up and down fall into the same frame, so the controller reports both edges at once while the
    // key counts as held.
    kb.SetButton(Key("J"), true);
    Frames(1);
    EXPECT_TRUE(kb.GetButton(Key("J")));
    EXPECT_TRUE(kb.GetButtonDown(Key("J")));
    EXPECT_TRUE(kb.GetButtonUp(Key("J")));
    // Two taps in two frames are two presses.
    kb.SetButton(Key("J"), false);
    // These frames let the release pass before the taps are counted.
    Frames(2);
    int presses = 0;
    for (int i = 0; i < 2; ++i) {
        kb.SetButton(Key("Q"), true);
        kb.SetButton(Key("Q"), false);
        Frames(1);
        presses += p0->GetButtonDown("Switch");
        Frames(1);
        // The frame after each tap is counted as well, so a press reported twice would push the
        // sum past 2: it should be 1 + 0 + 1 + 0.
        presses += p0->GetButtonDown("Switch");
    }
    EXPECT_EQ(presses, 2);
}

// The edges of an action come from all its bindings together: it goes down with the first key and
// up when the last is let go. Space, then both, then Left Shift alone is one long press, so
// neither change in the middle makes an edge.
TEST_F(InputTest, TwoBindingsOfOneActionMakeOnePressAndOneRelease) {
    Controller& kb = input->keyboard();
    kb.SetButton(Key("Space"), true);
    Frames(1);
    EXPECT_TRUE(p0->GetButtonDown("MinorSkill"));
    kb.SetButton(Key("Left Shift"), true);  // second key while the first is held
    Frames(1);
    EXPECT_FALSE(p0->GetButtonDown("MinorSkill"));
    kb.SetButton(Key("Space"), false);
    Frames(1);
    EXPECT_FALSE(p0->GetButtonUp("MinorSkill"));
    kb.SetButton(Key("Left Shift"), false);
    Frames(1);
    EXPECT_TRUE(p0->GetButtonUp("MinorSkill"));
}

TEST_F(InputTest, AxesHaveADeadZoneAndTheFurthestBindingWins) {
    Controller& pad = input->AddVirtualController();
    ASSERT_TRUE(p0->HasController(pad));
    struct Case {
        float stick, expected;
    };
    // Values below 0.1 read as zero, while 0.1 itself passes. Past the dead zone the value is not
    // rescaled, so 0.5 stays 0.5, and -1.5 is cut to -1. The order matters: the check after the
    // loop expects 0.5 as the previous frame's value, from the case before the last.
    for (Case c : {Case{0.05f, 0}, Case{-0.09f, 0}, Case{0.1f, 0.1f}, Case{0.5f, 0.5f}, Case{-1.5f, -1}}) {
        pad.SetAxis(JoystickElement::LeftStickX, c.stick);
        Frames(1);
        EXPECT_FLOAT_EQ(p0->GetAxis("Horizontal"), c.expected) << c.stick;
    }
    EXPECT_FLOAT_EQ(p0->GetAxisPrev("Horizontal"), 0.5f);
    pad.SetAxis(JoystickElement::LeftStickX, -0.4f);
    input->keyboard().SetButton(Key("D"), true);
    Frames(1);
    // The binding furthest from zero decides, and the two are not added: -0.4 from the stick and 1
    // from the key give 1, not 0.6.
    EXPECT_FLOAT_EQ(p0->GetAxis("Horizontal"), 1);
    // A trigger acts as a button past half way.
    pad.SetAxis(JoystickElement::RightTrigger, 0.4f);
    Frames(1);
    EXPECT_FALSE(p0->GetButton("Attack"));
    pad.SetAxis(JoystickElement::RightTrigger, 0.8f);
    Frames(1);
    EXPECT_TRUE(p0->GetButtonDown("Attack"));
}

TEST_F(InputTest, ControlMapsSwitchedOffGiveNoInput) {
    Controller& kb = input->keyboard();
    // D drives two actions through two maps, "Horizontal" in the Default map and "UIHorizontal" in
    // the Menu map, so one held key shows which of the maps is on.
    kb.SetButton(Key("D"), true);
    kb.SetButton(Key("Return"), true);
    p0->SetMapsEnabled(false, "Default", ControllerType::Keyboard);
    Frames(1);
    EXPECT_FLOAT_EQ(p0->GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(p0->GetAxis("UIHorizontal"), 1);  // the menu map stays on
    EXPECT_TRUE(p0->GetButtonDown("UISubmit"));
    // Without a category the call covers all of this player's keyboard maps. No frame runs before
    // the next checks, so a switched map counts at once.
    p0->SetMapsEnabled(false, ControllerType::Keyboard);
    EXPECT_FLOAT_EQ(p0->GetAxis("UIHorizontal"), 0);
    p0->SetMapsEnabled(true, 0, ControllerType::Keyboard);  // category 0 is "Default"
    // The key was held all along, so the axis is back as soon as its map is on again.
    EXPECT_FLOAT_EQ(p0->GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(p0->GetAxis("UIHorizontal"), 0);
    ASSERT_NE(p0->GetMap("Menu", ControllerType::Keyboard), nullptr);
    EXPECT_FALSE(p0->GetMap("Menu", ControllerType::Keyboard)->enabled);
    EXPECT_TRUE(p1->GetMap("Menu", ControllerType::Keyboard)->enabled);  // maps are per player
}

TEST_F(InputTest, PlayersNeverSeeEachOthersControllers) {
    // Each new pad goes to the first numbered player without one, so the order of these two lines
    // decides who owns which.
    Controller& padA = input->AddVirtualController(ControllerType::Joystick, "Pad A");
    Controller& padB = input->AddVirtualController(ControllerType::Joystick, "Pad B");
    ASSERT_TRUE(p0->HasController(padA));
    ASSERT_TRUE(p1->HasController(padB));
    padB.SetButton(JoystickElement::X, true);
    padB.SetAxis(JoystickElement::LeftStickY, 1);
    Frames(1);
    EXPECT_TRUE(p1->GetButtonDown("Interaction"));
    EXPECT_FLOAT_EQ(p1->GetAxis("Vertical"), 1);
    EXPECT_FALSE(p0->GetButtonDown("Interaction"));
    EXPECT_FLOAT_EQ(p0->GetAxis("Vertical"), 0);
    EXPECT_FALSE(p0->GetAnyButtonDown());
    EXPECT_TRUE(p1->GetAnyButtonDown());
    EXPECT_EQ(p1->lastActiveController(), &padB);
    // The last active controller is kept for each player and once more for the manager, so a press
    // on player 1's pad leaves player 0 with none.
    EXPECT_EQ(p0->lastActiveController(), nullptr);
    EXPECT_EQ(input->lastActiveController(), &padB);
}

TEST_F(InputTest, HotPlugKeepsExistingAssignments) {
    Controller& padA = input->AddVirtualController(ControllerType::Joystick, "Pad A");
    Controller& padB = input->AddVirtualController(ControllerType::Joystick, "Pad B");
    Controller& padC = input->AddVirtualController(ControllerType::Joystick, "Pad C");
    EXPECT_EQ(input->systemPlayer().controllers(), std::vector<Controller*>{&padC});  // nobody free to take it

    input->DisconnectController(padA);
    // The reference stays valid after the disconnect: the controller object is kept and marked as
    // not connected, and both this line and the end of the test rely on that.
    EXPECT_FALSE(padA.isConnected());
    EXPECT_FALSE(p0->HasController(padA));
    EXPECT_TRUE(p1->HasController(padB));  // not moved up to player 0
    EXPECT_TRUE(p0->HasController(input->keyboard()));

    Controller& padD = input->AddVirtualController(ControllerType::Joystick, "Pad D");
    EXPECT_TRUE(p0->HasController(padD));  // the free place, not player 1's
    EXPECT_TRUE(p1->HasController(padB));
    // Player 1 holds Pad B alone, because the keyboard and the mouse started with player 0.
    EXPECT_EQ(p1->controllers().size(), 1u);
    // A disconnected controller ignores what is set on it.
    padA.SetButton(JoystickElement::A, true);
    Frames(1);
    EXPECT_FALSE(padA.GetButton(JoystickElement::A));
}

// While players claim controllers, a pad plugged in is nobody's until claimed,
// even with a numbered player free to take it; after the wait, the usual rule.
TEST_F(InputTest, NewControllersCanBeKeptForTheSystemPlayer) {
    input->SetNewControllersToSystem(true);
    Controller& padA = input->AddVirtualController(ControllerType::Joystick, "Pad A");
    EXPECT_EQ(input->systemPlayer().controllers(), std::vector<Controller*>{&padA});
    // PlayersOf leaves out the system player: the pad is in its list, yet the result is empty.
    EXPECT_TRUE(input->PlayersOf(padA).empty());
    input->SetNewControllersToSystem(false);
    Controller& padB = input->AddVirtualController(ControllerType::Joystick, "Pad B");
    EXPECT_TRUE(p0->HasController(padB));
}

TEST_F(InputTest, AssigningAndReleasingControllers) {
    Controller& kb = input->keyboard();
    Controller& mouse = input->mouse();
    // The second argument says whether the controller is taken from its other owners; with true,
    // player 0 loses the keyboard.
    p1->AddController(kb, true);
    EXPECT_FALSE(p0->HasController(kb));
    EXPECT_TRUE(p1->HasController(kb));
    p0->AddController(kb, false);  // shared when not taken from the others
    EXPECT_TRUE(p1->HasController(kb));
    p0->RemoveController(kb);
    p1->RemoveController(kb);
    // With no numbered player left holding it, the controller goes back to the system player, so
    // its input is not lost.
    EXPECT_TRUE(input->systemPlayer().HasController(kb));  // unclaimed
    p0->AddController(kb, true);
    EXPECT_FALSE(input->systemPlayer().HasController(kb));
    input->systemPlayer().AddController(mouse, false);  // the system player always takes it from everyone
    EXPECT_FALSE(p0->HasController(mouse));
    EXPECT_TRUE(input->systemPlayer().HasController(mouse));
    p0->ClearControllers();
    EXPECT_TRUE(p0->controllers().empty());
    // The keyboard had no other owner, so clearing player 0 hands it to the system player as well.
    EXPECT_TRUE(input->systemPlayer().HasController(kb));
}

TEST_F(InputTest, SystemPlayerTellsWhichControllerPressed) {
    Controller& padA = input->AddVirtualController(ControllerType::Joystick, "Pad A");
    Controller& padB = input->AddVirtualController(ControllerType::Joystick, "Pad B");
    // The pads and the keyboard start with the numbered players, so they are moved here to make
    // one player hold several possible sources.
    for (Controller* c : {&padA, &padB, &input->keyboard()}) input->systemPlayer().AddController(*c, true);
    padB.SetButton(JoystickElement::A, true);
    Frames(1);
    EXPECT_TRUE(input->systemPlayer().GetButtonDown("UISubmit"));
    EXPECT_EQ(input->systemPlayer().GetButtonDownSource("UISubmit"), &padB);
    // An action that was not pressed in this frame has no source, so callers have to expect null.
    EXPECT_EQ(input->systemPlayer().GetButtonDownSource("UICancel"), nullptr);
    // The flag adds the system player to the list, after the numbered ones.
    EXPECT_EQ(input->GetPlayers(true).back(), &input->systemPlayer());
}

TEST_F(InputTest, DeviceEventsFeedTheControllers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    input->HandleEvent(e);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    // The event carries both the place of the pointer and its movement since the last event: the
    // place feeds mousePosition, the movement feeds the mouse axes.
    m.motion.x = 300;
    m.motion.y = 200;
    m.motion.xrel = 5;
    m.motion.yrel = 3;
    input->HandleEvent(m);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.which = 999;  // no such controller: ignored
    input->HandleEvent(pad);
    Frames(1);
    EXPECT_FLOAT_EQ(p0->GetAxis("Vertical"), 1);
    EXPECT_EQ(input->mousePosition(), (Vector2{300, 200}));
    EXPECT_FLOAT_EQ(input->mouse().GetAxis(MouseElement::X), 5);
    // SDL counts y downwards, so a movement of 3 is turned into -3.
    EXPECT_FLOAT_EQ(input->mouse().GetAxis(MouseElement::Y), -3);  // up is positive
    Frames(1);
    EXPECT_FLOAT_EQ(input->mouse().GetAxis(MouseElement::X), 0);  // movement is per frame
    EXPECT_FLOAT_EQ(p0->GetAxis("Vertical"), 1);                   // a held key stays held
    // The motion is sent again with W still held: the new activity decides which controller is in
    // use, not a key that merely stays down.
    input->HandleEvent(m);
    Frames(1);
    EXPECT_EQ(p0->lastActiveController(), &input->mouse());  // moving the mouse makes it the one in use

    // Once the window loses focus, the release of a held key may not reach it, so losing focus has
    // to let go of W or the player would walk on.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->HandleEvent(focus);
    Frames(1);
    EXPECT_FLOAT_EQ(p0->GetAxis("Vertical"), 0);
}

TEST_F(InputTest, VibrationLastsItsDuration) {
    Controller& pad = input->AddVirtualController();
    pad.Vibrate(0, 0.4f, 0.4f);
    EXPECT_FLOAT_EQ(pad.vibrationLevel(0), 0.4f);
    Frames(12);  // 0.2 s
    EXPECT_FLOAT_EQ(pad.vibrationLevel(0), 0.4f);
    Frames(15);
    // At 60 frames a second, 12 + 15 = 27 frames make 0.45 s, past the duration of 0.4 s; the
    // check before it, at 0.2 s, lies well inside.
    EXPECT_FLOAT_EQ(pad.vibrationLevel(0), 0);
    // A virtual controller made without a name is called "Virtual".
    EXPECT_EQ(pad.hardwareName(), "Virtual");
}

}  // namespace
