#pragma once
// Damage over time: a hit every `tickDuration` seconds for `tick` ticks,
// through the holder's normal damage entry (so its buffs, immunity and
// shield see each tick). Players always take 1 a tick. A held one restarts
// its count when another is offered, and it leaves when its holder is about
// to die.

#include <cstdint>
#include <memory>

#include "creatures/Buff.h"

namespace game {

class BuffDOT : public Buff {
public:
    // At least one tick: `Make` refuses fewer (the poison merge divides by it).
    BuffDOT(float tickDamage, int32_t tick);
    static std::unique_ptr<BuffDOT> Make(float tickDamage, int32_t tick);

    DamageAttribute attribute = DamageAttribute::Normal;
    float tickDamage = 0;
    int32_t tick = 1;
    int32_t tickCounter = 0;
    float tickDuration = 2.5f;
    float tickTimer = 0;

    void Merge(Buff& sameBuff) override;
    void Update(float time) override;
    bool IsBuffValid(CreatureObject& creature) override;
    void BeforeKilled() override;
    // One hit on the holder.
    virtual void OnTick();
};

// Fire, every 2 s; the tick damage is fixed at the cast from the holder's
// maximum health (a boss 1/60, a leader 1/25, others a quarter).
class BuffDOTBurn : public BuffDOT {
public:
    explicit BuffDOTBurn(int32_t tick);
    static std::unique_ptr<BuffDOTBurn> Make(int32_t tick);

    bool OnCast(CreatureObject& creature) override;
};

// Poison, every 3 s; refused by a holder of BuffImmunePoison. A merge adds
// the whole held poison to the offered one, spread over the offered ticks.
class BuffDOTPoison : public BuffDOT {
public:
    BuffDOTPoison(float tickDamage, int32_t tick);
    static std::unique_ptr<BuffDOTPoison> Make(float tickDamage, int32_t tick);

    bool IsBuffValid(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
};

}  // namespace game
