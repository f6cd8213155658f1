/*
 * Keeps the buttons and axes of one input device and turns events into a steady picture for each
 * frame. SetButton, SetAxis and AddAxisDelta write only raw and pending values; Latch moves these
 * into the values the getters read. Input therefore has to arrive before Latch to count for that
 * frame, and Latch should run once per frame, since each call shifts current values to previous
 * and uses up the pending edges.
 */
#include "engine/input/Controller.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Creates one entry per element. Getters and setters only look entries up, so an unknown id reads
// as false or 0 and writes to it are dropped.
Controller::Controller(int id, ControllerType type, std::string name, std::vector<ControllerElement> elements)
    : id_(id), type_(type), name_(std::move(name)), elements_(std::move(elements)) {
    for (const ControllerElement& e : elements_) {
        if (e.type == ElementType::Button) buttons_[e.id];
        else axes_[e.id].relative = type_ == ControllerType::Mouse;
    }
}

std::vector<ControllerElement> Controller::StandardElements(ControllerType type) {
    std::vector<ControllerElement> out;
    switch (type) {
    case ControllerType::Keyboard:
        // Starts at 1 because scancode 0 is SDL's unknown key; codes without a name are left out.
        for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
            const char* n = SDL_GetScancodeName(SDL_Scancode(sc));
            if (n && *n) out.push_back({sc, n, ElementType::Button});
        }
        break;
    case ControllerType::Mouse:
        out = {{MouseElement::LeftButton, "Left Button", ElementType::Button},
               {MouseElement::RightButton, "Right Button", ElementType::Button},
               {MouseElement::MiddleButton, "Middle Button", ElementType::Button},
               {MouseElement::Button4, "Button 4", ElementType::Button},
               {MouseElement::Button5, "Button 5", ElementType::Button},
               {MouseElement::X, "Mouse X", ElementType::Axis},
               {MouseElement::Y, "Mouse Y", ElementType::Axis},
               {MouseElement::Wheel, "Mouse Wheel", ElementType::Axis}};
        break;
    case ControllerType::Joystick:
    case ControllerType::Custom: {
        const char* buttons[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "Left Stick", "Right Stick",
                                 "Left Shoulder", "Right Shoulder", "D-Pad Up", "D-Pad Down", "D-Pad Left",
                                 "D-Pad Right"};
        for (int i = 0; i < int(std::size(buttons)); ++i) out.push_back({i, buttons[i], ElementType::Button});
        const char* axes[] = {"Left Stick X", "Left Stick Y", "Right Stick X", "Right Stick Y", "Left Trigger",
                              "Right Trigger"};
        // Axis ids start at 100 to stay clear of the button ids 0 to 14, so Left Trigger is 104.
        // Both lists follow the order of SDL's game controller enums.
        for (int i = 0; i < int(std::size(axes)); ++i) out.push_back({100 + i, axes[i], ElementType::Axis});
        break;
    }
    }
    return out;
}

// The name up to its first space: "Pad One" gives "Pad".
std::string Controller::hardwareName() const {
    size_t sp = name_.find(' ');
    return sp == std::string::npos ? name_ : name_.substr(0, sp);
}

const ControllerElement* Controller::FindElement(int id) const {
    for (const auto& e : elements_)
        if (e.id == id) return &e;
    return nullptr;
}

const ControllerElement* Controller::FindElement(std::string_view name) const {
    for (const auto& e : elements_)
        if (e.name == name) return &e;
    return nullptr;
}

bool Controller::GetButton(int e) const {
    auto it = buttons_.find(e);
    return it != buttons_.end() && it->second.held;
}
bool Controller::GetButtonDown(int e) const {
    auto it = buttons_.find(e);
    return it != buttons_.end() && it->second.down;
}
bool Controller::GetButtonUp(int e) const {
    auto it = buttons_.find(e);
    return it != buttons_.end() && it->second.up;
}
bool Controller::GetButtonPrev(int e) const {
    auto it = buttons_.find(e);
    return it != buttons_.end() && it->second.prev;
}
float Controller::GetAxis(int e) const {
    auto it = axes_.find(e);
    return it == axes_.end() ? 0.0f : it->second.value;
}
float Controller::GetAxisPrev(int e) const {
    auto it = axes_.find(e);
    return it == axes_.end() ? 0.0f : it->second.prev;
}
bool Controller::GetAnyButtonDown() const { return anyDown_; }

void Controller::SetButton(int e, bool down) {
    auto it = buttons_.find(e);
    if (it == buttons_.end() || !connected_) return;
    Button& b = it->second;
    // Repeated reports of the same state, such as key repeat, make no new edge.
    if (down == b.raw) return;
    b.raw = down;
    (down ? b.pendingDown : b.pendingUp) = true;
}

void Controller::SetAxis(int e, float v) {
    auto it = axes_.find(e);
    if (it == axes_.end() || !connected_ || !std::isfinite(v)) return;
    it->second.raw = std::clamp(v, -1.0f, 1.0f);
}

// Adds up until the next Latch, unclamped, unlike SetAxis: deltas of 3 and -1 in one frame read as
// 2.
void Controller::AddAxisDelta(int e, float d) {
    auto it = axes_.find(e);
    if (it == axes_.end() || !connected_ || !std::isfinite(d)) return;
    it->second.raw += d;
}

// Works without a connection too, and the releases still show as button-up edges at the next
// Latch.
void Controller::ReleaseAll() {
    for (auto& [id, b] : buttons_)
        if (b.raw) {
            b.raw = false;
            b.pendingUp = true;
        }
    for (auto& [id, a] : axes_) a.raw = 0;
}

void Controller::Vibrate(int motor, float level, float seconds) {
    if (motor < 0 || motor > 1 || !connected_) return;
    level = std::clamp(level, 0.0f, 1.0f);
    rumble_[motor] = level;
    rumbleUntil_ = now_ + std::max(seconds, 0.0f);
    if (device_) {
        // Both levels are sent each time, so setting one motor keeps the other's level. A level of
        // 0.5 becomes 32767.
        auto low = Uint16(rumble_[0] * 0xFFFF), high = Uint16(rumble_[1] * 0xFFFF);
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(device_), low, high, Uint32(seconds * 1000.0f));
    }
}

void Controller::Latch(uint64_t frame, float unscaledTime) {
    now_ = unscaledTime;
    // An end time of 0 means no rumble is running.
    if (rumbleUntil_ > 0 && now_ >= rumbleUntil_) {
        rumble_[0] = rumble_[1] = 0;
        rumbleUntil_ = 0;
    }
    anyDown_ = false;
    bool active = false;
    for (auto& [id, b] : buttons_) {
        // A tap shorter than a frame (down and up again before this latch)
        // reads as held for this frame and is let go in the next, so what
        // reads the held state (a key on an axis) sees it too.
        const bool tap = b.pendingDown && b.pendingUp && !b.raw && !b.held;
        b.prev = b.held;
        b.down = b.pendingDown;
        // For a tap, the up edge is held back: this latch gives down and held, the next gives up
        // and not held. A held button released and pressed again within a frame is no tap and
        // shows both edges at once.
        b.up = b.pendingUp && !tap;
        b.held = b.raw || tap;
        b.pendingDown = false;
        b.pendingUp = tap;
        if (b.down) anyDown_ = true;
    }
    for (auto& [id, a] : axes_) {
        a.prev = a.value;
        if (a.relative) {
            a.value = a.raw;
            // A movement counts for one frame only; without the reset the mouse would seem to keep
            // moving.
            a.raw = 0;
            if (a.value != 0) active = true;
        } else {
            // Values past the dead zone are not rescaled: with a zone of 0.2, 0.19 reads 0 and
            // 0.21 stays 0.21.
            a.value = std::fabs(a.raw) < deadZone_ ? 0.0f : a.raw;
            // Activity takes a clear push, so slight stick drift does not mark the device as last
            // used.
            if (std::fabs(a.value) > 0.25f) active = true;
        }
    }
    if (active || anyDown_) lastActive_ = frame;
}

}  // namespace engine
