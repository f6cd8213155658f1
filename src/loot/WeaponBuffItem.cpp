/*
 * Carries one weapon-buff card from a table row to a player. Setup builds the card and sends the
 * peers only its class text and description; the card object stays where Setup ran. OnLoot first
 * asks whether the player can take the card, then runs the consumable's own pick-up and hands the
 * card over, listening for merges just during that step. A merge goes through LevelUp to a panel
 * placed over the player.
 */
#include "loot/WeaponBuffItem.h"

#include <fmt/format.h>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Look.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IPackBuffShow.h"
#include "frame/ports/IWeaponBuffCard.h"
#include "creatures/BuffWeapon.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcSetup", &WeaponBuffItem::RpcSetup);
    engine::RegisterClientRpc("RpcLevelUp", &WeaponBuffItem::RpcLevelUp);
    return true;
}();

const auto fields = engine::ComponentFields<WeaponBuffItem>("WeaponBuffItem")
    .Inherits<ConsumableItem>()
    .Ref("spriteRenderer", &WeaponBuffItem::spriteRenderer);

}  // namespace

void WeaponBuffItem::Setup(const WeaponBuffDefine& define) {
    className_ = define.ClassName;
    // The key is written into the text of a buff record and parsed like a stored buff: key "Burn"
    // gives "BuffAddWeaponBuff(Burn,1,-1)", where 1 is the level.
    std::unique_ptr<IBuff> made = BuffRecord::Deserialize(Json(fmt::format("BuffAddWeaponBuff({},1,-1)", define.Key)));
    // Ownership moves only once the cast has succeeded. If it fails, made still owns the result
    // and deletes it on return, and weaponBuff keeps what it held.
    if (auto* card = dynamic_cast<IWeaponBuffCard*>(made.get())) {
        made.release();
        weaponBuff.reset(card);
    } else {
        engine::Log::Warning("WeaponBuffItem: no card could be made for \"{}\"", define.Key);
    }
    // The card's description at its level, as the host's terms give it.
    const auto* card = dynamic_cast<const BuffAddWeaponBuff*>(weaponBuff.get());
    const std::string info = card ? card->GetInfo() : std::string();
    if (isServer()) SendRpc("RpcSetup", define.ClassName, info);
    else if (!isClient()) RpcSetup(define.ClassName, info);
}

void WeaponBuffItem::RpcSetup(const std::string& className, const std::string& info) {
    className_ = className;
    if (spriteRenderer) spriteRenderer->SetLook(world().Singleton<engine::LookLibrary>().FindPicture(CardPicture(className)));
    info_weaponBuff = info;
}

void WeaponBuffItem::OnLoot(IWeaponHolder& host) {
    PlayerObject* p = AsPlayer(host);
    // A second owner of the card, so that it outlives the reset of weaponBuff below.
    auto card = std::dynamic_pointer_cast<BuffAddWeaponBuff>(weaponBuff);
    // Asked before the base pick-up, so a refused card leaves the item as it was. A holder that is
    // no player, or an item without a card, goes on to the base pick-up.
    if (p && card && !p->CanTakeWeaponBuff(*card)) {
        // Neither the slots nor the store can take it: it stays on the floor.
        engine::Log::Warning("WeaponBuffItem: no slot and no store slot takes the card \"{}\"; it stays here",
                             card->BuffKey());
        return;
    }
    ConsumableItem::OnLoot(host);
    // LevelUp reads player, so it has to be set before the hand-over below can cause a merge.
    player = engine::MakeRef(p);
    if (!p || !card) return;
    weaponBuff.reset();  // the card is the player's now
    // Only the merges this pick-up causes show the panel.
    engine::ScopedConnection merged(p->OnWeaponBuffLevelUp, [this](IWeaponBuffCard* c, int index) { LevelUp(c, index); });
    p->LootBuffWeaponBuff(std::move(card), -1);
}

void WeaponBuffItem::LevelUp(IWeaponBuffCard* buff, int) {
    PlayerObject* p = player.get();
    if (!p || !buff) return;
    // The game object is sent and not the component; each peer finds its own creature on it.
    engine::GameObject* go = &p->gameObject();
    if (isServer()) SendRpc("RpcLevelUp", go, className_, buff->Level());
    else if (!isClient()) RpcLevelUp(go, className_, buff->Level());
}

void WeaponBuffItem::RpcLevelUp(engine::GameObject* playerGO, const std::string& className, int level) {
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* panel = pool ? pool->GetEntity(GlobalConstant::KeyPanelWeaponBuffLevelUp) : nullptr;
    if (!panel) return;
    panel->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    if (auto* show = panel->GetComponentInChildren<IPackBuffShow>(true)) show->UpdateView(className, level, false);
    // Without a creature on this peer the panel is still shown and filled in, but follows nobody.
    auto* creature = playerGO ? playerGO->GetComponent<CreatureObject>() : nullptr;
    if (!creature) return;
    FollowTarget* follow = panel->GetComponent<FollowTarget>();
    // A pooled panel may still have the follower from its last use, so one is added only when it
    // is missing.
    if (!follow) follow = panel->AddComponent<FollowTarget>();
    follow->SetTarget(&creature->Center(), {0, 1, 0});
}

}  // namespace game
