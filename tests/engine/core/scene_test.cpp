/*
 * Scenes are registered as builder functions, and the tests watch when a requested load swaps one
 * for another. A request takes effect at the start of a later frame: objects of the old scene go,
 * the builder runs, and then sceneLoaded is signalled. Objects moved to the persistent scene stay
 * until they are moved back. The operation returned by an asynchronous load reports progress and
 * can hold the swap back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::WorldTest {
protected:
    // Each builder leaves one object with a name of its own, so Find tells which scene is present.
    SceneTest() {
        world.scenes().Register("Hub", [](World& w, const Scene&) { w.CreateGameObject("hubThing"); });
        world.scenes().Register("Room", [](World& w, const Scene&) { w.CreateGameObject("roomThing"); });
    }
};

TEST_F(SceneTest, LoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
    world.scenes().LoadScene("Hub");
    EXPECT_EQ(world.Find("hubThing"), nullptr);  // not yet
    world.Step(0.016);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Hub");
    Ref<GameObject> hubThing(world.Find("hubThing"));
    ASSERT_TRUE(hubThing);

    GameObject* keeper = world.CreateGameObject("keeper");
    GameObject* keeperChild = world.CreateGameObject("keeperChild", keeper);
    world.DontDestroyOnLoad(keeperChild);  // keeps the whole root
    // The counterpart to keeper: made at run time in the active scene, it must go with that scene.
    Ref<GameObject> loose(world.CreateGameObject("loose"));

    std::vector<std::string> loaded;
    // Connected after Hub has loaded, so the list starts with Room. The callback refers to locals
    // of this test and also runs for the last load below, while they are still alive.
    world.scenes().sceneLoaded.Connect([&](const Scene& s, LoadSceneMode) {
        loaded.push_back(s.name);
        // Objects of the new scene exist when the callback runs.
        if (s.name == "Room") {
            EXPECT_NE(world.Find("roomThing"), nullptr);
        }
    });
    auto op = world.scenes().LoadSceneAsync("Room");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    world.Step(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, std::vector<std::string>{"Room"});
    EXPECT_NE(world.Find("roomThing"), nullptr);
    EXPECT_FALSE(hubThing);
    EXPECT_FALSE(loose);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("keeperChild"), nullptr);
    // The call was made on the child, yet the root is what moved.
    EXPECT_EQ(keeper->scene(), World::kPersistentScene);

    // Back in the active scene, it goes with the next load.
    world.MoveToActiveScene(keeper);
    // The handle is needed because keeper itself dangles once the load has taken the object away.
    Ref<GameObject> k(keeper);
    world.scenes().LoadScene("Hub");
    world.Step(0.016);
    EXPECT_FALSE(k);
}

// The start-up holds the next scene back while its logos fade: the load gets
// ready (0.9) and waits there, the old scene staying, until it is let go.
TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercentUntilAllowed) {
    world.scenes().LoadScene("Hub");
    world.Step(0.016);
    auto op = world.scenes().LoadSceneAsync("Room");
    ASSERT_TRUE(op);
    // This must be set before the next Step, which would otherwise complete the load.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Connect([&] { ++completed; });
    // One frame would complete a load that is not held. Five show that the hold lasts.
    for (int i = 0; i < 5; ++i) world.Step(0.016);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(world.scenes().IsLoading());
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Hub");
    EXPECT_NE(world.Find("hubThing"), nullptr);
    EXPECT_EQ(world.Find("roomThing"), nullptr);

    op->allowSceneActivation = true;  // during a frame: the scene comes at the start of the next
    // Allowing the activation changes nothing by itself; the swap waits for the next frame.
    EXPECT_FALSE(op->isDone);
    world.Step(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    // The signal comes once, at the real end and not when the load became ready.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Room");
    EXPECT_EQ(world.Find("hubThing"), nullptr);
    EXPECT_NE(world.Find("roomThing"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    LogCapture cap;
    // An unknown name gives no operation at all, so a caller has to check the pointer before using
    // it.
    EXPECT_EQ(world.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Nowhere"), 1);
    world.Step(0.016);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "");
}

TEST_F(SceneTest, SceneObjectsAwakeBeforeSceneLoadedAndStartAfter) {
    // Static, because member functions of a local struct cannot use the ordinary locals around it.
    // It is cleared next, since it would keep its entries if the test were repeated in one
    // process.
    static std::vector<std::string> order;
    order.clear();
    struct Probe : Component {
        void Awake() override { order.push_back("Awake"); }
        void Start() override { order.push_back("Start"); }
    };
    world.scenes().Register("Probe", [](World& w, const Scene&) { w.CreateGameObject("p")->AddComponent<Probe>(); });
    world.scenes().sceneLoaded.Connect([](const Scene&, LoadSceneMode) { order.push_back("loaded"); });
    world.scenes().LoadScene("Probe");
    world.Step(0.016);
    // All three fall within a single frame: Awake while the builder adds the component, then the
    // signal, then Start. A sceneLoaded handler can thus set objects up before they start.
    EXPECT_EQ(order, (std::vector<std::string>{"Awake", "loaded", "Start"}));
}

}  // namespace
