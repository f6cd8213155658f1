#pragma once
// A world with input, one event system and a screen-space canvas of
// 1280 × 720 points at scale 1, where elements are placed by their screen
// rectangle (x, y from the top left, y down).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "support/TestSupport.h"

namespace ui_test {

class UIInputTest : public testing_support::WorldTest {
public:
    UIInputTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        input = &world.Singleton<engine::InputManager>();
        events = world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        canvasObject = MakeCanvas("Canvas", 0);
    }

    engine::GameObject* MakeCanvas(const char* name, int sortOrder) {
        engine::GameObject* go = world.CreateGameObject(name);
        auto* c = go->AddComponent<engine::UICanvas>();
        c->SetSortOrder(sortOrder);
        return go;
    }

    // An element covering the screen rectangle (x, y, w, h) relative to the
    // screen (its parent's top left when nested), with an image that takes hits.
    engine::GameObject* Element(const char* name, engine::Rect r, engine::GameObject* parent = nullptr,
                                bool image = true) {
        engine::GameObject* go = world.CreateGameObject(name, parent ? parent : canvasObject);
        engine::RectTransform& rt = engine::RectTransform::Ensure(*go);
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot({0, 1});
        rt.SetAnchoredPosition({r.x, -r.y});
        rt.SetSizeDelta({r.width, r.height});
        if (image) go->AddComponent<engine::UIImage>();
        return go;
    }

    // Lays the canvases out, as the frame does before drawing.
    void Layout() { engine::UICanvas::ForceUpdateCanvases(world); }

    void MoveMouse(float x, float y) { input->SetMousePosition({x, y}); }
    void Left(bool down) { input->mouse().SetButton(engine::MouseElement::LeftButton, down); }
    // One frame with the mouse at (x, y).
    void At(float x, float y, int frames = 1) {
        MoveMouse(x, y);
        Frames(frames);
    }
    void Click(float x, float y) {
        MoveMouse(x, y);
        Left(true);
        Frames(1);
        Left(false);
        Frames(1);
    }

    engine::InputManager* input = nullptr;
    engine::EventSystem* events = nullptr;
    engine::GameObject* canvasObject = nullptr;
};

}  // namespace ui_test
