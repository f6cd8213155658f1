#include "app/App.h"
#include "app/RunStart.h"
#include "app/UIPreviewScene.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/BuildPaths.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/EventSystem.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"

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

// The first scene the game opens: it settles the language and leads on
// through the splash (which builds the manager set) to the hub.
constexpr const char* kFirstScene = "Start";

// Opened instead while the game registers no first scene of its own: a
// single-player run straight into the Forest, else the engine test scene.
constexpr const char* kStandInScene = "RunStart";
constexpr const char* kTestScene = "EngineTestScene";
// Opened by --window alone.
constexpr const char* kPreviewScene = "UIPreview";
constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;

// Holds the loop to the target frame rate when vertical sync does not.
void WaitForFrameEnd(uint64_t frameStart, int targetFps, bool vsync) {
    if (targetFps <= 0 || vsync) return;
    const double freq = double(SDL_GetPerformanceFrequency());
    double budget = 1.0 / targetFps;
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
    if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

}  // namespace

void MakeEventSystemWithFirstScene(engine::World& world) {
    auto id = std::make_shared<engine::ConnectionId>(0);
    *id = world.scenes().sceneLoaded.Connect([&world, id](const engine::Scene&, engine::LoadSceneMode) {
        world.scenes().sceneLoaded.Disconnect(*id);
        if (world.FindObjectOfType<engine::EventSystem>(true)) return;
        if (const engine::Template* t = engine::Resources::Load("UI/EventSystem"))
            world.DontDestroyOnLoad(world.Instantiate(*t));
    });
}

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
    engine::Log::Info("Halbrook {}: seed {}, data folder {}", engine::BuildPaths::Version(), seed, dataDir);

    bool headless = opts.headless;
    if (!headless && !HasDisplay()) {
        engine::Log::Info("No display found: running headless");
        headless = true;
    }
    std::unique_ptr<engine::RenderTarget> target;
    if (!headless) {
        // The window opens as the player last left it.
        world.Singleton<engine::RenderSystem>().RestoreDisplay();
        target = engine::RenderTarget::OpenWindow("Halbrook", world.Singleton<engine::RenderSystem>().display());
        if (!target) {
            engine::Log::Info("Running headless instead");
            headless = true;
        }
    }
    if (headless && !opts.screenshot.empty()) {
        // Headless screenshots are drawn into an image; no display is needed.
        target = engine::RenderTarget::OpenOffscreen({kScreenshotWidth, kScreenshotHeight});
        if (!target) return 1;
    }

    // Input exists headless too (virtual controllers, automated play); devices only with a window.
    engine::InputManager& input = world.Singleton<engine::InputManager>();
    if (target && target->isWindow()) input.StartDevices();
    // Headless runs keep the null sound device: same channels and timing, nothing heard.
    engine::AudioSystem& audio = world.Singleton<engine::AudioSystem>();
    if (audio.Open(headless)) audio.clips().PreloadAll();

    {
        // A name that content points at and nothing answers to is a bug of
        // the data: say so at start, then play on without it.
        engine::WorldScope scope(world);
        if (size_t missing = engine::ContentRefs::CheckAll().size())
            engine::Log::Error("Content: {} missing name(s), see above", missing);
    }

    UIPreview::StartWindow() = opts.window;
    RunStart::LocalPlayers() = opts.localPlayers;
    const std::string scene = opts.scene.empty() && !opts.window.empty() ? std::string(kPreviewScene) : opts.scene;
    // The first scene's splash makes the lasting event system and builds the
    // manager set at its end; any other scene gets both from the app.
    const bool startUp = scene.empty() && world.scenes().Exists(kFirstScene);
    if (!startUp) MakeEventSystemWithFirstScene(world);
    if (!scene.empty()) {
        if (!world.scenes().Exists(scene)) {
            engine::Log::Error("No scene named '{}' (neither content/scenes/**/{}.json nor one made in code)", scene,
                               scene);
            return 1;
        }
        world.scenes().LoadScene(scene);
    } else if (startUp) {
        world.scenes().LoadScene(kFirstScene);
    } else if (world.scenes().Exists(kStandInScene)) {
        world.scenes().LoadScene(kStandInScene);
    } else if (world.scenes().Exists(kTestScene)) {
        world.scenes().LoadScene(kTestScene);
    }
    // Every game runs as a host, a single player too (the hub will take this
    // over; it keeps a session asked for here). It starts once the manager
    // set exists.
    bool sessionStarted = false;
    auto startSession = [&] {
        engine::WorldScope scope(world);
        if (sessionStarted || !game::GameManager::Host()) return;
        sessionStarted = true;
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) {
            game::SessionRequest request;
            if (opts.host) request.role = game::SessionRequest::Role::Host;
            if (!opts.join.empty()) {
                request.role = game::SessionRequest::Role::Join;
                request.address = opts.join;
            }
            request.port = opts.port;
            net->StartSession(request);
        }
    };
    if (!startUp) {
        // The first request builds the manager set; its host object ticks
        // the managers every frame from then on.
        engine::WorldScope scope(world);
        game::GameManager::Managers();
    }
    startSession();
    // The other peer plays in real time: a networked game does too, headless.
    const bool paced = opts.host || !opts.join.empty() || opts.paced;
    std::unique_ptr<FrameDriver> driver = opts.driver ? opts.driver(world, seed) : nullptr;

    int limit = opts.frames;
    if (limit < 0) limit = headless && !driver ? kHeadlessDemoFrames : 0;
    if (headless) engine::Log::Info("Headless: {} frames", limit == 0 ? std::string("unbounded") : std::to_string(limit));

    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    bool minimized = false;
    bool windowed = target && target->isWindow();
    int result = 0;
    bool driverDone = false;
    for (int frame = 0; (limit == 0 || frame < limit) && !g_stopRequested && !driverDone && !world.quitRequested();
         ++frame) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        double dt = kHeadlessDelta;
        // The driver first: on the keyboard and the mouse it pushes its
        // events into the queue read below.
        if (driver) driver->BeforeFrame();
        if (windowed || SDL_WasInit(SDL_INIT_EVENTS)) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                input.HandleEvent(e);
                if (target) target->HandleEvent(world, e);
                if (e.type == SDL_QUIT) g_stopRequested = true;
                if (target && e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    target->ToggleFullScreen(world);
                if (e.type == SDL_WINDOWEVENT) {
                    bool nowMin = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    bool restored = e.window.event == SDL_WINDOWEVENT_RESTORED;
                    if (nowMin && !minimized) world.NotifyApplicationPause(true);
                    if (restored && minimized) world.NotifyApplicationPause(false);
                    if (nowMin) minimized = true;
                    if (restored) minimized = false;
                }
            }
        }
        if (windowed) {
            uint64_t now = SDL_GetPerformanceCounter();
            dt = double(now - last) / freq;
            last = now;
        }
        world.Step(dt);
        if (!sessionStarted) startSession();
        driverDone = driver && driver->Done();
        if (target) {
            target->Draw(world);
            bool lastFrame = (limit != 0 && frame + 1 >= limit) || g_stopRequested || driverDone;
            if (lastFrame && !opts.screenshot.empty() && !target->SavePNG(opts.screenshot)) result = 1;
            target->Present();
        }
        if (windowed) {
            const engine::DisplaySettings& ds = world.Singleton<engine::RenderSystem>().display();
            WaitForFrameEnd(frameStart, ds.targetFrameRate, ds.vSyncCount > 0);
        } else if (paced) {
            WaitForFrameEnd(frameStart, int(std::max(1, opts.pacedSpeed) / kHeadlessDelta + 0.5), false);
        }
    }
    if (driver && result == 0) result = driver->Finish();
    world.NotifyApplicationQuit();
    if (windowed) world.Singleton<engine::RenderSystem>().StoreDisplay();
    engine::Log::Info("Halbrook: bye");
    return result;
}

}  // namespace app
