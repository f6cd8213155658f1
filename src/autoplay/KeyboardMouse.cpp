/*
 * Compares the pad's state with the keys, buttons and cursor position last sent, and pushes an SDL
 * event for each difference. Follow latches the pad, works out the wanted keys, moves the cursor,
 * then settles keys and mouse buttons; ReleaseAll uses the same setters to bring everything up.
 * Because the setters remember what is held, a button kept down on the pad gives one event and no
 * repeats. Type stands apart: it sends text without touching any key state.
 */
#include "autoplay/KeyboardMouse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/Controller.h"
#include "engine/render/Camera.h"

namespace autoplay {

namespace Pad = engine::JoystickElement;

namespace {

// A stick pushed this far along an axis holds that axis's key: eight ways.
constexpr float kKeyFrom = 0.38f;  // about sin 22.5°
constexpr float kHalf = 0.5f;      // a trigger or an aiming stick counts from here

// The keys, in the order KeyboardMouse::Follow decides them.
constexpr SDL_Scancode kKeys[] = {SDL_SCANCODE_W,      SDL_SCANCODE_S,         SDL_SCANCODE_A, SDL_SCANCODE_D,
                                  SDL_SCANCODE_SPACE,  SDL_SCANCODE_LSHIFT,    SDL_SCANCODE_E, SDL_SCANCODE_Q,
                                  SDL_SCANCODE_R,      SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB,
                                  SDL_SCANCODE_ESCAPE};

}  // namespace

// Fills the keys before the early returns, since Follow indexes them even when the queue was
// running already or failed to start. Only a successful start here sets started_, so the
// destructor leaves a queue begun elsewhere running.
KeyboardMouse::KeyboardMouse() {
    for (SDL_Scancode k : kKeys) keys_.push_back({k});
    if (SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("autoplay: can't start SDL's event queue for the keyboard and mouse: {}", SDL_GetError());
        return;
    }
    started_ = true;
}

KeyboardMouse::~KeyboardMouse() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void KeyboardMouse::Follow(engine::Controller& pad, std::optional<engine::Vector3> aimAt) {
    // The pad is no input player's: latched here, it reads what was set on it.
    pad.Latch(++frame_, 0);
    const float x = pad.GetAxis(Pad::LeftStickX), y = pad.GetAxis(Pad::LeftStickY);
    // Each entry answers for the key at the same place in kKeys, so both lists must change
    // together; the assertion below checks their lengths, not their order. A stick at (0.7, 0.7)
    // holds W and D, one at (0.98, 0.2) holds D alone. B stands twice because it drives both R and
    // Backspace.
    const bool want[] = {y > kKeyFrom,
                         y < -kKeyFrom,
                         x < -kKeyFrom,
                         x > kKeyFrom,
                         pad.GetButton(Pad::A),
                         pad.GetButton(Pad::LeftShoulder),
                         pad.GetButton(Pad::X),
                         pad.GetButton(Pad::Y),
                         pad.GetButton(Pad::B),
                         pad.GetButton(Pad::B),
                         pad.GetButton(Pad::Back),
                         pad.GetButton(Pad::Start)};
    static_assert(std::size(want) == std::size(kKeys));

    // The cursor first, so that a click lands where it aims.
    const engine::Vector2 stick{pad.GetAxis(Pad::RightStickX), pad.GetAxis(Pad::RightStickY)};
    // Without a point to aim at, a pushed stick or a main camera, the cursor stays where it was.
    if (aimAt && stick.magnitude() > kHalf)
        if (engine::Camera* cam = engine::Camera::main()) MoveTo(cam->WorldToScreenPoint(*aimAt));
    for (size_t i = 0; i < keys_.size(); ++i) SetKey(keys_[i], want[i]);
    SetButton(SDL_BUTTON_LEFT, left_, pad.GetButton(Pad::RightShoulder) || pad.GetAxis(Pad::RightTrigger) > kHalf);
    SetButton(SDL_BUTTON_RIGHT, right_, pad.GetAxis(Pad::LeftTrigger) > kHalf);
}

void KeyboardMouse::ReleaseAll() {
    for (Key& k : keys_) SetKey(k, false);
    SetButton(SDL_BUTTON_LEFT, left_, false);
    SetButton(SDL_BUTTON_RIGHT, right_, false);
}

namespace {

// SDL returns 0 for an event that a filter dropped and a negative number on failure, so only
// failures count as refused. The first one is logged and later ones stay quiet, as this can run
// many times a frame.
bool Push(SDL_Event& e) {
    if (SDL_PushEvent(&e) >= 0) return true;
    static bool told = false;
    if (!told) engine::Log::Error("autoplay: SDL refused an input event: {}", SDL_GetError());
    told = true;
    return false;
}

}  // namespace

void KeyboardMouse::SetKey(Key& key, bool down) {
    if (key.down == down) return;
    key.down = down;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key.code;
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(key.code);
    // The current layout's key code is preferred; the code made from the scancode stays as a
    // fallback for when SDL knows none.
    if (SDL_Keycode sym = SDL_GetKeyFromScancode(key.code); sym != SDLK_UNKNOWN) e.key.keysym.sym = sym;
    pushed_ += Push(e);
}

// `held` is the caller's left_ or right_, updated here so that the next call sees the new state.
// The click carries the last cursor position, or 0, 0 before the first move.
void KeyboardMouse::SetButton(Uint8 button, bool& held, bool down) {
    if (held == down) return;
    held = down;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    const engine::Vector2 at = cursor_.value_or(engine::Vector2{});
    e.button.x = int(std::lround(at.x));
    e.button.y = int(std::lround(at.y));
    pushed_ += Push(e);
}

void KeyboardMouse::Type(std::string_view text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Keeps a byte of the event's fixed buffer for the terminator; longer text is cut.
    const size_t n = std::min(text.size(), sizeof e.text.text - 1);
    std::memcpy(e.text.text, text.data(), n);
    pushed_ += Push(e);
}

void KeyboardMouse::MoveTo(engine::Vector2 screen) {
    // Rounding infinity or NaN to an integer has no defined result, so such a point is dropped.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
    const int nx = int(std::lround(screen.x)), ny = int(std::lround(screen.y));
    // The first move has no earlier position and reports a relative motion of 0.
    const int ox = cursor_ ? int(std::lround(cursor_->x)) : nx, oy = cursor_ ? int(std::lround(cursor_->y)) : ny;
    if (cursor_ && nx == ox && ny == oy) return;
    // The rounded position is kept, so relative motions add up to the absolute one: from 100 to
    // 103.6 the cursor goes to 104 with xrel 4, and the next motion counts from 104.
    cursor_ = engine::Vector2{float(nx), float(ny)};
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = nx;
    e.motion.y = ny;
    e.motion.xrel = nx - ox;
    e.motion.yrel = ny - oy;
    // Follow moves the cursor before it changes the buttons, so this holds the buttons as they
    // were before this frame's clicks.
    e.motion.state = (left_ ? SDL_BUTTON_LMASK : 0) | (right_ ? SDL_BUTTON_RMASK : 0);
    pushed_ += Push(e);
}

}  // namespace autoplay
