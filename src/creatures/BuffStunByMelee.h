#pragma once
// The short stun of a melee hit: the creature stands still with its skeleton
// frozen for the effect time, then cannot be stunned by a swing again until
// the cool-down has also run out (a new stun during it only restarts it).

#include <string>

#include "creatures/Buff.h"

namespace game {

class BuffStunByMelee : public Buff {
public:
    BuffStunByMelee(float effectTime, float coolDown);

    float effectDuration = 0;
    bool hadHeal = false;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Update(float time) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;

    // The stun key on the creature: the class name followed by the ID.
    std::string Key() const;

private:
    void Release();
};

}  // namespace game
