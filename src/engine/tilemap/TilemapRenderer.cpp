/*
 * Turns the tiles of a tile map into triangles and draws them chunk by chunk. Draw compares the
 * map, its version, the palette flag and the drawn scale with what Build last recorded, and calls
 * Build when they no longer fit. Build fills each chunk's plain geometry; Draw then colours that
 * geometry into the packed mesh it sends out, so a new colour repeats only the second step.
 */
#include "engine/tilemap/TilemapRenderer.h"

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {
namespace {

// Chunk coordinate of a cell: floor division, so negative cells chunk as well.
int ChunkOf(int v, int size) { return v >= 0 ? v / size : -((-v - 1) / size) - 1; }

}  // namespace

// A copy draws the same palette and makes its own triangles.
TilemapRenderer::TilemapRenderer(const TilemapRenderer& o) : Renderer(o), palette_(o.palette_) {}

void TilemapRenderer::SetTileLook(int tile, std::string lookName) {
    // Either way only the flag is set, so a run of calls costs one rebuild at the next Draw.
    if (lookName.empty()) palette_.erase(tile);
    else palette_[tile] = std::move(lookName);
    paletteChanged_ = true;
}

const std::string& TilemapRenderer::tileLook(int tile) const {
    // Static, because a reference is returned; one to a palette entry lasts until that entry is
    // removed.
    static const std::string none;
    auto it = palette_.find(tile);
    return it != palette_.end() ? it->second : none;
}

void TilemapRenderer::ClearTileLooks() {
    palette_.clear();
    paletteChanged_ = true;
}

void TilemapRenderer::Build(const Tilemap& map, float ppu) {
    ++buildCount_;
    chunks_.clear();
    // Each tile's look tessellated once, in cell units around the cell's centre.
    LookLibrary& looks = world().Singleton<LookLibrary>();
    Vector2 cell = map.cellSize();
    std::unordered_map<int, ShapeGeometry> tileMeshes;
    for (const auto& [tile, name] : palette_) {
        std::shared_ptr<const Look> look = looks.Find(name);
        // The tile then has no entry in tileMeshes, and the cell loop skips it.
        if (!look) continue;
        std::vector<PlacedShape> shapes;
        for (const Shape& s : look->shapes) shapes.push_back({&s, Transform2D::Scale(cell)});
        Materials::BuildGeometry(shapes, ppu, false, tileMeshes[tile]);
    }
    CellBounds b = map.cellBounds();
    std::map<std::pair<int, int>, size_t> chunkIndex;
    for (int y = b.yMin; y < b.yMax; ++y)
        for (int x = b.xMin; x < b.xMax; ++x) {
            int tile = map.GetTile({x, y, 0});
            if (!tile) continue;
            auto t = tileMeshes.find(tile);
            if (t == tileMeshes.end() || t->second.mesh.indices.empty()) continue;
            // Cell (-1, 16) goes to chunk (-1, 1).
            auto key = std::make_pair(ChunkOf(x, kChunk), ChunkOf(y, kChunk));
            // The index stored is the one the next emplace_back will fill, so a fresh key must add
            // its chunk at once.
            auto [it, fresh] = chunkIndex.emplace(key, chunks_.size());
            if (fresh) chunks_.emplace_back();
            // Looked up again for each tile, since adding a chunk may move the others in memory.
            Mesh& out = chunks_[it->second].geometry.mesh;
            const Mesh& one = t->second.mesh;
            Vector2 centre{(float(x) + 0.5f) * cell.x, (float(y) + 0.5f) * cell.y};
            int base = int(out.vertices.size());
            // The uv shifts with the position, so equal tiles in two cells get different uvs.
            for (const MeshVertex& v : one.vertices) out.vertices.push_back({v.position + centre, v.color, v.uv + centre});
            // Indices count from the tile's own first vertex: with 8 vertices already in the
            // chunk, index 2 becomes 10.
            for (int i : one.indices) out.indices.push_back(base + i);
        }
    builtMap_ = &map;
    builtVersion_ = map.version();
    builtPixelsPerUnit_ = ppu;
    paletteChanged_ = false;
    meshStale_ = true;
}

void TilemapRenderer::Draw(DrawContext& ctx) {
    const Tilemap* map = GetComponent<Tilemap>();
    if (!map || !ctx.drawing()) return;
    Transform2D toPixels = ctx.ToPixels(transform());
    float ppu = toPixels.MeanScale();
    // Tiles are mostly boxes: a level of detail a quarter off shows nothing,
    // and a zooming camera must not remake a whole room every frame.
    bool detailFits = builtPixelsPerUnit_ > 0 && ppu <= builtPixelsPerUnit_ * 1.25f && ppu >= builtPixelsPerUnit_ * 0.8f;
    if (paletteChanged_ || map != builtMap_ || map->version() != builtVersion_ || !detailFits) Build(*map, ppu);
    if (materialUse_.Update(sharedMaterial().get())) meshStale_ = true;
    if (meshStale_ || meshColor_ != color()) {
        MaterialEffects fx = MaterialEffects::Resolve(sharedMaterial().get());
        fx.glow = false;
        Mesh out;
        for (Chunk& c : chunks_) {
            out.Clear();
            Materials::Apply(c.geometry, fx, color(), out);
            c.mesh.Pack(out);
        }
        meshColor_ = color();
        meshStale_ = false;
    }
    for (const Chunk& c : chunks_) ctx.DrawMesh(c.mesh, toPixels);
}

Bounds TilemapRenderer::bounds() {
    const Tilemap* map = GetComponent<Tilemap>();
    CellBounds b = map ? map->cellBounds() : CellBounds{};
    if (b.empty()) return Renderer::bounds();
    Vector2 cell = map->cellSize();
    // The maximum cell is exclusive, so it is also the far edge: xMin -2, xMax 3 and a cell width
    // of 0.5 span -1 to 1.5.
    Vector2 lo{float(b.xMin) * cell.x, float(b.yMin) * cell.y}, hi{float(b.xMax) * cell.x, float(b.yMax) * cell.y};
    return BoxAround(transform(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
}

}  // namespace engine
