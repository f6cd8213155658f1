// "EngineTestScene": a small scene that shows the engine layers at work. The
// app opens it while the game registers no "Splash" scene; the screenshot
// test checks its shapes by colour at known places, so keep those in step
// with tests/app/screenshot_test.cpp.

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

engine::GameObject* Spawn(engine::World& w, const char* name, const char* look, engine::Vector3 pos,
                          const char* layer = "Default", int order = 0) {
    engine::GameObject* go = w.CreateGameObject(name);
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<engine::LookRenderer>(look);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return go;
}

void Build(engine::World& w, const engine::Scene&) {
    engine::GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;

    Spawn(w, "Floor", "test/floor", {0, 0}, "Floor");
    Spawn(w, "Ball", "test/ball", {-4, 1.5f});
    Spawn(w, "Crate", "test/crate", {4, 1.5f});
    Spawn(w, "Gem", "test/gem", {0, 2});
    Spawn(w, "Hero", "test/hero", {0, -1.5f}, "Default", 10);
    Spawn(w, "Aim", "test/aim", {1.5f, -1.5f}, "Top");

    engine::GameObject* title = w.CreateGameObject("Title");
    title->transform().SetPosition({24, 20});
    engine::TextStyle st;
    st.size = 28;
    st.align = engine::TextAlign::Left;
    st.pivot = {0, 0};
    auto* text = title->AddComponent<engine::TextRenderer>("Halbrook engine test", st);
    text->SetSpace(engine::RenderSpace::Screen);
    text->SetSortingLayerName("UI");
}

engine::SceneRegistration reg("EngineTestScene", Build);

}  // namespace
}  // namespace app
