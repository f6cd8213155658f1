// UI texts on the font layer: tags, sizes, best fit, preferred sizes,
// localisation and the CJK fallback.

#include <gtest/gtest.h>

#include <algorithm>

#include "UiSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/l10n/Localization.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

class UITextTest : public ui_support::UITest {
protected:
    // Each call makes another element at the same corner of the canvas, so two texts in one test
    // overlap. The tests that read pixels therefore make one text and change it between draws.
    UIText* Text(const char* s, float size = 20, Vector2 box = {400, 100}) {
        RectTransform* rt = Box("Text", 0, 0, box.x, box.y);
        auto* t = rt->gameObject().AddComponent<UIText>();
        t->SetText(s);
        t->SetFontSize(size);
        return t;
    }
};

TEST_F(UITextTest, TagsAreNeitherMeasuredNorCounted) {
    UIText* plain = Text("Hello world");
    // The size tag names 20, the font size Text() sets by default, so the two texts can measure
    // the same. With another number in the tag the equal widths below would no longer hold.
    UIText* tagged = Text("<color=#FF0000>Hello</color> <size=20>world</size>");
    EXPECT_GT(plain->preferredWidth(), 0);
    EXPECT_FLOAT_EQ(tagged->preferredWidth(), plain->preferredWidth());
    EXPECT_FLOAT_EQ(tagged->preferredHeight(), plain->preferredHeight());
    // Five letters, a space and five letters: 11, with none of the tag characters counted.
    EXPECT_EQ(tagged->characterCount(), 11);
    // Off, the tags are text like any other.
    tagged->richText = false;
    EXPECT_GT(tagged->preferredWidth(), plain->preferredWidth());
}

// A bare number replaces the font size, a signed one is added to it and a percentage multiplies
// it. From 20, +10 gives 30, -5 gives 15 and 150% gives 30, while -40 would give -20 and is raised
// to 4.
TEST_F(UITextTest, RelativeAndPercentageSizesFollowTheFontSize) {
    struct Case {
        const char* text;
        int px;  // of the tagged run, the text at 20
    } cases[] = {{"a<size=30>b</size>", 30}, {"a<size=+10>b</size>", 30}, {"a<size=-5>b</size>", 15},
                 {"a<size=150%>b</size>", 30}, {"a<size=-40>b</size>", 4}};  // never below the 4-pixel floor
    for (const Case& c : cases) {
        const TextLayout& l = Text(c.text)->Layout();
        ASSERT_EQ(l.lines.size(), 1u) << c.text;
        // The tag splits the line in two, "a" before it and "b" inside it. This is asserted, not
        // just expected, because the next lines index both runs.
        ASSERT_EQ(l.lines[0].runs.size(), 2u) << c.text;
        EXPECT_EQ(l.lines[0].runs[0].px, 20) << c.text;
        EXPECT_EQ(l.lines[0].runs[1].px, c.px) << c.text;
    }
    // Sizes are canvas units: a canvas drawn twice as large measures twice the pixels.
    scaler->scaleFactor = 2;
    Layout();
    // The tag works in canvas units first and the scale comes after: (20 + 10) * 2 = 60 pixels.
    EXPECT_EQ(Text("a<size=+10>b</size>")->Layout().lines[0].runs[1].px, 60);
    // So does a high-DPI screen: sharp at its own pixels.
    scaler->scaleFactor = 1;
    // The canvas factor is back at 1, so the doubling to 60 can come only from the screen's second
    // argument.
    Screen({200, 100}, 2);
    Layout();
    EXPECT_EQ(Text("a<size=+10>b</size>")->Layout().lines[0].runs[1].px, 60);
}

TEST_F(UITextTest, BestFitShrinksTheTextIntoItsRectangle) {
    UIText* t = Text("A long line of words that needs several lines at this size", 40, {200, 60});
    t->bestFit = true;
    t->bestFitMinSize = 6;
    t->bestFitMaxSize = 40;
    // The font size is 40 as well, so a result strictly below 40 shows that the rectangle forced
    // the text to shrink.
    EXPECT_LT(t->drawnFontSize(), 40);
    EXPECT_GE(t->drawnFontSize(), 6);
    const TextLayout& l = t->Layout();
    // Half a unit of slack on the 200 by 60 box, since the laid out size need not be a whole
    // number.
    EXPECT_LE(l.height, 60.5f);
    EXPECT_LE(l.width, 200.5f);
    // Short text keeps the largest size allowed.
    t->SetText("Hi");
    EXPECT_FLOAT_EQ(t->drawnFontSize(), 40);
}

TEST_F(UITextTest, WrappingFollowsTheWidthAndTheFitterFollowsThePreferredSize) {
    UIText* t = Text("one two three four five", 20, {60, 30});
    EXPECT_GT(t->Layout().lines.size(), 1u);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->Layout().lines.size(), 1u);
    // Wrapping is on again before the fitter is added, so the single line expected further down
    // comes from a wider rectangle and not from overflow.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;

    auto* fit = t->gameObject().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The fitter resizes the rectangle during a frame, so a frame has to run before the size is
    // read, here and after the later SetText.
    Frames(1);
    RectTransform& rt = t->rectTransform();
    EXPECT_NEAR(rt.width(), t->preferredWidth(), 0.01f);
    EXPECT_GT(rt.width(), 60);
    EXPECT_NEAR(rt.height(), t->preferredHeight(), 0.01f);
    EXPECT_EQ(t->Layout().lines.size(), 1u);  // as wide as it wants: one line
    float before = rt.width();
    t->SetText("one two three four five six");
    Frames(1);
    EXPECT_GT(rt.width(), before);
}

TEST_F(UITextTest, TruncationLeavesOutTheLinesBelowTheRectangle) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target && target->canvas().text().fontLoaded());
    UIText* t = Text("III\nIII\nIII", 20, {200, 30});
    // Draws a fresh frame and returns the lowest row with ink, or -1 if there is none. The text is
    // shared with the test, so a changed overflow mode shows at the next call.
    auto lowestInk = [&] {
        target->Draw(world);
        int lowest = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (target->PixelAt(x, y).r > 0.5f) lowest = y;
        return lowest;
    };
    int truncated = lowestInk();
    t->verticalOverflow = VerticalWrapMode::Overflow;
    int overflowing = lowestInk();
    // The box ends at row 30. Ink between rows 5 and 30 means something was drawn and nothing
    // spilled out, and ink below row 45 can only come from lines past the box.
    EXPECT_GT(truncated, 5);
    EXPECT_LT(truncated, 30);
    EXPECT_GT(overflowing, 45);
}

TEST_F(UITextTest, ALocalizedTextFollowsTheLanguage) {
    BuildPaths::UseDefaultResourcePaths();
    UIText* t = Text("");
    auto* loc = t->gameObject().AddComponent<LocalizedText>();
    // The term's text is expected straight after this call, and after each language change below,
    // without a frame in between.
    loc->SetTerm("test_scene_title");
    EXPECT_EQ(t->text(), "Halbrook engine test");
    ASSERT_TRUE(world.Singleton<Localization>().SetCurrentLanguage("Chinese (Traditional)"));
    EXPECT_EQ(t->text(), "Halbrook 引擎測試");
    // A switched-off one keeps its text until it is on again.
    loc->SetEnabled(false);
    world.Singleton<Localization>().SetCurrentLanguage("English");
    EXPECT_EQ(t->text(), "Halbrook 引擎測試");
    loc->SetEnabled(true);
    EXPECT_EQ(t->text(), "Halbrook engine test");
}

TEST_F(UITextTest, ChineseDrawsGlyphsNotBoxes) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target && target->canvas().text().fontLoaded());
    UIText* t = Text("", 60, {200, 100});
    // Returns one flag per pixel, row by row, 200 * 100 in all. The same element is reused at the
    // same place and size, so two results can be compared flag for flag.
    auto ink = [&](const char* s) {
        t->SetText(s);
        target->Draw(world);
        std::vector<bool> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Color c = target->PixelAt(x, y);
                out.push_back(std::max({c.r, c.g, c.b}) > 0.5f);
            }
        return out;
    };
    std::vector<bool> ni = ink("你"), hao = ink("好"), box = ink("\uE000");  // no font has it: a box
    EXPECT_GT(std::count(ni.begin(), ni.end(), true), 60);
    // If both characters fell back to the box, their pictures would be equal. The count above
    // rules out an empty picture, which would differ from the box as well.
    EXPECT_NE(ni, hao);
    EXPECT_NE(ni, box);
}

TEST_F(UITextTest, AlignmentsPlaceTheBlockAndFlipSwapsLeftAndRight) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target && target->canvas().text().fontLoaded());
    UIText* t = Text("II", 30, {200, 100});
    // The inked box of the frame.
    auto inked = [&] {
        target->Draw(world);
        // The left and top edges start far too large and the right and bottom ones at -1, so the
        // first inked pixel sets all four.
        Rect box{1e9f, 1e9f, 0, 0};
        float x1 = -1, y1 = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Color c = target->PixelAt(x, y);
                if (std::max({c.r, c.g, c.b}) <= 0.5f) continue;
                box.x = std::min(box.x, float(x)), box.y = std::min(box.y, float(y));
                x1 = std::max(x1, float(x)), y1 = std::max(y1, float(y));
            }
        return Vector2{(box.x + x1) / 2, (box.y + y1) / 2};  // its centre
    };
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 middle, 2 right/bottom
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
                 {TextAnchor::UpperRight, 2, 0},  {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        t->alignment = c.anchor;
        Vector2 at = inked();
        // The middle column runs from 70 to 130 of 200 pixels and the middle row from 35 to 65 of
        // 100. A centre at (100, 50) gives column 1, row 1, and one at (20, 15) gives 0, 0.
        EXPECT_EQ(at.x < 70 ? 0 : at.x > 130 ? 2 : 1, c.column) << int(c.anchor);
        EXPECT_EQ(at.y < 35 ? 0 : at.y > 65 ? 2 : 1, c.row) << int(c.anchor);
    }
    t->alignment = TextAnchor::UpperLeft;
    t->flipHorizontal = true;
    EXPECT_GT(inked().x, 130);
    // A middle anchor has no side to swap, so flipping returns it unchanged.
    EXPECT_EQ(FlipHorizontal(TextAnchor::MiddleCenter), TextAnchor::MiddleCenter);
}

}  // namespace
