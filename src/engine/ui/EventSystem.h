#pragma once
// The UI's input: the mouse over screen-space canvases and the menu actions
// of the input players. One enabled EventSystem in the world is the current
// one (the first enabled); while there is none, the UI takes no pointer or
// navigation input. The template "UI/EventSystem" is an object with this
// component; it lives for the whole process once made.
//
// Pointer: each frame the top-most graphic under the mouse is hit (canvas
// sort order, then hierarchy order; raycast targets, canvas groups that block,
// masks and alpha thresholds respected). Enter and exit, down, up, click (with
// a click count: a press within doubleClickTime of the last one on the same
// element counts on), begin-drag, drag, end-drag and scroll reach the handler
// interfaces of PointerEvents.h. Up goes to the element the press began on;
// a click only when the release is over that element and no drag began.
// The pointer never changes the selection.
//
// Navigation: "UIHorizontal", "UIVertical", "UISubmit" and "UICancel" of the
// players given (all of them, the system player included, by default) move,
// submit and cancel on the selected object. Nothing is selected until code
// selects it. A held direction steps at once, again after repeatDelay, then
// every repeatRate, on unscaled time, so menus run while the game is paused.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputManager;
class InputPlayer;
class UIGraphic;
class World;

// Turns a held direction into steps: the first at once, the next after
// repeatDelay, then one every repeatRate. A new direction steps at once.
class NavigationRepeat {
public:
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;
    // The direction held this frame (None when let go); true when a step is due.
    bool Update(MoveDirection held, double now);

private:
    MoveDirection held_ = MoveDirection::None;
    double next_ = 0;
};

// The direction a pushed pair of axes points, or None below the threshold.
MoveDirection DirectionOf(Vector2 move, float threshold);

class EventSystem : public Component {
public:
    // The current world's current event system, or nullptr.
    static EventSystem* current();
    static EventSystem* Current(World& world);

    // --- selection -----------------------------------------------------------
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old one and selects the new one (nullptr: nothing).
    void SetSelectedGameObject(GameObject* go);

    // --- settings ------------------------------------------------------------
    // Players whose menu actions drive navigation, by id (-1 the system player);
    // empty: every numbered player and the system player.
    void SetPlayers(std::vector<int> ids) { playerIds_ = std::move(ids); }
    const std::vector<int>& players() const { return playerIds_; }
    bool sendNavigationEvents = true;
    float dragThreshold = 10;       // points
    float doubleClickTime = 0.3f;   // seconds between presses
    float moveThreshold = 0.5f;     // how far an axis is pushed to count as a step
    NavigationRepeat& navigationRepeat() { return repeat_; }

    // --- pointer -------------------------------------------------------------
    // The top-most graphic under a screen point, as the pointer hits it.
    static UIGraphic* RaycastTop(World& world, Vector2 screenPoint);
    const PointerEventData& pointer(PointerButton b = PointerButton::Left) const { return buttons_[size_t(b)]; }
    // The pointer is over some element of the UI.
    bool IsPointerOverUI() const { return bool(buttons_[0].pointerEnter); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPointer(InputManager& input, double now);
    void ProcessButton(PointerEventData& e, int index, bool down, bool held, bool up, GameObject* hit, double now);
    void UpdateHover(PointerEventData& e, GameObject* hit);
    void ProcessNavigation(InputManager& input, double now);
    std::vector<InputPlayer*> Players(InputManager& input) const;

    Ref<GameObject> selected_;
    bool selecting_ = false;  // a select or deselect handler is running
    std::vector<int> playerIds_;
    NavigationRepeat repeat_;
    std::array<PointerEventData, 3> buttons_;
    std::array<Ref<GameObject>, 3> rawPress_;   // what was hit when each press began
    std::array<Ref<GameObject>, 3> lastPress_;  // the last press's handler, for click counts
    Vector2 lastPosition_;
    bool havePosition_ = false;
};

}  // namespace engine
