#include <functional>
#include <memory>

#include "UIInputFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace ui_test {
namespace {

// Writes every pointer event it gets as "Name:event" into a shared log (kept
// alive by its writers: the world's teardown still sends the last exits).
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IScrollHandler {
    std::shared_ptr<std::vector<std::string>> log;
    int clickCount = 0;
    Vector2 dragDelta;

    void Note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        clickCount = e.clickCount;
        Note("click");
    }
    void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
    void OnDrag(PointerEventData& e) override {
        dragDelta += e.delta;
        Note("drag");
    }
    void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }
};

class PointerTest : public UIInputTest {
public:
    Recorder* Watch(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = log;
        return r;
    }
    GameObject* Watched(const char* name, Rect r, GameObject* parent = nullptr, bool image = true) {
        GameObject* go = Element(name, r, parent, image);
        Watch(go);
        return go;
    }
    // The log since the last call.
    std::vector<std::string> Take() { return std::exchange(*log, {}); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

using Log = std::vector<std::string>;

TEST_F(PointerTest, EnterAndExitFollowTheTopMostElementAndItsParents) {
    GameObject* back = Watched("Back", {100, 100, 200, 200});
    Watched("Front", {200, 200, 200, 200});  // later sibling: drawn over Back
    GameObject* panel = Watched("Panel", {600, 100, 300, 300});
    Watched("Inner", {50, 50, 100, 100}, panel);
    Layout();

    At(250, 250);  // both Back and Front are there: only the top one
    EXPECT_EQ(Take(), (Log{"Front:enter"}));
    At(150, 150);
    EXPECT_EQ(Take(), (Log{"Front:exit", "Back:enter"}));
    back->transform().SetAsLastSibling();  // now Back is on top where they overlap
    Layout();
    At(250, 250);
    EXPECT_EQ(Take(), Log{});
    At(350, 350);
    EXPECT_EQ(Take(), (Log{"Back:exit", "Front:enter"}));

    // Into a child: its parent is still entered, so only the child hears it.
    At(700, 200);
    EXPECT_EQ(Take(), (Log{"Front:exit", "Inner:enter", "Panel:enter"}));
    At(850, 350);
    EXPECT_EQ(Take(), (Log{"Inner:exit"}));
    At(1000, 600);
    EXPECT_EQ(Take(), (Log{"Panel:exit"}));
}

TEST_F(PointerTest, AHigherSortOrderCanvasCoversALowerOne) {
    GameObject* top = MakeCanvas("Top", 5);
    Watched("Under", {100, 100, 200, 200});
    Watched("Over", {100, 100, 200, 200}, top);
    Layout();
    At(150, 150);
    EXPECT_EQ(Take(), (Log{"Over:enter"}));
    top->GetComponent<UICanvas>()->SetSortOrder(-5);
    At(160, 160);
    EXPECT_EQ(Take(), (Log{"Over:exit", "Under:enter"}));
    // A canvas whose drawing is off is not hit either.
    canvasObject->GetComponent<UICanvas>()->SetDrawEnabled(false);
    At(170, 170);
    EXPECT_EQ(Take(), (Log{"Under:exit", "Over:enter"}));
}

// Each case leaves the top element drawn over its upper left corner, yet
// lets the pointer through there to the element below.
struct PassThrough {
    const char* name;
    void (*make)(PointerTest& t, GameObject& top);
    bool middleHits;  // whether the top element's middle still takes the pointer
};

const PassThrough kPassThrough[] = {
    {"RaycastTargetOff", [](PointerTest&, GameObject& top) { top.GetComponent<UIImage>()->SetRaycastTarget(false); },
     false},
    {"GroupThatDoesNotBlock",
     [](PointerTest&, GameObject& top) { top.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, false},
    {"AlphaBelowTheThreshold",
     [](PointerTest&, GameObject& top) {
         // A round look leaves its rectangle's corners clear.
         auto* image = top.GetComponent<UIImage>();
         ASSERT_TRUE(image->SetLook("test/ball"));
         image->alphaHitTestMinimumThreshold = 0.5f;
     },
     true},
    {"OutsideItsMask",
     [](PointerTest& t, GameObject& top) {
         // The mask covers the element's right half only.
         GameObject* mask = t.Element("Mask", {150, 100, 100, 100}, nullptr, false);
         mask->AddComponent<RectMask>();
         top.transform().SetParent(&mask->transform(), false);
         RectTransform::Of(top)->SetAnchoredPosition({-50, 0});
     },
     true},
};

class PassThroughTest : public PointerTest, public testing::WithParamInterface<PassThrough> {};

TEST_P(PassThroughTest, ThePointerReachesTheElementBelow) {
    Watched("Below", {90, 90, 220, 220});
    GameObject* top = Watched("Top", {100, 100, 100, 100});
    GetParam().make(*this, *top);
    Layout();
    At(104, 104);
    EXPECT_EQ(Take(), (Log{"Below:enter"}));
    At(160, 150);
    if (GetParam().middleHits) EXPECT_EQ(Take(), (Log{"Below:exit", "Top:enter"}));
    else EXPECT_EQ(Take(), Log{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PassThroughTest, testing::ValuesIn(kPassThrough),
                         [](const testing::TestParamInfo<PassThrough>& i) { return std::string(i.param.name); });

// What decides a hit is gathered down the tree: groups, masks and nested
// canvases above an element count, its parent's rectangle does not.
TEST_F(PointerTest, GroupsMasksAndNestedCanvasesAboveAnElementDecideItsHits) {
    auto top = [&](float x, float y) {
        UIGraphic* g = EventSystem::RaycastTop(world, {x, y});
        return g ? g->gameObject().name() : std::string("none");
    };
    // A group that lets the pointer through, and below it one that ignores it.
    GameObject* open = Element("Open", {100, 100, 200, 200});
    open->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    GameObject* own = Element("Own", {50, 50, 50, 50}, open);
    own->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Element("Outside", {300, 0, 50, 50}, own);  // beyond its parent's rectangle
    // Nested masks: only where both hold.
    GameObject* outer = Element("Outer", {600, 100, 100, 100}, nullptr, false);
    outer->AddComponent<RectMask>();
    GameObject* inner = Element("Inner", {50, 0, 100, 100}, outer, false);
    inner->AddComponent<RectMask>();
    Element("Clipped", {0, 0, 100, 100}, inner);
    // A canvas drawn inside this one.
    GameObject* nested = world.CreateGameObject("Nested", canvasObject);
    nested->AddComponent<UICanvas>();
    RectTransform::Of(*nested)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(*nested)->SetSizeDelta({0, 0});
    Element("InNested", {900, 100, 100, 100}, nested);
    Layout();

    EXPECT_EQ(top(120, 120), "none");
    EXPECT_EQ(top(170, 170), "Own");
    EXPECT_EQ(top(470, 170), "Outside");
    EXPECT_EQ(top(670, 150), "Clipped");
    EXPECT_EQ(top(720, 150), "none");  // inside the inner mask, beyond the outer
    EXPECT_EQ(top(950, 150), "InNested");
    nested->GetComponent<UICanvas>()->SetDrawEnabled(false);
    EXPECT_EQ(top(950, 150), "none");
}

TEST_F(PointerTest, UpAndClickGoToTheElementThePressBeganOn) {
    GameObject* a = Watched("A", {100, 100, 100, 100});
    Watched("B", {300, 100, 100, 100});
    // A handler-less child passes its events to its nearest handling parent.
    Element("Label", {10, 10, 50, 20}, a);
    Layout();

    Click(120, 150);
    EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:up", "A:click"}));
    Click(115, 115);  // on the label
    EXPECT_EQ(Take(), (Log{"A:down", "A:up", "A:click"}));

    // Pressed on A, released over B: A hears the release, nobody clicks.
    MoveMouse(150, 150);
    Left(true);
    Frames(1);
    events->dragThreshold = 1000;  // no drag in this case
    At(350, 150);
    Left(false);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A:down", "A:exit", "B:enter", "A:up"}));
    // Back on A with the button up: a release elsewhere started nothing.
    MoveMouse(150, 150);
    Left(false);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"B:exit", "A:enter"}));
}

TEST_F(PointerTest, ASecondClickWithinAShortTimeIsADoubleClick) {
    auto* a = Watch(Element("A", {100, 100, 100, 100}));
    Layout();
    Click(150, 150);
    EXPECT_EQ(a->clickCount, 1);
    Frames(6);  // 0.13 s after the first press
    Click(150, 150);
    EXPECT_EQ(a->clickCount, 2);
    Frames(30);  // half a second later it starts over
    Click(150, 150);
    EXPECT_EQ(a->clickCount, 1);
    // Game time standing still does not stop it.
    Time::SetTimeScale(0);
    Click(150, 150);
    EXPECT_EQ(a->clickCount, 2);
}

TEST_F(PointerTest, ADragStartsBeyondTheThresholdAndCancelsTheClick) {
    auto* a = Watch(Element("A", {100, 100, 300, 300}));
    Layout();
    MoveMouse(150, 150);
    Left(true);
    Frames(1);
    At(155, 150);  // within 10 points: no drag yet
    EXPECT_EQ(Take(), (Log{"A:enter", "A:down"}));
    At(170, 150);
    At(180, 160);
    EXPECT_EQ(Take(), (Log{"A:begindrag", "A:drag", "A:drag"}));
    EXPECT_EQ(a->dragDelta, (Vector2{25, 10}));
    Left(false);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A:up", "A:enddrag"}));
}

TEST_F(PointerTest, WithoutAnEnabledEventSystemTheUITakesNoPointer) {
    Watched("A", {100, 100, 100, 100});
    Layout();
    events->SetEnabled(false);
    Click(150, 150);
    EXPECT_EQ(Take(), Log{});
    // A second one takes over once enabled, as the current one.
    auto* other = world.CreateGameObject("Other")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), other);
    Click(150, 150);
    EXPECT_EQ(Take(), (Log{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(PointerTest, TheWheelScrollsWhatIsUnderThePointer) {
    Watched("A", {100, 100, 100, 100});
    Layout();
    At(150, 150);
    input->mouse().AddAxisDelta(MouseElement::Wheel, 1);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A:enter", "A:scroll"}));
    Frames(1);
    EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace ui_test
