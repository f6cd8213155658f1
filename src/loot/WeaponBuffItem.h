#pragma once
// A weapon-buff card lying as an item. The loot service sets it up on the
// host from a row of the weapon-buff table; every peer shows the card's
// picture and keeps its description. On pick-up the card goes to the
// player's slots or the spare store, and every merge this causes shows the
// level-up panel above the player on every peer.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "frame/data/ConfigDefines.h"
#include "loot/ConsumableItem.h"

namespace engine {
class GameObject;
class LookRenderer;
}  // namespace engine

namespace game {

class IWeaponBuffCard;
class PlayerObject;

class WeaponBuffItem : public ConsumableItem {
public:
    engine::Ref<engine::LookRenderer> spriteRenderer;
    std::shared_ptr<IWeaponBuffCard> weaponBuff;  // none until set up
    engine::Ref<PlayerObject> player;             // who picked it up
    std::string info_weaponBuff;

    // Host: the card of the row's Key at level 1, shown on every peer.
    void Setup(const WeaponBuffDefine& define);
    void RpcSetup(const std::string& className, const std::string& info);
    // The card's description; none before it is set up.
    std::optional<std::string> Info() const override {
        return info_weaponBuff.empty() ? std::nullopt : std::optional<std::string>(info_weaponBuff);
    }
    void OnLoot(IWeaponHolder& host) override;

    // Host, on each merge the pick-up causes: the panel on every peer.
    void LevelUp(IWeaponBuffCard* buff, int index);
    void RpcLevelUp(engine::GameObject* playerGO, const std::string& className, int level);

    // The picture resource of a card class; a row's class text keeps its
    // arguments ("WeaponBuffDOTBurn(3)"), which the picture's name leaves out.
    static std::string CardPicture(const std::string& classText) {
        return "Textures/WeaponBuff/" + classText.substr(0, classText.find('('));
    }

private:
    std::string className_;  // of the row, for the level-up panel
};

}  // namespace game
