#pragma once
// The tie of a summoned minion to its summoner: the minion dies with its
// summoner (not as a kill), and tells the summoner once when it leaves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace game {

class CreatureObject;

// A creature that summons minions (summoning enemies and bosses).
class ISummonControl {
public:
    virtual ~ISummonControl() = default;
    // Whether the summoner already has as many minions as it may.
    virtual bool IsSummonMAX() = 0;
    virtual void SummonMinion() = 0;
    // A minion of this summoner has left the world (died or was removed).
    virtual void OnMinionDead() = 0;
};

class SummonMinion : public engine::Component {
public:
    // The minion's creature (found among the object's children), the
    // summoner as a creature, and as a summoner.
    engine::Ref<CreatureObject> creature;
    engine::Ref<CreatureObject> master;
    engine::Ref<ISummonControl> summonControl;

    // Host, by the summoner right after spawning the minion: ties the
    // minion to `host` and marks its creature as a minion.
    void SetMaster(ISummonControl* host);
    // The summoner died: the minion dies too, not killed.
    void FollowDead();

    // Hooks: OnDisable (the minion died and went back to its pool, or was
    // removed) tells the summoner and removes this component, so a reused
    // object carries no stale tie; OnDestroy lets go of the summoner and
    // clears the minion mark.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unfollow();
    engine::ConnectionId followLink_ = 0;
};

}  // namespace game
