#pragma once
// Draws the Tilemap on the same object: every tile id has a look (the
// palette), drawn centred in its cell and scaled by the cell size, so a look
// authored for a 1 by 1 cell fits any grid. Sorted like every renderer (one
// tile layer, one renderer).
//
// The tiles' triangles are kept in chunks of 16 by 16 cells, each culled on
// its own, and made anew only when the tiles, the palette or the cell size
// change, or the drawn size changes by a quarter; a colour or material change
// only re-colours them. Glows are not drawn on tile maps.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Tilemap;

class TilemapRenderer : public Renderer {
public:
    TilemapRenderer() = default;
    TilemapRenderer(const TilemapRenderer& o);

    // The look drawn for a tile id; an empty name removes it. Tiles without
    // a look (or whose look is missing, logged once) are not drawn.
    void SetTileLook(int tile, std::string lookName);
    const std::string& tileLook(int tile) const;
    void ClearTileLooks();

    // Every tile's cell, at the object's pose.
    Bounds bounds() override;
    void Draw(DrawContext& ctx) override;

    // How often the tiles' triangles were made (tests, benchmarks).
    int buildCount() const { return buildCount_; }

private:
    static constexpr int kChunk = 16;
    struct Chunk {
        ShapeGeometry geometry;
        PackedMesh mesh;
    };
    // Makes the chunks' triangles from the tiles at this level of detail.
    void Build(const Tilemap& map, float pixelsPerUnit);

    std::unordered_map<int, std::string> palette_;
    std::vector<Chunk> chunks_;
    const Tilemap* builtMap_ = nullptr;
    uint64_t builtVersion_ = 0;
    float builtPixelsPerUnit_ = 0;
    bool paletteChanged_ = true;
    MaterialUse materialUse_;
    Color meshColor_;
    bool meshStale_ = true;
    int buildCount_ = 0;
};

}  // namespace engine
