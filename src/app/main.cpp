#include <CLI/CLI.hpp>

#include <string>

#include "app/App.h"
#include "engine/core/BuildPaths.h"

int main(int argc, char** argv) {
    app::AppOptions opts;
    CLI::App cli{std::string("Halbrook ") + engine::BuildPaths::Version() +
                 ": a 2D action game of roguelike runs, for one or two players."};
    cli.add_flag("--headless", opts.headless, "Run without a window or sound");
    cli.add_option("--frames", opts.frames, "Run this many frames, then exit (0: no limit)")->check(CLI::NonNegativeNumber);
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source, to repeat a run exactly");
    cli.add_option("--data-dir", opts.dataDir, "Folder for settings, progress and the saved run");
    cli.add_option("--screenshot", opts.screenshot, "Write the last frame drawn as a PNG to FILE (with --frames)")
        ->type_name("FILE");
    cli.add_option("--scene", opts.scene, "Open the scene NAME (a scene file or one made in code) instead of the first scene")
        ->type_name("NAME");
    cli.add_option("--window", opts.window,
                   "Open the window preview (scene UIPreview) with the window KEY open: UIHomeMenu, UIPause, "
                   "UIGameOver, UIGameClear, UIPopupWindow, UIMessageWindow or another window key")
        ->type_name("KEY");
    auto* hostOpt = cli.add_flag("--host", opts.host, "Host a two-player session on this machine's network (port 7777)");
    cli.add_option("--join", opts.join, "Join the session hosted at ADDRESS: tcp4://host:7777, host or host:port")
        ->type_name("ADDRESS")
        ->excludes(hostOpt);
    uint16_t port = 0;
    auto* portOpt = cli.add_option("--port", port, "Host on port N (0: any free port), or join it when ADDRESS names none")
                        ->type_name("N")
                        ->check(CLI::Range(0, 65535));
    CLI11_PARSE(cli, argc, argv);
    if (*seedOpt) opts.seed = seed;
    if (*portOpt) opts.port = port;
    return app::RunApp(opts);
}
