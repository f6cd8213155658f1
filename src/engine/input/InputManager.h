#pragma once
// The input service of one world (world.Singleton<InputManager>()): the
// controllers, the input players and the named actions, read from
// content/input/. It latches every controller at the start of each frame
// (a FrameBegin hook), so all code in a frame sees the same input.
//
// Controllers at start: the keyboard and the mouse go to player 0, every
// game controller to the first numbered player without one (else to the
// system player). A controller plugged in later first goes back to the player
// that lost it, if that player has none now, else the same way; nothing ever
// takes a controller away from a player that holds one. An unplugged
// controller leaves its players and reads as disconnected. While
// newControllersToSystem is on (a window where players claim controllers is
// waiting), every controller plugged in goes to the system player instead.
//
// Typed text: SDL's text input runs only while a text field has claimed it
// (SetTextInput). Meanwhile the text typed and the keys pressed (with their
// repeats) are queued and handed out frame by frame (textEvents), and the
// keyboard keys that type or edit (TypingKey) read as released to every
// input player, so a typed letter, Space or Backspace is not also a game or
// menu action. Return, Escape, Up and Down, and every other device, keep
// their meaning.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"

namespace engine {

class World;

class InputManager {
public:
    explicit InputManager(World& world);
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // True once the actions and maps are loaded.
    bool isReady() const { return ready_; }

    // --- players -------------------------------------------------------------
    int playerCount() const { return int(players_.size()); }
    // nullptr outside 0 .. playerCount()-1.
    InputPlayer* GetPlayer(int id) const;
    InputPlayer& systemPlayer() const { return *system_; }
    // Numbered players in order, then (when asked) the system player.
    std::vector<InputPlayer*> GetPlayers(bool includeSystem) const;
    // The numbered players that hold a controller.
    std::vector<InputPlayer*> PlayersOf(const Controller& c) const;

    // --- controllers ---------------------------------------------------------
    Controller& keyboard() const { return *keyboard_; }
    Controller& mouse() const { return *mouse_; }
    std::vector<Controller*> joysticks() const;
    // Every connected controller: keyboard, mouse, then the others by id.
    std::vector<Controller*> controllers() const;
    Controller* FindController(int id) const;
    Controller* lastActiveController() const;
    bool GetAnyButtonDown() const;
    // A controller driven by code (tests, automated play); placed like a
    // game controller that was just plugged in.
    Controller& AddVirtualController(ControllerType type = ControllerType::Joystick,
                                     std::string name = "Virtual Controller");
    // Unplugs a controller (real ones when the device goes away).
    void DisconnectController(Controller& c);
    // Controllers plugged in from now on go to the system player (nobody's
    // until claimed), not back to a numbered player.
    void SetNewControllersToSystem(bool on) { newToSystem_ = on; }
    bool newControllersToSystem() const { return newToSystem_; }
    Signal<Controller&> controllerConnected;
    Signal<Controller&> controllerDisconnected;

    // --- actions -------------------------------------------------------------
    const std::vector<InputAction>& actions() const { return actions_; }
    const InputAction* FindAction(std::string_view name) const;
    const InputAction* FindAction(int id) const;
    const std::vector<std::string>& categories() const { return categories_; }

    // --- mouse position (screen points, origin top left) ---------------------
    Vector2 mousePosition() const { return mousePosition_; }
    void SetMousePosition(Vector2 p) { mousePosition_ = p; }

    // --- typed text ----------------------------------------------------------
    // One thing typed: UTF-8 text (kind Text), or a key pressed or repeated
    // (kind Key) with the modifiers held.
    struct TextEvent {
        enum class Kind { Text, Key } kind = Kind::Text;
        std::string text;
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        SDL_Keycode key = SDLK_UNKNOWN;
        Uint16 mod = 0;
    };
    // Starts or stops SDL's text input (a field took or lost the focus).
    void SetTextInput(bool on);
    bool textInputActive() const { return textInput_; }
    // What was typed before this frame began (empty while text input is off).
    const std::vector<TextEvent>& textEvents() const { return frameText_; }
    // Keys that type or edit text: letters, digits, punctuation, Space, the
    // keypad but its Enter, Backspace, Delete, Left, Right, Home, End, Shift
    // and Ctrl.
    static bool TypingKey(int scancode);
    // True when the keyboard key is held back from the players this frame.
    bool KeyTakenByText(int scancode) const { return textInput_ && TypingKey(scancode); }
    // The clipboard's text: clipboardSource when set (tests), else SDL's.
    std::string ClipboardText() const;
    std::function<std::string()> clipboardSource;

    // --- devices -------------------------------------------------------------
    // Starts SDL's game controller support; the app calls it when it has a window.
    void StartDevices();
    // Feeds one SDL event (keys, mouse, controllers, focus).
    void HandleEvent(const SDL_Event& e);
    // Latches every controller; run by the world at the start of each frame.
    void Update();

private:
    void Load();
    void LoadMaps(ControllerType type, const char* file);
    Controller& Make(ControllerType type, std::string name, std::vector<ControllerElement> elements);
    void Place(Controller& c);
    void OpenDevice(int deviceIndex);

    World& world_;
    bool ready_ = false;
    uint64_t hook_ = 0;
    std::vector<InputAction> actions_;
    std::unordered_map<std::string, int> actionIndex_;
    std::vector<std::string> categories_;
    std::vector<ControlMap> defaultMaps_;
    float deadZone_ = 0.1f;
    std::vector<std::unique_ptr<InputPlayer>> players_;
    std::unique_ptr<InputPlayer> system_;
    // Owned for the manager's life, unplugged ones too, so pointers stay valid.
    std::vector<std::unique_ptr<Controller>> all_;
    Controller* keyboard_ = nullptr;
    Controller* mouse_ = nullptr;
    int nextId_ = 0;
    std::unordered_map<int, Controller*> byInstance_;      // SDL joystick instance id
    std::unordered_map<std::string, int> lostBy_;          // device guid -> player that lost it
    Vector2 mousePosition_;
    uint64_t frame_ = 0;
    bool devicesStarted_ = false;
    bool textInput_ = false;
    std::vector<TextEvent> pendingText_, frameText_;
    bool newToSystem_ = false;
};

}  // namespace engine
