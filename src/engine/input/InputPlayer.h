#pragma once
// Input players: who reads which controllers through which control maps.
// The game numbers its players from 0; the system player holds every
// controller that no numbered player has claimed. A player reads named
// actions ("Attack") and axes ("Horizontal") from the controllers it holds,
// through its enabled control maps of each controller's kind.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Controller.h"

namespace engine {

class InputManager;

enum class InputActionType { Button, Axis };

struct InputAction {
    int id = 0;
    std::string name;
    InputActionType type = InputActionType::Button;
};

// Which half of an axis element counts.
enum class AxisRange { Full, Positive, Negative };

// One binding of a control map: an element of the controller feeds an action.
struct ActionElementMap {
    int actionId = 0;
    int elementId = 0;
    std::string elementName;
    ElementType elementType = ElementType::Button;
    AxisRange axisRange = AxisRange::Full;  // axis element
    float pole = 1;                         // button element on an axis action: +1 or -1
    bool invert = false;                    // axis element: reversed
};

struct ControlMap {
    int categoryId = 0;
    std::string categoryName;
    ControllerType controllerType = ControllerType::Keyboard;
    bool enabled = true;
    std::vector<ActionElementMap> elements;
};

class InputPlayer {
public:
    InputPlayer(InputManager& manager, int id, std::string name, bool isSystem);
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    bool isSystem() const { return system_; }

    // --- actions (unknown names read as nothing) -----------------------------
    bool GetButton(std::string_view action) const;
    bool GetButtonDown(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;
    // -1..1; several bindings: the one pushed furthest wins.
    float GetAxis(std::string_view action) const;
    float GetAxisPrev(std::string_view action) const;
    Vector2 GetAxis2D(std::string_view horizontal, std::string_view vertical) const {
        return {GetAxis(horizontal), GetAxis(vertical)};
    }
    Vector2 GetAxis2DPrev(std::string_view horizontal, std::string_view vertical) const {
        return {GetAxisPrev(horizontal), GetAxisPrev(vertical)};
    }
    // Any button of any controller it holds went down this frame (maps aside).
    bool GetAnyButtonDown() const;
    // The controller whose binding made the action go down this frame, or nullptr.
    Controller* GetButtonDownSource(std::string_view action) const;

    // --- controllers ---------------------------------------------------------
    const std::vector<Controller*>& controllers() const { return controllers_; }
    bool HasController(const Controller& c) const;
    // With removeFromOtherPlayers, every other player loses it first. Giving a
    // controller to the system player always takes it from everyone else.
    void AddController(Controller& c, bool removeFromOtherPlayers);
    // A controller that no numbered player holds any more goes to the system player.
    void RemoveController(Controller& c);
    void ClearControllers();
    // The controller it holds that was used last; nullptr before any use.
    Controller* lastActiveController() const;

    // --- control maps --------------------------------------------------------
    std::vector<ControlMap>& maps() { return maps_; }
    const std::vector<ControlMap>& maps() const { return maps_; }
    // The first map of that category for that kind of controller.
    ControlMap* GetMap(std::string_view category, ControllerType type);
    void SetMapsEnabled(bool on, std::string_view category, ControllerType type);
    void SetMapsEnabled(bool on, ControllerType type);
    void SetMapsEnabled(bool on, int categoryId, ControllerType type);

private:
    friend class InputManager;
    struct ActionRead {
        bool held = false, heldPrev = false, down = false, up = false;
        float value = 0, valuePrev = 0;
        Controller* downSource = nullptr;
    };
    ActionRead Read(std::string_view action) const;
    void Detach(Controller& c) { std::erase(controllers_, &c); }

    InputManager& manager_;
    int id_;
    std::string name_;
    bool system_;
    std::vector<Controller*> controllers_;
    std::vector<ControlMap> maps_;
};

}  // namespace engine
