/*
 * Coroutines are started on a host component and resumed by the world's frames, and counters show
 * in which frame each step ran. StartRoutine runs a routine at once up to its first wait; later
 * steps come when the awaited time, frame, condition or other routine is due. A routine belongs to
 * its host and stops when the host is deactivated or destroyed, whereas a persistent one belongs
 * to the world and outlasts a scene load. Coroutines get their data mostly as parameters, which
 * are stored in the coroutine frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public testing_support::WorldTest {
protected:
    // The base class has already built the world when this initializer runs. The world owns the
    // host.
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

// The wait is taken by value, so it lives in the coroutine frame. The counter is only pointed to
// and must outlive the routine.
Routine WaitThen(Wait w, int* counter) {
    co_await std::move(w);
    ++*counter;
}

// Frames of 0.1 s each until a one-second wait ends, per time scale.
struct ScaleCase {
    float timeScale;
    bool realtime;
    int expectedFrames;  // -1: never within 50 frames
};

TEST_F(RoutineTest, SecondsFollowTimeScaleButRealSecondsDoNot) {
    // At frames of 0.1 s a scaled second takes 1 / (0.1 * 0.5) = 20 frames at half speed and never
    // passes at scale 0. Real seconds take 10 frames at each scale.
    const ScaleCase cases[] = {
        {1.0f, false, 10}, {0.5f, false, 20}, {0.0f, false, -1},
        {1.0f, true, 10},  {0.5f, true, 10},  {0.0f, true, 10},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realtime ? " real" : " scaled"));
        world.time().timeScale = c.timeScale;
        int done = 0;
        host->StartRoutine(WaitThen(c.realtime ? WaitForSecondsRealtime(1.0f) : WaitForSeconds(1.0f), &done));
        int frames = -1;
        for (int i = 1; i <= 50 && frames < 0; ++i) {
            world.Step(0.1);
            if (done) frames = i;
        }
        EXPECT_EQ(frames, c.expectedFrames);
        // In the case at scale 0 the routine is still waiting. Left alone, it would finish in a
        // later case and write to a counter that has gone out of scope.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, FixedStepWaitsHaltWhileTimeIsStopped) {
    int done = 0;
    host->StartRoutine(WaitThen(WaitForFixedUpdate(), &done));
    world.time().timeScale = 0;
    world.RunFrames(10, 0.05);
    EXPECT_EQ(done, 0);
    world.time().timeScale = 1;
    // One running frame of 0.05 s is long enough to contain a fixed step, which releases the wait.
    world.Step(0.05);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNextFrameWaitsOneFrame) {
    int steps = 0;
    // State comes in as a parameter rather than a capture, because captures live in the lambda
    // object and not in the coroutine frame.
    auto r = [](int* s) -> Routine {
        ++*s;
        co_await NextFrame();
        ++*s;
        co_await NextFrame();
        ++*s;
    };
    host->StartRoutine(r(&steps));
    EXPECT_EQ(steps, 1);
    world.Step(0.016);
    EXPECT_EQ(steps, 2);
    world.Step(0.016);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, StopsWithItsObjectAndReleasesItsFrame) {
    auto alive = std::make_shared<int>(0);
    auto r = [](std::shared_ptr<int> keep) -> Routine {
        for (;;) {
            ++*keep;
            co_await NextFrame();
        }
    };
    host->StartRoutine(r(alive));
    world.Step(0.016);
    EXPECT_EQ(*alive, 2);
    // One owner is the test, the other the parameter copy kept in the coroutine frame.
    EXPECT_EQ(alive.use_count(), 2);
    host->gameObject().SetActive(false);
    world.Step(0.016);
    EXPECT_EQ(*alive, 2);
    EXPECT_EQ(alive.use_count(), 1);  // the coroutine frame is gone
    // Reactivating does not resume it; a routine on an inactive object never starts.
    host->gameObject().SetActive(true);
    world.Step(0.016);
    EXPECT_EQ(*alive, 2);
    host->gameObject().SetActive(false);
    LogCapture cap;
    EXPECT_FALSE(host->StartRoutine(r(alive)).IsRunning());
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDestroyed) {
    int n = 0;
    auto r = [](int* s) -> Routine {
        for (;;) {
            ++*s;
            co_await NextFrame();
        }
    };
    host->StartRoutine(r(&n));
    // The first step made n 1, the frame of the Destroy makes it 2, and the two later frames add
    // nothing.
    world.Destroy(&host->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(n, 2);  // its last step ran in the frame of the Destroy
}

TEST_F(RoutineTest, StopFromOutsideAndStopAfterEndDoesNothing) {
    int done = 0;
    RoutineHandle h = host->StartRoutine(WaitThen(WaitForSeconds(0.5f), &done));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    world.RunFrames(60);
    EXPECT_EQ(done, 0);
    RoutineHandle quick = host->StartRoutine(WaitThen(NextFrame(), &done));
    world.RunFrames(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(quick.IsRunning());
    // The routine has ended by itself, and its handle must still accept a Stop.
    quick.Stop();
}

TEST_F(RoutineTest, WaitsForNestedAndRunningRoutines) {
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>* o) -> Routine {
        o->push_back("inner start");
        co_await WaitForSeconds(0.1f);
        o->push_back("inner end");
    };
    // This lambda does capture, as it needs inner and host. That works because the lambda object
    // lives until the test ends, after the last frame is run.
    auto outer = [&](std::vector<std::string>* o) -> Routine {
        o->push_back("outer start");
        // Awaiting a Routine runs it nested. Below, the same body is started separately and
        // awaited through its handle, and the order must come out alike.
        co_await inner(o);
        o->push_back("outer after nested");
        RoutineHandle h = host->StartRoutine(inner(o));
        co_await h;
        o->push_back("outer end");
    };
    host->StartRoutine(outer(&order));
    // 30 frames of 0.02 s make 0.6 s, ample for two waits of 0.1 s.
    world.RunFrames(30, 0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after nested",
                                               "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameFromTheNext) {
    bool flag = true;
    int done = 0;
    host->StartRoutine(WaitThen(WaitUntil([&] { return flag; }), &done));
    // The flag is true from the outset, yet the condition is not tested at the start.
    EXPECT_EQ(done, 0);
    world.Step(0.016);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, ManualSteppingPassesWaitsOn) {
    // A runner may step another routine by hand and wait on what it yields.
    int done = 0;
    auto inner = [](int* d) -> Routine {
        co_await WaitForSeconds(0.2f);
        ++*d;
    };
    // The runner owns the inner routine and awaits in its own name whatever that one yields, so
    // the host's scheduling sees the runner alone.
    auto runner = [](Routine co) -> Routine {
        while (co.MoveNext()) co_await Wait(co.Current());
    };
    host->StartRoutine(runner(inner(&done)));
    // 0.1 s of the 0.2 s wait have passed here. The ten frames below bring the total to 0.3 s.
    world.RunFrames(5, 0.02);
    EXPECT_EQ(done, 0);
    world.RunFrames(10, 0.02);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, PersistentRoutineSurvivesSceneLoad) {
    world.scenes().Register("A", [](World&, const Scene&) {});
    int n = 0;
    auto r = [](int* s) -> Routine {
        for (;;) {
            ++*s;
            co_await NextFrame();
        }
    };
    // Both routines share the counter and take their first step at once, which gives 2 before any
    // frame has run.
    world.StartPersistentRoutine(r(&n));
    host->StartRoutine(r(&n));
    EXPECT_EQ(n, 2);
    world.scenes().LoadScene("A");
    world.RunFrames(2);
    // The load completes at the start of frame 1 and takes the host with it,
    // so only the persistent routine steps in frames 1 and 2.
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, FailureInsideRoutineIsLogged) {
    auto r = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    LogCapture cap;
    host->StartRoutine(r());
    // The first frame throws. The second shows that the failed routine is not resumed, as the
    // error is still counted once.
    world.RunFrames(2);
    EXPECT_EQ(cap.Count(LogLevel::Error, "[game] Routine failed in " + TypeName(typeid(Host)) + " on 'host': bad step"), 1);
    // A failed routine must also leave the scheduler, not just fall silent.
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

}  // namespace
