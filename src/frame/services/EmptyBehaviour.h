#pragma once
// A component with no behaviour of its own: a carrier for routines and a
// marker where an object only needs to exist.

#include "engine/core/Component.h"

namespace game {

class EmptyBehaviour : public engine::Component {};

}  // namespace game
