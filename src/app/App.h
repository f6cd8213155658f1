#pragma once
// The game binary's frame loop: a window (or headless), the world, quitting.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = -1;                 // -1: until closed (headless demo: 600); 0: unbounded
    std::optional<uint64_t> seed;
    std::string dataDir;             // empty: the user's data folder
    std::string screenshot;          // write the last frame drawn to this PNG file
    std::string scene;               // open this scene instead of the first one
    std::string window;              // open the window preview with this window open
    bool host = false;               // host a two-player session
    std::string join;                // join the session at this address
    std::optional<uint16_t> port;    // the port to host on (0: any free one) or to join
};

// The user's data folder: $XDG_DATA_HOME/halbrook, else ~/.local/share/halbrook.
std::string DefaultDataDir();

int RunApp(const AppOptions& opts);

// Menus take input from the first scene on: once the next scene has loaded,
// makes one "UI/EventSystem" kept across scene loads, unless the world has
// an event system by then (the start-up scene makes the lasting one).
void MakeEventSystemWithFirstScene(engine::World& world);

}  // namespace app
