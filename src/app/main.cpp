/*
 * Reads the command line into app::AppOptions and passes it to app::RunApp, whose result is the
 * exit code. Combinations that the parser cannot refuse by itself are checked after parsing and
 * end with code 1. With --autoplay the options also carry a factory that builds an AutoplayDriver
 * for the world it is given; the driver lets its players decide before each frame, says when the
 * run is over and turns their records into the printed lines and an exit code.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/BuildPaths.h"
#include "ui/UILANGame.h"

namespace {

// The automatic players in the frame loop (one, or two on this machine):
// prints the run's summary line at the end. A networked player plays on a
// few seconds after its end, so that the other peer, a moment behind or
// ahead, sees the last room come in too before the session closes.
class AutoplayDriver : public app::FrameDriver {
public:
    // 300 frames, five seconds of game time at 60 frames a second.
    static constexpr int kLingerFrames = 5 * 60;

    // Every player gets its own copy of the options, changed by its index, so that one player's
    // input or character does not leak into the other's. Only a networked run lingers; any other
    // may stop as soon as it is over.
    AutoplayDriver(engine::World& world, const autoplay::AutoPlayerOptions& options, int players)
        : linger_(options.networked ? kLingerFrames : 0) {
        for (int i = 0; i < players; ++i) {
            autoplay::AutoPlayerOptions own = options;
            own.player = i;
            // Only ever switches the flag on: a pair already asked for in the options stays one
            // even with a single player here.
            own.pair |= players > 1;
            // With two players on "keyboard", player 0 keeps it and player 1 gets false, which
            // makes its AutoPlayer add a virtual controller instead.
            own.keyboard &= i == 0;  // one keyboard: the second player keeps a pad
            if (own.localLobby && i == 1) own.character = "ponpon";
            players_.push_back(std::make_unique<autoplay::AutoPlayer>(world, own));
        }
    }
    void BeforeFrame() override {
        for (auto& p : players_) p->BeforeFrame();
    }
    // Every player's run is over, or one has reached the end for both.
    bool Done() override {
        bool all = true, end = false;
        // Uses &= and |= rather than a loop that stops early, since both answers need a look at
        // all the players. A boss kill by one is enough, even while the other has not ended.
        for (auto& p : players_) all &= p->Ended(), end |= p->outcome() == autoplay::Outcome::BossKilled;
        // The countdown moves only once the run is over, because && skips it before that. From 300
        // this answers false 300 times and true on the next call; from 0 it is true at once. Each
        // call takes one off, so Done must be called once a frame.
        return (all || end) && linger_-- <= 0;
    }
    int Finish() override {
        // Record() brings the totals and times up to date before handing them out, so it is called
        // here at the end. Index 0 exists because --players accepts only 1 or 2.
        autoplay::RunRecord record = players_[0]->Record();
        if (players_.size() > 1) record = autoplay::PairRecord(record, players_[1]->Record());
        std::printf("%s\n%s\n", record.BuffKindsLine().c_str(), record.SummaryLine().c_str());
        // Output to a pipe or file is buffered, so the two lines are pushed out here rather than
        // left until the process exits.
        std::fflush(stdout);
        return autoplay::ExitCode(record.outcome);
    }

private:
    std::vector<std::unique_ptr<autoplay::AutoPlayer>> players_;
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
    // Kept apart from opts.seed and copied over only when the option was given, so that a plain 0
    // is not mistaken for a chosen seed. The port below is handled the same way.
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source, to repeat a run exactly");
    cli.add_option("--data-dir", opts.dataDir, "Folder for settings, progress and the saved run");
    cli.add_option("--screenshot", opts.screenshot, "Write the last frame drawn as a PNG to FILE (with --frames)")
        ->type_name("FILE");
    cli.add_option("--scene", opts.scene, "Open the scene NAME (a scene file or one made in code) instead of the first scene")
        ->type_name("NAME");
    cli.add_option("--window", opts.window,
                   "Open the window preview (scene UIPreview) with the window KEY open: UIHomeMenu, UIPause, "
                   "UIGameOver, UIGameClear, UIPopupWindow, UIMessageWindow or another window key; A,B opens B over A")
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
    cli.add_option("--players", players,
                   "Players on this machine in a run from --scene RunStart or an automatic run: 1, or 2 (alpha and "
                   "ponpon; player 2 on the second controller); an automatic pair without --scene goes through the "
                   "title menu, the mode window and the same-device join window")
        ->check(CLI::Range(1, 2));
    std::string autoplayInput = "pad";
    cli.add_option("--autoplay-input", autoplayInput,
                   "What the automatic player plays on: pad (a virtual game controller, the default) or keyboard "
                   "(SDL keyboard and mouse events pushed into the event queue a window fills, as a person's hands "
                   "give them; player 1 of a pair)")
        ->check(CLI::IsMember({"pad", "keyboard"}));
    std::string character = "alpha";
    auto* characterOpt = cli.add_option("--character", character, "Character the automatic player picks (alpha, ponpon, …)")
        ->type_name("KEY");
    // Starts from the lobby's present value, so writing it back after parsing changes nothing
    // unless --discovery-port was given.
    uint16_t discoveryPort = game::LobbyNetwork::discoveryPort;
    // Unlike --port, 0 is refused: guests must know the number to search on, so the system cannot
    // be left to pick one.
    cli.add_option("--discovery-port", discoveryPort,
                   "UDP port on which the network lobby's host answers and its guests search (default 47777)")
        ->type_name("N")
        ->check(CLI::Range(1, 65535));
    std::string lobby;
    // The parser itself refuses --lobby with --host; the clash with --join and the other
    // conditions are tested after parsing, each with its own message.
    auto* lobbyOpt =
        cli.add_option("--lobby", lobby,
                       "With --autoplay, one of a session's two automatic players through the menus from the game's "
                       "start: title, multiplayer, network, then in the lobby host (host), join the first room found "
                       "on 127.0.0.1 (search), or type ADDRESS on the address page and join it on --port; it picks "
                       "--character (alpha on the host, ponpon on a guest unless given) at four times real time")
            ->type_name("host|search|ADDRESS")
            ->excludes(hostOpt);
    // Returns from main on a parse error and also after --help, so nothing below runs then. The
    // variables bound above hold the user's values only from here on.
    CLI11_PARSE(cli, argc, argv);
    game::LobbyNetwork::discoveryPort = discoveryPort;
    // A person's game looks for rooms on the whole local network; the
    // automatic player stays on this machine.
    if (!autoplay) game::LobbyNetwork::searchAddress = game::LobbyNetwork::kBroadcastAddress;
    // Tests whether the option was given, not its text, so an empty value gets in here too and is
    // refused by the last test. The first condition that fits supplies the message.
    if (*lobbyOpt) {
        const char* refused = !autoplay               ? "--lobby is for the automatic player: add --autoplay"
                              : !opts.join.empty()    ? "--lobby joins from the lobby: leave out --join"
                              : players != 1          ? "--lobby plays one player on each peer: leave out --players 2"
                              : !opts.scene.empty()   ? "--lobby starts at the game's start: leave out --scene"
                              : lobby.empty()         ? "--lobby needs host, search or an address"
                                                      : nullptr;
        if (refused) {
            std::fprintf(stderr, "%s\n", refused);
            return 1;
        }
        // Asks whether --character was given, since its default "alpha" looks the same as a typed
        // one: "--lobby search" plays ponpon, while "--lobby search --character alpha" keeps
        // alpha.
        if (lobby != "host" && !*characterOpt) character = "ponpon";
    }
    const bool networked = opts.host || !opts.join.empty() || !lobby.empty();
    // A lobby run with two players has already been refused above with its own message, so this
    // catches --host and --join.
    if (players == 2 && networked) {
        std::fprintf(stderr, "--players 2 is for one machine: a session's host and guest play one player each\n");
        return 1;
    }
    opts.localPlayers = players;
    if (autoplay) {
        autoplay::AutoPlayerOptions options;
        options.character = character;
        options.networked = networked;
        options.keyboard = autoplayInput == "keyboard";
        options.lobby = lobby;
        // Two on this machine go through the title menu and the join window.
        options.localLobby = players == 2 && opts.scene.empty();
        // The seed in the record is the one the factory is called with, not the local variable
        // above, which stays 0 without --seed. The options are captured by value, and each call
        // fills in the seed on a fresh copy.
        opts.driver = [options, players](engine::World& world, uint64_t seed) -> std::unique_ptr<app::FrameDriver> {
            autoplay::AutoPlayerOptions withSeed = options;
            withSeed.seed = seed;
            return std::make_unique<AutoplayDriver>(world, withSeed, players);
        };
        // A session's pair from the command line starts at the run; one
        // through the lobby at the game's start.
        if (networked && lobby.empty() && opts.scene.empty()) opts.scene = "RunStart";
        if (networked) opts.pacedSpeed = kAutoplayPairSpeed;
        // Every networked run gets the speed above, but this flag is true only for one through the
        // lobby; with --host or --join it is set to false.
        opts.paced = !lobby.empty();
    }
    // Presence decides, not the value: "--seed 0" and "--port 0" are both passed on, while leaving
    // them out keeps what AppOptions holds.
    if (*seedOpt) opts.seed = seed;
    if (*portOpt) opts.port = port;
    return app::RunApp(opts);
}
