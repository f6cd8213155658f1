// The automatic player's hands: a pad's state becomes SDL keyboard and mouse
// events in SDL's queue, which the input manager reads as it reads a window's.

#include <gtest/gtest.h>

#include <SDL.h>

#include "autoplay/KeyboardMouse.h"
#include "engine/core/BuildPaths.h"
#include "engine/input/InputManager.h"
#include "support/TestSupport.h"

namespace {

namespace Pad = engine::JoystickElement;

struct KeyboardMouseTest : testing_support::WorldTest {
    KeyboardMouseTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        input = &world.Singleton<engine::InputManager>();
        one = input->GetPlayer(0);
    }
    // What a frame loop does: the queue into the input manager, then a frame.
    int Deliver() {
        int n = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN ||
                e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION)
                ++n;
            input->HandleEvent(e);
        }
        Frames(1);
        return n;
    }
    engine::InputManager* input = nullptr;  // made once the content folders are known
    engine::InputPlayer* one = nullptr;
    engine::Controller pad{-1, engine::ControllerType::Joystick, "Decided",
                           engine::Controller::StandardElements(engine::ControllerType::Joystick)};
};

TEST_F(KeyboardMouseTest, APadsStateArrivesAsKeysAndButtons) {
    autoplay::KeyboardMouse hands;
    // Up and to the right (a diagonal holds two keys), firing, the skill, a reload.
    pad.SetAxis(Pad::LeftStickX, 0.7f);
    pad.SetAxis(Pad::LeftStickY, 0.7f);
    pad.SetButton(Pad::RightShoulder, true);
    pad.SetAxis(Pad::LeftTrigger, 1);
    pad.SetButton(Pad::B, true);
    hands.Follow(pad, std::nullopt);
    EXPECT_EQ(Deliver(), 6);  // W, D, R, Backspace, the left and the right button
    EXPECT_FLOAT_EQ(one->GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(one->GetAxis("Vertical"), 1);
    EXPECT_TRUE(one->GetButtonDown("Attack"));
    EXPECT_TRUE(one->GetButtonDown("MainSkill"));
    EXPECT_TRUE(one->GetButtonDown("Prepair"));
    EXPECT_TRUE(input->keyboard().GetButton(SDL_SCANCODE_BACKSPACE));  // cancel, in a menu

    // Nothing changed: nothing is sent, and what is held stays held.
    hands.Follow(pad, std::nullopt);
    EXPECT_EQ(Deliver(), 0);
    EXPECT_TRUE(one->GetButton("Attack"));

    // A stick moved to the left alone: D up, A down, W up.
    pad.SetAxis(Pad::LeftStickX, -1);
    pad.SetAxis(Pad::LeftStickY, 0.2f);
    hands.Follow(pad, std::nullopt);
    EXPECT_EQ(Deliver(), 3);
    EXPECT_FLOAT_EQ(one->GetAxis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(one->GetAxis("Vertical"), 0);

    // Everything let go.
    hands.ReleaseAll();
    Deliver();
    EXPECT_TRUE(one->GetButtonUp("Attack"));
    EXPECT_TRUE(one->GetButtonUp("MainSkill"));
    EXPECT_FLOAT_EQ(one->GetAxis("Horizontal"), 0);
    EXPECT_EQ(Deliver(), 0);
}

// Typed text goes the way a keyboard's does: a text event in SDL's queue,
// which the input manager hands to a focused field (text input on) and
// drops while no field has the focus.
TEST_F(KeyboardMouseTest, TypedTextArrivesAsTextEventsWhileAFieldHasTheFocus) {
    autoplay::KeyboardMouse hands;
    hands.Type("1");
    Deliver();
    EXPECT_TRUE(input->textEvents().empty());

    input->SetTextInput(true);
    hands.Type("2");
    hands.Type(".");
    Deliver();
    std::string typed;
    for (const auto& e : input->textEvents())
        if (e.kind == engine::InputManager::TextEvent::Kind::Text) typed += e.text;
    EXPECT_EQ(typed, "2.");
    input->SetTextInput(false);
}

}  // namespace
