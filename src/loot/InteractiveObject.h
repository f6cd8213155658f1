#pragma once
// The networked base of every object a player uses by walking up to it and
// pressing the interaction button: floor loot, chests, shop goods, sellers,
// ghosts and robots. It keeps the players that target it (nearest first),
// shows a glow outline on every peer while one does, gives the object a
// trigger area on the "Trigger" layer for the players' scan, blocks use
// under keys, and can end interaction for good. Highlighting runs on the
// host; guests see the outline and what subclasses send.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/MultiBool.h"
#include "frame/ports/IInteraction.h"
#include "frame/ports/IInteractiveObject.h"

namespace engine {
class CircleCollider2D;
class GlowOutline;
}  // namespace engine

namespace game {

class PlayerObject;
class Weapon;

class InteractiveObject : public engine::NetworkBehaviour, public IInteraction, public IInteractiveObject {
public:
    InteractiveObject() = default;
    ~InteractiveObject() override;

    engine::Signal<> OnFocus;        // each highlight refresh while someone targets it
    engine::Signal<> OnCancelFocus;  // each highlight refresh while nobody does
    engine::Signal<PlayerObject*> OnPlayerHighlight;
    engine::Signal<PlayerObject*> OnPlayerCancelHighlight;
    engine::Vector3 infoPosOffset;
    engine::Ref<engine::GlowOutline> outline;
    bool isEndInteraction = false;
    engine::Ref<engine::CircleCollider2D> interactionArea;
    std::vector<engine::Ref<PlayerObject>> interactors;  // nearest first (host)
    MultiBool canNotInteractive;
    bool isInit = false;

    // Where the object's world-space panels open: above its first renderer.
    virtual engine::Vector3 InfoPosition() const;
    bool IsEndInteraction() const { return isEndInteraction; }
    PlayerObject* CurrentInteractor() const;
    void SetNotInteractive(const std::string& key, bool value) override;

    // Every peer, once the host says so: the outline found or added, then
    // the trigger area unless interaction has ended.
    virtual void Init();
    // Host: refreshes the focus events and the outline.
    virtual void UpdateHighlight();
    void UpdateOutline();
    void RpcUpdateOutline(bool active);
    // Back on the "Trigger" layer with a trigger area; usable again.
    void ResetInteraction();
    // Host: nobody targets it, no outline, no trigger area, never usable again.
    virtual void EndInteraction();

    // --- IInteraction ----------------------------------------------------------------
    bool CanInteractive(IPlayerObject& target) override;
    void OnHighlighted(IPlayerObject& target) override;
    void OnCancelHighlight(IPlayerObject& target) override;
    void OnInteractionStart(IPlayerObject&) override {}
    void OnInteraction(IPlayerObject&) override {}

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void RpcInitBody() { Init(); }
    void RpcUpdateOutlineFunctionBody(bool active);

protected:
    // The host's rules run here (or a world without a session).
    bool HostSide() const { return isServer() || !isClient(); }

    // --- for goods a player may take or buy (floor loot, shop goods) ----------------
    // Host: whether the nearest highlighter's weapon in hand differs from the
    // one last compared with; `held` then remembers the new one.
    bool NearestWeaponChanged(engine::Ref<Weapon>& held) const;
    // Host: the player's own peer hears `call` (a targeted call of the
    // subclass whose body is `RaiseWeaponPanel`); run here without a session.
    void SendWeaponPanel(std::string_view call, PlayerObject& target, bool active);
    // The player's peer: its HUD opens or closes its own weapon card.
    static void RaiseWeaponPanel(engine::GameObject* playerGO, bool active);
    // Every peer: the use hint ("PanelTip") over the object for the player
    // of playerGO while highlighted; hidden otherwise.
    void ShowTipPanel(bool isHighlight, engine::GameObject* playerGO);
    // Host, once interaction has ended: the component itself switches off
    // (the disable step that follows does not end it twice).
    void SwitchOffAfterEnd();

private:
    engine::Routine InitWhenReady();
    bool isSwitchingOff_ = false;
};

}  // namespace game
