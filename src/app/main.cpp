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
    CLI11_PARSE(cli, argc, argv);
    if (*seedOpt) opts.seed = seed;
    return app::RunApp(opts);
}
