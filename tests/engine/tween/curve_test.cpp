/*
 * Checks that curves parsed from JSON evaluate correctly between, at and beyond their keys, and
 * that malformed texts are refused with a usable reason. The tests that evaluate go through
 * Parsed, while the refusals call Curve::Parse directly to read its error.
 */
#include "engine/tween/Curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

Curve Parsed(const char* text) {
    std::string error;
    auto c = Curve::Parse(nlohmann::json::parse(text), error);
    EXPECT_TRUE(c) << error;
    // A failed parse falls back to an empty curve, so the test reports the error and goes on
    // instead of dereferencing an empty result.
    return c ? *c : Curve();
}

TEST(CurveTest, LinearKeysAreReadBetweenAndHeldOutside) {
    Curve c = Parsed(R"({"keys": [[0, 12], [0.4, 4], [1, -8]]})");
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 12);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 8);
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 4);
    // Half way from 0.4 to 1, so half way from 4 down to -8.
    EXPECT_NEAR(c.Evaluate(0.7f), -2, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(5), -8);
    EXPECT_FLOAT_EQ(c.lastKeyTime(), 1);
    // A curve without keys can be evaluated and gives 0, although Parse refuses an empty key list.
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(Curve().lastKeyTime(), 0);
}

TEST(CurveTest, SmoothKeysPassThroughTheKeysWithoutCorners) {
    Curve c = Parsed(R"({"interpolation": "Smooth", "keys": [[0, 0], [1, 10], [2, 0]]})");
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);  // flat at the first key, level at the top
    EXPECT_NEAR(c.Evaluate(0.99f), c.Evaluate(1.01f), 1e-3f);
    EXPECT_LT(c.Evaluate(0.1f), 1);  // eases out of the first key
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5);
}

TEST(CurveTest, MalformedCurvesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"keys": []})", "at least one key"},
        {R"([[0, 1]])", "at least one key"},
        {R"({"keys": [[0, 1, 2]]})", "a curve key is [time, value]"},
        {R"({"keys": [[1, 1], [0, 2]]})", "in time order"},
        {R"({"keys": [[0, 1]], "interpolation": "Cubic"})", "\"Linear\" or \"Smooth\""},
        {R"({"keys": [[0, 1]], "wrap": "loop"})", "has no 'wrap'"},
    };
    // The parser's text must contain the reason, not equal it, so wording around it may change.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Curve::Parse(nlohmann::json::parse(c.text), error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
