// The players' HUDs, as figures: the weapon range's two local players, each
// with its HUD, receive the events that arrive every frame (energy,
// ammunition and the active item's recharge) with values that change each
// time: the handlers alone, and a whole host frame of the range with them.
#include <benchmark/benchmark.h>

#include "app/RangeScene.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "hud/UIPlayerHUD.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct RangeWithHuds {
    engine::World world{7, "host"};
    engine::WorldScope scope{world};
    std::vector<game::PlayerObject*> players;
    size_t huds = 0;

    RangeWithHuds() {
        engine::Log::SetConsoleEnabled(false);
        engine::BuildPaths::UseDefaultResourcePaths();
        world.scenes().LoadScene("WeaponRange");
        game::GameManager::Managers();
        if (auto* net = game::KTNetworkManager::Instance()) net->StartSession({});
        world.RunFrames(90, kFrame);
        if (auto* keeper = world.FindObjectOfType<app::RangeKeeper>()) players = keeper->Players();
        huds = world.FindObjectsOfType<game::UIPlayerHUD>().size();
    }
    // One frame's worth of the events each HUD hears every frame.
    void Events(int frame) {
        const float t = float(frame % 240) / 60;
        for (game::PlayerObject* p : players) {
            p->OnEnegryChanged.Raise(t * 0.75f, 3);
            p->OnAmmoChanged.Raise(p->CurrentWeapon(), float(frame % 13), 12);
            p->OnSkillUpdate.Raise(t * 2.5f, 5, 2, 0);
        }
    }
};

void BM_TwoHudsHearOneFramesEvents(benchmark::State& state) {
    RangeWithHuds range;
    if (range.players.size() != 2 || range.huds != 2) return state.SkipWithError("the range made no two HUDs");
    int frame = 0;
    for (auto _ : state) range.Events(frame++);
    state.counters["events_per_iteration"] = 6;
}
BENCHMARK(BM_TwoHudsHearOneFramesEvents)->Unit(benchmark::kMicrosecond);

void BM_RangeHostFrameWithTwoHudsAndTheirEvents(benchmark::State& state) {
    RangeWithHuds range;
    if (range.players.size() != 2 || range.huds != 2) return state.SkipWithError("the range made no two HUDs");
    int frame = 0;
    for (auto _ : state) {
        range.Events(frame++);
        range.world.Step(kFrame);
    }
}
BENCHMARK(BM_RangeHostFrameWithTwoHudsAndTheirEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
