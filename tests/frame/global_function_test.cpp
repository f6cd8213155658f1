/*
 * Checks the shared helper functions: weighted choice, formatting, fitting sizes, loading the
 * config, routines, dropped loot and handing out controllers. The pure helpers are compared with
 * worked values, while the others act on the fixture's world and are observed after stepping
 * frames. Resource search paths are shared by the whole process, so the config test, which
 * replaces them, has to put them back. Routines run on carrier objects, whose scene decides how
 * long the routine lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Renderer.h"
#include "frame/data/Config.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/IInteractiveObject.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

struct GlobalFunctionTest : testing_support::WorldTest {
    GlobalFunctionTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(GlobalFunctionTest, PureHelpers) {
    // Weighted choice.
    const std::vector<float> zerosThenFive{0, 0, 5};
    // Only index 2 has any weight, so it must come out each time. The choice is random, hence the
    // repeats.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GlobalFunction::Choose(zerosThenFive), 2);
    EXPECT_EQ(GlobalFunction::Choose({}), 0);
    const std::vector<float> allZero{0, 0};
    // With no weight to share out, as with an empty list, the answer falls back to index 0.
    EXPECT_EQ(GlobalFunction::Choose(allZero), 0);
    const std::vector<float> even{1, 1};
    int ones = 0;
    for (int i = 0; i < 2000; ++i) ones += GlobalFunction::Choose(even);
    // For 2000 even draws the standard deviation is about 22, so a margin of 120 is more than five
    // of them and chance failures are very rare.
    EXPECT_NEAR(ones, 1000, 120);

    // Decibels: natural logarithm, floor at -80.
    EXPECT_NEAR(GlobalFunction::GetDbByRatio(0.5f), -13.863f, 0.001f);
    // The formula is 20 * ln(ratio): 0 for a ratio of 1, and 20 * -0.693 = -13.863 for 0.5. The
    // common logarithm would give about -6.02 for 0.5.
    EXPECT_FLOAT_EQ(GlobalFunction::GetDbByRatio(1), 0);
    // Zero and negative ratios have no finite logarithm and get the floor value.
    EXPECT_FLOAT_EQ(GlobalFunction::GetDbByRatio(0), -80);
    EXPECT_FLOAT_EQ(GlobalFunction::GetDbByRatio(-1), -80);

    // Time strings.
    EXPECT_EQ(GlobalFunction::TimeToString(75.456f), "01:15:45");
    EXPECT_EQ(GlobalFunction::TimeToString(3725.0f), "62:05:00");  // no hours
    // 75.456 seconds are 1 minute, 15 seconds and 45 hundredths; the remaining 0.006 is cut off.
    EXPECT_EQ(GlobalFunction::TimeToStringSpecial(75.456f), "01:15<size=-140>:45</size>");
    // The fraction is dropped, not rounded, so 75.9 still shows 15 seconds. Minutes aren't padded
    // here, but seconds are.
    EXPECT_EQ(GlobalFunction::TimeToStringShort(75.9f), "1:15");
    EXPECT_EQ(GlobalFunction::TimeToStringShort(5), "0:05");
    // A time from a save or a peer may be anything: held to int's range, not an overflow.
    EXPECT_EQ(GlobalFunction::TimeToString(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    // The largest int, 2147483647, is 35791394 * 60 + 7, which gives these minutes and seconds.
    // rfind with position 0 tests for a prefix, so the hundredths are left open.
    EXPECT_EQ(GlobalFunction::TimeToString(1e30f).rfind("35791394:07:", 0), 0u);
    EXPECT_EQ(GlobalFunction::TimeToStringShort(-1e30f).rfind("-35791394:", 0), 0u);

    // Fitting a size into a box.
    EXPECT_EQ(GlobalFunction::GetMaxSize({200, 100}, {100, 100}), (Vector2{100, 50}));
    // The tighter side sets one scale for both: 100 / 200 = 0.5 turns 50 by 200 into 25 by 100.
    EXPECT_EQ(GlobalFunction::GetMaxSize({50, 200}, {100, 100}), (Vector2{25, 100}));
    EXPECT_EQ(GlobalFunction::GetMaxSize({300, 600}, {100, 100}), (Vector2{50, 100}));
    // A size that already fits is returned as it is, never enlarged.
    EXPECT_EQ(GlobalFunction::GetMaxSize({10, 20}, {100, 100}), (Vector2{10, 20}));
}

TEST_F(GlobalFunctionTest, GetConfigReadsTheTableFileOrGivesNothingSilently) {
    auto config = GlobalFunction::GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->Player.empty());

    testing_support::TempDir other;
    // The empty temporary directory becomes the only place to look, so the real table file can't
    // be found.
    engine::Resources::ClearSearchPaths();
    engine::Resources::AddSearchPath(other.str());
    engine::LogCapture log;
    EXPECT_EQ(GlobalFunction::GetConfig(), nullptr);  // no file
    {
        // The stream is closed at the end of this block, so the bytes are on disk before GetConfig
        // reads them.
        std::ofstream f(other.path() / "Config.bytes", std::ios::binary);
        f << "not a table file";
    }
    EXPECT_EQ(GlobalFunction::GetConfig(), nullptr);  // no header
    EXPECT_FALSE(log.Contains("Can't load config."));
    // The temporary directory goes away with this test, and later tests need the default paths
    // again.
    engine::Resources::ClearSearchPaths();
    engine::BuildPaths::UseDefaultResourcePaths();
}

TEST_F(GlobalFunctionTest, RandomOffsetsLieOnWholeDegreesWithinTheRange) {
    for (int i = 0; i < 200; ++i) {
        Vector3 v = GlobalFunction::GetRandomOffset(2, 3);
        const float len = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_EQ(v.z, 0);
        EXPECT_GE(len, 2 - 1e-4f);
        EXPECT_LE(len, 3 + 1e-4f);
        const float deg = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
        // The angle is worked back from the vector, so it is only close to a whole degree; a
        // hundredth of a degree covers the float error.
        EXPECT_NEAR(deg, std::round(deg), 1e-2f);
    }
}

TEST_F(GlobalFunctionTest, LocalScaleUndoesTheParentsWorldScale) {
    auto* parent = world.CreateGameObject("parent");
    parent->transform().SetLocalScale({2, 4, 1});
    // Each axis is divided by the parent's scale: 1 / 2 = 0.5, 1 / 4 = 0.25 and 1 / 1 = 1.
    EXPECT_EQ(GlobalFunction::GetLocalScale(&parent->transform(), {1, 1, 1}), (Vector3{0.5f, 0.25f, 1}));
    parent->transform().SetLocalScale({2, 0, 1});
    // A single zero axis can't be divided by, and then the requested scale comes back whole: x is
    // 1 here, not 0.5.
    EXPECT_EQ(GlobalFunction::GetLocalScale(&parent->transform(), {1, 1, 1}), (Vector3{1, 1, 1}));
    EXPECT_EQ(GlobalFunction::GetLocalScale(nullptr, {3, 3, 3}), (Vector3{3, 3, 3}));
}

// Counts before it waits, so a routine of 2 frames leaves the counter at 2. The routine keeps only
// the pointer, so the counter must outlive the frames it runs in.
engine::Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

TEST_F(GlobalFunctionTest, RoutinesOnCarriersEndWithTheirSceneUnlessKept) {
    world.scenes().Register("A", [](engine::World&, const engine::Scene&) {});
    world.scenes().Register("B", [](engine::World&, const engine::Scene&) {});
    world.scenes().LoadScene("A");
    Frames(1);
    int scoped = 0, kept = 0, finished = 0;
    GlobalFunction::StartRoutine(CountFrames(&scoped, 1000), false);
    GlobalFunction::StartRoutine(CountFrames(&kept, 1000), true);
    auto stopShort = GlobalFunction::StartRoutine(CountFrames(&finished, 2), false);
    Frames(3);
    const size_t carriersBefore = world.ObjectCount();
    world.scenes().LoadScene("B");
    Frames(3);
    // Taken some frames after the load, once the old scene is gone, so that a stopped routine
    // shows as a number that no longer changes.
    const int scopedAtLoad = scoped;
    Frames(3);
    EXPECT_EQ(scoped, scopedAtLoad);  // its carrier went with scene A
    EXPECT_GT(kept, scopedAtLoad);    // the kept one runs on
    EXPECT_EQ(finished, 2);
    // The builders of both scenes create nothing, so the drop in the count comes from the
    // carriers.
    EXPECT_LT(world.ObjectCount(), carriersBefore);  // ended carriers are gone
    stopShort();                                     // an ended routine: nothing
    EXPECT_EQ(finished, 2);
}

TEST_F(GlobalFunctionTest, TheStopActionEndsTheRoutineAtOnce) {
    int n = 0;
    auto stop = GlobalFunction::StartRoutine(CountFrames(&n, 1000), true);
    Frames(2);
    const int atStop = n;
    stop();
    Frames(3);
    EXPECT_EQ(n, atStop);
    // Stopping removes the carrier too, even though the routine was started as one to keep across
    // loads.
    EXPECT_EQ(world.Find("RoutineCarrier"), nullptr);
}

TEST_F(GlobalFunctionTest, CanDestroyOnLoadReturnsAnObjectToTheActiveScene) {
    world.scenes().Register("A", [](engine::World&, const engine::Scene&) {});
    world.scenes().Register("B", [](engine::World&, const engine::Scene&) {});
    world.scenes().LoadScene("A");
    Frames(1);
    auto* go = world.CreateGameObject("kept");
    engine::Ref<engine::GameObject> ref(go);
    world.DontDestroyOnLoad(go);
    // Undoes the line before, so the object belongs to scene A again and is destroyed when B
    // loads.
    GlobalFunction::CanDestroyOnLoad(go);
    world.scenes().LoadScene("B");
    Frames(2);
    EXPECT_FALSE(ref);
}

// Keeps the keys that currently block use. Releasing a key erases every entry equal to it, even if
// it was added twice.
struct Usable : engine::Component, IInteractiveObject {
    std::vector<std::string> held;
    void SetNotInteractive(const std::string& key, bool value) override {
        if (value) held.push_back(key);
        else std::erase(held, key);
    }
};

TEST_F(GlobalFunctionTest, DroppedLootFliesOnTopUnusableAndLandsExactly) {
    auto* go = world.CreateGameObject("loot");
    auto* body = go->AddComponent<engine::LookRenderer>();
    // The child keeps its default layer, so the two differ and the test can tell that each gets
    // its own layer back after landing.
    body->SetSortingLayerName("Floor");
    auto* child = world.CreateGameObject("shadow", go);
    auto* shadow = child->AddComponent<engine::LookRenderer>();
    auto* usable = go->AddComponent<Usable>();
    bool landed = false;
    GlobalFunction::DropSomeThing(go, {3, -1, 0}, 7, [&] { landed = true; });
    EXPECT_EQ(body->sortingLayerName(), "Top");
    EXPECT_EQ(shadow->sortingLayerName(), "Top");
    EXPECT_EQ(usable->held, (std::vector<std::string>{"DropSomeThing"}));
    Frames(30);  // half a second: still in the air
    EXPECT_FALSE(landed);
    Frames(60);
    ASSERT_TRUE(landed);
    EXPECT_EQ(body->sortingLayerName(), "Floor");
    EXPECT_EQ(shadow->sortingLayerName(), "Default");
    EXPECT_EQ(body->sortingOrder(), 7);
    EXPECT_TRUE(usable->held.empty());
    // Compared without a tolerance: the landing has to end on the target itself, not on the last
    // step of the flight.
    EXPECT_EQ(go->transform().position(), (Vector3{3, -1, 0}));
}

TEST_F(GlobalFunctionTest, OnePlayerCanTakeEveryController) {
    auto& input = world.Singleton<engine::InputManager>();
    ASSERT_GE(input.playerCount(), 2);
    engine::Controller& pad = input.AddVirtualController();
    engine::Controller& spare = input.AddVirtualController();
    input.systemPlayer().AddController(spare, true);  // unclaimed
    engine::InputPlayer& second = *input.GetPlayer(1);
    GlobalFunction::AddAllControllerToPlayer(second);
    EXPECT_TRUE(second.HasController(input.keyboard()));
    EXPECT_TRUE(second.HasController(input.mouse()));
    EXPECT_TRUE(second.HasController(pad));
    EXPECT_TRUE(second.HasController(spare));
    // The controllers are moved, not shared, so the first player is left with none.
    EXPECT_TRUE(input.GetPlayer(0)->controllers().empty());

    // One controller moves alone; a controller of another kind is left where it is.
    GlobalFunction::AddControllerToPlayer(input.keyboard(), *input.GetPlayer(0));
    EXPECT_TRUE(input.GetPlayer(0)->HasController(input.keyboard()));
    EXPECT_FALSE(second.HasController(input.keyboard()));
    engine::Controller& custom = input.AddVirtualController(engine::ControllerType::Custom);
    // Noted before the call, so that the test holds whoever has the custom controller at the
    // start.
    const auto holders = input.PlayersOf(custom);
    GlobalFunction::AddControllerToPlayer(custom, *input.GetPlayer(0));
    EXPECT_EQ(input.PlayersOf(custom), holders);
}

TEST_F(GlobalFunctionTest, TheTargetPlaysWithWhatItIsGivenAlsoWhatNobodyHeld) {
    auto& input = world.Singleton<engine::InputManager>();
    engine::InputPlayer& one = *input.GetPlayer(0);
    // As at the game's start: the play maps of the keyboard and the mouse
    // are off, and here nobody holds the keyboard.
    for (engine::InputPlayer* p : input.GetPlayers(false)) {
        p->SetMapsEnabled(false, 0, engine::ControllerType::Keyboard);
        p->SetMapsEnabled(false, 0, engine::ControllerType::Mouse);
    }
    input.systemPlayer().AddController(input.keyboard(), true);
    // Adding the keyboard to the system player with true took it from the others; removing it
    // again leaves it with nobody, as the two checks below confirm.
    input.systemPlayer().RemoveController(input.keyboard());
    ASSERT_TRUE(input.PlayersOf(input.keyboard()).empty());
    ASSERT_FALSE(input.systemPlayer().HasController(input.keyboard()));

    GlobalFunction::AddAllControllerToPlayer(one);
    ASSERT_TRUE(one.HasController(input.keyboard()));
    ASSERT_TRUE(one.HasController(input.mouse()));
    input.keyboard().SetButton(SDL_SCANCODE_D, true);
    input.mouse().SetButton(engine::MouseElement::LeftButton, true);
    // The buttons are set directly on the devices, and a frame has to pass before the player's
    // axes and actions show them.
    Frames(1);
    EXPECT_FLOAT_EQ(one.GetAxis("Horizontal"), 1);
    EXPECT_TRUE(one.GetButtonDown("Attack"));
    // The other player's maps stay as they were.
    EXPECT_FALSE(input.GetPlayer(1)->GetMap("Default", engine::ControllerType::Keyboard)->enabled);
}

}  // namespace
}  // namespace game
