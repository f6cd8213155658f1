// The fields that scene, template and UI layout files set on UI components.

#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// Names a file may give for a TextAnchor, shared by UIText's alignment and LayoutGroup's
// childAlignment so that both accept the same nine. The strings are part of the file format:
// renaming one breaks the files that use it, while renaming the enumerator beside it does not.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Shared by both axes of ContentSizeFitter, so a mode has the same name for width and for height.
const std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> kFits = {
    {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
    {"MinSize", ContentSizeFitter::FitMode::MinSize},
    {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};

// Nothing below reads this constant. The work is in its initialiser, which runs once at start-up
// and ties each field name to a member; the constants after it work the same way. The fields here
// go through setters, so RectTransform's own code runs for each value instead of a bare write.
const auto rectTransform = ComponentFields<RectTransform>("RectTransform")
    .Vec2("anchorMin", &RectTransform::SetAnchorMin)
    .Vec2("anchorMax", &RectTransform::SetAnchorMax)
    .Vec2("pivot", &RectTransform::SetPivot)
    .Vec2("anchoredPosition", &RectTransform::SetAnchoredPosition)
    .Vec2("sizeDelta", &RectTransform::SetSizeDelta);

// Two of these names have no state of their own: sortOrder lands in the Renderer's sorting order
// and drawEnabled in the Component's enabled flag. A scaleFactor from a file lasts only where no
// CanvasScaler sets it again at layout, and it shows in screen space only: with renderMode
// WorldSpace and scaleFactor 2, UICanvas::scaleFactor() still returns 1.
const auto canvas = ComponentFields<UICanvas>("UICanvas")
    .Inherits<Renderer>()
    .Enum<CanvasRenderMode>("renderMode", &UICanvas::SetRenderMode,
                            {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}})
    .Int("sortOrder", &UICanvas::SetSortOrder)
    .Bool("overrideSorting", &UICanvas::overrideSorting)
    .Float("scaleFactor", &UICanvas::SetScaleFactor)
    .Bool("drawEnabled", &UICanvas::SetDrawEnabled);

// Plain members, so the order in which a file sets them does not matter: no code runs on the
// write, and the scaler uses them when a layout pass sets its canvas's scale factor.
const auto scaler = ComponentFields<CanvasScaler>("CanvasScaler")
    .Enum<CanvasScaler::ScaleMode>("scaleMode", &CanvasScaler::scaleMode,
                                   {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                    {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}})
    .Float("scaleFactor", &CanvasScaler::scaleFactor)
    .Vec2("referenceResolution", &CanvasScaler::referenceResolution)
    .Float("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);

// The first three go through setters, while ignoreParentGroups is written straight to its member.
// The alpha reaches a graphic combined with that of other groups, as UIDrawArgs::groupAlpha.
const auto group = ComponentFields<CanvasGroup>("CanvasGroup")
    .Float("alpha", &CanvasGroup::SetAlpha)
    .Bool("interactable", &CanvasGroup::SetInteractable)
    .Bool("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
    .Bool("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

// UIGraphic is abstract, so this entry serves the types that inherit it, UIImage and UIText. The
// color field writes all four channels and alpha only the last, so their order counts: colour (1,
// 0, 0, 1) and then alpha 0.5 gives (1, 0, 0, 0.5), but the other way round the alpha ends at 1.
const auto graphic = ComponentFields<UIGraphic>("UIGraphic")
    .Color("color", &UIGraphic::SetColor)
    .Float("alpha", &UIGraphic::SetAlpha)
    .Bool("raycastTarget", &UIGraphic::SetRaycastTarget);

// Both look and picture replace the same posed look, so the one applied later wins. Their lambdas
// drop the bool that the setters return: a missing name raises nothing here, and the image simply
// has no look to draw. fillAmount goes through its setter to be clamped, so 1.5 from a file is
// kept as 1.
const auto image = ComponentFields<UIImage>("UIImage")
    .Inherits<UIGraphic>()
    .Look("look", [](UIImage& i, const std::string& name) { i.SetLook(name); })
    // A picture path of the game ("Textures/PlayerAvatar/player_alpha"), through the picture table.
    .Name("picture", [](UIImage& i, const std::string& path) { i.SetPicture(path); }, "picture")
    .Enum<UIImage::ImageType>("type", &UIImage::SetType,
                              {{"Simple", UIImage::ImageType::Simple}, {"Sliced", UIImage::ImageType::Sliced},
                               {"Tiled", UIImage::ImageType::Tiled}, {"Filled", UIImage::ImageType::Filled}})
    .Enum<FillMethod>("fillMethod", &UIImage::fillMethod,
                      {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}})
    .Int("fillOrigin", &UIImage::fillOrigin)
    .Float("fillAmount", &UIImage::SetFillAmount)
    .Bool("preserveAspect", &UIImage::preserveAspect)
    .Float("alphaHitTestMinimumThreshold", &UIImage::alphaHitTestMinimumThreshold)
    // True: the rectangle takes the look's native size (after "look" or "picture").
    .Bool("nativeSize", [](UIImage& i, bool on) {
        // False is no request to undo: the rectangle keeps whatever size it has.
        if (on) i.SetNativeSize();
    });

// Of the fields listed here, text, fontSize and visibleCharacters have setters. The others are
// bare members that UIText reads again whenever it measures or draws, so a change needs no refresh
// call. lineSpacing is a factor on the font's natural spacing, not a distance: 2 doubles it.
const auto text = ComponentFields<UIText>("UIText")
    .Inherits<UIGraphic>()
    .Text("text", &UIText::SetText)
    .Float("fontSize", &UIText::SetFontSize)
    .Enum<TextAnchor>("alignment", &UIText::alignment, kAnchors)
    .Bool("flipHorizontal", &UIText::flipHorizontal)
    .Enum<HorizontalWrapMode>("horizontalOverflow", &UIText::horizontalOverflow,
                              {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
    .Enum<VerticalWrapMode>("verticalOverflow", &UIText::verticalOverflow,
                            {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})
    .Bool("bestFit", &UIText::bestFit)
    .Float("bestFitMinSize", &UIText::bestFitMinSize)
    .Float("bestFitMaxSize", &UIText::bestFitMaxSize)
    .Float("lineSpacing", &UIText::lineSpacing)
    .Bool("richText", &UIText::richText)
    .Color("outlineColor", &UIText::outlineColor)
    .Float("outlineWidth", &UIText::outlineWidth)
    .Int("visibleCharacters", &UIText::SetVisibleCharacters);

// Declared with Term where UIText's own text uses Text, which keeps a term distinct from literal
// words.
const auto localized = ComponentFields<LocalizedText>("LocalizedText")
    .Term("term", &LocalizedText::SetTerm);

// The mask has no fields to set; the entry only registers the type under its name.
const auto mask = ComponentFields<RectMask>("RectMask");

// File names leave out the Value suffix of the members: minWidth in a file fills minWidthValue.
const auto element = ComponentFields<LayoutElement>("LayoutElement")
    .Bool("ignoreLayout", &LayoutElement::ignoreLayout)
    .Float("minWidth", &LayoutElement::minWidthValue)
    .Float("minHeight", &LayoutElement::minHeightValue)
    .Float("preferredWidth", &LayoutElement::preferredWidthValue)
    .Float("preferredHeight", &LayoutElement::preferredHeightValue)
    .Float("flexibleWidth", &LayoutElement::flexibleWidthValue)
    .Float("flexibleHeight", &LayoutElement::flexibleHeightValue);

// Holds what line groups and grids have in common; both pull it in through Inherits.
const auto layoutGroup = ComponentFields<LayoutGroup>("LayoutGroup")
    // [left, right, top, bottom]; missing ones stay 0.
    .List<int>("padding", [](LayoutGroup& g, const std::vector<int>& v) {
        // The slot order is the file's order, so it must stay left, right, top, bottom whatever
        // order the padding struct declares.
        int* slots[4] = {&g.padding.left, &g.padding.right, &g.padding.top, &g.padding.bottom};
        // A short list resets the sides it leaves out instead of keeping their old values: [8, 4]
        // gives left 8, right 4, top 0, bottom 0. Numbers after the fourth are ignored.
        for (size_t i = 0; i < 4; ++i) *slots[i] = i < v.size() ? v[i] : 0;
    })
    .Enum<TextAnchor>("childAlignment", &LayoutGroup::childAlignment, kAnchors);

// Middle of a chain of three: a horizontal or vertical group takes these fields, and through this
// entry the padding and childAlignment of LayoutGroup.
const auto lineGroup = ComponentFields<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
    .Inherits<LayoutGroup>()
    .Float("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
    .Bool("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
    .Bool("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
    .Bool("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
    .Bool("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
    .Bool("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);

// Adds no fields, but needs an entry of its own to be found by its name.
const auto horizontal = ComponentFields<HorizontalLayoutGroup>("HorizontalLayoutGroup")
    .Inherits<HorizontalOrVerticalLayoutGroup>();

const auto vertical = ComponentFields<VerticalLayoutGroup>("VerticalLayoutGroup")
    .Inherits<HorizontalOrVerticalLayoutGroup>();

// Inherits LayoutGroup directly, so the childControl and childForceExpand fields of line groups do
// not apply. Its spacing is a pair, across and down, where a line group's spacing is a single
// number.
const auto grid = ComponentFields<GridLayoutGroup>("GridLayoutGroup")
    .Inherits<LayoutGroup>()
    .Vec2("cellSize", &GridLayoutGroup::cellSize)
    .Vec2("spacing", &GridLayoutGroup::spacing)
    .Enum<GridLayoutGroup::Corner>("startCorner", &GridLayoutGroup::startCorner,
                                   {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                    {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                    {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                    {"LowerRight", GridLayoutGroup::Corner::LowerRight}})
    .Enum<GridLayoutGroup::Axis>("startAxis", &GridLayoutGroup::startAxis,
                                 {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                  {"Vertical", GridLayoutGroup::Axis::Vertical}})
    .Enum<GridLayoutGroup::Constraint>("constraint", &GridLayoutGroup::constraint,
                                       {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}})
    .Int("constraintCount", &GridLayoutGroup::constraintCount);

// Each axis has its own mode, so a file can fit the height to the content and leave the width
// alone.
const auto fitter = ComponentFields<ContentSizeFitter>("ContentSizeFitter")
    .Enum<ContentSizeFitter::FitMode>("horizontalFit", &ContentSizeFitter::horizontalFit,
                                      kFits)
    .Enum<ContentSizeFitter::FitMode>("verticalFit", &ContentSizeFitter::verticalFit,
                                      kFits);

}  // namespace
}  // namespace engine
