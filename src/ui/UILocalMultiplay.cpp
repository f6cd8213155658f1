/*
 * Moves controllers between the system player and the numbered players while the join window is
 * shown. Showing it gathers them at the system player, and Update then reads that player's submit
 * to see which controller was pressed and hands it to the next number. The count of joinedPlayers
 * is the state this hangs on: it gives the next player number, picks the tip and decides whether a
 * submit can confirm. Confirming hides the window and raises the start event; cancelling plays a
 * short animation first. OnDisable undoes the claim setup in either case.
 */
#include "ui/UILocalMultiplay.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "frame/GlobalFunction.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "ui/UIPopupWindow.h"

namespace game {

namespace {

// The bindings that let an unclaimed controller claim (a click among them).
constexpr const char* kClaimCategory = "Assignment";
constexpr const char* kSubmit = "UISubmit";

const auto localFields = engine::ComponentFields<UILocalMultiplay>("UILocalMultiplay").Int("maxPlayers",
                                                                                        &UILocalMultiplay::maxPlayers);

const engine::UILayoutRegistration localLayout("UI/UILocalMultiplay", [](engine::UILayout& l) {
    auto* w = l.root().GetComponent<UILocalMultiplay>();
    if (!w) w = l.root().AddComponent<UILocalMultiplay>();
    SetCloseClip(*w, l);
    w->window = l.FindRef<engine::RectTransform>("Window");
    w->backButton = l.FindRef<HBButton>("Window/Back");
    w->tipLabels = {l.FindObjectRef("Window/Tips/Joining"), l.FindObjectRef("Window/Tips/AllIn")};
    w->joinList.clear();
    for (const char* path : {"Window/Joins/Player1", "Window/Joins/Player2"}) {
        engine::GameObject* go = l.Find(path);
        if (!go) {
            // An empty entry keeps the positions, so that joinList[1] stays the second player's
            // widget even when the first is missing from the layout.
            w->joinList.emplace_back();
            continue;
        }
        auto* join = go->GetComponent<UIDeviceJoin>();
        if (!join) join = go->AddComponent<UIDeviceJoin>();
        const std::string at(path);
        join->wait = l.FindObjectRef(at + "/Wait");
        join->ready = l.FindObjectRef(at + "/Ready");
        join->keyboard = l.FindObjectRef(at + "/Devices/Keyboard");
        join->joystick = l.FindObjectRef(at + "/Devices/Joystick");
        w->joinList.push_back(engine::MakeRef(join));
    }
});

engine::InputManager& Input(engine::World& w) { return w.Singleton<engine::InputManager>(); }

void SetClaimBindings(engine::InputPlayer& system, bool on) {
    for (auto type : {engine::ControllerType::Keyboard, engine::ControllerType::Mouse, engine::ControllerType::Joystick})
        system.SetMapsEnabled(on, kClaimCategory, type);
}

void AllToFirstPlayer(engine::World& w) {
    if (engine::InputPlayer* first = Input(w).GetPlayer(0)) GlobalFunction::AddAllControllerToPlayer(*first);
}

void ShowTip(const engine::Ref<engine::GameObject>& tip, bool on) {
    if (tip) tip->SetActive(on);
}

}  // namespace

void UILocalMultiplay::Init() {
    UIBase::Init();
    if (backButton) backButton->OnClick.AddListener([self = engine::MakeRef(this)] {
        if (self) self->CancelMultiplayer();
    });
}

void UILocalMultiplay::OnEnable() {
    UIBase::OnEnable();
    operablePlayers.reset();  // the system player and every numbered one
    isCancel = false;
    joinedPlayers.clear();
    if (window) {
        engine::Transform& t = window->gameObject().transform();
        // Ends a tween still running on the window, which would otherwise compete for the scale.
        // The new one goes from 0.1 over 1.1 and 0.9 to 1.0 in 0.15 + 0.05 + 0.05 = 0.25 seconds.
        engine::Tweens::Kill(window->gameObject());
        t.SetLocalScale({0.1f, 0.1f, 1});
        engine::Sequence s = engine::Tweens::NewSequence(&window->gameObject());
        s.SetUpdate(true);
        s.Append(engine::Tweens::Scale(t, 1.1f, 0.15f).SetUpdate(true))
            .Append(engine::Tweens::Scale(t, 0.9f, 0.05f).SetUpdate(true))
            .Append(engine::Tweens::Scale(t, 1.0f, 0.05f).SetUpdate(true));
    }
    engine::InputManager& input = Input(world());
    GlobalFunction::AddAllControllerToPlayer(input.systemPlayer());
    SetClaimBindings(input.systemPlayer(), true);
    input.SetNewControllersToSystem(true);
    ShowTip(tipLabels[0], true);
    ShowTip(tipLabels[1], false);
}

void UILocalMultiplay::OnDisable() {
    UIBase::OnDisable();
    if (window) engine::Tweens::Kill(window->gameObject());
    engine::InputManager& input = Input(world());
    input.SetNewControllersToSystem(false);
    SetClaimBindings(input.systemPlayer(), false);
    if (engine::InputPlayer* first = input.GetPlayer(0))
        GlobalFunction::AddPlayerControllerToPlayer(input.systemPlayer(), *first);
}

void UILocalMultiplay::Update() {
    if (isCancel) return;
    engine::InputManager& input = Input(world());
    // Read before this frame's claim, so the press that brings in the last player cannot also
    // confirm in the same frame.
    const bool full = int(joinedPlayers.size()) >= maxPlayers;
    ShowTip(tipLabels[0], !full);
    ShowTip(tipLabels[1], full);
    if (full)
        for (engine::InputPlayer* p : joinedPlayers)
            if (p && p->GetButtonDown(kSubmit)) return ConfirmPlayer();
    engine::InputPlayer& system = input.systemPlayer();
    // Claimed controllers belong to their player, so a press seen here comes from an unclaimed
    // one; once all are in, AssignNextPlayer turns it down.
    if (system.GetButtonDown(kSubmit))
        if (engine::Controller* source = system.GetButtonDownSource(kSubmit)) AssignNextPlayer(*source);
}

void UILocalMultiplay::AssignNextPlayer(engine::Controller& controller) {
    if (int(joinedPlayers.size()) >= maxPlayers) {
        engine::Log::Info("Max player limit already reached!");
        return;
    }
    engine::InputManager& input = Input(world());
    // The number is the count so far: the first claim gives 0, which selects input player 0 and
    // widget 0 and is logged as player 1. The entry is added only at the end, so a missing input
    // player leaves the count as it was.
    const int number = int(joinedPlayers.size());
    engine::InputPlayer* target = input.GetPlayer(number);
    if (!target) return;
    if (controller.type() == engine::ControllerType::Keyboard || controller.type() == engine::ControllerType::Mouse) {
        GlobalFunction::AddControllerToPlayer(input.keyboard(), *target);
        GlobalFunction::AddControllerToPlayer(input.mouse(), *target);
    } else {
        GlobalFunction::AddControllerToPlayer(controller, *target);
    }
    // Has to follow the hand-over above, since it asks whether the target now has the keyboard; a
    // claim by mouse therefore passes true as well.
    if (number < int(joinList.size()) && joinList[size_t(number)])
        joinList[size_t(number)]->Ready(target->HasController(input.keyboard()));
    joinedPlayers.push_back(target);
    engine::Log::Info("UILocalMultiplay: input player {} joined as player {} ({})", target->id(), number + 1,
                      controller.name());
}

void UILocalMultiplay::ConfirmPlayer() {
    gameObject().SetActive(false);
    EventDispatcher::Instance().Raise(PlayerSelectionStartEvent{});
}

void UILocalMultiplay::CancelMultiplayer() {
    if (isCancel) return;
    // Stops Update from taking claims while the panel pops, and makes a second cancel do nothing.
    // OnEnable clears it.
    isCancel = true;
    // With a window this runs 0.1 + 0.15 = 0.25 seconds later, at the end of the sequence, so it
    // holds a reference it can check rather than a bare pointer; without one it runs at once.
    auto finish = [self = engine::MakeRef(this)] {
        if (!self) return;
        AllToFirstPlayer(self->world());
        self->gameObject().SetActive(false);
    };
    if (!window) return finish();
    engine::Transform& t = window->gameObject().transform();
    engine::Tweens::Kill(window->gameObject());
    engine::Sequence s = engine::Tweens::NewSequence(&window->gameObject());
    s.SetUpdate(true);
    s.Append(engine::Tweens::Scale(t, 1.1f, 0.1f).SetUpdate(true))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.15f).SetUpdate(true))
        .AppendCallback(finish);
}

}  // namespace game
