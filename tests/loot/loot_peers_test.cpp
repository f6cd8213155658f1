// A room's chest seen from both peers: hidden, shown at the same spot,
// opened by the guest's player, its loot thrown to the same points and kept
// in the same holder on both, coins on both.

#include <gtest/gtest.h>

#include <set>

#include "LootTestSupport.h"
#include "engine/animator/Animator.h"
#include "engine/core/BuildPaths.h"
#include "engine/net/MemoryTransport.h"
#include "frame/ports/ServiceSlot.h"
#include "loot/Coin.h"
#include "loot/TreasureChest.h"
#include "net/ClientManager.h"
#include "net/ClientPeers.h"
#include "net/KTNetworkManager.h"

namespace game::loot_test {
namespace {

// The one room node that Start puts on the host's map, and the cell under which both peers look up
// their loot holder.
constexpr engine::Vector3Int kRoom{0, 0, 0};

// Both peers with the game's whole manager set, the loot tables and the
// test templates of the loot service.
class LootPeersTest : public ::testing::Test {
protected:
    // Both worlds are made complete before any connection: data folders and templates first, then
    // managers and tables in each world, and the transports last. A template missing on either
    // side would keep a spawned object from being rebuilt there.
    LootPeersTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        nettest::RegisterFakeClasses();
        peers.host.SetDataPath(hostDir.str());
        peers.guest.SetDataPath(guestDir.str());
        peers.RegisterTemplate("Player/player_alpha", nettest::BuildPlayer);
        // GameManager lookups answer for the world in scope, so the scope must be open before the
        // managers are made. Without it both rounds would not reach their own peer's set.
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            w->scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
            GameManager::Managers();
            GameManager::GetManager<DataManager>()->config = LootTables();
            // Comes after the tables are set, since the weapon pool is filled from their rows.
            GameManager::GetManager<LootManager>()->ResetWeaponLoot();
            engine::GameObject* go = w->CreateGameObject("SceneStorageManager");
            // Keeps the storage object through a scene change, as the service slot goes on
            // referring to it.
            w->DontDestroyOnLoad(go);
            ServiceSlot<ISceneStorageManager>::Set(go->AddComponent<fakes::Storage>());
        }
        // The host's tables serve for both peers, as both were given the same ones. Each builder
        // below takes its own copy of the row, because it runs long after this loop.
        const Config& tables = *peers.OnHost([] { return GameManager::GetManager<DataManager>()->config.get(); });
        for (const WeaponDefine& row : tables.Weapon)
            peers.RegisterTemplate("Weapon/" + row.Prefab, [row](engine::GameObject& go) { BuildGun(go, row); });
        for (const LootTemplate& t : LootTemplates()) peers.RegisterTemplate(t.path, t.build);
        peers.hostManager = peers.OnHost([] { return KTNetworkManager::Instance(); });
        peers.guestManager = peers.OnGuest([] { return KTNetworkManager::Instance(); });
        // The two transports meet through the same in-memory network object, so the peers talk
        // without sockets.
        peers.hostManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "host"));
        peers.guestManager->SetTransport(std::make_shared<engine::MemoryTransport>(peers.network, "guest"));
    }

    // Runs the callable with the host's world in scope. The return type is passed on exactly, so a
    // callable that returns a reference still does so here.
    template <class F>
    decltype(auto) Host(F&& f) {
        return peers.OnHost(std::forward<F>(f));
    }
    template <class F>
    decltype(auto) Guest(F&& f) {
        return peers.OnGuest(std::forward<F>(f));
    }
    // Connects, then steps until the ClientManager exists on both sides, because the tests send
    // their remote calls through it. A false result means the peers never got that far, and a test
    // must stop there.
    bool Start() {
        if (!peers.Connect()) return false;
        if (!peers.StepUntil([&] {
                return Host([] { return ClientManager::Instance(); }) && Guest([] { return ClientManager::Instance(); });
            }))
            return false;
        // The map and the current room are set on the host alone. Loot made there is filed under
        // this room, so this must precede any generator call.
        Host([] {
            auto m = std::make_unique<LevelMap>(LevelCategory::Forest);
            m->AddRoomNode(std::make_unique<RoomNode>(kRoom));
            auto* level = GameManager::GetManager<LevelManager>();
            level->SetMap(std::move(m));
            level->SetCurrentRoom(kRoom);
        });
        return true;
    }
    // `con` is the connection that owns the player: the test passes 0 for the host's own and the
    // guest's connection id for the other. Two steps let the new player reach the guest. Gives
    // null when no player was made.
    fakes::Creature* AddPlayer(int playerId, int con) {
        engine::GameObject* go = Host(
            [&] { return GameManager::GetManager<LogicManager>()->CreatePlayer(playerId, Character::player_alpha, con); });
        peers.Step(2);
        return go ? go->GetComponent<fakes::Creature>() : nullptr;
    }
    // Finds the guest's copy of a host object by the net id they share. Gives null for a null
    // object, one without a network identity, or one not spawned on the guest.
    engine::GameObject* OnGuest(engine::GameObject* hostObject) {
        auto* id = hostObject ? hostObject->GetComponent<engine::NetworkIdentity>() : nullptr;
        engine::NetworkIdentity* copy = id ? peers.guestClient().FindSpawned(id->netId()) : nullptr;
        return copy ? &copy->gameObject() : nullptr;
    }
    // The net ids of what lies in a peer's holder of the room.
    std::set<uint32_t> HolderIds(engine::World& w) {
        engine::WorldScope s(w);
        std::set<uint32_t> out;
        engine::Transform* holder = GameManager::GetManager<LootManager>()->Holder(kRoom);
        if (!holder) return out;
        // Objects that are inactive or have no network identity are left out. The check looks at
        // the child's own flag, so a hidden holder still reports its loot. A set makes the order
        // of the children irrelevant.
        for (engine::Transform* t : holder->children())
            if (auto* id = t->gameObject().GetComponent<engine::NetworkIdentity>(); id && t->gameObject().activeSelf())
                out.insert(id->netId());
        return out;
    }

    // Declared before the peers so that they are destroyed after them: the folders still exist
    // while the two worlds shut down.
    testing_support::TempDir hostDir, guestDir;
    testing_support::TwoPeers peers;
};

// Takes one chest through its whole life, with the host making every change and the guest's copy
// checked after some network steps.
TEST_F(LootPeersTest, TheGuestsPlayerOpensARoomChestSeenAlikeOnBothPeers) {
    engine::LogCapture logs;
    ASSERT_TRUE(Start());
    AddPlayer(1, 0);
    fakes::Creature* guestPlayer = AddPlayer(2, peers.guestConnection()->connectionId());
    ASSERT_NE(guestPlayer, nullptr);

    engine::GameObject* chestGo = Host([] {
        return GameManager::GetManager<LootManager>()->GenerateChest(ChestType::Pro, 0, 0, 0, 0);
    });
    ASSERT_NE(chestGo, nullptr);
    auto* chest = chestGo->GetComponent<TreasureChest>();
    peers.Step(3);
    // The copy can be found by net id although it is inactive, so hiding the chest does not keep
    // it from being spawned.
    engine::GameObject* guestChest = OnGuest(chestGo);
    ASSERT_NE(guestChest, nullptr);
    EXPECT_FALSE(chestGo->activeSelf());
    EXPECT_FALSE(guestChest->activeSelf()) << "hidden on the guest too until the room is cleared";

    Host([&] { GameManager::GetManager<LootManager>()->ShowChest(chestGo, engine::Vector3{2, 1, 0}); });
    peers.Step(3);
    EXPECT_TRUE(guestChest->activeSelf());
    EXPECT_EQ(guestChest->transform().position(), chestGo->transform().position());
    EXPECT_EQ(guestChest->transform().position(), (engine::Vector3{2, 1, 0}));

    // Set before the interaction, so that the opening has coins to throw whatever the generator
    // chose.
    chest->coinDrop = 12;
    // The interaction runs in the host's world, with the host's object for the guest's player.
    Host([&] { chest->OnInteraction(*guestPlayer); });
    peers.Step(2);
    auto* guestAnim = guestChest->GetComponent<engine::Animator>();
    EXPECT_TRUE(guestAnim->IsInState("open")) << "the guest sees it open";
    // The flag is set some time after the open state begins, hence the wait of up to 60 steps.
    ASSERT_TRUE(peers.StepUntil([&] { return chest->hadOpen; }, 60));
    EXPECT_FALSE(guestChest->GetComponent<TreasureChest>()->hadOpen) << "only the host runs the opening";
    // Gives the thrown loot time to come to rest on both peers. Comparing positions in mid-flight
    // would measure network delay instead.
    peers.Step(80);

    ASSERT_EQ(chest->lootList.size(), 3u);
    for (const auto& held : chest->lootList) {
        engine::GameObject* copy = OnGuest(held.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        const engine::Vector3 a = held->transform().position(), b = copy->transform().position();
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
    }
    // The ids are compared as well as the count, so three different objects on the guest would not
    // pass.
    const std::set<uint32_t> hostHeld = HolderIds(peers.host);
    EXPECT_EQ(hostHeld.size(), 3u);
    EXPECT_EQ(HolderIds(peers.guest), hostHeld);
    // Coins are counted in each peer's own list and compared by number alone.
    const size_t guestCoins = Guest([] { return CoinList::Current().coins.size(); });
    EXPECT_EQ(guestCoins, Host([] { return CoinList::Current().coins.size(); }));
    EXPECT_GT(guestCoins, 0u) << "the chest's coins reach the guest";

    // The players leave and come back: the same loot on both.
    Host([] { ClientManager::Instance()->RpcCloseAllLootObject(); });
    peers.Step(2);
    Guest([] { EXPECT_FALSE(GameManager::GetManager<LootManager>()->Holder(kRoom)->gameObject().activeSelf()); });
    Host([] { ClientManager::Instance()->RpcOpenLootObject(kRoom); });
    peers.Step(2);
    Guest([] { EXPECT_TRUE(GameManager::GetManager<LootManager>()->Holder(kRoom)->gameObject().activeSelf()); });
    // The same ids as before show that closing and reopening the room neither lost loot nor made
    // it anew.
    EXPECT_EQ(HolderIds(peers.guest), hostHeld);
}

}  // namespace
}  // namespace game::loot_test
