/*
 * Answers what an action does for one player by combining the player's controllers with the
 * enabled maps that bind it. The button and axis getters share Read, which works from the state
 * latched for the frame and stores nothing, so repeated calls agree unless controllers, maps or
 * text input change between them. The list of controllers keeps one rule: a controller belongs
 * either to the system player or to numbered players, not to both, and AddController and
 * RemoveController uphold it together.
 */
#include "engine/input/InputPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputManager.h"

namespace engine {

InputPlayer::InputPlayer(InputManager& manager, int id, std::string name, bool isSystem)
    : manager_(manager), id_(id), name_(std::move(name)), system_(isSystem) {}

namespace {

// Custom controllers (touch sticks and the like) read the joystick maps.
ControllerType MapKind(ControllerType t) { return t == ControllerType::Custom ? ControllerType::Joystick : t; }

// Inverting comes before the range cut, so the range applies to the flipped value: 0.8 inverted is
// -0.8, which a Positive range turns into 0 and a Negative one keeps.
float Shape(float v, const ActionElementMap& e) {
    if (e.invert) v = -v;
    if (e.axisRange == AxisRange::Positive) return std::max(v, 0.0f);
    if (e.axisRange == AxisRange::Negative) return std::min(v, 0.0f);
    return v;
}

}  // namespace

// Merges all matching bindings into one reading; an unknown action reads as released with value 0.
// Held states are joined with "or", and the value farthest from zero wins. Edges are settled only
// after the loops, when the state of every binding is known.
InputPlayer::ActionRead InputPlayer::Read(std::string_view action) const {
    ActionRead r;
    const InputAction* a = manager_.FindAction(action);
    if (!a) return r;
    bool elementDown = false, elementUp = false;
    for (Controller* c : controllers_) {
        if (!c->isConnected()) continue;
        for (const ControlMap& m : maps_) {
            if (!m.enabled || m.controllerType != MapKind(c->type())) continue;
            for (const ActionElementMap& e : m.elements) {
                if (e.actionId != a->id) continue;
                // Keys a focused text field is typing with are no actions.
                if (c->type() == ControllerType::Keyboard && manager_.KeyTakenByText(e.elementId)) continue;
                bool held, prev, down, up;
                float v, vp;
                if (e.elementType == ElementType::Button) {
                    held = c->GetButton(e.elementId);
                    prev = c->GetButtonPrev(e.elementId);
                    down = c->GetButtonDown(e.elementId);
                    up = c->GetButtonUp(e.elementId);
                    // A button gives its pole as the value, so two keys with poles -1 and 1 can
                    // act as one axis.
                    v = held ? e.pole : 0.0f;
                    vp = prev ? e.pole : 0.0f;
                } else {
                    v = Shape(c->GetAxis(e.elementId), e);
                    vp = Shape(c->GetAxisPrev(e.elementId), e);
                    // An axis works as a button past half way, in either direction: going from 0.4
                    // to 0.7 is a press, and exactly 0.5 is not held.
                    held = std::fabs(v) > 0.5f;
                    prev = std::fabs(vp) > 0.5f;
                    down = held && !prev;
                    up = prev && !held;
                }
                r.held |= held;
                r.heldPrev |= prev;
                // Keeps the first controller, in the order the player holds them, whose element
                // went down.
                if (down && !elementDown) r.downSource = c;
                elementDown |= down;
                elementUp |= up;
                // The comparison is strict, so equal strengths don't cancel out: with -1 and 1
                // both held, the binding met first decides.
                if (std::fabs(v) > std::fabs(r.value)) r.value = v;
                if (std::fabs(vp) > std::fabs(r.valuePrev)) r.valuePrev = vp;
            }
        }
    }
    // Edges of the action as a whole: a second binding pressed while the
    // first is held is no new press, and releasing one of two is no release.
    r.down = elementDown && !r.heldPrev;
    r.up = elementUp && !r.held;
    if (!r.down) r.downSource = nullptr;
    // Mouse axes are sums of movement and can pass 1: a wheel turn of 3 steps reads as 1 here.
    r.value = std::clamp(r.value, -1.0f, 1.0f);
    r.valuePrev = std::clamp(r.valuePrev, -1.0f, 1.0f);
    return r;
}

bool InputPlayer::GetButton(std::string_view action) const { return Read(action).held; }
bool InputPlayer::GetButtonDown(std::string_view action) const { return Read(action).down; }
bool InputPlayer::GetButtonUp(std::string_view action) const { return Read(action).up; }
float InputPlayer::GetAxis(std::string_view action) const { return Read(action).value; }
float InputPlayer::GetAxisPrev(std::string_view action) const { return Read(action).valuePrev; }
Controller* InputPlayer::GetButtonDownSource(std::string_view action) const { return Read(action).downSource; }

bool InputPlayer::GetAnyButtonDown() const {
    return std::any_of(controllers_.begin(), controllers_.end(),
                       [](const Controller* c) { return c->isConnected() && c->GetAnyButtonDown(); });
}

bool InputPlayer::HasController(const Controller& c) const {
    return std::find(controllers_.begin(), controllers_.end(), &c) != controllers_.end();
}

// Without removeFromOtherPlayers numbered players may share a controller, but the system player
// gives it up in any case. When the system player is the one adding, it takes the controller from
// everyone. Adding one already held does not list it twice.
void InputPlayer::AddController(Controller& c, bool removeFromOtherPlayers) {
    if (!c.isConnected()) return;
    if (system_ || removeFromOtherPlayers)
        for (InputPlayer* p : manager_.GetPlayers(true))
            if (p != this) p->Detach(c);
    if (!system_) manager_.systemPlayer().Detach(c);
    if (!HasController(c)) controllers_.push_back(&c);
}

// When the last numbered holder lets go, a connected controller falls back to the system player,
// so it still has a holder. Removing it from the system player itself leaves it with nobody.
void InputPlayer::RemoveController(Controller& c) {
    if (!HasController(c)) return;
    Detach(c);
    if (system_ || !c.isConnected()) return;
    for (InputPlayer* p : manager_.GetPlayers(false))
        if (p->HasController(c)) return;
    manager_.systemPlayer().controllers_.push_back(&c);
}

void InputPlayer::ClearControllers() {
    // RemoveController changes controllers_, so the loop runs over a copy.
    std::vector<Controller*> copy = controllers_;
    for (Controller* c : copy) RemoveController(*c);
}

// Of two active in the same frame, the one earlier in this player's list wins.
Controller* InputPlayer::lastActiveController() const {
    Controller* best = nullptr;
    for (Controller* c : controllers_)
        if (c->isConnected() && c->lastActiveFrame() > 0 && (!best || c->lastActiveFrame() > best->lastActiveFrame()))
            best = c;
    return best;
}

// The map is this player's own copy, so changes through the pointer affect no one else. If several
// maps share the category and kind, only the first is given; SetMapsEnabled switches them all.
ControlMap* InputPlayer::GetMap(std::string_view category, ControllerType type) {
    for (ControlMap& m : maps_)
        if (m.categoryName == category && m.controllerType == MapKind(type)) return &m;
    return nullptr;
}

void InputPlayer::SetMapsEnabled(bool on, std::string_view category, ControllerType type) {
    for (ControlMap& m : maps_)
        if (m.categoryName == category && m.controllerType == MapKind(type)) m.enabled = on;
}

// The id is the category's index in the manager's categories().
void InputPlayer::SetMapsEnabled(bool on, int categoryId, ControllerType type) {
    for (ControlMap& m : maps_)
        if (m.categoryId == categoryId && m.controllerType == MapKind(type)) m.enabled = on;
}

void InputPlayer::SetMapsEnabled(bool on, ControllerType type) {
    for (ControlMap& m : maps_)
        if (m.controllerType == MapKind(type)) m.enabled = on;
}

}  // namespace engine
