// A creature on a host and its copy on a guest: synchronised fields, health
// notices, attached effects, replayed tracks, a guest-driven creature and
// the road from a hit to the creature leaving the world.
#include <limits>

#include "ClientPeers.h"
#include "CreatureTestSupport.h"
#include "creatures/BuffSpeed.h"
#include "creatures/EnemyOutMapCheck.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"

namespace game::creaturetest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// Carries no data. It tags the effect objects, so that Shown can find them in a world by type and
// then tell them apart by name.
struct Marker : engine::Component {};

// Counts the calls instead of playing anything. Each peer's creature has its own, so the guest's
// counts show what was played on the guest.
struct Sounds : engine::Component, ICreatureSound {
    int hurt = 0, dead = 0;
    void BindSkeleton(engine::SkeletonAnimation&) override {}
    void PlayHurtSound() override { ++hurt; }
    void PlayDeadSound() override { ++dead; }
};

struct Controller : engine::Component, ICreatureController {
    bool IsDisableValue() const override { return false; }
};

// Stands in for the player creature, which faces its aim.
struct Hero : CreatureObject {
    bool IsPlayer() const override { return true; }
};

// The bars shown for leaders: on which peer, and the health each heard first.
struct Bars {
    // Static because the maker is a plain function with no object to write to. The lists last from
    // test to test, so a test clears them first.
    static inline std::vector<engine::World*> made;
    static inline std::vector<std::pair<engine::World*, float>> firstHp;
    // Runs once for each leader on each peer and notes the world it ran in. The flag is held by a
    // shared pointer, so copies of the callback share it; exchange returns the old value, so only
    // the first notice is stored. Notices of 6 and then 5 leave 6 in the list.
    static void Make(CreatureObject& leader) {
        engine::World* w = &leader.world();
        made.push_back(w);
        auto heard = std::make_shared<bool>(false);
        leader.OnHPChanged.Connect([w, heard](float hp, float) {
            if (!std::exchange(*heard, true)) firstHp.emplace_back(w, hp);
        });
    }
};

// Both peers build their objects with this, so host and guest have the same components. The
// creature is added last, when the parts it works with are already on the object. A hero differs
// in its type, its controller and its faction.
void BuildCreature(engine::GameObject& go, bool hero, bool leader = false) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
    auto* body = go.AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<engine::SkeletonAnimation>("test/hero");
    go.AddComponent<Sounds>();
    if (hero) go.AddComponent<Controller>();
    if (leader) go.AddComponent<LeaderObjectAddon>();
    CreatureObject* c = hero ? go.AddComponent<Hero>() : go.AddComponent<CreatureObject>();
    c->SetFaction(hero ? Faction::Player : Faction::Monster);
    c->hurtParticle = "Test/Blood";
    c->idleAnimation = "idle";
}

struct DeadBefore {
    int seen = 0;
    void On(CreatureDeadBeforeEvent&) { ++seen; }
};

class CreaturePeers : public nettest::ClientPeers {
protected:
    // A template is known to both peers under one path, which lets the guest build its copy of
    // what the host spawns. The effects are bare markers, since the tests only count them and read
    // their names.
    CreaturePeers() {
        peers.RegisterTemplate("Test/Creature", [](engine::GameObject& go) { BuildCreature(go, false); });
        peers.RegisterTemplate("Test/Hero", [](engine::GameObject& go) { BuildCreature(go, true); });
        peers.RegisterTemplate("Test/Leader", [](engine::GameObject& go) { BuildCreature(go, false, true); });
        for (const char* fx : {"Test/Blood", "Test/FxA", "Test/FxB", "Test/Ghost"})
            peers.RegisterTemplate(fx, [](engine::GameObject& go) { go.AddComponent<Marker>(); });
    }
    // A failed assertion here keeps the test body from running, so the tests may take a live
    // connection and filled pools for granted. The pools give the short keys, such as "A", that
    // creatures use for their effects.
    void SetUp() override {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(UseFxPools({{"A", "Test/FxA"}, {"B", "Test/FxB"}, {"GhostEnemy", "Test/Ghost"}}));
    }
    // A started creature on the host and its copy on the guest.
    std::pair<CreatureObject*, CreatureObject*> Spawned(const char* path = "Test/Creature", int owner = -1) {
        engine::GameObject* go = Spawn(path, owner);
        auto* c = go->GetComponent<CreatureObject>();
        Host([&] { c->Init(); });
        Step(3);
        engine::GameObject* copy = OnGuest(go);
        return {c, copy ? copy->GetComponent<CreatureObject>() : nullptr};
    }
    // Keeps the order of the list, which is what the tests compare, and leaves out entries whose
    // object is gone.
    static std::vector<std::string> FxNames(const CreatureObject* c) {
        std::vector<std::string> out;
        for (const auto& fx : c->fxs)
            if (fx) out.push_back(fx->name());
        return out;
    }
    // Counts in one peer's world only, so an effect shown on the host does not pass for one shown
    // on the guest.
    int Shown(engine::World& w, const char* name) {
        int n = 0;
        for (Marker* m : w.FindObjectsOfType<Marker>())
            if (m->gameObject().name() == name) ++n;
        return n;
    }
};

TEST(CreatureState, TheFirstStateCarriesTheFiveFieldsWithoutAMaskAndEqualValuesMarkNothing) {
    engine::World world;
    engine::WorldScope scope(world);
    auto* c = world.CreateGameObject("Creature")->AddComponent<CreatureObject>();
    engine::NetworkWriter w;
    c->OnSerialize(w, true);
    EXPECT_EQ(w.data().size(), 4u + 8 + 1 + 1 + 12);  // float, 2 floats, bool, bool, 3 floats
    // Clears the marks left by setting the creature up, so that the bits read below come only from
    // the assignments that follow.
    c->ClearAllDirtyBits();
    c->moveSpeedPercent = c->moveSpeedPercent.Get();
    c->isAlive = true;
    EXPECT_EQ(c->dirtyBits(), 0u);
    c->isAlive = false;
    c->velocity = engine::Vector3{1, 0, 0};
    // The bits follow the order of the fields: the fourth, isAlive, is 8, and the fifth, velocity,
    // is 16. Writing an equal value earlier set neither.
    EXPECT_EQ(c->dirtyBits(), 8u | 16u);
}

TEST_F(CreaturePeers, TheGuestHearsOfHealthWhileItsOwnValueStaysStale) {
    auto [host, guest] = Spawned();
    ASSERT_TRUE(guest);
    std::vector<float> bar;
    guest->OnHPChanged.Connect([&](float hp, float) { bar.push_back(hp); });
    Host([&] { host->OnDamage([] {
        DamageInfo d;
        d.damage = 3;
        return d;
    }()); });
    Step(2);
    // The creature starts with 10 health, so a hit of 3 leaves 7. The number reaches the guest in
    // the notice only; current health is not among the synchronised fields, which is why the
    // guest's own value still reads 0.
    EXPECT_THAT(bar, ElementsAre(7.0f));
    EXPECT_FLOAT_EQ(guest->CurrentHp(), 0);
    EXPECT_EQ(guest->GetComponent<Sounds>()->hurt, 1);  // the hurt was shown there too
}

TEST_F(CreaturePeers, TheGuestRebuildsTheAttachedEffectsInTheHostsOrder) {
    auto [host, guest] = Spawned();
    ASSERT_TRUE(guest);
    Host([&] {
        for (const char* k : {"A", "A", "B"}) host->AddFX(k);
    });
    Step(2);
    EXPECT_THAT(FxNames(guest), ElementsAre("A", "A", "B"));
    Host([&] {
        host->RemoveFX("A");
        host->RemoveFX("missing");  // still sends the list
    });
    Step(2);
    // Removing a key takes off one effect, not all of that name, and the rest keep their order.
    // The count below also shows that rebuilding the list leaves no earlier "A" on view.
    EXPECT_THAT(FxNames(guest), ElementsAre("A", "B"));
    EXPECT_EQ(Shown(peers.guest, "A"), 1);
}

TEST_F(CreaturePeers, TracksAreReplayedOnTheGuestAFrameAfterTheStart) {
    // Spawned is not used here, because the guest's tracks have to be cleared between the spawn
    // and the host's Init.
    engine::GameObject* go = Spawn("Test/Creature");
    auto* host = go->GetComponent<CreatureObject>();
    Step(1);
    auto* guest = OnGuest(go)->GetComponent<CreatureObject>();
    auto* guestSkeleton = guest->skeleton.get();
    // Empties whatever the guest's copy started by itself, so an "idle" found later can only have
    // been replayed from the host.
    Guest([&] { guestSkeleton->state()->ClearTracks(); });
    Host([&] { host->Init(); });
    Step(1);
    Step(2);
    engine::TrackEntryPtr e = guestSkeleton->state()->GetCurrent(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->animationName(), "idle");
    EXPECT_TRUE(e->loop);
    // A restart binds the host's hooks once only.
    engine::AnimationState* state = host->skeleton->state();
    // The numbers of listeners are taken before the second Init and must not grow. A hook bound
    // twice would handle each track start and each event twice.
    const size_t starts = state->start.size(), events = state->event.size();
    Host([&] { host->Init(); });
    EXPECT_EQ(state->start.size(), starts);
    EXPECT_EQ(state->event.size(), events);
}

TEST_F(CreaturePeers, AGuestsAimTurnsItsOwnViewAtOnceAndTheHostsOnArrival) {
    auto [host, guest] = Spawned("Test/Hero", 1);
    ASSERT_TRUE(guest);
    ASSERT_TRUE(Guest([&] { return guest->hasAuthority(); }));
    // The guest owns this hero, so it may give the order. No step lies between this and the first
    // check, so the turn seen there is made locally, without waiting for the host.
    Guest([&] { guest->CommandAim({-1, 0}, true); });
    EXPECT_TRUE(guest->isFlipX);
    Step(2);
    EXPECT_TRUE(host->isFlipX);
    EXPECT_EQ(host->faceDirection.Get(), (engine::Vector2{-1, 0}));
}

TEST_F(CreaturePeers, AGuestDrivenCreatureEndsAtTheSamePlaceOnBothPeers) {
    auto [host, guest] = Spawned("Test/Hero", 1);
    ASSERT_TRUE(guest);
    Guest([&] { guest->CommandMove({1, 0}); });
    Step(40);
    Guest([&] { guest->CommandMove({0, 0}); });
    // Time for the last poses to arrive after the guest has stopped; compared while still moving,
    // the host would lag behind.
    Step(30);
    const float guestX = guest->transform().position().x;
    // Without this the comparison below would also pass if neither copy had moved at all.
    EXPECT_GT(guestX, 0.5f);
    EXPECT_NEAR(host->transform().position().x, guestX, 1e-3);
    // A pose that is not a number never reaches the host.
    engine::LogCapture capture;
    auto* sync = Host([&] { return host->GetComponent<engine::NetworkTransform>(); });
    Host([&] { sync->CmdClientPose({std::numeric_limits<float>::quiet_NaN(), 0, 0}, engine::Quaternion::identity()); });
    EXPECT_TRUE(capture.Contains("not a number"));
    EXPECT_NEAR(host->transform().position().x, guestX, 1e-3);

    // Nor one far beyond any room, however often it comes: its refusal is
    // logged once for the connection, then counted.
    capture.Clear();
    // Every value is finite, so the check for numbers alone would let them through, and each is
    // past the bound of 100000, the closest being 1.5e5. They are set on the guest's own copy and
    // sent by its normal updates, with four steps for each to go out.
    for (float x : {2.2e7f, -3e38f, 1.5e5f, 2.2e7f, 9e9f}) {
        Guest([&] { guest->transform().SetPosition({x, 0, 0}); });
        Step(4);
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "beyond 100000 units"), 1);
    EXPECT_NEAR(host->transform().position().x, guestX, 1e-3);
    const auto refusals = Host([] { return engine::NetworkServer::Current()->connections().at(1)->refusals(); });
    ASSERT_TRUE(refusals.contains("poses beyond the world's bounds"));
    // A lower bound, since the number of poses sent during these twenty steps is not fixed by the
    // test. The one warning above against at least four refusals here shows that the later ones
    // are counted without a log line.
    EXPECT_GE(refusals.at("poses beyond the world's bounds"), 4);
}

TEST_F(CreaturePeers, AKillOnTheHostPlaysOutOnTheGuestAndTheCreatureLeaves) {
    auto [host, guest] = Spawned();
    ASSERT_TRUE(guest);
    engine::GameObject* hostObject = &host->gameObject();
    DeadBefore relayed;
    // The listener is added on the guest, so it hears the event only once it has been relayed
    // there. The subscription is kept in a variable for the length of the test.
    EventDispatcher::Subscription sub =
        Guest([&] { return EventDispatcher::Instance().AddListener<CreatureDeadBeforeEvent>({&relayed, &DeadBefore::On}); });
    int afterKilled = 0;
    guest->OnAfterKilled.Connect([&] { ++afterKilled; });
    DamageInfo hit;
    // The first hit takes 4 of 10 health and is survived, so it shows the hurt. The second, of 40,
    // is more than what is left and kills.
    hit.damage = 4;
    hit.forceVector = {1, 0};
    Host([&] { host->OnDamage(hit); });
    Step(2);
    auto* sounds = guest->GetComponent<Sounds>();
    EXPECT_EQ(sounds->hurt, 1);
    Step(6);  // blood shows at most once a tenth of a second
    hit.damage = 40;
    Host([&] { host->OnDamage(hit); });
    Step(2);
    EXPECT_EQ(sounds->hurt, 1);  // a killing hit shows no hurt
    EXPECT_EQ(sounds->dead, 1);
    EXPECT_EQ(relayed.seen, 1);
    // One for each hit: the killing hit still shows blood, although it plays no hurt sound.
    EXPECT_EQ(Shown(peers.guest, "Blood"), 2);
    Step(15);  // the wait before the spirit
    EXPECT_EQ(Shown(peers.guest, "GhostEnemy"), 1);
    EXPECT_EQ(afterKilled, 1);
    Step(20);  // the shrink
    EXPECT_FALSE(OnGuest(hostObject));
    // Checked again after the creature has left, because its removal must not send the event or
    // show the spirit a second time.
    EXPECT_EQ(relayed.seen, 1);
    EXPECT_EQ(Shown(peers.guest, "GhostEnemy"), 1);
}

TEST_F(CreaturePeers, AnActivatedLeaderShowsItsBarFilledToItsHealthOnBothPeers) {
    Bars::made.clear();
    Bars::firstHp.clear();
    // Set before the leader is spawned, so both peers' bars go through Bars::Make. The old maker
    // is kept to be put back, since the setting is static.
    const LeaderObjectAddon::BarMaker previous = LeaderObjectAddon::SetBarMaker(&Bars::Make);
    auto [host, guest] = Spawned("Test/Leader");
    ASSERT_TRUE(guest);
    // The host watches its monsters for leaving the floor; the guest does not.
    EXPECT_TRUE(host->GetComponent<EnemyOutMapCheck>());
    EXPECT_FALSE(guest->GetComponent<EnemyOutMapCheck>());
    DamageInfo hit;
    // The hit comes before the activation and leaves 6 of 10. The guest's own health value is
    // stale, so a bar there that first hears 6 must have been told by the host.
    hit.damage = 4;
    Host([&] { host->OnDamage(hit); });
    Step(2);
    Host([&] { host->GetComponent<LeaderObjectAddon>()->Active(); });
    Step(2);
    LeaderObjectAddon::SetBarMaker(previous);
    // Unordered, because which peer makes its bar first does not matter, only that each makes
    // exactly one.
    EXPECT_THAT(Bars::made, UnorderedElementsAre(&peers.host, &peers.guest));
    EXPECT_THAT(Bars::firstHp, UnorderedElementsAre(Pair(&peers.host, 6.0f), Pair(&peers.guest, 6.0f)));
}

TEST_F(CreaturePeers, AFrozenCreatureStopsItsAnimationOnBothPeersAndTheGuestReadsSpeedZero) {
    auto [host, guest] = Spawned();
    ASSERT_TRUE(guest);
    auto timeScale = [](CreatureObject* c) { return c->skeleton->state()->timeScale; };
    Host([&] {
        // Two slows of 60 percent add up to more than the whole: 100 - 60 - 60 is -20, yet the
        // percentage must read 0 on the guest. Two buffs also show one frozen effect, not two.
        for (int i = 0; i < 2; ++i) host->AddBuff(std::make_shared<BuffFreeze>(-60.f, 5.f));
    });
    Step(3);
    EXPECT_EQ(guest->moveSpeedPercent.Get(), 0);
    EXPECT_EQ(guest->MoveSpeed(), 0);
    EXPECT_EQ(timeScale(host), 0);
    EXPECT_EQ(timeScale(guest), 0);
    EXPECT_THAT(FxNames(guest), ElementsAre("FX_Frozon"));
    // Clearing must undo all three signs on the guest: the speed goes back to 100 percent, the
    // animation runs at its normal rate and the effect is gone.
    Host([&] { host->ClearBuff(); });
    Step(3);
    EXPECT_EQ(guest->moveSpeedPercent.Get(), 100);
    EXPECT_EQ(timeScale(guest), 1);
    EXPECT_TRUE(FxNames(guest).empty());
}

}  // namespace
}  // namespace game::creaturetest
