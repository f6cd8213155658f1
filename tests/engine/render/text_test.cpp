#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/render/Text.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {
using testing_support::Near;

// Ten units per character (UTF-8 continuation bytes do not count).
float Measure(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
    return n;
}

std::vector<std::string> Wrap(const char* text, float width) {
    std::vector<std::string> out;
    for (const TextLine& l : WrapText(text, width, Measure)) out.push_back(l.text);
    return out;
}

using Lines = std::vector<std::string>;

TEST(WrapTextTest, BreaksAtSpacesNewlinesAndInsideOverlongWords) {
    EXPECT_EQ(Wrap("hello world foo", 100), (Lines{"hello", "world foo"}));
    EXPECT_EQ(Wrap("hello world foo", 0), (Lines{"hello world foo"}));
    EXPECT_EQ(Wrap("one\ntwo", 0), (Lines{"one", "two"}));
    EXPECT_EQ(Wrap("one\n\ntwo", 100), (Lines{"one", "", "two"}));
    EXPECT_EQ(Wrap("abcdefghijkl", 50), (Lines{"abcde", "fghij", "kl"}));
    EXPECT_EQ(Wrap("ab abcdefghijkl", 50), (Lines{"ab", "abcde", "fghij", "kl"}));
    EXPECT_EQ(Wrap("", 50), (Lines{""}));
}

TEST(WrapTextTest, IdeographsBreakBetweenAnyTwoCharacters) {
    EXPECT_EQ(Wrap("你好世界", 25), (Lines{"你好", "世界"}));
    EXPECT_EQ(Wrap("Go 前进吧", 45), (Lines{"Go 前", "进吧"}));
    auto lines = WrapText("你好", 0, Measure);
    EXPECT_FLOAT_EQ(lines[0].width, 20);
}

TEST(RichTextTest, TagsStyleSpansAndAreNoCharacters) {
    RichText r = ParseRichText("a<size=20>b<size=150%>c</size><size=-5>d</size></size><color=red>e</color>f", 10);
    EXPECT_EQ(r.text, "abcdef");
    struct Want {
        const char* text;
        float size;
        bool coloured;
    };
    const Want want[] = {{"a", 10, false}, {"b", 20, false}, {"c", 30, false},
                         {"d", 15, false}, {"e", 10, true},  {"f", 10, false}};
    ASSERT_EQ(r.spans.size(), std::size(want));
    for (size_t i = 0; i < r.spans.size(); ++i) {
        const RichSpan& s = r.spans[i];
        EXPECT_EQ(r.text.substr(s.begin, s.end - s.begin), want[i].text);
        EXPECT_FLOAT_EQ(s.size, want[i].size) << want[i].text;
        EXPECT_EQ(s.color.has_value(), want[i].coloured) << want[i].text;
    }
    EXPECT_EQ(*r.spans[4].color, Color::red());

    Color c;
    ASSERT_EQ(ParseRichText("<color=#10203040>x", 1).spans.size(), 1u);
    c = *ParseRichText("<color=#10203040>x", 1).spans[0].color;
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
    EXPECT_TRUE(ParseRichText("<COLOR=\"Yellow\">x", 1).spans[0].color.has_value());
    // A size never goes below nothing (the "-140" of the timer's hundredths on a small text).
    EXPECT_EQ(ParseRichText("<size=-140>x", 24).spans[0].size, 0);
    // Without tags the text is as typed.
    EXPECT_EQ(ParseRichText("<color=red>x", 1, false).text, "<color=red>x");
}

TEST(RichTextTest, WhatIsNotOneOfOurTagsStaysText) {
    const std::pair<const char*, const char*> cases[] = {
        {"a < b > c", "a < b > c"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"<size=big>x", "<size=big>x"},
        {"<color=mauve>x</color>", "<color=mauve>x"},
        {"1 <2", "1 <2"},
        {"</size></color>x<size=3", "x<size=3"},
        {"<<size=3>>", "<>"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;
}

TEST(RichTextTest, VisibleCharactersSkipTagsAndLineBreaks) {
    EXPECT_EQ(CountVisibleCharacters("<color=#FFD215>金色</color> card\n2"), 8);
    EXPECT_EQ(CountVisibleCharacters("<size=24></size>"), 0);
    EXPECT_EQ(FirstVisibleCharacters("<color=red>ab</color>cd", 1), "<color=red>a");
    EXPECT_EQ(FirstVisibleCharacters("<color=red>ab</color>cd", 3), "<color=red>ab</color>c");
    EXPECT_EQ(FirstVisibleCharacters("你好<size=2>世界", 3), "你好<size=2>世");
    EXPECT_EQ(FirstVisibleCharacters("ab\ncd", 2), "ab\n");
    EXPECT_EQ(FirstVisibleCharacters("abc", 9), "abc");
    EXPECT_EQ(FirstVisibleCharacters("abc", 0), "");
}

class TextDrawTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        target = RenderTarget::OpenOffscreen({400, 120});
        ASSERT_TRUE(target);
        ASSERT_TRUE(text().fontLoaded());
    }
    TextCache& text() { return target->canvas().text(); }
    // A screen-space text with its top left corner at (10, 10).
    TextRenderer* Put(const char* s, float size = 40) {
        GameObject* go = world.CreateGameObject("text");
        go->transform().SetPosition({10, 10});
        TextStyle st;
        st.size = size;
        st.pivot = {0, 0};
        st.align = TextAlign::Left;
        auto* t = go->AddComponent<TextRenderer>(s, st);
        t->SetSpace(RenderSpace::Screen);
        return t;
    }
    // The inked pixels of the frame, one bit each, row by row.
    std::vector<bool> Ink() {
        target->Draw(world);
        std::vector<bool> ink;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x) {
                Color c = target->PixelAt(x, y);
                ink.push_back(std::max({c.r, c.g, c.b}) > 0.5f);
            }
        return ink;
    }
    // The rightmost inked column, -1 for none.
    int RightEdge(const std::vector<bool>& ink) {
        int right = -1;
        for (size_t i = 0; i < ink.size(); ++i)
            if (ink[i]) right = std::max(right, int(i % 400));
        return right;
    }
    std::unique_ptr<RenderTarget> target;
};

TEST_F(TextDrawTest, StaticTextIsRenderedOnceAndReused) {
    GameObject* go = world.CreateGameObject("t");
    go->transform().SetPosition({100, 50});
    TextStyle st;
    st.size = 30;
    auto* text = go->AddComponent<TextRenderer>("Hi", st);
    text->SetSpace(RenderSpace::Screen);
    target->Draw(world);
    size_t count = target->canvas().text().textureCount();
    EXPECT_EQ(count, 1u);
    for (int i = 0; i < 5; ++i) target->Draw(world);
    EXPECT_EQ(target->canvas().text().textureCount(), count);

    int bright = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 80; x < 120; ++x)
            if (target->PixelAt(x, y).g > 0.8f) ++bright;
    EXPECT_GT(bright, 20);

    text->SetText("Hi\nthere");  // a new line gets its own texture, the old one stays cached
    target->Draw(world);
    EXPECT_EQ(target->canvas().text().textureCount(), 2u);
}

TEST_F(TextDrawTest, TextsShareOneAtlasPageAndOneBatchAndARunTooLargeForItHasItsOwnTexture) {
    TextRenderer* a = Put("One", 30);
    TextRenderer* b = Put("Two", 30);
    TextRenderer* c = Put("Three", 30);
    b->transform().SetPosition({150, 10});
    c->transform().SetPosition({10, 60});
    const std::vector<bool> apart = Ink();
    EXPECT_EQ(text().textureCount(), 3u);
    EXPECT_EQ(text().atlasPageCount(), 1u);
    EXPECT_EQ(target->canvas().stats().batches, 1);

    // Drawn from the page, each run inks what it inks on its own.
    b->gameObject().SetActive(false);
    c->gameObject().SetActive(false);
    const std::vector<bool> alone = Ink();
    int same = 0, inked = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        if (i % 400 < 140 && i / 400 < 55) {
            inked += alone[i];
            same += alone[i] == apart[i];
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(same, 140 * 55);

    a->SetText("Big");
    a->style().size = 256;
    const std::vector<bool> ink = Ink();
    EXPECT_GT(std::count(ink.begin(), ink.end(), true), 500);
    EXPECT_EQ(text().atlasPageCount(), 1u);  // the small runs' page, kept
}

// Text drawn upright at its own size sits on whole pixels wherever it is
// placed, so its stems come out even: a fraction of a pixel moves the whole
// picture to the nearest pixel, never blurs it.
TEST_F(TextDrawTest, TextIsPlacedOnWholePixels) {
    TextRenderer* t = Put("Single player", 24);
    auto picture = [&](float x, float y) {
        t->transform().SetPosition({x, y});
        target->Draw(world);
        std::vector<Color> px;
        for (int j = 0; j < 120; ++j)
            for (int i = 0; i < 400; ++i) px.push_back(target->PixelAt(i, j));
        return px;
    };
    auto same = [](const std::vector<Color>& a, const std::vector<Color>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].r - b[i].r) > 1e-3f || std::abs(a[i].g - b[i].g) > 1e-3f ||
                std::abs(a[i].b - b[i].b) > 1e-3f)
                return false;
        return true;
    };
    const std::vector<Color> whole = picture(10, 10), oneRight = picture(11, 10);
    EXPECT_FALSE(same(whole, oneRight));
    EXPECT_TRUE(same(picture(10.3f, 9.8f), whole));
    EXPECT_TRUE(same(picture(10.7f, 10.2f), oneRight));
    // Centred text of an odd width has its corner half a pixel off its centre.
    t->style().pivot = {0.5f, 0.5f};
    t->style().align = TextAlign::Center;
    const std::vector<Color> a = picture(200, 60);
    EXPECT_TRUE(same(picture(200.2f, 60.1f), a));
}

TEST_F(TextDrawTest, TagsAreKeptOutOfMeasurement) {
    TextStyle st;
    st.size = 30;
    st.wrapWidth = 150;
    const char* plain = "Gold card: two shots\nper pull";
    const char* tagged = "<color=#FFD215>Gold</color> card: <color=red>two</color> shots\nper <color=white>pull";
    Vector2 a = text().MeasureBlock(plain, st, 1), b = text().MeasureBlock(tagged, st, 1);
    EXPECT_GT(a.x, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(text().Layout(tagged, st, 1).lines.size(), text().Layout(plain, st, 1).lines.size());
    // Shown as typed, the tags take room.
    st.richText = false;
    EXPECT_GT(text().MeasureBlock(tagged, st, 1).y, a.y);

    // A larger run makes its line taller and wider; the baseline is shared.
    st.richText = true;
    st.wrapWidth = 0;
    const TextLayout& mixed = text().Layout("ab<size=200%>cd</size>ef", st, 1);
    ASSERT_EQ(mixed.lines.size(), 1u);
    EXPECT_EQ(mixed.lines[0].height, 60);
    ASSERT_EQ(mixed.lines[0].runs.size(), 3u);
    EXPECT_EQ(mixed.lines[0].runs[1].px, 60);
    EXPECT_GT(mixed.width, text().MeasureBlock("abcdef", st, 1).x);
}

TEST_F(TextDrawTest, ChineseIsDrawnFromTheFallbackFont) {
    EXPECT_EQ(text().FontFor(U'A'), 0);
    EXPECT_EQ(text().FontFor(U'你'), 1);
    EXPECT_EQ(text().FontFor(U'，'), 1);
    // One line, split into runs where the font changes.
    TextStyle st;
    st.size = 40;
    const TextLayout& l = text().Layout("Go 前进", st, 1);
    ASSERT_EQ(l.lines[0].runs.size(), 2u);
    EXPECT_EQ(l.lines[0].runs[0].text, "Go ");
    EXPECT_EQ(l.lines[0].runs[1].text, "前进");
    EXPECT_EQ(l.lines[0].runs[1].font, 1);

    // Missing glyphs would all be the same box: real ones differ, and have ink.
    auto* t = Put("你");
    std::vector<bool> ni = Ink();
    t->SetText("好");
    std::vector<bool> hao = Ink();
    t->SetText("\uE000");  // a private-use character no font has: the box
    std::vector<bool> box = Ink();
    EXPECT_GT(std::count(ni.begin(), ni.end(), true), 60);
    EXPECT_NE(ni, hao);
    EXPECT_NE(ni, box);
    EXPECT_NE(hao, box);
}

TEST_F(TextDrawTest, VisibleCharactersDrawTheFirstOnesOnly) {
    auto* t = Put("<color=red>MM</color>MM");
    int full = RightEdge(Ink());
    t->style().visibleCharacters = 2;
    int half = RightEdge(Ink());
    EXPECT_GT(half, 10);
    EXPECT_NEAR(half - 10, (full - 10) / 2, 4);
    // The shown pair is the red one.
    bool red = false, other = false;
    for (int x = 10; x <= half; ++x)
        for (int y = 10; y < 60; ++y) {
            Color c = target->PixelAt(x, y);
            red = red || c.r > 0.8f;
            other = other || c.g > 0.3f;
        }
    EXPECT_TRUE(red);
    EXPECT_FALSE(other);
    t->style().visibleCharacters = 0;
    EXPECT_EQ(RightEdge(Ink()), -1);
    // A cut inside one run shows its start only.
    t->SetText("MMMM");
    t->style().visibleCharacters = 3;
    EXPECT_NEAR(RightEdge(Ink()) - 10, (full - 10) * 3 / 4, 4);
}

TEST_F(TextDrawTest, BestFitTakesTheLargestSizeThatFitsTheBox) {
    TextStyle st;
    st.size = 40;
    st.wrapWidth = 200;
    st.boxHeight = 60;
    st.bestFit = true;
    const char* s = "A sentence long enough to need wrapping";
    const TextLayout& fit = text().Layout(s, st, 1);
    EXPECT_LT(fit.px, 40);
    EXPECT_LE(fit.height, 60.5f);
    EXPECT_LE(fit.width, 200.5f);
    // One pixel more would not fit.
    TextStyle bigger = st;
    bigger.bestFit = false;
    bigger.size = float(fit.px + 1);
    const TextLayout& over = text().Layout(s, bigger, 1);
    EXPECT_TRUE(over.height > 60.5f || over.width > 200.5f);
    // A short text keeps its own size; the smallest size holds when nothing fits.
    EXPECT_EQ(text().Layout("Hi", st, 1).px, 40);
    st.minSize = 30;
    EXPECT_EQ(text().Layout(s, st, 1).px, 30);
    // Size tags shrink with the text.
    st.minSize = 0;
    const TextLayout& tagged = text().Layout("<size=40>A sentence</size> long enough to need wrapping", st, 1);
    EXPECT_EQ(tagged.lines[0].runs[0].px, tagged.px);
}

// A parent that faces the other way (a negative scale or a half turn about
// an axis in the screen's plane) moves its text with it, but the text reads
// the right way, in screen and in world space; a look's shapes still mirror.
TEST_F(TextDrawTest, MirroredParentsMoveTextButNeverTurnItAround) {
    struct Mirror {
        const char* name;
        Vector3 scale;
        Vector3 euler;
    };
    const Mirror mirrors[] = {
        {"scale x -1", {-1, 1, 1}, {}},
        {"scale y -1", {1, -1, 1}, {}},
        {"half turn about y", {1, 1, 1}, {0, 180, 0}},
        {"half turn about x", {1, 1, 1}, {180, 0, 0}},
    };
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition({10, 10});
    TextRenderer* t = Put("Fg");
    t->transform().SetParent(&parent->transform(), false);
    t->transform().SetLocalPosition({});
    const std::vector<bool> upright = Ink();
    const Bounds plain = t->bounds();
    ASSERT_GT(std::count(upright.begin(), upright.end(), true), 40);
    for (const Mirror& m : mirrors) {
        SCOPED_TRACE(m.name);
        parent->transform().SetLocalScale(m.scale);
        parent->transform().SetLocalRotation(Quaternion::Euler(m.euler));
        EXPECT_EQ(Ink(), upright);
        EXPECT_LT((t->bounds().min() - plain.min()).magnitude(), 1e-3f);
        EXPECT_LT((t->bounds().max() - plain.max()).magnitude(), 1e-3f);
    }
    t->SetEnabled(false);

    // World space: 12 pixels a unit, world (0, 0) at pixel (200, 60). A look
    // with a red box to its right and a white label at its origin.
    world.CreateGameObject("cam")->AddComponent<Camera>()->backgroundColor = Color::black();
    Look look;
    look.name = "signpost";
    look.shapes.resize(1);
    look.shapes[0].size = {2, 2};
    look.shapes[0].offset = {6, 0};
    look.shapes[0].fill = Color::red();
    look.label = LookLabel{"R", 3, Color::white(), {}};
    world.Singleton<LookLibrary>().Add(look);
    parent->transform().SetPosition({0, 0});
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalRotation(Quaternion::identity());
    GameObject* post = world.CreateGameObject("post");
    post->transform().SetParent(&parent->transform(), false);
    post->AddComponent<LookRenderer>("signpost");
    auto inked = [&](bool white) {
        target->Draw(world);
        std::vector<bool> out;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x) {
                Color c = target->PixelAt(x, y);
                out.push_back(white ? std::min({c.r, c.g, c.b}) > 0.5f : c.r > 0.8f && c.g < 0.2f);
            }
        return out;
    };
    const std::vector<bool> label = inked(true);
    ASSERT_GT(std::count(label.begin(), label.end(), true), 40);
    EXPECT_TRUE(Near(target->PixelAt(200 + 72, 60), Color::red()));
    for (const Mirror& m : mirrors) {
        SCOPED_TRACE(m.name);
        parent->transform().SetLocalScale(m.scale);
        parent->transform().SetLocalRotation(Quaternion::Euler(m.euler));
        EXPECT_EQ(inked(true), label);
    }
    // The box went with the mirror: facing left, it is on the left.
    parent->transform().SetLocalScale({-1, 1, 1});
    parent->transform().SetLocalRotation(Quaternion::identity());
    inked(false);
    EXPECT_TRUE(Near(target->PixelAt(200 - 72, 60), Color::red()));
    EXPECT_FALSE(Near(target->PixelAt(200 + 72, 60), Color::red()));
}

}  // namespace
