#pragma once
// A grid of tiles on an object: cell (x, y) covers the object-local box from
// (x, y) × cellSize to (x + 1, y + 1) × cellSize, so the object's position is
// the corner of cell (0, 0). A tile is a positive number; 0 is no tile. What a
// tile shows and whether it is solid come from its TileInfo (a tile without
// one is solid and shows nothing). Cells use Vector3Int with z unused.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Cells [xMin, xMax) × [yMin, yMax).
struct CellBounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int width() const { return xMax - xMin; }
    int height() const { return yMax - yMin; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    bool Contains(int x, int y) const { return x >= xMin && x < xMax && y >= yMin && y < yMax; }
};

// What one tile number stands for: the look drawn in its cells and whether
// it is a wall (TilemapCollider2D outlines solid tiles only).
struct TileInfo {
    std::string look;
    bool solid = true;
};

class Tilemap : public Component {
public:
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s);

    void SetTile(Vector3Int cell, int tile);
    int GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return GetTile(cell) != 0; }
    // A tile is there and it is solid.
    bool IsSolid(Vector3Int cell) const;
    bool IsSolidAt(Vector3 world) const { return IsSolid(WorldToCell(world)); }

    void SetTileInfo(int tile, TileInfo info);
    // nullptr for a tile without one.
    const TileInfo* GetTileInfo(int tile) const;
    // Whether a tile lies under a world point (z ignored).
    bool HasTileAt(Vector3 world) const { return HasTile(WorldToCell(world)); }
    void ClearAllTiles();
    // Fills cells from text rows, the first row at the top: row i lies at
    // y = origin.y + rows.size() - 1 - i. `tileOf` gives the tile of a
    // character (0 leaves the cell empty).
    void SetTilesFromRows(const std::vector<std::string>& rows, Vector3Int origin,
                          const std::function<int(char)>& tileOf);

    // The box around every tile (empty when there are none).
    CellBounds cellBounds() const;
    int tileCount() const { return count_; }
    // Changes with every edit, so that users of the tiles know to rebuild.
    uint64_t version() const { return version_; }

    // The cell under a world point. A point on the line between two cells
    // (within a ten-thousandth of a cell) belongs to the upper / right cell.
    Vector3Int WorldToCell(Vector3 world) const;
    // The world position of a cell's lower-left corner, and of its centre.
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;

private:
    void Grow(int x, int y);
    void Changed();

    Vector2 cellSize_{1, 1};
    CellBounds store_;       // the cells held in tiles_, tiles or not
    std::vector<int> tiles_;  // row by row from store_.yMin
    std::vector<std::pair<int, TileInfo>> infos_;
    int count_ = 0;
    uint64_t version_ = 0;
};

}  // namespace engine
