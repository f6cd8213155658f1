// Canvases drawn into a 200 by 100 offscreen target and read back by pixel.
// The canvas's units are the target's pixels (constant pixel size 1).

#include <gtest/gtest.h>

#include "UiSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "support/DrawSupport.h"

using namespace engine;
using testing_support::BoxLook;
using testing_support::Near;
using ui_support::NearRect;

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1};

class UIDrawTest : public ui_support::UITest {
protected:
    // The base constructor has already set the screen to 200 by 100, and the target must have the
    // same size for one canvas unit to stay one pixel.
    UIDrawTest() {
        target = RenderTarget::OpenOffscreen({200, 100});
        auto& lib = world.Singleton<LookLibrary>();
        lib.Add(BoxLook("white", Color::white(), {1, 1}));
        // A 40 by 40 picture: a blue frame 10 wide around a red middle.
        Look framed = BoxLook("framed", Color::blue(), {0.4f, 0.4f});
        // The box is 0.4 units for 40 pixels, so a pixel is 0.01 units. The red middle of 0.2
        // units is therefore 20 pixels wide and leaves 10 on each side, equal to the borders given
        // here.
        framed.picture = LookPicture{{40, 40}, {0.5f, 0.5f}, 100, {10, 10, 10, 10}};
        // Taken by value, since push_back may move the vector's storage and would leave a
        // reference dangling. Pushed last, the red shape is drawn over the blue one.
        Shape middle = framed.shapes[0];
        middle.size = {0.2f, 0.2f};
        middle.fill = Color::red();
        framed.shapes.push_back(middle);
        lib.Add(framed);
    }
    // The white look takes on the tint, so at full alpha a pixel inside the box reads back as
    // exactly c. With a parent, x and y count from the parent's top left.
    UIImage* Image(const char* name, float x, float y, float w, float h, Color c, GameObject* parent = nullptr) {
        RectTransform* rt = Box(name, x, y, w, h, parent);
        auto* img = rt->gameObject().AddComponent<UIImage>();
        img->SetLook("white");
        img->SetColor(c);
        return img;
    }
    // Draws again on every call, so a change made on the line before shows up without a separate
    // Layout. Tests that scan the whole target call Draw once and use PixelAt instead, which
    // avoids 20,000 draws.
    Color At(int x, int y) {
        target->Draw(world);
        return target->PixelAt(x, y);
    }
    Color Background() { return world.Singleton<RenderSystem>().clearColor(); }

    std::unique_ptr<RenderTarget> target;
};

// Red spans 10 to 70 both ways and blue spans x 40 to 100, y 40 to 80. Pixel (50, 50) lies in both
// and shows the order, while (20, 20) lies in red alone.
TEST_F(UIDrawTest, LaterSiblingsCoverEarlierOnesUntilMovedFirst) {
    ASSERT_TRUE(target);
    UIImage* red = Image("Red", 10, 10, 60, 60, Color::red());
    UIImage* blue = Image("Blue", 40, 40, 60, 40, Color::blue());
    EXPECT_TRUE(Near(At(50, 50), Color::blue()));
    EXPECT_TRUE(Near(At(20, 20), Color::red()));
    blue->transform().SetAsFirstSibling();
    EXPECT_TRUE(Near(At(50, 50), Color::red()));
    red->transform().SetAsFirstSibling();
    EXPECT_TRUE(Near(At(50, 50), Color::blue()));
    // A child draws over its parent.
    Image("Child", 0, 0, 10, 10, Color::green(), &red->gameObject());
    EXPECT_TRUE(Near(At(15, 15), Color::green()));
}

TEST_F(UIDrawTest, NestedCanvasWithHigherSortOrderCovers) {
    RectTransform* inner = Box("Inner", 0, 0, 200, 100);
    Image("Blue", 20, 20, 40, 40, Color::blue(), &inner->gameObject());
    Image("Red", 0, 0, 100, 100, Color::red());
    // Drawn inside its parent canvas, first in the hierarchy: under the red one.
    auto* nested = inner->gameObject().AddComponent<UICanvas>();
    EXPECT_TRUE(Near(At(40, 40), Color::red()));
    // Without this flag the nested canvas keeps its place in the hierarchy. With it the sort order
    // decides against the outer canvas as a whole, so 1 lifts blue above red and -1 puts it below
    // again.
    nested->overrideSorting = true;
    nested->SetSortOrder(1);
    EXPECT_TRUE(Near(At(40, 40), Color::blue()));
    nested->SetSortOrder(-1);
    EXPECT_TRUE(Near(At(40, 40), Color::red()));
}

TEST_F(UIDrawTest, MasksClipTheirChildrenAndNestedMasksIntersect) {
    RectTransform* outer = Box("Outer", 50, 25, 100, 50);
    outer->gameObject().AddComponent<RectMask>();
    // The offset cancels the mask's own position, so the image would cover the whole target.
    // Background at (20, 10) can then come from clipping alone.
    Image("Green", -50, -25, 200, 100, Color::green(), &outer->gameObject());
    EXPECT_TRUE(Near(At(100, 50), Color::green()));
    EXPECT_TRUE(Near(At(20, 10), Background()));
    EXPECT_TRUE(Near(At(160, 50), Background()));
    // An inner mask reaching past the outer one only clips further.
    RectTransform* inner = Box("Inner", 50, 0, 100, 100, &outer->gameObject());
    inner->gameObject().AddComponent<RectMask>();
    // Inner spans x 100 to 200 and y 25 to 125, outer x 50 to 150 and y 25 to 75, so red may show
    // in x 100 to 150, y 25 to 75. Pixels (170, 50) and (120, 90) are inside the inner mask but
    // outside the outer one.
    Image("Red", -100, -50, 300, 200, Color::red(), &inner->gameObject());
    EXPECT_TRUE(Near(At(120, 50), Color::red()));
    EXPECT_TRUE(Near(At(80, 50), Color::green()));
    EXPECT_TRUE(Near(At(170, 50), Background()));
    EXPECT_TRUE(Near(At(120, 90), Background()));
}

TEST_F(UIDrawTest, CanvasGroupAlphaScalesTheColourAndNestedGroupsCombine) {
    Image("Black", 0, 0, 200, 100, Color::black());
    UIImage* white = Image("White", 0, 0, 100, 100, Color::white());
    // Starts where its parent ends, so the two never overlap and each blends with black alone.
    // That keeps the expected values simple: 0.5 under one group, 0.5 × 0.5 = 0.25 under two.
    Image("Inside", 100, 0, 100, 100, Color::white(), &white->gameObject());
    auto* group = white->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    EXPECT_TRUE(Near(At(50, 50), kGrey));
    EXPECT_TRUE(Near(At(150, 50), kGrey));  // the child is in the group too
    white->transform().GetChild(0)->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    EXPECT_TRUE(Near(At(150, 50), Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(*white->transform().GetChild(0)), 0.25f);
}

// Counts its updates.
class Ticker : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

TEST_F(UIDrawTest, ADisabledCanvasDrawsNothingWhileItsComponentsRun) {
    UIImage* red = Image("Red", 0, 0, 200, 100, Color::red());
    auto* ticker = red->gameObject().AddComponent<Ticker>();
    canvas->SetDrawEnabled(false);
    Frames(3);
    // Checked before the first At, so the count comes from the three frames alone.
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_TRUE(Near(At(100, 50), Background()));
    EXPECT_TRUE(red->isActiveAndEnabled());
    EXPECT_TRUE(UICanvas::ScreenCanvasesInDrawOrder(world).empty());  // nor is it hit
    canvas->SetDrawEnabled(true);
    EXPECT_TRUE(Near(At(100, 50), Color::red()));
}

// The bar spans x 50 to 150. Half filled from the left it covers 50 to 100, and from the other end
// 100 to 150, so 75 and 125 swap colours. This relies on horizontal filling from the left being
// the default.
TEST_F(UIDrawTest, FilledImagesCoverTheirShareFromEitherEnd) {
    UIImage* bar = Image("Bar", 50, 0, 100, 100, Color::green());
    bar->SetType(UIImage::ImageType::Filled);
    bar->SetFillAmount(0.5f);
    EXPECT_TRUE(Near(At(75, 50), Color::green()));
    EXPECT_TRUE(Near(At(125, 50), Background()));
    bar->fillOrigin = 1;
    EXPECT_TRUE(Near(At(75, 50), Background()));
    EXPECT_TRUE(Near(At(125, 50), Color::green()));
    bar->fillMethod = UIImage::FillMethod::Vertical;
    bar->fillOrigin = 0;  // from the bottom
    EXPECT_TRUE(Near(At(100, 75), Color::green()));
    EXPECT_TRUE(Near(At(100, 25), Background()));
    // Amounts above 1 are clamped by the setter, so the getter returns 1 and not 3.
    bar->SetFillAmount(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

// The row y = 20 runs through the red middle of the 40 high picture, so colour changes along it
// come from the horizontal frames. Stretched, 10 × 100 / 40 gives a frame of 25, which makes x =
// 20 blue. Tiled, the frame is 10 again and x = 20 turns red.
TEST_F(UIDrawTest, TiledImagesRepeatAndSlicedOnesKeepTheirBorders) {
    // Simple: the 40 pixel picture stretched to 100, its frame 25 wide.
    UIImage* img = Image("Framed", 0, 0, 100, 40, Color::white());
    img->SetLook("framed");
    EXPECT_TRUE(Near(At(20, 20), Color::blue()));
    EXPECT_TRUE(Near(At(45, 20), Color::red()));
    // Tiled: copies at native size from the left, frames at 40 and 80.
    img->SetType(UIImage::ImageType::Tiled);
    EXPECT_TRUE(Near(At(20, 20), Color::red()));
    EXPECT_TRUE(Near(At(45, 20), Color::blue()));
    EXPECT_TRUE(Near(At(60, 20), Color::red()));
    EXPECT_TRUE(Near(At(85, 20), Color::blue()));
    EXPECT_TRUE(Near(At(110, 20), Background()));  // cut at the edge
    // Sliced over 160 by 80: the corners and borders stay 10 wide.
    img->SetType(UIImage::ImageType::Sliced);
    // Plain stretching would make the side frames 40 wide and the top and bottom ones 20 high,
    // turning (15, 15) and (145, 65) blue. Red there proves the borders kept their size.
    img->rectTransform().SetSizeDelta({160, 80});
    EXPECT_TRUE(Near(At(5, 5), Color::blue()));
    EXPECT_TRUE(Near(At(15, 15), Color::red()));
    EXPECT_TRUE(Near(At(145, 65), Color::red()));
    EXPECT_TRUE(Near(At(155, 75), Color::blue()));
    // Native size is the picture's.
    img->SetNativeSize();
    EXPECT_FLOAT_EQ(img->rectTransform().width(), 40);
}

TEST_F(UIDrawTest, RichColourRunsColourTheirPixels) {
    ASSERT_TRUE(target->canvas().text().fontLoaded());
    RectTransform* rt = Box("Text", 0, 0, 200, 100);
    auto* text = rt->gameObject().AddComponent<UIText>();
    text->SetFontSize(60);
    text->alignment = TextAnchor::MiddleCenter;
    // Two runs of the same letters have equal width, so centring puts the colour change at x =
    // 100. The second tag also covers the eight digit form with alpha.
    text->SetText("<color=#FF0000>MM</color><color=#0000FFFF>MM</color>");
    target->Draw(world);
    int red[2] = {0, 0}, blue[2] = {0, 0};  // left and right of the middle
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Color c = target->PixelAt(x, y);
            // The comparison indexes the array: 0 for the left half, 1 for the right. The
            // thresholds pass over blended edge pixels, and the limits of 10 below leave room for
            // a few strays at the boundary.
            if (c.r > 0.7f && c.b < 0.3f) ++red[x >= 100];
            if (c.b > 0.7f && c.r < 0.3f) ++blue[x >= 100];
        }
    EXPECT_GT(red[0], 100);
    EXPECT_GT(blue[1], 100);
    EXPECT_LT(red[1], 10);
    EXPECT_LT(blue[0], 10);
}

TEST_F(UIDrawTest, AnImageDrawsItsLooksLabelOverItsShapesAtTheImagesScale) {
    ASSERT_TRUE(target->canvas().text().fontLoaded());
    // A blue disc of 0.8 units with a red "W" of 0.6 units, drawn 80 wide: the letter is 60 high.
    Look glyph = BoxLook("glyph", Color::blue(), {0.8f, 0.8f});
    glyph.label = LookLabel{"W", 0.6f, Color::red(), {}};
    world.Singleton<LookLibrary>().Add(glyph);
    UIImage* img = Image("Glyph", 60, 10, 80, 80, Color::white());
    img->SetLook("glyph");
    target->Draw(world);
    int red = 0, redOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Color c = target->PixelAt(x, y);
            // The conditional picks which counter to increment. A letter drawn at the wrong scale
            // or place could spill out of the image, so the outside count must be exactly zero.
            if (c.r > 0.7f && c.b < 0.3f) ++(x >= 60 && x < 140 && y >= 10 && y < 90 ? red : redOutside);
        }
    EXPECT_GT(red, 150);
    EXPECT_EQ(redOutside, 0);
    EXPECT_TRUE(Near(target->PixelAt(64, 14), Color::blue()));
}

}  // namespace

namespace {

// The panel is 200 × 0.02 = 4 units wide, centred on x = 3. World y points up and pixel y down, so
// world y 2 becomes row 50 - 20 = 30. The misses read black because the camera's background colour
// fills the target.
TEST_F(UIDrawTest, AWorldSpacePanelSitsAtItsWorldPlaceWithItsScale) {
    // A camera of orthographic size 5: 10 pixels per world unit, world (0, 0) at pixel (100, 50).
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color::black();
    GameObject* go = world.CreateGameObject("Panel");
    auto* panel = go->AddComponent<UICanvas>();
    panel->SetRenderMode(CanvasRenderMode::WorldSpace);
    RectTransform::Of(*go)->SetSizeDelta({200, 100});  // canvas units
    go->transform().SetLocalScale({0.02f, 0.02f, 1});   // 4 by 2 world units
    go->transform().SetPosition({3, 1, 0});
    // Anchors at opposite corners with a zero size delta stretch the element over its whole
    // parent.
    RectTransform* fill = Element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, go);
    fill->gameObject().AddComponent<UIImage>()->SetLook("white");
    Layout();
    // x from 1 to 5 world units, y from 0 to 2: pixels 110..150 and 30..50.
    EXPECT_TRUE(Near(At(130, 40), Color::white()));
    EXPECT_TRUE(Near(At(105, 40), Color::black()));
    EXPECT_TRUE(Near(At(130, 55), Color::black()));
    EXPECT_TRUE(NearRect(fill->screenRect(), {110, 30, 40, 20}, 0.05f));
}

TEST_F(UIDrawTest, AGroupOfAlphaZeroHidesItsBranchUnlessAChildIgnoresIt) {
    UIImage* red = Image("Red", 0, 0, 100, 100, Color::red());
    UIImage* blue = Image("Blue", 100, 0, 100, 100, Color::blue(), &red->gameObject());
    red->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(Near(At(50, 50), Background()));
    EXPECT_TRUE(Near(At(150, 50), Background()));
    // The child's own group starts at full alpha, so cutting the link to the parent's zero brings
    // it back. Drawing therefore can't skip a whole branch once a group reaches zero.
    blue->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(Near(At(150, 50), Color::blue()));
}

TEST_F(UIDrawTest, AFocusedFieldDrawsItsCaretAndSelectionOverItsText) {
    ASSERT_TRUE(target);
    RectTransform* box = Box("Field", 10, 10, 180, 40);
    auto* field = box->gameObject().AddComponent<InputField>();
    auto* text = Box("Text", 0, 0, 180, 40, &box->gameObject())->gameObject().AddComponent<UIText>();
    text->SetFontSize(20);
    text->alignment = TextAnchor::MiddleLeft;
    field->textComponent = Ref<UIText>(text);
    field->caretColor = Color::red();
    field->caretWidth = 4;
    // A rate of zero keeps the caret steady, so the pixel reads don't depend on timing.
    field->caretBlinkRate = 0;
    field->selectionColor = Color::blue();
    auto* events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    Layout();
    EXPECT_TRUE(Near(At(11, 30), Background()));  // no caret without the focus

    // Focus comes through the event system. With no text yet, the caret stands at the left edge, x
    // = 10, and its width of 4 covers column 11.
    events->SetSelectedGameObject(&field->gameObject());
    EXPECT_TRUE(Near(At(11, 30), Color::red()));
    EXPECT_TRUE(Near(At(11, 45), Background()));  // only as tall as the line

    field->SetText("WWW");
    // Setting the text moves the caret behind the third letter. CaretAt measures from the text
    // box's left edge, hence the 10 added below to get a target pixel.
    float end = text->CaretAt(3).x;
    EXPECT_GT(end, 20);
    EXPECT_TRUE(Near(At(10 + int(end), 30), Color::red()));
    EXPECT_FALSE(Near(At(11, 30), Color::red()));
    field->SetSelection(0, 2);
    EXPECT_TRUE(Near(At(12, 30), Color::blue()));
}

}  // namespace
