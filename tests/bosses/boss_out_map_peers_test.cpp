// A boss off its terrain, between a host and a guest: the host puts it back
// on safe ground, restarts its tree and shows the smoke on both peers; the
// guest's check moves nothing and never switches the tree on; a room
// without terrain is not checked.

#include <optional>

#include "ClientPeers.h"
#include "bosses/BossObject.h"
#include "bosses/BossOutMapCheck.h"
#include "creatures/EnemyOutMapCheck.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/core/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalFunction.h"
#include "frame/pool/Pool.h"
#include "frame/pool/PoolManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

struct Smoke : engine::Component {};

// The bars made on each peer, and what each heard afterwards, in order.
struct Bars {
    static inline std::vector<std::pair<engine::World*, std::string>> log;
    static void Make(CreatureObject& boss) {
        engine::World* w = &boss.world();
        log.emplace_back(w, "bar");
        boss.OnHPChanged.Connect([w](float v, float m) { log.emplace_back(w, fmt::format("hp {}/{}", v, m)); });
        boss.OnShieldChanged.Connect(
            [w](float v, float m) { log.emplace_back(w, fmt::format("shield {}/{}", v, m)); });
    }
    static std::vector<std::string> Of(engine::World* w) {
        std::vector<std::string> out;
        for (const auto& [world, what] : log)
            if (world == w) out.push_back(what);
        return out;
    }
};

void BuildBoss(GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<engine::bt::BehaviorTree>();
    auto* boss = go.AddComponent<BossObject>();
    boss->SetFaction(Faction::Monster);
    boss->SetHpMax(80);
    GameObject* center = go.world().CreateGameObject("Center");
    center->transform().SetParent(&go.transform(), false);
    center->transform().SetLocalPosition({0, 0.5f, 0});
    go.AddComponent<BossOutMapCheck>();
}

// Floor on the cells -3..3 of both axes, under an object tagged "Terrain".
void BuildTerrain(engine::World& w) {
    GameObject* terrain = w.CreateGameObject("Terrain");
    terrain->SetTag("Terrain");
    GameObject* tiles = w.CreateGameObject("Tiles");
    tiles->transform().SetParent(&terrain->transform(), false);
    auto* map = tiles->AddComponent<engine::Tilemap>();
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) map->SetTile({x, y, 0}, 1);
}

class BossOutMapPeers : public nettest::ClientPeers {
protected:
    BossOutMapPeers() {
        peers.RegisterTemplate("Test/Boss", BuildBoss);
        peers.RegisterTemplate("Test/Smoke", [](GameObject& go) { go.AddComponent<Smoke>(); });
        // Safe ground is anywhere within 2 units of the origin.
        previousTest_ = GlobalFunction::SetOutMapTest([](Vector3 p, float) { return p.magnitude() > 2; });
    }
    ~BossOutMapPeers() override { GlobalFunction::SetOutMapTest(previousTest_); }

    void SetUp() override {
        ASSERT_TRUE(Start());
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            PoolManager* pm = PoolManager::SharedInstance();
            ASSERT_TRUE(pm);
            std::erase_if(pm->fxPool, [](const PoolObject& p) { return p.key == "FX_SmokeXL"; });
            pm->fxPool.push_back({"FX_SmokeXL", "Test/Smoke"});
            pm->Reset();
        }
    }
    // The smoke shown on a peer, if any: where it stands.
    std::optional<Vector3> SmokeAt(engine::World& w) {
        engine::WorldScope scope(w);
        for (Smoke* s : w.FindObjectsOfType<Smoke>())
            if (s->gameObject().activeInHierarchy()) return s->transform().position();
        return std::nullopt;
    }
    // The boss on the host, off the floor at (6, 0), with its tree switched
    // off on both peers, so that only a restart switches it on.
    std::pair<BossObject*, BossObject*> OffTheFloor(bool terrain) {
        if (terrain)
            for (engine::World* w : {&peers.host, &peers.guest}) {
                engine::WorldScope scope(*w);
                BuildTerrain(*w);
            }
        GameObject* go = Spawn("Test/Boss");
        auto* host = go->GetComponent<BossObject>();
        Host([&] {
            go->transform().SetPosition({6, 0, 0});
            host->Init();
        });
        Step(3);
        GameObject* copy = OnGuest(go);
        auto* guest = copy ? copy->GetComponent<BossObject>() : nullptr;
        Host([&] { host->behavior->SetEnabled(false); });
        if (guest) Guest([&] { copy->transform().SetPosition({6, 0, 0}); });
        return {host, guest};
    }

    GlobalFunction::OutMapTest previousTest_ = nullptr;
};

TEST_F(BossOutMapPeers, OffTheTilesTheHostMovesTheBossRestartsItsTreeAndBothPeersSeeTheSmoke) {
    auto [host, guest] = OffTheFloor(true);
    ASSERT_TRUE(guest);
    // The boss's own check is the only one that watches it.
    std::vector<EnemyOutMapCheck*> checks;
    host->gameObject().GetComponents(checks);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_NE(dynamic_cast<BossOutMapCheck*>(checks[0]), nullptr);
    Step(10);
    const Vector3 moved = Host([&] { return host->transform().position(); });
    EXPECT_LE(moved.magnitude(), 2.0f) << "on safe ground";
    EXPECT_TRUE(host->behavior->enabled()) << "the host's tree restarted";
    EXPECT_FALSE(guest->behavior->enabled()) << "the guest's tree stays off";

    const std::optional<Vector3> hostSmoke = SmokeAt(peers.host);
    const std::optional<Vector3> guestSmoke = SmokeAt(peers.guest);
    ASSERT_TRUE(hostSmoke && guestSmoke);
    EXPECT_EQ(*hostSmoke, (moved + Vector3{0, 0.5f, 0})) << "at the boss's centre";
    EXPECT_EQ(*guestSmoke, *hostSmoke) << "one place on both peers";
}

TEST_F(BossOutMapPeers, TheGuestsCheckMovesNothing) {
    auto [host, guest] = OffTheFloor(true);
    ASSERT_TRUE(guest);
    Guest([&] { guest->GetComponent<BossOutMapCheck>()->Check(); });
    EXPECT_EQ(Guest([&] { return guest->transform().position(); }), (Vector3{6, 0, 0}));
    EXPECT_FALSE(guest->behavior->enabled());
    EXPECT_FALSE(SmokeAt(peers.guest));
}

TEST_F(BossOutMapPeers, WithoutTerrainNothingIsChecked) {
    auto [host, guest] = OffTheFloor(false);
    Step(10);
    EXPECT_EQ(Host([&] { return host->transform().position(); }), (Vector3{6, 0, 0}));
    EXPECT_FALSE(host->behavior->enabled());
    EXPECT_FALSE(SmokeAt(peers.host));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(BossOutMapPeers, TheBarAndItsFullValuesReachEveryPeerInOrder) {
    Bars::log.clear();
    const LeaderObjectAddon::BarMaker previous = LeaderObjectAddon::SetBarMaker(&Bars::Make);
    auto [host, guest] = OffTheFloor(false);
    ASSERT_TRUE(guest);
    {
        engine::LogCapture logs;  // a chest without loot tables
        Host([&] { host->Active(); });
        Step(3);
    }
    LeaderObjectAddon::SetBarMaker(previous);
    const std::vector<std::string> expected{"bar", "hp 80/80", "shield 0/0"};
    EXPECT_EQ(Bars::Of(&peers.host), expected);
    EXPECT_EQ(Bars::Of(&peers.guest), expected);
}

}  // namespace
}  // namespace game
