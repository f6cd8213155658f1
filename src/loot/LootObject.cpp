/*
 * Lets players pick floor loot up, or sell a floor weapon by holding the button, and shows
 * highlight and sale on the peers. Presses arrive in OnInteractionStart and releases in
 * OnInteraction; for a weapon the press may start the Selling routine, and the release reads
 * SellProgress to tell a pickup from a cancelled sale. What peers see goes through Everyone, which
 * sends a remote call from a server, runs the body directly without a session and does nothing on
 * a plain client. OnLoot has to be raised before EndInteraction, which drops its listeners on the
 * host.
 */
#include "loot/LootObject.h"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/TextRead.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/SFXManager.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

const bool registered = [] {
    // These strings must match the ones given to Everyone and SendWeaponPanel, so a renamed call
    // has to change in both places.
    engine::RegisterClientRpc("RpcUpdateHighlight", &LootObject::RpcUpdateHighlightBody);
    engine::RegisterClientRpc("RpcSelling", &LootObject::RpcSellingBody);
    engine::RegisterClientRpc("RpcStopSell", &LootObject::RpcStopSellBody);
    engine::RegisterClientRpc("RpcSell", &LootObject::RpcSellBody);
    engine::RegisterTargetRpc("TargetWeaponPanelOpen", &LootObject::TargetWeaponPanelOpenBody);
    return true;
}();

const auto fields = engine::ComponentFields<LootObject>("LootObject").Inherits<InteractiveObject>();

IUIManager* Panels() { return GameManager::GetManager<IUIManager>(); }

// Slow at first, then faster: 0 gives 0, 0.5 gives about 0.29 and 1 gives 1.
float EaseInSine(float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); }

}  // namespace

ItemObject* LootObject::Item() const {
    // Looked up on first use and kept; while none is found, each call searches again.
    if (!item_) item_ = engine::MakeRef(GetComponent<ItemObject>());
    return item_.get();
}

bool LootObject::IsWeapon() const { return dynamic_cast<Weapon*>(Item()) != nullptr; }

engine::Vector3 LootObject::InfoPosition() const { return InteractiveObject::InfoPosition() + engine::Vector3{0, 0.4f, 0}; }

// --- highlighting (host) ------------------------------------------------------------------------

void LootObject::OnHighlighted(IPlayerObject& target) {
    InteractiveObject::OnHighlighted(target);
    if (auto* p = dynamic_cast<PlayerObject*>(&target); p && IsWeapon()) WeaponPanelOpen(*p, true);
}

void LootObject::OnCancelHighlight(IPlayerObject& target) {
    InteractiveObject::OnCancelHighlight(target);
    if (auto* p = dynamic_cast<PlayerObject*>(&target); p && IsWeapon()) WeaponPanelOpen(*p, false);
}

void LootObject::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    PlayerObject* nearest = CurrentInteractor();
    Everyone("RpcUpdateHighlight", &LootObject::RpcUpdateHighlightBody, !interactors.empty(),
             nearest ? &nearest->gameObject() : static_cast<engine::GameObject*>(nullptr));
}

void LootObject::Update() {
    InteractiveObject::Update();
    // The weapon card pairs the floor weapon with the one in hand, so it has to be redrawn when
    // the nearest player's weapon changes. Other loot has no such card and skips the check.
    if (IsWeapon() && NearestWeaponChanged(weapon)) UpdateHighlight();
}

void LootObject::WeaponPanelOpen(PlayerObject& target, bool active) {
    SendWeaponPanel("TargetWeaponPanelOpen", target, active);
}

void LootObject::TargetWeaponPanelOpenBody(engine::GameObject* player, bool active) {
    RaiseWeaponPanel(player, active);
}

void LootObject::RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO) {
    IUIManager* ui = Panels();
    PlayerObject* player = playerGO ? playerGO->GetComponent<PlayerObject>() : nullptr;
    const std::string weaponInfo(GlobalConstant::KeyPanelWeaponInfo), message(GlobalConstant::KeyPanelMessage),
        tip(GlobalConstant::KeyPanelTip);
    if (IsWeapon()) {
        if (!isHighlight) {
            if (ui) ui->CloseUIPanel(weaponInfo, this);
            return;
        }
        // The second half of the pair is null when the host named no player.
        const WeaponPair pair{dynamic_cast<Weapon*>(Item()), player ? player->CurrentWeapon() : nullptr};
        if (ui) ui->OpenUIPanel(weaponInfo, this, InfoPosition(), pair);
        if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(GlobalConstant::KeySoundHighlight);
        return;
    }
    if (!isHighlight) {
        if (ui) {
            // Nothing records which of the two was opened, so both are closed.
            ui->CloseUIPanel(message, this);
            ui->CloseUIPanel(tip, this);
        }
        return;
    }
    auto* item = dynamic_cast<game::Item*>(Item());
    if (!ui) return;
    if (item) {
        // The item's own text comes first, then its localised term; an item with neither falls
        // through to the tip. The text object is a local, so the panel must finish reading it
        // before OpenUIPanel returns.
        if (std::optional<std::string> info = item->Info(); info && !info->empty()) {
            const TextRead text(*info);
            ui->OpenUIPanel(message, this, InfoPosition(), &text);
            return;
        }
        if (!item->infoTerm.empty()) {
            const TextReadLocalised text(item->InfoTermText());
            ui->OpenUIPanel(message, this, InfoPosition(), &text);
            return;
        }
    }
    // The player the host named: guests keep no list of who highlights.
    ui->OpenUIPanel(tip, this, InfoPosition(), static_cast<IPlayerObject*>(player));
}

// --- press and release (host) ---------------------------------------------------------------------

void LootObject::OnInteractionStart(IPlayerObject& target) {
    if (!Open()) return;
    InteractiveObject::OnInteractionStart(target);
    auto* player = dynamic_cast<PlayerObject*>(&target);
    if (!player) return;
    if (!IsWeapon()) {
        // Listeners are told before the component goes off, because OnDisable leads to
        // EndInteraction, which disconnects them.
        OnLoot.Raise();
        player->GetLoot(&gameObject());
        SetEnabled(false);
        return;
    }
    // A second press must not restart a running sale. Otherwise the leftovers of an earlier one
    // are cleared, and with fewer than two weapons no routine starts, so the release is a plain
    // pickup.
    if (sellingCoroutine.IsRunning()) return;
    StopSell();
    if (player->weaponList.size() >= 2) sellingCoroutine = StartRoutine(Selling(engine::MakeRef(player)));
}

void LootObject::OnInteraction(IPlayerObject& target) {
    if (!Open()) return;
    InteractiveObject::OnInteraction(target);
    auto* player = dynamic_cast<PlayerObject*>(&target);
    if (!player || !IsWeapon()) return;
    // Progress is first sent after kMinShowTime, so 0 means a short press. Just past 0.2 s it is
    // about 0.012, from 1 - cos(0.1 * pi / 2), and a release no longer picks up. If GetLoot
    // returns false, the interaction stays open for another try.
    if (SellProgress == 0) {
        if (player->GetLoot(&gameObject())) {
            OnLoot.Raise();
            EndInteraction();
        }
        return;
    }
    // Another player's release leaves the sale running.
    if (sellingPlayer.get() == player) StopSell();
}

// --- the sale -------------------------------------------------------------------------------------

engine::Routine LootObject::Selling(engine::Ref<PlayerObject> target) {
    // Goes round once a frame until the sale completes, the player is gone or no longer targets
    // the weapon, or the component is off. The button is not tested here: its release ends the
    // sale through StopSell.
    sellingPlayer = target;
    float elapsed = 0;
    for (;;) {
        // The progress timer runs from 0 to 2 over 2 s, easing in.
        const float timer = kSellDuration * EaseInSine(std::min(1.0f, elapsed / kSellDuration));
        // At 1 s the timer is 2 * 0.293 = 0.586, so the progress is 0.293. From 2 s on the clamp
        // holds it at 2, which completes the sale.
        if (timer >= kSellDuration) {
            if (PlayerObject* p = target.get()) Sell(*p);
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        if (elapsed > kMinShowTime) Everyone("RpcSelling", &LootObject::RpcSellingBody, timer / kSellDuration);
        PlayerObject* p = target.get();
        const bool stillTargeting =
            p && std::any_of(interactors.begin(), interactors.end(), [p](const auto& r) { return r.get() == p; });
        // Tested after the progress was sent, so that StopSell's reset follows it and the weapon
        // does not stay enlarged.
        if (!enabled() || !stillTargeting) {
            StopSell();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void LootObject::StopSell() {
    // Also serves as a plain reset when no sale is running.
    Everyone("RpcStopSell", &LootObject::RpcStopSellBody);
    sellingCoroutine.Stop();
    sellingCoroutine = {};
    sellingPlayer = {};
}

void LootObject::Sell(PlayerObject&) {
    // The routine returns by itself after this call, so its handle needs no Stop here.
    if (auto* w = dynamic_cast<Weapon*>(Item())) w->Sell();
    Everyone("RpcSell", &LootObject::RpcSellBody);
    sellingPlayer = {};
}

void LootObject::RpcSellingBody(float progress) {
    SellProgress = progress;
    // At 0.5 the scale is 1.25 give or take 0.1, with a tilt of up to 5 degrees either way. Both
    // are drawn anew at each call, which makes the weapon shake as it grows.
    if (progress <= 0) return;
    engine::Random& r = world().random();
    const float s = 1 + progress * 0.5f + r.Range(-0.1f, 0.1f);
    transform().SetLocalScale({s, s, s});
    transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, r.Range(-5.0f, 5.0f)));
}

void LootObject::RpcStopSellBody() {
    // Zero makes the next release count as a pickup again.
    SellProgress = 0;
    transform().SetLocalScale({1, 1, 1});
    transform().SetLocalRotation(engine::Quaternion::identity());
}

void LootObject::RpcSellBody() {
    PoolManager* pool = PoolManager::SharedInstance();
    if (engine::GameObject* fx = pool ? pool->GetEntity(GlobalConstant::KeyFXSoldWeapon) : nullptr)
        fx->transform().SetPosition(transform().position());
}

// --- life -------------------------------------------------------------------------------------------

void LootObject::OnEnable() {
    InteractiveObject::OnEnable();
    ResetInteraction();
}

// An interaction that has already ended is not ended a second time when the component goes off
// afterwards.
void LootObject::OnDisable() {
    // The component itself switched off, not just its object.
    if (!enabled() && !isEndInteraction) EndInteraction();
}

void LootObject::EndInteraction() {
    InteractiveObject::EndInteraction();
    // Other peers run just the base part. Since the host drops the listeners here, they must
    // connect again for a later interaction.
    if (!HostSide()) return;
    SwitchOffAfterEnd();
    OnLoot.DisconnectAll();
}

}  // namespace game
