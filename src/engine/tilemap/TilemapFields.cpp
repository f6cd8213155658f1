// The fields that scene and template files set on tile maps (the tiles
// themselves are written as rows, see content/README.md).

#include "engine/core/ComponentFields.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace engine {
namespace {

const auto tilemap = ComponentFields<Tilemap>("Tilemap").Vec2("cellSize", &Tilemap::SetCellSize);

const auto tilemapCollider = ComponentFields<TilemapCollider2D>("TilemapCollider2D").Inherits<Collider2D>();

}  // namespace
}  // namespace engine
