// Tile maps: cells and world points, wall outlines, walls in the physics world.
#include <gmock/gmock.h>

#include <limits>

#include "engine/physics/physics_fixture.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace physics_test {
namespace {

int Wall(char ch) { return ch == '#' ? 1 : 0; }

TEST_F(PhysicsTest, TheCellUnderAPointAtTileEdges) {
    GameObject* go = Object("terrain", {1, 1});
    Tilemap* map = go->AddComponent<Tilemap>();
    map->SetCellSize({0.5f, 0.5f});
    map->SetTile({0, 0, 0}, 1);
    struct Case {
        Vector2 point;
        Vector3Int cell;
    };
    const Case cases[] = {
        {{1, 1}, {0, 0, 0}},          // the corner belongs to the cell above and to the right
        {{1.5f, 1}, {1, 0, 0}},       // on the line between two cells: the right one
        {{1.4999f, 1.4999f}, {0, 0, 0}},
        {{0.9999f, 1}, {-1, 0, 0}},
        {{1.25f, 0.99f}, {0, -1, 0}},
        {{-2, -2}, {-6, -6, 0}},      // far below the origin, cells count down
    };
    for (const Case& c : cases) EXPECT_EQ(map->WorldToCell(c.point), c.cell) << c.point.x << "," << c.point.y;

    EXPECT_TRUE(map->HasTileAt({1.0f, 1.0f, 0}));
    EXPECT_TRUE(map->HasTileAt({1.49f, 1.49f, 0}));
    EXPECT_FALSE(map->HasTileAt({1.5f, 1.2f, 0}));
    EXPECT_FALSE(map->HasTileAt({1.2f, 0.999f, 0}));
    EXPECT_EQ(map->CellToWorld({2, -1, 0}), Vector3(2, 0.5f, 0));
    EXPECT_EQ(map->GetCellCenterWorld({0, 0, 0}), Vector3(1.25f, 1.25f, 0));
    EXPECT_EQ(map->WorldToCell(map->GetCellCenterWorld({-7, 3, 0})), (Vector3Int{-7, 3, 0}));

    // Points far beyond int's range of cells (a guest's pose) give the last cell, not an overflow.
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    EXPECT_EQ(map->WorldToCell({3e38f, -3e38f, 0}), (Vector3Int{top, bottom, 0}));
    EXPECT_EQ(map->WorldToCell({2e9f, -1e10f, 0}), (Vector3Int{top, bottom, 0}));
    EXPECT_EQ(map->WorldToCell({std::numeric_limits<float>::quiet_NaN(), 1, 0}), (Vector3Int{0, 0, 0}));
    EXPECT_FALSE(map->HasTileAt({-std::numeric_limits<float>::infinity(), 1, 0}));
}

TEST_F(PhysicsTest, WallOutlinesRunAroundRegionsAndHoles) {
    Tilemap* map = Object("terrain", {0, 0})->AddComponent<Tilemap>();
    map->SetTilesFromRows({"###", "#.#", "###"}, {0, 0, 0}, Wall);
    auto loops = TilemapCollider2D::Outlines(*map);
    ASSERT_EQ(loops.size(), 2u);  // the outside and the hole, corners only
    auto area = [](const std::vector<Vector2>& p) {
        float a = 0;
        for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return a / 2;
    };
    std::vector<float> areas{area(loops[0]), area(loops[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_THAT(areas, testing::ElementsAre(-1.0f, 9.0f));  // the hole runs clockwise
    EXPECT_EQ(loops[0].size(), 4u);
    EXPECT_EQ(loops[1].size(), 4u);

    // Tiles that meet only at a corner keep outlines of their own.
    map->ClearAllTiles();
    map->SetTilesFromRows({".#", "#."}, {0, 0, 0}, Wall);
    loops = TilemapCollider2D::Outlines(*map);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_FLOAT_EQ(area(loops[0]), 1);
    EXPECT_FLOAT_EQ(area(loops[1]), 1);
}

TEST_F(PhysicsTest, TileWallsStopBodiesAndFollowTileChanges) {
    GameObject* terrain = Object("terrain", {0, 0}, "Terrain");
    Tilemap* map = terrain->AddComponent<Tilemap>();
    map->SetTilesFromRows({"#####", "#...#", "#####"}, {-2, -1, 0}, Wall);
    terrain->AddComponent<TilemapCollider2D>();
    GameObject* ball = Object("ball", {0, 0}, "Player");
    Rigidbody2D* rb = Body(ball);
    Circle(ball, 0.3f);

    rb->SetVelocity({10, 0});
    Steps(30);
    EXPECT_NEAR(ball->transform().position().x, 1.7f, 0.03f);  // the inner face of the right wall, less the radius

    // Driven into a wall at a slant, the body slides along it instead of sticking.
    rb->MovePosition({0, 0});
    rb->SetVelocity({3, 10});
    Steps(10);
    EXPECT_NEAR(ball->transform().position().y, 0.7f, 0.03f);
    EXPECT_NEAR(ball->transform().position().x, 0.6f, 0.05f);

    // A ray from the floor meets the wall's face.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {-1, 0}, 10, {Layers::GetMask({"Terrain"})});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -1, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-3f);

    // Open a door in the right wall: the walls are rebuilt.
    map->SetTile({2, 0, 0}, 0);
    rb->SetVelocity({10, 0});
    Steps(30);
    EXPECT_GT(ball->transform().position().x, 4);
}

}  // namespace
}  // namespace physics_test
