#pragma once
// A grid of square nodes, each walkable or not, and A* over it. Moves go to
// the eight neighbours; a diagonal move needs both nodes beside it walkable,
// so paths never cut a corner. Nodes are grouped into connected regions, so a
// search for an unreachable node is refused at once instead of searching the
// whole grid.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GridGraph {
public:
    // Node (x, y) covers origin + [x, x + 1) × nodeSize by [y, y + 1) × nodeSize. All unwalkable.
    void Reset(Vector2 origin, int width, int height, float nodeSize);
    void SetWalkable(int x, int y, bool on);
    bool IsWalkable(int x, int y) const;
    // Call after walkability changed, before searching.
    void RebuildRegions();

    int width() const { return width_; }
    int height() const { return height_; }
    float nodeSize() const { return nodeSize_; }
    Vector2 origin() const { return origin_; }
    bool Contains(Vector2Int n) const { return n.x >= 0 && n.y >= 0 && n.x < width_ && n.y < height_; }
    // The node under a point (possibly outside the grid) and a node's centre.
    Vector2Int NodeAt(Vector2 world) const;
    Vector2 NodeCenter(Vector2Int n) const;
    // 0 for unwalkable nodes and nodes outside; equal numbers are connected.
    int RegionOf(Vector2Int n) const;

    // The walkable node nearest to a point within maxDistance, optionally only
    // in one region; ties go to the lower row, then the lower column.
    std::optional<Vector2Int> NearestWalkable(Vector2 world, float maxDistance, int region = 0) const;
    // The node of `region` closest to a point, however far.
    std::optional<Vector2Int> ClosestInRegion(Vector2 world, int region) const;
    // Nodes from start to goal, both included; empty when no path exists.
    std::vector<Vector2Int> FindNodes(Vector2Int start, Vector2Int goal) const;

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

    Vector2 origin_;
    int width_ = 0, height_ = 0;
    float nodeSize_ = 1;
    std::vector<uint8_t> walkable_;
    std::vector<int> region_;
};

}  // namespace engine
