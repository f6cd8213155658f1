// Reading scene and template files into checked object trees.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/scene/SceneFile.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Caps a value in messages at 40 characters: a longer text keeps its first 37 and gets "...".
std::string Shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

bool ReadNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    // `out` is written before the check, so a caller may use it only on true. A number such as
    // 1e300 is too large for a float, ends up infinite and is refused.
    return std::isfinite(out);
}

// [x, y] or, when allowed, [x, y, z].
bool ReadVector(const json& j, bool allowZ, Vector3& out) {
    // With allowZ the list has two or three numbers, otherwise exactly two. A missing z comes out
    // as 0, which the scale key has to correct for itself. `out` stays untouched on failure.
    if (!j.is_array() || j.size() < 2 || j.size() > (allowZ ? 3u : 2u)) return false;
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadNumber(j[i], v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// One value of a field's kind (an element, for lists).
bool ReadElement(const FieldInfo& f, const json& j, FieldValue& out) {
    switch (f.kind) {
        case FieldKind::Int:
            if (!j.is_number()) return false;
            out.number = j.get<double>();
            // Read as a double so that 3.0 counts as whole and 2.5 is refused. The limit of 2e9
            // keeps the value inside a 32-bit int, which ends at 2147483647.
            return std::isfinite(out.number) && out.number == std::floor(out.number) && std::abs(out.number) < 2e9;
        case FieldKind::Float: {
            float v = 0;
            if (!ReadNumber(j, v)) return false;
            out.number = v;
            return true;
        }
        case FieldKind::Bool:
            if (!j.is_boolean()) return false;
            out.flag = j.get<bool>();
            return true;
        case FieldKind::Text:
        case FieldKind::Name:
            if (!j.is_string()) return false;
            out.text = j.get<std::string>();
            return true;
        case FieldKind::Reference:
            // Unlike Text and Name, a reference must not be empty; a file that wants none leaves
            // the field out.
            if (!j.is_string() || j.get_ref<const std::string&>().empty()) return false;
            out.text = j.get<std::string>();
            return true;
        case FieldKind::Enum:
            if (!j.is_string()) return false;
            for (auto& [name, value] : f.enumValues)
                if (name == j.get_ref<const std::string&>()) {
                    out.enumValue = value;
                    return true;
                }
            return false;
        case FieldKind::Vector2:
        case FieldKind::Vector3:
            return ReadVector(j, f.kind == FieldKind::Vector3, out.vector);
        case FieldKind::Color:
            return j.is_string() && Color::FromHex(j.get_ref<const std::string&>().c_str(), out.color);
    }
    return false;
}

// A list is taken whole: one wrong element refuses it, while an empty list is valid. On false
// `out.items` may hold the elements read so far, so the caller must drop the value, as ReadFields
// does.
bool ReadValue(const FieldInfo& f, const json& j, FieldValue& out) {
    if (!f.list) return ReadElement(f, j, out);
    if (!j.is_array()) return false;
    for (const json& e : j) {
        FieldValue v;
        if (!ReadElement(f, e, v)) return false;
        out.items.push_back(std::move(v));
    }
    return true;
}

// Decides which keys ReadObject accepts besides the common ones: children for the first two, grid
// settings and layers for TileRoot, rows and drawing settings for TileLayer.
enum class Role { Object, TemplateRoot, TileRoot, TileLayer };

struct Palette {
    std::vector<std::pair<char, TileInfo>> tiles;
    std::string empty;  // characters that leave their cells empty, besides ' '
    // The pointer leads into `tiles` and lasts until that vector grows; ReadRows copies what it
    // needs. If a character is listed twice, the first entry wins.
    const TileInfo* Find(char ch) const {
        for (auto& [c, info] : tiles)
            if (c == ch) return &info;
        return nullptr;
    }
};

}  // namespace

// Reads one file, logging each error with the file and the object's path.
struct FileReader {
    SceneFile& file;
    // Null when the caller does not want the names that the file uses; Ref then does nothing.
    std::vector<ContentRef>* refs;
    bool uiElements = false;    // a UI layout file: every object is a UI element
    bool objectFailed = false;  // the object being read has an error
    bool hasRect = false;       // the object being read has its "rect"

    static constexpr const char* kRectClass = "RectTransform";

    static void SetSource(SceneFile& f, std::string source) { f.source_ = std::move(source); }

    // A template or layout file's one object; false (logged) when anything is refused.
    bool ReadRoot(const json& j, std::string rootName);

    // Marks the object being read as refused but lets reading go on, so that one run shows its
    // other errors too. Where objectFailed does not speak for the object at hand, as around its
    // children, the code calls Log::Error itself.
    void Error(const std::string& path, const std::string& what) {
        Log::Error("{}: {}: {}", file.source_, path, what);
        objectFailed = true;
    }
    // Collects a name the file uses, with its place, whether or not it turns out to exist or its
    // object is refused. An empty name is skipped.
    void Ref(std::string kind, std::string name, const std::string& path) {
        if (refs && !name.empty()) refs->push_back({std::move(kind), std::move(name), file.source_ + " " + path});
    }

    // The keys every object has; false when `key` is none of them.
    bool ReadCommon(ObjectSpec& o, const std::string& key, const json& v) {
        // True means the key is known, even if its value was refused; the error has then been
        // logged. "name" needs nothing here, since ReadObject takes it before it walks the keys.
        if (key == "comment" || key == "name") return true;
        if (key == "tag") {
            if (v.is_string()) o.tag = v.get<std::string>();
            else Error(o.path, "tag takes a text, not " + Shown(v));
        } else if (key == "layer") {
            // Stays -1 for a value that is neither a text nor a whole number, so the one range
            // check below reports it together with numbers outside 0 to kCount - 1.
            int layer = -1;
            if (v.is_string()) layer = Layers::NameToLayer(v.get_ref<const std::string&>());
            else if (v.is_number_integer()) layer = v.get<int>();
            if (layer < 0 || layer >= Layers::kCount) Error(o.path, "unknown layer " + Shown(v));
            else o.layer = layer;
        } else if (key == "active") {
            if (v.is_boolean()) o.active = v.get<bool>();
            else Error(o.path, "active takes true or false, not " + Shown(v));
        } else if (key == "position") {
            Vector3 p;
            if (ReadVector(v, true, p)) o.position = p;
            else Error(o.path, "position takes [x, y] or [x, y, z], not " + Shown(v));
        } else if (key == "rotation") {
            float r = 0;
            if (ReadNumber(v, r)) o.rotation = r;
            else Error(o.path, "rotation takes degrees, not " + Shown(v));
        } else if (key == "scale") {
            Vector3 s{1, 1, 1};
            float k = 0;
            // A single number scales x and y and leaves z at 1: 2 becomes (2, 2, 1). For [2, 3]
            // ReadVector has set z to 0, which would flatten the object, so the list's length
            // decides whether its z is taken or 1.
            if (ReadNumber(v, k)) o.scale = Vector3{k, k, 1};
            else if (ReadVector(v, true, s)) o.scale = Vector3{s.x, s.y, v.size() == 3 ? s.z : 1.0f};
            else Error(o.path, "scale takes a number, [x, y] or [x, y, z], not " + Shown(v));
        } else if (key == "components") {
            ReadComponents(o, v);
        } else if (key == "rect") {
            ReadRect(o, &v);
            // Set even when the rectangle was refused, so that ReadObject does not try to add a
            // RectTransform again.
            hasRect = true;
        } else if (key == "data") {
            if (v.is_object()) o.data = std::make_shared<const json>(v);
            else Error(o.path, "data takes an object, not " + Shown(v));
        } else {
            return false;
        }
        return true;
    }

    void ReadComponents(ObjectSpec& o, const json& v) {
        if (!v.is_object()) {
            Error(o.path, "components takes an object of class names, not " + Shown(v));
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string className = it.key();
            int nth = 1;
            // "Class#2" splits into the class name and nth = 2. Exactly one digit from 1 to 9 may
            // follow the first '#'; "Class#", "Class#0" and "Class#12" all give 0 and are refused.
            if (size_t hash = className.find('#'); hash != std::string::npos) {
                std::string n = className.substr(hash + 1);
                className.resize(hash);
                nth = n.size() == 1 && n[0] >= '1' && n[0] <= '9' ? n[0] - '0' : 0;
                if (nth == 0) {
                    Error(o.path, "'" + it.key() + "': a second component of a class is written \"Class#2\"");
                    continue;
                }
            }
            Ref("class", className, o.path);
            ComponentSpec c;
            c.type = ComponentClass::Find(className);
            c.nth = nth;
            if (!c.type) {
                Error(o.path, "unknown class '" + className + "'");
                continue;
            }
            // ReadFields returns false only when the value is no object. With a single wrong field
            // it still returns true, since Error has already marked the whole object.
            if (ReadFields(o, c, className, it.value())) o.components.push_back(std::move(c));
        }
    }

    // The fields of one component, as `what` names it in messages.
    bool ReadFields(ObjectSpec& o, ComponentSpec& c, const std::string& what, const json& v) {
        if (!v.is_object()) {
            Error(o.path, what + " takes an object of fields, not " + Shown(v));
            return false;
        }
        for (auto f = v.begin(); f != v.end(); ++f) {
            if (f.key() == "comment") continue;
            if (f.key() == "enabled") {
                if (f.value().is_boolean()) c.enabled = f.value().get<bool>();
                else Error(o.path, what + ".enabled takes true or false, not " + Shown(f.value()));
                continue;
            }
            const FieldInfo* info = c.type->FindField(f.key());
            if (!info) {
                Error(o.path, "unknown field '" + f.key() + "' of " + what);
                continue;
            }
            FieldValue value;
            if (!ReadValue(*info, f.value(), value)) {
                Error(o.path, what + "." + info->name + " takes " + info->Describe() + ", not " + Shown(f.value()));
                continue;
            }
            if (info->kind == FieldKind::Name) {
                if (info->list)
                    for (const FieldValue& item : value.items) Ref(info->nameKind, item.text, o.path);
                else Ref(info->nameKind, value.text, o.path);
            }
            c.fields.emplace_back(info, std::move(value));
        }
        return true;
    }

    // A UI element's rectangle: the fields of its RectTransform, which comes
    // first of its components so that graphics and layout find it.
    void ReadRect(ObjectSpec& o, const json* v) {
        // With `v` null the element gets a RectTransform with no fields set. A "RectTransform"
        // entry among the components does not add another: ApplyComponent finds this one, which is
        // applied first, and sets the entry's fields over it.
        const ComponentClass* rect = ComponentClass::Find(kRectClass);
        if (!rect) {
            Error(o.path, std::string(v ? "rect" : "a UI element") + " needs the UI layer's " + kRectClass);
            return;
        }
        ComponentSpec c;
        c.type = rect;
        if (v && !ReadFields(o, c, "rect", *v)) return;
        o.components.insert(o.components.begin(), std::move(c));
    }

    // One object and everything below it; nullopt when it is refused.
    std::optional<ObjectSpec> ReadObject(const json& j, const std::string& parentPath, Role role,
                                         const std::string& defaultName = {}, const TileLayerSpec* grid = nullptr,
                                         const Palette* palette = nullptr) {
        ObjectSpec o;
        std::string where = parentPath.empty() ? "(top)" : parentPath;
        // Logged directly rather than through Error, because objectFailed has not been saved yet
        // and still speaks for another object. The count in refused_ is enough to refuse a whole
        // template.
        if (!j.is_object()) {
            Log::Error("{}: {}: an object is written {{\"name\": ...}}, not {}", file.source_, where, Shown(j));
            ++file.refused_;
            return std::nullopt;
        }
        // Name and template are looked up before the walk over the keys, because the path shown in
        // the messages is made from them.
        auto name = j.find("name");
        if (name != j.end() && name->is_string() && !name->get_ref<const std::string&>().empty())
            o.name = name->get<std::string>();
        auto tmpl = j.find("template");
        if (tmpl != j.end() && tmpl->is_string()) o.templateName = tmpl->get<std::string>();
        // A template's root is named after the template; an object placed
        // from a template, after that one.
        if (o.name.empty() && role == Role::TemplateRoot) o.name = defaultName;
        // Takes the last part of the template's name: "props/Crate" gives "Crate", and a name
        // without a slash is taken whole. Except for a template's root, the default name is used
        // only if this gives nothing as well.
        if (o.name.empty() && !o.templateName.empty())
            o.name = o.templateName.substr(o.templateName.rfind('/') + 1);
        if (o.name.empty()) o.name = defaultName;
        o.path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        // objectFailed and hasRect are shared by the whole reader, so each object starts them
        // afresh. The old objectFailed is put back once the object's own keys are read.
        bool failedBefore = objectFailed;
        objectFailed = false;
        hasRect = false;
        if (o.name.empty()) Error(where, "an object needs a name");
        if (name != j.end() && !name->is_string()) Error(o.path, "name takes a text, not " + Shown(*name));
        if (tmpl != j.end()) {
            if (!tmpl->is_string() || o.templateName.empty()) Error(o.path, "template takes a template name");
            else if (role == Role::TileRoot || role == Role::TileLayer) Error(o.path, "tiles are not made from a template");
            Ref("template", o.templateName, o.path);
        }
        o.tileRoot = role == Role::TileRoot;

        // Serves two roles: for a TileRoot it gathers the grid's cell size and size, which go to
        // the layers as `grid`; for a TileLayer it is the layer itself.
        TileLayerSpec layer;
        const json* rows = nullptr;
        Palette ownPalette;
        std::vector<const json*> layers;
        // Keys may come in any order. The layers are only remembered here as pointers into `j`,
        // since the palette and size they need may follow further down.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "template" || ReadCommon(o, key, v)) continue;
            if (role == Role::Object || role == Role::TemplateRoot) {
                if (key == "children") {
                    if (!v.is_array()) Error(o.path, "children takes a list of objects, not " + Shown(v));
                    continue;
                }
            } else if (role == Role::TileRoot) {
                if (key == "cellSize") {
                    Vector3 s;
                    if (ReadVector(v, false, s) && s.x > 0 && s.y > 0) layer.cellSize = {s.x, s.y};
                    else Error(o.path, "cellSize takes [width, height] above 0, not " + Shown(v));
                    continue;
                }
                if (key == "size") {
                    if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer() &&
                        v[0].get<int>() > 0 && v[1].get<int>() > 0 && v[0].get<int>() <= 4096 && v[1].get<int>() <= 4096) {
                        layer.width = v[0].get<int>();
                        layer.height = v[1].get<int>();
                    } else {
                        Error(o.path, "size takes [columns, rows], not " + Shown(v));
                    }
                    continue;
                }
                if (key == "palette") {
                    ReadPalette(o.path, v, ownPalette);
                    continue;
                }
                if (key == "layers") {
                    if (!v.is_array()) Error(o.path, "layers takes a list of tile layers, not " + Shown(v));
                    else
                        for (const json& l : v) layers.push_back(&l);
                    continue;
                }
            } else if (role == Role::TileLayer) {
                if (key == "rows") {
                    rows = &v;
                    continue;
                }
                if (key == "walkable") {
                    if (v.is_boolean()) layer.walkable = v.get<bool>();
                    else Error(o.path, "walkable takes true or false, not " + Shown(v));
                    continue;
                }
                if (key == "sortingLayer") {
                    if (v.is_string()) layer.sortingLayer = v.get<std::string>();
                    else Error(o.path, "sortingLayer takes a text, not " + Shown(v));
                    continue;
                }
                if (key == "order") {
                    if (v.is_number_integer()) layer.sortingOrder = v.get<int>();
                    else Error(o.path, "order takes a whole number, not " + Shown(v));
                    continue;
                }
            }
            // Reached by keys that no branch above has taken with `continue`, so "children" on a
            // tile object or "rows" on a plain one is an error.
            Error(o.path, "unknown key '" + key + "'");
        }
        // ReadRows moves `layer` into the object, so it has to wait until walkable, sortingLayer
        // and order are read. A TileLayer must be given both `grid` and `palette`, as the call
        // further down does.
        if (role == Role::TileLayer) ReadRows(o, rows, *grid, *palette, layer);
        // Has to run before objectFailed is read, since it reports an error when the RectTransform
        // class is missing.
        if (uiElements && !hasRect) ReadRect(o, nullptr);
        // From here on the result is kept in the local `failed`. A refused child is left out and
        // does not refuse its parent, in contrast to a refused tile layer.
        bool failed = objectFailed;
        objectFailed = failedBefore;

        // Children are read even below a refused object, so that all errors show at once.
        if (auto c = j.find("children"); c != j.end() && c->is_array() && (role == Role::Object || role == Role::TemplateRoot))
            for (const json& child : *c)
                if (auto spec = ReadObject(child, o.path, Role::Object)) o.children.push_back(std::move(*spec));
        if (role == Role::TileRoot) {
            // Sets `failed` by hand, because objectFailed has been handed back and no longer
            // speaks for this object.
            if (layers.empty()) {
                Log::Error("{}: {}: tiles have no layers", file.source_, o.path);
                failed = true;
            }
            for (const json* l : layers)
                if (auto spec = ReadObject(*l, o.path, Role::TileLayer, {}, &layer, &ownPalette))
                    o.children.push_back(std::move(*spec));
                else
                    failed = true;  // a tile grid stands whole or not at all
        }
        // refused_ counts refused objects at any depth. A scene just lacks them, while ReadRoot
        // refuses a template or layout as soon as the count is above 0.
        if (failed) {
            ++file.refused_;
            return std::nullopt;
        }
        return o;
    }

    // Tile characters to what they show; `v` is the palette itself or the
    // name of a shared one in content/tiles.
    void ReadPalette(const std::string& path, const json& v, Palette& out) {
        const json* entries = &v;
        json shared;
        if (v.is_string()) {
            std::string name = v.get<std::string>();
            Ref("palette", name, path);
            auto bytes = Resources::LoadBytes("tiles/" + name);
            // The flags make the parser return a discarded value instead of throwing, and let it
            // skip comments. A discarded value is no object, so broken text ends in the same error
            // as a missing palette.
            if (bytes) shared = json::parse(*bytes, nullptr, false, true);
            if (!bytes || !shared.is_object()) {
                Error(path, "no tile palette '" + name + "' in content/tiles");
                return;
            }
            entries = &shared;
        }
        if (!entries->is_object()) {
            Error(path, "palette takes an object of tile characters, or a palette's name, not " + Shown(v));
            return;
        }
        for (auto it = entries->begin(); it != entries->end(); ++it) {
            const std::string& key = it.key();
            if (key == "comment") continue;
            // Accepts '!' to '~'. The space is kept out because it means an empty cell whatever
            // the palette says.
            if (key.size() != 1 || key[0] <= ' ' || key[0] > '~') {
                Error(path, "palette: '" + key + "' is not one printable character");
                continue;
            }
            const json& e = it.value();
            TileInfo info;
            info.solid = false;
            if (e.is_null()) {
                // A null entry declares a character that may stand in the rows, such as '.', but
                // leaves its cells without a tile.
                out.empty += key[0];
                continue;
            }
            if (e.is_string()) {
                info.look = e.get<std::string>();
            } else if (e.is_object()) {
                for (auto f = e.begin(); f != e.end(); ++f) {
                    if (f.key() == "look" && f.value().is_string()) info.look = f.value().get<std::string>();
                    else if (f.key() == "solid" && f.value().is_boolean()) info.solid = f.value().get<bool>();
                    else if (f.key() != "comment") Error(path, "palette '" + key + "': unknown or wrong key '" + f.key() + "'");
                }
            } else {
                Error(path, "palette '" + key + "' takes a look name, null or {\"look\": ..., \"solid\": ...}");
                continue;
            }
            Ref("look", info.look, path);
            out.tiles.emplace_back(key[0], std::move(info));
        }
    }

    void ReadRows(ObjectSpec& o, const json* rows, const TileLayerSpec& grid, const Palette& palette,
                  TileLayerSpec& layer) {
        layer.cellSize = grid.cellSize;
        if (!rows || !rows->is_array() || rows->empty()) {
            Error(o.path, "a tile layer needs rows: a list of texts, one character a cell");
            return;
        }
        const int height = int(rows->size());
        int width = grid.width;
        // A height of 0 means that the grid gave no size, so the number of rows is free. A
        // mismatch does not stop the reading; the rows themselves are still checked.
        if (grid.height && height != grid.height)
            Error(o.path, "has " + std::to_string(height) + " rows, not " + std::to_string(grid.height));
        // Holds the characters already reported, so that an unknown one used in a hundred cells is
        // logged once for the layer.
        std::set<char> unknown;
        std::string cells;
        for (int r = 0; r < height; ++r) {
            const json& row = (*rows)[size_t(r)];
            if (!row.is_string()) {
                Error(o.path, "row " + std::to_string(r + 1) + " is not a text");
                continue;
            }
            const std::string& text = row.get_ref<const std::string&>();
            if (width == 0) width = int(text.size());
            if (int(text.size()) != width) {
                Error(o.path, "row " + std::to_string(r + 1) + " is " + std::to_string(text.size()) + " wide, not " +
                                  std::to_string(width));
                continue;
            }
            for (int x = 0; x < width; ++x) {
                char ch = text[size_t(x)];
                const TileInfo* info = palette.Find(ch);
                // An entry in the palette's tiles goes before one in `empty`. Both ways of leaving
                // a cell empty are stored as ' ', the one character that MakeTiles skips.
                if (ch == ' ' || (!info && palette.empty.find(ch) != std::string::npos)) {
                    cells += ' ';
                    continue;
                }
                if (!info) {
                    if (unknown.insert(ch).second)
                        Error(o.path, std::string("unknown tile '") + (ch > ' ' && ch <= '~' ? std::string(1, ch) : "?") +
                                          "' in row " + std::to_string(r + 1) + ", column " + std::to_string(x + 1));
                    continue;
                }
                cells += ch;
                // The layer keeps only the palette entries its rows use, each once, and anySolid
                // follows from those. If the palette has a solid '#' but the rows use only a '='
                // that is not solid, the layer gets no collider.
                bool listed = std::any_of(layer.palette.begin(), layer.palette.end(), [ch](auto& p) { return p.first == ch; });
                if (!listed) layer.palette.emplace_back(ch, *info);
                layer.anySolid |= info->solid;
            }
        }
        // After an error `cells` may lack the refused rows or characters, and positions in it
        // would no longer match the grid. It is dropped and the object gets no tiles; ReadObject
        // refuses the object anyway.
        if (objectFailed) return;
        layer.width = width;
        layer.height = height;
        layer.cells = std::move(cells);
        o.tiles = std::make_shared<TileLayerSpec>(std::move(layer));
    }
};

namespace {

// A new file read into `j`; nullptr (logged) when the text is no JSON object.
std::shared_ptr<SceneFile> Open(std::string_view text, std::string source, json& j) {
    // Comments are allowed, and broken text gives a discarded value, not an exception. `source` is
    // moved only after the check, as the error message needs it.
    j = json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("{}: not a JSON object", source);
        return nullptr;
    }
    auto file = std::make_shared<SceneFile>();
    FileReader::SetSource(*file, std::move(source));
    return file;
}

}  // namespace

std::shared_ptr<const SceneFile> SceneFile::ReadScene(std::string_view text, std::string source,
                                                      std::vector<ContentRef>* refs) {
    json j;
    std::shared_ptr<SceneFile> file = Open(text, std::move(source), j);
    if (!file) return nullptr;
    FileReader reader{*file, refs};
    // ordered_json keeps the written order, so objects_ and the building of the scene follow the
    // file. A refused object or unknown key is logged and left out and the file is still returned;
    // null means only that the text is no JSON object.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "comment") continue;
        if (key == "tiles") {
            if (auto grid = reader.ReadObject(it.value(), "", Role::TileRoot, "Grid")) file->objects_.push_back(std::move(*grid));
        } else if (key == "objects") {
            if (!it.value().is_array()) {
                Log::Error("{}: objects takes a list of objects", file->source_);
                continue;
            }
            for (const json& o : it.value())
                if (auto spec = reader.ReadObject(o, "", Role::Object)) file->objects_.push_back(std::move(*spec));
        } else {
            Log::Error("{}: unknown key '{}' (a scene file has \"tiles\" and \"objects\")", file->source_, key);
        }
    }
    return file;
}

namespace {

std::shared_ptr<const SceneFile> ReadOneObject(std::string_view text, std::string source, std::string rootName,
                                               std::vector<ContentRef>* refs, bool layout) {
    json j;
    std::shared_ptr<SceneFile> file = Open(text, std::move(source), j);
    if (!file) return nullptr;
    FileReader reader{*file, refs};
    // Set before reading starts, because ReadObject looks at it for each object to add a missing
    // RectTransform.
    reader.uiElements = layout;
    return reader.ReadRoot(j, std::move(rootName)) ? file : nullptr;
}

}  // namespace

std::shared_ptr<const SceneFile> SceneFile::ReadTemplate(std::string_view text, std::string source, std::string rootName,
                                                         std::vector<ContentRef>* refs) {
    return ReadOneObject(text, std::move(source), std::move(rootName), refs, false);
}

std::shared_ptr<const SceneFile> SceneFile::ReadLayout(std::string_view text, std::string source, std::string rootName,
                                                       std::vector<ContentRef>* refs) {
    return ReadOneObject(text, std::move(source), std::move(rootName), refs, true);
}

bool FileReader::ReadRoot(const json& j, std::string rootName) {
    // The empty parent path makes the root's own name the start of the paths in the file, which
    // Build uses to find objects.
    auto root = ReadObject(j, "", Role::TemplateRoot, rootName);
    if (root) file.objects_.push_back(std::move(*root));
    // The root can be fine while something below it was refused, so the count decides and not
    // `root`. A file that passes has its one object in objects_, which Register takes with
    // front().
    if (file.refused_ > 0) {
        Log::Error("{}: the {} is refused ({} object(s) in error)", file.source_, uiElements ? "layout" : "template",
                   file.refused_);
        return false;
    }
    return true;
}

}  // namespace engine
