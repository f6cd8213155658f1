// What a guest sees of the host's burns and halts: the burning effect and
// the health notices of each tick, and halted bullets with the halting ring
// drawn at its range's scale.

#include "ClientPeers.h"
#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/Skill.h"
#include "damage/Bullet.h"
#include "engine/core/Layers.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace game::creaturetest {
namespace {

// An empty tag put on the effect templates, so that Shown can find the effects in either world.
struct Marker : engine::Component {};

void BuildEnemy(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
    go.AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<CreatureObject>()->SetFaction(Faction::Monster);
}

void BuildShot(engine::GameObject& go) {
    go.SetLayer(engine::Layers::NameToLayer("Damage"));
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.2f);
    go.AddComponent<Bullet>();
}

class DotPeers : public nettest::ClientPeers {
protected:
    // The templates are registered while the fixture is built, before SetUp starts the peers and
    // names these templates in the effect pools.
    DotPeers() {
        peers.RegisterTemplate("Test/Enemy", BuildEnemy);
        peers.RegisterTemplate("Test/Shot", BuildShot);
        for (const char* fx : {"Test/Burn", "Test/StopAround"})
            peers.RegisterTemplate(fx, [](engine::GameObject& go) { go.AddComponent<Marker>(); });
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // connected peers and filled pools.
        ASSERT_TRUE(Start());
        ASSERT_TRUE(UseFxPools({{"FX_Burn", "Test/Burn"}, {"FX_StopAround", "Test/StopAround"}}));
    }
    // Both effects carry the same marker, so the object's name tells them apart. That is the pool
    // name, such as "FX_StopAround", not the template's "Test/StopAround".
    std::vector<Marker*> Shown(engine::World& w, const char* name) {
        std::vector<Marker*> out;
        for (Marker* m : w.FindObjectsOfType<Marker>())
            if (m->gameObject().name() == name) out.push_back(m);
        return out;
    }
    // Runs on the host and gives back the host's bullet; the guest's copy has to be looked up
    // through OnGuest after a few steps. The position is set before Spawn, Init and Setup follow
    // it, and the speed is 5.
    Bullet* Fire(engine::Vector2 at, Faction faction) {
        return Host([&] {
            engine::GameObject* g = peers.host.Instantiate(*peers.host.FindTemplate("Test/Shot"));
            g->transform().SetPosition(at);
            peers.server().Spawn(*g, nullptr);
            auto* b = g->GetComponent<Bullet>();
            b->Init(1, faction, 1.0f, 0, 0, 2);
            b->Setup(5, 1000, false);
            return b;
        });
    }
};

TEST_F(DotPeers, ABurningEnemyShowsItsFireOnTheGuestAndTheGuestHearsEachTick) {
    engine::GameObject* go = Spawn("Test/Enemy");
    auto* host = go->GetComponent<CreatureObject>();
    Host([&] {
        host->Init();
        host->SetHpMax(40);
        host->SetCurrentHp(40);
    });
    // The guest needs these steps to receive the spawned enemy before OnGuest can look it up.
    Step(3);
    auto* guest = OnGuest(go)->GetComponent<CreatureObject>();
    std::vector<float> heard;
    // Connected after the starting health has gone across, so the list holds the ticks alone and
    // not the 40.
    guest->OnHPChanged.Connect([&](float hp, float) { heard.push_back(hp); });
    Host([&] { host->AddBuff(std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>("BuffDOTBurn(2)"))); });
    Step(2);
    ASSERT_EQ(guest->fxs.size(), 1u);
    EXPECT_EQ(guest->fxs[0]->name(), "FX_Burn");
    // Just past the second tick at 4 s. Each tick takes 40 / 4 = 10, so the guest hears 30 and
    // then 20, each once.
    Step(int(4.2 / testing_support::TwoPeers::kFrame));
    EXPECT_EQ(heard, (std::vector<float>{30, 20}));
    EXPECT_TRUE(guest->fxs.empty()) << "the fire goes with the last tick";
}

TEST_F(DotPeers, HaltedBulletsStandStillOnBothPeersAndTheRingIsScaledToTheRange) {
    engine::GameObject* casterGo = Spawn("Test/Enemy");
    auto* caster = casterGo->GetComponent<CreatureObject>();
    Host([&] {
        // The template builds a monster. The caster changes sides because halting spares bullets
        // of its own side.
        caster->SetFaction(Faction::Player);
        caster->Init();
    });
    Bullet* shot = Fire({1, 0}, Faction::Monster);
    Step(2);
    engine::GameObject* copy = OnGuest(&shot->gameObject());
    ASSERT_TRUE(copy);
    auto* guestShot = copy->GetComponent<Bullet>();
    Host([&] {
        // The shot was placed through its transform, so the colliders are brought up to date
        // before the skill looks for bullets in range.
        engine::Physics2D::SyncTransforms();
        SkillStopAround(shot->transform().position(), 4).Cast(*caster);
    });
    Step(2);
    EXPECT_EQ(shot->SyncSpeed(), 0);
    EXPECT_EQ(guestShot->SyncSpeed(), 0);
    // Taken after the halt has reached the guest; a copy still drifting on its own speed would
    // leave this spot in the 30 steps that follow.
    const engine::Vector3 seen = copy->transform().position();
    Step(30);
    EXPECT_EQ(copy->transform().position(), seen) << "it stands still on the guest too";
    for (engine::World* w : {&peers.host, &peers.guest}) {
        std::vector<Marker*> rings = Shown(*w, "FX_StopAround");
        ASSERT_EQ(rings.size(), 1u);
        // The ring is drawn for a range of 8 at scale 1, so a range of 4 gives 4 / 8 = 0.5.
        EXPECT_EQ(rings[0]->transform().localScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(rings[0]->transform().position(), shot->transform().position());
    }
    Host([&] { SkillStopAround({20, 0, 0}, 8).Cast(*caster); });
    Step(2);
    for (engine::World* w : {&peers.host, &peers.guest}) {
        bool full = false;
        // The first ring may still be showing, so the loop asks whether any ring has scale 1
        // instead of expecting exactly one.
        for (Marker* m : Shown(*w, "FX_StopAround")) full |= m->transform().localScale() == engine::Vector3{1, 1, 1};
        EXPECT_TRUE(full) << "range 8 draws at scale 1";
    }
}

}  // namespace
}  // namespace game::creaturetest
