#pragma once
// Stuns: the creature stands still with its skeleton frozen for the effect
// time, then cannot be stunned by the same kind again until the cool-down has
// also run out (a stun offered during it only restarts the window). Bosses,
// leaders and creatures that cannot be hurt refuse them.

#include <string>

#include "creatures/Buff.h"

namespace game {

// The steps every stun kind shares; a kind names its stun key's prefix.
class TimedStunBuff : public Buff {
public:
    float effectDuration = 0;
    bool hadHeal = false;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Update(float time) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;

    // The stun key on the creature: the prefix followed by the ID.
    std::string Key() const;

protected:
    TimedStunBuff(std::string keyPrefix, float effectTime, float coolDown);

private:
    void Release();
    std::string keyPrefix_;
};

// The stun of cards, skills and relics, with stars over the head.
class BuffStun : public TimedStunBuff {
public:
    BuffStun(float effectTime, float coolDown);
};

}  // namespace game
