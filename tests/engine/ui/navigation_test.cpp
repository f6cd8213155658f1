/*
 * Drives a column of five widgets with menu directions and submit presses, and checks which widget
 * is selected and how it reacts. The tests run once with a virtual keyboard and once with a
 * virtual controller; Push and Submit hide the difference by setting keys or stick and buttons on
 * the same pad pointer. Input takes effect as frames run, so a press is set, a frame passes, and
 * then the selection or a widget's value is read. Nothing is selected at the start, so a test that
 * needs a starting point calls Select first.
 */
#include <SDL.h>

#include "UIInputFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace ui_test {
namespace {

// One way of driving the menu actions: a virtual keyboard (given to the
// system player) or a virtual game controller (given to player 0).
struct Device {
    // Names the virtual controller and also ends the test's name, where GoogleTest takes only
    // letters, digits and underscores.
    const char* name;
    ControllerType type;
};

class NavigationTest : public UIInputTest, public testing::WithParamInterface<Device> {
public:
    // The base fixture is complete by now, so input can be used in the initialiser.
    NavigationTest() : pad(&input->AddVirtualController(GetParam().type, GetParam().name)) {
        // The column: Play, Options, Sound (a toggle), Volume (a slider), Quit.
        play = Widget<Button>("Play", 0);
        options = Widget<Button>("Options", 1);
        sound = Widget<Toggle>("Sound", 2);
        volume = Widget<Slider>("Volume", 3);
        quit = Widget<Button>("Quit", 4);
        volume->SetMaxValue(10);
        // In whole numbers one press moves the slider by 1, whether its maximum is 10 or 100.
        volume->SetWholeNumbers(true);
        volume->SetValue(5);
        play->onClick.AddListener([this] { ++playClicks; });
        Layout();
        Frames(1);
    }

    template <class W>
    W* Widget(const char* name, int row) {
        // Rows start 60 apart and are 40 high, so Play is at 100 and Quit at 340, straight below
        // one another.
        return Element(name, {100, 100 + 60 * float(row), 200, 40})->AddComponent<W>();
    }

    // Holds a direction, or lets go (None).
    void Push(MoveDirection d) {
        if (pad->type() == ControllerType::Keyboard) {
            // Lets go of all four keys first, so a change of direction never leaves two held and
            // None needs nothing more.
            for (const char* k : {"Left", "Right", "Up", "Down"}) pad->SetButton(SDL_GetScancodeFromName(k), false);
            const char* key = d == MoveDirection::Left    ? "Left"
                              : d == MoveDirection::Right ? "Right"
                              : d == MoveDirection::Up    ? "Up"
                              : d == MoveDirection::Down  ? "Down"
                                                          : nullptr;
            if (key) pad->SetButton(SDL_GetScancodeFromName(key), true);
        } else {
            // Up is +1 on the stick. Both axes are written each time, so None centres it.
            float x = d == MoveDirection::Left ? -1 : d == MoveDirection::Right ? 1 : 0;
            float y = d == MoveDirection::Down ? -1 : d == MoveDirection::Up ? 1 : 0;
            pad->SetAxis(JoystickElement::LeftStickX, x);
            pad->SetAxis(JoystickElement::LeftStickY, y);
        }
    }
    // A push and a release, one frame each.
    void Step(MoveDirection d) {
        // The frame after the release matters: without it a second Step the same way would look
        // like one long hold and would wait for the repeat delay.
        Push(d);
        Frames(1);
        Push(MoveDirection::None);
        Frames(1);
    }
    void Submit() {
        int element = pad->type() == ControllerType::Keyboard ? int(SDL_GetScancodeFromName("Return")) : JoystickElement::A;
        pad->SetButton(element, true);
        Frames(1);
        pad->SetButton(element, false);
        Frames(1);
    }
    GameObject* selected() const { return events->currentSelectedGameObject(); }

    Controller* pad;
    Button *play, *options, *quit;
    Toggle* sound;
    Slider* volume;
    int playClicks = 0;
};

const Device kDevices[] = {{"Keyboard", ControllerType::Keyboard}, {"Controller", ControllerType::Joystick}};
INSTANTIATE_TEST_SUITE_P(Devices, NavigationTest, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& i) { return std::string(i.param.name); });

TEST_P(NavigationTest, DownAndUpMoveToTheNearestAndSkipADisabledOne) {
    // Options is the nearest below Play, so the first step down has to pass over it to Sound.
    options->SetInteractable(false);
    play->Select();
    Step(MoveDirection::Down);
    EXPECT_EQ(selected(), &sound->gameObject());
    Step(MoveDirection::Down);
    EXPECT_EQ(selected(), &volume->gameObject());
    Step(MoveDirection::Up);
    Step(MoveDirection::Up);
    EXPECT_EQ(selected(), &play->gameObject());
    Step(MoveDirection::Up);  // nothing above: stays
    EXPECT_EQ(selected(), &play->gameObject());
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Selected);
    EXPECT_EQ(sound->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(options->currentSelectionState(), SelectionState::Disabled);
}

TEST_P(NavigationTest, ExplicitNeighboursWinAndOneAxisModesIgnoreTheOther) {
    play->navigation = NavigationMode::Explicit;
    // Quit is the farthest widget, so reaching it in one step shows that the explicit neighbour
    // beats the nearest one.
    play->selectOnDown = MakeRef<Selectable>(quit);
    play->Select();
    Step(MoveDirection::Down);
    EXPECT_EQ(selected(), &quit->gameObject());
    // Volume lies right above, but in this mode an up press is ignored.
    quit->navigation = NavigationMode::Horizontal;
    Step(MoveDirection::Up);
    EXPECT_EQ(selected(), &quit->gameObject());
}

TEST_P(NavigationTest, SubmitClicksTheSelectedButtonAndFlipsTheToggle) {
    bool heard = false;
    sound->onValueChanged.AddListener([&](bool on) { heard = on; });
    play->Select();
    Submit();
    EXPECT_EQ(playClicks, 1);
    sound->Select();
    Submit();
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(heard);
    Submit();
    EXPECT_FALSE(sound->isOn());
    EXPECT_EQ(playClicks, 1);
}

TEST_P(NavigationTest, LeftAndRightMoveTheSliderOneStep) {
    std::vector<float> heard;
    volume->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    volume->Select();
    Step(MoveDirection::Right);
    EXPECT_FLOAT_EQ(volume->value(), 6);
    Step(MoveDirection::Left);
    Step(MoveDirection::Left);
    EXPECT_FLOAT_EQ(volume->value(), 4);
    EXPECT_EQ(selected(), &volume->gameObject());  // along its axis it never navigates away
    EXPECT_EQ(heard, (std::vector<float>{6, 5, 4}));
    Step(MoveDirection::Down);  // across it, navigation goes on
    EXPECT_EQ(selected(), &quit->gameObject());
}

TEST_P(NavigationTest, AHeldDirectionRepeatsAfterHalfASecondThenEveryTenthOnUnscaledTime) {
    // Leaves room for every repeat, so the maximum never stops the count.
    volume->SetMaxValue(100);
    volume->SetValue(0);
    volume->Select();
    // Stops game time. The repeats below can then come only from unscaled time.
    Time::SetTimeScale(0);
    double gameTime = world.time().time;
    Push(MoveDirection::Right);
    // Runs on from the call before, so the frame counts add up over the checks.
    auto valueAfter = [&](int frames) {
        Frames(frames, 0.01);
        return volume->value();
    };
    // The times noted here count from this first step. Repeats fall due at 0.5 s and then at 0.6,
    // 0.7 and so on, and the checks stand just before or after them. By 1.01 s there have been six
    // repeats, which makes 1 + 6 = 7.
    EXPECT_FLOAT_EQ(valueAfter(1), 1);    // at once
    EXPECT_FLOAT_EQ(valueAfter(48), 1);   // 0.48 s
    EXPECT_FLOAT_EQ(valueAfter(3), 2);    // 0.51 s
    EXPECT_FLOAT_EQ(valueAfter(8), 2);    // 0.59 s
    EXPECT_FLOAT_EQ(valueAfter(2), 3);    // 0.61 s
    EXPECT_FLOAT_EQ(valueAfter(40), 7);   // 1.01 s
    EXPECT_EQ(world.time().time, gameTime);  // game time stood still throughout
    Push(MoveDirection::None);
    // Over half a second with the direction let go, long enough for a repeat that had not been
    // stopped to show.
    EXPECT_FLOAT_EQ(valueAfter(60), 7);
    Push(MoveDirection::Right);           // a new push steps at once again
    EXPECT_FLOAT_EQ(valueAfter(1), 8);
}

TEST_P(NavigationTest, WithNothingSelectedNoPressDoesAnything) {
    Step(MoveDirection::Down);
    Step(MoveDirection::Right);
    Submit();
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(playClicks, 0);
    EXPECT_FALSE(sound->isOn());
    EXPECT_FLOAT_EQ(volume->value(), 5);
}

TEST_P(NavigationTest, OnlyThePlayersGivenDriveIt) {
    play->Select();
    bool keyboard = pad->type() == ControllerType::Keyboard;
    // The keyboard is held by the system player, number -1, and the controller by player 0, so 0
    // shuts out the first and 1 the second.
    events->SetPlayers({keyboard ? 0 : 1});  // a player that does not hold the device
    Submit();
    EXPECT_EQ(playClicks, 0);
    events->SetPlayers({keyboard ? -1 : 0});
    Submit();
    EXPECT_EQ(playClicks, 1);
}

}  // namespace
}  // namespace ui_test
