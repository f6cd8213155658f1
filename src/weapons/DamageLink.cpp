#include "weapons/DamageLink.h"

#include "engine/core/GameObject.h"

// The damage objects are not in this build yet: the weapons take their
// objects from the pool and place them, and nothing is handed over.
namespace game {

DamageObject* DamageObjectOf(engine::GameObject&) { return nullptr; }

bool InitDamageObject(engine::GameObject&, int, Faction, float, float, float, float) { return false; }

bool SetupBullet(engine::GameObject&, float, float, bool) { return false; }

void DeliverContact(DamageObject&, engine::Collider2D&) {}

}  // namespace game
