#include "app/App.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"

namespace app {
namespace {

std::atomic<bool> g_stopRequested{false};

void OnSignal(int) { g_stopRequested = true; }

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (drv && *drv);
}

constexpr int kHeadlessDemoFrames = 600;
constexpr double kHeadlessDelta = 1.0 / 60.0;

// The first scene the game opens, once its subsystems register it.
constexpr const char* kFirstScene = "Splash";

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            engine::Log::Warning("No window: {}", SDL_GetError());
            return false;
        }
        window = SDL_CreateWindow("Halbrook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            engine::Log::Warning("No window: {}", SDL_GetError());
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            engine::Log::Warning("No renderer: {}", SDL_GetError());
            return false;
        }
        return true;
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

}  // namespace

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/halbrook";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/halbrook";
    return "halbrook-data";
}

int RunApp(const AppOptions& opts) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::BuildPaths::UseDefaultResourcePaths();

    std::string dataDir = opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("Can't use the data folder {}: {}", dataDir, ec.message());
        return 1;
    }

    uint64_t seed = opts.seed ? *opts.seed : (uint64_t(std::random_device{}()) << 32 | std::random_device{}());
    engine::World world(seed, "game");
    world.SetDataPath(dataDir);
    engine::Log::Info("Halbrook: seed {}, data folder {}", seed, dataDir);

    bool headless = opts.headless;
    if (!headless && !HasDisplay()) {
        engine::Log::Info("No display found: running headless");
        headless = true;
    }
    std::unique_ptr<Window> window;
    if (!headless) {
        window = std::make_unique<Window>();
        if (!window->Open()) {
            engine::Log::Info("Running headless instead");
            window.reset();
            headless = true;
        }
    }

    if (world.scenes().Exists(kFirstScene)) world.scenes().LoadScene(kFirstScene);
    {
        // The first request builds the manager set; its host object ticks
        // the managers every frame from then on.
        engine::WorldScope scope(world);
        game::GameManager::Managers();
    }

    int limit = opts.frames;
    if (limit < 0) limit = headless ? kHeadlessDemoFrames : 0;
    if (headless) engine::Log::Info("Headless: {} frames", limit == 0 ? std::string("unbounded") : std::to_string(limit));

    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    bool minimized = false;
    for (int frame = 0; (limit == 0 || frame < limit) && !g_stopRequested; ++frame) {
        double dt = kHeadlessDelta;
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) g_stopRequested = true;
                if (e.type == SDL_WINDOWEVENT) {
                    bool nowMin = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    bool restored = e.window.event == SDL_WINDOWEVENT_RESTORED;
                    if (nowMin && !minimized) world.NotifyApplicationPause(true);
                    if (restored && minimized) world.NotifyApplicationPause(false);
                    if (nowMin) minimized = true;
                    if (restored) minimized = false;
                }
            }
            uint64_t now = SDL_GetPerformanceCounter();
            dt = double(now - last) / freq;
            last = now;
        }
        world.Step(dt);
        if (window) {
            SDL_SetRenderDrawColor(window->renderer, 24, 26, 33, 255);
            SDL_RenderClear(window->renderer);
            SDL_RenderPresent(window->renderer);
        }
    }
    world.NotifyApplicationQuit();
    engine::Log::Info("Halbrook: bye");
    return 0;
}

}  // namespace app
