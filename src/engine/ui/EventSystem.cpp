#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphic.h"

namespace engine {
namespace {

// The world's enabled event systems, in the order they were enabled.
struct EventSystems {
    std::vector<EventSystem*> enabled;
};

}  // namespace

// --- navigation repeat -------------------------------------------------------

bool NavigationRepeat::Update(MoveDirection held, double now) {
    if (held == MoveDirection::None) {
        held_ = held;
        return false;
    }
    if (held != held_) {
        held_ = held;
        next_ = now + repeatDelay;
        return true;
    }
    if (now + 1e-6 < next_) return false;
    next_ += repeatRate;
    // A long stall is not made up with a burst of steps.
    if (next_ < now) next_ = now + repeatRate;
    return true;
}

MoveDirection DirectionOf(Vector2 move, float threshold) {
    float ax = std::fabs(move.x), ay = std::fabs(move.y);
    if (ax < threshold && ay < threshold) return MoveDirection::None;
    if (ax > ay) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// --- the current one ---------------------------------------------------------

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? Current(*w) : nullptr;
}

EventSystem* EventSystem::Current(World& world) {
    EventSystems* list = world.FindSingleton<EventSystems>();
    return list && !list->enabled.empty() ? list->enabled.front() : nullptr;
}

void EventSystem::OnEnable() { world().Singleton<EventSystems>().enabled.push_back(this); }

void EventSystem::OnDisable() {
    if (EventSystems* list = world().FindSingleton<EventSystems>()) std::erase(list->enabled, this);
    // The pointer leaves what it was over; presses and drags end unheard.
    UpdateHover(buttons_[0], nullptr);
    for (auto& b : buttons_) b = PointerEventData{};
    havePosition_ = false;
}

// --- pointer hits ------------------------------------------------------------

namespace {

// One walk down a canvas's tree that gathers, in drawing order, the graphics
// that can be under the point. It carries the parent's rectangle, whether the
// groups above let the pointer hit and whether the point is inside the masks
// above, instead of looking each up the tree per graphic. Its rectangle and
// mask checks are HitTest's own arithmetic, so it only leaves out graphics
// HitTest would refuse; HitTest still decides for the rest.
struct HitWalk {
    UICanvas& drawer;
    const Transform& root;      // the root canvas's: the frame LocalToScreen maps
    Transform2D rootToScreen;   // the root canvas's LocalToScreen
    Vector2 point;
    std::vector<UIGraphic*> candidates;
    std::vector<CanvasGroup*> groups;  // scratch, read before recursing
    std::vector<UIGraphic*> graphics;  // scratch, read before recursing

    // RectTransform::ContainsScreenPoint with the canvas already known.
    bool Contains(const Transform& t, const Rect& r) const {
        Transform2D toScreen = rootToScreen * UICanvas::ElementToCanvas(t, root);
        Vector2 local = toScreen.Inverse().Apply(point);
        return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
    }

    // `parentRect` is null for the canvas itself (its rectangle is its own
    // rect()); `blocks` holds for the parent. A branch whose mask the point
    // misses is left whole.
    void Node(Transform& t, const Rect* parentRect, bool blocks) {
        GameObject& go = t.gameObject();
        if (!go.activeInHierarchy()) return;
        if (UICanvas* c = go.GetComponent<UICanvas>(); c && c != &drawer && (!c->enabled() || c->drawsItself())) return;
        RectTransform* rt = RectTransform::Of(go);
        Rect r = !rt ? Rect{} : parentRect ? rt->RectWithin(*parentRect) : rt->rect();
        std::optional<bool> contains;  // worked out once, for the mask and the graphics alike
        auto here = [&] {
            if (!contains) contains = Contains(t, r);
            return *contains;
        };

        if (RectMask* m = go.GetComponent<RectMask>(); m && m->enabled() && rt && !here()) return;

        groups.clear();
        go.GetComponents<CanvasGroup>(groups);
        bool ignoreAbove = false, own = true;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            ignoreAbove = ignoreAbove || g->ignoreParentGroups;
            own = own && g->blocksRaycasts();
        }
        blocks = own && (ignoreAbove || blocks);

        graphics.clear();
        go.GetComponents<UIGraphic>(graphics);
        for (UIGraphic* g : graphics) {
            if (!g->enabled() || !blocks || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            if (rt && !here()) continue;
            candidates.push_back(g);
        }
        for (Transform* ch : t.children()) Node(*ch, &r, blocks);
    }
};

}  // namespace

// Top-most first: the last canvas drawn, and in it the last graphic drawn.
UIGraphic* EventSystem::RaycastTop(World& world, Vector2 screenPoint) {
    std::vector<UICanvas*> canvases = UICanvas::ScreenCanvasesInDrawOrder(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        UICanvas& canvas = **c;
        UICanvas& root = canvas.rootCanvas();
        HitWalk walk{canvas, root.transform(), root.LocalToScreen(), screenPoint, {}, {}, {}};
        const Transform* parent = canvas.transform().parent();
        if (parent && !RectMask::InsideAll(*parent, screenPoint)) continue;
        walk.Node(canvas.transform(), nullptr, !parent || CanvasGroup::GroupsBlockRaycasts(*parent));
        for (auto g = walk.candidates.rbegin(); g != walk.candidates.rend(); ++g)
            if ((*g)->HitTest(screenPoint)) return *g;
    }
    return nullptr;
}

// --- selection ---------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A select handler that selects again would recurse without end.
    if (selecting_) {
        Log::Warning("EventSystem: {} selected while a selection was in progress; ignored",
                     go ? go->name() : std::string("nothing"));
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    selected_ = Ref<GameObject>(go);
    UIEvents::SendTo<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    UIEvents::SendTo<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// --- frame -------------------------------------------------------------------

void EventSystem::Update() {
    if (Current(world()) != this) return;
    InputManager& input = world().Singleton<InputManager>();
    double now = world().time().unscaledTime;
    ProcessNavigation(input, now);
    ProcessPointer(input, now);
}

std::vector<InputPlayer*> EventSystem::Players(InputManager& input) const {
    if (playerIds_.empty()) return input.GetPlayers(true);
    std::vector<InputPlayer*> out;
    for (int id : playerIds_) {
        InputPlayer* p = id == input.systemPlayer().id() ? &input.systemPlayer() : input.GetPlayer(id);
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

void EventSystem::ProcessNavigation(InputManager& input, double now) {
    bool submit = false, cancel = false;
    Vector2 move;
    for (InputPlayer* p : Players(input)) {
        submit = submit || p->GetButtonDown("UISubmit");
        cancel = cancel || p->GetButtonDown("UICancel");
        // Several players pushing: the one pushed furthest wins, per axis.
        float h = p->GetAxis("UIHorizontal"), v = p->GetAxis("UIVertical");
        if (std::fabs(h) > std::fabs(move.x)) move.x = h;
        if (std::fabs(v) > std::fabs(move.y)) move.y = v;
    }
    // The repeat follows the held direction even with nothing selected, so a
    // selection made mid-hold is not stepped away from at once.
    MoveDirection dir = DirectionOf(move, moveThreshold);
    bool step = repeat_.Update(dir, now);
    if (!sendNavigationEvents) return;
    if (step) {
        AxisEventData e{dir, move};
        UIEvents::Send<IMoveHandler>(selected_.get(), [&](IMoveHandler& h) { h.OnMove(e); });
    }
    if (submit) UIEvents::Send<ISubmitHandler>(selected_.get(), [](ISubmitHandler& h) { h.OnSubmit(); });
    if (cancel) UIEvents::Send<ICancelHandler>(selected_.get(), [](ICancelHandler& h) { h.OnCancel(); });
}

void EventSystem::ProcessPointer(InputManager& input, double now) {
    Vector2 pos = input.mousePosition();
    Vector2 delta = havePosition_ ? pos - lastPosition_ : Vector2{};
    lastPosition_ = pos;
    havePosition_ = true;

    UIGraphic* graphic = RaycastTop(world(), pos);
    GameObject* hit = graphic ? &graphic->gameObject() : nullptr;
    for (auto& b : buttons_) {
        b.position = pos;
        b.delta = delta;
        b.scrollDelta = {};
        b.hit = Ref<GameObject>(hit);
    }
    PointerEventData& left = buttons_[0];
    UpdateHover(left, hit);

    Controller& mouse = input.mouse();
    for (int i = 0; i < 3; ++i)
        ProcessButton(buttons_[size_t(i)], i, mouse.GetButtonDown(i), mouse.GetButton(i), mouse.GetButtonUp(i), hit,
                      now);

    float wheel = mouse.GetAxis(MouseElement::Wheel);
    if (wheel != 0 && hit) {
        left.scrollDelta = {0, wheel};
        UIEvents::Send<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void EventSystem::UpdateHover(PointerEventData& e, GameObject* hit) {
    std::vector<GameObject*> chain;  // the hit, then its parents
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    std::vector<Ref<GameObject>> old = std::move(e.hovered);
    e.hovered.clear();
    for (GameObject* g : chain) e.hovered.emplace_back(g);
    e.pointerEnter = Ref<GameObject>(hit);

    auto contains = [](const auto& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(), [g](const auto& x) { return x == g; });
    };
    for (const Ref<GameObject>& r : old)
        if (GameObject* g = r.get(); g && !contains(chain, g))
            UIEvents::SendTo<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (GameObject* g : chain)
        if (!contains(old, g))
            UIEvents::SendTo<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::ProcessButton(PointerEventData& e, int index, bool down, bool held, bool up, GameObject* hit,
                                double now) {
    e.button = PointerButton(index);
    auto i = size_t(index);
    if (down) {
        e.pressPosition = e.position;
        e.dragging = false;
        e.eligibleForClick = true;
        GameObject* press = UIEvents::FindHandler<IPointerDownHandler>(hit);
        if (!press) press = UIEvents::FindHandler<IPointerClickHandler>(hit);
        if (press && lastPress_[i] == press && now - e.clickTime < doubleClickTime) ++e.clickCount;
        else e.clickCount = 1;
        e.clickTime = float(now);
        e.pointerPress = Ref<GameObject>(press);
        e.pointerDrag = Ref<GameObject>(UIEvents::FindHandler<IDragHandler>(hit));
        rawPress_[i] = Ref<GameObject>(hit);
        lastPress_[i] = Ref<GameObject>(press);
        UIEvents::SendTo<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    }

    if (held && !up && e.pointerDrag) {
        if (!e.dragging && (e.position - e.pressPosition).magnitude() >= dragThreshold) {
            e.dragging = true;
            e.eligibleForClick = false;  // dragging a list never clicks what it was pressed on
            UIEvents::Send<IBeginDragHandler>(e.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        }
        if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
            UIEvents::SendTo<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }

    if (up) {
        GameObject* from = e.pointerPress ? e.pointerPress.get() : rawPress_[i].get();
        UIEvents::Send<IPointerUpHandler>(from, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clicked = UIEvents::FindHandler<IPointerClickHandler>(hit);
        if (e.eligibleForClick && clicked && clicked == UIEvents::FindHandler<IPointerClickHandler>(rawPress_[i].get()))
            UIEvents::SendTo<IPointerClickHandler>(clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (e.dragging)
            UIEvents::Send<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.eligibleForClick = false;
        e.dragging = false;
        e.pointerPress.reset();
        e.pointerDrag.reset();
        rawPress_[i].reset();
    }
}

}  // namespace engine
