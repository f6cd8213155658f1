/*
 * Turns the host's list of targeting players into focus signals and a glow outline. Setup runs
 * from OnEnable: a host waits for its clients and then broadcasts RpcInit, while a world without a
 * session calls Init directly. Highlight calls edit `interactors`, Update keeps that list sorted
 * by distance, and both go through UpdateHighlight, which raises the signals and sends the outline
 * state. EndInteraction undoes all this, and the last methods serve subclasses that show weapon
 * cards and tips.
 */
#include "loot/InteractiveObject.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/GlowOutline.h"
#include "engine/render/Renderer.h"
#include "frame/ports/INetworkManager.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/IUIManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "net/ClientManager.h"

namespace game {
namespace {

// Runs during static initialisation. The two names must stay equal to the strings given to SendRpc
// in InitWhenReady and RpcUpdateOutline.
const bool registered = [] {
    engine::RegisterClientRpc("RpcInit", &InteractiveObject::RpcInitBody);
    engine::RegisterClientRpc("RpcUpdateOutlineFunction", &InteractiveObject::RpcUpdateOutlineFunctionBody);
    return true;
}();

const auto fields = engine::ComponentFields<InteractiveObject>("InteractiveObject")
    .Vec3("infoPosOffset", &InteractiveObject::infoPosOffset);

}  // namespace

InteractiveObject::~InteractiveObject() = default;

// The front is the nearest player as of the last Update; someone highlighted since then waits at
// the back. Null when nobody targets the object or the front player has been destroyed.
PlayerObject* InteractiveObject::CurrentInteractor() const {
    return interactors.empty() ? nullptr : interactors.front().get();
}

void InteractiveObject::SetNotInteractive(const std::string& k, bool value) {
    if (value) canNotInteractive.SetTrue(k);
    else canNotInteractive.SetFalse(k);
}

engine::Vector3 InteractiveObject::InfoPosition() const {
    std::vector<engine::Renderer*> renderers;
    gameObject().GetComponentsInChildren<engine::Renderer>(renderers, false);
    engine::Vector3 at = transform().position() + engine::Vector3{0, 1, 0};
    if (!renderers.empty()) {
        // Half the height reaches the top edge and 0.2 adds a gap: a centre at y 3 with height 2
        // gives 3 + 1 + 0.2 = 4.2. Without a renderer the point is one unit above the transform.
        const engine::Bounds b = renderers.front()->bounds();
        at = b.center + engine::Vector3{0, b.size.y * 0.5f + 0.2f, 0};
    }
    return at + infoPosOffset;
}

// --- life --------------------------------------------------------------------------------------

void InteractiveObject::OnEnable() {
    // Keeps a later enable from running the setup again. A guest matches neither branch below and
    // waits for RpcInit.
    if (isInit) return;
    if (isServer()) {
        StartRoutine(InitWhenReady());
    } else if (!isClient()) {
        // A world without a session has nobody to wait for.
        isInit = true;
        Init();
    }
}

engine::Routine InteractiveObject::InitWhenReady() {
    engine::Wait ready = engine::WaitUntil([] { return IsClientsReady(); });
    co_await ready;
    // If the object was enabled again during the wait, two routines can reach this point; the
    // first sets the flag and the second leaves without another RpcInit.
    if (isInit) co_return;
    isInit = true;
    SendRpc("RpcInit");
}

void InteractiveObject::Init() {
    engine::GlowOutline* o = GetComponentInChildren<engine::GlowOutline>(true);
    if (!o) {
        std::vector<engine::LookRenderer*> looks;
        gameObject().GetComponentsInChildren<engine::LookRenderer>(looks, false);
        // With neither an outline nor a LookRenderer, `o` stays null and later outline calls do
        // nothing.
        if (!looks.empty()) o = looks.front()->gameObject().AddComponent<engine::GlowOutline>();
    }
    outline = engine::MakeRef(o);
    if (o) {
        o->SetBrightness(1.5f);
        o->SetEnabled(false);
    }
    if (!isEndInteraction) ResetInteraction();
}

void InteractiveObject::ResetInteraction() {
    gameObject().SetLayer(engine::Layers::NameToLayer("Trigger"));
    isEndInteraction = false;
    // A circle collider already on the object keeps its own offset and radius; the values below go
    // to a newly added one.
    auto* area = GetComponent<engine::CircleCollider2D>();
    if (!area) {
        area = gameObject().AddComponent<engine::CircleCollider2D>();
        area->SetOffset({0, 0});
        area->SetIsTrigger(true);
        area->SetRadius(0.5f);
    }
    interactionArea = engine::MakeRef(area);
}

void InteractiveObject::EndInteraction() {
    if (!HostSide()) return;
    // Loops over a copy because OnCancelHighlight erases from `interactors`.
    for (const auto& p : std::vector<engine::Ref<PlayerObject>>(interactors))
        if (PlayerObject* live = p.get()) OnCancelHighlight(*live);
    // Sent even after the cancels: a dead reference skipped above stays in the list, so the last
    // refresh may have switched the outline on.
    RpcUpdateOutline(false);
    if (engine::CircleCollider2D* area = interactionArea.get()) world().Destroy(area);
    interactionArea = {};
    // Disconnected after the loop, so focus listeners still hear the cancels it causes.
    OnFocus.DisconnectAll();
    OnCancelFocus.DisconnectAll();
    isEndInteraction = true;
}

void InteractiveObject::OnDestroy() {
    if (HostSide() && !isEndInteraction) EndInteraction();
    engine::NetworkBehaviour::OnDestroy();
}

// --- highlighting (host) -----------------------------------------------------------------------

bool InteractiveObject::CanInteractive(IPlayerObject& target) {
    if (!enabled() || canNotInteractive.Value()) return false;
    auto* player = dynamic_cast<PlayerObject*>(&target);
    PlayerController* c = player ? player->Controller() : nullptr;
    return c && c->IsActive();
}

void InteractiveObject::OnHighlighted(IPlayerObject& target) {
    auto* player = dynamic_cast<PlayerObject*>(&target);
    if (!player) return;
    // There is no duplicate check: each highlight adds one entry and each cancel removes one, so
    // callers must pair them. The list changes before UpdateHighlight, which tests whether it is
    // empty.
    interactors.push_back(engine::MakeRef(player));
    UpdateHighlight();
    OnPlayerHighlight.Raise(player);
}

void InteractiveObject::OnCancelHighlight(IPlayerObject& target) {
    auto* player = dynamic_cast<PlayerObject*>(&target);
    if (!player) return;
    auto it = std::find_if(interactors.begin(), interactors.end(),
                           [player](const engine::Ref<PlayerObject>& r) { return r.get() == player; });
    if (it != interactors.end()) interactors.erase(it);
    UpdateHighlight();
    OnPlayerCancelHighlight.Raise(player);
}

// Signals follow the current state, not a transition. If A and B target the object and A leaves,
// OnFocus is raised again for B, so listeners must accept repeats.
void InteractiveObject::UpdateHighlight() {
    if (!interactors.empty()) OnFocus.Raise();
    else OnCancelFocus.Raise();
    UpdateOutline();
}

void InteractiveObject::UpdateOutline() { RpcUpdateOutline(!interactors.empty()); }

void InteractiveObject::RpcUpdateOutline(bool active) {
    if (isServer()) SendRpc("RpcUpdateOutlineFunction", active);
    else RpcUpdateOutlineFunctionBody(active);
}

void InteractiveObject::RpcUpdateOutlineFunctionBody(bool active) {
    if (engine::GlowOutline* o = outline.get()) o->SetEnabled(active);
}

void InteractiveObject::Update() {
    // The sort below dereferences each entry, so dead references have to go first.
    std::erase_if(interactors, [](const engine::Ref<PlayerObject>& r) { return !r; });
    if (interactors.empty()) return;
    PlayerObject* before = CurrentInteractor();
    const engine::Vector3 at = transform().position();
    // Stable: players at equal distance keep their order, on every peer alike.
    std::stable_sort(interactors.begin(), interactors.end(), [at](const auto& a, const auto& b) {
        return (a->transform().position() - at).sqrMagnitude() < (b->transform().position() - at).sqrMagnitude();
    });
    // Refreshes only when the front player changes, which spares a broadcast per frame. With
    // squared distances 4 and 1 the second player moves to the front and one refresh follows.
    if (CurrentInteractor() != before) UpdateHighlight();
}

// --- goods --------------------------------------------------------------------------------------

bool InteractiveObject::NearestWeaponChanged(engine::Ref<Weapon>& held) const {
    PlayerObject* nearest = CurrentInteractor();
    if (!nearest) return false;
    Weapon* now = nearest->CurrentWeapon();
    if (now == held.get()) return false;
    held = engine::MakeRef(now);
    return true;
}

void InteractiveObject::SendWeaponPanel(std::string_view call, PlayerObject& target, bool active) {
    if (!isServer()) {
        if (!isClient()) RaiseWeaponPanel(&target.gameObject(), active);
        return;
    }
    auto* logic = GameManager::GetManager<LogicManager>();
    // A player for whom no connection is found is sent nothing.
    if (auto conn = ConnectionById(logic ? logic->GetPlayerConnection(&target) : kNoConnection))
        SendTarget(conn, call, &target.gameObject(), active);
}

void InteractiveObject::RaiseWeaponPanel(engine::GameObject* playerGO, bool active) {
    // A missing object or component still raises the event, with a null player.
    PlayerObject* p = playerGO ? playerGO->GetComponent<PlayerObject>() : nullptr;
    if (active) {
        PanelWeaponOpenEvent e(p);
        EventDispatcher::Instance().Raise(e);
    } else {
        PanelWeaponCloseEvent e(p);
        EventDispatcher::Instance().Raise(e);
    }
}

void InteractiveObject::ShowTipPanel(bool isHighlight, engine::GameObject* playerGO) {
    auto* ui = GameManager::GetManager<IUIManager>();
    if (!ui) return;
    const std::string key(GlobalConstant::KeyPanelTip);
    if (!isHighlight) {
        // Closes with the same key and owner pointer that OpenUIPanel was given below.
        ui->CloseUIPanel(key, this);
        return;
    }
    IPlayerObject* player = playerGO ? playerGO->GetComponent<PlayerObject>() : nullptr;
    ui->OpenUIPanel(key, this, InfoPosition(), UIPanelData(player));
}

void InteractiveObject::SwitchOffAfterEnd() {
    if (!HostSide() || !enabled() || isSwitchingOff_) return;
    // While the flag is up, a disable handler that calls this method again returns at the check
    // above.
    isSwitchingOff_ = true;
    SetEnabled(false);
    isSwitchingOff_ = false;
}

}  // namespace game
