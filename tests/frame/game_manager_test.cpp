/*
 * Checks the host object that builds a world's set of managers on the first request and then
 * drives their Init, Update and Release. A request through GameManager works on the current world,
 * so the tests open a WorldScope or use the fixture's world. Replacement manager classes and
 * templates have to be registered before the first request, because that request does the
 * building. Probe classes record what they saw in static members, which the tests reset where an
 * earlier run could disturb the result. The later tests make their own worlds, so that they can
 * also watch what happens when a world ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/services/AchievementManager.h"
#include "frame/DataManager.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/services/PlatformManager.h"
#include "frame/StatisticManager.h"
#include "level/LevelManager.h"
#include "loot/LootManager.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using fakes::ScopedManagerClass;

struct ManagerHostTest : testing_support::WorldTest {};

TEST_F(ManagerHostTest, BuildsTheEightManagersOnceInTheirOrder) {
    engine::BuildPaths::UseDefaultResourcePaths();  // the services' templates are content
    auto pool = GameManager::Managers();
    ASSERT_EQ(pool.size(), 8u);
    // The casts pin the order as well as the classes: the position in the pool is the order in
    // which the managers are initialised.
    EXPECT_NE(dynamic_cast<DataManager*>(pool[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<LogicManager*>(pool[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<LevelManager*>(pool[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<LootManager*>(pool[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<AchievementManager*>(pool[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<UIManager*>(pool[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<StatisticManager*>(pool[6].get()), nullptr);
    EXPECT_NE(dynamic_cast<PlatformManager*>(pool[7].get()), nullptr);

    // Interfaces and bases find the first manager that is one.
    EXPECT_EQ(GameManager::GetManager<IManager>(), pool[0].get());
    EXPECT_EQ(GameManager::GetManager<ILevelManager>(), pool[2].get());
    EXPECT_EQ(GameManager::GetManager<IUIManager>(), pool[5].get());
    struct Unimplemented {
        virtual ~Unimplemented() = default;
    };
    // No manager derives from this local type, so the search runs through the whole pool and ends
    // with null.
    EXPECT_EQ(GameManager::GetManager<Unimplemented>(), nullptr);

    // Asking again builds nothing new; the host and its services persist.
    EXPECT_EQ(GameManager::GetManager<DataManager>(), pool[0].get());
    EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
    world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
    world.scenes().LoadScene("Next");
    Frames(2);
    EXPECT_EQ(GameManager::Host()->gameObject().scene(), engine::World::kPersistentScene);
    EXPECT_NE(world.Find("PoolManager"), nullptr);
    EXPECT_NE(world.Find("CameraController"), nullptr);
}

// A service that asks for a manager while it is being created, as the pool or
// the network manager may.
struct EarlyAsker : engine::Component {
    // Static, because the component is made from a template during the build and the test never
    // holds a pointer to it.
    static inline int asked = 0;
    static inline bool gotOne = false;
    void Awake() override {
        ++asked;
        gotOne = GameManager::GetManager<DataManager>() != nullptr;
    }
};

// The request for LogicManager starts the build, the build creates "PoolManager" from the template
// registered here, and its Awake asks for a manager in the middle of that. The nested request has
// to return null; starting another build would create a second host.
TEST_F(ManagerHostTest, ARequestDuringTheServiceStepsGetsNothingAndStartsNoSecondBuild) {
    EarlyAsker::asked = 0;
    world.templates().Register("PoolManager", [](engine::GameObject& go) { go.AddComponent<EarlyAsker>(); });
    ASSERT_NE(GameManager::GetManager<LogicManager>(), nullptr);
    // gotOne is false from the start, so the next check means something only because this one
    // proves that Awake ran.
    EXPECT_EQ(EarlyAsker::asked, 1);
    EXPECT_FALSE(EarlyAsker::gotOne);
    EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
}

struct AskingDataManager : DataManager {
    static inline PlatformManager* seen = nullptr;
    void Init() override { seen = GameManager::GetManager<PlatformManager>(); }
};

// DataManager comes first in the pool and PlatformManager last, so the last one isn't initialised
// when the first one's Init runs. Fetching it works because the whole set is constructed before
// any Init is called.
TEST_F(ManagerHostTest, AManagerInitCanFetchAManagerNotYetInitialised) {
    // Takes the place of the normal class while probe lives, so it has to stand before the request
    // that builds the set.
    ScopedManagerClass<DataManager> probe("DataManager", [] { return std::make_unique<AskingDataManager>(); });
    AskingDataManager::seen = nullptr;
    auto* platform = GameManager::GetManager<PlatformManager>();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(AskingDataManager::seen, platform);
}

struct FailingAchievements : AchievementManager {
    void Init() override { throw std::runtime_error("init broke"); }
    void Update() override { throw std::runtime_error("update broke"); }
    void Release() override { throw std::runtime_error("release broke"); }
};
// Stands last in the pool, behind the failing achievements. Its counts rise only if a pass goes on
// after an exception.
struct CountingPlatform : PlatformManager {
    static inline int inits = 0, updates = 0, releases = 0;
    void Init() override { ++inits; }
    void Update() override { ++updates; }
    void Release() override { ++releases; }
};

TEST(ManagerHost, AFailingManagerIsLoggedAndTheOthersStillRunEveryPass) {
    ScopedManagerClass<AchievementManager> bad("AchievementManager",
                                               [] { return std::make_unique<FailingAchievements>(); });
    ScopedManagerClass<PlatformManager> last("PlatformManager", [] { return std::make_unique<CountingPlatform>(); });
    CountingPlatform::inits = CountingPlatform::updates = CountingPlatform::releases = 0;
    // Declared outside the block, so that it still captures what is logged while the world is
    // being destroyed.
    engine::LogCapture log;
    {
        engine::World w(7);
        engine::WorldScope scope(w);
        ASSERT_NE(GameManager::GetManager<CountingPlatform>(), nullptr);
        w.RunFrames(3);
        EXPECT_EQ(CountingPlatform::inits, 1);
        EXPECT_EQ(CountingPlatform::updates, 3);
    }
    EXPECT_EQ(CountingPlatform::releases, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "init broke"), 1);
    // Once in full, and the repeats counted when the world ends.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "update broke"), 2);
    // Three frames give three exceptions: the first is logged in full, which leaves 2 for this
    // summary.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[game] Update failed 2 more times in game::"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "release broke"), 1);
}

TEST(ManagerHost, NothingIsBuiltWhileTheWorldIsNotPlayingOrWithoutAWorld) {
    EXPECT_EQ(GameManager::GetManager<DataManager>(), nullptr);  // no current world
    engine::World w(3);
    engine::WorldScope scope(w);
    w.SetPlaying(false);
    EXPECT_EQ(GameManager::GetManager<DataManager>(), nullptr);
    // The refused request left no host object behind either.
    EXPECT_EQ(w.FindObjectOfType<GameManager>(true), nullptr);
    w.SetPlaying(true);
    // A refusal isn't remembered: the same request builds the set once the world is playing.
    EXPECT_NE(GameManager::GetManager<DataManager>(), nullptr);
}

// A component that asks for a manager in its last hook, as room tasks unregister.
struct AsksOnDestroy : engine::Component {
    // Points to a variable of the test, because the component is gone by the time the answer is
    // checked.
    bool* gotOne = nullptr;
    void OnDestroy() override { *gotOne = GameManager::GetManager<LogicManager>() != nullptr; }
};

TEST(ManagerHost, AnObjectDestroyedWithItsWorldBuildsNoHost) {
    // Starts as true, so that false at the end also proves that OnDestroy ran.
    bool gotOne = true;
    {
        engine::World w(4);
        engine::WorldScope scope(w);
        w.CreateGameObject("asker")->AddComponent<AsksOnDestroy>()->gotOne = &gotOne;
    }
    EXPECT_FALSE(gotOne) << "a host built while the world closes outlives the objects it serves";
}

TEST(ManagerHost, EachWorldHasItsOwnManagerSet) {
    // Both worlds live until the comparison, so equal pointers could not come from memory that was
    // freed and used again.
    engine::World host(1, "host"), guest(2, "guest");
    LogicManager* a = nullptr;
    LogicManager* b = nullptr;
    {
        engine::WorldScope s(host);
        a = GameManager::GetManager<LogicManager>();
    }
    {
        engine::WorldScope s(guest);
        b = GameManager::GetManager<LogicManager>();
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace game
