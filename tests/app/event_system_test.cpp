// The app gives menus an event system from its first scene on, once.

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/EventSystem.h"
#include "support/TestSupport.h"

namespace {

using engine::EventSystem;

class AppEventSystemTest : public testing_support::WorldTest {
protected:
    AppEventSystemTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.scenes().Register("Plain", [](engine::World&, const engine::Scene&) {});
        world.scenes().Register("WithOwn", [](engine::World& w, const engine::Scene&) {
            w.CreateGameObject("Own")->AddComponent<EventSystem>();
        });
    }
    size_t count() { return world.FindObjectsOfType<EventSystem>(true).size(); }
};

TEST_F(AppEventSystemTest, TheFirstSceneGetsOneThatOutlivesLaterLoads) {
    app::MakeEventSystemWithFirstScene(world);
    world.scenes().LoadScene("Plain");
    Frames(1);
    EXPECT_EQ(count(), 1u);
    EXPECT_NE(EventSystem::current(), nullptr);
    world.scenes().LoadScene("WithOwn");
    Frames(2);
    EXPECT_EQ(count(), 2u);  // the kept one, and the scene's own
    world.scenes().LoadScene("Plain");
    Frames(2);
    EXPECT_EQ(count(), 1u);  // only the kept one; none made again
}

TEST_F(AppEventSystemTest, AFirstSceneWithItsOwnGetsNoSecond) {
    app::MakeEventSystemWithFirstScene(world);
    world.scenes().LoadScene("WithOwn");
    Frames(1);
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(EventSystem::current()->gameObject().name(), "Own");
}

}  // namespace
