// What animator clips key on UI elements: the rectangle's anchored position
// and size, a canvas group's alpha, the colour and alpha of an image or text
// and the look of an image (through "color", "alpha" and "look", on objects
// without a renderer). The animator does not link the UI, so the UI adds
// these to it at start-up.

#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

const bool registered = [] {
    AnimatorProperties::Register("anchoredPosition", 2, [](GameObject& go, const float* v) {
        RectTransform* rt = RectTransform::Of(go);
        if (rt) rt->SetAnchoredPosition({v[0], v[1]});
        return rt != nullptr;
    });
    AnimatorProperties::Register("sizeDelta", 2, [](GameObject& go, const float* v) {
        RectTransform* rt = RectTransform::Of(go);
        if (rt) rt->SetSizeDelta({v[0], v[1]});
        return rt != nullptr;
    });
    AnimatorProperties::Register("canvasGroupAlpha", 1, [](GameObject& go, const float* v) {
        auto* group = go.GetComponent<CanvasGroup>();
        if (group) group->SetAlpha(v[0]);
        return group != nullptr;
    });
    AnimatorProperties::Register("color", 4, [](GameObject& go, const float* v) {
        auto* g = go.GetComponent<UIGraphic>();
        if (g) g->SetColor({v[0], v[1], v[2], v[3]});
        return g != nullptr;
    });
    AnimatorProperties::Register("alpha", 1, [](GameObject& go, const float* v) {
        auto* g = go.GetComponent<UIGraphic>();
        if (g) g->SetAlpha(v[0]);
        return g != nullptr;
    });
    AnimatorProperties::RegisterLook([](GameObject& go, const std::string& look) {
        auto* image = go.GetComponent<UIImage>();
        if (image && image->lookName() != look) image->SetLook(look);
        return image != nullptr;
    });
    return true;
}();

}  // namespace
}  // namespace engine
