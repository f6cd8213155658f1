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
    // Every shape an animation or a skin names.
    const std::vector<std::string>& shapes() const { return shapes_; }

private:
    std::string name_;
    std::map<std::string, Animation, std::less<>> animations_;
    std::map<std::string, Skin, std::less<>> skins_;
    std::vector<std::string> shapes_;
};

}  // namespace engine
