#pragma once
// The drop motion (DropObject, in the loot folder) as the frame's pieces use
// it: a pooled piece that carries one is thrown out along a direction.

#include "engine/core/Math.h"

namespace game {

class IDropObject {
public:
    virtual ~IDropObject() = default;
    // Launches the drop from where the object stands now; the direction's
    // length scales how far it slides.
    virtual void SetDirection(engine::Vector3 direction) = 0;
};

}  // namespace game
