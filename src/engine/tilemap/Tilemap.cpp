/*
 * Keeps tile numbers in one dense array, row by row, that covers the rectangle store_ and grows
 * when a tile is set outside it. Cells outside the rectangle read as 0, so store_ and tiles_ have
 * to change together. Edits that alter something end in Changed, which raises the version and
 * notifies the colliders on the same object.
 */
#include "engine/tilemap/Tilemap.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/WholeNumbers.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace engine {
namespace {
constexpr float kEdge = 1e-4f;
int CellOf(float v, float size) { return Mathf::FloorToInt(v / size + kEdge); }
}  // namespace

void Tilemap::SetCellSize(Vector2 s) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // keeping the division in CellOf valid.
    if (!(s.x > 0) || !(s.y > 0)) return;
    cellSize_ = s;
    Changed();
}

// The first tile gets a box of exactly one cell. Setting x = 1 beside a lone tile at x = 0 then
// moves xMax to 10, so cells 2 to 9 need no further copy.
void Tilemap::Grow(int x, int y) {
    if (store_.Contains(x, y)) return;
    CellBounds nb = store_;
    if (store_.empty()) nb = {x, y, x + 1, y + 1};
    // Grow with some room to spare, so that filling a map row by row stays cheap.
    if (x < nb.xMin) nb.xMin = x - 8;
    if (y < nb.yMin) nb.yMin = y - 8;
    if (x >= nb.xMax) nb.xMax = x + 9;
    if (y >= nb.yMax) nb.yMax = y + 9;
    std::vector<int> t(size_t(nb.width()) * size_t(nb.height()), 0);
    // Old cells are read with the old origin and width, so store_ may be replaced only after this
    // copy.
    for (int yy = store_.yMin; yy < store_.yMax; ++yy)
        for (int xx = store_.xMin; xx < store_.xMax; ++xx)
            t[size_t(yy - nb.yMin) * size_t(nb.width()) + size_t(xx - nb.xMin)] =
                tiles_[size_t(yy - store_.yMin) * size_t(store_.width()) + size_t(xx - store_.xMin)];
    tiles_ = std::move(t);
    store_ = nb;
}

void Tilemap::SetTile(Vector3Int cell, int tile) {
    if (tile < 0) tile = 0;
    // Erasing outside the stored box changes nothing and must not enlarge it.
    if (tile == 0 && !store_.Contains(cell.x, cell.y)) return;
    Grow(cell.x, cell.y);
    int& slot = tiles_[size_t(cell.y - store_.yMin) * size_t(store_.width()) + size_t(cell.x - store_.xMin)];
    if (slot == tile) return;
    // Going from 0 to 5 adds one, from 5 to 0 takes one away, and from 5 to 7 leaves the count
    // alone.
    count_ += (tile != 0) - (slot != 0);
    slot = tile;
    Changed();
}

int Tilemap::GetTile(Vector3Int cell) const {
    if (!store_.Contains(cell.x, cell.y)) return 0;
    return tiles_[size_t(cell.y - store_.yMin) * size_t(store_.width()) + size_t(cell.x - store_.xMin)];
}

bool Tilemap::IsSolid(Vector3Int cell) const {
    int tile = GetTile(cell);
    if (tile == 0) return false;
    const TileInfo* info = GetTileInfo(tile);
    return !info || info->solid;
}

void Tilemap::SetTileInfo(int tile, TileInfo info) {
    if (tile <= 0) return;
    for (auto& [t, i] : infos_)
        if (t == tile) {
            i = std::move(info);
            Changed();
            return;
        }
    infos_.emplace_back(tile, std::move(info));
    Changed();
}

// The pointer refers into infos_, so adding info for another tile may invalidate it; don't keep it
// across SetTileInfo.
const TileInfo* Tilemap::GetTileInfo(int tile) const {
    for (auto& [t, i] : infos_)
        if (t == tile) return &i;
    return nullptr;
}

void Tilemap::ClearAllTiles() {
    tiles_.clear();
    store_ = {};
    count_ = 0;
    Changed();
}

void Tilemap::SetTilesFromRows(const std::vector<std::string>& rows, Vector3Int origin,
                               const std::function<int(char)>& tileOf) {
    const int n = int(rows.size());
    // With three rows and origin.y = 0, row 0 lands at y = 2. Rows may differ in length, and a 0
    // from tileOf erases a tile already there.
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < int(rows[size_t(i)].size()); ++x)
            SetTile({origin.x + x, origin.y + n - 1 - i, 0}, tileOf(rows[size_t(i)][size_t(x)]));
}

CellBounds Tilemap::cellBounds() const {
    CellBounds b;
    bool any = false;
    for (int y = store_.yMin; y < store_.yMax; ++y)
        for (int x = store_.xMin; x < store_.xMax; ++x) {
            if (!tiles_[size_t(y - store_.yMin) * size_t(store_.width()) + size_t(x - store_.xMin)]) continue;
            // The first tile found replaces the default box; otherwise a lone tile at (5, 5) would
            // give a box reaching back to (0, 0).
            if (!any) b = {x, y, x + 1, y + 1};
            b.xMin = std::min(b.xMin, x), b.yMin = std::min(b.yMin, y);
            b.xMax = std::max(b.xMax, x + 1), b.yMax = std::max(b.yMax, y + 1);
            any = true;
        }
    return b;
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint(world);
    return {CellOf(local.x, cellSize_.x), CellOf(local.y, cellSize_.y), 0};
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    return transform().TransformPoint({float(cell.x) * cellSize_.x, float(cell.y) * cellSize_.y, 0});
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    return transform().TransformPoint(
        {(float(cell.x) + 0.5f) * cellSize_.x, (float(cell.y) + 0.5f) * cellSize_.y, 0});
}

void Tilemap::Changed() {
    // Raised before the colliders are told, so one that reads the version in TilesChanged sees the
    // new value.
    ++version_;
    // Every outline of the tiles: a wall may carry a trigger one beside its solid one.
    std::vector<TilemapCollider2D*> outlines;
    gameObject().GetComponents<TilemapCollider2D>(outlines);
    for (TilemapCollider2D* c : outlines) c->TilesChanged();
}

}  // namespace engine
