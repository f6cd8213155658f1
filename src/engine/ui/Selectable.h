#pragma once
// The base of every widget that can be selected and navigated: it shows its
// state (normal, highlighted while the pointer is over it, pressed, selected,
// disabled) by setting its target graphic's colour to the state's colour,
// swapping its image's look or setting a trigger of the object's animator
// (through the "SetTrigger" message), and finds its neighbour for a
// navigation step. Not interactable (its own flag, or a canvas group up the
// tree) means disabled: it takes no press, no submit and is skipped by
// navigation.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class UIGraphic;
class World;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint, LookSwap, Animation };
// Automatic: the nearest selectable in the direction; Horizontal and Vertical
// are automatic along one axis only; Explicit: the neighbours set by hand.
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

struct SelectableColors {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};
// Looks shown instead of the image's own; an empty name keeps the own one.
struct SelectableLooks {
    std::string highlighted, pressed, selected, disabled;
};
struct SelectableTriggers {
    std::string normal = "Normal", highlighted = "Highlighted", pressed = "Pressed", selected = "Selected",
                disabled = "Disabled";
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag and every canvas group up the tree allow it.
    bool IsInteractable() const;

    SelectableTransition transition = SelectableTransition::ColorTint;
    SelectableColors colors;
    SelectableLooks looks;
    SelectableTriggers triggers;
    // The graphic that shows the state; its own object's graphic when unset.
    Ref<UIGraphic> targetGraphic;

    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    // Where a navigation step in that direction goes, or nullptr.
    Selectable* FindSelectable(MoveDirection dir) const;

    // Makes it the current event system's selected object.
    void Select();
    bool IsSelected() const { return live_.selected; }
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return live_.pointerInside; }
    bool isPointerDown() const { return live_.pointerDown; }

    // The world's enabled selectables, in the order they were enabled.
    static std::vector<Selectable*> AllSelectables(World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(AxisEventData& e) override;

protected:
    // Shows the current state at once.
    void Refresh();
    RectTransform* rectTransform() const;

    // Widgets with a value along one axis (sliders, scrollbars): +1 or -1 when
    // a navigation step moves the value, 0 when it navigates instead (across
    // the axis, not interactable, or an explicit neighbour that way).
    int ValueStep(const AxisEventData& e, bool horizontal, bool reversed) const;
    // The rectangle a handle moves in: the part's parent's, else the widget's own.
    RectTransform* TrackOf(const RectTransform* part) const;
    // Where a screen point lies along a track, 0 to 1 (left to right, bottom
    // to top; reversed flips it).
    static float AlongTrack(const RectTransform* track, Vector2 screenPoint, bool horizontal, bool reversed);

private:
    void Apply(SelectionState s);
    Selectable* FindNearest(Vector2 dir) const;

    // What the pointer and the selection did to this one: a copy starts afresh.
    struct Live {
        bool pointerInside = false, pointerDown = false, selected = false;
        bool applied = false;
        SelectionState shown = SelectionState::Normal;
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
    };

    bool interactable_ = true;
    Live live_;
    std::string ownLook_;  // the image's look before any swap
};

}  // namespace engine
