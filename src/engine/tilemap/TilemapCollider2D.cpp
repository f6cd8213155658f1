#include "engine/tilemap/TilemapCollider2D.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

namespace {
struct Edge {
    Vector2Int from, to;
    bool used = false;
};
// +1 for a left turn from d1 to d2, 0 straight on, -1 right, -2 back.
int Turn(Vector2Int d1, Vector2Int d2) {
    int cross = d1.x * d2.y - d1.y * d2.x;
    if (cross != 0) return cross > 0 ? 1 : -1;
    return d1 == d2 ? 0 : -2;
}
}  // namespace

std::vector<std::vector<Vector2>> TilemapCollider2D::Outlines(const Tilemap& map) {
    // Every solid tile side that faces a cell without one, directed with the tile on its
    // left; chained, these run counter-clockwise around tiles.
    std::vector<Edge> edges;
    std::unordered_map<Vector2Int, std::vector<size_t>> from;
    CellBounds b = map.cellBounds();
    auto add = [&](Vector2Int a, Vector2Int c) {
        from[a].push_back(edges.size());
        edges.push_back({a, c});
    };
    for (int y = b.yMin; y < b.yMax; ++y)
        for (int x = b.xMin; x < b.xMax; ++x) {
            if (!map.IsSolid({x, y, 0})) continue;
            if (!map.IsSolid({x, y - 1, 0})) add({x, y}, {x + 1, y});
            if (!map.IsSolid({x + 1, y, 0})) add({x + 1, y}, {x + 1, y + 1});
            if (!map.IsSolid({x, y + 1, 0})) add({x + 1, y + 1}, {x, y + 1});
            if (!map.IsSolid({x - 1, y, 0})) add({x, y + 1}, {x, y});
        }

    std::vector<std::vector<Vector2>> loops;
    const Vector2 cs = map.cellSize();
    for (size_t first = 0; first < edges.size(); ++first) {
        if (edges[first].used) continue;
        std::vector<Vector2Int> corners;
        size_t e = first;
        while (!edges[e].used) {
            edges[e].used = true;
            corners.push_back(edges[e].from);
            Vector2Int dir = edges[e].to - edges[e].from;
            // Where two tiles meet only at a corner, turning left keeps each outline to its own tile.
            size_t next = e;
            int best = -3;
            for (size_t cand : from[edges[e].to]) {
                if (edges[cand].used && cand != first) continue;
                int t = Turn(dir, edges[cand].to - edges[cand].from);
                if (t > best) best = t, next = cand;
            }
            if (next == e) break;
            e = next;
        }
        // Keep only the corners where the outline turns.
        std::vector<Vector2> loop;
        const size_t n = corners.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2Int prev = corners[(i + n - 1) % n], cur = corners[i], nxt = corners[(i + 1) % n];
            if (Turn(cur - prev, nxt - cur) == 0) continue;
            loop.push_back({float(cur.x) * cs.x, float(cur.y) * cs.y});
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

void TilemapCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    const Tilemap* map = GetComponent<Tilemap>();
    if (!map) return;
    for (auto& loop : Outlines(*map)) {
        for (auto& v : loop) v += offset();
        out.push_back({ColliderShape::Kind::Loop, std::move(loop), 0});
    }
}

}  // namespace engine
