// Cost of the UI layer on a 1280 by 720 screen.
//
// Window600Layout lays out a window of 600 elements from scratch (a list of
// 100 rows in a vertical layout, each row a panel with an icon, a name, a
// value and a bar of two images: six elements), as a window does when it is
// shown or the screen changes size; Window600Prepare adds what the renderer
// does before touching a pixel (the canvas's graphics in order, their
// triangles and batches). TwoHudsFrame is a frame of two HUD-like canvases
// whose 50 values (25 counters and 25 bars each) change every frame: the
// layout pass and the preparation of the drawing. HitTest600 finds the
// top-most graphic under the pointer over the 600-element window.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Look.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

using namespace engine;

// An element below `parent`, placed from its upper left corner.
RectTransform& Element(World& w, GameObject* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = w.CreateGameObject(name, parent);
    RectTransform& rt = RectTransform::Ensure(*go);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({at.x, -at.y});
    rt.SetSizeDelta(size);
    return rt;
}

UIImage* Image(World& w, GameObject* parent, const char* name, Vector2 at, Vector2 size, Color c) {
    auto* img = Element(w, parent, name, at, size).gameObject().AddComponent<UIImage>();
    img->SetLook("ui/toolkit/block");
    img->SetColor(c);
    return img;
}

UIText* Text(World& w, GameObject* parent, const char* name, Vector2 at, Vector2 size, std::string text) {
    auto* t = Element(w, parent, name, at, size).gameObject().AddComponent<UIText>();
    t->SetText(std::move(text));
    t->SetFontSize(16);
    return t;
}

GameObject* ScreenCanvas(World& w, const char* name, int order) {
    GameObject* go = w.CreateGameObject(name);
    RectTransform::Ensure(*go);
    go->AddComponent<UICanvas>()->SetSortOrder(order);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    return go;
}

// A scene with a camera, drawn into a 1280 by 720 image.
struct Screen {
    Screen() : scope(w) {
        BuildPaths::UseDefaultResourcePaths();
        target = RenderTarget::OpenOffscreen({1280, 720});
        w.CreateGameObject("cam")->AddComponent<Camera>()->orthographicSize = 5;
    }
    World w{1};
    WorldScope scope;
    std::unique_ptr<RenderTarget> target;
};

// The 600-element window: 100 rows of six elements in a scrolling list.
struct Window600 : Screen {
    Window600() {
        GameObject* canvas = ScreenCanvas(w, "Canvas", 0);
        RectTransform& list = Element(w, canvas, "List", {40, 40}, {600, 100 * 44});
        auto* column = list.gameObject().AddComponent<VerticalLayoutGroup>();
        column->spacing = 4;
        column->childForceExpandHeight = false;
        root = &list;
        for (int i = 0; i < 100; ++i) {
            UIImage* row = Image(w, &list.gameObject(), "Row", {}, {600, 40}, Color{0.16f, 0.2f, 0.26f, 1});
            GameObject* r = &row->gameObject();
            Image(w, r, "Icon", {4, 4}, {32, 32}, Color{0.9f, 0.7f, 0.3f, 1});
            texts.push_back(Text(w, r, "Name", {44, 10}, {240, 20}, "Item " + std::to_string(i)));
            texts.push_back(Text(w, r, "Value", {300, 10}, {80, 20}, std::to_string(i * 7)));
            Image(w, r, "Track", {400, 14}, {180, 12}, Color{0.1f, 0.1f, 0.12f, 1});
            bars.push_back(Image(w, r, "Fill", {400, 14}, {180, 12}, Color{0.3f, 0.8f, 0.4f, 1}));
            bars.back()->SetType(UIImage::ImageType::Filled);
            bars.back()->SetFillAmount(float(i % 10) / 10);
        }
        UICanvas::ForceUpdateCanvases(w);
    }
    RectTransform* root = nullptr;
    std::vector<UIText*> texts;
    std::vector<UIImage*> bars;
};

void BM_Window600Layout(benchmark::State& state) {
    Window600 win;
    float width = 600;
    for (auto _ : state) {
        width = width == 600 ? 610 : 600;  // every row's rectangle changes
        win.root->SetSizeDelta({width, win.root->sizeDelta().y});
        UICanvas::ForceUpdateCanvases(win.w);
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_Window600Layout)->Unit(benchmark::kMicrosecond);

void BM_Window600Prepare(benchmark::State& state) {
    Window600 win;
    RenderSystem& rs = win.w.Singleton<RenderSystem>();
    Canvas& canvas = win.target->canvas();
    win.target->Draw(win.w);
    float width = 600;
    for (auto _ : state) {
        width = width == 600 ? 610 : 600;
        win.root->SetSizeDelta({width, win.root->sizeDelta().y});
        UICanvas::ForceUpdateCanvases(win.w);
        rs.Prepare(&canvas);
        canvas.Discard();
    }
    state.counters["triangles"] = double(canvas.stats().triangles);
    state.counters["batches"] = double(canvas.stats().batches);
}
BENCHMARK(BM_Window600Prepare)->Unit(benchmark::kMillisecond);

// Two HUDs (one per local player), each 25 counters and 25 bars whose
// values change every frame.
void BM_TwoHudsFrame(benchmark::State& state) {
    Screen s;
    std::vector<UIText*> counters;
    std::vector<UIImage*> bars;
    for (int hud = 0; hud < 2; ++hud) {
        GameObject* canvas = ScreenCanvas(s.w, hud ? "HUD2" : "HUD1", hud);
        RectTransform& panel = Element(s.w, canvas, "Panel", {hud ? 660.0f : 20.0f, 20}, {600, 680});
        for (int i = 0; i < 25; ++i) {
            float y = float(i) * 26;
            counters.push_back(Text(s.w, &panel.gameObject(), "Count", {0, y}, {120, 22}, "0"));
            Image(s.w, &panel.gameObject(), "Track", {140, y + 4}, {300, 14}, Color{0.1f, 0.1f, 0.12f, 1});
            bars.push_back(Image(s.w, &panel.gameObject(), "Bar", {140, y + 4}, {300, 14}, Color{0.8f, 0.2f, 0.2f, 1}));
            bars.back()->SetType(UIImage::ImageType::Filled);
        }
    }
    RenderSystem& rs = s.w.Singleton<RenderSystem>();
    Canvas& canvas = s.target->canvas();
    s.target->Draw(s.w);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < counters.size(); ++i) counters[i]->SetText(std::to_string(frame * 3 + int(i)));
        for (size_t i = 0; i < bars.size(); ++i) bars[i]->SetFillAmount(float((frame + int(i)) % 100) / 100);
        UICanvas::ForceUpdateCanvases(s.w);
        rs.Prepare(&canvas);
        canvas.Discard();
    }
    state.counters["triangles"] = double(canvas.stats().triangles);
}
BENCHMARK(BM_TwoHudsFrame)->Unit(benchmark::kMicrosecond);

// The pointer over the 600-element window: a point on a row, one just
// beside the list and one far from it, in turn (each walks every graphic).
void BM_HitTest600(benchmark::State& state) {
    Window600 win;
    win.target->Draw(win.w);
    const Vector2 points[] = {{300, 400}, {645, 400}, {1000, 300}};
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        UIGraphic* g = EventSystem::RaycastTop(win.w, points[i++ % 3]);
        hits += g != nullptr;
        benchmark::DoNotOptimize(g);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_HitTest600)->Unit(benchmark::kMicrosecond);

}  // namespace
