#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/BuildPaths.h"

namespace {

// The automatic player in the frame loop: prints its summary line at the end.
// A networked player plays on a few seconds after its end, so that the other
// peer, a moment behind or ahead, sees the last room come in too before the
// session closes.
class AutoplayDriver : public app::FrameDriver {
public:
    static constexpr int kLingerFrames = 5 * 60;

    AutoplayDriver(engine::World& world, uint64_t seed, std::string character, bool networked)
        : player_(world, seed, std::move(character), networked), linger_(networked ? kLingerFrames : 0) {}
    void BeforeFrame() override { player_.BeforeFrame(); }
    bool Done() override { return player_.Ended() && linger_-- <= 0; }
    int Finish() override {
        const autoplay::RunRecord& record = player_.Record();
        std::printf("%s\n", record.SummaryLine().c_str());
        std::fflush(stdout);
        return autoplay::ExitCode(record.outcome);
    }

private:
    autoplay::AutoPlayer player_;
    int linger_ = 0;
};

// Two automatic players of one session keep step at this many times real time.
constexpr int kAutoplayPairSpeed = 4;

}  // namespace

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
    bool autoplay = false;
    int players = 1;
    cli.add_flag("--autoplay", autoplay,
                 "Play by itself from the game's start (title menu, character select, the tutorial for a newcomer, "
                 "the hub) through one run, as fast as the machine allows, and print one summary line; with "
                 "--scene RunStart from the run's start; with --host or --join one of a session's two automatic players, from "
                 "the run's start (alpha on the host, ponpon on the guest) at four times real time. Exit code 0 when the run reached the end of the levels that exist; 2 when the player died, "
                 "3 when the run got stuck (no room change, kill or pick-up for a while), 4 when it was stopped");
    cli.add_option("--players", players, "Players of an automatic run (1; 2 is not available yet)")
        ->check(CLI::Range(1, 2));
    std::string character = "alpha";
    cli.add_option("--character", character, "Character the automatic player picks (alpha, ponpon, …)")
        ->type_name("KEY");
    CLI11_PARSE(cli, argc, argv);
    if (autoplay) {
        if (players != 1) {
            std::fprintf(stderr, "--autoplay --players 2 is not available yet: the automatic run plays one player\n");
            return 1;
        }
        const bool networked = opts.host || !opts.join.empty();
        opts.driver = [character, networked](engine::World& world,
                                             uint64_t seed) -> std::unique_ptr<app::FrameDriver> {
            return std::make_unique<AutoplayDriver>(world, seed, character, networked);
        };
        if (networked) {
            // A session's automatic run starts at the run: there is no lobby to pass.
            if (opts.scene.empty()) opts.scene = "RunStart";
            opts.pacedSpeed = kAutoplayPairSpeed;
        }
    }
    if (*seedOpt) opts.seed = seed;
    if (*portOpt) opts.port = port;
    return app::RunApp(opts);
}
