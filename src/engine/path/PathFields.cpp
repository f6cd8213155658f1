// The fields that scene files set on the path finder.

#include "engine/core/ComponentFields.h"
#include "engine/path/PathFinder.h"

namespace engine {
namespace {

const auto pathFinder = ComponentFields<PathFinder>("PathFinder")
    .Float("nodeSize", &PathFinder::nodeSize)
    .Float("agentRadius", &PathFinder::agentRadius)
    .Bool("partialPaths", &PathFinder::partialPaths)
    .Float("maxNearestNodeDistance", &PathFinder::maxNearestNodeDistance)
    .Ref<Tilemap>("walkable", &PathFinder::SetWalkableTilemap)
    .RefList<Tilemap>("blocking", [](PathFinder& p, const std::vector<Tilemap*>& maps) {
        for (Tilemap* m : maps) p.AddBlockingTilemap(m);
    });

}  // namespace
}  // namespace engine
