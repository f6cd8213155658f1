#pragma once
// A pet lying as loot: it idles until picked up, then becomes the picker's
// pet and follows them (it is not used up).

#include "weapons/ItemObject.h"

namespace game {

class PetItem : public Item {
public:
    // The key the pet's follow behaviour is held by while it lies as loot.
    static constexpr const char* kNotHaveMaster = "NotHaveMaster";

    // Takes the place of Item's creation step: the pet is held, and has no
    // loot sound of its own.
    void Awake() override;
    void OnLoot(IWeaponHolder& host) override;
};

}  // namespace game
