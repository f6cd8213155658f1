/*
 * Forwards calls to the damage components, so that weapon code can work from a plain game object
 * without including their headers. A missing component is answered with null or false and changes
 * nothing, which lets callers try an object without knowing what it carries.
 */
#include "weapons/DamageLink.h"

#include "damage/Bullet.h"
#include "damage/DamageObject.h"
#include "engine/core/GameObject.h"

namespace game {

DamageObject* DamageObjectOf(engine::GameObject& obj) { return obj.GetComponent<DamageObject>(); }

bool InitDamageObject(engine::GameObject& obj, int ownerID, Faction faction, float damage, float force,
                      float critRate, float critMultiple) {
    DamageObject* dmg = DamageObjectOf(obj);
    if (!dmg) return false;
    dmg->Init(ownerID, faction, damage, force, critRate, critMultiple);
    return true;
}

bool SetupBullet(engine::GameObject& obj, float speed, float range, bool isPenetration) {
    auto* bullet = obj.GetComponent<Bullet>();
    if (!bullet) return false;
    bullet->Setup(speed, range, isPenetration);
    return true;
}

void DeliverContact(DamageObject& dmg, engine::Collider2D& collider) { dmg.OnTriggerEnter2D(collider); }

}  // namespace game
