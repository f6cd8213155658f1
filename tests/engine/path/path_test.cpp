// The grid path finder: routes around obstacles, unreachable ends, rescans, requests.
#include <gmock/gmock.h>

#include <limits>

#include "engine/path/GridGraph.h"
#include "engine/path/PathFinder.h"
#include "engine/path/Seeker.h"
#include "engine/physics/physics_fixture.h"
#include "engine/tilemap/Tilemap.h"

namespace physics_test {
namespace {

// '#' blocks; rows from the top.
GridGraph Grid(const std::vector<std::string>& rows) {
    GridGraph g;
    const int h = int(rows.size()), w = int(rows[0].size());
    g.Reset({0, 0}, w, h, 1);
    for (int i = 0; i < h; ++i)
        for (int x = 0; x < w; ++x) g.SetWalkable(x, h - 1 - i, rows[size_t(i)][size_t(x)] != '#');
    g.RebuildRegions();
    return g;
}

TEST(GridGraphTest, RoutesAroundObstaclesWithoutCuttingCorners) {
    GridGraph g = Grid({
        ".....",
        "..#..",
        "..#..",
        "..#..",
        ".....",
    });
    auto nodes = g.FindNodes({0, 2}, {4, 2});
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front(), (Vector2Int{0, 2}));
    EXPECT_EQ(nodes.back(), (Vector2Int{4, 2}));
    for (size_t i = 1; i < nodes.size(); ++i) {
        Vector2Int a = nodes[i - 1], d = nodes[i] - nodes[i - 1];
        ASSERT_LE(std::abs(d.x) + std::abs(d.y), 2);
        EXPECT_TRUE(g.IsWalkable(nodes[i].x, nodes[i].y));
        if (d.x && d.y) {  // a diagonal step needs both nodes beside it free
            EXPECT_TRUE(g.IsWalkable(a.x + d.x, a.y));
            EXPECT_TRUE(g.IsWalkable(a.x, a.y + d.y));
        }
    }
    // Over the top of the wall: two diagonals up, across, two diagonals down.
    EXPECT_EQ(nodes.size(), 7u);

    // Two blocks touching at a corner leave no way through between them.
    GridGraph pinch = Grid({
        "#.",
        ".#",
    });
    EXPECT_TRUE(pinch.FindNodes({0, 0}, {1, 1}).empty());
}

TEST(GridGraphTest, AnUnreachableGoalIsRefusedAtOnce) {
    GridGraph g = Grid({
        ".......",
        ".#####.",
        ".#...#.",
        ".#####.",
        ".......",
    });
    EXPECT_NE(g.RegionOf({0, 0}), g.RegionOf({3, 2}));
    EXPECT_TRUE(g.FindNodes({0, 0}, {3, 2}).empty());
    EXPECT_EQ(g.ClosestInRegion({3.5f, 2.5f}, g.RegionOf({0, 0})), (Vector2Int{3, 0}));
}

TEST(GridGraphTest, PointsAndDistancesFarBeyondTheGridStayOffItOrFindNothing) {
    // Where a creature stands may come from a guest: any float at all.
    GridGraph g = Grid({"...", "...", "..."});
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    struct Case {
        Vector2 at;
        Vector2Int node;
    };
    for (Case c : {Case{{3e38f, -3e38f}, {top, bottom}}, Case{{2.2e9f, 1}, {top, 1}}, Case{{-inf, inf}, {bottom, top}},
                   Case{{nan, 2.5f}, {0, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(g.NodeAt(c.at), c.node);
        EXPECT_FALSE(g.NearestWalkable(c.at, 5).has_value());
    }
    // Huge search distances still search the grid only.
    EXPECT_EQ(g.NearestWalkable({1.5f, 1.5f}, inf), (Vector2Int{1, 1}));
    EXPECT_EQ(g.NearestWalkable({-2.2e9f, 0.5f}, 3e38f), (Vector2Int{0, 0}));
}

// A room of floor tiles with a wall of colliders in the middle.
class PathFinderTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* terrain = Object("terrain", {0, 0}, "Terrain");
        floor = terrain->AddComponent<Tilemap>();
        floor->SetTilesFromRows(
            {
                "..........",
                "..........",
                "..........",
                "..........",
                "..........",
            },
            {0, 0, 0}, [](char c) { return c == '.' ? 1 : 0; });
        wall = Object("wall", {5, 1.5f}, "Obstacle");
        Box(wall, {1, 3});  // x 4.5..5.5, y 0..3: open above y 3
        finder = Object("pathfinder", {0, 0})->AddComponent<PathFinder>();
        finder->SetWalkableTilemap(floor);
    }
    Tilemap* floor = nullptr;
    GameObject* wall = nullptr;
    PathFinder* finder = nullptr;
};

TEST_F(PathFinderTest, APathGoesAroundTheObstacleFromTheExactStartToTheExactEnd) {
    // The content this relies on.
    EXPECT_EQ(finder->obstacleMask & Layers::GetMask({"Obstacle"}), Layers::GetMask({"Obstacle"}));
    EXPECT_FALSE(finder->partialPaths);

    Path p = finder->FindPath({1.2f, 1.3f, 0}, {8.7f, 1.1f, 0});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p.partial);
    EXPECT_EQ(p.vectorPath.front(), Vector3(1.2f, 1.3f, 0));
    EXPECT_EQ(p.vectorPath.back(), Vector3(8.7f, 1.1f, 0));
    float top = 0;
    for (const Vector3& v : p.vectorPath) top = std::max(top, v.y);
    EXPECT_GT(top, 3.0f);  // over the wall's top end
    for (size_t i = 1; i < p.vectorPath.size(); ++i) {
        Vector2 a = p.vectorPath[i - 1].xy(), b = p.vectorPath[i].xy();
        EXPECT_FALSE(Physics2D::Linecast(a, b, {Layers::GetMask({"Obstacle"})})) << "leg " << i << " crosses the wall";
    }
}

// The finder that answers is the first active and enabled one; one that is
// switched off, deactivated or destroyed leaves the next one in charge.
TEST_F(PathFinderTest, TheActiveFinderIsTheFirstOneSwitchedOn) {
    EXPECT_EQ(PathFinder::Active(world), finder);
    GameObject* later = Object("later", {0, 0});
    later->SetActive(false);
    auto* second = later->AddComponent<PathFinder>();
    EXPECT_EQ(PathFinder::Active(world), finder);
    finder->SetEnabled(false);
    EXPECT_EQ(PathFinder::Active(world), nullptr) << "the second has never been active";
    later->SetActive(true);
    EXPECT_EQ(PathFinder::Active(world), second);
    finder->SetEnabled(true);
    EXPECT_EQ(PathFinder::Active(world), finder);
    world.Destroy(&finder->gameObject());
    world.Step(0.001);
    EXPECT_EQ(PathFinder::Active(world), second);
    world.Destroy(later);
    world.Step(0.001);
    EXPECT_EQ(PathFinder::Active(world), nullptr);
}

TEST_F(PathFinderTest, RescansSeeMovedObstacles) {
    Path before = finder->FindPath({1.5f, 0.5f, 0}, {8.5f, 0.5f, 0});
    ASSERT_TRUE(before);
    EXPECT_GT(before.vectorPath.size(), 2u);
    wall->SetActive(false);
    EXPECT_EQ(finder->FindPath({1.5f, 0.5f, 0}, {8.5f, 0.5f, 0}).vectorPath.size(), before.vectorPath.size());
    finder->Scan();
    Path after = finder->FindPath({1.5f, 0.5f, 0}, {8.5f, 0.5f, 0});
    ASSERT_TRUE(after);
    EXPECT_EQ(after.vectorPath.size(), 2u);  // straight across now
}

TEST_F(PathFinderTest, UnreachableEnds) {
    // Close the right part of the room off completely.
    wall->transform().SetPosition(Vector2{5, 2.5f});
    wall->GetComponent<BoxCollider2D>()->SetSize({1, 5});
    finder->Scan();
    EXPECT_FALSE(finder->FindPath({1.5f, 2.5f, 0}, {8.5f, 2.5f, 0}));

    finder->partialPaths = true;
    Path partial = finder->FindPath({1.5f, 2.5f, 0}, {8.5f, 2.5f, 0});
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial.partial);
    EXPECT_NEAR(partial.vectorPath.back().x, 3.5f, 1e-4f);  // the last free node before the wall

    // An end inside an obstacle aims at the free ground beside it.
    finder->partialPaths = false;
    Path beside = finder->FindPath({1.5f, 2.5f, 0}, {4.9f, 2.5f, 0});
    ASSERT_TRUE(beside);
    EXPECT_NEAR(beside.vectorPath.back().x, 3.5f, 1e-4f);
    // A start far off the grid has no path at all.
    EXPECT_FALSE(finder->FindPath({-50, -50, 0}, {1.5f, 2.5f, 0}));
}

struct Asker : Component {
    Seeker* seeker = nullptr;
    std::vector<std::string>* log = nullptr;
    bool asked = false, late = false;
    void Update() override {
        if (asked) return;
        asked = true;
        log->push_back("update");
        seeker->StartPath({1.5f, 0.5f, 0}, {2.5f, 0.5f, 0}, [this](const Path&) { log->push_back("first"); });
        seeker->StartPath({1.5f, 0.5f, 0}, {8.5f, 0.5f, 0}, [this](const Path& p) {
            log->push_back(p ? "path" : "none");
        });
        log->push_back("asked");
    }
    void LateUpdate() override {
        if (!late) log->push_back("late");
        late = true;
    }
};

TEST_F(PathFinderTest, SeekersGetTheirLatestRequestAfterUpdate) {
    GameObject* go = Object("creature", {1.5f, 0.5f});
    auto* asker = go->AddComponent<Asker>();
    asker->seeker = go->AddComponent<Seeker>();
    asker->log = &log;
    Steps(2);
    EXPECT_THAT(log, testing::ElementsAre("update", "asked", "path", "late"));

    // Without a path finder the answer is an error path.
    world.Destroy(&finder->gameObject());
    Steps(1);
    log.clear();
    asker->seeker->StartPath({0, 0, 0}, {1, 1, 0}, [this](const Path& p) { log.push_back(p ? "path" : "none"); });
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_THAT(log, testing::ElementsAre("none"));
}

}  // namespace
}  // namespace physics_test
