#include "loot/PetItem.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "player/PlayerObject.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<PetItem>("PetItem").Inherits<Item>();

engine::bt::BehaviorTree* TreeOf(engine::GameObject& go) {
    return go.GetComponentInChildren<engine::bt::BehaviorTree>(true);
}
}  // namespace

// The pets' own follow component is not built yet: until it is, the pet's
// behaviour tree itself is what is held while the pet lies as loot.
void PetItem::Awake() {
    if (auto* tree = TreeOf(gameObject())) tree->SetEnabled(false);
}

void PetItem::OnLoot(IWeaponHolder& host) {
    Item::OnLoot(host);
    if (auto* p = dynamic_cast<PlayerObject*>(&host)) p->AddPet(&gameObject());
    if (auto* tree = TreeOf(gameObject())) tree->SetEnabled(true);
}

}  // namespace game
