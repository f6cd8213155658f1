// The fields that layout files set on the layout and text widgets.

#include "engine/core/ComponentFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "ui/HBButton.h"
#include "ui/LayoutWidgets.h"
#include "ui/LocaleWidgets.h"

namespace game {
namespace {

using engine::ComponentFields;

// Start-up initialisation of this constant runs the chain that ties the type and field names to
// the members, as for the others below. The strings must match what the layouts write, so renaming
// a member must not change them.
const auto hbButton = ComponentFields<HBButton>("HBButton").Bool("isDisable", &HBButton::isDisable);

// Neither of these two takes settings, so just the type name is given.
const auto flipXText = ComponentFields<FlipXText>("FlipXText");
const auto flipXUI = ComponentFields<FlipXUI>("FlipXUI");

const auto gridLayoutAutoSize = ComponentFields<GridLayoutAutoSize>("GridLayoutAutoSize")
    .Vec2("size", [](GridLayoutAutoSize& g, engine::Vector2 v) {
        // The pair arrives as floats but size holds ints, so the fraction is cut toward zero:
        // (3.9, 2) gives 3 and 2. The values must fit an int.
        g.size = {static_cast<int>(v.x), static_cast<int>(v.y)};
    })
    .Bool("SetX", &GridLayoutAutoSize::SetX)
    .Bool("SetY", &GridLayoutAutoSize::SetY);

const auto aspectRatio = ComponentFields<AspectRatio>("AspectRatio").Float("ratio", &AspectRatio::ratio);

const auto autoWidth = ComponentFields<AutoWidth>("AutoWidth")
    .Ref("target", &AutoWidth::target)
    .Float("horizontalPadding", &AutoWidth::horizontalPadding)
    .Float("minWidth", &AutoWidth::minWidth);

// Takes a list of targets where AutoWidth takes one, and its lower limit goes by minSize, not
// minWidth.
const auto autoWidthMulti = ComponentFields<AutoWidthMulti>("AutoWidthMulti")
    .RefList("targets", &AutoWidthMulti::targets)
    .Float("horizontalPadding", &AutoWidthMulti::horizontalPadding)
    .Float("minSize", &AutoWidthMulti::minSize);

const auto autoHeight = ComponentFields<AutoHeight>("AutoHeight")
    .Ref("target", &AutoHeight::target)
    .Float("verticalPadding", &AutoHeight::verticalPadding);

const auto autoImageSetNativeSize = ComponentFields<AutoImageSetNativeSize>("AutoImageSetNativeSize");

const auto chineseFit = ComponentFields<ChineseFit>("ChineseFit")
    .Ref("targetText", &ChineseFit::targetText)
    .Int("size", &ChineseFit::size)
    .Int("originalSize", &ChineseFit::originalSize);

// The material is given as a name, passed along with the word "material", not as an object
// reference like the targets above.
const auto chineseMaterial =
    ComponentFields<ChineseMaterial>("ChineseMaterial").Name("cnMaterial", &ChineseMaterial::cnMaterial, "material");

const auto cnReviewHide = ComponentFields<CNReviewHide>("CNReviewHide");
const auto autoTranslate = ComponentFields<AutoTranslate>("AutoTranslate");

const auto setImageAlphaHit =
    ComponentFields<SetImageAlphaHit>("SetImageAlphaHit").Float("alphaThreshold", &SetImageAlphaHit::alphaThreshold);

const auto platformUI = ComponentFields<PlatformUI>("PlatformUI")
    .Ref("ps", &PlatformUI::ps)
    .Ref("steam", &PlatformUI::steam);

}  // namespace
}  // namespace game
