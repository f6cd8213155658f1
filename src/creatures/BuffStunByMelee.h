#pragma once
// The short stun of a melee hit: the stun steps without an effect, under its
// own key, so a swing's stun and a card's stun are held apart.

#include "creatures/BuffStun.h"

namespace game {

class BuffStunByMelee : public TimedStunBuff {
public:
    BuffStunByMelee(float effectTime, float coolDown);
};

}  // namespace game
