// The layout and text widgets, as one table: each case builds its elements
// on a canvas, runs the widget and reads back what it changed.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/BuildPaths.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSupport.h"
#include "frame/TextRead.h"
#include "ui/LayoutWidgets.h"
#include "ui/LocaleWidgets.h"

using namespace engine;

namespace {

// Each case's function gets a fixture of its own, builds its elements there, lets frames pass and
// returns what it finds as a string, which Result compares with the expected text. The fixture
// wraps the shared UI fixture and re-exports Frames and world, so that the free functions and
// lambdas below can reach them. The flip cases go through FlippedText and Describe, the size cases
// mostly through Size. The separate FlipXText test at the end covers what one final string can't
// show: the state before the frame and an element without text.
class WidgetsTest : public ui_support::UITest {
public:
    using UITest::Frames;
    using UITest::world;

    WidgetsTest() { BuildPaths::UseDefaultResourcePaths(); }

    // A w by h box in the middle of the canvas (or of `parent`).
    RectTransform* Sized(const char* name, float w, float h, GameObject* parent = nullptr) {
        // Both anchors sit on the same point, so sizeDelta is the element's real size and Size can
        // read it back without knowing the parent.
        return Element(name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {w, h}}, parent);
    }
    // A stream prints whole floats without decimals, so 200 by 100 reads "200x100", the form the
    // table expects.
    static std::string Size(const RectTransform& rt) {
        std::ostringstream s;
        s << rt.sizeDelta().x << "x" << rt.sizeDelta().y;
        return s.str();
    }
    // A text in a parent mirrored on x, its FlipXText shown and given a frame.
    struct Flipped {
        GameObject* parent;
        RectTransform* rt;
        UIText* text;
    };
    // The pivot starts off centre at 0.2, because a mirrored 0.5 would look unchanged; mirrored,
    // it becomes 1 - 0.2 = 0.8. The x offset of 30 is there to show that the flip leaves the
    // position alone.
    Flipped FlippedText(TextAnchor alignment) {
        RectTransform* parent = Sized("Panel", 200, 100);
        parent->transform().SetLocalScale({-1, 1, 1});
        RectTransform* rt = Element("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.5f}, {30, 0}, {120, 40}},
                                    &parent->gameObject());
        auto* text = rt->gameObject().AddComponent<UIText>();
        text->alignment = alignment;
        rt->gameObject().AddComponent<game::FlipXText>();
        // The flip happens after a wait, not when the component is added, so reading the label
        // without these frames would show it untouched.
        Frames(2);
        return {&parent->gameObject(), rt, text};
    }
    // Hides and shows the label, then gives its flip a frame.
    void ShowAgain(GameObject& go) {
        go.SetActive(false);
        go.SetActive(true);
        Frames(2);
    }
    // Puts everything a flip may touch into one string, so a case checks alignment, pivot, scale
    // and position together. An alignment not named here reads "other" and fails the comparison.
    static std::string Describe(const Flipped& f) {
        std::ostringstream s;
        s << (f.text->alignment == TextAnchor::UpperLeft ? "UpperLeft"
              : f.text->alignment == TextAnchor::UpperRight ? "UpperRight"
              : f.text->alignment == TextAnchor::MiddleCenter ? "MiddleCenter" : "other")
          << " pivot " << f.rt->pivot().x << " scale " << f.rt->transform().localScale().x << " at "
          << f.rt->transform().localPosition().x;
        return s.str();
    }

    // GoogleTest leaves TestBody pure virtual. The empty body makes the class concrete, so the
    // tests can create it as a plain local variable.
    void TestBody() override {}
};

struct WidgetCase {
    const char* what;
    // Gets the fixture by reference and must return its result by value, since the fixture and its
    // elements are gone once the test ends.
    std::function<std::string(WidgetsTest&)> run;
    std::string expected;
};
// GoogleTest finds this by its name and signature and uses it to print the parameter, so a failure
// shows the case's description.
void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.what; }

// The box's own 10 by 10 is replaced by the largest 2:1 size that fits the parent. In 400x100 the
// height limits it, giving 100 * 2 = 200 wide; in 100x400 the width does, giving 100 / 2 = 50
// high.
std::string Aspect(WidgetsTest& t, float w, float h) {
    RectTransform* parent = t.Sized("Parent", w, h);
    RectTransform* rt = t.Sized("Box", 10, 10, &parent->gameObject());
    rt->gameObject().AddComponent<game::AspectRatio>()->ratio = 2;
    t.Frames(1);
    return WidgetsTest::Size(*rt);
}

// The plate takes the label's width plus a padding of 50, but no less than minWidth: 120 + 50 =
// 170, raised to 200 when that is the minimum. Its height of 44 must stay as it was.
std::string Width(WidgetsTest& t, float minWidth) {
    RectTransform* label = t.Sized("Label", 120, 30);
    RectTransform* plate = t.Sized("Plate", 10, 44);
    auto* w = plate->gameObject().AddComponent<game::AutoWidth>();
    w->target = Ref<RectTransform>(label);
    w->minWidth = minWidth;
    t.Frames(1);
    return WidgetsTest::Size(*plate);
}

const std::vector<WidgetCase>& Cases() {
    // Built on the first call and then kept, so the table exists whenever GoogleTest asks for the
    // parameters.
    static const std::vector<WidgetCase> cases = {
        {"aspect ratio 2 in a wide parent keeps the height", [](WidgetsTest& t) { return Aspect(t, 400, 100); },
         "200x100"},
        {"aspect ratio 2 in a tall parent keeps the width", [](WidgetsTest& t) { return Aspect(t, 100, 400); },
         "100x50"},
        {"auto width raised to its minimum", [](WidgetsTest& t) { return Width(t, 200); }, "200x44"},
        {"auto width without a minimum", [](WidgetsTest& t) { return Width(t, 0); }, "170x44"},
        {"auto width of several targets: the widest, once per target",
         [](WidgetsTest& t) {
             auto* multi = t.Sized("Row", 10, 30)->gameObject().AddComponent<game::AutoWidthMulti>();
             // The widest target counts once for each target, not the sum of the widths: 2 * 100 +
             // 50 of padding = 250, where a sum would give 80 + 100 + 50 = 230.
             multi->targets = {Ref<RectTransform>(t.Sized("A", 80, 30)), Ref<RectTransform>(t.Sized("B", 100, 30))};
             t.Frames(1);
             return WidgetsTest::Size(*RectTransform::Of(multi->gameObject()));
         },
         "250x30"},
        {"auto width of no targets is the padding",
         [](WidgetsTest& t) {
             auto* multi = t.Sized("Row", 10, 30)->gameObject().AddComponent<game::AutoWidthMulti>();
             t.Frames(1);
             return WidgetsTest::Size(*RectTransform::Of(multi->gameObject()));
         },
         "50x30"},
        {"grid cells divide the padded size",
         [](WidgetsTest& t) {
             RectTransform* rt = t.Sized("Grid", 330, 330);
             auto* grid = rt->gameObject().AddComponent<GridLayoutGroup>();
             // The padding comes off both sides before the division: 330 - 15 - 15 = 300, and a
             // cell of 100 means three cells each way with the sizer's default size.
             grid->padding = {15, 15, 15, 15};
             rt->gameObject().AddComponent<game::GridLayoutAutoSize>();
             t.Frames(1);
             std::ostringstream s;
             s << grid->cellSize.x << "x" << grid->cellSize.y;
             return s.str();
         },
         "100x100"},
        {"grid cells along x only",
         [](WidgetsTest& t) {
             RectTransform* rt = t.Sized("Grid", 330, 330);
             auto* grid = rt->gameObject().AddComponent<GridLayoutGroup>();
             grid->cellSize = {40, 40};
             auto* sizer = rt->gameObject().AddComponent<game::GridLayoutAutoSize>();
             // With y switched off the cell keeps its height of 40, although size asks for 3 rows.
             // Along x, 330 / 2 = 165.
             sizer->SetY = false;
             sizer->size = {2, 3};
             t.Frames(1);
             std::ostringstream s;
             s << grid->cellSize.x << "x" << grid->cellSize.y;
             return s.str();
         },
         "165x40"},
        {"localised text: two terms, one to a line",
         [](WidgetsTest&) { return game::TextReadLocalised("uitk_play#uitk_options").GetText(); }, "Play\nOptions"},
        {"localised text: a single term",
         [](WidgetsTest&) { return game::TextReadLocalised("uitk_reset").GetText(); }, "Reset"},
        {"a text that translates itself shows its term's translation",
         [](WidgetsTest& t) {
             auto* text = t.Sized("Label", 100, 30)->gameObject().AddComponent<UIText>();
             // The term goes in as the text itself; the component then replaces it with the
             // translation.
             text->SetText("uitk_play");
             text->gameObject().AddComponent<game::AutoTranslate>();
             t.Frames(1);
             return text->text();
         },
         "Play"},
        {"fixed font size in Chinese, best fit back in English",
         [](WidgetsTest& t) {
             auto* text = t.Sized("Label", 100, 30)->gameObject().AddComponent<UIText>();
             // This is the size that has to come back once the language is no longer Chinese.
             text->SetFontSize(24);
             GameObject* holder = t.world.CreateGameObject("Fit");
             // The holder stays inactive until the target and size are filled in, so the component
             // doesn't wake with empty fields.
             holder->SetActive(false);
             auto* fit = holder->AddComponent<game::ChineseFit>();
             fit->targetText = Ref<UIText>(text);
             fit->size = 18;
             holder->SetActive(true);
             auto& l10n = t.world.Singleton<Localization>();
             std::ostringstream s;
             l10n.SetCurrentLanguage("Chinese");
             // Called directly after each language switch, so the case needs no frames. The second
             // call shows that the change can be undone: best fit is on again and the 18 has not
             // replaced the original 24.
             fit->ChangeSize();
             s << text->fontSize() << (text->bestFit ? " fit" : " fixed");
             l10n.SetCurrentLanguage("English");
             fit->ChangeSize();
             s << ", " << text->fontSize() << (text->bestFit ? " fit" : " fixed");
             return s.str();
         },
         "18 fixed, 24 fit"},
        {"a text under a flipped parent turns round its pivot and reads from the other side",
         [](WidgetsTest& t) { return WidgetsTest::Describe(t.FlippedText(TextAnchor::UpperLeft)); },
         "UpperRight pivot 0.8 scale -1 at 30"},
        {"a centred text stays centred",
         [](WidgetsTest& t) { return WidgetsTest::Describe(t.FlippedText(TextAnchor::MiddleCenter)); },
         "MiddleCenter pivot 0.8 scale -1 at 30"},
        {"shown again under the same parent, a flipped text stays as it is",
         [](WidgetsTest& t) {
             auto f = t.FlippedText(TextAnchor::UpperLeft);
             // The parent is still mirrored, so a second showing must not mirror again; that would
             // bring the pivot back to 0.2.
             t.ShowAgain(f.rt->gameObject());
             return WidgetsTest::Describe(f);
         },
         "UpperRight pivot 0.8 scale -1 at 30"},
        {"after the parent turns back, the next showing flips it again",
         [](WidgetsTest& t) {
             auto f = t.FlippedText(TextAnchor::UpperLeft);
             // The parent has to change before the label is shown again, as the showing is when
             // the flip is decided. The pivot then returns to 1 - 0.8 = 0.2 and the alignment to
             // the left.
             f.parent->transform().SetLocalScale({1, 1, 1});
             t.ShowAgain(f.rt->gameObject());
             return WidgetsTest::Describe(f);
         },
         "UpperLeft pivot 0.2 scale 1 at 30"},
    };
    return cases;
}

class WidgetCases : public testing::TestWithParam<WidgetCase> {};

TEST_P(WidgetCases, Result) {
    // A new fixture for each case, so no element or language setting made on its world carries
    // over.
    WidgetsTest t;
    EXPECT_EQ(GetParam().run(t), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetCases, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, and must be unique, so two
    // descriptions that differ only in punctuation would clash. The cast is needed because isalnum
    // is undefined for negative char values.
    for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Before its frame, and with no text at all, the flip leaves the element alone.
TEST(FlipXText, WaitsAFrameAndNeedsAText) {
    WidgetsTest t;
    RectTransform* parent = t.Sized("Panel", 200, 100);
    parent->transform().SetLocalScale({-1, 1, 1});
    RectTransform* label = t.Sized("Label", 120, 40, &parent->gameObject());
    label->gameObject().AddComponent<UIText>();
    label->gameObject().AddComponent<game::FlipXText>();
    RectTransform* bare = t.Sized("Bare", 120, 40, &parent->gameObject());
    bare->gameObject().AddComponent<game::FlipXText>();
    EXPECT_EQ(label->transform().localScale().x, 1);
    // Both elements get the same frames, so the bare one staying at 1 is due to its missing text
    // and not to a lack of time.
    t.Frames(2);
    EXPECT_EQ(label->transform().localScale().x, -1);
    EXPECT_EQ(bare->transform().localScale().x, 1);
}

}  // namespace
