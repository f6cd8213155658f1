// Tile maps drawn: each tile id's look in its cell, kept until the tiles
// change. The target is 200 by 100 with a camera of orthographic size 5:
// 10 pixels per world unit, world (0, 0) at pixel (100, 50).

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

using testing_support::Near;

Look Square(const char* name, Color c) { return testing_support::BoxLook(name, c, {1, 1}); }

class TilemapDrawTest : public testing_support::WorldTest {
protected:
    TilemapDrawTest() {
        target = RenderTarget::OpenOffscreen({200, 100});
        world.CreateGameObject("cam")->AddComponent<Camera>()->backgroundColor = Color::black();
        auto& looks = world.Singleton<LookLibrary>();
        looks.Add(Square("wall", Color::red()));
        looks.Add(Square("floor", Color::blue()));
        // Cell (0, 0) has its lower-left corner at world (-10, -5): pixel (0, 100).
        GameObject* go = world.CreateGameObject("Terrain");
        go->transform().SetPosition({-10, -5, 0});
        map = go->AddComponent<Tilemap>();
        tiles = go->AddComponent<TilemapRenderer>();
        tiles->SetTileLook(1, "wall");
        tiles->SetTileLook(2, "floor");
    }
    Color At(int x, int y) {
        target->Draw(world);
        return target->PixelAt(x, y);
    }
    // The pixel at the centre of a cell.
    Color Cell(int x, int y) { return At(x * 10 + 5, 100 - (y * 10 + 5)); }

    std::unique_ptr<RenderTarget> target;
    Tilemap* map = nullptr;
    TilemapRenderer* tiles = nullptr;
};

TEST_F(TilemapDrawTest, TilesAreDrawnInTheirCellsAndRemadeOnlyWhenTheyChange) {
    ASSERT_TRUE(target);
    map->SetTilesFromRows({"#.#", "#3#"}, {0, 0, 0}, [](char c) { return c == '#' ? 1 : c == '.' ? 2 : c == '3' ? 3 : 0; });
    EXPECT_TRUE(Near(Cell(0, 0), Color::red()));
    EXPECT_TRUE(Near(Cell(1, 1), Color::blue()));
    EXPECT_TRUE(Near(Cell(1, 0), Color::black()));  // tile 3 has no look
    EXPECT_TRUE(Near(Cell(5, 0), Color::black()));
    EXPECT_EQ(tiles->buildCount(), 1);

    Cell(0, 0);
    tiles->SetColor({1, 1, 1, 0.5f});  // re-coloured, not remade
    EXPECT_NEAR(Cell(0, 0).r, 0.5f, 0.03f);
    tiles->SetColor(Color::white());
    EXPECT_EQ(tiles->buildCount(), 1);

    map->SetTile({1, 1, 0}, 1);
    map->SetTile({5, 0, 0}, 2);
    EXPECT_TRUE(Near(Cell(1, 1), Color::red()));
    EXPECT_TRUE(Near(Cell(5, 0), Color::blue()));
    EXPECT_EQ(tiles->buildCount(), 2);
    tiles->SetTileLook(1, "floor");
    EXPECT_TRUE(Near(Cell(0, 0), Color::blue()));
    EXPECT_EQ(tiles->buildCount(), 3);

    // Cells scale the looks; the map reports the cells it covers.
    map->SetCellSize({2, 2});
    EXPECT_TRUE(Near(At(12, 100 - 12), Color::blue()));  // cell (0, 0) now spans 20 pixels
    Bounds b = tiles->bounds();
    EXPECT_NEAR(b.min().x, -10, 1e-4f);
    EXPECT_NEAR(b.size.x, 12, 1e-4f);  // cells 0 to 5, two units each
    EXPECT_NEAR(b.size.y, 4, 1e-4f);
}

TEST_F(TilemapDrawTest, ChunksOffTheTargetAreSkippedAndSortingHolds) {
    // One chunk on screen, one far off it.
    map->SetTile({0, 0, 0}, 1);
    map->SetTile({200, 0, 0}, 1);
    EXPECT_TRUE(Near(Cell(0, 0), Color::red()));
    EXPECT_EQ(target->canvas().stats().culled, 1);

    // A look in front of the floor layer, whatever the order of enabling.
    tiles->SetSortingLayerName("Floor");
    GameObject* go = world.CreateGameObject("on top");
    go->transform().SetPosition({-9.5f, -4.5f, 0});
    world.Singleton<LookLibrary>().Add(Square("blue", Color::blue()));
    go->AddComponent<LookRenderer>("blue");
    EXPECT_TRUE(Near(Cell(0, 0), Color::blue()));
}

}  // namespace
