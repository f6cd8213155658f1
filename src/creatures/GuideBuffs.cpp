/*
 * Each buff acts from a hook on its holder: BeforeKilled undoes a death and moves the holder to
 * the revive point, and OnAddWeapon raises one flag in a vector shared with whoever made the buff.
 */
#include "creatures/GuideBuffs.h"

#include <string>

#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IPlayerObject.h"

namespace game {

GuideBuffAutoRevive::GuideBuffAutoRevive(engine::Ref<engine::GameObject> revivePos) : revivePos(std::move(revivePos)) {
    Priority = 1;
}

void GuideBuffAutoRevive::BeforeKilled() {
    CreatureObject* holder = target.get();
    if (!holder) return;
    if (auto* player = dynamic_cast<IPlayerObject*>(holder))
        player->Revive();
    else
        holder->isAlive = true;  // not a player: at least it does not die
    // Follows the revival in both branches, so the health goes to a holder already set alive.
    holder->HealHp(kHeal);
    holder->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXHeal));
    engine::GameObject* point = revivePos.get();
    // Without a point the holder stays where it fell, already revived and healed.
    if (!point) return;
    const engine::Vector3 at = point->transform().position();
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSetPosition(&holder->gameObject(), at);
    else
        holder->transform().SetPosition(at);
}

GuideBuffPickupWeapon::GuideBuffPickupWeapon(std::shared_ptr<std::vector<bool>> bools, int index)
    : bools(std::move(bools)), index(index) {}

void GuideBuffPickupWeapon::OnAddWeapon(Weapon&) {
    // With three flags, indexes 0 to 2 are accepted; setting one again changes nothing.
    if (bools && index >= 0 && size_t(index) < bools->size()) (*bools)[size_t(index)] = true;
}

}  // namespace game
