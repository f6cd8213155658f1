#pragma once
// What the event system tells UI components. A component receives an event
// by also deriving from that event's handler interface; the event goes to the
// nearest object, from the one hit up through its parents, that has an
// enabled component handling it (enter and exit go to every object the
// pointer entered or left). Positions are screen points (origin top left,
// y down, as Renderer.h's screen space); times are unscaled seconds.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One mouse button's press, as its handlers see it.
struct PointerEventData {
    PointerButton button = PointerButton::Left;
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // moved since the last frame
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;    // wheel steps this frame, y up (away from the player)
    int clickCount = 0;     // 1 for a click, 2 for a double click, ...
    float clickTime = 0;    // when the last click's press began
    bool dragging = false;  // moved past the drag threshold while pressed
    bool eligibleForClick = false;
    Ref<GameObject> hit;           // top-most graphic under the pointer
    Ref<GameObject> pointerEnter;  // what the pointer is over (the hit's object)
    Ref<GameObject> pointerPress;  // the handler of the press (down, else click)
    Ref<GameObject> pointerDrag;   // the handler of the drag
    std::vector<Ref<GameObject>> hovered;  // the hit and every parent the pointer is inside
};

enum class MoveDirection { None, Left, Up, Right, Down };

// A navigation step of the menu actions.
struct AxisEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;  // the pushed axes, y up
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the element the press began on, wherever the pointer is released.
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Released over the element the press began on, without dragging.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
struct IMoveHandler {
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& e) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
struct ICancelHandler {
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

namespace UIEvents {

// The enabled components of one object that handle H.
template <class H>
std::vector<H*> HandlersOn(const GameObject& go) {
    std::vector<H*> out;
    if (!go.activeInHierarchy()) return out;
    for (const auto& c : go.components())
        if (c && c->enabled())
            if (H* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

// The object itself or its nearest parent with a handler of H, or nullptr.
template <class H>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

// Calls fn on every handler of H on the nearest object that has one; returns
// that object, or nullptr when nothing up the tree handles H.
template <class H, class F>
GameObject* Send(GameObject* go, F&& fn) {
    GameObject* target = FindHandler<H>(go);
    if (target)
        for (H* h : HandlersOn<H>(*target)) fn(*h);
    return target;
}

// Calls fn on the handlers of H of exactly this object.
template <class H, class F>
void SendTo(GameObject* go, F&& fn) {
    if (!go) return;
    for (H* h : HandlersOn<H>(*go)) fn(*h);
}

}  // namespace UIEvents

// Listeners of a widget's notice (a click, a changed value). A copied widget
// starts with none: listeners belong to the code that added them, and a copy
// must never share the original's list.
template <class... Args>
class UIListeners {
public:
    UIListeners() = default;
    UIListeners(const UIListeners&) {}
    UIListeners& operator=(const UIListeners&) { return *this; }

    ConnectionId AddListener(std::function<void(Args...)> fn) { return signal_.Connect(std::move(fn)); }
    void RemoveListener(ConnectionId id) { signal_.Disconnect(id); }
    void RemoveAllListeners() { signal_.DisconnectAll(); }
    size_t listenerCount() const { return signal_.size(); }
    void Invoke(Args... args) { signal_.Raise(args...); }

private:
    Signal<Args...> signal_;
};

}  // namespace engine
