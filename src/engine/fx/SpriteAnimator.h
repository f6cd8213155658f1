#pragma once
// Frame-by-frame animation of a look: named states, each a list of looks
// shown for set times (once or looping), and transitions between states
// taken on a trigger, on a bool parameter, or when a state's frames have run
// out. The animator sets the look of the LookRenderer on its object.
//
// Controller file, content/fx/animators/<name>.json:
//   { "parameters": { "open": "Trigger", "moving": "Bool" },
//     "defaultState": "idle",
//     "states": {
//       "idle":    { "loop": true,  "frames": [ { "look": "chest/closed", "time": 0.5 } ] },
//       "opening": { "loop": false, "frames": [ { "look": "chest/half", "time": 0.1 },
//                                               { "look": "chest/open", "time": 0.1 } ] },
//       "open":    { "loop": true,  "frames": [ { "look": "chest/open", "time": 1 } ] } },
//     "transitions": [
//       { "from": "idle", "to": "opening", "trigger": "open" },
//       { "from": "opening", "to": "open", "atEnd": true },
//       { "from": "*", "to": "idle", "bool": "moving", "value": false } ] }
// A transition needs all of its conditions; "*" is any other state. A
// trigger stays set until a transition uses it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct SpriteFrame {
    std::string look;
    float time = 0.1f;
};

struct SpriteState {
    std::string name;
    bool loop = true;
    std::vector<SpriteFrame> frames;
    float Length() const;
};

struct SpriteTransition {
    std::string from;  // "*" for any
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
};

class AnimatorController {
public:
    enum class ParamKind { Trigger, Bool };

    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view source);
    // content/fx/animators/<name>.json; nothing (logged) when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    const std::string& defaultState() const { return default_; }
    const SpriteState* FindState(std::string_view name) const;
    std::optional<ParamKind> FindParameter(std::string_view name) const;
    const std::vector<SpriteTransition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::string default_;
    std::map<std::string, SpriteState, std::less<>> states_;
    std::map<std::string, ParamKind, std::less<>> params_;
    std::vector<SpriteTransition> transitions_;
};

class SpriteAnimator : public Component {
public:
    SpriteAnimator() = default;
    SpriteAnimator(const SpriteAnimator& o);

    std::string controllerName;
    float speed = 1;
    bool unscaledTime = false;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }

    // Enters a state from its first frame; false (logged) for an unknown one.
    bool Play(std::string_view state);
    // Unknown parameters (or of the other kind) are logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    const std::string& currentState() const;
    // Seconds in the current state (scaled by speed).
    float stateTime() const { return stateTime_; }
    // Length of the current state's frames, once through.
    float currentLength() const;
    // The frames ran out (a looping state: went round at least once).
    bool IsAtEnd() const;
    // The look of the frame shown now, or empty.
    const std::string& currentLook() const;

    // Moves on by dt, takes transitions and shows the frame (Update does it).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Enter(const SpriteState* s);
    bool TryTransitions();
    void ShowFrame();

    std::shared_ptr<const AnimatorController> controller_;
    const SpriteState* state_ = nullptr;
    float stateTime_ = 0;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::string shownLook_;
};

}  // namespace engine
