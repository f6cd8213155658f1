// The safe-spot search and the area query, against real physics and a real
// tile map: the level's out-of-map test decides what is free.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/FrameFakes.h"
#include "frame/GlobalFunction.h"
#include "level/rooms/EnemySpawn.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::Vector3;

// Measures in the plane only: z is dropped, so a spot's depth has no part in the ring bounds
// checked below.
float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct SafeSpotTest : testing_support::WorldTest {
    SafeSpotTest() { engine::BuildPaths::UseDefaultResourcePaths(); }

    // A floor of tiles over [-10, 10) in x and y, with the cells listed left empty.
    void Floor(std::vector<engine::Vector3Int> holes = {}) {
        // The tag sits on the parent and the tile map on its child, so the level's test has to get
        // from the tagged object to a map below it.
        auto* go = world.CreateGameObject("Terrain");
        go->SetTag("Terrain");
        auto* map = world.CreateGameObject("Floor", go)->AddComponent<engine::Tilemap>();
        for (int x = -10; x < 10; ++x)
            for (int y = -10; y < 10; ++y) map->SetTile({x, y, 0}, 1);
        // Holes are cut after the fill; in the other order the loop would put their tiles back.
        for (auto h : holes) map->SetTile(h, 0);
    }
    // The object is named after its layer, and a caller passing true for `trigger` gets a collider
    // that blocks nothing despite the helper's name.
    engine::GameObject* Solid(const char* layer, Vector3 pos, float radius, bool trigger = false) {
        auto* go = world.CreateGameObject(layer);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(SafeSpotTest, TheFirstFreeRingSpotIsChosen) {
    Floor();
    Solid("Obstacle", {0, 0, 0}, 2);      // the spawner stands inside a pillar
    // Reaches every corner of the floor (the farthest is about 16.4 away), so if triggers did
    // block, no spot would be free and the search would come back empty.
    Solid("Trigger", {3, 0, 0}, 20, true);  // triggers never block
    // Repeated so that a choice that differs from call to call is held to the same bounds: 2 for
    // the pillar plus 0.5 for the body gives 2.5, and one ring step of 0.5 more gives 3.
    for (int i = 0; i < 20; ++i) {
        auto spot = GlobalFunction::FindSafePos({0, 0, 0}, 0.5f, 0, 5);
        ASSERT_TRUE(spot);
        EXPECT_GE(Distance(*spot, {0, 0, 0}), 2.5f - 1e-3f);
        EXPECT_LE(Distance(*spot, {0, 0, 0}), 3.0f + 1e-3f);  // the first ring outside the pillar
        EXPECT_FALSE(EnemySpawn::IsOutMap(*spot, 0.5f));
    }
}

TEST_F(SafeSpotTest, SpotsOffTheFloorOrWithoutATerrainAreRefused) {
    // Has to run before Floor() creates the terrain. Nothing solid exists yet either, so only the
    // missing floor can refuse the spots.
    EXPECT_FALSE(GlobalFunction::FindSafePos({0, 0, 0}, 0.5f, 0, 3));  // no terrain object at all
    std::vector<engine::Vector3Int> holes;
    // Empties the 8 by 8 block of cells around the origin, which holds the starting point, so the
    // near rings have no ground under them.
    for (int x = -4; x < 4; ++x)
        for (int y = -4; y < 4; ++y) holes.push_back({x, y, 0});
    Floor(holes);
    auto spot = GlobalFunction::FindSafePos({0.5f, 0.5f, 0}, 0.5f, 0, 8);
    ASSERT_TRUE(spot);
    // One coordinate outside the block is enough: (5, 0) lies on tiles although its y is within
    // the emptied range.
    EXPECT_TRUE(std::abs(spot->x) >= 4 || std::abs(spot->y) >= 4);
}

TEST_F(SafeSpotTest, RadiusRulesAndRingCounts) {
    std::vector<float> radii;
    // Static so that the lambda can use it without a capture; it is pointed at this run's vector
    // before the lambda is installed.
    static std::vector<float>* seen = nullptr;
    seen = &radii;
    // The out-of-map test is shared by all searches, so the previous one is kept and put back at
    // the end. Refusing every spot makes a search go through all its rings and radii.
    auto previous = GlobalFunction::SetOutMapTest([](Vector3, float r) {
        seen->push_back(r);
        return true;  // nothing is free
    });
    struct Case {
        float radius, minD, maxD;
        std::vector<float> searched;  // the radii tried, in order
    };
    // Radius 4 is above 1 and becomes 2, then 1, where halving stops. The raised 0.3 is not above
    // 1, so it gets a single pass.
    const Case cases[] = {
        {0.1f, 0, 0.6f, {0.3f}},          // raised to 0.3; two rings
        {4, 0, 8, {4, 2, 1}},             // halved while above 1
        {0.5f, 3, 3, {}},                 // equal distances: no ring at any radius
        {4, 2, 2, {}},
    };
    for (const Case& c : cases) {
        radii.clear();
        EXPECT_FALSE(GlobalFunction::FindSafePos({}, c.radius, c.minD, c.maxD));
        std::vector<float> distinct;
        // Drops only neighbouring repeats, so the 36 calls with 0.3 become one entry while the
        // order of the radii stays visible.
        for (float r : radii)
            if (distinct.empty() || distinct.back() != r) distinct.push_back(r);
        EXPECT_EQ(distinct, c.searched) << "radius " << c.radius;
    }
    radii.clear();
    GlobalFunction::FindSafePos({}, 0.1f, 0, 0.6f);
    EXPECT_EQ(radii.size(), 36u);  // 0.6 / 0.3 = 2 rings of 18
    GlobalFunction::SetOutMapTest(previous);
}

TEST_F(SafeSpotTest, ARadiusOrDistanceThatCannotEndTheSearchIsRefusedAtOnce) {
    static int tries = 0;
    auto previous = GlobalFunction::SetOutMapTest([](Vector3, float) {
        ++tries;
        return true;
    });
    // Each row below spoils one value and keeps the other two ordinary, so a refusal can be traced
    // to that value.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float radius, minD, maxD;
    } cases[] = {{inf, 0, 5}, {-inf, 0, 5}, {nan, 0, 5}, {0.5f, 0, inf}, {0.5f, -inf, 5}, {0.5f, nan, 5}};
    // No coordinate is zero, so a default vector cannot pass for the starting point.
    const Vector3 start{1, 2, 3};
    for (const Case& c : cases) {
        tries = 0;
        engine::LogCapture log;
        // A refused search hands back its start, unlike one that finds nothing free, which gives
        // an empty result.
        std::optional<Vector3> spot = GlobalFunction::FindSafePos(start, c.radius, c.minD, c.maxD);
        ASSERT_TRUE(spot) << c.radius << " " << c.minD << " " << c.maxD;
        EXPECT_EQ(*spot, start);
        EXPECT_EQ(tries, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "FindSafePos"), 1) << c.radius << " " << c.minD << " " << c.maxD;
    }
    // A negative radius searches as the smallest radius does, like any radius below it.
    tries = 0;
    // The radius is raised to 0.3, and the ring at 0.9 is left out because the maximum distance
    // itself is not searched.
    EXPECT_FALSE(GlobalFunction::FindSafePos(start, -1, 0, 0.9f));
    EXPECT_EQ(tries, 3 * 18);  // rings at 0, 0.3 and 0.6
    GlobalFunction::SetOutMapTest(previous);
}

TEST_F(SafeSpotTest, AreaQueryFindsTheCreaturesBehindEnemyTriggers) {
    fakes::Creature* a = fakes::MakeCreature(Faction::Monster);
    auto& aGo = a->gameObject();
    aGo.SetLayer(engine::Layers::NameToLayer("Enemy"));
    aGo.AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* second = world.CreateGameObject("hitbox", &aGo);  // a second trigger on a child
    second->SetLayer(aGo.layer());
    second->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    aGo.AddComponent<engine::BoxCollider2D>();  // its solid body is not counted

    fakes::Creature* far = fakes::MakeCreature(Faction::Monster);
    far->gameObject().SetLayer(aGo.layer());
    // Shares the first creature's faction, layer and trigger, so distance alone excludes it: 19
    // from the query's centre against a radius of 2.
    far->gameObject().transform().SetPosition({20, 0, 0});
    far->gameObject().AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    fakes::Creature* player = fakes::MakeCreature(Faction::Player);
    player->gameObject().SetLayer(engine::Layers::NameToLayer("Player"));
    player->gameObject().AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);

    const std::vector<ICreature*> found = GlobalFunction::GetAreaEnemy({1, 0, 0}, 2);
    // One entry per trigger hit, not per creature: the body's own trigger and the child's both
    // lead to the same creature, and repeats are kept.
    EXPECT_EQ(found, (std::vector<ICreature*>{a, a}));
}

}  // namespace
}  // namespace game
