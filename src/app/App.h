#pragma once
// The game binary's frame loop: a window (or headless), the world, quitting.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

// Plays the game in the player's place (the automatic player), made by the
// binary once the world exists.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before each frame's world step, outside any world scope.
    virtual void BeforeFrame() = 0;
    // After each frame: true ends the loop.
    virtual bool Done() = 0;
    // Once the loop has ended (done, stopped or out of frames): the exit code.
    virtual int Finish() = 0;
};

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
    // A networked game's headless frames are paced, as the other peer plays
    // in real time; two automatic players keep step at this many times that.
    int pacedSpeed = 1;
    // Paced from the start as a networked game, though the session comes
    // later (an automatic player on its way to the lobby).
    bool paced = false;
    int localPlayers = 1;            // players on this machine in a run from "RunStart"
    // Makes the driver that plays instead of a person; headless frames are
    // then not paced and not limited unless --frames says.
    std::function<std::unique_ptr<FrameDriver>(engine::World&, uint64_t seed)> driver;
};

// The user's data folder: $XDG_DATA_HOME/halbrook, else ~/.local/share/halbrook.
std::string DefaultDataDir();

int RunApp(const AppOptions& opts);

// Menus take input from the first scene on: once the next scene has loaded,
// makes one "UI/EventSystem" kept across scene loads, unless the world has
// an event system by then (the start-up scene makes the lasting one).
void MakeEventSystemWithFirstScene(engine::World& world);

}  // namespace app
