#pragma once
// The animator: a state machine of clips on an object. A clip keys
// properties of the object and of its children by path over time; a state
// plays one clip; transitions move between states on parameters (triggers,
// bools, integers) or when a state's clip has run a given part of its
// length, with an optional cross-fade. Clip events call methods by name on
// the components of the animator's object (only methods whose class
// registers them, see engine/sequence/Messages.h), with an optional text or
// float ("float": 0.2, for methods that take a number such as a time scale).
//
// Controller file, content/animator/<name>.json:
//   { "parameters": { "open": "Trigger", "IsEnable": "Bool", "ModeNum": "Int" },
//     "defaultState": "idle",
//     "clips": {
//       "opening": { "length": 0.5,
//         "curves": [
//           { "path": "",    "property": "scale",    "keys": [[0, 1, 1], [0.2, 1.2, 0.8], [0.5, 1, 1]] },
//           { "path": "Lid", "property": "rotation", "keys": [[0, 0], [0.3, -40]] },
//           { "path": "Lid", "property": "color",    "keys": [[0, "#FFFFFF"], [0.3, "#FFE080"]] },
//           { "path": "Glow", "property": "active",  "keys": [[0, false], [0.3, true]] },
//           { "path": "",    "property": "look",     "keys": [[0, "chest/closed"], [0.25, "chest/open"]] } ],
//         "events": [ { "time": 0.05, "method": "PlaySound", "text": "ChestOpen" },
//                     { "time": 0.4, "method": "DropLoot" } ] },
//       "walk": { "loop": true,
//                 "frames": [ { "look": "hero/walk1", "time": 0.1 }, { "look": "hero/walk2", "time": 0.1 } ] } },
//     "states": {
//       "idle":      { "clip": { "frames": [ { "look": "chest/closed", "time": 1 } ] } },
//       "opening":   { "clip": "opening", "speed": 1 },
//       "open_idle": { "clip": { "frames": [ { "look": "chest/open", "time": 1 } ] } } },
//     "transitions": [
//       { "from": "idle", "to": "opening", "conditions": [ { "trigger": "open" } ] },
//       { "from": "opening", "to": "open_idle", "exitTime": 1 },
//       { "from": "*", "to": "idle", "conditions": [ { "bool": "IsEnable", "value": false },
//                                                    { "int": "ModeNum", "greater": 2 } ], "duration": 0.1 } ] }
//
// Properties: "position" and "scale" (local; keys [t, x, y] or [t, x, y, z],
// two numbers leave z as it is), "rotation" (local, degrees about the screen
// axis), "color" (the first renderer's colour, "#RRGGBB[AA]" or [r, g, b, a]),
// "alpha" (its alpha), "active" (the object's active flag), "look" (the look
// of its LookRenderer). Numbers run straight between keys ("smooth": true on
// a curve runs them along a smooth curve); flags and looks hold each key's
// value until the next. A path names a child ("Lid", "Body/Arm"); "" is the
// animator's own object.
//
// Libraries the animator does not link add properties of their own
// (AnimatorProperties below). The UI adds "anchoredPosition" and "sizeDelta"
// of a RectTransform ([t, x, y]) and "canvasGroupAlpha" ([t, alpha]), and
// lets "color", "alpha" and "look" reach a UI image or text where the object
// has no renderer. A UI element keys "anchoredPosition" rather than "position",
// which its rectangle writes over when it is laid out.
//
// A clip's length is its "length", or its last key or event. "frames" is a
// short form of a look curve: each look shown for its time, one after the
// other. A state's "clip" names a clip of "clips" or is a clip itself; a state
// without one plays an empty clip (length 0).
//
// Transitions are tried in file order from the current state ("from": "*" is
// any state other than "to"); one is taken when all its conditions hold and,
// with "exitTime", once the state has played that many times its clip's
// length (1 is its end; a looping clip counts its rounds). A trigger stays set
// until a transition uses it. "duration" cross-fades over that many seconds:
// numbers keyed by both clips blend from the old state's towards the new
// one's, flags and looks take the new state's at once, and what only the old
// clip keys follows it until the fade ends. No transition is taken during a
// fade, and only the new state's events are called.
//
// Conditions: { "trigger": name }, { "bool": name, "value": true|false }
// (value true when left out), { "int": name, "equals"|"notEqual"|"greater"|
// "less": n }. An unknown parameter, state, property or method, a method
// given a text or a float it does not take, an event with both, an event
// outside its clip and any unknown key (a "comment" is allowed anywhere)
// refuse the whole file, logged with the reason.
//
// Every enable starts over from the default state with every parameter
// cleared, as a pooled object expects; Update moves it on by the frame's time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Curve.h"

namespace engine {

enum class AnimatedProperty { Position, Scale, Rotation, Color, Alpha, Active, Look, Added };

class GameObject;

// Properties of components in libraries the animator does not link. Their
// library registers them from its own files at start-up; clips key them by
// name as they key the built-in ones.
namespace AnimatorProperties {
// Sets the key's numbers (`width` of them) on the object; false when the
// object has no such component.
using Setter = std::function<bool(GameObject&, const float* values)>;
// A new name adds a property of `width` numbers (1 to 4). "color" (4) and
// "alpha" (1) add setters that serve objects without a renderer; setters of
// one name are tried in the order registered until one takes the value.
void Register(std::string name, int width, Setter set);
// Index of an added property; -1 when none has that name.
int Find(std::string_view name);
int Width(int index);
// Shows a look on an object without a LookRenderer (a UI image); false when
// it has nothing that shows one. Tried in the order registered.
using LookSetter = std::function<bool(GameObject&, const std::string& look)>;
void RegisterLook(LookSetter set);
bool SetLook(GameObject& go, const std::string& look);
// Tries the setters of an added property or of "color"/"alpha"; false when none took it.
bool Set(std::string_view name, GameObject& go, const float* values);
bool Set(int index, GameObject& go, const float* values);
}  // namespace AnimatorProperties

// One property of one object over the clip's time.
struct ClipCurve {
    int path = 0;  // index into the controller's paths
    AnimatedProperty property = AnimatedProperty::Position;
    int added = -1;              // AnimatorProperties index of an added property
    int width = 0;               // numbers per key: 1 to 4; 0 for flags and looks
    std::vector<Curve> numbers;  // one per number
    // Flags and looks: the key times and their values.
    std::vector<float> times;
    std::vector<std::string> looks;
    std::vector<char> flags;
};

struct ClipEvent {
    float time = 0;
    std::string method;
    std::string text;
    std::optional<float> number;  // sent in place of the text
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // in time order
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // never null
    float speed = 1;
};

struct AnimatorCondition {
    enum class Test { Trigger, Bool, Equals, NotEqual, Greater, Less };
    Test test = Test::Trigger;
    int parameter = 0;  // index into the controller's parameters
    int value = 1;      // bools: 1 for true
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 for any
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // in lengths of the clip
    float duration = 0;             // cross-fade seconds
};

class AnimatorController {
public:
    enum class ParamKind { Trigger, Bool, Int };
    struct Parameter {
        std::string name;
        ParamKind kind;
    };

    // Nothing (and the reason logged) when the file is refused.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view source);
    // content/animator/<name>.json, read once per world.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    int defaultState() const { return default_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    const std::vector<Parameter>& parameters() const { return params_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    friend struct ControllerReader;
    std::string name_;
    int default_ = 0;
    std::vector<AnimatorState> states_;
    std::vector<Parameter> params_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> paths_;
};

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& o);

    std::string controllerName;  // content/animator/<name>, loaded on Awake
    float speed = 1;             // playback speed of every state
    bool unscaledTime = false;   // runs while the game is paused

    // Starts it from the default state.
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }

    // Enters a state from its start at once; false (logged) for an unknown one.
    bool Play(std::string_view state);
    // Enters a state from its start, blending from the current one over
    // `seconds` (0: at once).
    bool CrossFade(std::string_view state, float seconds);

    // Unknown parameters (or of another kind) are logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The state playing (the one faded to, during a cross-fade); "" without one.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    bool isInTransition() const { return fadeFrom_.state >= 0; }
    // Seconds in the current state (scaled by the speeds).
    float stateTime() const { return current_.time; }
    // The current state's clip length, once through.
    float currentClipLength() const;
    // A state's clip length, once through (a hide clip's, to wait for it); 0
    // (logged) for an unknown state.
    float StateLength(std::string_view state) const;
    // Time in the state over its clip length (1: played once through).
    float normalizedTime() const;
    bool IsAtEnd() const { return normalizedTime() >= 1; }

    // Moves on by dt: calls the clip's events, takes transitions and sets the
    // keyed properties (Update does it with the frame's time).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;
        bool fresh = true;  // no events called yet: those at time 0 are still due
    };

    bool Enter(std::string_view name, float fade);
    void Enter(int state, float fade);
    void ResetParameters();
    int Param(std::string_view name, AnimatorController::ParamKind kind, const char* what) const;
    bool TryTransition();
    bool Holds(const AnimatorTransition& t) const;
    float Normalized(const Playing& p) const;
    void CallEvents(float from, float to);
    void ApplyPose();
    GameObject* Target(int path);
    void ApplyCurve(const ClipCurve& c, float time, const ClipCurve* blendFrom, float fromTime, float weight);

    std::shared_ptr<const AnimatorController> controller_;
    Playing current_;
    Playing fadeFrom_;  // state -1 when not fading
    float fadeLength_ = 0;
    float fadeTime_ = 0;
    uint64_t entries_ = 0;                  // counts state entries, so an event that changes state stops the rest
    // The pose last set whole, outside a fade: the same entry at the same
    // clip time (a clip held at its end) sets nothing again.
    bool posed_ = false;
    uint64_t posedEntry_ = 0;
    float posedTime_ = 0;
    std::vector<int> values_;               // one per parameter
    std::vector<Ref<GameObject>> targets_;  // one per path, found on first use
    std::vector<char> looked_;              // a path was looked up (and warned about once)
};

}  // namespace engine
