/*
 * Feeds JSON text to ParseLook and checks the look it returns or, for broken input, the reason it
 * writes. The parser tests work on literals and need no world. The library tests run in a world
 * with the default resource paths set, parse each listed content look from its bytes, and look
 * names up through LookLibrary, where a missing name gives null and a single log message.
 */
#include <gtest/gtest.h>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Look.h"
#include "support/TestSupport.h"

using namespace engine;

TEST(LookParse, ReadsShapesLabelAndDefaults) {
    auto look = ParseLook(R"({
      "shapes": [
        { "name": "body", "type": "roundedBox", "size": [1, 0.8], "fill": "#FF000080",
          "gradient": { "to": [0, 0, 1], "direction": "radial" }, "outline": "#000000" },
        { "name": "gun", "type": "line", "points": [[0,0],[1,0]], "width": 0.2, "offset": [0.5, 0] }
      ],
      "label": { "text": "Shop", "size": 0.5, "offset": [0, 1] } })",
                          "shop");
    ASSERT_TRUE(look);
    // Both shapes are indexed below, so a wrong count ends the test here.
    ASSERT_EQ(look->shapes.size(), 2u);
    const Shape& body = look->shapes[0];
    EXPECT_EQ(body.kind, ShapeKind::RoundedBox);
    EXPECT_FLOAT_EQ(body.radius, 0.15f);  // the rounded box's own default corner
    // The last two of the eight hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(body.fill.a, 128 / 255.0f, 1e-4f);
    EXPECT_EQ(body.gradient, GradientKind::Radial);
    EXPECT_EQ(body.gradientTo, Color::blue());
    EXPECT_FLOAT_EQ(body.outlineWidth, 0.05f);  // an outline colour alone gets a visible width
    // A line is left unfilled by its type; nothing in the JSON asks for it.
    EXPECT_FALSE(look->shapes[1].filled);
    EXPECT_FLOAT_EQ(look->shapes[1].lineWidth, 0.2f);
    // The index is the shape's place in the list, with -1 for an unknown name.
    EXPECT_EQ(look->IndexOf("gun"), 1);
    EXPECT_EQ(look->IndexOf("nothing"), -1);
    ASSERT_TRUE(look->label);
    EXPECT_EQ(look->label->text, "Shop");
}

TEST(LookParse, RefusesBrokenLooksWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"shapes": 3})", "shapes"},
        {R"({"shapes": [{"type": "star"}]})", "unknown shape type"},
        {R"({"shapes": [{"type": "circle", "fill": "red"}]})", "bad colour"},
        {R"({"shapes": [{"type": "polygon", "points": [[0,0],[1,1]]}]})", "too few points"},
        {R"({"shapes": [{"type": "box", "size": "big"}]})", "vector"},
        {R"({"shapes": [{"type": 5}]})", ""},  // a wrong member type falls back, never throws
        {R"({"shapes": [], "label": {"size": 1}})", "label"},
    };
    for (const Case& c : cases) {
        std::string err;
        auto look = ParseLook(c.json, "x", &err);
        // A case without a reason only has to come back without throwing; whether it gives a look
        // is left open.
        if (std::string(c.reason).empty()) continue;
        EXPECT_FALSE(look) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " gave: " << err;
    }
}

class LookLibraryTest : public testing_support::WorldTest {
protected:
    LookLibraryTest() { BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(LookLibraryTest, EveryContentLookParses) {
    auto names = LookLibrary::AvailableNames();
    // An empty listing would make the loop below pass without parsing anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        auto bytes = Resources::LoadBytes("looks/" + n);
        ASSERT_TRUE(bytes) << n;
        std::string err;
        EXPECT_TRUE(ParseLook(*bytes, n, &err)) << n << ": " << err;
    }
}

TEST_F(LookLibraryTest, MissingLookIsLoggedOnce) {
    // Has to exist before the lookups whose messages it counts.
    LogCapture log;
    auto& lib = world.Singleton<LookLibrary>();
    EXPECT_EQ(lib.Find("no/such/look"), nullptr);
    EXPECT_EQ(lib.Find("no/such/look"), nullptr);
    EXPECT_EQ(log.Count("no/such/look"), 1);
    // Earlier misses must not spoil a lookup that can succeed; the check also guards the
    // dereference below.
    ASSERT_NE(lib.Find("test/ball"), nullptr);
    EXPECT_EQ(lib.Find("test/ball")->shapes[0].name, "body");
}
