#pragma once
// A look shown in a UI rectangle: stretched (simple), sliced (the look's
// borders keep their native size while the middle stretches), tiled (the
// look repeated at native size from the lower left and cut at the edges) or
// filled (cut horizontally or vertically to a fill amount, from either end).
//
// A look's native size is its picture's pixel size, else its bounds at 100
// pixels per unit; one pixel is one canvas unit. The look's label is drawn
// over its shapes, as a LookRenderer draws it. A skeleton (SkeletonAnimation)
// poses the look's named shapes just as it poses a LookRenderer's.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Look.h"
#include "engine/render/LookLayout.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class UIImage : public UIGraphic, public PosedLookHolder {
public:
    enum class ImageType { Simple, Sliced, Tiled, Filled };
    // Filled: Horizontal (origin 0 left, 1 right) or Vertical (0 bottom, 1 top).
    using FillMethod = engine::FillMethod;

    UIImage() = default;
    UIImage(const UIImage&) = default;

    // From the world's LookLibrary; false (and nothing drawn) when missing.
    bool SetLook(std::string_view name);
    void SetLook(std::shared_ptr<const Look> look);
    // A picture path of the game, through the picture table.
    bool SetPicture(std::string_view path);
    const Look* look() const { return posed_.look(); }
    const std::string& lookName() const { return posed_.lookName(); }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    // Simple and filled: the look keeps its shape, centred in the rectangle.
    bool preserveAspect = false;
    // Hits where the drawn alpha is below this are let through (0: the whole
    // rectangle takes hits).
    float alphaHitTestMinimumThreshold = 0;

    // The look's native size in canvas units ({0,0} without a look).
    Vector2 nativeSize() const;
    // Sizes the rectangle to the native size.
    void SetNativeSize();

    // --- posing (skeletons) -----------------------------------------------
    PosedLook& posedLook() override { return posed_; }
    Color lookColor() const override { return color(); }
    void SetLookColor(Color c) override { SetColor(c); }

    bool HitTest(Vector2 screenPoint) override;
    void DrawGraphic(UIDrawArgs& args) override;

    // The layout the image draws its look with, for its rectangle size (in
    // canvas units), and the placement of the laid-out look in the element's
    // local units.
    LookLayout LayoutFor(Vector2 size, Transform2D& lookToLocal) const;

private:
    PosedLook posed_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1;
};

}  // namespace engine
