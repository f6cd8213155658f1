#pragma once
// Turns an enemy against its own side for the effect time: the creature, its
// emitters and its damage objects become neutral, it moves to the layer
// "Neutral" and looks for targets among the enemies. Afterwards everything is
// restored, and until the cool-down has run out it cannot be enchanted again
// (a merge does nothing). Bosses, leaders and creatures that cannot be hurt
// refuse it.

#include "creatures/Buff.h"

namespace game {

class BuffEnchant : public Buff {
public:
    BuffEnchant(float effectTime, float coolDown);

    Faction originalFaction = Faction::Neutral;
    bool hadHeal = false;
    float effectDuration;
    int preLayer = 0;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
    void Update(float time) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;

private:
    void Restore();
};

}  // namespace game
