// The vertical menu: its column, the slides in and out on real time, the
// highlight moved by steps and by the pointer, and buttons taken out and put back.

#include <cmath>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/core/Template.h"
#include "engine/input/Controller.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "ui/HBButton.h"
#include "ui/UIMenu.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using engine::JoystickElement::A;
using engine::JoystickElement::LeftStickY;

class TestMenu : public UIMenu {
public:
    void OnButtonClick(int i) override { journal.push_back("click " + std::to_string(i)); }
};

struct MenuTest : UIWorldTest {
    MenuTest() {
        world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
        engine::Time::SetTimeScale(0);  // menus run while the game is paused
    }

    // A hidden menu of `count` shared menu buttons, 480 by 150, anchored at
    // the lower left of a 1280 by 720 canvas.
    TestMenu* MakeMenu(int count, float delay = 0) {
        engine::GameObject* go = world.CreateGameObject("Menu");
        go->SetActive(false);
        engine::RectTransform& rt = engine::RectTransform::Ensure(*go);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        go->AddComponent<engine::UICanvas>();
        auto* menu = go->AddComponent<TestMenu>();
        menu->delayEnterDuration = delay;
        const engine::Template* t = world.FindTemplate("UI/Common/MenuButton");
        for (int i = 0; i < count; ++i) {
            engine::GameObject* b = world.Instantiate(*t, go);
            b->SetName("B" + std::to_string(i));
            engine::RectTransform& brt = *b->GetComponent<engine::RectTransform>();
            brt.SetAnchors({0, 0}, {0, 0});
            brt.SetPivot({0, 0.5f});
            brt.SetSizeDelta({480, 150});
            menu->allButtons.push_back(engine::MakeRef(b->GetComponent<HBButton>()));
        }
        menu->Init();
        return menu;
    }
    // Shows the menu and lets every button arrive.
    void ShowSettled(TestMenu* menu) {
        menu->gameObject().SetActive(true);
        Seconds(menu->delayEnterDuration + 0.6);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    static float X(const engine::Ref<HBButton>& b) {
        return b->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    static float Y(const engine::Ref<HBButton>& b) {
        return b->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    }
    // The Index of every highlighted button, as their looks show it.
    static std::vector<int> Lit(const UIMenu& menu) {
        std::vector<int> out;
        for (const auto& b : menu.allButtons)
            if (b->animator->GetBool("IsHighlighted")) out.push_back(b->Index());
        return out;
    }
    // One stick step down (or up), then the stick back at rest.
    void Stick(float y) {
        pad0->SetAxis(LeftStickY, y);
        Frames(1);
        pad0->SetAxis(LeftStickY, 0);
        Seconds(0.25);
    }
    void PressA() {
        pad0->SetButton(A, true);
        Frames(1);
        pad0->SetButton(A, false);
        Frames(1);
    }
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& line : journal)
            if (line.rfind("click", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(MenuTest, TheColumnStandsOnItsBaseLineOutOfView) {
    TestMenu* menu = MakeMenu(3);
    ASSERT_EQ(menu->buttons.size(), 3u);
    const float ys[] = {525, 340, 155};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(menu->buttons[p]->Index(), p);
        EXPECT_FLOAT_EQ(Y(menu->buttons[p]), ys[p]);
        EXPECT_FLOAT_EQ(X(menu->buttons[p]), -600);
    }
    ShowSettled(menu);
    for (const auto& b : menu->buttons) EXPECT_FLOAT_EQ(X(b), 80);
}

TEST_F(MenuTest, StepsMoveTheHighlightWithoutWrapping) {
    struct Case {
        const char* name;
        std::vector<float> steps;  // stick pushes, up positive
        std::vector<int> lit;
    };
    const Case cases[] = {
        {"nothing is highlighted on show", {}, {}},
        {"the first step down highlights the top button", {-1}, {0}},
        {"so does the first step up", {1}, {0}},
        {"a second step down goes to the second", {-1, -1}, {1}},
        {"up at the top stays at the top", {-1, 1, 1}, {0}},
        {"down at the bottom stays at the bottom", {-1, -1, -1, -1}, {2}},
    };
    TestMenu* menu = MakeMenu(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->gameObject().SetActive(false);
        ShowSettled(menu);
        for (float s : c.steps) Stick(s);
        EXPECT_EQ(Lit(*menu), c.lit);
    }
}

TEST_F(MenuTest, AHeldStickStepsOncePer02SecondsAndNotRightAfterShowing) {
    TestMenu* menu = MakeMenu(3);
    menu->gameObject().SetActive(true);
    pad0->SetAxis(LeftStickY, -1);
    Seconds(0.15);  // the slide-in has begun, but the window showed under 0.2 s ago
    EXPECT_TRUE(menu->Interactable());
    EXPECT_EQ(menu->index, -1);
    Seconds(0.1);
    EXPECT_EQ(menu->index, 0);
    Seconds(0.1);  // under 0.2 s since that step
    EXPECT_EQ(menu->index, 0);
    Seconds(0.1);
    EXPECT_EQ(menu->index, 1);
}

TEST_F(MenuTest, SubmitRunsTheHighlightedButtonOnlyWhileInteractable) {
    TestMenu* menu = MakeMenu(3, 0.3f);
    menu->gameObject().SetActive(true);
    Seconds(0.1);  // the first wait
    EXPECT_FALSE(menu->Interactable());
    menu->OnSelect(1);
    menu->OnUISubmit();
    EXPECT_EQ(menu->index, -1);
    Seconds(0.8);
    PressA();  // nothing highlighted: nothing happens
    EXPECT_TRUE(Clicks().empty());
    Stick(-1);
    Stick(-1);
    PressA();
    EXPECT_EQ(Clicks(), std::vector<std::string>{"click 1"});
    EXPECT_TRUE(menu->buttons[1]->animator->IsInState("Pressed"));

    menu->MenuOff();  // the slide-out ignores submits and clicks
    EXPECT_FALSE(menu->Interactable());
    EXPECT_TRUE(Lit(*menu).empty());
    menu->OnUISubmit();
    engine::PointerEventData e;
    menu->buttons[0]->OnPointerClick(e);
    EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(MenuTest, TheWindowClosesButtonsTimesAStepPlus02SecondsAfterMenuOff) {
    for (int n : {1, 3, 5}) {
        SCOPED_TRACE(n);
        TestMenu* menu = MakeMenu(n);
        ShowSettled(menu);
        journal.clear();
        menu->MenuOff();
        const double closesAt = 0.075 * n + 0.2;
        Frames(static_cast<int>(std::floor(closesAt * 60)) - 1);
        EXPECT_TRUE(menu->gameObject().activeSelf());
        EXPECT_EQ(ui->TopUI(), menu);
        Frames(2);
        EXPECT_FALSE(menu->gameObject().activeSelf());
        EXPECT_EQ(ui->TopUI(), nullptr);
        for (const auto& b : menu->buttons) EXPECT_FLOAT_EQ(X(b), -600);
        world.Destroy(&menu->gameObject());
    }
}

TEST_F(MenuTest, MenuOffDuringTheSlideInSendsEveryButtonOutLastFirst) {
    TestMenu* menu = MakeMenu(3);
    menu->gameObject().SetActive(true);
    Seconds(0.1);  // the top button is arriving, the others not yet all
    ASSERT_TRUE(menu->Interactable());
    menu->MenuOff();
    EXPECT_FALSE(menu->Interactable());
    EXPECT_FLOAT_EQ(X(menu->buttons[2]), 80);  // the last one leaves first, from in view
    EXPECT_LT(X(menu->buttons[1]), 0);         // the middle one had only begun to arrive
    const float topAtStop = X(menu->buttons[0]);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(X(menu->buttons[0]), topAtStop);  // its slide-in stopped; its turn has not come
    EXPECT_GE(X(menu->buttons[1]), 79.5f);            // brought into view to leave (back-in easing)
    Seconds(0.35);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    for (const auto& b : menu->buttons) EXPECT_FLOAT_EQ(X(b), -600);
}

TEST_F(MenuTest, HidingFromOutsideStopsTheSlideAndTheNextShowStartsOver) {
    TestMenu* menu = MakeMenu(3);
    menu->gameObject().SetActive(true);
    Seconds(0.1);
    menu->gameObject().SetActive(false);
    const float top = X(menu->buttons[0]);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(menu->buttons[0]), top);
    EXPECT_FALSE(menu->Interactable());
    menu->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(X(menu->buttons[0]), -600);
    EXPECT_EQ(menu->index, -1);
}

TEST_F(MenuTest, ButtonsTakenOutComeBackToTheirPlaceByIndex) {
    TestMenu* menu = MakeMenu(4);
    auto indices = [&] {
        std::vector<int> out;
        for (const auto& b : menu->buttons) out.push_back(b->Index());
        return out;
    };
    menu->RemoveButton(2);
    menu->RemoveButton(0);
    menu->RemoveButton(0);  // not in the column
    menu->RemoveButton(9);
    EXPECT_EQ(indices(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(menu->allButtons[0]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Y(menu->buttons[0]), 340);
    EXPECT_FLOAT_EQ(Y(menu->buttons[1]), 155);
    menu->AddButton(0);
    menu->AddButton(2);
    menu->AddButton(2);  // already there
    menu->AddButton(7);  // no such button
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(menu->allButtons[0]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Y(menu->buttons[0]), 710);
    EXPECT_FLOAT_EQ(Y(menu->buttons[3]), 155);
}

// The highlight follows its button through the column's changes; a button
// taken out takes its highlight with it, so a submit cannot act on a hidden button.
TEST_F(MenuTest, TheHighlightStaysOnItsButtonAsTheColumnChanges) {
    TestMenu* menu = MakeMenu(3);
    ShowSettled(menu);
    menu->OnSelect(1);
    menu->RemoveButton(0);
    EXPECT_EQ(menu->Highlighted(), menu->allButtons[1].get());
    menu->AddButton(0);
    EXPECT_EQ(menu->Highlighted(), menu->allButtons[1].get());
    menu->RemoveButton(1);
    EXPECT_EQ(menu->Highlighted(), nullptr);
    menu->OnUISubmit();
    EXPECT_TRUE(Clicks().empty());
}

// The pointer: entering a button highlights it, one click runs its action
// once (and is no second submit through the menu actions).
TEST_F(MenuTest, HoverHighlightsAndOneClickRunsTheActionOnce) {
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    TestMenu* menu = MakeMenu(3);
    ShowSettled(menu);
    engine::UICanvas::ForceUpdateCanvases(world);
    // The middle button: x 80..560, y 340 from the bottom of 720.
    input->SetMousePosition({300, 720 - 340});
    Frames(2);
    EXPECT_EQ(Lit(*menu), std::vector<int>{1});
    input->mouse().SetButton(engine::MouseElement::LeftButton, true);
    Frames(1);
    input->mouse().SetButton(engine::MouseElement::LeftButton, false);
    Frames(3);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"click 1"});
}

}  // namespace
}  // namespace game::ui_test
