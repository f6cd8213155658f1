#pragma once
// Scene and template files: object trees written by hand in content/scenes
// and content/templates (the format is described in content/README.md).
//
// A file is read and checked once: every error names the file and the
// object's path ("scenes/Room1.json: Room1/Door/Lock: unknown field 'opn' of
// Door") and the object is refused whole, with everything below it; the
// rest is kept. A reference that leads nowhere refuses the object that holds
// it when the file is built, before anything of it has woken. A template
// file with any error is refused entirely.
//
// Scene files are scenes by their name (the file name without folder and
// extension, or the path below content/scenes), and template files are
// templates by their path below content/templates ("Props/Chest", also
// found as "Chest"): both are read on first use, so LoadScene("Room1") and
// Resources::Load("Props/Chest") find them as they find scenes and templates
// made in code. Names made in code win over files.
//
// UI layout files (content/ui/<path>.json) are template files whose every
// object is a UI element: it gets a RectTransform, set by its "rect". They
// are templates "UI/<path>", and a game builder registered for that path
// (UILayout.h) finishes each copy.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentFields.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

class World;
class TemplateRegistry;

struct ComponentSpec {
    const ComponentClass* type = nullptr;
    int nth = 1;  // "Class#2": the second component of that class
    std::optional<bool> enabled;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

// One layer of a tile grid, its rows as written (the top row first).
struct TileLayerSpec {
    int width = 0, height = 0;
    std::string cells;  // width × height characters; ' ' is no tile
    std::vector<std::pair<char, TileInfo>> palette;  // the tiles this layer uses
    Vector2 cellSize{1, 1};
    bool walkable = false;
    bool anySolid = false;
    std::optional<std::string> sortingLayer;
    std::optional<int> sortingOrder;
};

struct ObjectSpec {
    std::string name;
    std::string path;  // from the top of its file: "Room1/Door/Lock"
    std::string templateName;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<float> rotation;  // degrees about z
    std::optional<Vector3> scale;
    std::vector<ComponentSpec> components;  // a "rect" is the first, a RectTransform
    // The free "data" object that the game's own component reads (ElementData.h).
    std::shared_ptr<const nlohmann::ordered_json> data;
    std::vector<ObjectSpec> children;
    std::shared_ptr<const TileLayerSpec> tiles;  // set on a tile layer
    bool tileRoot = false;                       // the tiles' root, which finds paths
};

class SceneFile {
public:
    // "scenes/Room1.json", as messages name it.
    const std::string& source() const { return source_; }
    // The top objects (a template file has exactly one).
    const std::vector<ObjectSpec>& objects() const { return objects_; }
    // How many objects were refused for errors.
    int refused() const { return refused_; }

    // Reads a scene file. Errors are logged; refused objects are left out.
    // nullptr when the text is no JSON object at all. `refs` collects every
    // name the file points at (refused objects' names too), for the content check.
    static std::shared_ptr<const SceneFile> ReadScene(std::string_view text, std::string source,
                                                      std::vector<ContentRef>* refs = nullptr);
    // Reads a template file; `rootName` names its top object unless the file
    // does. nullptr when anything in it was refused.
    static std::shared_ptr<const SceneFile> ReadTemplate(std::string_view text, std::string source,
                                                         std::string rootName, std::vector<ContentRef>* refs = nullptr);
    // Reads a UI layout file: a template file whose objects are UI elements.
    static std::shared_ptr<const SceneFile> ReadLayout(std::string_view text, std::string source,
                                                       std::string rootName, std::vector<ContentRef>* refs = nullptr);

    // Builds a scene file's objects into the world's active scene; for use in
    // a scene builder (the objects wake together when the build ends).
    void BuildScene(World& world) const;
    static SceneBuilder Builder(std::shared_ptr<const SceneFile> file);

    // Reads a template file and registers it under `path`; nullptr (logged)
    // when the file is refused.
    static const Template* RegisterTemplate(TemplateRegistry& registry, std::string path, std::string_view text,
                                            std::string source);
    // The same for a UI layout file; `path` is "UI/<path>", and the game
    // builder registered for it runs on each copy once the layout is built.
    static const Template* RegisterLayout(TemplateRegistry& registry, std::string path, std::string_view text,
                                          std::string source);

    // Registers a file already read (ReadTemplate, or ReadLayout with `layout`)
    // under `path` ("UI/<path>" for a layout).
    static const Template* Register(TemplateRegistry& registry, std::string path,
                                    std::shared_ptr<const SceneFile> file, bool layout);

private:
    friend struct FileReader;
    std::string source_;
    std::vector<ObjectSpec> objects_;
    int refused_ = 0;
};

}  // namespace engine
