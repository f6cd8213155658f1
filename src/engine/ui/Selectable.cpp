/*
 * Derives one visible state for a control from its pointer, press and selection flags and shows it
 * as a tint, a look or an animation trigger. Handlers set a flag in live_ and call Refresh, which
 * hands the derived state to Apply. The selection itself is held by the EventSystem; the flag here
 * follows OnSelect and OnDeselect and is read afresh on enable. Enabled controls are listed in one
 * singleton per world, which FindNearest searches for navigation. Widgets with a value build on
 * ValueStep, TrackOf and AlongTrack.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/sequence/Messages.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

struct Selectables {
    std::vector<Selectable*> enabled;
};

// Screen directions of the steps (screen y goes down).
Vector2 ScreenDirection(MoveDirection d) {
    switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, -1};
    case MoveDirection::Down: return {0, 1};
    default: return {};
    }
}

}  // namespace

// Returns a copy, so controls may be enabled or disabled while a caller loops over it. A world
// without a list gives an empty one.
std::vector<Selectable*> Selectable::AllSelectables(World& world) {
    Selectables* list = world.FindSingleton<Selectables>();
    return list ? list->enabled : std::vector<Selectable*>{};
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // A control that is switched off gives up the selection, so navigation does not stay on it.
    if (!on && IsSelected())
        if (EventSystem* es = EventSystem::Current(world())) es->SetSelectedGameObject(nullptr);
    Refresh();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(transform());
}

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(gameObject()); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<UIGraphic>(GetComponent<UIGraphic>());
    // The look found here serves as the normal one for LookSwap, so it has to be read before a
    // state is applied.
    if (auto* image = dynamic_cast<UIImage*>(targetGraphic.get())) ownLook_ = image->lookName();
}

void Selectable::OnEnable() {
    world().Singleton<Selectables>().enabled.push_back(this);
    // The selection may have moved while this control was disabled, so the old flag is replaced.
    if (EventSystem* es = EventSystem::Current(world())) live_.selected = es->currentSelectedGameObject() == &gameObject();
    Refresh();
}

void Selectable::OnDisable() {
    if (Selectables* list = world().FindSingleton<Selectables>()) std::erase(list->enabled, this);
    live_.pointerInside = live_.pointerDown = false;
    // Apply is called directly because Refresh would derive the state, and a control that is still
    // selected would not return to Normal.
    Apply(SelectionState::Normal);
}

// Canvas groups change without telling anyone: look once a frame.
void Selectable::LateUpdate() {
    if (currentSelectionState() != live_.shown) Refresh();
}

SelectionState Selectable::currentSelectionState() const {
    // The first match wins, so a selected control shows Pressed while it is held. When the pointer
    // leaves during a press, the state falls back to Selected or Normal; pointerDown stays set, so
    // coming back shows Pressed again.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (live_.pointerDown && live_.pointerInside) return SelectionState::Pressed;
    if (live_.selected) return SelectionState::Selected;
    if (live_.pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh() {
    if (!isActiveAndEnabled()) return;
    Apply(currentSelectionState());
}

void Selectable::Apply(SelectionState s) {
    // Without the applied flag, a first state equal to the starting value of shown would not be
    // displayed.
    if (live_.applied && s == live_.shown) return;
    live_.applied = true;
    live_.shown = s;
    switch (transition) {
    case SelectableTransition::None: break;
    case SelectableTransition::ColorTint:
        if (UIGraphic* g = targetGraphic.get()) {
            // The order has to match the values of SelectionState, which index this table and the
            // two below.
            const Color* c[] = {&colors.normal, &colors.highlighted, &colors.pressed, &colors.selected,
                                &colors.disabled};
            g->SetColor(*c[int(s)]);
        }
        break;
    case SelectableTransition::LookSwap:
        if (auto* image = dynamic_cast<UIImage*>(targetGraphic.get())) {
            const std::string* l[] = {&ownLook_, &looks.highlighted, &looks.pressed, &looks.selected,
                                      &looks.disabled};
            // A state without a look of its own uses ownLook_, which also takes away the look of
            // the state before.
            const std::string& name = l[int(s)]->empty() ? ownLook_ : *l[int(s)];
            if (!name.empty() && name != image->lookName()) image->SetLook(name);
        }
        break;
    case SelectableTransition::Animation:
        // The object's animator takes the trigger (by message: the animator
        // keys UI properties, so the UI cannot link it).
        {
            const std::string* t[] = {&triggers.normal, &triggers.highlighted, &triggers.pressed, &triggers.selected,
                                      &triggers.disabled};
            if (!t[int(s)]->empty()) Messages::Send(gameObject(), "SetTrigger", std::string_view(*t[int(s)]), false);
        }
        break;
    }
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current(world())) es->SetSelectedGameObject(&gameObject());
}

// --- handlers ----------------------------------------------------------------

void Selectable::OnPointerEnter(PointerEventData&) {
    live_.pointerInside = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    live_.pointerInside = false;
    Refresh();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    live_.pointerDown = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    live_.pointerDown = false;
    Refresh();
}

void Selectable::OnSelect() {
    live_.selected = true;
    Refresh();
}

void Selectable::OnDeselect() {
    live_.selected = false;
    Refresh();
}

void Selectable::OnMove(AxisEventData& e) {
    // Without a neighbour the selection stays where it is.
    if (Selectable* next = FindSelectable(e.moveDir)) next->Select();
}

// --- widgets with a value ---------------------------------------------------

int Selectable::ValueStep(const AxisEventData& e, bool horizontal, bool reversed) const {
    MoveDirection d = e.moveDir;
    bool along = horizontal ? (d == MoveDirection::Left || d == MoveDirection::Right)
                            : (d == MoveDirection::Up || d == MoveDirection::Down);
    if (!along || !isActiveAndEnabled() || !IsInteractable()) return 0;
    // An explicit neighbour in this direction takes precedence over changing the value: the 0 lets
    // the widget pass the move on to navigation.
    if (navigation == NavigationMode::Explicit && FindSelectable(d)) return 0;
    bool increase = d == MoveDirection::Right || d == MoveDirection::Up;
    // On a reversed horizontal widget, Right makes both sides true and gives -1, while Left gives
    // 1.
    return increase != reversed ? 1 : -1;
}

RectTransform* Selectable::TrackOf(const RectTransform* part) const {
    Transform* parent = part ? part->transform().parent() : nullptr;
    RectTransform* track = parent ? RectTransform::Of(parent->gameObject()) : nullptr;
    // A part without a parent rectangle falls back to the control's own.
    return track ? track : rectTransform();
}

float Selectable::AlongTrack(const RectTransform* track, Vector2 p, bool horizontal, bool reversed) {
    if (!track) return 0;
    Rect r = track->screenRect();
    // The result is not clamped, so a point before the track is negative. On a track 200 wide from
    // x = 100, a point at 150 gives 0.25, or 0.75 when reversed.
    float t = horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (r.y + r.height - p.y) / r.height : 0);  // screen y goes down
    return reversed ? 1 - t : t;
}

// --- navigation --------------------------------------------------------------

Selectable* Selectable::FindSelectable(MoveDirection dir) const {
    auto usable = [](Selectable* s) {
        return s && s->isActiveAndEnabled() && s->IsInteractable() && s->navigation != NavigationMode::None;
    };
    switch (navigation) {
    case NavigationMode::None: return nullptr;
    case NavigationMode::Explicit: {
        Selectable* s = dir == MoveDirection::Up     ? selectOnUp.get()
                        : dir == MoveDirection::Down ? selectOnDown.get()
                        : dir == MoveDirection::Left ? selectOnLeft.get()
                        : dir == MoveDirection::Right ? selectOnRight.get()
                                                      : nullptr;
        // An explicit target that cannot be used ends the search; the nearest control is not tried
        // in its place.
        return usable(s) ? s : nullptr;
    }
    case NavigationMode::Horizontal:
        if (dir == MoveDirection::Up || dir == MoveDirection::Down) return nullptr;
        break;
    case NavigationMode::Vertical:
        if (dir == MoveDirection::Left || dir == MoveDirection::Right) return nullptr;
        break;
    case NavigationMode::Automatic: break;
    }
    if (dir == MoveDirection::None) return nullptr;
    return FindNearest(ScreenDirection(dir));
}

// From the edge of its rectangle that faces the direction, the candidate
// whose centre lies ahead scores by how far ahead over the squared distance:
// near and straight ahead beats far or off to the side.
Selectable* Selectable::FindNearest(Vector2 dir) const {
    RectTransform* own = rectTransform();
    if (!own) return nullptr;
    Rect r = own->screenRect();
    // One component of dir is zero, so only the facing edge counts: a control 100 by 40 centred on
    // (50, 20) looks right from (100, 20).
    Vector2 from = r.center() + Vector2{dir.x * r.width * 0.5f, dir.y * r.height * 0.5f};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : AllSelectables(world())) {
        // Being enabled is not checked here, since OnDisable takes controls off the list.
        if (s == this || !s->IsInteractable() || s->navigation == NavigationMode::None) continue;
        RectTransform* rt = s->rectTransform();
        if (!rt) continue;
        Vector2 to = rt->screenRect().center() - from;
        float ahead = Vector2::Dot(dir, to);
        if (ahead <= 0) continue;
        // A centre 100 straight ahead scores 100 / 10000 = 0.01; one that is also 100 to the side
        // scores 100 / 20000 = 0.005. The lower limit keeps the division finite when a centre
        // almost touches the edge.
        float score = ahead / std::max(to.sqrMagnitude(), 1e-6f);
        // Strictly greater, so of two equal scores the control listed first wins.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace engine
