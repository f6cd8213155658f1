// Rectangles: anchors, pivot, anchored position and size against the screen
// rectangle, through a canvas scaled from a 1920 by 1080 reference.

#include <gtest/gtest.h>

#include <cmath>

#include "UiSupport.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIImage.h"

using namespace engine;
using ui_support::NearRect;
using ui_support::Place;

namespace {

class RectTest : public ui_support::UITest {};

struct RectCase {
    const char* what;
    Place place;
    Rect expected;  // reference units (1920 by 1080), y down from the top left
};

const RectCase kRectCases[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {860, 490, 200, 100}},
    {"lower left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 1010, 100, 50}},
    {"upper right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1810, 10, 100, 50}},
    {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 1900, 1040}},
    {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 60}}, {0, 5, 1920, 60}},
    {"half-width band", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {30, 0}, {-100, 80}}, {510, 500, 860, 80}},
};

TEST_F(RectTest, ScreenRectanglesFollowTheScaledCanvas) {
    scaler->scaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    for (Vector2 screen : {Vector2{1280, 720}, Vector2{2560, 1440}}) {
        for (float match : {0.0f, 1.0f, 0.5f}) {
            scaler->matchWidthOrHeight = match;
            Screen(screen);
            Layout();
            float k = screen.x / 1920;
            EXPECT_NEAR(canvas->scaleFactor(), k, 1e-4f);
            for (const RectCase& c : kRectCases) {
                RectTransform* rt = Element(c.what, c.place);
                Rect want{c.expected.x * k, c.expected.y * k, c.expected.width * k, c.expected.height * k};
                Rect got = rt->screenRect();
                EXPECT_TRUE(NearRect(got, want, 0.05f))
                    << c.what << " at " << screen.x << " match " << match << ": got " << got.x << "," << got.y << " "
                    << got.width << "x" << got.height;
                EXPECT_NEAR(rt->width(), c.expected.width, 1e-3f) << c.what;
                Rect cr = rt->canvasRect();  // y up from the lower left
                EXPECT_NEAR(cr.y, 1080 - c.expected.y - c.expected.height, 0.01f) << c.what;
                rt->gameObject().SetActive(false);
            }
        }
    }
}

TEST_F(RectTest, MatchBlendsWidthAndHeightInPowersOfTwo) {
    scaler->scaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Twice as wide as the reference's shape: width says 1, height 0.5.
    for (auto [match, want] : {std::pair{0.0f, 1.0f}, {1.0f, 0.5f}, {0.5f, std::sqrt(0.5f)}}) {
        scaler->matchWidthOrHeight = match;
        Screen({1920, 540});
        Layout();
        EXPECT_NEAR(canvas->scaleFactor(), want, 1e-4f) << match;
        EXPECT_NEAR(RectTransform::Of(canvas->gameObject())->rect().width, 1920 / want, 0.01f);
    }
    // A reference resolution changed on a later frame is followed on the next.
    scaler->matchWidthOrHeight = 0;
    scaler->referenceResolution = {960, 540};
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-4f);
}

TEST_F(RectTest, AStretchedChildFollowsItsParentsResize) {
    RectTransform* panel = Box("Panel", 10, 10, 100, 60);
    RectTransform* fill = Element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}}, &panel->gameObject());
    EXPECT_TRUE(NearRect(fill->screenRect(), {15, 15, 90, 50}));
    panel->SetSizeDelta({150, 80});
    EXPECT_TRUE(NearRect(fill->screenRect(), {15, 15, 140, 70}));
    // The result is the Transform's: a move of the parent carries the child.
    panel->SetAnchoredPosition({30, -20});
    EXPECT_TRUE(NearRect(fill->screenRect(), {35, 25, 140, 70}));
    EXPECT_FLOAT_EQ(fill->transform().localPosition().x, 75);  // the panel's pivot is its top left
    EXPECT_FLOAT_EQ(fill->transform().localPosition().y, -40);
}

TEST_F(RectTest, ElementsArePlacedAsTheyChangeWithoutALayoutPass) {
    RectTransform* a = Box("A", 10, 10, 100, 60);
    RectTransform* b = Box("B", 300, 10, 200, 100);
    const Place inset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}};
    RectTransform* fill = Element("Fill", inset, &a->gameObject());
    RectTransform* inner = Element("Inner", inset, &fill->gameObject());
    // Two levels down from a resize.
    a->SetSizeDelta({150, 80});
    EXPECT_TRUE(NearRect(inner->screenRect(), {20, 20, 130, 60}));
    // A move changes no rectangle below it: the children go along with their parent.
    a->SetAnchoredPosition({20, -10});
    EXPECT_TRUE(NearRect(inner->screenRect(), {30, 20, 130, 60}));
    // Put under another parent, an element fits it at once, its children too.
    fill->transform().SetParent(&b->transform(), false);
    EXPECT_TRUE(NearRect(fill->screenRect(), {305, 15, 190, 90}));
    EXPECT_TRUE(NearRect(inner->screenRect(), {310, 20, 180, 80}));
}

TEST_F(RectTest, SizeWithCurrentAnchorsAndScaledCorners) {
    RectTransform* band = Element("Band", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 20}});
    band->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 50);
    EXPECT_FLOAT_EQ(band->width(), 50);
    EXPECT_FLOAT_EQ(band->sizeDelta().x, -150);  // the canvas gives 200
    // Scale and rotation stay the Transform's and show in the corners and hits.
    band->transform().SetLocalScale({2, 1, 1});
    Vector3 c[4];
    band->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x - c[0].x, 100, 1e-3f);
    EXPECT_TRUE(band->ContainsScreenPoint({55, 50}));
    EXPECT_FALSE(band->ContainsScreenPoint({45, 30}));
}

}  // namespace

namespace {

TEST_F(RectTest, HitsStayInsideMasksAndOverTheAlphaThreshold) {
    // Faint on the left half, solid on the right.
    Look look;
    look.name = "half";
    Shape faint;
    faint.size = {0.5f, 1};
    faint.offset = {-0.25f, 0};
    faint.fill = Color{1, 1, 1, 0.05f};
    Shape solid = faint;
    solid.offset = {0.25f, 0};
    solid.fill = Color::white();
    look.shapes = {faint, solid};
    world.Singleton<LookLibrary>().Add(look);

    RectTransform* frame = Box("Frame", 0, 0, 60, 100);
    frame->gameObject().AddComponent<RectMask>();
    RectTransform* rt = Box("Image", 0, 0, 100, 100, &frame->gameObject());
    auto* image = rt->gameObject().AddComponent<UIImage>();
    image->SetLook("half");
    struct Case {
        Vector2 point;
        float threshold;
        bool hit;
    } cases[] = {{{20, 50}, 0, true},  {{20, 50}, 0.1f, false}, {{55, 50}, 0.1f, true},
                 {{80, 50}, 0, false},  // outside the mask
                 {{150, 50}, 0, false}};
    for (const Case& c : cases) {
        image->alphaHitTestMinimumThreshold = c.threshold;
        EXPECT_EQ(image->HitTest(c.point), c.hit) << c.point.x << " at " << c.threshold;
    }
    // The threshold follows the drawn layout: filled to half, the right half is gone.
    image->SetType(UIImage::ImageType::Filled);
    image->SetFillAmount(0.5f);
    image->alphaHitTestMinimumThreshold = 0.01f;
    EXPECT_TRUE(image->HitTest({20, 50}));
    EXPECT_FALSE(image->HitTest({55, 50}));
}

}  // namespace
