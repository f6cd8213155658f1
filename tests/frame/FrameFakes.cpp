/*
 * Registers the fake classes under the names the frame creates them by, and builds the objects
 * that tests start from. Session and MakeCreature both dereference the current world, so a world
 * must exist before either is used.
 */
#include "frame/FrameFakes.h"

#include "frame/ports/ServiceSlot.h"

namespace game::fakes {

void RegisterClasses() {
    // A function-local static is initialised once, so repeated calls register nothing again.
    static const bool once = [] {
        PlayerSlotClasses::Register("HBPlayer", [](int id, Character c, IPlayerObject* p, int con) {
            return std::make_unique<Slot>(id, c, p, con);
        });
        InventoryClasses::Register("Inventory", [](const Json* node) {
            auto inv = std::make_unique<Inventory>();
            // Reads back the plain number Inventory::Serialize writes; a null or non-numeric node
            // leaves zero cards.
            if (node && node->is_number()) inv->cards = node->get<int>();
            return inv;
        });
        GameModeClasses::Register("HeartsMode", [] { return std::make_unique<HeartsMode>(); });
        GameModeClasses::Register("FastMode", [] { return std::make_unique<FastMode>(); });
        return true;
    }();
    (void)once;
}

Session::Session() {
    // The manager host starts the real session objects when the game's
    // network library is loaded; they come first so that these take their slots.
    GameManager::Managers();
    engine::World& w = *engine::World::Current();
    engine::GameObject* go = w.CreateGameObject("NetworkSession");
    // Network::ServerChangeScene really loads scenes, and the session has to outlive them.
    w.DontDestroyOnLoad(go);
    network = go->AddComponent<Network>();
    client = go->AddComponent<Client>();
    ServiceSlot<INetworkManager>::Set(network);
    ServiceSlot<IClientManager>::Set(client);
}

Creature* MakeCreature(Faction faction, float hpMax) {
    engine::World& w = *engine::World::Current();
    auto* c = w.CreateGameObject("creature")->AddComponent<Creature>();
    c->faction = faction;
    // Both are set, so the creature starts at full health.
    c->hpMax = c->hp = hpMax;
    return c;
}

}  // namespace game::fakes
