#pragma once
// The automatic player at the keyboard and the mouse: it decides on a pad of
// its own, which no input player reads, and this turns the pad's state into
// what a person's hands would do, as SDL events (keys down and up, mouse
// motion and buttons) pushed into SDL's event queue, which the frame loop
// reads as it reads a window's. The game sees exactly what a keyboard and a
// mouse give.
//
// Pad to keys, following the bindings in content/input/: the left stick is
// W A S D (in menus too, where those keys step), the right shoulder and the
// right trigger the left mouse button, the left trigger the right mouse
// button, A Space (dodge, and submit in menus), the left shoulder Left
// Shift, X E, Y Q, B R and Backspace (reload, and cancel in menus), Back Tab,
// Start Escape. While the right stick is pushed the cursor goes to the point
// aimed at (on the screen through the main camera).

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Controller;
}

namespace autoplay {

class KeyboardMouse {
public:
    // Starts SDL's event queue when nothing has (headless).
    KeyboardMouse();
    ~KeyboardMouse();
    KeyboardMouse(const KeyboardMouse&) = delete;
    KeyboardMouse& operator=(const KeyboardMouse&) = delete;

    // Once a frame, after the pad was set: pushes the events that take the
    // keyboard and the mouse from their last state to the pad's.
    // `aimAt` is the world point the right stick aims at, when there is one.
    void Follow(engine::Controller& pad, std::optional<engine::Vector3> aimAt);
    // Lets go of every key and button held.
    void ReleaseAll();
    // Types `text` as one text event, as a keyboard's layout gives a
    // character typed (the focused text field takes it).
    void Type(std::string_view text);

    // The events pushed so far (a test reads them back).
    int pushed() const { return pushed_; }

private:
    struct Key {
        SDL_Scancode code;
        bool down = false;
    };
    void SetKey(Key& key, bool down);
    void SetButton(Uint8 button, bool& held, bool down);
    void MoveTo(engine::Vector2 screen);

    bool started_ = false;  // the event queue was started here
    uint64_t frame_ = 0;
    std::vector<Key> keys_;
    bool left_ = false, right_ = false;
    std::optional<engine::Vector2> cursor_;
    int pushed_ = 0;
};

}  // namespace autoplay
