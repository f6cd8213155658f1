#pragma once
// The one place where the weapons touch the damage objects: what a weapon
// hands a new damage object, and the contacts it delivers to it.

#include <vector>

#include "frame/ports/CombatRecords.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class DamageObject;

// The damage object on the object; null when it carries none.
DamageObject* DamageObjectOf(engine::GameObject& obj);
// DamageObject.Init without hit effects; false when the object carries none.
bool InitDamageObject(engine::GameObject& obj, int ownerID, Faction faction, float damage, float force,
                      float critRate, float critMultiple);
// Bullet.Setup when the object is a bullet; false otherwise.
bool SetupBullet(engine::GameObject& obj, float speed, float range, bool isPenetration);
// Hands a collider to the damage object's trigger-enter handler.
void DeliverContact(DamageObject& dmg, engine::Collider2D& collider);

}  // namespace game
