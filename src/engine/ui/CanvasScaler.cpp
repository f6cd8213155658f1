#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICanvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blended in powers of two, so that halfway between a screen twice as
    // wide and one half as high is a scale of 1.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Apply() {
    UICanvas* c = GetComponent<UICanvas>();
    if (!c || c->renderMode() != CanvasRenderMode::ScreenSpace || !c->isRootCanvas()) return;
    c->SetScaleFactor(ScaleFor(world().Singleton<RenderSystem>().screenSize()));
}

}  // namespace engine
