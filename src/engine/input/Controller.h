#pragma once
// One input device: the keyboard, the mouse, a game controller, or a virtual
// controller driven by code. A controller has named elements (buttons and
// axes) identified by number; its state is set as events arrive and latched
// once per frame, so "went down this frame" and "went up this frame" hold for
// exactly one frame. A press let go again before the frame read it is held
// for one frame and let go in the next: a quick tap is never lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class ControllerType { Keyboard, Mouse, Joystick, Custom };
enum class ElementType { Button, Axis };

struct ControllerElement {
    int id = 0;
    std::string name;
    ElementType type = ElementType::Button;
};

// Element numbers of the standard kinds. Keyboard buttons are SDL scancodes.
namespace MouseElement {
inline constexpr int LeftButton = 0, RightButton = 1, MiddleButton = 2, Button4 = 3, Button5 = 4;
inline constexpr int X = 100, Y = 101, Wheel = 102;  // movement this frame: points (y up), wheel steps
}  // namespace MouseElement
namespace JoystickElement {
// Buttons follow SDL_GameControllerButton; axes are 100 + SDL_GameControllerAxis.
inline constexpr int A = 0, B = 1, X = 2, Y = 3, Back = 4, Guide = 5, Start = 6, LeftStick = 7, RightStick = 8,
                     LeftShoulder = 9, RightShoulder = 10, DPadUp = 11, DPadDown = 12, DPadLeft = 13, DPadRight = 14;
inline constexpr int LeftStickX = 100, LeftStickY = 101, RightStickX = 102, RightStickY = 103, LeftTrigger = 104,
                     RightTrigger = 105;  // sticks: -1..1, y up; triggers 0..1
}  // namespace JoystickElement

class Controller {
public:
    Controller(int id, ControllerType type, std::string name, std::vector<ControllerElement> elements);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The standard elements of a kind (Custom has the joystick's).
    static std::vector<ControllerElement> StandardElements(ControllerType type);

    int id() const { return id_; }  // unique for the life of the input manager, never reused
    ControllerType type() const { return type_; }
    const std::string& name() const { return name_; }
    // The first word of the name ("Xbox" for "Xbox 360 Controller").
    std::string hardwareName() const;
    bool isConnected() const { return connected_; }
    bool isVirtual() const { return virtual_; }
    const std::vector<ControllerElement>& elements() const { return elements_; }
    const ControllerElement* FindElement(int id) const;
    const ControllerElement* FindElement(std::string_view name) const;

    // --- state of the current frame -----------------------------------------
    bool GetButton(int element) const;      // held when the frame began
    bool GetButtonDown(int element) const;  // went down since the last frame
    bool GetButtonUp(int element) const;    // went up since the last frame
    bool GetButtonPrev(int element) const;  // held in the previous frame
    float GetAxis(int element) const;       // after the dead zone
    float GetAxisPrev(int element) const;
    bool GetAnyButtonDown() const;
    // Last frame in which a button went down or an axis moved (0: never).
    uint64_t lastActiveFrame() const { return lastActive_; }

    // --- driving (device events, virtual controllers, tests) -----------------
    void SetButton(int element, bool down);
    // Absolute axis value (sticks, triggers), clamped to -1..1.
    void SetAxis(int element, float value);
    // Relative movement summed until the next frame (mouse).
    void AddAxisDelta(int element, float delta);
    // Releases every button and centres every axis (focus lost, unplugged).
    void ReleaseAll();
    // Axis values below this magnitude read 0 (sticks only; mouse moves are never cut).
    void SetDeadZone(float dz) { deadZone_ = dz; }
    float deadZone() const { return deadZone_; }

    // Rumble: motor 0 low frequency, 1 high; level 0..1.
    void Vibrate(int motor, float level, float seconds);
    float vibrationLevel(int motor) const { return motor == 0 ? rumble_[0] : motor == 1 ? rumble_[1] : 0; }

    // Called by the input manager once per frame.
    void Latch(uint64_t frame, float unscaledTime);

private:
    friend class InputManager;
    struct Button {
        bool raw = false, held = false, prev = false, down = false, up = false, pendingDown = false, pendingUp = false;
    };
    struct Axis {
        float raw = 0, value = 0, prev = 0;
        bool relative = false;
    };

    int id_;
    ControllerType type_;
    std::string name_;
    std::vector<ControllerElement> elements_;
    std::unordered_map<int, Button> buttons_;
    std::unordered_map<int, Axis> axes_;
    float deadZone_ = 0;
    bool connected_ = true;
    bool virtual_ = false;
    bool anyDown_ = false;
    uint64_t lastActive_ = 0;
    float rumble_[2] = {0, 0};
    float rumbleUntil_ = 0;
    float now_ = 0;
    void* device_ = nullptr;  // SDL_GameController*, when it is a real one
    std::string guid_;
};

}  // namespace engine
