#pragma once
// A world with the manager set, plain test windows registered under window
// keys (the popup and message windows are the real ones), two virtual
// controllers (players 0 and 1) and a mouse that points and clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/INetworkManager.h"
#include "support/TestSupport.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"
#include "ui/UIMessageWindow.h"
#include "ui/UIPopupWindow.h"

namespace game::ui_test {

inline std::vector<std::string> journal;

// Notes every routed action as "<object name> <action>".
class TestWindow : public UIBase {
public:
    void OnUINext(bool p) override { Note(p ? "next" : "previous"); }
    void OnUIVertical(bool p) override { Note(p ? "up" : "down"); }
    void OnUIHorizontal(bool p) override { Note(p ? "right" : "left"); }
    void OnUISubmit() override { Note("submit"); }
    void OnUICancel() override { Note("cancel"); }

private:
    void Note(const char* what) { journal.push_back(gameObject().name() + " " + what); }
};

// The session's answers to "single player?" and "host?".
class FakeSession : public engine::Component, public INetworkManager {
public:
    bool single = true;
    bool server = true;
    bool IsServerActive() const override { return server; }
    bool IsClientActive() const override { return true; }
    bool IsClientsReady() const override { return true; }
    bool IsSinglePlayer() const override { return single; }
    void Spawn(engine::GameObject*, int) override {}
    void ServerChangeScene(const std::string&) override {}
    void UnSpawn(engine::GameObject*) override {}
};

struct EventNotes {
    void OnShow(const UIWindowShowEvent& e) { journal.push_back("show " + e.key); }
    void OnHide(const UIWindowHideEvent& e) { journal.push_back("hide " + e.key); }
};

// The window manager with the popup replaced by a note of each question,
// so that tests answer yes or no by calling the action (or not).
class PopupProbe : public UIManager {
public:
    struct Question {
        std::string mainTerm, subTerm;
        std::function<void()> yes;
        int highlightIndex;
    };
    std::vector<Question> asked;
    void OpenPopupWindow(const std::string& mainTerm, const std::string& subTerm, std::function<void()> action,
                         int highlightIndex) override {
        asked.push_back({mainTerm, subTerm, std::move(action), highlightIndex});
    }
};

// Base first of a fixture: the probe is the window manager the fixture's world makes.
struct PopupSeam {
    PopupSeam() {
        ManagerClasses::Register("UIManager", [] { return std::make_unique<PopupProbe>(); });
    }
    ~PopupSeam() {
        ManagerClasses::Register("UIManager", [] { return std::make_unique<UIManager>(); });
    }
    PopupSeam(const PopupSeam&) = delete;
    PopupSeam& operator=(const PopupSeam&) = delete;
};

class UIWorldTest : public testing_support::WorldTest {
protected:
    // `realLayouts`: window paths that keep their layout files instead of a test window.
    explicit UIWorldTest(std::initializer_list<std::string_view> realLayouts = {}) {
        engine::BuildPaths::UseDefaultResourcePaths();
        journal.clear();
        for (const char* path : {"UI/UISettings_Mobile", "UI/UIManual", "UI/UIPauseMenu", "UI/UIGameOver"})
            if (std::find(realLayouts.begin(), realLayouts.end(), path) == realLayouts.end()) Window<TestWindow>(path);
        world.templates().Register("UI/UIEnemyRadar", [](engine::GameObject&) {});
        input = &world.Singleton<engine::InputManager>();
        pad0 = &input->AddVirtualController(engine::ControllerType::Joystick, "Pad 0");
        pad1 = &input->AddVirtualController(engine::ControllerType::Joystick, "Pad 1");
        pad0->SetDeadZone(0);
        ui = GameManager::GetManager<UIManager>();
        logic = GameManager::GetManager<LogicManager>();
        showSub = EventDispatcher::Instance().AddListener(&notes, &EventNotes::OnShow);
        hideSub = EventDispatcher::Instance().AddListener(&notes, &EventNotes::OnHide);
    }

    template <class W>
    void Window(const char* path) {
        world.templates().Register(path, [](engine::GameObject& go) {
            engine::RectTransform::Ensure(go);
            go.AddComponent<engine::UICanvas>();
            go.AddComponent<W>();
        });
    }
    engine::GameObject* Keyed(const char* key) { return ui->FindWindow(key); }
    UIBase* Base(const char* key) { return Keyed(key)->GetComponent<UIBase>(); }
    int Order(UIBase* w) { return w->GetComponent<engine::UICanvas>()->sortOrder(); }
    void SetRealTime(double t) { world.time().realtimeSinceStartup = t; }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A press of a button (a key or a pad element), then a rest past the step clock.
    void Tap(engine::Controller& c, int element) {
        c.SetButton(element, true);
        Frames(1);
        c.SetButton(element, false);
        Seconds(0.25);
    }
    // A stick pushed for one frame, then the same rest.
    void Push(engine::Controller& c, int axis, float value) {
        c.SetAxis(axis, value);
        Frames(1);
        c.SetAxis(axis, 0);
        Seconds(0.25);
    }

    // Pointer input through an event system on a 1280 by 720 screen.
    void UsePointer() {
        world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    }
    // Moves the mouse to the middle of an element, for one frame.
    void PointAt(engine::GameObject& element) {
        engine::UICanvas::ForceUpdateCanvases(world);
        const engine::Rect r = engine::RectTransform::Ensure(element).screenRect();
        input->SetMousePosition(r.center());
        Frames(1);
    }
    // One left click where the mouse is: pressed for a frame, then let go.
    void Click() {
        input->mouse().SetButton(engine::MouseElement::LeftButton, true);
        Frames(1);
        input->mouse().SetButton(engine::MouseElement::LeftButton, false);
        Frames(1);
    }

    engine::InputManager* input = nullptr;
    engine::Controller* pad0 = nullptr;
    engine::Controller* pad1 = nullptr;
    UIManager* ui = nullptr;
    LogicManager* logic = nullptr;
    EventNotes notes;
    EventDispatcher::Subscription showSub, hideSub;
};

}  // namespace game::ui_test
