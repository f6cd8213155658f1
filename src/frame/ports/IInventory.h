#pragma once
// The run's store of spare weapon-buff cards as the run state machine owns it.
// The store (Inventory, in the player folder) registers its class here:
// made empty with no node, or read from its saved node.

#include <memory>

#include "engine/core/ClassRegistry.h"
#include "frame/data/Json.h"
#include "frame/ports/IWeaponBuffCard.h"

namespace game {

class IInventory {
public:
    // The store's fixed number of card slots.
    static constexpr int kSlots = 32;

    virtual ~IInventory() = default;
    // Subscribes the store to the run's preparation (which empties it).
    virtual void Init() = 0;
    virtual void Release() = 0;
    // Empties every slot.
    virtual void Reset() = 0;
    // The saved node: one entry per slot.
    virtual Json Serialize() const = 0;

    // A card of level 2 or less joins a stored equal card of level 2 or less
    // (raising it a level; a card above level 1 is lowered and put in again);
    // otherwise it goes into slot `index` when that slot exists and is
    // empty, else into the first empty slot (a full store takes nothing).
    virtual void PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int index) = 0;
    // Empties the first slot that holds exactly this card.
    virtual void TakeOutBuff(const IWeaponBuffCard* card) = 0;
    // The card in a slot; nothing for an empty slot or one outside the store.
    virtual std::shared_ptr<IWeaponBuffCard> GetBuff(int index) const = 0;
};

using InventoryClasses = engine::ClassRegistry<IInventory, const Json*>;

}  // namespace game
