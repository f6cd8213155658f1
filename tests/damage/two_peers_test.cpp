// A host's bullets and their copies on a guest: the same path straight, with
// a wave or homing added through the connection object, the same rebound,
// the end heard on the guest, and no hit ever decided there.
#include <cmath>

#include "ClientPeers.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "damage/BulletMovements.h"
#include "engine/core/Layers.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace game::damagepeers {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A creature that counts the hits offered to it.
struct Counted : CreatureObject {
    // Tests read this on a guest-only creature, where any value above 0 means the guest decided a
    // hit by itself.
    int hits = 0;
    // The override does not call the base, so a hit is counted but takes no health and the
    // creature stays in place however often it is struck.
    void OnDamage(DamageInfo) override { ++hits; }
};

void BuildShot(GameObject& go) {
    go.SetLayer(engine::Layers::NameToLayer("Damage"));
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.2f);
    go.AddComponent<Bullet>();
}

void BuildTarget(GameObject& go) {
    go.SetLayer(engine::Layers::NameToLayer("Enemy"));
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
    // A kinematic body with a trigger box can be found by bullets but is not pushed by contacts,
    // so the target stays where the test puts it.
    go.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    auto* box = go.AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<Counted>()->SetFaction(Faction::Monster);
}

class BulletPeers : public nettest::ClientPeers {
protected:
    BulletPeers() {
        // Registered in the constructor, so both templates are known before SetUp starts the two
        // peers.
        peers.RegisterTemplate("Test/Shot", BuildShot);
        peers.RegisterTemplate("Test/Target", BuildTarget);
    }
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
    // peers that did not start.
    void SetUp() override { ASSERT_TRUE(Start()); }

    // A host bullet flying at `angle` from `at`, spawned first and armed
    // after, as an emitter does; its guest copy once it has arrived.
    std::pair<Bullet*, Bullet*> Fire(Vector2 at, float angle, int rebounds = 0) {
        GameObject* go = Host([&] {
            GameObject* g = peers.host.Instantiate(*peers.host.FindTemplate("Test/Shot"));
            g->transform().SetPosition(at);
            g->transform().SetRotation(engine::Quaternion::AngleAxis(angle, {0, 0, 1}));
            // The spawn comes before the rebound count, Init and Setup, so what those three set
            // has to reach the guest after the object itself.
            peers.server().Spawn(*g, nullptr);
            auto* b = g->GetComponent<Bullet>();
            // Set before Init and Setup, so both already see this shot's rebound count.
            b->refractionTimes = rebounds;
            b->Init(1, Faction::Player, 1.0f, 0, 0, 2);
            b->Setup(5, 100, false);
            return g;
        });
        // Two steps give the spawn and the arming time to arrive. The copy may still be absent, in
        // which case the second pointer is null, so callers assert it before use.
        Step(2);
        GameObject* copy = OnGuest(go);
        return {go->GetComponent<Bullet>(), copy ? copy->GetComponent<Bullet>() : nullptr};
    }
    // A wall, solid with a trigger outline, in both worlds.
    void Wall(Vector2 at, Vector2 size) {
        // The wall has no network identity and is never spawned, so each world gets its own.
        // Without the guest's wall the copy would have nothing to meet there.
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope s(*w);
            GameObject* go = w->CreateGameObject("Wall");
            go->SetLayer(engine::Layers::NameToLayer("Terrain"));
            go->transform().SetPosition(at);
            go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
            auto* outline = go->AddComponent<engine::BoxCollider2D>();
            outline->SetSize(size);
            outline->SetIsTrigger(true);
        }
    }
    static Vector2 Pos(const Bullet* b) { return b->transform().position().xy(); }
    // Both copies close together, at every frame of a flight.
    void ExpectSamePath(Bullet* h, Bullet* g, int frames, float tolerance = 0.15f) {
        for (int i = 0; i < frames; ++i) {
            // Compared after every single step, so a short detour fails too. A failed ASSERT
            // leaves only this helper; the calling test goes on with its next statement.
            Step(1);
            ASSERT_LT((Pos(h) - Pos(g)).magnitude(), tolerance) << "frame " << i << " host " << Pos(h).x << ","
                                                                << Pos(h).y << " guest " << Pos(g).x << "," << Pos(g).y;
        }
    }
};

TEST_F(BulletPeers, TheGuestFliesItsCopyTheSameWayStraightWithAWaveAndHoming) {
    auto [straight, straightCopy] = Fire({0, 0}, 0);
    ASSERT_TRUE(straightCopy);
    EXPECT_FLOAT_EQ(straightCopy->speed.Get(), 5);
    ExpectSamePath(straight, straightCopy, 30);
    EXPECT_GT(Pos(straight).x, 2);

    auto [wave, waveCopy] = Fire({0, -3}, 0);
    ASSERT_TRUE(waveCopy);
    Host([&] { HostGateway()->RpcAddSineMove(&wave->gameObject()); });
    Step(2);
    ASSERT_NE(waveCopy->GetComponent<BulletMovementSine>(), nullptr);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        ExpectSamePath(wave, waveCopy, 1);
        // The shot starts at y = -3 with angle 0, so y + 3 is its sideways shift. A wave that
        // reached neither side would still pass the path check, and this sample rules that out.
        widest = std::max(widest, std::fabs(Pos(wave).y + 3));
    }
    EXPECT_GT(widest, 0.1f) << "the wave moved it off the straight line";

    GameObject* target = Spawn("Test/Target");
    Host([&] {
        // Placed and initialised before the homing shot exists; the three steps that follow let
        // the guest's target arrive at the same spot.
        target->transform().SetPosition(Vector3{6, 6, 0});
        target->GetComponent<Counted>()->Init();
    });
    Step(3);
    auto [homing, homingCopy] = Fire({0, 4}, 0);
    ASSERT_TRUE(homingCopy);
    Host([&] { HostGateway()->RpcAddTrackMove(&homing->gameObject()); });
    Step(2);
    // From (0, 4) the target at (6, 6) lies up and to the right. Small differences in heading add
    // to the distance between the copies, so the tolerance is wider than for the other paths.
    ExpectSamePath(homing, homingCopy, 30, 0.25f);
    EXPECT_GT(Pos(homing).y, 4.3f) << "it turned towards the target";
}

TEST_F(BulletPeers, AReboundTurnsBothCopiesAndTheEndIsHeardOnTheGuest) {
    // Centred on x = 3 and 1 wide, its near face is at x = 2.5. A shot at 30 degrees gets there at
    // a height of about 1.4, well inside the wall's span of -5 to 5.
    Wall({3, 0}, {1, 10});
    auto [b, copy] = Fire({0, 0}, 30, 1);
    ASSERT_TRUE(copy);
    int guestEnds = 0;
    Vector3 endedAt;
    // Connected before the rebound, so the final count of 1 also shows that the rebound did not
    // end the copy.
    copy->OnDamageEnd.Connect([&](Vector3 p) {
        ++guestEnds;
        endedAt = p;
    });
    ASSERT_TRUE(peers.StepUntil([&] { return b->remainRefractionTimes == 0; }, 60));
    // The wait above watches the host's counter only; these steps let the guest's copy turn as
    // well.
    Step(3);
    // An upright wall mirrors the x part of the direction: 180 - 30 = 150 degrees.
    EXPECT_NEAR(b->transform().rotation().PlanarAngle(), 150, 1);
    EXPECT_NEAR(copy->transform().rotation().PlanarAngle(), 150, 1);
    ExpectSamePath(b, copy, 10);

    // The unspawn may destroy the copy, so a Ref is taken while it still exists; afterwards it can
    // be tested where the raw pointer could not.
    const engine::Ref<GameObject> copyObject = engine::MakeRef(&copy->gameObject());
    Host([&] { b->EndDamage(); });
    Step(3);
    EXPECT_EQ(guestEnds, 1);
    // Far tighter than the 0.15 allowed in flight: the guest has to report the host's end point,
    // not roughly where its own copy was.
    EXPECT_LT((endedAt.xy() - Pos(b)).magnitude(), 0.01f);
    EXPECT_TRUE(!copyObject || !copyObject->activeSelf()) << "the unspawn takes the guest's copy out of play";
}

TEST_F(BulletPeers, AContactOnTheGuestHurtsNothingAndLeavesTheBulletToTheHost) {
    // A creature only the guest has, in the copy's path: the host's bullet
    // meets nothing and flies on, so the guest's copy must too.
    Counted* local = Guest([&] {
        GameObject* go = peers.guest.CreateGameObject("GuestOnly");
        // The builder is called directly instead of spawning the template, so the host never
        // learns of this creature. It is a Monster and the shot a Player's, so being on the same
        // side is not what spares it.
        BuildTarget(*go);
        go->transform().SetPosition(Vector3{2, 0, 0});
        return go->GetComponent<Counted>();
    });
    auto [b, copy] = Fire({0, 0}, 0);
    ASSERT_TRUE(copy);
    Step(40);
    EXPECT_EQ(local->hits, 0);
    EXPECT_TRUE(copy->gameObject().activeSelf());
    // Beyond the creature at x = 2, so the copy really passed through it and did not stop short.
    EXPECT_GT(Pos(copy).x, 3);
}

}  // namespace
}  // namespace game::damagepeers
