// The UI toolkit scene as its layout files and the screen's builder make it:
// the menu driven by keyboard and controller (the first button selected, a
// button naming itself in the status line, the toggle switching the
// language, the slider stepping) and by the mouse.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/BuildPaths.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

struct Device {
    const char* name;
    ControllerType type;
};

class UIToolkitScene : public testing_support::WorldTest {
protected:
    void Open(Device device) {
        BuildPaths::UseDefaultResourcePaths();
        input = &world.Singleton<InputManager>();
        pad = &input->AddVirtualController(device.type, device.name);
        // Kept across the load, as the app keeps the one it makes with its first scene.
        world.DontDestroyOnLoad(world.Instantiate(*Resources::Load("UI/EventSystem")));
        world.scenes().LoadScene("UIToolkitTestScene");
        Frames(2);
        ASSERT_EQ(world.scenes().GetActiveScene().name, "UIToolkitTestScene");
        events = EventSystem::Current(world);
        ASSERT_NE(events, nullptr);
    }
    GameObject* At(std::string_view path) {
        Transform* t = world.Find("Screen") ? world.Find("Screen")->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    std::string Text(std::string_view path) {
        GameObject* go = At(path);
        UIText* t = go ? go->GetComponent<UIText>() : nullptr;
        return t ? t->text() : "(none)";
    }
    // One frame with a key or button down, one with it up.
    void Press(const char* key, int button) {
        int element = pad->type() == ControllerType::Keyboard ? int(SDL_GetScancodeFromName(key)) : button;
        pad->SetButton(element, true);
        Frames(1);
        pad->SetButton(element, false);
        Frames(1);
    }
    void Down() { Press("Down", JoystickElement::DPadDown); }
    void Right() { Press("Right", JoystickElement::DPadRight); }
    void Submit() { Press("Return", JoystickElement::A); }

    InputManager* input = nullptr;
    Controller* pad = nullptr;
    EventSystem* events = nullptr;
};

class UIToolkitSceneTest : public UIToolkitScene, public testing::WithParamInterface<Device> {
protected:
    void SetUp() override { Open(GetParam()); }
};

const Device kDevices[] = {{"Keyboard", ControllerType::Keyboard}, {"Controller", ControllerType::Joystick}};
INSTANTIATE_TEST_SUITE_P(Devices, UIToolkitSceneTest, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& i) { return std::string(i.param.name); });

TEST_P(UIToolkitSceneTest, TheMenuIsDrivenByItsMenuActions) {
    EXPECT_EQ(events->currentSelectedGameObject(), At("Menu/Play")) << "the first button starts selected";
    Down();
    EXPECT_EQ(events->currentSelectedGameObject(), At("Menu/Options"));
    Submit();
    EXPECT_EQ(Text("Texts/Status"), "Options");

    // The toggle switches the localised texts to Chinese.
    std::string english = Text("Texts/Localised");
    Down();
    Submit();
    EXPECT_TRUE(At("Menu/Chinese")->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(Text("Texts/Localised"), world.Singleton<Localization>().GetTranslation("uitk_localised", "Chinese"));
    EXPECT_NE(Text("Texts/Localised"), english);

    Down();
    Right();
    EXPECT_FLOAT_EQ(At("Menu/Volume")->GetComponent<Slider>()->value(), 6);
    EXPECT_EQ(Text("Texts/Status"), "6");
}

// The mouse: a click on Reset puts the slider back and names the button.
TEST_F(UIToolkitScene, MenusTakeTheMouse) {
    Open({"Keyboard", ControllerType::Keyboard});
    auto* volume = At("Menu/Volume")->GetComponent<Slider>();
    volume->SetValue(9);
    input->SetMousePosition({842, 328});
    Frames(1);
    input->mouse().SetButton(MouseElement::LeftButton, true);
    Frames(1);
    input->mouse().SetButton(MouseElement::LeftButton, false);
    Frames(1);
    EXPECT_FLOAT_EQ(volume->value(), 5);
    EXPECT_EQ(Text("Texts/Status"), "Reset");
}

}  // namespace
