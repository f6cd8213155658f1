#pragma once
// The interface of the core managers that the manager host (GameManager)
// owns and drives. Each manager's own file registers its class under its name,
// so the host builds the set without knowing the later subsystems' folders.

#include <memory>

#include "engine/core/ClassRegistry.h"

namespace game {

class IManager {
public:
    virtual ~IManager() = default;
    // Once, right after the whole manager set exists (every other manager can
    // be fetched, though it may not be initialised yet): subscribe to events,
    // create owned objects.
    virtual void Init() = 0;
    // Once, when the manager host's object is destroyed: undo Init.
    virtual void Release() = 0;
    // Every frame, from the host's Update, in manager order.
    virtual void Update() = 0;
};

// Managers constructible by name; every core manager registers itself here.
using ManagerClasses = engine::ClassRegistry<IManager>;

}  // namespace game
