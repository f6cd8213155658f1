/*
 * Reads animation controllers from JSON and plays them on an object, frame by frame. Parse builds
 * the controller and checks the state and parameter names its transitions use, so playing code can
 * look up a target state without a null test. SpriteAnimator shares ownership of the controller
 * and keeps a raw pointer to the current state inside it, with the time spent there. Update goes
 * through Advance, which adds time, takes transitions and has ShowFrame turn the time into a look.
 * State changes go through Enter, so time and look restart together.
 */
#include "engine/fx/SpriteAnimator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

using nlohmann::json;

namespace {

// Bounds the chain of transitions within one Advance. If A leads to B and B back to A on bools
// that both hold, the chain would never end; here it stops after four and goes on in the next
// call.
constexpr int kMaxTransitionsPerFrame = 4;

// Carries a refusal message out of nested loops and helpers; Parse catches and logs it, so its
// callers get a null pointer instead.
struct Bad {
    std::string what;
};

// The presence test must come first, because operator[] on a const json object may not be given a
// missing key.
std::string Text(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) throw Bad{where + " needs a text '" + key + "'"};
    return j[key].get<std::string>();
}

}  // namespace

// Parsed states have at least one frame, each with a time above 0, so their length is above 0 and
// an atEnd condition cannot hold at the moment of entry.
float SpriteState::Length() const {
    float t = 0;
    for (const SpriteFrame& f : frames) t += f.time;
    return t;
}

// Parameters and states are read before transitions, which are checked against both. One bad entry
// refuses the whole file, so a half-built controller is never returned.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::string(source);
    try {
        json j = json::parse(text.begin(), text.end());
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        if (j.contains("parameters")) {
            if (!j["parameters"].is_object()) throw Bad{"'parameters' must be an object"};
            for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) {
                // A value that is not a string compares unequal to both words and is refused as
                // well.
                if (it.value() == "Trigger") c->params_[it.key()] = ParamKind::Trigger;
                else if (it.value() == "Bool") c->params_[it.key()] = ParamKind::Bool;
                else throw Bad{"parameter '" + it.key() + "' is \"Trigger\" or \"Bool\""};
            }
        }
        if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
            throw Bad{"'states' must name at least one state"};
        for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
            std::string where = "state '" + it.key() + "'";
            const json& s = it.value();
            if (!s.is_object() || !s.contains("frames") || !s["frames"].is_array() || s["frames"].empty())
                throw Bad{where + " needs a list of frames"};
            SpriteState st;
            st.name = it.key();
            if (s.contains("loop")) {
                if (!s["loop"].is_boolean()) throw Bad{where + ": 'loop' is true or false"};
                st.loop = s["loop"].get<bool>();
            }
            for (const json& f : s["frames"]) {
                if (!f.is_object()) throw Bad{where + ": a frame is {\"look\": name, \"time\": seconds}"};
                SpriteFrame fr;
                fr.look = Text(f, "look", where + " frame");
                if (f.contains("time")) {
                    if (!f["time"].is_number() || f["time"].get<float>() <= 0) throw Bad{where + ": frame times are above 0"};
                    fr.time = f["time"].get<float>();
                }
                st.frames.push_back(std::move(fr));
            }
            // The map builds the key before the value, so the name is copied before the state is
            // moved from.
            c->states_.emplace(st.name, std::move(st));
        }
        // The map is sorted by name, so without a defaultState the alphabetically first state is
        // taken, not the first in the file: of "idle" and "closed" it is "closed".
        c->default_ = j.contains("defaultState") ? Text(j, "defaultState", "the file") : c->states_.begin()->first;
        if (!c->FindState(c->default_)) throw Bad{"the default state '" + c->default_ + "' does not exist"};
        if (j.contains("transitions")) {
            if (!j["transitions"].is_array()) throw Bad{"'transitions' must be a list"};
            for (const json& t : j["transitions"]) {
                if (!t.is_object()) throw Bad{"a transition must be an object"};
                SpriteTransition tr;
                tr.from = Text(t, "from", "a transition");
                tr.to = Text(t, "to", "a transition");
                std::string where = "transition " + tr.from + " -> " + tr.to;
                if (tr.from != "*" && !c->FindState(tr.from)) throw Bad{where + ": no state '" + tr.from + "'"};
                if (!c->FindState(tr.to)) throw Bad{where + ": no state '" + tr.to + "'"};
                if (t.contains("trigger")) {
                    tr.trigger = Text(t, "trigger", where);
                    // An undeclared name gives an empty optional, which differs from either kind,
                    // so this one test catches both unknown and wrongly typed parameters.
                    if (c->FindParameter(tr.trigger) != ParamKind::Trigger) throw Bad{where + ": no trigger '" + tr.trigger + "'"};
                }
                if (t.contains("bool")) {
                    tr.boolName = Text(t, "bool", where);
                    if (c->FindParameter(tr.boolName) != ParamKind::Bool) throw Bad{where + ": no bool '" + tr.boolName + "'"};
                    if (t.contains("value") && t["value"].is_boolean()) tr.boolValue = t["value"].get<bool>();
                }
                if (t.contains("atEnd") && t["atEnd"].is_boolean()) tr.atEnd = t["atEnd"].get<bool>();
                // A transition without conditions would be taken as soon as its source state is
                // entered.
                if (tr.trigger.empty() && tr.boolName.empty() && !tr.atEnd) throw Bad{where + " has no condition"};
                c->transitions_.push_back(std::move(tr));
            }
        }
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
    return LoadContentOnce<AnimatorController>("fx/animators", name, "Animator", &AnimatorController::Parse);
}

// The pointer goes into the map and lives as long as the controller, so whoever keeps it must keep
// the controller too.
const SpriteState* AnimatorController::FindState(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

std::optional<AnimatorController::ParamKind> AnimatorController::FindParameter(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return std::nullopt;
    return it->second;
}

// The copy shares the controller but not the state, time, parameters or shown look; it has no
// current state until OnEnable, Play or SetController enters one.
SpriteAnimator::SpriteAnimator(const SpriteAnimator& o)
    : Component(o), controllerName(o.controllerName), speed(o.speed), unscaledTime(o.unscaledTime),
      controller_(o.controller_) {}

// Assigning the controller may free the old one along with the state that state_ points to, so
// Enter must follow before state_ is read. A null controller leaves no state, and the last look
// stays on the renderer.
void SpriteAnimator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    bools_.clear();
    triggers_.clear();
    Enter(controller_ ? controller_->FindState(controller_->defaultState()) : nullptr);
}

void SpriteAnimator::Awake() {
    if (!controller_ && !controllerName.empty()) controller_ = AnimatorController::Load(controllerName);
}

void SpriteAnimator::OnEnable() {
    // Every enable starts from the default state, as a pooled object expects.
    triggers_.clear();
    // Bools keep their values here; only triggers are dropped.
    Enter(controller_ ? controller_->FindState(controller_->defaultState()) : nullptr);
}

bool SpriteAnimator::Play(std::string_view name) {
    const SpriteState* s = controller_ ? controller_->FindState(name) : nullptr;
    if (!s) {
        Log::Warning("Animator '{}' has no state '{}'", controller_ ? controller_->name() : controllerName, name);
        return false;
    }
    Enter(s);
    return true;
}

void SpriteAnimator::Enter(const SpriteState* s) {
    state_ = s;
    stateTime_ = 0;
    ShowFrame();
}

// Setting a trigger twice before it is used counts once, as the map holds one entry per name.
void SpriteAnimator::SetTrigger(std::string_view name) {
    if (!controller_ || controller_->FindParameter(name) != AnimatorController::ParamKind::Trigger) {
        Log::Warning("Animator '{}' has no trigger '{}'", controller_ ? controller_->name() : controllerName, name);
        return;
    }
    triggers_[std::string(name)] = true;
}

void SpriteAnimator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void SpriteAnimator::SetBool(std::string_view name, bool value) {
    if (!controller_ || controller_->FindParameter(name) != AnimatorController::ParamKind::Bool) {
        Log::Warning("Animator '{}' has no bool '{}'", controller_ ? controller_->name() : controllerName, name);
        return;
    }
    bools_[std::string(name)] = value;
}

// A bool that was never set reads false, so a transition with "value": false can be taken from the
// start.
bool SpriteAnimator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const std::string& SpriteAnimator::currentState() const {
    static const std::string none;
    return state_ ? state_->name : none;
}

float SpriteAnimator::currentLength() const { return state_ ? state_->Length() : 0; }

// Time is not wrapped for looping states, so a loop of 0.5 seconds answers true from 0.5 onward,
// not just at each seam.
bool SpriteAnimator::IsAtEnd() const { return state_ && stateTime_ >= state_->Length(); }

const std::string& SpriteAnimator::currentLook() const { return shownLook_; }

// Takes the first transition in file order whose conditions all hold, so earlier entries win.
bool SpriteAnimator::TryTransitions() {
    for (const SpriteTransition& t : controller_->transitions()) {
        // "*" skips the state it leads to, or that state would be entered again and again.
        // Restarting a state needs its own name in both from and to.
        if (t.from == "*" ? t.to == state_->name : t.from != state_->name) continue;
        if (!t.trigger.empty() && triggers_.find(t.trigger) == triggers_.end()) continue;
        if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
        if (t.atEnd && !IsAtEnd()) continue;
        // Used up only once every other condition has passed: a trigger paired with atEnd waits
        // here until the frames run out.
        if (!t.trigger.empty()) triggers_.erase(triggers_.find(t.trigger));
        Enter(controller_->FindState(t.to));
        return true;
    }
    return false;
}

void SpriteAnimator::Advance(float dt) {
    if (!controller_ || !state_) return;
    stateTime_ += dt * speed;
    // Enter sets the time back to 0, so time left over from the old state is not carried into the
    // new one.
    for (int i = 0; i < kMaxTransitionsPerFrame && TryTransitions(); ++i) {
    }
    ShowFrame();
}

void SpriteAnimator::ShowFrame() {
    if (!state_) return;
    float len = state_->Length();
    float t = stateTime_;
    // Wraps only the local copy: with a length of 0.5, a state time of 1.2 shows the frame at 0.2,
    // while IsAtEnd still sees 1.2.
    if (state_->loop && len > 0) t = std::fmod(t, len);
    // The last frame is the fallback, so a state that does not loop holds it once its time has run
    // out.
    const SpriteFrame* frame = &state_->frames.back();
    for (const SpriteFrame& f : state_->frames) {
        // What remains of t is measured from the start of this frame. With two frames of 0.1, a
        // time of 0.15 fails the first test, becomes 0.05 and picks the second.
        if (t < f.time) {
            frame = &f;
            break;
        }
        t -= f.time;
    }
    // Spares the renderer a call when the look is unchanged, also between frames or states that
    // share one.
    if (frame->look == shownLook_) return;
    shownLook_ = frame->look;
    if (auto* r = GetComponent<LookRenderer>()) r->SetLook(shownLook_);
}

void SpriteAnimator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
