#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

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

class TextDrawTest : public testing_support::WorldTest {};

TEST_F(TextDrawTest, StaticTextIsRenderedOnceAndReused) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->canvas().text().fontLoaded());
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

}  // namespace
