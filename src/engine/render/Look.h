#pragma once
// Looks: how an object appears, as data. A look is a list of named shapes
// (circles, boxes, rounded boxes, polygons, lines) with colours, outlines and
// simple gradients, plus an optional short label. Looks live in
// content/looks/<name>.json and are attached to objects by a LookRenderer.
//
// File form (every member optional except "shapes"):
//   { "shapes": [ { "name": "body", "type": "roundedBox", "size": [1, 0.8], "radius": 0.2,
//                   "offset": [0, 0.4], "rotation": 0, "scale": [1, 1],
//                   "fill": "#E0A040", "gradient": { "to": "#A06020", "direction": "vertical" },
//                   "outline": "#202020", "outlineWidth": 0.05 },
//                 { "type": "circle", "radius": 0.3 },
//                 { "type": "polygon", "points": [[0,0],[1,0],[0,1]] },
//                 { "type": "line", "points": [[0,0],[1,1]], "width": 0.1, "closed": false } ],
//     "label": { "text": "Shop", "size": 0.4, "color": "#FFFFFF", "offset": [0, 1] },
//     "picture": { "size": [200, 40], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [12, 8, 12, 8] } }
// Sizes are world units; rotation is degrees counter-clockwise. A gradient
// runs from "fill" to "to": bottom to top (vertical), left to right
// (horizontal), or centre to rim (radial).
//
// "picture" says what the look is as a picture: its native size in pixels,
// where the look's origin lies in it (pivot, fractions from the lower left),
// how many pixels make a world unit, and its borders in pixels (left,
// bottom, right, top), which keep their width when the look is drawn sliced
// (see LookLayout.h). The shapes are authored to fill that rectangle. A look
// without it covers the extent of its shapes, at 100 pixels per unit.
//
// The game names pictures by path ("Textures/…", "SpriteAtlas/…/name"); the
// table content/render/pictures.json maps each path to the look drawn for it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

enum class ShapeKind { Circle, Box, RoundedBox, Polygon, Line };
enum class GradientKind { None, Vertical, Horizontal, Radial };

struct Shape {
    std::string name;  // how animations and code find the shape; may be empty
    ShapeKind kind = ShapeKind::Box;
    Vector2 offset;
    float rotation = 0;
    Vector2 scale{1, 1};
    Vector2 size{1, 1};     // box, rounded box: full width and height
    float radius = 0.5f;    // circle: radius; rounded box: corner radius
    std::vector<Vector2> points;  // polygon corners; line points
    bool closed = false;    // line: also joins the last point to the first
    bool filled = true;     // lines are never filled
    Color fill = Color::white();
    GradientKind gradient = GradientKind::None;
    Color gradientTo = Color::white();
    Color outline = Color::black();
    float outlineWidth = 0;  // 0: no outline
    float lineWidth = 0.05f;
    bool visible = true;
};

struct LookLabel {
    std::string text;
    float size = 0.4f;  // height of a line in world units
    Color color = Color::white();
    Vector2 offset;
};

struct LookPicture {
    Vector2 size{100, 100};     // pixels
    Vector2 pivot{0.5f, 0.5f};  // the look's origin, as a fraction of the size from the lower left
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};  // pixels: left, bottom, right, top
};

struct Look {
    std::string name;
    std::vector<Shape> shapes;  // drawn in this order, later on top
    std::optional<LookLabel> label;
    std::optional<LookPicture> picture;

    // Index of the first shape of that name, or -1.
    int IndexOf(std::string_view shapeName) const;
};

// Reads a look from its JSON text; nullopt with a reason in `error` when the
// text is not a look. Unknown members are ignored.
std::optional<Look> ParseLook(std::string_view json, std::string name, std::string* error = nullptr);

// The looks of one world, read from content/looks/ on first use.
class LookLibrary {
public:
    // nullptr for a missing or broken look (logged once per name).
    std::shared_ptr<const Look> Find(std::string_view name);
    // Adds or replaces a look (tests, generated looks); renderers already
    // drawing the old one keep it.
    std::shared_ptr<const Look> Add(Look look);
    // Every look file under the content folders' looks/ directory, by name.
    static std::vector<std::string> AvailableNames();

    // The look drawn for a picture path of the game, through the picture
    // table; nullptr (logged once per path) when the table has no such path.
    std::shared_ptr<const Look> FindPicture(std::string_view path);
    // The look name the table gives a picture path; empty when none.
    std::string PictureLook(std::string_view path);
    // The whole table (render/pictures.json), read once: path -> look name.
    static std::map<std::string, std::string, std::less<>> ReadPictureTable(std::string* error = nullptr);

private:
    void LoadPictures();

    std::map<std::string, std::shared_ptr<const Look>, std::less<>> looks_;
    std::map<std::string, bool, std::less<>> missing_;
    std::map<std::string, std::string, std::less<>> pictures_;
    bool picturesLoaded_ = false;
    std::map<std::string, bool, std::less<>> missingPictures_;
};

}  // namespace engine
