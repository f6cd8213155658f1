// The frame's networked presentation on two peers: a decoration's stored
// variant, a drop's blinking timeout, and pooled objects at a scene load.

#include <gtest/gtest.h>

#include <map>

#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "frame/effects/Lifetime.h"
#include "frame/effects/Variants.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IStorageItem.h"
#include "frame/ports/ServiceSlot.h"
#include "support/TwoPeers.h"

namespace game {
namespace {

using engine::GameObject;

// The frame's view of the engine session of one peer.
struct EngineSession : engine::Component, INetworkManager {
    bool IsServerActive() const override { return engine::NetworkServer::IsActive(); }
    bool IsClientActive() const override {
        auto* c = world().FindSingleton<engine::NetworkClient>();
        return c && c->active();
    }
    // A peer that runs no active server has nobody to wait for, so it answers true. On an active
    // server one connection that isn't ready is enough for false, and no connections at all counts
    // as ready.
    bool IsClientsReady() const override {
        auto* s = world().FindSingleton<engine::NetworkServer>();
        if (!s || !s->active()) return true;
        for (const auto& [id, conn] : s->connections())
            if (!conn->isReady()) return false;
        return true;
    }
    bool IsSinglePlayer() const override { return false; }
    void Spawn(GameObject* go, int) override { world().Singleton<engine::NetworkServer>().Spawn(*go); }
    void UnSpawn(GameObject* go) override { world().Singleton<engine::NetworkServer>().UnSpawn(*go); }
    // Does nothing, because the tests change scenes through the host's network manager in
    // ChangeScene.
    void ServerChangeScene(const std::string&) override {}
};

// Each peer's room store: the host restores "Variants" with the stored index.
struct PeerStore {
    Json entries = Json::object();
    // Off unless a test turns it on. With it off, Setup returns before it touches entries, so the
    // item starts with empty data and its reader isn't run.
    bool restoring = false;
};
struct StoredItem : engine::Component, IStorageItem {
    Json data = Json::object();
    // The method is const and can't insert a missing key, so the key is looked for first. An
    // absent key gives a default Json.
    Json GetData(const std::string& key) const override { return data.contains(key) ? data[key] : Json(); }
    void SetData(const std::string& key, Json value) override { data[key] = std::move(value); }
    const std::string& StorageID() const override { return gameObject().name(); }
    Json WriteEntry() override { return data; }
    // The first callback is dropped, since nothing here needs to save. The reader runs at once,
    // inside Setup, and data has to be filled before it because GetData answers from data. With
    // the entry {"Index": 2}, GetData("Index") gives 2 by the time the reader runs.
    void Setup(std::function<void()>, std::function<void()> reader) override {
        PeerStore& store = world().Singleton<PeerStore>();
        if (!store.restoring) return;
        data = store.entries[gameObject().name()];
        reader();
    }
    static IStorageItem* Make(GameObject& go) { return go.AddComponent<StoredItem>(); }
};

class FramePeersTest : public testing_support::TwoPeerTest {
protected:
    void SetUp() override {
        // SetMaker hands back the maker it replaces. TearDown puts that one back, so that
        // StoredItem isn't used by later tests in the same process.
        previousMaker = IStorageItem::SetMaker(&StoredItem::Make);
        auto garden = [](engine::World& w, const engine::Scene&) {
            GameObject* variants = w.CreateGameObject("Variants");
            // The object is inactive while it is put together, so that whatever runs on activation
            // finds rooms and rates filled. Activating it earlier would let the choice start with
            // an empty list.
            variants->SetActive(false);
            variants->AddComponent<engine::NetworkIdentity>();
            auto* choice = variants->AddComponent<RandomActiveChild>();
            for (const char* n : {"A", "B", "C"}) choice->rooms.emplace_back(w.CreateGameObject(n, variants));
            // One weight for each room, all equal, so chance alone favours none of the three.
            choice->rates = {1, 1, 1};
            variants->SetActive(true);
        };
        // Both peers register the same builder, and each world makes its own "Variants" object
        // from it.
        peers.host.scenes().Register("Garden", garden);
        peers.guest.scenes().Register("Garden", garden);
        peers.RegisterTemplate("Coin", [](GameObject& go) {
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<engine::LookRenderer>();
            auto* flash = go.AddComponent<AutoFlashOut>();
            // Half a second of waiting and half a second of flashing make about a second in all.
            // The loop in the flashing test allows 120 steps for it.
            flash->delay = 0.5f;
            flash->flashoutDuration = 0.5f;
        });
        peers.RegisterTemplate("NetSmoke", [](GameObject& go) { go.AddComponent<engine::NetworkIdentity>(); });
        for (engine::World* w : {&peers.host, &peers.guest}) {
            // The slot is set with this peer's world as the current one, so each peer is given the
            // session that lives in its own world. The object is kept across loads because
            // ChangeScene would otherwise take the session away with the old scene.
            engine::WorldScope scope(*w);
            GameObject* go = w->CreateGameObject("Session");
            w->DontDestroyOnLoad(go);
            ServiceSlot<INetworkManager>::Set(go->AddComponent<EngineSession>());
        }
        ASSERT_TRUE(peers.Connect());
    }
    void TearDown() override { IStorageItem::SetMaker(previousMaker); }

    void ChangeScene(const char* name) {
        peers.OnHost([&] { peers.hostManager->ServerChangeScene(name); });
        // Both conditions are needed: the connection may still be marked ready from the scene
        // before, and the scene's name alone doesn't tell that the guest has reported back.
        ASSERT_TRUE(peers.StepUntil([&] {
            return peers.guestConnection()->isReady() && peers.guest.scenes().GetActiveScene().name == name;
        }));
    }
    // Joins the names that Find returns, in the order A, B, C. A result of "C" therefore means
    // that Find gave nothing for A and B.
    static std::string Shown(engine::World& w) {
        std::string s;
        for (const char* n : {"A", "B", "C"})
            if (w.Find(n)) s += n;
        return s;
    }

    IStorageItem::Maker previousMaker = nullptr;
};

TEST_F(FramePeersTest, AStoredIndexOfTwoActivatesTheThirdVariantOnBothPeers) {
    PeerStore& hostStore = peers.host.Singleton<PeerStore>();
    // Only the host's store is set to restore. The guest's stays off, so the guest has no stored
    // index of its own to read.
    hostStore.restoring = true;
    hostStore.entries["Variants"] = Json{{"Index", 2}};
    ChangeScene("Garden");
    peers.Step(3);
    EXPECT_EQ(Shown(peers.host), "C");
    EXPECT_EQ(Shown(peers.guest), "C");  // the guest draws nothing itself: this came from the host
}

TEST_F(FramePeersTest, AutoFlashOutOnTheGuestFollowsTheHostsRenderCallsAndUnSpawn) {
    GameObject* coin = peers.OnHost([&] {
        GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Coin"));
        peers.server().Spawn(*go);
        return go;
    });
    // Read now, because the coin's own id is 0 once it is off the network, and the lookups on the
    // guest still need the old number.
    const uint32_t netId = coin->GetComponent<engine::NetworkIdentity>()->netId();
    peers.Step();
    engine::NetworkIdentity* copy = peers.guestClient().FindSpawned(netId);
    ASSERT_NE(copy, nullptr);
    // A Ref can be tested after its object is destroyed, which the last check does. A plain
    // pointer would dangle there.
    engine::Ref<GameObject> guestCoin(&copy->gameObject());
    auto* hostLook = coin->GetComponent<engine::LookRenderer>();
    auto* guestLook = guestCoin->GetComponent<engine::LookRenderer>();
    int toggles = 0;
    bool was = true;
    for (int i = 0; i < 120 && coin->activeSelf(); ++i) {
        peers.Step();
        // The step just taken may have put the coin away. The guest's copy may then be gone too,
        // so its look must not be read any more.
        if (!coin->activeSelf()) break;
        EXPECT_EQ(guestLook->enabled(), hostLook->enabled()) << "frame " << i;
        // Counts changes, not hidden frames: on, off, off, on adds 2.
        toggles += hostLook->enabled() != was;
        was = hostLook->enabled();
    }
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_GE(toggles, 4);
    EXPECT_EQ(coin->GetComponent<engine::NetworkIdentity>()->netId(), 0u);  // off the network, kept for reuse
    // The guest hears of the removal in a later step than the one that put the coin away.
    peers.Step();
    EXPECT_EQ(peers.guestClient().FindSpawned(netId), nullptr);
    EXPECT_FALSE(guestCoin);
}

TEST_F(FramePeersTest, PooledNetworkedObjectsAreUnSpawnedOnTheHostAtASceneLoad) {
    auto makePool = [](engine::World& w) {
        engine::WorldScope scope(w);
        GameObject* go = w.CreateGameObject("PoolManager");
        // The pool has to outlive the scene load, since it is asked for the same object again
        // afterwards.
        w.DontDestroyOnLoad(go);
        return go->AddComponent<PoolManager>();
    };
    PoolManager* hostPool = makePool(peers.host);
    GameObject* smoke = peers.OnHost([&] {
        GameObject* go = hostPool->GetEntity(*peers.host.FindTemplate("NetSmoke"), 1, false);
        peers.server().Spawn(*go);
        return go;
    });
    auto* id = smoke->GetComponent<engine::NetworkIdentity>();
    const uint32_t netId = id->netId();
    peers.Step();
    ASSERT_NE(peers.guestClient().FindSpawned(netId), nullptr);
    ChangeScene("Garden");
    // The pointers from before the load are still used here: the object was switched off and taken
    // off the network, not destroyed.
    EXPECT_EQ(id->netId(), 0u);
    EXPECT_EQ(peers.server().spawned().count(netId), 0u);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(peers.guestClient().FindSpawned(netId), nullptr);
    // Used again, it goes out on the network afresh.
    peers.OnHost([&] {
        EXPECT_EQ(hostPool->GetEntity(*peers.host.FindTemplate("NetSmoke"), 1, false), smoke);
        peers.server().Spawn(*smoke);
    });
    peers.Step();
    // The id is read again from the component, because the number saved earlier belongs to the
    // first spawn.
    EXPECT_NE(peers.guestClient().FindSpawned(id->netId()), nullptr);
}

}  // namespace
}  // namespace game
