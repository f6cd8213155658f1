// The developer test button of the player HUD: present only on a HUD made
// once test mode is on, and a press on it toggles the developer test window.

#include <gtest/gtest.h>

#include "../player/PlayerTestSupport.h"
#include "engine/core/Template.h"
#include "engine/input/InputManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "frame/services/HBTest.h"
#include "hud/UIPlayerHUD.h"
#include "ui/RuntimeTestWindow.h"

namespace game {
namespace {

class TestButton : public player_test::PlayerWorld {
protected:
    TestButton() {
        HBTest::ResetForTests();
        GameManager::Managers();
        player = Player({}, 10);
        world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    }
    ~TestButton() override { HBTest::ResetForTests(); }
    // A HUD for the player; its test button.
    engine::GameObject* HudButton() {
        const engine::Template* t = engine::Resources::Load("UI/UIPlayerHUD_Mobile");
        if (!t) return nullptr;
        auto* hud = world.Instantiate(*t)->GetComponent<UIPlayerHUD>();
        if (!hud) return nullptr;
        hud->Setup(static_cast<IPlayerObject*>(player));
        engine::Transform* b = hud->transform().Find("TestButton");
        return b ? &b->gameObject() : nullptr;
    }
    // A press and release of the left button at the middle of an element.
    void Press(engine::GameObject& element) {
        auto& input = world.Singleton<engine::InputManager>();
        engine::UICanvas::ForceUpdateCanvases(world);
        input.SetMousePosition(engine::RectTransform::Ensure(element).screenRect().center());
        Frames(1);
        input.mouse().SetButton(engine::MouseElement::LeftButton, true);
        Frames(1);
        input.mouse().SetButton(engine::MouseElement::LeftButton, false);
        Frames(1);
    }
    PlayerObject* player = nullptr;
};

TEST_F(TestButton, OnlyAHudMadeInTestModeShowsItAndEachPressTogglesTheWindow) {
    engine::GameObject* before = HudButton();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->activeSelf()) << "made before test mode";
    HBTest::IsEnable = true;
    Frames(1);
    EXPECT_FALSE(before->activeSelf()) << "stays hidden once test mode is on";
    engine::GameObject* after = HudButton();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->activeInHierarchy());

    Press(*after);
    RuntimeTestWindow* window = RuntimeTestWindow::SharedInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject().activeSelf());
    Press(*after);
    EXPECT_FALSE(window->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
