#pragma once
// The two buffs of a boss fight. BuffBossWithoutBeHurt marks a player who
// has not been hit since the boss woke: it leaves at the holder's first
// damage call, even one that immunity or a buff turns into nothing.
// BuffBossWeak puts a boss into its weak status each time it is offered and
// never stays in the holder's list.

#include "creatures/Buff.h"
#include "engine/core/Signal.h"
#include "frame/ports/CombatRecords.h"

namespace game {

class IBossWeakStatus;

class BuffBossWithoutBeHurt : public Buff {
public:
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    // Subscribed to the holder's OnBeDamage while held: the buff goes.
    void Remove(DamageInfo info);

private:
    engine::ConnectionId link_ = 0;
};

class BuffBossWeak : public Buff {
public:
    BuffBossWeak();
    // The boss's weak status starts again; always false, so nothing is held.
    bool OnCast(CreatureObject& creature) override;

    // The boss the last offer reached; empty before one did.
    IBossWeakStatus* boss = nullptr;
};

}  // namespace game
