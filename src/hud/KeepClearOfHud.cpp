#include "hud/KeepClearOfHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIPlayerHUD.h"

namespace game {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect Around(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool KeepClearOfHud::DrawnBox(engine::Rect& out) const {
    bool any = false;
    for (size_t i = 0; i < transform().childCount(); ++i) {
        engine::GameObject& child = transform().GetChild(i)->gameObject();
        const engine::RectTransform* rt = child.activeSelf() ? engine::RectTransform::Of(child) : nullptr;
        if (!rt) continue;
        const engine::Rect r = rt->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        out = any ? Around(out, r) : r;
        any = true;
    }
    return any;
}

float KeepClearOfHud::ShiftOff(const engine::Rect& box, const std::vector<engine::Rect>& plates, float margin,
                               float screenHeight) {
    // A plate in the upper half pushes the panel down, one in the lower half
    // pushes it up; a few rounds settle a panel between two plates.
    float shift = 0;
    for (int round = 0; round < 3; ++round) {
        engine::Rect moved = box;
        moved.y += shift;
        bool clear = true;
        for (const engine::Rect& p : plates) {
            engine::Rect wide{p.x - margin, p.y - margin, p.width + 2 * margin, p.height + 2 * margin};
            if (!Overlap(moved, wide)) continue;
            clear = false;
            if (p.center().y < screenHeight * 0.5f) shift += wide.y + wide.height - moved.y;
            else shift -= moved.y + moved.height - wide.y;
            break;
        }
        if (clear) break;
    }
    return shift;
}

void KeepClearOfHud::LateUpdate() {
    engine::Transform& t = transform();
    // The owner moved the panel since the last shift: that is its new home.
    if (!shifted_ || (t.position() - placed_).magnitude() > 1e-4f) home_ = t.position();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float perUnit = camera->pointsPerUnit();
    const engine::Rect view = camera->viewRect();
    const float screenWidth = view.width * perUnit, screenHeight = view.height * perUnit;
    std::vector<engine::Rect> plates;
    for (UIPlayerHUD* hud : world().FindObjectsOfType<UIPlayerHUD>()) hud->ScreenPlates(plates);
    if (keepOnScreen) {
        // Beyond the top and the bottom edge, as if plates stood there.
        constexpr float kFar = 1e5f;
        plates.push_back({0, -kFar, screenWidth, kFar});
        plates.push_back({0, screenHeight, screenWidth, kFar});
    }
    // Measured at home, so the shift never feeds on itself.
    t.SetPosition(home_);
    engine::Rect box;
    const float shift = DrawnBox(box) ? ShiftOff(box, plates, margin, screenHeight) : 0;
    placed_ = home_ + engine::Vector3{0, perUnit > 0 ? -shift / perUnit : 0, 0};
    t.SetPosition(placed_);
    shifted_ = true;
}

void KeepClearOfHud::OnDisable() {
    if (shifted_) transform().SetPosition(home_);
    shifted_ = false;
}

}  // namespace game
