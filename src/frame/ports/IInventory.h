#pragma once
// The run's store of spare weapon-buff cards as the run state machine owns it.
// The store (Inventory, in the player folder) registers its class here:
// made empty with no node, or read from its saved node.

#include <memory>

#include "engine/core/ClassRegistry.h"
#include "frame/data/Json.h"

namespace game {

class IInventory {
public:
    virtual ~IInventory() = default;
    // Subscribes the store to the run's preparation (which empties it).
    virtual void Init() = 0;
    virtual void Release() = 0;
    // Empties every slot.
    virtual void Reset() = 0;
    // The saved node: one entry per slot.
    virtual Json Serialize() const = 0;
};

using InventoryClasses = engine::ClassRegistry<IInventory, const Json*>;

}  // namespace game
