#pragma once
// The base of every boss: a creature that is also a room task, so its arena
// stays locked from the start of the fight until it is dead. The level flow
// pauses it while the players walk in and starts it after the camera focus
// (IBossObject); the start shows the bar on every peer, gives every player
// the no-hit marker and prepares a hidden reward chest; the kill plays the
// death camera, unlocks the room, shows the chest (with the mascot when
// nobody was hit) and raises the loot level. Its room's stored state keeps
// it dead ("IsAlive").
//
// Game rules run on the host; the bar and the death camera reach every peer
// through RpcActive and RpcFocusBossDead.

#include <optional>
#include <string>

#include "creatures/CreatureObject.h"
#include "creatures/IBossWeakStatus.h"
#include "frame/ports/ITask.h"
#include "level/IBossObject.h"

namespace game {

class DamageObject;
class IStorageItem;

class BossObject : public CreatureObject, public ITask, public IBossObject, public IBossWeakStatus {
public:
    // --- settings (template) -----------------------------------------------------
    // An item template whose item ID the reward chest may hand out; empty for none.
    std::string specialLoot;
    // The body's contact damage: on from Init, off at death; may be empty.
    engine::Ref<DamageObject> bodyDamage;

    // --- state -------------------------------------------------------------------
    // The reward chest made at activation; empty before it, in a boss rush.
    engine::Ref<engine::GameObject> chest;
    bool isWeak = false;

    bool IsBoss() const override { return true; }
    bool IsWeak() const override { return isWeak; }

    // --- life --------------------------------------------------------------------
    // Every peer, at creation: the creature's step, then "IsAlive" registered
    // with the room's stored state (restored at once when the room is being
    // rebuilt), no knock-back, tag "BOSS"; a boss stored dead is destroyed here.
    void Awake() override;
    // Host: the creature's Init, weak off, body damage on (off again at death).
    // Bosses extend it with their hard-mode scaling.
    void Init(std::optional<int> id = std::nullopt) override;
    // Host, while the players are guided in: the tree stays off.
    void Pause() override;
    // Host, after the camera focus: registers the room task, starts the tree,
    // shows the bar everywhere, hands out the no-hit buff, prepares the chest.
    void Active() override;
    // Host, from Dead: the death camera, then the rewards once the death
    // sequence has finished. Nothing for a boss that is not a registered task.
    void OnFinishTask() override;
    // Set / clear the weak status; bosses extend them to change their look.
    void EnterWeakStatus() override;
    virtual void ExitWeakStatus();
    // The creature's death, then the end of the fight.
    void Dead(bool isKilled) override;
    // Every peer: the creature's step, then the room task is given up, so a
    // boss that leaves the scene never keeps its room locked.
    void OnDestroy() override;
    // Bosses show no shield-hit effect and play no shield-hit sound.
    void HitShieldFX() override;
    // The creature's attached effect, drawn at double size.
    engine::GameObject* AddFXFunction(const std::string& key) override;
    // Slows and hastes leave a boss alone: nothing changes, 0 is undone later.
    float ChangeMoveSpeed(float percent) override;

    // --- remote-call bodies (every peer) ----------------------------------------------
    // The boss bar "UI/UIBossHp_mobile", bound to this boss.
    void RpcActiveBody();
    // The boss-death camera sequence at this boss.
    void RpcFocusBossDeadBody();

protected:
    // Host, once the death sequence has finished: unlock, area-clear, bonus,
    // chest, loot level. Nothing when the task was already given up.
    void AfterKill();
    // The cores the reward chest holds for the current level's category.
    int DrawChestCores() const;

private:
    IStorageItem* storage_ = nullptr;
};

}  // namespace game
