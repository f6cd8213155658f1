#pragma once
// The run's store of spare weapon-buff cards, shared by both players: 32
// slots, emptied when a run is prepared and saved with the run. The host
// decides; a guest repeats the host's operations from the same card texts,
// so its copy matches slot for slot.

#include <array>
#include <memory>

#include "engine/core/Signal.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IInventory.h"

namespace game {

class BuffAddWeaponBuff;

class Inventory : public IInventory {
public:
    std::array<std::shared_ptr<IWeaponBuffCard>, kSlots> buffs;

    // After every change.
    engine::Signal<> OnBuffChange;
    // A stored card gained a level by a merge; the card is at its new level.
    engine::Signal<IWeaponBuffCard*, int> OnWeaponBuffLevelUp;

    void Init() override;
    void Release() override;
    void Reset() override;
    Json Serialize() const override;
    // A store filled from its saved node: "Null" leaves a slot empty, a text
    // that is no weapon-buff card (or no buff) too; entries past 32 are ignored.
    static std::unique_ptr<Inventory> Deserialize(const Json& node);

    void PutInBuff(std::shared_ptr<IWeaponBuffCard> card, int index) override;
    void TakeOutBuff(const IWeaponBuffCard* card) override;
    std::shared_ptr<IWeaponBuffCard> GetBuff(int index) const override;
    // The slot holds the card, and the card names the slot.
    void SetBuff(int index, std::shared_ptr<IWeaponBuffCard> card);

private:
    void OnGamePrepair(GamePrepairEvent&) { Reset(); }
    EventDispatcher::Subscription onPrepair_;
};

}  // namespace game
