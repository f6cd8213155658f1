/*
 * Samples tile maps and colliders around each node's centre into a walkable grid, then answers
 * path requests on that grid. The constructor reads defaults from a JSON file, and Awake adds the
 * finder to its world's roster, where Active looks it up. IsWalkable and FindPath scan first if no
 * scan has run; later calls read the stored grid, so a changed node size, bounds or tile map shows
 * up after the next Scan. FindPath picks a start node, then a goal in the same region, and thins
 * the nodes between them to waypoints.
 */
#include "engine/path/PathFinder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

namespace {
constexpr const char* kSettingsFile = "physics/pathfinder.json";
}

PathFinder::PathFinder() {
    obstacleMask = Layers::GetMask({"Terrain", "Obstacle"});
    auto bytes = Resources::LoadBytes(kSettingsFile);
    if (!bytes) return;
    // With exceptions off, malformed text comes back as a discarded value, and the check below
    // then keeps the built-in defaults.
    nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Path finder settings '{}' are not valid JSON", kSettingsFile);
        return;
    }
    nodeSize = std::max(0.0f, j.value("nodeSize", nodeSize));
    agentRadius = std::max(0.0f, j.value("agentRadius", agentRadius));
    partialPaths = j.value("partialPaths", partialPaths);
    maxNearestNodeDistance = std::max(0.0f, j.value("maxNearestNodeDistance", maxNearestNodeDistance));
    maxGridNodes = std::max(1, j.value("maxGridNodes", maxGridNodes));
    if (auto it = j.find("obstacleLayers"); it != j.end() && it->is_array()) {
        // A list in the file replaces the default mask; an empty one leaves it 0, and Scan then
        // skips the collider test.
        obstacleMask = 0;
        for (auto& name : *it) {
            int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
            if (layer < 0) Log::Warning("Path finder settings: unknown layer {}", name.dump());
            obstacleMask |= Layers::Bit(layer);
        }
    }
}

// Path requests ask for it many times a frame: the world's finders are kept at hand.
PathFinder* PathFinder::Active(World& world) {
    auto* roster = world.FindSingleton<ComponentRoster<PathFinder>>();
    return roster ? roster->FirstActive() : nullptr;
}

void PathFinder::Awake() { world().Singleton<ComponentRoster<PathFinder>>().Add(*this); }
void PathFinder::OnDestroy() { world().Singleton<ComponentRoster<PathFinder>>().Remove(*this); }

PathFinder* PathFinder::Active() {
    World* w = World::Current();
    return w ? Active(*w) : nullptr;
}

void PathFinder::SetBounds(Vector2 origin, int width, int height) {
    explicitBounds_ = true;
    boundsOrigin_ = origin;
    boundsWidth_ = width;
    boundsHeight_ = height;
}

void PathFinder::Scan() {
    PhysicsWorld2D& physics = world().Singleton<PhysicsWorld2D>();
    physics.SyncTransforms();
    Tilemap* walk = walkable_.get();
    float ns = nodeSize > 0 ? nodeSize : (walk ? walk->cellSize().x : 1.0f);
    Vector2 origin;
    int w = 0, h = 0;
    if (explicitBounds_) {
        origin = boundsOrigin_;
        w = boundsWidth_, h = boundsHeight_;
    } else if (walk) {
        CellBounds b = walk->cellBounds();
        origin = walk->CellToWorld({b.xMin, b.yMin, 0}).xy();
        Vector2 cs = walk->cellSize();
        // A node size from a template may be tiny: held within int's range.
        w = Mathf::CeilToInt(double(b.width()) * cs.x / ns - 1e-4);
        // 7 cells of size 1 at node size 0.7 divide to about 10.0000002 in floating point; taking
        // off 1e-4 keeps that at 10 nodes instead of 11.
        h = Mathf::CeilToInt(double(b.height()) * cs.y / ns - 1e-4);
    } else {
        Log::Warning("Path finder on '{}' has neither a walkable tile map nor bounds", gameObject().name());
    }
    // Multiplied as doubles because w * h could overflow int. With 1000x1000 nodes and a limit of
    // 250000, grow is 2: 500x500 nodes of twice the size cover the same area.
    if (w > 0 && h > 0 && double(w) * double(h) > double(maxGridNodes)) {
        // A grid this large would make scans and searches slow: coarser nodes instead.
        float grow = float(std::sqrt(double(w) * double(h) / double(maxGridNodes)));
        Log::Warning("Path grid of {}x{} nodes is above {}: node size {} becomes {}", w, h, maxGridNodes, ns, ns * grow);
        w = Mathf::CeilToInt(double(w) / grow), h = Mathf::CeilToInt(double(h) / grow);
        ns *= grow;
    }
    graph_.Reset(origin, w, h, ns);
    QueryFilter obstacles{obstacleMask, Triggers::Include};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector3 c = graph_.NodeCenter({x, y});
            bool ok = !walk || walk->HasTileAt(c);
            for (auto& b : blocking_)
                if (ok && b && b->IsSolidAt(c)) ok = false;
            // Tested last, so nodes the tile maps already rule out cost no physics query.
            if (ok && obstacleMask && !physics.OverlapCircleAll(c.xy(), agentRadius, obstacles).empty()) ok = false;
            graph_.SetWalkable(x, y, ok);
        }
    graph_.RebuildRegions();
    // Set even for an empty grid, so a finder with neither map nor bounds does not scan and warn
    // again on each request.
    scanned_ = true;
}

bool PathFinder::IsWalkable(Vector3 world) {
    if (!scanned_) Scan();
    Vector2Int n = graph_.NodeAt(world.xy());
    return graph_.IsWalkable(n.x, n.y);
}

Path PathFinder::FindPath(Vector3 start, Vector3 end) {
    if (!scanned_) Scan();
    Path path;
    auto from = graph_.NearestWalkable(start.xy(), maxNearestNodeDistance);
    if (!from) return path;
    const int region = graph_.RegionOf(*from);
    Vector2Int endNode = graph_.NodeAt(end.xy());
    bool exactEnd = false;
    std::optional<Vector2Int> goal;
    // A walkable end in another region leaves goal empty: no nearby node stands in for it, and
    // without partialPaths the request fails.
    if (graph_.IsWalkable(endNode.x, endNode.y)) {
        if (graph_.RegionOf(endNode) == region) {
            goal = endNode;
            exactEnd = true;
        }
    } else {
        // The end lies in an obstacle or off the grid: the reachable ground beside it will do.
        goal = graph_.NearestWalkable(end.xy(), maxNearestNodeDistance, region);
    }
    if (!goal && partialPaths) goal = graph_.ClosestInRegion(end.xy(), region);
    if (!goal) return path;

    std::vector<Vector2Int> nodes = graph_.FindNodes(*from, *goal);
    if (nodes.empty()) return path;
    auto& out = path.vectorPath;
    out.push_back({start.x, start.y, 0});
    if (graph_.NodeAt(start.xy()) != *from) out.push_back(graph_.NodeCenter(*from));
    // Keeps a node where the step changes: of (0,0), (1,0), (2,0), (3,1) the loop adds just (2,0).
    // A single-node path skips the loop and runs straight from start to end.
    for (size_t i = 1; i + 1 < nodes.size(); ++i)
        if (nodes[i] - nodes[i - 1] != nodes[i + 1] - nodes[i]) out.push_back(graph_.NodeCenter(nodes[i]));
    out.push_back(exactEnd ? Vector3{end.x, end.y, 0} : Vector3(graph_.NodeCenter(*goal)));
    path.error = false;
    // Also true when an end in an obstacle was swapped for a node beside it, even with
    // partialPaths off.
    path.partial = !exactEnd;
    return path;
}

}  // namespace engine
