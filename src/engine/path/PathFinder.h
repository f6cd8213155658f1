#pragma once
// The scene's path finder: a component holding a walkable grid of the room
// and answering point-to-point requests with waypoints.
//
// The grid covers the walkable tile map's tiles (its cell bounds, at its cell
// size unless nodeSize is set) or explicit bounds. A node is walkable when:
//   - the walkable tile map, if any, has a tile under the node's centre,
//   - no blocking tile map has a solid tile there,
//   - no collider on the obstacle layers (triggers too) overlaps a circle of
//     agentRadius around the centre.
// The grid is scanned on the first request and again on every Scan() (the
// level flow rescans after each room loads); objects that move later are not
// seen until then.
//
// A request whose end lies on an unwalkable node aims at the nearest walkable
// node within maxNearestNodeDistance. An end that cannot be reached from the
// start gives no path, unless partialPaths is on: then the path leads to the
// reachable node nearest to the end. The search is bounded by the grid (and
// the grid's size by maxGridNodes), so no request runs long.
//
// Defaults come from content/physics/pathfinder.json.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/path/GridGraph.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

class World;

struct Path {
    // Waypoints from the exact start to the end (the exact end when it was
    // reached), turning points only.
    std::vector<Vector3> vectorPath;
    bool error = true;     // no path: nothing reachable, or no path finder
    bool partial = false;  // ends short of the requested end
    explicit operator bool() const { return !error; }
};

class PathFinder : public Component {
public:
    PathFinder();

    // The enabled path finder of the world's active objects, or nullptr.
    static PathFinder* Active(World& world);
    static PathFinder* Active();

    void SetWalkableTilemap(Tilemap* map) { walkable_ = MakeRef(map); }
    void AddBlockingTilemap(Tilemap* map) { blocking_.emplace_back(map); }
    // An explicit grid instead of the walkable tile map's bounds.
    void SetBounds(Vector2 origin, int width, int height);
    // 0: the walkable tile map's cell size (1 without one).
    float nodeSize = 0;
    float agentRadius = 0.25f;
    uint32_t obstacleMask = 0;
    bool partialPaths = false;
    float maxNearestNodeDistance = 2.0f;
    int maxGridNodes = 250000;

    void Scan();
    bool scanned() const { return scanned_; }
    Path FindPath(Vector3 start, Vector3 end);
    bool IsWalkable(Vector3 world);
    const GridGraph& graph() const { return graph_; }

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Tilemap> walkable_;
    std::vector<Ref<Tilemap>> blocking_;
    bool explicitBounds_ = false;
    Vector2 boundsOrigin_;
    int boundsWidth_ = 0, boundsHeight_ = 0;
    GridGraph graph_;
    bool scanned_ = false;
};

}  // namespace engine
