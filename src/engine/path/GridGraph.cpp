/*
 * Keeps a grid of walkable nodes, labels the connected areas and finds shortest eight-way paths
 * with A*. The order of use is Reset, SetWalkable for the open nodes, then RebuildRegions, because
 * the region queries and FindNodes rely on labels that SetWalkable doesn't update. Points are
 * turned into nodes by NodeAt or the nearest-node searches, and FindNodes compares regions first
 * so that unreachable goals cost no search. Region 0 marks a node without a label.
 */
#include "engine/path/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/WholeNumbers.h"

namespace engine {

// Every node starts blocked and unlabelled. Negative dimensions give an empty grid, and a node
// size that isn't positive becomes 1, since NodeAt divides by it.
void GridGraph::Reset(Vector2 origin, int width, int height, float nodeSize) {
    origin_ = origin;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    nodeSize_ = nodeSize > 0 ? nodeSize : 1.0f;
    walkable_.assign(size_t(width_) * size_t(height_), 0);
    region_.assign(walkable_.size(), 0);
}

// Nodes outside the grid are ignored. Until RebuildRegions runs, a newly opened node keeps its old
// label, so FindNodes may find no path to it.
void GridGraph::SetWalkable(int x, int y, bool on) {
    if (Contains({x, y})) walkable_[Index(x, y)] = on ? 1 : 0;
}

bool GridGraph::IsWalkable(int x, int y) const { return Contains({x, y}) && walkable_[Index(x, y)] != 0; }

// Labels count up from 1 in row order: a single row of open, blocked, open becomes 1, 0, 2. An
// explicit stack is used, so a large area can't exhaust the call stack.
void GridGraph::RebuildRegions() {
    // Diagonal moves need both side nodes walkable, so four-way flood fill
    // finds exactly the nodes that paths can join.
    region_.assign(walkable_.size(), 0);
    int next = 0;
    std::vector<Vector2Int> stack;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!walkable_[Index(x, y)] || region_[Index(x, y)]) continue;
            ++next;
            region_[Index(x, y)] = next;
            stack.push_back({x, y});
            while (!stack.empty()) {
                Vector2Int n = stack.back();
                stack.pop_back();
                const Vector2Int steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (Vector2Int s : steps) {
                    Vector2Int m = n + s;
                    if (!IsWalkable(m.x, m.y) || region_[Index(m.x, m.y)]) continue;
                    // Labelled when pushed, not when popped, so no node enters the stack twice.
                    region_[Index(m.x, m.y)] = next;
                    stack.push_back(m);
                }
            }
        }
}

// The result may lie outside the grid. With origin 0 and node size 0.5, the point (1.2, -0.1)
// gives (2, -1); truncating instead of flooring would wrongly put it in row 0.
Vector2Int GridGraph::NodeAt(Vector2 world) const {
    // In double and held within int's range: a point may lie anywhere.
    return {Mathf::FloorToInt((double(world.x) - origin_.x) / nodeSize_),
            Mathf::FloorToInt((double(world.y) - origin_.y) / nodeSize_)};
}

Vector2 GridGraph::NodeCenter(Vector2Int n) const {
    return {origin_.x + (float(n.x) + 0.5f) * nodeSize_, origin_.y + (float(n.y) + 0.5f) * nodeSize_};
}

int GridGraph::RegionOf(Vector2Int n) const { return Contains(n) ? region_[Index(n.x, n.y)] : 0; }

// Region 0 accepts any walkable node. On equal distances the first in row order wins, as only a
// strictly smaller one replaces it.
std::optional<Vector2Int> GridGraph::NearestWalkable(Vector2 world, float maxDistance, int region) const {
    Vector2Int c = NodeAt(world);
    // The window searched, in 64 bits and cut to the grid: the point and the
    // distance may be anything.
    const int64_t reach = int64_t(Mathf::CeilToInt(std::max(0.0f, maxDistance) / nodeSize_)) + 1;
    const int x0 = int(std::max<int64_t>(0, c.x - reach)), x1 = int(std::min<int64_t>(width_ - 1, c.x + reach));
    const int y0 = int(std::max<int64_t>(0, c.y - reach)), y1 = int(std::min<int64_t>(height_ - 1, c.y + reach));
    std::optional<Vector2Int> best;
    float bestD = std::numeric_limits<float>::max();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!walkable_[Index(x, y)] || (region && region_[Index(x, y)] != region)) continue;
            float d = (NodeCenter({x, y}) - world).sqrMagnitude();
            if (d < bestD) bestD = d, best = Vector2Int{x, y};
        }
    // Distances are to centres, so half a node's diagonal (about 0.7071 of its size) is allowed on
    // top. With a maxDistance of 0, a point in the corner of a walkable node still finds that
    // node.
    if (best && std::sqrt(bestD) > maxDistance + nodeSize_ * 0.7072f) return std::nullopt;
    return best;
}

// Scans the whole grid without a distance limit. Unlike in NearestWalkable, region 0 isn't a
// wildcard here: it matches the unlabelled nodes.
std::optional<Vector2Int> GridGraph::ClosestInRegion(Vector2 world, int region) const {
    std::optional<Vector2Int> best;
    float bestD = std::numeric_limits<float>::max();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (region_[Index(x, y)] != region) continue;
            float d = (NodeCenter({x, y}) - world).sqrMagnitude();
            if (d < bestD) bestD = d, best = Vector2Int{x, y};
        }
    return best;
}

// Returns the nodes from start to goal, both included; equal ends give one node. Empty means no
// path.
std::vector<Vector2Int> GridGraph::FindNodes(Vector2Int start, Vector2Int goal) const {
    if (!IsWalkable(start.x, start.y) || !IsWalkable(goal.x, goal.y)) return {};
    if (RegionOf(start) != RegionOf(goal)) return {};
    constexpr float kDiag = 1.41421356f;
    // The exact cost on an open grid: for offsets 5 and 2, two diagonal and three straight steps,
    // 5 + 0.414 * 2 = 5.83. As it doesn't overestimate, the goal's cost is settled when it is
    // popped.
    auto h = [&](int x, int y) {
        float dx = float(std::abs(x - goal.x)), dy = float(std::abs(y - goal.y));
        return std::max(dx, dy) + (kDiag - 1.0f) * std::min(dx, dy);
    };
    const size_t n = walkable_.size();
    std::vector<float> g(n, std::numeric_limits<float>::max());
    std::vector<int> parent(n, -1);
    std::vector<uint8_t> closed(n, 0);
    struct Open {
        float f, h;
        int index;
        // priority_queue puts the largest on top, so the comparisons are reversed. The index as
        // last resort makes the choice among equals repeatable.
        bool operator<(const Open& o) const {  // the queue's top is the smallest f, then h, then index
            if (f != o.f) return f > o.f;
            if (h != o.h) return h > o.h;
            return index > o.index;
        }
    };
    std::priority_queue<Open> open;
    const int s = int(Index(start.x, start.y)), t = int(Index(goal.x, goal.y));
    g[size_t(s)] = 0;
    open.push({h(start.x, start.y), h(start.x, start.y), s});
    while (!open.empty()) {
        Open cur = open.top();
        open.pop();
        // A node is pushed again whenever a cheaper way to it is found; the outdated entries come
        // up later and are skipped here.
        if (closed[size_t(cur.index)]) continue;
        closed[size_t(cur.index)] = 1;
        if (cur.index == t) break;
        // Relies on Index being row by row, y * width_ + x.
        int x = cur.index % width_, y = cur.index / width_;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                int nx = x + dx, ny = y + dy;
                if (!IsWalkable(nx, ny)) continue;
                if (dx && dy && (!IsWalkable(x + dx, y) || !IsWalkable(x, y + dy))) continue;  // no corner cutting
                size_t ni = Index(nx, ny);
                if (closed[ni]) continue;
                float ng = g[size_t(cur.index)] + ((dx && dy) ? kDiag : 1.0f);
                if (ng >= g[ni]) continue;
                g[ni] = ng;
                parent[ni] = cur.index;
                float hh = h(nx, ny);
                open.push({ng + hh, hh, int(ni)});
            }
    }
    // Reached without the goal when the labels are older than the last SetWalkable calls and the
    // nodes are no longer joined.
    if (!closed[size_t(t)]) return {};
    std::vector<Vector2Int> nodes;
    // Only the start keeps the parent -1, which ends the walk back from the goal.
    for (int i = t; i != -1; i = parent[size_t(i)]) nodes.push_back({i % width_, i / width_});
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

}  // namespace engine
