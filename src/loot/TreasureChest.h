#pragma once
// A chest: a usable object that holds loot objects plus coins and cores.
// The loot service fills it and hides it until its room is cleared. A
// player's use plays the opening animation on every peer; the animation's
// "DropLoot" event makes the host throw the loot out in a fan in front of
// it and drop the coins and cores. An opened chest stays open until the next
// scene load, then goes back to its pool. Hits only play a hit animation.
//
// A use is ignored while the chest is opening or open, so two players
// using it in one host frame open it once.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"
#include "frame/ports/IDamageable.h"
#include "frame/ports/ITreasureChest.h"
#include "loot/InteractiveObject.h"

namespace engine {
class Animator;
struct Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace game {

class CenterShow;
class LootManager;

class TreasureChest : public InteractiveObject, public IDamageable, public ITreasureChest {
public:
    // A stored chest's coin or core count above this is an edited save.
    static constexpr int kMaxStoredDrop = 10000;

    ChestType chestType = ChestType::Normal;
    engine::Ref<CenterShow> container;
    std::string chestOpenFXPrefab;  // empty: the pooled "FX_ChestOpen"
    std::vector<engine::Ref<engine::GameObject>> lootList;
    int coinDrop = 0;
    int coreDrop = 0;
    bool hadOpen = false;
    bool isOpening = false;

    // Host: holds every loot object in order, then keeps the two amounts.
    void SetLoot(const std::vector<engine::GameObject*>& loots, int coinDrop, int coreDrop);
    void AddLoot(engine::GameObject* loot) override;
    // Where held loot sits and where coins and cores come out, in the world.
    engine::Vector3 DisplayPoint() const;

    bool CanInteractive(IPlayerObject& target) override;
    void UpdateHighlight() override;
    void OnInteraction(IPlayerObject& target) override;
    // Host: the chest takes hits, but only shows them.
    void OnDamage(DamageInfo damageInfo) override;
    // Host, from the opening animation's event only: the loot flies out,
    // coins and cores drop. Nothing on other peers or a second time.
    virtual void DropLoot();
    // Host: back to the pool, closed and usable again.
    void PutBack();
    // Host, for animation events: a puff of smoke, then PutBack.
    void PutBackAndSmoke();

    // The chest's record in its room's loot (closed chests only).
    Json Serialize() const;
    // Host: a chest from its template by the stored type, refilled through
    // `reader`. Entries that rebuild to nothing, chests inside it, and
    // amounts outside 0..kMaxStoredDrop are logged and left out.
    static TreasureChest* Deserialize(const Json& json, LootManager& reader);
    // The template of a chest type ("Prefab/LootChest_...").
    static const char* TemplateOf(ChestType type);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // --- remote-call bodies ----------------------------------------------------
    void RpcOnEnableBody();
    void RpcSetLootBody(engine::GameObject* loot);
    void RpcUpdateHighlightBody(bool isHighlight, engine::GameObject* playerGO);
    void RpcOnInteractionBody();
    void RpcDropLootBody(engine::GameObject* loot, engine::Vector3 endPos);
    void RpcDropLootFXBody();
    void RpcOnDamageBody();

protected:
    template <class C, class... A>
    void Everyone(std::string_view name, void (C::*body)(A...), const std::decay_t<A>&... args) {
        if (isServer()) SendRpc(name, args...);
        else if (!isClient()) (static_cast<C*>(this)->*body)(args...);
    }
    engine::Animator* animator() const;
    // The use itself once it is paid: the opening starts on every peer.
    void StartOpening();

private:
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    uint64_t sceneLoaded_ = 0;
};

}  // namespace game
