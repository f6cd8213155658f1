/*
 * Turns the JSON text of a skeleton file into a finished SkeletonData and samples its timelines.
 * Parse reads bones, slots, binds, animations and skins in that order, since slots, binds and bone
 * timelines resolve bone names to indices among the bones already stored. The small readers report
 * trouble by throwing ParseError, which Parse logs and answers with a null pointer, so a half-read
 * skeleton is not handed out. Shape names met on the way collect in one sorted set that becomes
 * shapes_, and each animation's shapeIndices point into it. ShapeTimeline::Apply later reads the
 * keys at a given time.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Needs at least one key and keys in time order: ReadKeys refuses anything else, and Apply skips
// empty lists before calling.
template <int N>
Keyframe<N> Sample(const std::vector<Keyframe<N>>& keys, float t) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The early returns leave t strictly between the first and last key, so hi is neither begin
    // nor end and hi - 1 is valid. With keys at 0, 0.6 and 1.2 and t = 0.9, lo is the key at 0.6,
    // hi the one at 1.2 and a is 0.5. Where two keys share a time, lo is the later of them, which
    // makes the value jump there.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<N>& k) { return x < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float a = span > 0 ? (t - lo->time) / span : 1.0f;
    Keyframe<N> out;
    out.time = t;
    for (int i = 0; i < N; ++i) out.v[i] = lo->v[i] + (hi->v[i] - lo->v[i]) * a;
    return out;
}

struct ParseError {
    std::string what;
};

// Being noreturn, it serves as a guard: code after a failed check can rely on the checked form.
[[noreturn]] void Bad(std::string what) { throw ParseError{std::move(what)}; }

Vector2 ReadVector(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Bad(where + " is [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color ReadColor(const json& v, const std::string& where) {
    Color c;
    // The type is tested before get, which would otherwise throw the JSON library's own error and
    // lose the name of the place.
    if (!v.is_string() || !Color::FromHex(v.get<std::string>().c_str(), c)) Bad(where + ": a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
}

template <int N, bool colour = false>
std::vector<Keyframe<N>> ReadKeys(const json& j, const std::string& where) {
    if (!j.is_array() || j.empty()) Bad(where + ": keys are a non-empty list of [time, values...]");
    std::vector<Keyframe<N>> keys;
    for (const json& k : j) {
        // A colour key is two elements, the time and a hex text, though it fills four values.
        // Other keys hold the time and N numbers, so a move key such as [0.15, 0.3, 0] has three.
        size_t want = colour ? 2 : N + 1;
        if (!k.is_array() || k.size() != want || !k[0].is_number()) Bad(where + ": a key is [time, values...]");
        Keyframe<N> key;
        key.time = k[0].get<float>();
        if constexpr (colour) {
            static_assert(N == 4, "a colour key holds four values");
            Color c = ReadColor(k[1], where);
            key.v[0] = c.r, key.v[1] = c.g, key.v[2] = c.b, key.v[3] = c.a;
        } else {
            for (int i = 0; i < N; ++i) {
                if (!k[size_t(i) + 1].is_number()) Bad(where + ": key values are numbers");
                key.v[i] = k[size_t(i) + 1].get<float>();
            }
        }
        // Sample searches by halving and so depends on this order. Equal times pass, which is how
        // a file writes a sudden jump.
        if (!keys.empty() && key.time < keys.back().time) Bad(where + ": keys must be in time order");
        keys.push_back(key);
    }
    return keys;
}

ShapeTimeline ReadTimeline(const json& tl, const std::string& where) {
    if (!tl.is_object()) Bad(where + " must be an object");
    ShapeTimeline t;
    for (auto p = tl.begin(); p != tl.end(); ++p) {
        // A property the file leaves out keeps an empty list, which Apply takes as not keyed. An
        // unknown property refuses the whole file instead of being dropped.
        if (p.key() == "move") t.move = ReadKeys<2>(p.value(), where + " move");
        else if (p.key() == "rotate") t.rotate = ReadKeys<1>(p.value(), where + " rotate");
        else if (p.key() == "scale") t.scale = ReadKeys<2>(p.value(), where + " scale");
        else if (p.key() == "tint") t.tint = ReadKeys<4, true>(p.value(), where + " tint");
        else Bad(where + ": unknown property '" + p.key() + "'");
    }
    return t;
}

}  // namespace

// Writes only the keyed properties and leaves the others, and visible, as they were in the pose.
// The caller therefore passes a pose that already holds the values to fall back on.
void ShapeTimeline::Apply(float t, ShapePose& pose) const {
    if (!move.empty()) {
        auto k = Sample(move, t);
        pose.offset = {k.v[0], k.v[1]};
    }
    if (!rotate.empty()) pose.rotation = Sample(rotate, t).v[0];
    if (!scale.empty()) {
        auto k = Sample(scale, t);
        pose.scale = {k.v[0], k.v[1]};
    }
    if (!tint.empty()) {
        auto k = Sample(tint, t);
        pose.tint = {k.v[0], k.v[1], k.v[2], k.v[3]};
    }
}

// Parse also calls this while the list is still growing, so during reading it sees just the bones
// stored so far.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::BoneOfShape(std::string_view shape) const {
    auto it = boundShapes_.find(shape);
    return it == boundShapes_.end() ? -1 : it->second;
}

// Walks up the parents, putting each name in front. It ends because Parse gives a bone a parent
// index lower than its own. An index out of range yields an empty path.
std::string SkeletonData::BonePath(int bone) const {
    if (bone < 0 || size_t(bone) >= bones_.size()) return {};
    std::string path = bones_[size_t(bone)].name;
    for (int p = bones_[size_t(bone)].parent; p >= 0; p = bones_[size_t(p)].parent) path = bones_[size_t(p)].name + "/" + path;
    return path;
}

// The pointer leads into the map of this object, so it is valid only while the caller keeps the
// SkeletonData alive.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto it = skins_.find(name);
    return it == skins_.end() ? nullptr : &it->second;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view source) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = std::string(source);
    try {
        json doc = json::parse(text.begin(), text.end());
        if (!doc.is_object()) Bad("the file is not a JSON object");
        std::set<std::string> shapes;
        if (doc.contains("bones")) {
            const json& bones = doc["bones"];
            if (!bones.is_array()) Bad("'bones' must be a list");
            for (const json& b : bones) {
                // The elements are read through const references, where operator[] requires the
                // key to exist, so contains must come first here and in the checks below.
                if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || b["name"].get<std::string>().empty())
                    Bad("a bone needs a name");
                BoneData bone;
                bone.name = b["name"].get<std::string>();
                std::string where = "bone '" + bone.name + "'";
                // BonePath joins names with '/', so a name holding one would make paths ambiguous.
                if (bone.name.find('/') != std::string::npos) Bad(where + ": a name has no '/'");
                if (data->FindBone(bone.name) >= 0) Bad(where + " is listed twice");
                if (b.contains("parent")) {
                    if (!b["parent"].is_string()) Bad(where + ": the parent is a bone's name");
                    // The bone itself is not stored yet, so it cannot be its own parent, and a
                    // parent further down the file is not found. This rules out cycles and puts
                    // parents before children: after "root" at 0 and "MAIN_CTRL" at 1, a child of
                    // the latter gets parent 1.
                    bone.parent = data->FindBone(b["parent"].get<std::string>());
                    if (bone.parent < 0)
                        Bad(where + ": parent '" + b["parent"].get<std::string>() + "' is not a bone listed before it");
                }
                if (b.contains("position")) bone.position = ReadVector(b["position"], where + " position");
                if (b.contains("scale")) bone.scale = ReadVector(b["scale"], where + " scale");
                if (b.contains("rotation")) {
                    if (!b["rotation"].is_number()) Bad(where + ": the rotation is a number of degrees");
                    bone.rotation = b["rotation"].get<float>();
                }
                data->bones_.push_back(std::move(bone));
            }
        }
        // Used once the bone list is complete. A value that is not a string takes the same way out
        // as an unknown name, and dump shows it as it was written in JSON.
        auto boneNamed = [&](const json& v, const std::string& where) {
            int i = v.is_string() ? data->FindBone(v.get<std::string>()) : -1;
            if (i < 0) Bad(where + ": no bone " + v.dump());
            return i;
        };
        if (doc.contains("slots")) {
            const json& slots = doc["slots"];
            if (!slots.is_array()) Bad("'slots' must be a list");
            for (const json& s : slots) {
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("bone"))
                    Bad("a slot needs a name and a bone");
                SlotData slot;
                slot.name = s["name"].get<std::string>();
                std::string where = "slot '" + slot.name + "'";
                if (data->FindSlot(slot.name) >= 0) Bad(where + " is listed twice");
                slot.bone = boneNamed(s["bone"], where);
                // A null attachment counts as a missing one: the slot starts without a look.
                if (s.contains("attachment") && !s["attachment"].is_null()) {
                    if (!s["attachment"].is_string()) Bad(where + ": the attachment is a look's name");
                    slot.attachment = s["attachment"].get<std::string>();
                }
                if (s.contains("color")) slot.color = ReadColor(s["color"], where);
                if (s.contains("order")) {
                    // A number written with a decimal point, even 1.0, is not an integer to the
                    // JSON library and is refused.
                    if (!s["order"].is_number_integer()) Bad(where + ": the order is a whole number");
                    slot.order = s["order"].get<int>();
                }
                if (s.contains("material")) {
                    if (!s["material"].is_string()) Bad(where + ": the material is a name");
                    slot.material = s["material"].get<std::string>();
                }
                data->slots_.push_back(std::move(slot));
            }
        }
        if (doc.contains("bind")) {
            const json& bind = doc["bind"];
            if (!bind.is_object()) Bad("'bind' must be an object of shape names to bone names");
            for (auto it = bind.begin(); it != bind.end(); ++it) {
                data->boundShapes_[it.key()] = boneNamed(it.value(), "bound shape '" + it.key() + "'");
                shapes.insert(it.key());
            }
        }
        if (doc.contains("animations")) {
            const json& anims = doc["animations"];
            if (!anims.is_object()) Bad("'animations' must be an object");
            for (auto it = anims.begin(); it != anims.end(); ++it) {
                const json& a = it.value();
                std::string where = "animation '" + it.key() + "'";
                if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number() ||
                    a["duration"].get<float>() < 0)
                    Bad(where + " needs a duration of 0 or more seconds");
                Animation anim;
                anim.name = it.key();
                anim.duration = a["duration"].get<float>();
                if (a.contains("events")) {
                    if (!a["events"].is_array()) Bad(where + ": 'events' must be a list");
                    for (const json& e : a["events"]) {
                        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("time") ||
                            !e["time"].is_number())
                            Bad(where + ": an event needs a name and a time");
                        AnimationEvent ev;
                        ev.name = e["name"].get<std::string>();
                        // Brings the event into the clip: with a duration of 0.4, a time of 0.5
                        // becomes 0.4 and -0.1 becomes 0. The duration was checked to be at least
                        // 0, as std::clamp needs its bounds in order.
                        ev.time = std::clamp(e["time"].get<float>(), 0.0f, anim.duration);
                        // These extras are lenient: a value of another type is passed over and the
                        // default stays, while most other fields refuse the file.
                        if (e.contains("int") && e["int"].is_number_integer()) ev.intValue = e["int"].get<int>();
                        if (e.contains("float") && e["float"].is_number()) ev.floatValue = e["float"].get<float>();
                        if (e.contains("string") && e["string"].is_string()) ev.stringValue = e["string"].get<std::string>();
                        anim.events.push_back(std::move(ev));
                    }
                    // Sorted after clamping, so events pushed back to the end line up with those
                    // already there. The stable sort keeps the file's order among equal times.
                    std::stable_sort(anim.events.begin(), anim.events.end(),
                                     [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
                }
                if (a.contains("shapes")) {
                    if (!a["shapes"].is_object()) Bad(where + ": 'shapes' must be an object");
                    for (auto s = a["shapes"].begin(); s != a["shapes"].end(); ++s) {
                        std::string sw = where + " shape '" + s.key() + "'";
                        ShapeTimeline t = ReadTimeline(s.value(), sw);
                        anim.shapes.emplace(s.key(), std::move(t));
                        shapes.insert(s.key());
                    }
                }
                if (a.contains("bones")) {
                    if (!a["bones"].is_object()) Bad(where + ": 'bones' must be an object");
                    for (auto b = a["bones"].begin(); b != a["bones"].end(); ++b) {
                        std::string bw = where + " bone '" + b.key() + "'";
                        // The key is wrapped as JSON because boneNamed takes a value. The JSON
                        // object iterates its keys by name, so anim.bones is in name order, not in
                        // order of bone index.
                        int bone = boneNamed(json(b.key()), bw);
                        ShapeTimeline t = ReadTimeline(b.value(), bw);
                        // ReadTimeline accepts a tint for shapes and bones alike, so bones are
                        // held to their narrower form here.
                        if (!t.tint.empty()) Bad(bw + ": bones have no tint");
                        anim.bones.emplace_back(bone, std::move(t));
                    }
                }
                // The map builds its key before its value, so the name is copied before anim is
                // moved from.
                data->animations_.emplace(anim.name, std::move(anim));
            }
        }
        if (doc.contains("skins")) {
            const json& skins = doc["skins"];
            if (!skins.is_object()) Bad("'skins' must be an object");
            for (auto it = skins.begin(); it != skins.end(); ++it) {
                Skin skin;
                skin.name = it.key();
                if (!it.value().is_object()) Bad("skin '" + it.key() + "' must be an object");
                for (auto s = it.value().begin(); s != it.value().end(); ++s) {
                    SkinShape ss;
                    std::string sw = "skin '" + it.key() + "' shape '" + s.key() + "'";
                    if (!s.value().is_object()) Bad(sw + " must be an object");
                    if (s.value().contains("tint")) ss.tint = ReadColor(s.value()["tint"], sw);
                    if (s.value().contains("hidden")) {
                        if (!s.value()["hidden"].is_boolean()) Bad(sw + ": 'hidden' is true or false");
                        ss.hidden = s.value()["hidden"].get<bool>();
                    }
                    skin.shapes.emplace(s.key(), ss);
                    shapes.insert(s.key());
                }
                data->skins_.emplace(skin.name, std::move(skin));
            }
        }
        // The set gives each name once and in sorted order, which the binary search below relies
        // on.
        data->shapes_.assign(shapes.begin(), shapes.end());
        // This waits until everything is read, because a shape named by a later animation or skin
        // shifts the positions. With shapes body, head and weapon, an animation of body and weapon
        // gets 0 and 2. The search finds an exact match, since each animated shape was put in the
        // set.
        for (auto& [_, anim] : data->animations_) {
            anim.shapeIndices.clear();
            for (const auto& [shape, timeline] : anim.shapes) {
                auto at = std::lower_bound(data->shapes_.begin(), data->shapes_.end(), shape);
                anim.shapeIndices.push_back(int(at - data->shapes_.begin()));
            }
        }
    } catch (const json::exception& e) {
        Log::Error("Skeleton data '{}' refused: not valid JSON ({})", source, e.what());
        return nullptr;
    } catch (const ParseError& e) {
        Log::Error("Skeleton data '{}' refused: {}", source, e.what);
        return nullptr;
    }
    return data;
}

// Parse is handed over as the reader, so a refused file comes back as null here too.
std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
    return LoadContentOnce<SkeletonData>("anim", name, "Skeleton data", &SkeletonData::Parse);
}

}  // namespace engine
