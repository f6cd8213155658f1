/*
 * Drives sliders, toggles, buttons, canvas groups and scroll views through setter calls and
 * simulated pointer input, then checks their state and the events they raised. Elements are placed
 * by x, y, width and height, and the pointer is aimed at points inside those rectangles, so moving
 * an element means moving the matching pointer positions. Pointer tests call Layout after adding
 * elements and step frames between input changes, so that each state can be checked before the
 * next. The scroll tests share one fixture that builds the view, its content and its bar.
 */
#include "UIInputFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace ui_test {
namespace {

using WidgetTest = UIInputTest;

TEST_F(WidgetTest, ASliderClampsAndRoundsWhatIsWrittenAndCanChangeSilently) {
    auto* s = Element("Slider", {100, 100, 200, 20})->AddComponent<Slider>();
    std::vector<float> heard;
    // Listening starts before the range is set, so the clamp to 2 becomes the first value heard.
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s->SetMaxValue(8);
    s->SetMinValue(2);  // the value 0 is clamped up to 2
    struct Case {
        bool whole;
        float written, read;
    };
    for (Case c : {Case{false, 9, 8}, Case{false, -3, 2}, Case{false, 3.25f, 3.25f}, Case{true, 3.6f, 4},
                   Case{true, 99, 8}}) {
        // The mode is switched before the write. In the fourth row the value is still 3.25, so 3
        // is heard first, and then 3.6 is written and rounds to 4.
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.written);
        EXPECT_FLOAT_EQ(s->value(), c.read) << c.written;
    }
    // Switching to whole numbers rounds 3.25 down, and says so.
    EXPECT_EQ(heard, (std::vector<float>{2, 8, 2, 3.25f, 3, 4, 8}));
    // 5 is whole and within 2 to 8, so it is stored unchanged. The count staying at 7 shows that
    // no listener ran.
    s->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_EQ(heard.size(), 7u);
}

TEST_F(WidgetTest, AToggleGroupKeepsOneOnUnlessItAllowsNone) {
    auto* group = world.CreateGameObject("Group")->AddComponent<ToggleGroup>();
    auto* a = Element("A", {100, 100, 40, 40})->AddComponent<Toggle>();
    auto* b = Element("B", {200, 100, 40, 40})->AddComponent<Toggle>();
    a->SetGroup(group);
    b->SetGroup(group);
    a->SetIsOn(true);
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    b->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    // The same call was refused above; only allowSwitchOff differs.
    b->SetIsOn(false);
    EXPECT_TRUE(group->ActiveToggles().empty());
}

TEST_F(WidgetTest, AButtonsListenersCanAllBeReplacedAndACopyHasNone) {
    GameObject* go = Element("Button", {100, 100, 100, 40});
    auto* button = go->AddComponent<Button>();
    int old = 0, fresh = 0;
    button->onClick.AddListener([&] { ++old; });
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++fresh; });
    GameObject* copy = world.Instantiate(*go, canvasObject);
    // Adding 10 keeps the two listeners apart: a total of 1 or 11 would mean that the removed one
    // had run.
    copy->GetComponent<Button>()->onClick.AddListener([&] { old += 10; });
    Layout();
    Click(150, 120);  // the copy lies over the original: it takes the click
    EXPECT_EQ(old, 10);
    EXPECT_EQ(fresh, 0);
    // Press needs no pointer, so it reaches the original although the copy covers it.
    button->Press();
    EXPECT_EQ(fresh, 1);
    button->SetInteractable(false);
    button->Press();
    EXPECT_EQ(fresh, 1);
}

// Counts clicks without being a selectable.
struct ClickCounter : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(WidgetTest, StatesTintTheGraphicAndAGroupThatIsNotInteractableDisablesOnlySelectables) {
    GameObject* panel = Element("Panel", {0, 0, 1280, 720}, nullptr, false);
    GameObject* go = Element("Button", {100, 100, 100, 40}, panel);
    auto* button = go->AddComponent<Button>();
    auto* image = go->GetComponent<UIImage>();
    auto* plain = Element("Plain", {300, 100, 100, 40}, panel)->AddComponent<ClickCounter>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Layout();
    Frames(1);
    EXPECT_EQ(image->color(), button->colors.normal);
    At(150, 120);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(image->color(), button->colors.highlighted);
    // Press and release get a frame each, otherwise the pressed tint could not be seen between
    // them.
    Left(true);
    Frames(1);
    EXPECT_EQ(image->color(), button->colors.pressed);
    Left(false);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The group sits on the shared parent, so it covers both children. The button goes to its
    // disabled tint and its count stays at 1, while the plain handler still gets its click.
    panel->AddComponent<CanvasGroup>()->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image->color(), button->colors.disabled);
    Click(150, 120);
    Click(350, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(plain->clicks, 1);
}

// The view spans y 100 to 300 and the content is 600 high, which leaves 600 - 200 = 400 of travel:
// the content's top runs from 100 down to -300.
class ScrollTest : public UIInputTest {
public:
    ScrollTest() {
        GameObject* view = Element("View", {100, 100, 200, 200});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollView>();
        content = RectTransform::Of(*Element("Content", {0, 0, 200, 600}, view));
        scroll->content = MakeRef(content);
        scroll->horizontal = false;
        GameObject* track = Element("Bar", {300, 100, 20, 200});
        bar = track->AddComponent<Scrollbar>();
        GameObject* handle = Element("Handle", {0, 0, 20, 20}, track);
        bar->handleRect = MakeRef(RectTransform::Of(*handle));
        scroll->SetVerticalScrollbar(bar);
        Layout();
        Frames(1);
    }
    // Where the content's top edge is on screen.
    float contentTop() {
        // The bar is set without a frame in between, so the layout is brought up to date before
        // the rectangle is read.
        Layout();
        return content->screenRect().y;
    }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollTest, TheWheelAndDragsMoveTheContentWithinItsViewport) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    At(200, 200);
    input->mouse().AddAxisDelta(MouseElement::Wheel, -1);  // towards the player: further down the list
    Frames(1);
    EXPECT_FLOAT_EQ(contentTop(), 100 - scroll->scrollSensitivity);

    // Dragged far up: it stops with its bottom on the viewport's bottom.
    Left(true);
    Frames(1);
    At(200, 100, 2);
    // From y 200 to -900 is 1100 upwards, well past the 400 of travel, so the clamp has to act.
    At(200, -900);
    Left(false);
    Frames(1);
    EXPECT_FLOAT_EQ(contentTop(), 300 - 600);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_NEAR(bar->size(), 200.0f / 600.0f, 1e-5f);

    // The bar drives it back.
    bar->SetValue(1);
    EXPECT_FLOAT_EQ(contentTop(), 100);
    // Half of the 400 travel is 200, which puts the top at -100.
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(contentTop(), 100 - 200);
}

TEST_F(ScrollTest, ContentThatShrinksIsClampedBackIntoView) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(contentTop(), -300);
    // Content 100 high in a view of 200 leaves no travel, so the old offset of -400 has to be
    // dropped.
    content->SetSizeDelta({200, 100});  // smaller than the view: it goes to the top
    Frames(1);
    EXPECT_FLOAT_EQ(contentTop(), 100);
}

}  // namespace
}  // namespace ui_test
