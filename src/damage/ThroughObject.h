#pragma once
// A marker for objects that bullets fly through: a bullet whose hit collider's
// object carries it neither ends nor uses up its penetration there (what the
// collider's parents hold is still hit).

#include "engine/core/Component.h"

namespace game {

class ThroughObject : public engine::Component {};

}  // namespace game
