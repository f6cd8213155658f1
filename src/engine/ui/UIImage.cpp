#include "engine/ui/UIImage.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UIImage::SetLook(std::string_view name) { return posed_.SetLook(name); }

void UIImage::SetLook(std::shared_ptr<const Look> look) { posed_.SetLook(std::move(look)); }

bool UIImage::SetPicture(std::string_view path) {
    auto look = world().Singleton<LookLibrary>().FindPicture(path);
    posed_.SetLook(look);
    return look != nullptr;
}

void UIImage::SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }

Vector2 UIImage::nativeSize() const { return {}; }

void UIImage::SetNativeSize() { rectTransform().SetSize(nativeSize()); }

LookLayout UIImage::LayoutFor(Vector2 /*size*/, Transform2D& lookToLocal) const {
    lookToLocal = {};
    return {};
}

bool UIImage::HitTest(Vector2 p) { return UIGraphic::HitTest(p); }

void UIImage::DrawGraphic(UIDrawArgs& /*args*/) {}

}  // namespace engine
