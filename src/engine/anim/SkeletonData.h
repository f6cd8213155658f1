#pragma once
// The data of an animated skeleton: named animations that move, turn, scale
// and tint the named shapes of an object's look, with events at set times,
// and skins that recolour or hide shapes. Read from content/anim/<name>.json:
//
//   { "skins": { "default": {}, "gold": { "body": { "tint": "#FFD54F" } } },
//     "animations": {
//       "idle":   { "duration": 1.2, "shapes": { "body": { "scale": [[0, 1, 1], [0.6, 1.04, 0.96], [1.2, 1, 1]] } } },
//       "attack": { "duration": 0.4, "events": [ { "time": 0.15, "name": "attack" } ],
//                   "shapes": { "weapon": { "move": [[0, 0, 0], [0.15, 0.3, 0]], "rotate": [[0, 0], [0.15, -60]],
//                                           "tint": [[0, "#FFFFFF"], [0.15, "#FF8080"]] } } } } }
//
// Keys are [time, values...]; values between keys are linear, before the
// first key the first value holds and after the last the last one.
//
// Bones, slots and shapes bound to bones (all optional):
//
//   "bones": [ { "name": "root" },
//              { "name": "MAIN_CTRL", "parent": "root", "position": [0, 0.5] },
//              { "name": "AimPivot", "parent": "MAIN_CTRL", "position": [0.1, 0.2], "rotation": 0, "scale": [1, 1] },
//              { "name": "OneHand", "parent": "AimPivot", "position": [0.35, 0] } ],
//   "slots": [ { "name": "glasses", "bone": "Mask", "attachment": "test/glasses", "color": "#FFFFFF", "order": 1 } ],
//   "bind": { "head": "Mask", "arm": "AimPivot" },
//   "animations": { "walk": { "duration": 0.6, "bones": { "MAIN_CTRL": { "move": [[0, 0, 0], [0.3, 0, 0.05], [0.6, 0, 0]] } } } }
//
// A bone sits at its position, rotation and scale in its parent's space (a
// parent is listed before its children); animations move, turn and scale it
// from there, as they do shapes. A slot draws a look (its attachment, which
// code may change or clear) at its bone, `order` in front of the skeleton's
// own look. A bound shape of the look moves with its bone: at the setup pose
// it is where the look places it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Where a shape stands relative to its place in the look.
struct ShapePose {
    Vector2 offset;
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale{1, 1};
    Color tint = Color::white();
    bool visible = true;
    bool operator==(const ShapePose&) const = default;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

template <int N>
struct Keyframe {
    float time = 0;
    float v[N] = {};
};

struct ShapeTimeline {
    std::vector<Keyframe<2>> move;
    std::vector<Keyframe<1>> rotate;
    std::vector<Keyframe<2>> scale;
    std::vector<Keyframe<4>> tint;
    // Sets the properties this timeline keys, at time t.
    void Apply(float t, ShapePose& pose) const;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<AnimationEvent> events;  // by time
    std::map<std::string, ShapeTimeline, std::less<>> shapes;
    std::vector<std::pair<int, ShapeTimeline>> bones;  // by bone index; no tint
    // For each entry of `shapes`, in its order: the shape's index in its
    // data's shapes(), set when the data is read (empty: found by name).
    std::vector<int> shapeIndices;
};

struct BoneData {
    std::string name;
    int parent = -1;  // an earlier bone's index; -1 for a root bone
    Vector2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale{1, 1};
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // the look shown at the setup pose; empty for none
    Color color = Color::white();
    int order = 1;  // sorting order added to the skeleton's look's
    // The material the slot's look is drawn with; empty for the look's own.
    std::string material;
};

struct SkinShape {
    std::optional<Color> tint;  // multiplies the animated tint
    bool hidden = false;
};

struct Skin {
    std::string name;
    std::map<std::string, SkinShape, std::less<>> shapes;
};

class SkeletonData {
public:
    // Nothing (and the reason logged) for a malformed file.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view source);
    // content/anim/<name>.json, read once per world; nothing when missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(std::string_view name);

    const std::string& name() const { return name_; }
    const Animation* FindAnimation(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const std::map<std::string, Animation, std::less<>>& animations() const { return animations_; }
    const std::map<std::string, Skin, std::less<>>& skins() const { return skins_; }
    // Every shape an animation or a skin names, or that is bound to a bone.
    const std::vector<std::string>& shapes() const { return shapes_; }

    // Parents before children.
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    // Indices, -1 when missing.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    // The bone a shape of the look moves with, -1 for none.
    int BoneOfShape(std::string_view shape) const;
    // The names from the root bone down to this one: "root/MAIN_CTRL/AimPivot".
    std::string BonePath(int bone) const;

private:
    std::string name_;
    std::map<std::string, Animation, std::less<>> animations_;
    std::map<std::string, Skin, std::less<>> skins_;
    std::vector<std::string> shapes_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, int, std::less<>> boundShapes_;
};

}  // namespace engine
