#pragma once
// A prop that a charging creature smashes on its way (breakable crates and
// pots): the charge breaks it and goes on instead of stopping against it.

#include "engine/core/Math.h"

namespace game {

class IBreakable {
public:
    virtual ~IBreakable() = default;
    // Host: the prop breaks, pushed along `force`.
    virtual void Break(engine::Vector2 force) = 0;
};

}  // namespace game
