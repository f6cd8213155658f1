#pragma once
// Walls from the solid tiles of the Tilemap on the same object: every region
// of touching solid tiles becomes closed chain outlines around it (holes get
// their own), solid from outside, so bodies slide along walls without catching on
// tile seams. Rebuilt when the tiles change (at the next fixed step or query).

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class Tilemap;

class TilemapCollider2D : public Collider2D {
public:
    void GetShapes(std::vector<ColliderShape>& out) const override;
    // Called by the tile map when its tiles change.
    void TilesChanged() { ShapeChanged(); }

    // The outlines of the solid tiles of `map` in its object's local space:
    // counter-clockwise around tiles, clockwise around holes.
    static std::vector<std::vector<Vector2>> Outlines(const Tilemap& map);
};

}  // namespace engine
