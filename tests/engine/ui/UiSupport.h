#pragma once
// A world with one screen-space canvas and helpers to hang elements on it.

#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "support/TestSupport.h"

namespace ui_support {

struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    engine::Vector2 position, size{100, 100};
};

class UITest : public testing_support::WorldTest {
protected:
    // A canvas whose units are screen points until a test changes its scaler.
    UITest() {
        Screen({200, 100});
        GameObject* go = world.CreateGameObject("Canvas");
        canvas = go->AddComponent<engine::UICanvas>();
        scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->scaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        Layout();
    }
    using GameObject = engine::GameObject;

    void Screen(engine::Vector2 size, float ratio = 1) { world.Singleton<engine::RenderSystem>().SetScreen(size, ratio); }
    void Layout() { engine::UICanvas::ForceUpdateCanvases(world); }

    engine::RectTransform* Element(const char* name, const Place& p, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent ? parent : &canvas->gameObject());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(p.anchorMin, p.anchorMax);
        rt->SetPivot(p.pivot);
        rt->SetAnchoredPosition(p.position);
        rt->SetSizeDelta(p.size);
        return rt;
    }
    // A fixed box at (x, y) from the canvas's top left, w by h.
    engine::RectTransform* Box(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        return Element(name, {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}}, parent);
    }

    engine::UICanvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

inline bool NearRect(const engine::Rect& a, const engine::Rect& b, float tol = 0.01f) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.width - b.width) < tol &&
           std::fabs(a.height - b.height) < tol;
}

}  // namespace ui_support
