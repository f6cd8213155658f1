/*
 * Reads animator controller files and plays them on game objects. AnimatorController::Parse lets
 * ControllerReader fill a controller, reading parameters and clips before the states and
 * transitions that refer to them, and turning names into indices. An Animator shares the const
 * controller but keeps its own parameter values and play times; Advance moves the time, calls the
 * clip's events, tries transitions and writes the pose. Events and pose changes run other code
 * that may move the animator, so each state entry raises entries_ and the loops stop when it has
 * changed. Properties and looks from other libraries go through process-wide lists of setters.
 */
#include "engine/animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/sequence/Messages.h"

namespace engine {

// ordered_json keeps the file's order, so that "the first state" is the one
// written first.
using json = nlohmann::ordered_json;

// --- properties added by other libraries -------------------------------------

namespace {

// One name can have several setters, for instance one per component type. They are tried in order
// until one accepts the object.
struct AddedProperty {
    std::string name;
    int width = 1;
    std::vector<AnimatorProperties::Setter> setters;
};

// The list is built on first use, so registrations made by static initialisers in other source
// files work whatever order those run in.
std::vector<AddedProperty>& Added() {
    static std::vector<AddedProperty> added;
    return added;
}

std::vector<AnimatorProperties::LookSetter>& LookSetters() {
    static std::vector<AnimatorProperties::LookSetter> setters;
    return setters;
}

}  // namespace

void AnimatorProperties::RegisterLook(LookSetter set) { LookSetters().push_back(std::move(set)); }

// Setters are asked in the order they were registered, and the first to return true ends the
// search. False means that none took the look.
bool AnimatorProperties::SetLook(GameObject& go, const std::string& look) {
    for (const LookSetter& set : LookSetters())
        if (set(go, look)) return true;
    return false;
}

// A known name gains another setter, but only with the width it already has, since curves read
// their keys by that one width.
void AnimatorProperties::Register(std::string name, int width, Setter set) {
    for (AddedProperty& p : Added())
        if (p.name == name) {
            if (p.width != width) {
                Log::Error("Animator property '{}' is registered with {} numbers, not {}", name, p.width, width);
                return;
            }
            p.setters.push_back(std::move(set));
            return;
        }
    // ApplyCurve passes setters an array of four floats, which sets the upper limit.
    if (width < 1 || width > 4) {
        Log::Error("Animator property '{}' needs 1 to 4 numbers", name);
        return;
    }
    Added().push_back({std::move(name), width, {std::move(set)}});
}

// The index is stored in curves. It stays good because entries are only ever appended. A property
// has to be registered before a controller using it is read, or ReadCurve refuses the file.
int AnimatorProperties::Find(std::string_view name) {
    for (size_t i = 0; i < Added().size(); ++i)
        if (Added()[i].name == name) return int(i);
    return -1;
}

// There is no range check here, unlike in Set: pass only an index that Find returned as 0 or more.
int AnimatorProperties::Width(int index) { return Added()[size_t(index)].width; }

bool AnimatorProperties::Set(int index, GameObject& go, const float* values) {
    // Lets the overload by name pass on the -1 of an unknown property.
    if (index < 0 || size_t(index) >= Added().size()) return false;
    for (const Setter& set : Added()[size_t(index)].setters)
        if (set(go, values)) return true;
    return false;
}

bool AnimatorProperties::Set(std::string_view name, GameObject& go, const float* values) {
    return Set(Find(name), go, values);
}

namespace {

// Bounds the loop in Advance, so states whose transitions hold in a ring cannot keep it running
// forever. The chain goes on in the next frame.
constexpr int kMaxTransitionsPerFrame = 4;
constexpr int kMaxLoopsPerFrame = 8;  // events of rounds beyond these in one frame are skipped

struct Bad {
    std::string what;
};

[[noreturn]] void Refuse(std::string what) { throw Bad{std::move(what)}; }

// Refuses keys the reader does not know, so a typo is not silently ignored;
// a "comment" is for people and allowed anywhere, as in other content files.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = it.key() == "comment";
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Refuse(where + " has no '" + it.key() + "'");
    }
}

// An empty text passes; only a missing key or another type is refused.
std::string Text(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) Refuse(where + " needs a text '" + key + "'");
    return j[key].get<std::string>();
}

// The default is returned as it is, without a test against min.
float Number(const json& j, const char* key, float def, float min, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number() || j[key].get<float>() < min)
        Refuse(where + ": '" + key + "' is a number of at least " + std::to_string(int(min)));
    return j[key].get<float>();
}

bool Flag(const json& j, const char* key, bool def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_boolean()) Refuse(where + ": '" + key + "' is true or false");
    return j[key].get<bool>();
}

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// The names used in files. ReadCurve looks here before asking AnimatorProperties, so a built-in
// name wins over an added one. AnimatedProperty::Added has no row because its name comes from the
// registration.
constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position}, {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation}, {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},       {"active", AnimatedProperty::Active},
    {"look", AnimatedProperty::Look},
};

// The numbers of one key after its time; false when they are not of the
// property's form (`addedWidth` numbers for an added property).
bool KeyNumbers(AnimatedProperty p, int addedWidth, const json& k, std::vector<float>& out) {
    out.clear();
    if (p == AnimatedProperty::Added) {
        // The array also holds the time, so a property two numbers wide needs three elements.
        if (k.size() != size_t(addedWidth) + 1) return false;
        for (size_t i = 1; i < k.size(); ++i) {
            if (!k[i].is_number()) return false;
            out.push_back(k[i].get<float>());
        }
        return true;
    }
    // Two elements can only be the hex form of a colour, as the numeric form has four or five.
    if (p == AnimatedProperty::Color && k.size() == 2) {
        Color c;
        if (!k[1].is_string() || !Color::FromHex(k[1].get<std::string>().c_str(), c)) return false;
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    // Sizes include the time: 3 or 4 for position and scale, 4 or 5 for a numeric colour, 2 for
    // rotation and alpha.
    bool vector = p == AnimatedProperty::Position || p == AnimatedProperty::Scale;
    bool sizeOk = vector ? (k.size() == 3 || k.size() == 4)
                         : (p == AnimatedProperty::Color ? (k.size() == 4 || k.size() == 5) : k.size() == 2);
    if (!sizeOk) return false;
    for (size_t i = 1; i < k.size(); ++i) {
        if (!k[i].is_number()) return false;
        out.push_back(k[i].get<float>());
    }
    // The key [0, 1, 0.5, 0] gives 1, 0.5, 0, 1. As each colour key ends up with four numbers, hex
    // keys and keys with or without alpha can mix in one curve.
    if (p == AnimatedProperty::Color && out.size() == 3) out.push_back(1);  // opaque unless given
    return true;
}

const char* KeyForm(AnimatedProperty p) {
    switch (p) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale: return "[time, x, y] or [time, x, y, z]";
    case AnimatedProperty::Rotation: return "[time, degrees]";
    case AnimatedProperty::Color: return "[time, \"#RRGGBB\"] or [time, r, g, b, a]";
    case AnimatedProperty::Alpha: return "[time, alpha]";
    case AnimatedProperty::Active: return "[time, true|false]";
    case AnimatedProperty::Look: return "[time, look name]";
    case AnimatedProperty::Added: return "[time, and its numbers]";
    }
    return "";
}

}  // namespace

// Reads a controller file into the controller's private parts.
struct ControllerReader {
    // The controller is filled in place while reading. If a check throws, Parse drops it half
    // filled.
    AnimatorController& c;

    // Each path is stored once and shared by the clips. Match can therefore compare paths as
    // integers, and the Animator needs one cached object per path.
    int PathIndex(const std::string& path) {
        auto it = std::find(c.paths_.begin(), c.paths_.end(), path);
        if (it != c.paths_.end()) return int(it - c.paths_.begin());
        c.paths_.push_back(path);
        return int(c.paths_.size()) - 1;
    }

    ClipCurve ReadCurve(const json& j, const std::string& where) {
        if (!j.is_object()) Refuse(where + ": a curve is {\"path\", \"property\", \"keys\"}");
        OnlyKeys(j, {"path", "property", "keys", "smooth"}, where);
        ClipCurve curve;
        // A curve without a path gets the empty one, which Animator::Target takes as the
        // animator's own object.
        curve.path = PathIndex(j.contains("path") ? Text(j, "path", where) : std::string());
        std::string prop = Text(j, "property", where);
        const PropertyName* found = nullptr;
        for (const PropertyName& p : kProperties)
            if (prop == p.name) found = &p;
        int addedWidth = 0;
        if (found) {
            curve.property = found->property;
        } else {
            curve.added = AnimatorProperties::Find(prop);
            if (curve.added < 0) Refuse(where + ": no property '" + prop + "'");
            curve.property = AnimatedProperty::Added;
            addedWidth = AnimatorProperties::Width(curve.added);
        }
        std::string at = where + " '" + prop + "'";
        bool smooth = Flag(j, "smooth", false, at);
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) Refuse(at + " needs a list of keys");
        // Keys are turned from rows into one list per number: [0, 1, 2] and [1, 3, 4] become (0,
        // 1), (1, 3) and (0, 2), (1, 4), so each channel is a curve of its own.
        std::vector<std::vector<Curve::Key>> channels;
        std::vector<float> numbers;
        float last = 0;
        for (const json& k : j["keys"]) {
            if (!k.is_array() || k.empty() || !k[0].is_number() || k[0].get<float>() < 0)
                Refuse(at + ": a key is " + KeyForm(curve.property) + " with a time of 0 or more");
            float t = k[0].get<float>();
            // Equal times are allowed; StepIndex and the curves need times that never go back.
            if (t < last) Refuse(at + ": keys must be in time order");
            last = t;
            // On-off and look keys have nothing between them to interpolate. They go to times with
            // flags or looks and leave the channels empty.
            if (curve.property == AnimatedProperty::Active) {
                if (k.size() != 2 || !k[1].is_boolean()) Refuse(at + ": a key is " + KeyForm(curve.property));
                curve.times.push_back(t);
                curve.flags.push_back(k[1].get<bool>());
                continue;
            }
            if (curve.property == AnimatedProperty::Look) {
                if (k.size() != 2 || !k[1].is_string()) Refuse(at + ": a key is " + KeyForm(curve.property));
                curve.times.push_back(t);
                curve.looks.push_back(k[1].get<std::string>());
                continue;
            }
            if (!KeyNumbers(curve.property, addedWidth, k, numbers)) {
                if (curve.property == AnimatedProperty::Added)
                    Refuse(at + ": a key is [time, and " + std::to_string(addedWidth) + " numbers]");
                Refuse(at + ": a key is " + KeyForm(curve.property));
            }
            if (channels.empty()) channels.resize(numbers.size());
            // The first key sets the width. A position curve cannot mix [time, x, y] with [time,
            // x, y, z], or the z channel would lack keys.
            if (numbers.size() != channels.size()) Refuse(at + ": every key has the same number of values");
            for (size_t i = 0; i < numbers.size(); ++i) channels[i].push_back({t, numbers[i]});
        }
        // A width of 0 marks a stepped curve. ReadClip and ApplyPose use this to tell the two
        // kinds apart.
        curve.width = int(channels.size());
        for (auto& keys : channels)
            curve.numbers.emplace_back(std::move(keys),
                                       smooth ? Curve::Interpolation::Smooth : Curve::Interpolation::Linear);
        return curve;
    }

    std::shared_ptr<AnimationClip> ReadClip(const std::string& name, const json& j, const std::string& where) {
        if (!j.is_object()) Refuse(where + " is not an object");
        OnlyKeys(j, {"length", "loop", "curves", "events", "frames"}, where);
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->loop = Flag(j, "loop", false, where);
        float end = 0;
        // The short form for sprite-like clips becomes a look curve on the animator's own object.
        // Each frame starts where the one before ended: three frames of the default 0.1 start at
        // 0, 0.1 and 0.2 and leave end at 0.3, so the last one gets its full time too.
        if (j.contains("frames")) {
            if (!j["frames"].is_array() || j["frames"].empty())
                Refuse(where + ": 'frames' is a list of {\"look\", \"time\"}");
            ClipCurve frames;
            frames.path = PathIndex("");
            frames.property = AnimatedProperty::Look;
            for (const json& f : j["frames"]) {
                if (!f.is_object()) Refuse(where + ": a frame is {\"look\": name, \"time\": seconds}");
                OnlyKeys(f, {"look", "time"}, where + " frame");
                frames.times.push_back(end);
                frames.looks.push_back(Text(f, "look", where + " frame"));
                float t = Number(f, "time", 0.1f, 0, where + " frame");
                // Number accepts its minimum of 0, so a frame that lasts no time needs this test
                // of its own.
                if (t <= 0) Refuse(where + ": frame times are above 0");
                end += t;
            }
            clip->curves.push_back(std::move(frames));
        }
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) Refuse(where + ": 'curves' must be a list");
            for (const json& cj : j["curves"]) {
                clip->curves.push_back(ReadCurve(cj, where));
                const ClipCurve& cc = clip->curves.back();
                // Stepped curves keep their times apart from the numeric channels. All channels of
                // a curve share the same key times, so the first one is enough, and ReadCurve has
                // refused empty key lists.
                end = std::max(end, cc.width ? cc.numbers.front().lastKeyTime() : cc.times.back());
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) Refuse(where + ": 'events' must be a list");
            for (const json& e : j["events"]) {
                if (!e.is_object()) Refuse(where + ": an event is {\"time\", \"method\", \"text\" or \"float\"}");
                OnlyKeys(e, {"time", "method", "text", "float"}, where + " event");
                ClipEvent ev;
                ev.method = Text(e, "method", where + " event");
                std::string at = where + " event '" + ev.method + "'";
                ev.time = Number(e, "time", 0, 0, at);
                // Checked while reading, so a misspelt method refuses the file instead of
                // surfacing when the event is due. Classes must have registered their methods
                // before the controller is read.
                if (!Messages::IsRegistered(ev.method)) Refuse(at + ": no class registers the method");
                if (e.contains("text")) {
                    ev.text = Text(e, "text", at);
                    if (!Messages::TakesText(ev.method)) Refuse(at + ": the method takes no text");
                }
                if (e.contains("float")) {
                    // CallEvents makes one call per event and picks the float if there is one, so
                    // a text beside it would be lost. An event with neither sends its text empty.
                    if (e.contains("text")) Refuse(at + ": an event carries a text or a float, not both");
                    if (!e["float"].is_number()) Refuse(at + ": 'float' is a number");
                    ev.number = e["float"].get<float>();
                    if (!Messages::TakesFloat(ev.method)) Refuse(at + ": the method takes no float");
                }
                end = std::max(end, ev.time);
                clip->events.push_back(std::move(ev));
            }
        }
        // By default the clip ends with its last key, frame or event. A length in the file wins,
        // even when it is shorter than the curves.
        clip->length = Number(j, "length", end, 0, where);
        // CallEvents never looks past the length, so a later event would never be called. The test
        // has to wait until the length is known.
        for (const ClipEvent& e : clip->events)
            if (e.time > clip->length) Refuse(where + " event '" + e.method + "' comes after the clip's end");
        // Stable, so that events at the same time are called in the file's order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        return clip;
    }

    AnimatorCondition ReadCondition(const json& j, const std::string& where) {
        using K = AnimatorController::ParamKind;
        using T = AnimatorCondition::Test;
        if (!j.is_object()) Refuse(where + ": a condition is an object");
        AnimatorCondition cond;
        // The kind has to match as well as the name, so a trigger condition cannot name a bool.
        // The stored index lets Holds read the value without a search, and it requires the
        // parameters to be read first.
        auto param = [&](const char* key, K kind) {
            std::string name = Text(j, key, where);
            int i = c.FindParameter(name);
            if (i < 0 || c.params_[size_t(i)].kind != kind) Refuse(where + ": no " + key + " parameter '" + name + "'");
            cond.parameter = i;
        };
        if (j.contains("trigger")) {
            OnlyKeys(j, {"trigger"}, where);
            param("trigger", K::Trigger);
            cond.test = T::Trigger;
        } else if (j.contains("bool")) {
            OnlyKeys(j, {"bool", "value"}, where);
            param("bool", K::Bool);
            cond.test = T::Bool;
            // Without a "value" the condition asks for true.
            cond.value = Flag(j, "value", true, where) ? 1 : 0;
        } else if (j.contains("int")) {
            param("int", K::Int);
            struct Mode {
                const char* key;
                T test;
            };
            int modes = 0;
            for (Mode m : {Mode{"equals", T::Equals}, Mode{"notEqual", T::NotEqual}, Mode{"greater", T::Greater},
                           Mode{"less", T::Less}})
                if (j.contains(m.key)) {
                    if (!j[m.key].is_number_integer()) Refuse(where + ": '" + m.key + "' is a whole number");
                    cond.test = m.test;
                    cond.value = j[m.key].get<int>();
                    ++modes;
                }
            // The size of exactly two takes the place of OnlyKeys here: the parameter's name and
            // one test, as in {"int": "level", "less": 3}.
            if (modes != 1 || j.size() != 2)
                Refuse(where +
                       ": an int condition is {\"int\": name, and one of \"equals\", \"notEqual\", \"greater\", "
                       "\"less\"}");
        } else {
            Refuse(where + ": a condition names a \"trigger\", \"bool\" or \"int\"");
        }
        return cond;
    }

    void Read(const json& doc) {
        if (!doc.is_object()) Refuse("the file is not a JSON object");
        OnlyKeys(doc, {"parameters", "defaultState", "clips", "states", "transitions"}, "the file");
        if (doc.contains("parameters")) {
            if (!doc["parameters"].is_object()) Refuse("'parameters' must be an object");
            for (auto it = doc["parameters"].begin(); it != doc["parameters"].end(); ++it) {
                using K = AnimatorController::ParamKind;
                const json& v = it.value();
                K kind;
                // A value that is not a string compares unequal to each of the names and ends in
                // the refusal, which does not return, so kind is set when it is used below.
                if (v == "Trigger")
                    kind = K::Trigger;
                else if (v == "Bool")
                    kind = K::Bool;
                else if (v == "Int")
                    kind = K::Int;
                else
                    Refuse("parameter '" + it.key() + "' is \"Trigger\", \"Bool\" or \"Int\"");
                c.params_.push_back({it.key(), kind});
            }
        }
        // States naming the same clip share one object. A clip that no state uses is still checked
        // here and then dropped with this list.
        std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips;
        if (doc.contains("clips")) {
            if (!doc["clips"].is_object()) Refuse("'clips' must be an object");
            for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it)
                clips.emplace_back(it.key(), ReadClip(it.key(), it.value(), "clip '" + it.key() + "'"));
        }
        if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty())
            Refuse("'states' must name at least one state");
        for (auto it = doc["states"].begin(); it != doc["states"].end(); ++it) {
            std::string where = "state '" + it.key() + "'";
            const json& s = it.value();
            if (!s.is_object()) Refuse(where + " is not an object");
            OnlyKeys(s, {"clip", "speed"}, where);
            AnimatorState st;
            st.name = it.key();
            st.speed = Number(s, "speed", 1, 0, where);
            // A state without a clip gets an empty one, so the component can follow st.clip
            // without testing it for null.
            if (!s.contains("clip")) {
                st.clip = std::make_shared<AnimationClip>();
            } else if (s["clip"].is_string()) {
                std::string name = s["clip"].get<std::string>();
                for (auto& [n, clip] : clips)
                    if (n == name) st.clip = clip;
                if (!st.clip) Refuse(where + ": no clip '" + name + "'");
            } else {
                st.clip = ReadClip(st.name, s["clip"], where + " clip");
            }
            c.states_.push_back(std::move(st));
        }
        // The first state written is the default unless the file names another.
        c.default_ = 0;
        if (doc.contains("defaultState")) {
            std::string name = Text(doc, "defaultState", "the file");
            c.default_ = c.FindState(name);
            if (c.default_ < 0) Refuse("the default state '" + name + "' does not exist");
        }
        if (doc.contains("transitions")) {
            if (!doc["transitions"].is_array()) Refuse("'transitions' must be a list");
            for (const json& t : doc["transitions"]) {
                if (!t.is_object()) Refuse("a transition must be an object");
                AnimatorTransition tr;
                std::string from = Text(t, "from", "a transition"), to = Text(t, "to", "a transition");
                std::string where = "transition " + from + " -> " + to;
                OnlyKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, where);
                // Here -1 stands for any state, but FindState also returns -1 for an unknown name,
                // so the next line has to look at the text again.
                tr.from = from == "*" ? -1 : c.FindState(from);
                if (from != "*" && tr.from < 0) Refuse(where + ": no state '" + from + "'");
                tr.to = c.FindState(to);
                if (tr.to < 0) Refuse(where + ": no state '" + to + "'");
                if (t.contains("conditions")) {
                    if (!t["conditions"].is_array()) Refuse(where + ": 'conditions' must be a list");
                    for (const json& cj : t["conditions"]) tr.conditions.push_back(ReadCondition(cj, where));
                }
                // Measured in lengths of the clip, not in seconds: 0.5 is half way through, and 2
                // is the end of the second round of a looping clip.
                if (t.contains("exitTime")) tr.exitTime = Number(t, "exitTime", 1, 0, where);
                tr.duration = Number(t, "duration", 0, 0, where);
                // With neither, the transition would hold at once and its state would be left as
                // soon as it was entered.
                if (tr.conditions.empty() && !tr.exitTime) Refuse(where + " has no condition and no exit time");
                c.transitions_.push_back(std::move(tr));
            }
        }
    }
};

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::string(source);
    try {
        // A failed check leaves through an exception, so c is returned only when the whole file
        // was accepted.
        ControllerReader{*c}.Read(json::parse(text.begin(), text.end()));
    } catch (const json::exception& e) {
        Log::Error("Animator '{}' refused: not valid JSON ({})", source, e.what());
        return nullptr;
    } catch (const Bad& e) {
        Log::Error("Animator '{}' refused: {}", source, e.what);
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    return LoadContentOnce<AnimatorController>("animator", name, "Animator", &AnimatorController::Parse);
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return int(i);
    return -1;
}

// --- the component -----------------------------------------------------------

Animator::Animator(const Animator& o)
    : Component(o),
      controllerName(o.controllerName),
      speed(o.speed),
      unscaledTime(o.unscaledTime),
      controller_(o.controller_) {}

// The new controller is stored first because the later steps read it. Clearing targets_ makes
// Target look its objects up again, and the parameters get their new size before Enter sets a
// pose, whose hooks may already use them. A null controller leaves the animator in state -1, doing
// nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    targets_.clear();
    posed_ = false;
    ResetParameters();
    Enter(controller_ ? controller_->defaultState() : -1, 0);
}

// A controller set from code or taken over from a copied animator is kept; the name is loaded only
// when there is none.
void Animator::Awake() {
    if (!controller_ && !controllerName.empty()) SetController(AnimatorController::Load(controllerName));
}

// The copy constructor does not take over the parameter values, so this also gives a copy an array
// of the right size.
void Animator::OnEnable() {
    // Every enable starts over, as a pooled object expects.
    ResetParameters();
    Enter(controller_ ? controller_->defaultState() : -1, 0);
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// One int per parameter whatever its kind, all 0: triggers unset, bools false, ints 0.
void Animator::ResetParameters() { values_.assign(controller_ ? controller_->parameters().size() : 0, 0); }

bool Animator::Play(std::string_view state) { return Enter(state, 0); }

// A negative time counts as 0, which is the same cut that Play makes.
bool Animator::CrossFade(std::string_view state, float seconds) { return Enter(state, std::max(seconds, 0.0f)); }

// An unknown name leaves the animator where it was, with a warning.
bool Animator::Enter(std::string_view name, float fade) {
    int s = controller_ ? controller_->FindState(name) : -1;
    if (s < 0) {
        Log::Warning("Animator '{}' has no state '{}'", controller_ ? controller_->name() : controllerName, name);
        return false;
    }
    Enter(s, fade);
    return true;
}

void Animator::Enter(int state, float fade) {
    // Raised before anything else, and also when the same state is entered again, so loops further
    // up the call stack notice that their state is over.
    ++entries_;
    // A fade needs a state to come from. One that is already running is replaced: its source is
    // dropped, and the state it was bringing in becomes the new source.
    if (fade > 0 && current_.state >= 0) {
        fadeFrom_ = current_;
        fadeLength_ = fade;
        fadeTime_ = 0;
    } else {
        fadeFrom_ = {};
    }
    // The time starts at 0, and the last member marks the entry as fresh, which lets CallEvents
    // include events at time 0.
    current_ = {state, 0, true};
    // The pose is set right away, so the object does not wait for the next Update in the old
    // state's pose.
    if (state >= 0) ApplyPose();
}

// Turns a name into an index into values_, with a warning and -1 when the name is missing or
// belongs to another kind. The setters then do nothing and the getters return false or 0.
int Animator::Param(std::string_view name, AnimatorController::ParamKind kind, const char* what) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0 || controller_->parameters()[size_t(i)].kind != kind) {
        Log::Warning("Animator '{}' has no {} '{}'", controller_ ? controller_->name() : controllerName, what, name);
        return -1;
    }
    return i;
}

// The trigger stays set until a transition uses it, ResetTrigger clears it or the parameters are
// reset, so it can wait for a fade or an exit time.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, AnimatorController::ParamKind::Trigger, "trigger");
    if (i >= 0) values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimatorController::ParamKind::Trigger, "trigger");
    if (i >= 0) values_[size_t(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimatorController::ParamKind::Bool, "bool");
    if (i >= 0) values_[size_t(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorController::ParamKind::Bool, "bool");
    return i >= 0 && values_[size_t(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Param(name, AnimatorController::ParamKind::Int, "int");
    if (i >= 0) values_[size_t(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorController::ParamKind::Int, "int");
    return i >= 0 ? values_[size_t(i)] : 0;
}

// Asks without a warning and for any kind, which suits code that serves controllers with different
// parameters.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something to refer to when no state is playing.
    static const std::string none;
    return current_.state >= 0 ? controller_->states()[size_t(current_.state)].name : none;
}

float Animator::currentClipLength() const {
    return current_.state >= 0 ? controller_->states()[size_t(current_.state)].clip->length : 0;
}

// The length is in seconds of the clip and ignores speed: a clip of 1 second in a state of speed 2
// gives 1, though it plays in half a second.
float Animator::StateLength(std::string_view state) const {
    int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        Log::Warning("Animator '{}' has no state '{}'", controller_ ? controller_->name() : controllerName, state);
        return 0;
    }
    return controller_->states()[size_t(s)].clip->length;
}

// Not wrapped for loops: 3 seconds into a clip of 1.2 gives 2.5. A clip without length counts as
// played through, which also avoids dividing by zero.
float Animator::Normalized(const Playing& p) const {
    if (p.state < 0) return 0;
    float len = controller_->states()[size_t(p.state)].clip->length;
    return len > 0 ? p.time / len : 1.0f;
}

float Animator::normalizedTime() const { return Normalized(current_); }

bool Animator::Holds(const AnimatorTransition& t) const {
    using T = AnimatorCondition::Test;
    // A transition from any state does not lead to the state already playing, or it would start
    // that state over for as long as its conditions hold. One that names its own state as both
    // ends may do so.
    if (t.from < 0 ? t.to == current_.state : t.from != current_.state) return false;
    if (t.exitTime && Normalized(current_) < *t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        int v = values_[size_t(c.parameter)];
        bool ok = false;
        switch (c.test) {
        case T::Trigger: ok = v != 0; break;
        // Compares truth rather than numbers, so any value other than 0 counts as true.
        case T::Bool: ok = (v != 0) == (c.value != 0); break;
        case T::Equals: ok = v == c.value; break;
        case T::NotEqual: ok = v != c.value; break;
        case T::Greater: ok = v > c.value; break;
        case T::Less: ok = v < c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    // The order in the file is the priority: the first transition that holds is taken.
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (!Holds(t)) continue;
        // Only the triggers of the transition taken are used up. They are cleared before Enter,
        // because setting the pose can run hooks that set a trigger again, and clearing afterwards
        // would lose it.
        for (const AnimatorCondition& c : t.conditions)
            if (c.test == AnimatorCondition::Test::Trigger) values_[size_t(c.parameter)] = 0;
        Enter(t.to, t.duration);
        return true;
    }
    return false;
}

// Calls the events between two play times that count on through the loops. It relies on Advance to
// hold the controller, since a called method may replace it while the clip is in use.
void Animator::CallEvents(float from, float to) {
    const AnimationClip& clip = *controller_->states()[size_t(current_.state)].clip;
    if (clip.events.empty()) return;
    const uint64_t entry = entries_;
    bool fresh = current_.fresh;
    // Calls the events in [lo, hi] (lo itself only when `withLo`); false once
    // a method has moved the animator to another state.
    auto range = [&](float lo, bool withLo, float hi) {
        for (const ClipEvent& e : clip.events) {
            // The start is left out because the frame before has already called what lies on it.
            // An event at 0.15 is called by the step from 0.1 to 0.15 and not by the one from 0.15
            // to 0.2. Only a fresh entry or a new round includes its start.
            if (e.time < lo || (e.time == lo && !withLo) || e.time > hi) continue;
            if (e.number) Messages::Send(gameObject(), e.method, *e.number);
            else Messages::Send(gameObject(), e.method, e.text);
            if (entries_ != entry) return false;
        }
        return true;
    };
    const float len = clip.length;
    // Time runs on after the end of a clip that does not loop, but the range stops at len, so an
    // event on the last instant is called once. Clips without length go this way too, since the
    // code below divides by len.
    if (!clip.loop || len <= 0) {
        range(from, fresh, std::min(to, len));
        return;
    }
    // Numbers of the rounds in which the step starts and ends. With a length of 1, a step from 0.9
    // to 2.1 covers rounds 0 to 2: the rest of round 0, all of round 1 and round 2 up to 0.1.
    double first = std::floor(double(from) / len), last = std::floor(double(to) / len);
    // Keeps the latest rounds: a step from round 0 to round 20 starts at round 12.
    if (last - first > kMaxLoopsPerFrame) first = last - kMaxLoopsPerFrame;
    for (double k = first; k <= last; ++k) {
        // Compared with the true starting round, since first may have been moved on. A round
        // reached that way is played from its beginning.
        bool firstRound = k == std::floor(double(from) / len);
        // Brings the clip-wide time back into this round. A step ending exactly on a round's start
        // has hi at 0, so it calls the events at 0, and the next step leaves them out.
        float lo = firstRound ? float(from - k * len) : 0.0f;
        float hi = k == last ? float(to - k * len) : len;
        if (!range(lo, firstRound ? fresh : true, hi)) return;
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || current_.state < 0) return;
    // A called method may give the animator another controller; this one
    // stays alive until the step is done with it.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimatorState& state = controller_->states()[size_t(current_.state)];
    // A negative dt counts as no time. The animator's speed goes into step, and each state's own
    // speed is applied on top of it.
    float step = std::max(dt, 0.0f) * speed;
    float from = current_.time;
    // Left to grow over the loops, because exit times and CallEvents need to know the round.
    // ClipTime wraps it for the pose.
    current_.time += step * state.speed;
    if (fadeFrom_.state >= 0) {
        // The state being left plays on during the fade, but its events are no longer called.
        fadeFrom_.time += step * controller_->states()[size_t(fadeFrom_.state)].speed;
        // The fade follows the animator's speed but not that of the states: at speed 2, a fade of
        // 1 second takes half a second.
        fadeTime_ += step;
        if (fadeTime_ >= fadeLength_) fadeFrom_ = {};
    }
    uint64_t entry = entries_;
    // Events come before transitions, so those reached in this step are still called when the
    // state is left in the same frame.
    CallEvents(from, current_.time);
    if (entries_ != entry) return;  // a method moved it on and set its pose
    // Cleared only after the return above, because a state entered by an event has its own fresh
    // mark, which must last until its first step.
    current_.fresh = false;
    // While a fade is running no transition is tried, and triggers wait in values_. Otherwise
    // several may follow each other in one frame, so a state that is finished at once does not
    // cost a frame.
    if (fadeFrom_.state < 0)
        for (int i = 0; i < kMaxTransitionsPerFrame && TryTransition(); ++i) {
        }
    // After a transition Enter has already set the pose; ApplyPose sees the same entry and time
    // and returns, unless a fade has begun.
    ApplyPose();
}

GameObject* Animator::Target(int path) {
    if (targets_.size() != controller_->paths().size()) {  // a copy, or a new controller
        targets_.assign(controller_->paths().size(), nullptr);
        looked_.assign(targets_.size(), 0);
    }
    size_t i = size_t(path);
    // An object found once is reused. While the reference is empty the child is searched for
    // again, so one that is added later is still found.
    if (targets_[i]) return targets_[i].get();
    const std::string& p = controller_->paths()[i];
    GameObject* go = nullptr;
    if (p.empty())
        go = &gameObject();
    else if (Transform* t = transform().Find(p))
        go = &t->gameObject();
    if (go)
        targets_[i] = MakeRef(go);
    else if (!looked_[i])
        Log::Warning("Animator '{}' on '{}' finds no child '{}'", controller_->name(), gameObject().name(), p);
    // Marks the path as tried, so a missing child is warned about once and not in every frame.
    looked_[i] = 1;
    return go;
}

namespace {

// A looping clip of length 1.2 at time 3 is at 0.6, and exactly at its length it is back at 0. A
// clip that does not loop stays at its end.
float ClipTime(const AnimationClip& clip, float t) {
    if (clip.loop && clip.length > 0) return std::fmod(t, clip.length);
    return std::min(t, clip.length);
}

// Index of the last key at or before t, or the first key when t is before them all. With keys at
// 0.2 and 0.5, the times 0.1 and 0.3 give 0 and 0.5 gives 1. The list must not be empty.
size_t StepIndex(const std::vector<float>& times, float t) {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : size_t(it - times.begin()) - 1;
}

// Pulls an angle within a thousandth of a degree of a half turn onto it: 179.9995 becomes 180,
// while 30 stays 30.
float SnapFlip(float deg) {
    float r = std::round(deg / 180.0f) * 180.0f;
    return std::fabs(deg - r) < 1e-3f ? r : deg;
}

// Finds the curve that drives the same thing in another clip. The width has to agree as well,
// because blending reads the same channel from both curves.
const ClipCurve* Match(const AnimationClip& clip, const ClipCurve& c) {
    for (const ClipCurve& o : clip.curves)
        if (o.path == c.path && o.property == c.property && o.added == c.added && o.width == c.width) return &o;
    return nullptr;
}

}  // namespace

// Writes one curve's value to its object, blended from blendFrom when there is one: weight 0 gives
// the old curve's value and 1 the new one's.
void Animator::ApplyCurve(const ClipCurve& c, float time, const ClipCurve* blendFrom, float fromTime, float weight) {
    GameObject* go = Target(c.path);
    if (!go) return;
    if (c.property == AnimatedProperty::Active) {
        bool on = c.flags[StepIndex(c.times, time)] != 0;
        // Compared first, so SetActive is called only on a change and not in each frame. The look
        // below is treated the same way.
        if (go->activeSelf() != on) go->SetActive(on);
        return;
    }
    if (c.property == AnimatedProperty::Look) {
        const std::string& look = c.looks[StepIndex(c.times, time)];
        if (auto* r = go->GetComponent<LookRenderer>()) {
            if (r->lookName() != look) r->SetLook(look);
        } else {
            // An object without a LookRenderer is offered to the look setters that other libraries
            // registered.
            AnimatorProperties::SetLook(*go, look);
        }
        return;
    }
    // Four is the greatest width there is: a colour has four numbers, and Register refuses wider
    // properties.
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < c.width; ++i) {
        v[i] = c.numbers[size_t(i)].Evaluate(time);
        // From 2 to 6 at weight 0.25 gives 3. Angles blend as plain numbers too, so half way from
        // 350 to 10 is 180.
        if (blendFrom) v[i] = Mathf::LerpUnclamped(blendFrom->numbers[size_t(i)].Evaluate(fromTime), v[i], weight);
    }
    Transform& t = go->transform();
    switch (c.property) {
    case AnimatedProperty::Position: {
        Vector3 p = t.localPosition();
        // Keys with two numbers leave the depth as the object has it; scale does the same with its
        // z.
        t.SetLocalPosition({v[0], v[1], c.width == 3 ? v[2] : p.z});
        break;
    }
    case AnimatedProperty::Scale: {
        Vector3 s = t.localScale();
        t.SetLocalScale({v[0], v[1], c.width == 3 ? v[2] : s.z});
        break;
    }
    case AnimatedProperty::Rotation: {
        // Only the turn on the screen changes; a flip about x or y stays as
        // it is, read back without the drift of the angle conversions.
        Vector3 e = t.localEulerAngles();
        t.SetLocalRotation(Quaternion::Euler(SnapFlip(e.x), SnapFlip(e.y), v[0]));
        break;
    }
    case AnimatedProperty::Color:
        // A Renderer on the object comes first. Otherwise the value goes to whatever was
        // registered under the name "color", and alpha works likewise.
        if (auto* r = go->GetComponent<Renderer>()) r->SetColor({v[0], v[1], v[2], v[3]});
        else AnimatorProperties::Set("color", *go, v);
        break;
    case AnimatedProperty::Alpha:
        if (auto* r = go->GetComponent<Renderer>()) r->SetAlpha(v[0]);
        else AnimatorProperties::Set("alpha", *go, v);
        break;
    case AnimatedProperty::Added: AnimatorProperties::Set(c.added, *go, v); break;
    // Active and Look have returned above, so they need no case.
    default: break;
    }
}

void Animator::ApplyPose() {
    if (!controller_ || current_.state < 0) return;
    // Switching an object on or off runs its components' hooks, which may
    // move this animator on; the rest of the old pose is then not set.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const uint64_t entry = entries_;
    const AnimationClip& clip = *controller_->states()[size_t(current_.state)].clip;
    const float t = ClipTime(clip, current_.time);
    if (fadeFrom_.state < 0) {
        // Nothing is written when the same entry is already posed at this clip time. Once a clip
        // that does not loop has reached its end, the animator therefore stops overwriting what
        // other code sets on its objects.
        if (posed_ && posedEntry_ == entry && posedTime_ == t) return;
        // Stays false until each curve is applied, so a pose cut short by the return below does
        // not count as done.
        posed_ = false;
        for (const ClipCurve& c : clip.curves) {
            ApplyCurve(c, t, nullptr, 0, 1);
            if (entries_ != entry) return;
        }
        posed_ = true;
        posedEntry_ = entry;
        posedTime_ = t;
        return;
    }
    // A blended pose is never remembered, so the first step after the fade writes the plain pose
    // in full.
    posed_ = false;
    const AnimationClip& old = *controller_->states()[size_t(fadeFrom_.state)].clip;
    const float ot = ClipTime(old, fadeFrom_.time);
    // The share of the new clip: 0.1 seconds into a fade of 0.4 it is 0.25.
    const float w = fadeLength_ > 0 ? Mathf::Clamp01(fadeTime_ / fadeLength_) : 1.0f;
    // What only the old clip drives follows it unblended until the fade ends. These curves come
    // first, so where both clips drive a position with different widths, the new clip's value is
    // the one that stays.
    for (const ClipCurve& c : old.curves) {
        if (!Match(clip, c)) ApplyCurve(c, ot, nullptr, 0, 1);
        if (entries_ != entry) return;
    }
    for (const ClipCurve& c : clip.curves) {
        // Stepped curves have no channels to blend and take the new clip's value at once, as does
        // a numeric curve without a counterpart in the old clip.
        const ClipCurve* from = c.width > 0 ? Match(old, c) : nullptr;
        ApplyCurve(c, t, from, ot, w);
        if (entries_ != entry) return;
    }
}

}  // namespace engine
