#pragma once
// Floor loot: the usable object on an item's or a weapon's object that lets
// a player take it from the floor. An item is taken on the press. A weapon
// is taken on the release of a short press; a player already holding two
// weapons may instead hold the button for 2 s to sell the floor weapon for
// coins. While a player targets it, every peer shows its panel above it.
//
// Once its interaction has ended or the component is disabled it ignores
// presses and releases, so two players pressing in one host frame never
// both take it.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "loot/InteractiveObject.h"
#include "weapons/ItemObject.h"

namespace game {

class Weapon;

class LootObject : public InteractiveObject, public ILootObject {
public:
    static constexpr float kSellDuration = 2;
    static constexpr float kMinShowTime = 0.2f;

    engine::Signal<> OnLoot;
    engine::Ref<Weapon> weapon;  // the nearest highlighter's weapon at the last refresh
    float SellProgress = 0;
    engine::RoutineHandle sellingCoroutine;
    engine::Ref<PlayerObject> sellingPlayer;

    ItemObject* Item() const;
    bool IsWeapon() const;
    engine::Vector3 InfoPosition() const override;

    // Host: the weapon vanishes and its price drops as coins.
    virtual void Sell(PlayerObject& target);
    void StopSell();
    void WeaponPanelOpen(PlayerObject& target, bool active);

    void OnHighlighted(IPlayerObject& target) override;
    void OnCancelHighlight(IPlayerObject& target) override;
    void UpdateHighlight() override;
    void OnInteractionStart(IPlayerObject& target) override;
    void OnInteraction(IPlayerObject& target) override;
    void EndInteraction() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // --- remote-call bodies ----------------------------------------------------
    void RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* player);
    void RpcSellingBody(float progress);
    void RpcStopSellBody();
    void RpcSellBody();
    void TargetWeaponPanelOpenBody(engine::GameObject* player, bool active);

private:
    engine::Routine Selling(engine::Ref<PlayerObject> target);
    template <class... A>
    void Everyone(std::string_view name, void (LootObject::*body)(A...), const std::decay_t<A>&... args) {
        if (isServer()) SendRpc(name, args...);
        else if (!isClient()) (this->*body)(args...);
    }
    // Whether presses still reach it.
    bool Open() const { return enabled() && !isEndInteraction; }

    mutable engine::Ref<ItemObject> item_;
};

}  // namespace game
