/*
 * Turns the JSON text of looks into Look values and hands them out by name. ParseLook passes each
 * part to a reader that returns false with a reason, and the first failure rejects the whole look,
 * so callers never get a half-read one. LookLibrary loads a look when it is first asked for and
 * remembers successes and failures alike. Picture paths are first mapped to look names through a
 * table read once per library, then take the same route through Find.
 */
#include "engine/render/Look.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/JsonRead.h"

namespace engine {
namespace {

using nlohmann::json;

// json::value throws on a member of the wrong type; these fall back instead.
std::string Str(const json& j, const char* key, std::string def) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
bool Flag(const json& j, const char* key, bool def) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

using json_read::ReadColor;
using json_read::ReadFloat;
using json_read::ReadVec;

// Fills `s` as it goes, so after a false return it may be half written; ParseLook then throws it
// away. Keys that are absent leave the defaults of Shape in place.
bool ReadShape(const json& j, Shape& s, std::string& err) {
    if (!j.is_object()) {
        err = "a shape is an object";
        return false;
    }
    // A missing type, or one that isn't a string, means a box; only an unknown string is an error.
    std::string type = Str(j, "type", "box");
    if (type == "circle") s.kind = ShapeKind::Circle;
    else if (type == "box") s.kind = ShapeKind::Box;
    else if (type == "roundedBox") s.kind = ShapeKind::RoundedBox;
    else if (type == "polygon") s.kind = ShapeKind::Polygon;
    else if (type == "line") s.kind = ShapeKind::Line;
    else {
        err = "unknown shape type '" + type + "'";
        return false;
    }
    // Set before "radius" is read below, so that a radius in the file replaces this default.
    if (s.kind == ShapeKind::RoundedBox) s.radius = 0.15f;
    if (j.contains("name") && j["name"].is_string()) s.name = j["name"].get<std::string>();
    // These three count an absent key as success, so the chain below stops only at a value that is
    // present and malformed, with `err` already set by its reader.
    auto vec = [&](const char* k, Vector2& v) { return !j.contains(k) || ReadVec(j[k], v, err); };
    auto num = [&](const char* k, float& v) { return !j.contains(k) || ReadFloat(j[k], v, err); };
    auto col = [&](const char* k, Color& c) { return !j.contains(k) || ReadColor(j[k], c, err); };
    if (!vec("offset", s.offset) || !vec("scale", s.scale) || !vec("size", s.size) || !num("rotation", s.rotation) ||
        !num("radius", s.radius) || !num("width", s.lineWidth) || !num("outlineWidth", s.outlineWidth) ||
        !col("fill", s.fill) || !col("outline", s.outline))
        return false;
    if (j.contains("points")) {
        const json& p = j["points"];
        if (!p.is_array()) {
            err = "points are a list of [x, y]";
            return false;
        }
        for (const json& q : p) {
            Vector2 v;
            if (!ReadVec(q, v, err)) return false;
            s.points.push_back(v);
        }
    }
    s.closed = Flag(j, "closed", false);
    // A line is never filled, even when the file says "filled": true.
    s.filled = s.kind != ShapeKind::Line && Flag(j, "filled", true);
    s.visible = Flag(j, "visible", true);
    // An outline colour given alone gets a width. An explicit "outlineWidth" wins, even one of 0.
    if (j.contains("outline") && !j.contains("outlineWidth")) s.outlineWidth = 0.05f;
    if (j.contains("gradient")) {
        const json& g = j["gradient"];
        if (!g.is_object() || !g.contains("to") || !ReadColor(g["to"], s.gradientTo, err)) {
            // ReadColor gives its own reason for a bad colour. `err` is still empty only when the
            // gradient isn't an object or has no "to", which relies on `err` being empty when the
            // shape is begun.
            if (err.empty()) err = "a gradient is { \"to\": colour, \"direction\": ... }";
            return false;
        }
        std::string dir = Str(g, "direction", "vertical");
        if (dir == "vertical") s.gradient = GradientKind::Vertical;
        else if (dir == "horizontal") s.gradient = GradientKind::Horizontal;
        else if (dir == "radial") s.gradient = GradientKind::Radial;
        else {
            err = "unknown gradient direction '" + dir + "'";
            return false;
        }
    }
    // Checked once the points are read: a polygon needs three, a line two. The other kinds may
    // have none.
    if ((s.kind == ShapeKind::Polygon && s.points.size() < 3) || (s.kind == ShapeKind::Line && s.points.size() < 2)) {
        err = "shape '" + s.name + "' has too few points";
        return false;
    }
    return true;
}

bool ReadPicture(const json& j, LookPicture& p, std::string& err) {
    if (!j.is_object()) {
        err = "a picture is { \"size\": [w, h], \"pivot\", \"pixelsPerUnit\", \"border\" }";
        return false;
    }
    if ((j.contains("size") && !ReadVec(j["size"], p.size, err)) ||
        (j.contains("pivot") && !ReadVec(j["pivot"], p.pivot, err)) ||
        (j.contains("pixelsPerUnit") && !ReadFloat(j["pixelsPerUnit"], p.pixelsPerUnit, err)))
        return false;
    // Runs on the final values, whether they came from the file or from the defaults.
    if (p.size.x <= 0 || p.size.y <= 0 || p.pixelsPerUnit <= 0) {
        err = "a picture's size and pixels per unit are positive";
        return false;
    }
    if (j.contains("border")) {
        const json& b = j["border"];
        if (!b.is_array() || b.size() != 4) {
            err = "a border is [left, bottom, right, top] in pixels";
            return false;
        }
        for (size_t i = 0; i < 4; ++i)
            if (!ReadFloat(b[i], p.border[i], err) || p.border[i] < 0) {
                // Replaces ReadFloat's general reason with one that names the border.
                err = "a border is [left, bottom, right, top] in pixels, none negative";
                return false;
            }
        // Left plus right must fit the width, bottom plus top the height. For a size of [100, 40],
        // the border [60, 0, 50, 0] fails since 110 > 100, while [60, 0, 40, 0] just fits.
        if (p.border[0] + p.border[2] > p.size.x || p.border[1] + p.border[3] > p.size.y) {
            err = "the borders are wider than the picture";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace json_read {

bool ReadColor(const json& j, Color& out, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (Color::FromHex(s.c_str(), out)) return true;
        err = "bad colour '" + s + "'";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones makes a colour of three numbers opaque: [0.2, 0.4, 0.6] gets alpha 1.
        // The numbers are taken as they stand, neither scaled nor clamped.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) break;
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    err = "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    return false;
}

// `out` is written only on success, so a default held there survives a malformed value.
bool ReadVec(const json& j, Vector2& out, std::string& err) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    if (j.is_number()) {  // one number: both axes
        out = {j.get<float>(), j.get<float>()};
        return true;
    }
    err = "a vector is [x, y]";
    return false;
}

bool ReadFloat(const json& j, float& out, std::string& err) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    err = "expected a number";
    return false;
}

}  // namespace json_read

// With duplicate names the first shape wins; -1 when none matches.
int Look::IndexOf(std::string_view shapeName) const {
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name == shapeName) return int(i);
    return -1;
}

std::optional<Look> ParseLook(std::string_view text, std::string name, std::string* error) {
    std::string err;
    // With exceptions turned off, malformed text yields a discarded value, which is tested below,
    // instead of a throw.
    json j = json::parse(text, nullptr, false);
    Look look;
    look.name = std::move(name);
    bool ok = false;
    if (j.is_discarded() || !j.is_object()) err = "not a JSON object";
    else if (!j.contains("shapes") || !j["shapes"].is_array()) err = "no \"shapes\" list";
    else {
        ok = true;
        for (const json& sj : j["shapes"]) {
            Shape s;
            if (!ReadShape(sj, s, err)) {
                ok = false;
                break;
            }
            look.shapes.push_back(std::move(s));
        }
        if (ok && j.contains("label")) {
            const json& l = j["label"];
            LookLabel label;
            if (!l.is_object() || !l.contains("text") || !l["text"].is_string()) {
                err = "a label is { \"text\": ... }";
                ok = false;
            } else {
                label.text = l["text"].get<std::string>();
                // Size, colour and offset are optional, but one that is present and malformed
                // fails the whole look.
                ok = (!l.contains("size") || ReadFloat(l["size"], label.size, err)) &&
                     (!l.contains("color") || ReadColor(l["color"], label.color, err)) &&
                     (!l.contains("offset") || ReadVec(l["offset"], label.offset, err));
                look.label = label;
            }
        }
        // The picture is created with its defaults and filled in place. If reading fails, the look
        // holding it is not returned.
        if (ok && j.contains("picture") && !ReadPicture(j["picture"], look.picture.emplace(), err)) {
            err = "picture: " + err;
            ok = false;
        }
    }
    if (!ok) {
        if (error) *error = err;
        return std::nullopt;
    }
    return look;
}

std::shared_ptr<const Look> LookLibrary::Find(std::string_view name) {
    if (auto it = looks_.find(name); it != looks_.end()) return it->second;
    if (missing_.count(name)) return nullptr;
    std::string path = "looks/" + std::string(name);
    auto bytes = Resources::LoadBytes(path);
    std::string err;
    std::optional<Look> look;
    if (!bytes) err = "no file " + path + ".json";
    else look = ParseLook(*bytes, std::string(name), &err);
    if (!look) {
        Log::Warning("Look '{}' can't be used: {}", name, err);
        // Remembering the failure keeps later calls from loading the file and warning again, until
        // Add supplies a look of this name.
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    return Add(std::move(*look));
}

// Replaces any look already held under the name. Whoever still holds the earlier pointer keeps the
// earlier look, as looks are shared and const.
std::shared_ptr<const Look> LookLibrary::Add(Look look) {
    // Copied first, because `look` is moved from below while the name is still needed as the key.
    std::string name = look.name;
    missing_.erase(name);
    auto p = std::make_shared<const Look>(std::move(look));
    looks_[name] = p;
    return p;
}

std::vector<std::string> LookLibrary::AvailableNames() { return Resources::ListJson("looks"); }

// Reads the file anew on each call. An entry that isn't a string is skipped and the rest are kept,
// so `error` can be set beside a usable table; with several such entries it names the last.
std::map<std::string, std::string, std::less<>> LookLibrary::ReadPictureTable(std::string* error) {
    std::map<std::string, std::string, std::less<>> table;
    auto bytes = Resources::LoadBytes("render/pictures");
    if (!bytes) return table;  // no pictures: nothing to resolve
    json j = json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("pictures") || !j["pictures"].is_object()) {
        if (error) *error = "render/pictures.json has no \"pictures\" object of path: look";
        return table;
    }
    for (auto it = j["pictures"].begin(); it != j["pictures"].end(); ++it) {
        if (it->is_string()) table.emplace(it.key(), it->get<std::string>());
        else if (error) *error = "render/pictures.json: picture '" + it.key() + "' names no look";
    }
    return table;
}

void LookLibrary::LoadPictures() {
    if (picturesLoaded_) return;
    // Set before reading, so an absent or malformed table is not tried again on every lookup.
    picturesLoaded_ = true;
    std::string err;
    pictures_ = ReadPictureTable(&err);
    if (!err.empty()) Log::Error("{}", err);
}

std::string LookLibrary::PictureLook(std::string_view path) {
    LoadPictures();
    auto it = pictures_.find(path);
    return it != pictures_.end() ? it->second : std::string();
}

std::shared_ptr<const Look> LookLibrary::FindPicture(std::string_view path) {
    std::string name = PictureLook(path);
    if (name.empty()) {
        // The insertion succeeds only the first time a path is missed, so each path is warned
        // about once.
        if (missingPictures_.emplace(std::string(path), true).second)
            Log::Warning("No look for the picture '{}' in render/pictures.json", path);
        return nullptr;
    }
    return Find(name);
}

}  // namespace engine
