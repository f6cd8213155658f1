// The fields that scene and template files set on tile maps (the tiles
// themselves are written as rows, see content/README.md).

#include "engine/core/ComponentFields.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace engine {
namespace {

const auto tilemap = ComponentFields<Tilemap>("Tilemap").Vec2("cellSize", &Tilemap::SetCellSize);

const auto tilemapCollider = ComponentFields<TilemapCollider2D>("TilemapCollider2D").Inherits<Collider2D>();

// A tile layer of a scene file gets one drawing its palette's looks; the
// file may set its colour or material as on any renderer.
const auto tilemapRenderer = ComponentFields<TilemapRenderer>("TilemapRenderer").Inherits<Renderer>();

}  // namespace
}  // namespace engine
