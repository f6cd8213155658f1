/*
 * Finds an item's loot and sale components, plays its pick-up sound and builds its info term.
 */
#include "weapons/ItemObject.h"

#include "engine/core/GameObject.h"
#include "frame/services/SoundComponents.h"

namespace game {

void ItemObject::OnLoot(IWeaponHolder&) {}

engine::Component* ItemObject::LootComponent() const {
    // The interface does not derive from Component, so dynamic_cast crosses over to the object's
    // component side; a null lookup stays null.
    return dynamic_cast<engine::Component*>(gameObject().GetComponent<ILootObject>());
}

engine::Component* ItemObject::SaleComponent() const {
    return dynamic_cast<engine::Component*>(gameObject().GetComponent<ISaleObject>());
}

void Item::Awake() { lootSound = engine::MakeRef(GetComponent<SoundMod>()); }

void Item::OnLoot(IWeaponHolder&) {
    if (lootSound) lootSound->Play();
}

std::string Item::InfoTermText() const {
    if (infoTerm.empty()) return {};
    return prefixTerm.empty() ? infoTerm : prefixTerm + "#" + infoTerm;
}

}  // namespace game
