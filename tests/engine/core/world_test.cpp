/*
 * These tests pin down what a World owns by itself, namely its objects, singletons, clock and
 * random stream, and then the helpers around it: signals, the class registry, layers and resource
 * lookup. Static calls such as Time::SetTimeScale act on whichever world a WorldScope has made
 * current, so they stand inside a scope, while member calls such as host.RunFrames work without
 * one. The resource search paths are static too and are cleared by the test that sets them. Small
 * local components and structs serve as probes whose counters show which callbacks ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

struct Service {
    int value = 0;
};

TEST(WorldIsolation, TwoWorldsShareNothing) {
    World host(1, "host"), guest(2, "guest");
    {
        WorldScope s(host);
        host.CreateGameObject("only-host")->AddComponent<Counter>();
        host.Singleton<Service>().value = 5;
        // This goes through the static interface, so it stops the clock of the host alone; the
        // guest still reads a time scale of 1 below.
        Time::SetTimeScale(0);
        host.templates().Register("Prefabs/HostOnly", [](GameObject&) {});
    }
    {
        WorldScope s(guest);
        EXPECT_EQ(guest.Find("only-host"), nullptr);
        EXPECT_EQ(guest.Singleton<Service>().value, 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        LogCapture cap;
        EXPECT_EQ(Resources::Load("HostOnly"), nullptr);
    }
    host.RunFrames(3);
    guest.RunFrames(5);
    EXPECT_EQ(host.time().frameCount, 3u);
    EXPECT_EQ(guest.time().frameCount, 5u);
    EXPECT_EQ(host.time().time, 0.0);  // host time is stopped
    EXPECT_GT(guest.time().time, 0.0);
    // Update runs on every frame even at time scale 0: three frames give three updates while the
    // clock stays at 0.
    EXPECT_EQ(host.FindObjectOfType<Counter>()->updates, 3);
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldTime, FixedStepsFollowScaledTimeWithCatchUpCap) {
    World w;
    struct Fixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    WorldScope s(w);
    auto* f = w.CreateGameObject("f")->AddComponent<Fixed>();
    w.RunFrames(10, 0.02);  // the first frame runs Start, fixed steps follow
    EXPECT_EQ(f->n, 10);
    // At half speed ten frames of 0.02 s make 0.1 s of scaled time, which is 5 steps of 0.02 s, so
    // the count goes from 10 to 15.
    w.time().timeScale = 0.5f;
    w.RunFrames(10, 0.02);
    EXPECT_EQ(f->n, 15);
    w.time().timeScale = 1;
    w.Step(5.0);  // a long stall is clamped, then capped in steps
    // Unclamped, 5 s would be 250 steps; the test sets only the upper bound, so the clamp and the
    // cap can change without touching it.
    EXPECT_LE(f->n, 15 + w.time().maxFixedStepsPerFrame);
}

TEST(WorldRandom, SameSeedSameDraws) {
    World a(99), b(99), c(100);
    for (int i = 0; i < 100; ++i) {
        int x = a.random().Range(0, 1000);
        EXPECT_EQ(x, b.random().Range(0, 1000));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1000);
    }
    bool differs = false;
    // A fresh world with seed 99 is needed because a and b are already 100 draws into their
    // streams, while c has not drawn yet.
    World a2(99);
    for (int i = 0; i < 10; ++i) differs |= a2.random().NextU64() != c.random().NextU64();
    EXPECT_TRUE(differs);
    // The integer range leaves out its upper end, so an empty range needs its own rule: it gives
    // the lower bound. The float range may reach its upper end.
    EXPECT_EQ(a.random().Range(5, 5), 5);
    float f = a.random().Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
}

struct Shape {
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
};
struct Square : Shape {
    int Sides() const override { return 4; }
};
using ShapeClasses = ClassRegistry<Shape>;
// The registration happens when this constant is built, before the tests run, so it has to stay at
// namespace scope.
const ShapeClasses::Registration kSquare("Square", [] { return std::make_unique<Square>(); });

// A callback that removes itself (a one-shot listener) keeps its captures
// until it has returned; one removed by an earlier callback is skipped.
TEST(SignalTest, CallbacksRemovedDuringARaiseAreSkippedAndNeverFreedWhileRunning) {
    Signal<int> s;
    std::vector<std::string> seen;
    // The ids are declared before the callbacks and captured by reference, because Connect returns
    // them only after the lambda has been made.
    ConnectionId self = 0, later = 0;
    auto name = std::make_shared<std::string>("once");
    // The copy of name held by the lambda is what the test watches: if Disconnect destroyed the
    // callback at once, the read of *name further down would touch freed memory.
    self = s.Connect([&, name](int v) {
        s.Disconnect(self);
        s.Disconnect(later);
        seen.push_back(*name + " " + std::to_string(v));  // still there
    });
    later = s.Connect([&](int) { seen.push_back("later"); });
    s.Raise(1);
    s.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"once 1"}));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(name.use_count(), 1);  // freed once the raise was over
}

TEST(ClassRegistryTest, OnlyRegisteredNamesBuild) {
    auto s = ShapeClasses::Create("Square");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Sides(), 4);
    EXPECT_EQ(ShapeClasses::Create("system"), nullptr);
    EXPECT_FALSE(ShapeClasses::Has("Circle"));
}

TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_GE(Layers::NameToLayer("Enemy"), 0);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // An unknown name adds no bit to the mask; its layer of -1 must not be used as a shift.
    uint32_t m = Layers::GetMask({"Player", "Enemy", "Nope"});
    EXPECT_EQ(m, Layers::Bit(Layers::NameToLayer("Player")) | Layers::Bit(Layers::NameToLayer("Enemy")));
}

TEST(ResourcesTest, RefusesPathsOutsideTheSearchFolders) {
    testing_support::TempDir d;
    Resources::ClearSearchPaths();
    Resources::AddSearchPath(d.str());
    {
        std::FILE* f = std::fopen((d.str() + "/Config.bytes").c_str(), "wb");
        std::fputs("abc", f);
        std::fclose(f);
    }
    // The name is given without its extension: "Config" finds Config.bytes.
    EXPECT_EQ(Resources::LoadBytes("Config").value_or(""), "abc");
    LogCapture cap;
    EXPECT_FALSE(Resources::LoadBytes("../etc/passwd"));
    EXPECT_FALSE(Resources::LoadBytes("/etc/passwd"));
    // A missing file would give an empty result as well, so the two logged errors are what prove
    // that both paths were refused.
    EXPECT_EQ(cap.Count(LogLevel::Error, "Refused"), 2);
    Resources::ClearSearchPaths();
}

}  // namespace
