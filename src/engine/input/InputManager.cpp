/*
 * Turns SDL events and code-driven controllers into per-frame input for the players of one world.
 * Construction reads the settings and actions first, because the maps refer to both by name, then
 * gives each player a copy of the finished maps. Between frames HandleEvent changes controller
 * state and queues typed text; Update, run from the FrameBegin hook, latches the controllers and
 * hands the queued text out. Controllers enter through Make, which owns them, and Place, which
 * picks a player. They leave through DisconnectController, which keeps the object in all_.
 */
#include "engine/input/InputManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

// Gives nullopt after logging the reason, and callers then go on with their defaults: without a
// settings file there are two players and three categories.
std::optional<json> ReadJson(const char* name) {
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        Log::Error("Input: no {}.json in the content folders", name);
        return std::nullopt;
    }
    // The false turns exceptions off, so broken text comes back as a discarded value to test for
    // instead of a throw.
    json j = json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Input: {}.json is not a JSON object", name);
        return std::nullopt;
    }
    return j;
}

// A missing key and a value that is not a string both read as empty, so callers need only one test
// or a failed lookup to reject them.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// SDL numbers the middle button 2 and the right one 3.
int MouseButtonElement(Uint8 button) {
    // Left is element 0, so "no such button" has to be -1, and HandleEvent tests for >= 0.
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseElement::LeftButton;
        case SDL_BUTTON_RIGHT: return MouseElement::RightButton;
        case SDL_BUTTON_MIDDLE: return MouseElement::MiddleButton;
        case SDL_BUTTON_X1: return MouseElement::Button4;
        case SDL_BUTTON_X2: return MouseElement::Button5;
        default: return -1;
    }
}

}  // namespace

// Load has to run first: AddController reaches the system player through systemPlayer(), which
// dereferences system_, and Load is what creates it. Keyboard and mouse are made before any other
// controller, so they get ids 0 and 1.
InputManager::InputManager(World& world) : world_(world) {
    Load();
    keyboard_ = &Make(ControllerType::Keyboard, "Keyboard", Controller::StandardElements(ControllerType::Keyboard));
    mouse_ = &Make(ControllerType::Mouse, "Mouse", Controller::StandardElements(ControllerType::Mouse));
    InputPlayer* first = GetPlayer(0);
    InputPlayer& owner = first ? *first : *system_;
    owner.AddController(*keyboard_, true);
    owner.AddController(*mouse_, true);
    // The hook holds a bare this, so it must be removed before the manager goes away; the
    // destructor does that first.
    hook_ = world_.AddHook(FramePhase::FrameBegin, [this] { Update(); });
}

InputManager::~InputManager() {
    world_.RemoveHook(FramePhase::FrameBegin, hook_);
    // Open devices are closed before the subsystem they belong to is shut down. Controllers
    // unplugged earlier have a null device_ and are passed over, so none is closed twice.
    for (auto& c : all_)
        if (c->device_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c->device_));
    if (devicesStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputManager::Load() {
    int playerCount = 2;
    // A category's place in this list is its id, so order matters: with these defaults "Menu" is
    // 1.
    categories_ = {"Default", "Menu", "Assignment"};
    // Each setting is checked for its type and then clamped: players 0 becomes 1 and 20 becomes 8,
    // while a value of the wrong type keeps the default. At least one numbered player therefore
    // exists.
    if (auto s = ReadJson("input/settings")) {
        if (s->contains("players") && (*s)["players"].is_number_integer())
            playerCount = std::clamp((*s)["players"].get<int>(), 1, 8);
        if (s->contains("deadZone") && (*s)["deadZone"].is_number())
            deadZone_ = std::clamp((*s)["deadZone"].get<float>(), 0.0f, 0.9f);
        if (s->contains("categories") && (*s)["categories"].is_array()) {
            // A given list replaces the defaults whole. Entries that are not strings are dropped
            // without using up an id: ["Default", 5, "Menu"] makes Menu 1, not 2.
            categories_.clear();
            for (const json& c : (*s)["categories"])
                if (c.is_string()) categories_.push_back(c.get<std::string>());
        }
    }
    if (auto a = ReadJson("input/actions"); a && a->contains("actions") && (*a)["actions"].is_array()) {
        for (const json& e : (*a)["actions"]) {
            InputAction act;
            // An entry that is not an object gets an empty name, so the test below rejects it
            // before its fields are touched.
            act.name = e.is_object() ? Str(e, "name") : std::string();
            if (act.name.empty() || !e.contains("id") || !e["id"].is_number_integer()) {
                Log::Warning("Input: an action needs a name and a whole-number id: {}", e.dump());
                continue;
            }
            act.id = e["id"].get<int>();
            // Any type other than "axis", a missing one included, makes a button.
            act.type = Str(e, "type") == "axis" ? InputActionType::Axis : InputActionType::Button;
            // Names and ids must both be unique, since bindings find actions by name and
            // InputPlayer matches them by id. The first entry wins and the later one is dropped.
            if (actionIndex_.count(act.name) || FindAction(act.id)) {
                Log::Warning("Input: action '{}' or id {} given twice", act.name, act.id);
                continue;
            }
            // The index is taken before the push, so it is the slot the action is about to fill.
            actionIndex_[act.name] = int(actions_.size());
            actions_.push_back(act);
        }
    }
    // Maps come after the actions and categories, because LoadMaps drops whatever names one it
    // can't find.
    LoadMaps(ControllerType::Keyboard, "input/keyboard");
    LoadMaps(ControllerType::Mouse, "input/mouse");
    LoadMaps(ControllerType::Joystick, "input/joystick");
    // Readiness depends on actions alone: with at least one action loaded it is true even if no
    // map was.
    ready_ = !actions_.empty();

    for (int i = 0; i < playerCount; ++i) {
        players_.push_back(std::make_unique<InputPlayer>(*this, i, "Player" + std::to_string(i), false));
        // Each player gets a copy, so switching a map on or off for one player leaves the others
        // as they are.
        players_.back()->maps_ = defaultMaps_;
    }
    // Id -1 lies outside the range GetPlayer accepts, so the system player is reached only through
    // systemPlayer() or GetPlayers(true).
    system_ = std::make_unique<InputPlayer>(*this, -1, "System", true);
    system_->maps_ = defaultMaps_;
}

// Adds the maps of one controller kind to defaultMaps_. A fault costs only the part it is in: an
// unknown category drops that map, an unknown action or element drops that binding, and the rest
// still load. Several maps may share a category and kind; all are kept.
void InputManager::LoadMaps(ControllerType type, const char* file) {
    auto j = ReadJson(file);
    if (!j || !j->contains("maps") || !(*j)["maps"].is_array()) return;
    std::vector<ControllerElement> elements = Controller::StandardElements(type);
    for (const json& m : (*j)["maps"]) {
        if (!m.is_object()) continue;
        ControlMap map;
        map.controllerType = type;
        map.categoryName = Str(m, "category");
        auto cat = std::find(categories_.begin(), categories_.end(), map.categoryName);
        if (cat == categories_.end()) {
            Log::Warning("Input: {}.json names an unknown map category '{}'", file, map.categoryName);
            continue;
        }
        map.categoryId = int(cat - categories_.begin());
        if (m.contains("enabled") && m["enabled"].is_boolean()) map.enabled = m["enabled"].get<bool>();
        if (m.contains("bindings") && m["bindings"].is_array())
            for (const json& b : m["bindings"]) {
                if (!b.is_object()) continue;
                std::string actionName = Str(b, "action"), elementName = Str(b, "element");
                const InputAction* act = FindAction(actionName);
                // Names must match the standard element names exactly, case included.
                auto el = std::find_if(elements.begin(), elements.end(),
                                       [&](const ControllerElement& e) { return e.name == elementName; });
                if (!act || el == elements.end()) {
                    Log::Warning("Input: {}.json binds unknown {} '{}'", file, act ? "element" : "action",
                                 act ? elementName : actionName);
                    continue;
                }
                ActionElementMap e;
                e.actionId = act->id;
                e.elementId = el->id;
                e.elementName = el->name;
                e.elementType = el->type;
                // Only the sign of the pole counts: -0.3 becomes -1, while 0 and 2 become 1.
                if (b.contains("pole") && b["pole"].is_number()) e.pole = b["pole"].get<float>() < 0 ? -1.0f : 1.0f;
                // A missing or unknown range means the full axis.
                std::string range = Str(b, "range");
                e.axisRange = range == "positive" ? AxisRange::Positive
                              : range == "negative" ? AxisRange::Negative
                                                    : AxisRange::Full;
                e.invert = b.contains("invert") && b["invert"].is_boolean() && b["invert"].get<bool>();
                map.elements.push_back(e);
            }
        defaultMaps_.push_back(std::move(map));
    }
}

InputPlayer* InputManager::GetPlayer(int id) const {
    return id >= 0 && id < int(players_.size()) ? players_[size_t(id)].get() : nullptr;
}

std::vector<InputPlayer*> InputManager::GetPlayers(bool includeSystem) const {
    std::vector<InputPlayer*> out;
    for (const auto& p : players_) out.push_back(p.get());
    if (includeSystem && system_) out.push_back(system_.get());
    return out;
}

// The system player is left out, so an empty result means that no numbered player holds the
// controller.
std::vector<InputPlayer*> InputManager::PlayersOf(const Controller& c) const {
    std::vector<InputPlayer*> out;
    for (const auto& p : players_)
        if (p->HasController(c)) out.push_back(p.get());
    return out;
}

// Virtual controllers of these two kinds count as well; unplugged ones stay in all_ and have to be
// filtered out.
std::vector<Controller*> InputManager::joysticks() const {
    std::vector<Controller*> out;
    for (const auto& c : all_)
        if (c->isConnected() && (c->type() == ControllerType::Joystick || c->type() == ControllerType::Custom))
            out.push_back(c.get());
    return out;
}

std::vector<Controller*> InputManager::controllers() const {
    std::vector<Controller*> out;
    for (const auto& c : all_)
        if (c->isConnected()) out.push_back(c.get());
    return out;
}

// Finds unplugged controllers too, so a caller that kept an id should check isConnected().
Controller* InputManager::FindController(int id) const {
    for (const auto& c : all_)
        if (c->id() == id) return c.get();
    return nullptr;
}

// Update counts frames from 1, so 0 can stand for never used. The comparison is strict: when two
// were active in the same frame, the one made first wins.
Controller* InputManager::lastActiveController() const {
    Controller* best = nullptr;
    for (const auto& c : all_)
        if (c->isConnected() && c->lastActiveFrame() > 0 && (!best || c->lastActiveFrame() > best->lastActiveFrame()))
            best = c.get();
    return best;
}

bool InputManager::GetAnyButtonDown() const {
    return std::any_of(all_.begin(), all_.end(), [](const auto& c) { return c->isConnected() && c->GetAnyButtonDown(); });
}

// The pointer leads into actions_, which is filled only in Load, so it stays good for the
// manager's life.
const InputAction* InputManager::FindAction(std::string_view name) const {
    auto it = actionIndex_.find(std::string(name));
    return it == actionIndex_.end() ? nullptr : &actions_[size_t(it->second)];
}

const InputAction* InputManager::FindAction(int id) const {
    for (const InputAction& a : actions_)
        if (a.id == id) return &a;
    return nullptr;
}

// Ids rise by one with each push, so all_ is in id order. The list holds pointers, so the returned
// reference survives later growth of the vector.
Controller& InputManager::Make(ControllerType type, std::string name, std::vector<ControllerElement> elements) {
    all_.push_back(std::make_unique<Controller>(nextId_++, type, std::move(name), std::move(elements)));
    Controller& c = *all_.back();
    // Only stick-like kinds get the dead zone from the settings; the keyboard and the mouse keep
    // 0.
    if (type == ControllerType::Joystick || type == ControllerType::Custom) c.SetDeadZone(deadZone_);
    return c;
}

// Chooses the player for a new controller: the one that lost it, else the first numbered player
// without a pad, else the system player. With two players and a pad at player 0, the next pad goes
// to player 1 and a third to the system player.
void InputManager::Place(Controller& c) {
    if (newToSystem_ || c.type() == ControllerType::Keyboard || c.type() == ControllerType::Mouse) {
        system_->AddController(c, true);
        return;
    }
    // A keyboard or mouse does not count as a pad, so player 0 can still be given one.
    auto holdsPad = [](const InputPlayer& p) {
        return std::any_of(p.controllers().begin(), p.controllers().end(), [](const Controller* x) {
            return x->type() == ControllerType::Joystick || x->type() == ControllerType::Custom;
        });
    };
    if (!c.guid_.empty()) {
        if (auto it = lostBy_.find(c.guid_); it != lostBy_.end()) {
            InputPlayer* p = GetPlayer(it->second);
            // The note is used up even when that player has found another pad meanwhile; the
            // controller then goes to the first free player below.
            lostBy_.erase(it);
            if (p && !holdsPad(*p)) {
                p->AddController(c, true);
                return;
            }
        }
    }
    for (const auto& p : players_)
        if (!holdsPad(*p)) {
            p->AddController(c, true);
            return;
        }
    system_->AddController(c, true);
}

Controller& InputManager::AddVirtualController(ControllerType type, std::string name) {
    Controller& c = Make(type, std::move(name), Controller::StandardElements(type));
    // Set before Place and the signal, so listeners already see a virtual controller. Its guid_
    // stays empty, so after a disconnect no player is remembered for it.
    c.virtual_ = true;
    Place(c);
    controllerConnected.Raise(c);
    return c;
}

// Safe to call twice, as the second call returns at once. The order matters: the holder is noted
// while players still hold the controller, and the signal comes last, when listeners find it
// released, detached and closed.
void InputManager::DisconnectController(Controller& c) {
    if (!c.isConnected()) return;
    if (!c.guid_.empty())
        for (const auto& p : players_)
            if (p->HasController(c)) {
                lostBy_[c.guid_] = p->id();
                // Only the first numbered holder is remembered, even if several share the
                // controller.
                break;
            }
    c.ReleaseAll();
    c.connected_ = false;
    // Detach is used rather than RemoveController, which exists to hand a connected controller
    // over to the system player.
    for (const auto& p : players_) p->Detach(c);
    system_->Detach(c);
    // Later events with this instance id then find no controller and are ignored.
    for (auto it = byInstance_.begin(); it != byInstance_.end();)
        it = it->second == &c ? byInstance_.erase(it) : std::next(it);
    if (c.device_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.device_));
        c.device_ = nullptr;
    }
    Log::Info("Input: {} disconnected", c.name());
    controllerDisconnected.Raise(c);
}

void InputManager::StartDevices() {
    if (devicesStarted_) return;
    // On failure devicesStarted_ stays false, so a later call tries again and the destructor has
    // no subsystem to shut down.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Input: no game controller support: {}", SDL_GetError());
        return;
    }
    devicesStarted_ = true;
    // SDL starts text input with the window; it runs only while a field has the focus.
    if (!textInput_) SetTextInput(false);
    // Controllers already plugged in arrive as "added" events too; opening
    // them here as well is harmless, since an instance is only taken once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
}

// Takes SDL's device index, which can shift as devices come and go. The instance id stays with one
// connection, so it is the key for spotting a device already open and for routing its events.
void InputManager::OpenDevice(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    if (byInstance_.count(instance)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (!gc) {
        Log::Warning("Input: can't open game controller {}: {}", index, SDL_GetError());
        return;
    }
    const char* n = SDL_GameControllerName(gc);
    // SDL may have no name for the device, hence the fallback.
    Controller& c = Make(ControllerType::Joystick, n && *n ? n : "Game Controller",
                         Controller::StandardElements(ControllerType::Joystick));
    c.device_ = gc;
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(gc)), guid, sizeof guid);
    c.guid_ = guid;
    byInstance_[instance] = &c;
    // Placed before the signal is raised, so listeners can already ask which player holds it.
    Place(c);
    auto holders = PlayersOf(c);
    Log::Info("Input: {} connected, given to {}", c.name(), holders.empty() ? "the system player" : holders[0]->name());
    controllerConnected.Raise(c);
}

void InputManager::HandleEvent(const SDL_Event& e) {
    auto pad = [this](SDL_JoystickID id) -> Controller* {
        auto it = byInstance_.find(id);
        return it == byInstance_.end() ? nullptr : it->second;
    };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats are no new presses for the button state, but the text queue below takes them, so
        // that holding Backspace goes on deleting.
        if (!e.key.repeat) keyboard_->SetButton(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
        if (textInput_ && e.type == SDL_KEYDOWN) {
            TextEvent t;
            t.kind = TextEvent::Kind::Key;
            t.scancode = e.key.keysym.scancode;
            t.key = e.key.keysym.sym;
            t.mod = e.key.keysym.mod;
            pendingText_.push_back(std::move(t));
        }
        break;
    case SDL_TEXTINPUT:
        if (textInput_) pendingText_.push_back(TextEvent{TextEvent::Kind::Text, e.text.text, SDL_SCANCODE_UNKNOWN,
                                                         SDLK_UNKNOWN, 0});
        break;
    case SDL_MOUSEMOTION:
        // The position changes at once and keeps SDL's y, which grows downwards; the movement is
        // summed until the next latch with y turned up. Moving 5 points down adds -5 to Y.
        mousePosition_ = {float(e.motion.x), float(e.motion.y)};
        mouse_->AddAxisDelta(MouseElement::X, float(e.motion.xrel));
        mouse_->AddAxisDelta(MouseElement::Y, -float(e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mousePosition_ = {float(e.button.x), float(e.button.y)};
        if (const int b = MouseButtonElement(e.button.button); b >= 0) mouse_->SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        mouse_->AddAxisDelta(MouseElement::Wheel, e.wheel.preciseY);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For "added", which is a device index; for "removed" and the other controller events it
        // is the instance id that pad looks up.
        OpenDevice(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (Controller* c = pad(e.cdevice.which)) DisconnectController(*c);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Controller* c = pad(e.cbutton.which)) c->SetButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Controller* c = pad(e.caxis.which)) {
            // SDL's range is lopsided: -32768 / 32767 falls just below -1, so it is cut to -1,
            // while 32767 gives exactly 1.
            float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            // SDL's stick y grows downwards; ours grows up, as the world's does.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            // Axis elements start at 100, so SDL's axis 4, the left trigger, becomes element 104.
            c->SetAxis(100 + e.caxis.axis, v);
        }
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window has focus never arrive: let go of them.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            keyboard_->ReleaseAll();
            mouse_->ReleaseAll();
        }
        break;
    default:
        break;
    }
}

void InputManager::SetTextInput(bool on) {
    // A real change drops what was queued, so keys from before a field took the focus never reach
    // it. Asking again for the current state keeps the queue.
    if (on != textInput_) pendingText_.clear();
    textInput_ = on;
    // Emptied now rather than at the next Update, so textEvents() is empty as soon as text input
    // is off.
    if (!on) frameText_.clear();
    // Headless runs have the event queue without video: SDL's text start and
    // stop need the video layer, the event state only the queue.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    } else if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_EventState(SDL_TEXTINPUT, on ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool InputManager::TypingKey(int sc) {
    // These ranges rely on the order of SDL's scancodes, where 0 follows 9. Return, Escape,
    // Backspace and Tab lie between 0 and Space and so outside both ranges, which is why Backspace
    // is listed below while the other three stay usable as actions.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) return true;          // letters, digits
    if (sc >= SDL_SCANCODE_SPACE && sc <= SDL_SCANCODE_SLASH) return true;  // Space and punctuation
    if (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) return sc != SDL_SCANCODE_KP_ENTER;
    switch (sc) {
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_NONUSBACKSLASH:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return true;
    default: return false;
    }
}

std::string InputManager::ClipboardText() const {
    if (clipboardSource) return clipboardSource();
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    // SDL hands over a string that the caller must free, so it is copied first.
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

// The count rises before the latch, so the first frame is 1. Events that arrive after this point
// wait for the next frame.
void InputManager::Update() {
    ++frame_;
    frameText_.clear();
    // The swap gives the queue the emptied vector, so both buffers are reused from frame to frame.
    if (textInput_) frameText_.swap(pendingText_);
    float now = float(world_.time().unscaledTime);
    for (auto& c : all_)
        if (c->isConnected()) c->Latch(frame_, now);
}

}  // namespace engine
