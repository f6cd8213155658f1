#pragma once
// A trigger area that slows the creatures of other factions standing in it
// (an area of faction Neutral slows every creature). The slow is renewed on
// every physics step, so it lasts while a creature stays and ends 0.1 s after
// it leaves; whom a slow cannot touch (bosses, leaders, slow immunity) is the
// slow buff's own rule.

#include "engine/core/Component.h"
#include "frame/ports/CombatRecords.h"

namespace game {

class ChangeCreatureSpeed : public engine::Component {
public:
    // Set on the template.
    Faction faction = Faction::Neutral;

    // Host, every physics step while a collider stays inside the area.
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace game
