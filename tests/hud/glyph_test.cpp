// Controller glyphs of actions: keyboards and mice give none, the joystick
// used last answers, a keyboard player falls back to a joystick of his own,
// in a game across two devices input player 0 answers for any creature, and
// the glyph folder is the first word of the controller's name.

#include <gtest/gtest.h>

#include "BarsComboSupport.h"
#include "../ui/UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/input/InputManager.h"
#include "engine/render/Look.h"
#include "engine/ui/UIImage.h"
#include "frame/ports/ServiceSlot.h"
#include "hud/InputActionIcon.h"

namespace game {
namespace {

namespace Pad = engine::JoystickElement;

class GlyphTest : public bars_test::SlotsTest {
protected:
    GlyphTest() : input(world.Singleton<engine::InputManager>()) {}
    InputActionIcon& icons() { return InputActionIcon::Instance(); }
    // A button press in the frame that follows, so the controller counts as used.
    void Use(engine::Controller& c, int button) {
        c.SetButton(button, true);
        Frames(1);
        c.SetButton(button, false);
        Frames(1);
    }
    void UseKeyboard() { Use(input.keyboard(), input.keyboard().FindElement("J")->id); }

    engine::InputManager& input;
};

TEST_F(GlyphTest, KeyboardAndMouseAloneGiveNothing) {
    UseKeyboard();
    Use(input.mouse(), engine::MouseElement::LeftButton);
    for (int player : {0, 1, -1}) {
        IconInfo info = icons().GetIconByAction("Attack", player);
        EXPECT_EQ(info.buttonIndex, -1) << player;
        EXPECT_EQ(info.buttonName, "");
        EXPECT_EQ(info.hardwareName, "");
        EXPECT_EQ(info.sprite, nullptr);
    }
}

TEST_F(GlyphTest, TheJoystickUsedLastAnswersWithItsGlyph) {
    engine::Controller& pad = input.AddVirtualController(engine::ControllerType::Joystick, "Xbox 360 Controller");
    ASSERT_TRUE(input.GetPlayer(0)->HasController(pad));
    Use(pad, Pad::A);
    IconInfo info = icons().GetIconByAction("Interaction", 0);
    EXPECT_EQ(info.buttonIndex, Pad::X);
    EXPECT_EQ(info.buttonName, "X");
    EXPECT_EQ(info.hardwareName, "Xbox");
    ASSERT_NE(info.sprite, nullptr);
    EXPECT_EQ(info.sprite->name, "Textures/InputIcon/Xbox/X");
    // Two bindings of one action: the last one found wins.
    EXPECT_EQ(icons().GetIconByAction("Attack", 0).buttonName, "Right Shoulder");
    // An action no joystick map binds gives nothing.
    EXPECT_EQ(icons().GetIconByAction("NoSuchAction", 0).buttonIndex, -1);
}

TEST_F(GlyphTest, AKeyboardPlayerGetsTheGlyphOfHisOwnJoystickElseAnyPlayers) {
    engine::Controller& ps = input.AddVirtualController(engine::ControllerType::Joystick, "PS4 Controller");
    Use(ps, Pad::A);
    UseKeyboard();
    ASSERT_EQ(input.GetPlayer(0)->lastActiveController(), &input.keyboard());
    EXPECT_EQ(icons().GetIconByAction("Switch", 0).hardwareName, "PS4");
    // Player 1 holds nothing: player 0's joystick binding answers.
    ASSERT_TRUE(input.GetPlayer(1)->controllers().empty());
    IconInfo second = icons().GetIconByAction("Switch", 1);
    EXPECT_EQ(second.hardwareName, "PS4");
    EXPECT_EQ(second.buttonName, "Y");
    // Once player 1 has a joystick of his own, his own one answers.
    engine::Controller& nx = input.AddVirtualController(engine::ControllerType::Joystick, "Nintendo Switch Pro Controller");
    ASSERT_TRUE(input.GetPlayer(1)->HasController(nx));
    EXPECT_EQ(icons().GetIconByAction("Switch", 1).hardwareName, "Nintendo");
    // The system player answers for any input: the controller used last.
    Use(nx, Pad::B);
    EXPECT_EQ(icons().GetIconByAction("Switch", -1).hardwareName, "Nintendo");
}

TEST_F(GlyphTest, ACreatureIsAnsweredForByItsSlotOrByPlayerZeroAcrossTwoDevices) {
    engine::Controller& xbox = input.AddVirtualController(engine::ControllerType::Joystick, "Xbox One Controller");
    engine::Controller& ps5 = input.AddVirtualController(engine::ControllerType::Joystick, "PS5 Controller");
    Use(xbox, Pad::A);
    Use(ps5, Pad::A);
    AddPlayer(0);
    PlayerObject* second = AddPlayer(1);
    EXPECT_EQ(icons().GetIconByAction("Menu", second).hardwareName, "PS5");
    // Not in the run: nothing.
    engine::GameObject* other = world.CreateGameObject("Stranger");
    other->AddComponent<engine::LookRenderer>();
    auto* stranger = other->AddComponent<PlayerObject>();
    EXPECT_EQ(icons().GetIconByAction("Menu", stranger).buttonIndex, -1);

    auto* session = world.CreateGameObject("Session")->AddComponent<ui_test::FakeSession>();
    ServiceSlot<INetworkManager>::Set(session);
    session->single = false;
    EXPECT_EQ(icons().GetIconByAction("Menu", second).hardwareName, "Xbox");
    EXPECT_EQ(icons().GetIconByAction("Menu", stranger).hardwareName, "Xbox");
    ServiceSlot<INetworkManager>::Set(nullptr);
}

TEST_F(GlyphTest, TheHardwareNameIsTheFirstWordOfTheControllerName) {
    struct Case {
        const char* name;
        const char* hardware;
    };
    for (const Case& c : {Case{"Xbox 360 Controller", "Xbox"}, Case{"Nintendo Switch Pro Controller", "Nintendo"},
                          Case{"Steam", "Steam"}, Case{"", ""}, Case{" Padded", ""}})
        EXPECT_EQ(InputActionIcon::ControllerNameFormat(c.name), c.hardware) << c.name;
    // A make without glyphs still names its button, with no picture.
    engine::LogCapture log;
    engine::Controller& pad = input.AddVirtualController(engine::ControllerType::Joystick, "Virtual Controller");
    Use(pad, Pad::A);
    IconInfo info = icons().GetIconByAction("Interaction", 0);
    EXPECT_EQ(info.hardwareName, "Virtual");
    EXPECT_EQ(info.buttonName, "X");
    EXPECT_EQ(info.sprite, nullptr);
    EXPECT_TRUE(log.Contains("Textures/InputIcon/Virtual/X"));
}

TEST_F(GlyphTest, AnActionImageShowsTheGlyphOnlyWhileThereIsOne) {
    engine::GameObject* go = world.CreateGameObject("Hint");
    auto* image = go->AddComponent<engine::UIImage>();
    auto* hint = go->AddComponent<ActionImage>();
    hint->actionName = "Interaction";
    UseKeyboard();
    EXPECT_FALSE(image->enabled());
    engine::Controller& pad = input.AddVirtualController(engine::ControllerType::Joystick, "PS5 Controller");
    Use(pad, Pad::A);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->lookName(), "Textures/InputIcon/PS5/X");
    EXPECT_FLOAT_EQ(image->nativeSize().x, 48);
}

}  // namespace
}  // namespace game
