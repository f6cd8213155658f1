#pragma once
// A broken piece thrown out of a prop: its collider is off while it flies,
// so it passes what it would otherwise push, and on again once it lies still.

#include "loot/DropObject.h"

namespace game {

class BlowFragment : public DropObject {
public:
    void SetDirection(engine::Vector3 direction) override;
    void End() override;
    using DropObject::SetDirection;

private:
    void EnableColliders(bool on);
};

}  // namespace game
