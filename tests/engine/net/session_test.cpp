// Two peers in one process over the in-memory transport: sessions, spawning,
// remote calls and synchronised state as the game relies on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "NetProbe.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace {

using engine::GameObject;
using engine::NetworkConnectionPtr;
using engine::NetworkIdentity;
using nettest::Probe;
using nettest::ProbeOf;

// Records the session callbacks it gets, after the default handling.
class RecordingManager : public engine::NetworkManager {
public:
    std::vector<std::string> events;
    void OnServerConnect(const NetworkConnectionPtr& c) override {
        // The base runs first, so an event raised by its default handling would be recorded ahead
        // of this one. The tests compare these strings literally, so order and wording both
        // matter.
        NetworkManager::OnServerConnect(c);
        events.push_back("server connect " + std::to_string(c->connectionId()));
    }
    void OnServerDisconnect(const NetworkConnectionPtr& c) override {
        NetworkManager::OnServerDisconnect(c);
        events.push_back("server disconnect " + std::to_string(c->connectionId()));
    }
    void OnClientConnect(const NetworkConnectionPtr& c) override {
        NetworkManager::OnClientConnect(c);
        events.push_back("client connect");
    }
    // Unlike the connect and disconnect overrides, this one replaces the base's handler and does
    // nothing but record.
    void OnClientReady(const NetworkConnectionPtr&) override { events.push_back("client ready"); }
    void OnClientDisconnect(const NetworkConnectionPtr& c) override {
        NetworkManager::OnClientDisconnect(c);
        events.push_back("client disconnect");
    }
    void OnServerSceneChanged(const std::string& s) override { events.push_back("server scene " + s); }
};

// The scene tests depend on the players outliving a scene load: without DontDestroyOnLoad, the
// lookups of a player after ServerChangeScene would find nothing.
void BuildPlayer(GameObject& go) {
    go.world().DontDestroyOnLoad(&go);  // as the game's connection object does
    nettest::BuildProbe(go);
}

// Each test starts with host and guest connected and a Probe player spawned for each of them. The
// usual pattern is to act on the host's object, step the peers, then look at the guest's copy
// found through OnGuest.
class SessionTest : public testing_support::TwoPeerTest {
protected:
    void SetUp() override {
        Probe::Register();
        peers.RegisterTemplate("Prefabs/NetPlayer", BuildPlayer);
        peers.RegisterTemplate("Prefabs/Thing", nettest::BuildProbe);
        peers.RegisterTemplate("Prefabs/Mover", [](GameObject& go) {
            go.AddComponent<NetworkIdentity>();
            go.AddComponent<engine::NetworkTransform>();
        });
        std::tie(hostManager, guestManager) = peers.CreateManagers<RecordingManager>();
        // Both the templates and this name must be in place before Connect, since joining is what
        // spawns the player objects.
        hostManager->playerPrefab = guestManager->playerPrefab = "Prefabs/NetPlayer";
        // A fatal failure in SetUp makes gtest skip the test's body, so the tests may use both
        // connections and their players without checking them first.
        ASSERT_TRUE(peers.Connect());
    }

    NetworkIdentity* HostPlayer() { return peers.server().localConnection()->identity(); }
    NetworkIdentity* GuestPlayerOnHost() { return peers.guestConnection()->identity(); }
    // The net id is what ties a host object to its copy. Passing null gives null, so a failed
    // lookup surfaces in the caller's assertion. An object taken off the network has id 0 and can
    // no longer be matched this way.
    NetworkIdentity* OnGuest(NetworkIdentity* hostObject) {
        return hostObject ? peers.guestClient().FindSpawned(hostObject->netId()) : nullptr;
    }
    // A spawned object of "Prefabs/Thing" made on the host.
    GameObject* SpawnThing(engine::Vector3 at = {}, const NetworkConnectionPtr& owner = nullptr) {
        // Spawning takes effect on the host at once, but the guest has no copy until the peers are
        // stepped, so a caller has to step before using OnGuest.
        GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Prefabs/Thing"), at, {});
        EXPECT_TRUE(peers.server().Spawn(*go, owner));
        return go;
    }

    RecordingManager* hostManager = nullptr;
    RecordingManager* guestManager = nullptr;
};

TEST_F(SessionTest, EachConnectionGetsOnePlayerObjectAndIsReady) {
    // The host counts as a connection too: its own local one and the guest's make two.
    ASSERT_EQ(peers.server().connections().size(), 2u);
    for (auto& [id, conn] : peers.server().connections()) {
        EXPECT_TRUE(conn->isReady()) << id;
        ASSERT_NE(conn->identity(), nullptr) << id;
        EXPECT_EQ(conn->identity()->connectionToClient(), conn);
    }
    EXPECT_TRUE(peers.server().localConnection()->isLocal());
    EXPECT_TRUE(HostPlayer()->isLocalPlayer());
    EXPECT_TRUE(HostPlayer()->hasAuthority());
    EXPECT_FALSE(GuestPlayerOnHost()->isLocalPlayer());

    // The same two objects seen from the other side, with the roles swapped: the guest's player is
    // local there and the host's is not.
    NetworkIdentity* own = OnGuest(GuestPlayerOnHost());
    NetworkIdentity* other = OnGuest(HostPlayer());
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->isLocalPlayer() && own->hasAuthority());
    EXPECT_FALSE(other->isLocalPlayer() || other->hasAuthority());
    // The host's own connection takes id 0 and the guest's id 1; later tests rely on that 1 in
    // their expected texts.
    EXPECT_EQ(hostManager->events,
              (std::vector<std::string>{"server connect 0", "client ready", "client connect", "server connect 1"}));
    EXPECT_EQ(guestManager->events, (std::vector<std::string>{"client ready", "client connect"}));
}

TEST_F(SessionTest, SpawnAndUnspawnWithTheDefaultAndACustomHandler) {
    struct Case {
        const char* name;
        bool custom;
    };
    for (Case c : {Case{"default", false}, Case{"custom", true}}) {
        SCOPED_TRACE(c.name);
        // A custom handler keeps one reusable copy, as the object pool does.
        engine::Ref<GameObject> pooled;
        int spawned = 0, unspawned = 0;
        // The handler is registered on the guest under the id of the template, which is what a
        // spawn names, and not under a particular object.
        engine::AssetId asset = engine::AssetId::Of(*peers.guest.FindTemplate("Prefabs/Thing"));
        if (c.custom)
            peers.guestClient().RegisterSpawnHandler(
                asset,
                [&](engine::Vector3 position, engine::AssetId) {
                    ++spawned;
                    // A Ref reads as empty before the first use and again once its object is
                    // destroyed, so a copy is built just when there is none to reuse.
                    if (!pooled) pooled = engine::MakeRef(peers.guest.Instantiate(*peers.guest.FindTemplate("Prefabs/Thing")));
                    pooled->SetActive(true);
                    pooled->transform().SetPosition(position);
                    return pooled.get();
                },
                [&](GameObject& go) {
                    ++unspawned;
                    go.SetActive(false);
                });
        else peers.guestClient().UnregisterSpawnHandler(asset);

        GameObject* thing = SpawnThing({3, 4, 0});
        thing->GetComponent<Probe>()->speed = 2.5f;  // before the first send: part of the full state
        auto* id = thing->GetComponent<NetworkIdentity>();
        // The first step delivers the spawn together with the speed set above, which is why the
        // copy has one full state and needs no later update.
        peers.Step();
        NetworkIdentity* copy = OnGuest(id);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->gameObject().transform().position(), (engine::Vector3{3, 4, 0}));
        EXPECT_FLOAT_EQ(ProbeOf(copy)->speed, 2.5f);
        EXPECT_EQ(ProbeOf(copy)->fullStates, 1);
        EXPECT_EQ(spawned, c.custom ? 1 : 0);

        // A Ref can still be asked after its object is destroyed, which a plain pointer could not;
        // the checks after the unspawn depend on that.
        engine::Ref<GameObject> copyObject(&copy->gameObject());
        // Kept before UnSpawn resets the id to 0, since the guest has to be searched by the old
        // number.
        uint32_t netId = id->netId();
        peers.server().UnSpawn(*thing);
        EXPECT_EQ(id->netId(), 0u);  // the host keeps its object, off the network
        EXPECT_FALSE(thing->IsDestroyPending());
        peers.Step();
        EXPECT_EQ(peers.guestClient().FindSpawned(netId), nullptr);
        if (c.custom) {
            ASSERT_TRUE(copyObject);  // handed back, not destroyed
            EXPECT_FALSE(copyObject->activeSelf());
            EXPECT_EQ(unspawned, 1);
            // Spawned again, the handler hands out the same copy.
            peers.server().Spawn(*thing);
            peers.Step();
            EXPECT_EQ(OnGuest(id), copyObject->GetComponent<NetworkIdentity>());
            // Destroying on the host reaches the guest's handler just as UnSpawn did: the copy is
            // handed back a second time, taking the count from 1 to 2.
            peers.server().Destroy(*thing);
            peers.Step();
            EXPECT_EQ(unspawned, 2);
        } else {
            EXPECT_FALSE(copyObject);
            // Already off the network by now, so the object is destroyed through its world and not
            // through the server.
            peers.host.Destroy(thing);
            peers.Step();
        }
    }
}

TEST_F(SessionTest, BroadcastRunsOnTheHostsOwnPeerAndOnTheGuest) {
    Probe* hostProbe = ProbeOf(GuestPlayerOnHost());  // the owner is not left out
    ASSERT_TRUE(hostProbe->SendRpc("RpcPing", 3, std::string("hi")));
    // Checked before any step, so the host's run happens inside SendRpc itself. The exact list
    // also shows that the call ran there once.
    EXPECT_EQ(hostProbe->ran, (std::vector<std::string>{"RpcPing 3 hi"}));  // at once on the host's peer
    peers.Step();
    EXPECT_EQ(ProbeOf(OnGuest(GuestPlayerOnHost()))->ran, (std::vector<std::string>{"RpcPing 3 hi"}));
}

TEST_F(SessionTest, CommandsRunOnlyForTheOwnerUnlessTheyWaiveIt) {
    engine::LogCapture log;
    // Both probes are the guest's copies: one of its own player, the other of the host's player,
    // which it does not own.
    Probe* guestOwn = ProbeOf(OnGuest(GuestPlayerOnHost()));
    Probe* guestOther = ProbeOf(OnGuest(HostPlayer()));
    EXPECT_TRUE(guestOwn->SendCommand("CmdPoke", 1));
    // SendCommand still returns true: the result says that the call was sent, while ownership is
    // judged when the host receives it.
    EXPECT_TRUE(guestOther->SendCommand("CmdPoke", 2));  // not the guest's: refused on the host
    EXPECT_TRUE(guestOther->SendCommand("CmdOpen", 3));  // waives the check
    peers.Step();
    EXPECT_EQ(ProbeOf(GuestPlayerOnHost())->ran, (std::vector<std::string>{"CmdPoke 1"}));
    EXPECT_EQ(ProbeOf(HostPlayer())->ran, (std::vector<std::string>{"CmdOpen 3 from 1"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "command CmdPoke on 'NetPlayer' refused: connection 1"), 1);
    // A refused command is dropped and logged, but it does not cost the sender its connection.
    EXPECT_TRUE(peers.guestConnection()->isConnected());

    // The host sends its own commands through its local connection, checked the same way.
    ProbeOf(HostPlayer())->SendCommand("CmdPoke", 4);
    // The host's local connection does not own the guest's player, so this is refused as well. No
    // step follows, because the host's own commands are run or refused at once; the last entry
    // therefore stays "CmdPoke 1".
    ProbeOf(GuestPlayerOnHost())->SendCommand("CmdPoke", 5);
    EXPECT_EQ(ProbeOf(HostPlayer())->ran.back(), "CmdPoke 4");
    EXPECT_EQ(ProbeOf(GuestPlayerOnHost())->ran.back(), "CmdPoke 1");
}

TEST_F(SessionTest, TargetedCallReachesOnlyItsConnection) {
    Probe* onHost = ProbeOf(HostPlayer());
    Probe* onGuest = ProbeOf(OnGuest(HostPlayer()));
    // Both calls go out from one object, and each list below must hold exactly one entry, so a
    // call that reached the wrong peer would show up as an extra one.
    onHost->SendTarget(peers.guestConnection(), "TargetNote", 5);
    onHost->SendTarget(peers.server().localConnection(), "TargetNote", 6);
    peers.Step();
    EXPECT_EQ(onGuest->ran, (std::vector<std::string>{"TargetNote 5"}));
    EXPECT_EQ(onHost->ran, (std::vector<std::string>{"TargetNote 6"}));
}

TEST_F(SessionTest, FieldChangesTravelWithOnlyTheirBits) {
    Probe* host = ProbeOf(HostPlayer());
    Probe* guest = ProbeOf(OnGuest(HostPlayer()));
    host->level = 7;
    peers.Step();
    EXPECT_EQ(guest->level, 7);
    // Bit 0 stands for speed and bit 1 for level, so a change of level alone gives 2, and the two
    // travelling together further down give 3.
    EXPECT_EQ(guest->lastMask, 2u);  // level is the second field
    EXPECT_EQ(guest->updates, 1);

    host->level = 7;  // equal: nothing to send
    // This has to equal the value speed already has, or an update would go out and the count below
    // would be 2.
    host->speed = 1.0f;
    peers.Step();
    EXPECT_EQ(guest->updates, 1);

    // Changes within one send interval wait, then travel together.
    host->speed = 4.0f;
    peers.Step();
    host->level = 8;
    // These steps let the send interval run out. Sent separately, the two changes would make three
    // updates in all, the last with a mask of 2, in place of two updates and a mask of 3.
    peers.Step(3);
    EXPECT_EQ(guest->updates, 2);
    EXPECT_EQ(guest->lastMask, 3u);
    EXPECT_FLOAT_EQ(guest->speed, 4.0f);
    EXPECT_EQ(guest->level, 8);
}

TEST_F(SessionTest, OneFrameCarriesEveryObjectsChangesAndPassesOverACopyTheGuestRemoved) {
    GameObject* first = SpawnThing();
    GameObject* second = SpawnThing();
    // Enough frames for both copies to arrive and for the interval before the next send to pass.
    peers.Step(4);
    Probe* firstCopy = ProbeOf(OnGuest(first->GetComponent<NetworkIdentity>()));
    Probe* secondCopy = ProbeOf(OnGuest(second->GetComponent<NetworkIdentity>()));
    ASSERT_TRUE(firstCopy && secondCopy);
    // Removed on the guest alone, so the host still counts the first object as spawned and goes on
    // sending its changes.
    peers.guest.Destroy(&firstCopy->gameObject());
    // Stepping just the guest carries out the removal before the host sends anything more.
    peers.guest.Step(testing_support::TwoPeers::kFrame);

    engine::LogCapture log;
    first->GetComponent<Probe>()->level = 3;
    second->GetComponent<Probe>()->level = 4;
    peers.Step(2);
    // The second object's changes follow those of the missing copy in the same frame. They are
    // read correctly only if the guest skips exactly the first object's part.
    EXPECT_EQ(secondCopy->level, 4);
    EXPECT_EQ(secondCopy->updates, 1);
    EXPECT_TRUE(peers.guestClient().isConnected());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SessionTest, AReusedObjectsChangesArriveEachTimeItIsSpawned) {
    GameObject* thing = SpawnThing();
    auto* id = thing->GetComponent<NetworkIdentity>();
    Probe* probe = thing->GetComponent<Probe>();
    peers.Step(4);
    // Changed, then taken off the network before its changes went out.
    probe->level = 1;
    // The change to 1 is still waiting when the object leaves the network. It must neither be sent
    // late nor keep the object from reporting changes after the next spawn.
    peers.server().UnSpawn(*thing);
    peers.Step(2);
    probe->level = 2;  // off the network: nothing to send
    peers.Step(2);
    ASSERT_TRUE(peers.server().Spawn(*thing));
    peers.Step();
    Probe* copy = ProbeOf(OnGuest(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->level, 2);  // with its first state
    // Two rounds, because a reused object could report its first change and then fall silent. Each
    // round adds one item, so the count is n - 2: 1 for 3, then 2 for 4.
    for (int n : {3, 4}) {
        probe->level = n;
        probe->items.Add(n);
        peers.Step(4);
        EXPECT_EQ(copy->level, n);
        EXPECT_EQ(copy->items.Count(), n - 2);
    }
    // One update for each round. The first state is not counted, and nothing left over from before
    // the unspawn added a third.
    EXPECT_EQ(copy->updates, 2);
}

// Fills its list as the host spawns it.
struct FilledOnStart : engine::NetworkBehaviour {
    engine::SyncList<int32_t> items{this};
    // Runs while the object is being spawned, so the item is in the list when the first state is
    // written and is also a fresh change. Sent both ways, it would arrive as {7, 7}.
    void OnStartServer() override { items.Add(7); }
};

TEST_F(SessionTest, WhatTheHostsStartHookSetsArrivesOnceWithTheFirstState) {
    auto build = [](GameObject& go) {
        go.AddComponent<NetworkIdentity>();
        go.AddComponent<FilledOnStart>();
    };
    peers.RegisterTemplate("Prefabs/Filled", build);
    GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Prefabs/Filled"));
    ASSERT_TRUE(peers.server().Spawn(*go));
    // More steps than the first state needs, so that a second delivery of the same item would have
    // time to show.
    peers.Step(5);
    NetworkIdentity* copy = OnGuest(go->GetComponent<NetworkIdentity>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().GetComponent<FilledOnStart>()->items.items(), (std::vector<int32_t>{7}));
}

TEST_F(SessionTest, ListChangesReachTheGuestAndRaiseTheCallbackOnBothPeers) {
    Probe* host = ProbeOf(HostPlayer());
    Probe* guest = ProbeOf(OnGuest(HostPlayer()));
    host->items.Add(4);
    host->items.Add(9);
    host->items.Set(0, 5);
    host->items.RemoveAt(1);
    // The list goes {4}, {4, 9}, {5, 9}, {5}, and the callback is raised for each of these four
    // changes as it is made.
    EXPECT_EQ(host->listChanges, 4);
    peers.Step();
    EXPECT_EQ(guest->items.items(), (std::vector<int32_t>{5}));
    // The guest replays the four changes one by one and does not just take over the final list, so
    // it counts as many callbacks as the host.
    EXPECT_EQ(guest->listChanges, 4);

    engine::LogCapture log;
    guest->items.Add(1);  // only the host changes the list
    EXPECT_EQ(guest->items.size(), 1u);
    EXPECT_TRUE(log.Contains("changed on a guest"));

    // A later peer gets the list whole, as one Add per item.
    GameObject* thing = SpawnThing();
    Probe* thingProbe = thing->GetComponent<Probe>();
    // Taken off the network before the items are added, so they can reach the guest only as part
    // of the first state of the next spawn.
    peers.server().UnSpawn(*thing);
    thingProbe->items.Add(1);
    thingProbe->items.Add(2);
    peers.server().Spawn(*thing);
    peers.Step();
    Probe* copy = ProbeOf(OnGuest(thing->GetComponent<NetworkIdentity>()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->items.items(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(copy->listChanges, 2);
}

TEST_F(SessionTest, SynchronisedTransformsFollowTheHost) {
    GameObject* mover = peers.host.Instantiate(*peers.host.FindTemplate("Prefabs/Mover"), {1, 1, 0}, {});
    peers.server().Spawn(*mover);
    peers.Step();
    NetworkIdentity* copy = OnGuest(mover->GetComponent<NetworkIdentity>());
    ASSERT_NE(copy, nullptr);
    auto* smooth = copy->gameObject().GetComponent<engine::NetworkTransform>();
    engine::Transform& seen = copy->gameObject().transform();
    // The starting position is applied outright; smoothing concerns the moves that come
    // afterwards.
    EXPECT_EQ(seen.position(), (engine::Vector3{1, 1, 0}));

    // Smoothed: part of the way after one frame, all of it in the end.
    mover->transform().SetPosition({2, 1, 0});
    peers.Step(2);
    EXPECT_GT(seen.position().x, 1.0f);
    EXPECT_LT(seen.position().x, 2.0f);
    peers.Step(60);
    EXPECT_NEAR(seen.position().x, 2.0f, 1e-3f);

    // Steady motion sent 20 times a second is shown evenly, every frame.
    float last = seen.position().x;
    int stillFrames = 0;
    for (int i = 0; i < 60; ++i) {
        // At 60 frames a second and 20 sends, each send covers three frames, or 0.06 of movement.
        // A copy that jumped on arrival would stand still for two frames and then move 0.06,
        // failing both the bound of 0.04 and the count of still frames.
        mover->transform().SetPosition({2 + 0.02f * float(i + 1), 1, 0});
        peers.Step();
        float step = seen.position().x - last;
        last = seen.position().x;
        if (i < 3) continue;  // the first send interval
        EXPECT_GE(step, 0.0f) << i;
        EXPECT_LT(step, 0.04f) << i;
        // Adds 1 for a frame that moved less than 0.0001, a small fraction of the 0.02 the host
        // moves per frame.
        stillFrames += step < 1e-4f;
    }
    EXPECT_EQ(stillFrames, 0);

    // Without smoothing the copy jumps.
    smooth->SetInterpolatePosition(false);
    mover->transform().SetPosition({2.5f, 0, 0});
    // Two steps suffice now, and the position can be compared exactly, where the smoothed one
    // needed a tolerance.
    peers.Step(2);
    EXPECT_EQ(seen.position(), (engine::Vector3{2.5f, 0, 0}));
}

TEST_F(SessionTest, ObjectReferencesArriveAsNoneWhenTheObjectIsMissing) {
    Probe* host = ProbeOf(HostPlayer());
    Probe* guest = ProbeOf(OnGuest(HostPlayer()));
    GameObject* thing = SpawnThing();
    GameObject* plain = peers.host.CreateGameObject("Plain");  // not networked
    // The copy has to exist on the guest before a call can refer to it.
    peers.Step();
    host->SendRpc("RpcRef", thing);
    host->SendRpc("RpcRef", plain);
    peers.Step();
    ASSERT_EQ(guest->ran.size(), 2u);
    EXPECT_EQ(guest->ran[0], "RpcRef Thing");
    // lastRef comes from the second call, the one that named the plain object.
    EXPECT_EQ(guest->lastRef, nullptr);
    EXPECT_EQ(host->ran[0], "RpcRef Thing");
    // The host has the plain object at hand, yet its own run gets none as well, so both peers act
    // on the same value.
    EXPECT_EQ(host->ran[1], "RpcRef none");

    // The guest dropped its copy before the call arrived.
    peers.guest.Destroy(&OnGuest(thing->GetComponent<NetworkIdentity>())->gameObject());
    // The removal is carried out on the guest while the host keeps its object, so the next call
    // names something that exists on one side alone.
    peers.Step();
    host->SendRpc("RpcRef", thing);
    peers.Step();
    EXPECT_EQ(guest->ran.back(), "RpcRef none");
}

TEST_F(SessionTest, SceneChangeIsFollowedByTheGuestReportingReady) {
    // The scene places one networked object; both peers build it alike.
    auto arena = [](engine::World& w, const engine::Scene&) {
        // The object is created but never spawned by the test; putting it on the network is left
        // to the scene change.
        nettest::BuildProbe(*w.CreateGameObject("Gate"));
    };
    peers.host.scenes().Register("Arena", arena);
    peers.guest.scenes().Register("Arena", arena);

    hostManager->ServerChangeScene("Arena");
    // Both connections lose their ready state inside ServerChangeScene, before a single step.
    EXPECT_FALSE(peers.guestConnection()->isReady());
    EXPECT_FALSE(peers.server().localConnection()->isReady());
    // Loading and reporting back take a number of frames the test does not fix, so it steps until
    // the guest is ready.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestConnection()->isReady(); }));
    EXPECT_TRUE(peers.server().localConnection()->isReady());
    EXPECT_EQ(peers.guest.scenes().GetActiveScene().name, "Arena");
    EXPECT_NE(std::find(hostManager->events.begin(), hostManager->events.end(), "server scene Arena"),
              hostManager->events.end());

    // The players came along; the scene's own object is one object on both peers.
    EXPECT_NE(OnGuest(HostPlayer()), nullptr);
    auto* gate = peers.host.Find("Gate")->GetComponent<NetworkIdentity>();
    // An id other than 0 shows that the host spawned the scene's object on its own.
    ASSERT_NE(gate->netId(), 0u);
    NetworkIdentity* gateCopy = OnGuest(gate);
    ASSERT_NE(gateCopy, nullptr);
    // The copy must be the very object the guest's scene built. A second one made from the spawn
    // message would leave two gates there.
    EXPECT_EQ(&gateCopy->gameObject(), peers.guest.Find("Gate"));
    gate->gameObject().GetComponent<Probe>()->SendRpc("RpcPing", 1, std::string("gate"));
    peers.Step();
    EXPECT_EQ(ProbeOf(gateCopy)->ran, (std::vector<std::string>{"RpcPing 1 gate"}));
}

TEST_F(SessionTest, ARestatedBroadcastGoesOutWhenItChangesOrAPeerBeginsToReceive) {
    Probe* host = ProbeOf(HostPlayer());
    Probe* guest = ProbeOf(OnGuest(HostPlayer()));
    // States the value once a frame, the way code that does not track changes would. The call
    // returns true also in frames where nothing needs to go out.
    auto restate = [&](int n, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(host->SendRpcOnChange("RpcPing", n, std::string("hi")));
            peers.Step();
        }
    };
    restate(1, 5);
    restate(2);
    restate(1, 3);  // a change back is a change
    EXPECT_EQ(guest->ran, (std::vector<std::string>{"RpcPing 1 hi", "RpcPing 2 hi", "RpcPing 1 hi"}));
    EXPECT_EQ(host->ran, guest->ran);  // the host's own peer alike

    // A plain broadcast of the call counts as sent; forgetting sends again.
    host->SendRpc("RpcPing", 5, std::string("hi"));
    // The plain broadcast above was the fourth call to arrive and this adds none; after
    // ForgetSentRpc the same value goes out once more as the fifth.
    restate(5, 2);
    host->ForgetSentRpc("RpcPing");
    restate(5, 2);
    EXPECT_EQ(guest->ran.size(), 5u);

    // After a scene change the guest is ready again and gets the value as it stands.
    auto arena = [](engine::World&, const engine::Scene&) {};
    peers.host.scenes().Register("Arena", arena);
    peers.guest.scenes().Register("Arena", arena);
    hostManager->ServerChangeScene("Arena");
    ASSERT_TRUE(peers.StepUntil([&] {
        // Stated again on each pass while the guest is still loading. These calls must not use up
        // the one it is owed when it becomes ready.
        host->SendRpcOnChange("RpcPing", 5, std::string("hi"));
        return peers.guestConnection()->isReady();
    }));
    restate(5, 3);
    // Looked up again, since the pointer from before the scene change may no longer be the guest's
    // copy.
    guest = ProbeOf(OnGuest(HostPlayer()));
    // One more than before although the value never changed: a peer that begins to receive is
    // reason enough to send, and the further restatements add nothing.
    EXPECT_EQ(guest->ran.size(), 6u);
    EXPECT_EQ(guest->ran.back(), "RpcPing 5 hi");
}

TEST_F(SessionTest, LosingAConnectionRemovesItsObjectsOnBothSides) {
    // Owned by the guest's connection without being its player, so the test covers both kinds of
    // object that go with a connection.
    GameObject* owned = SpawnThing({}, peers.guestConnection());
    engine::Ref<GameObject> ownedRef(owned), playerRef(&GuestPlayerOnHost()->gameObject());
    peers.Step();
    // The two players and the owned object.
    EXPECT_EQ(peers.guestClient().spawned().size(), 3u);

    guestManager->StopClient();
    // StopClient clears the guest's copies at once; the host learns of it in the step that
    // follows.
    EXPECT_TRUE(peers.guestClient().spawned().empty());
    peers.Step();
    EXPECT_FALSE(ownedRef);
    EXPECT_FALSE(playerRef);
    // What remains is the host's own local connection.
    EXPECT_EQ(peers.server().connections().size(), 1u);
    EXPECT_EQ(hostManager->events.back(), "server disconnect 1");
    // A deliberate stop is not a lost connection on the guest.
    EXPECT_EQ(guestManager->events.back(), "client connect");

    // When the host goes, the guest hears of it and its copies go too.
    ASSERT_TRUE(guestManager->StartClient("tcp4://host:7777"));
    // Two this time: the host's player and a new one for the guest. The owned object went with the
    // old connection.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestClient().spawned().size() == 2; }));
    hostManager->StopHost();
    peers.Step();
    EXPECT_EQ(guestManager->events.back(), "client disconnect");
    EXPECT_TRUE(peers.guestClient().spawned().empty());
    EXPECT_FALSE(peers.guestClient().active());
}

// The host either changed to its scene through the session or was opened
// straight into it before hosting; a guest joining later plays there too.
class SessionScenes : public ::testing::TestWithParam<bool> {};

TEST_P(SessionScenes, AGuestJoiningLateLoadsTheHostsSceneFirst) {
    const bool changedThroughSession = GetParam();
    Probe::Register();
    testing_support::TwoPeers peers;
    auto arena = [](engine::World& w, const engine::Scene&) { nettest::BuildProbe(*w.CreateGameObject("Gate")); };
    peers.host.scenes().Register("Arena", arena);
    peers.guest.scenes().Register("Arena", arena);
    // No player prefab is set here: the test is about the scene and its one object.
    peers.CreateManagers();
    peers.hostManager->maxConnections = 2;
    // Here the scene is open before hosting starts, so StartHost itself has to take up the gate
    // that is already there and tell a later guest which scene to load.
    if (!changedThroughSession) {
        peers.host.scenes().LoadSceneAsync("Arena");
        peers.Step(2);
    }
    ASSERT_TRUE(peers.hostManager->StartHost());
    if (changedThroughSession) peers.hostManager->ServerChangeScene("Arena");
    peers.Step(2);
    ASSERT_EQ(peers.host.scenes().GetActiveScene().name, "Arena");

    ASSERT_TRUE(peers.guestManager->StartClient("tcp4://host:7777"));
    // guestConnection is empty until the host has let the guest in, so it is tested before it is
    // used.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestConnection() && peers.guestConnection()->isReady(); }));
    EXPECT_EQ(peers.guest.scenes().GetActiveScene().name, "Arena");
    auto* gate = peers.host.Find("Gate")->GetComponent<NetworkIdentity>();
    NetworkIdentity* copy = peers.guestClient().FindSpawned(gate->netId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->gameObject(), peers.guest.Find("Gate"));
}

// Bool() runs the test with false and with true, once for each way of reaching the scene.
INSTANTIATE_TEST_SUITE_P(ChangedOrOpened, SessionScenes, ::testing::Bool());

TEST(SessionLimits, ASinglePlayerHostHasOnlyItsOwnConnection) {
    Probe::Register();
    testing_support::TwoPeers peers;
    peers.RegisterTemplate("Prefabs/NetPlayer", BuildPlayer);
    peers.CreateManagers();
    // The host's own connection fills the single seat, so the server opens no port at all.
    peers.hostManager->maxConnections = 1;
    peers.hostManager->playerPrefab = "Prefabs/NetPlayer";
    ASSERT_TRUE(peers.hostManager->StartHost());
    auto& server = peers.server();
    ASSERT_EQ(server.connections().size(), 1u);
    EXPECT_TRUE(server.localConnection()->isReady());
    EXPECT_NE(server.localConnection()->identity(), nullptr);
    EXPECT_EQ(server.listenPort(), 0u);  // nobody else can join

    peers.guestManager->StartClient("tcp4://host:7777");
    peers.Step(3);
    // Starting the client is not where this shows; a few steps later it has given up, and the
    // host's connections are untouched.
    EXPECT_FALSE(peers.guestClient().active());
    EXPECT_EQ(server.connections().size(), 1u);

    // The hub restarts its host: the old session's objects go, a new one starts.
    engine::LogCapture log;
    engine::Ref<GameObject> oldPlayer(&server.localConnection()->identity()->gameObject());
    peers.hostManager->StopHost();
    EXPECT_EQ(peers.hostManager->mode(), engine::NetworkManagerMode::Offline);
    // Started again without a step in between, so the new session begins before any frame has run
    // since the old one stopped. The step after it must remove the old player and leave the new
    // one alone.
    ASSERT_TRUE(peers.hostManager->StartHost());
    peers.Step();
    EXPECT_FALSE(oldPlayer);
    ASSERT_NE(server.localConnection()->identity(), nullptr);
    EXPECT_TRUE(server.localConnection()->identity()->isLocalPlayer());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(SessionLimits, AHostThatIsFullRefusesTheNextConnection) {
    testing_support::TwoPeers peers;
    peers.CreateManagers();
    peers.hostManager->maxConnections = 2;  // its own and the guest's
    ASSERT_TRUE(peers.Connect());
    engine::LogCapture log;
    // A third peer with an address of its own on the same in-memory network, driven as a bare link
    // without a manager.
    engine::MemoryTransport third(peers.network, "third");
    auto link = third.Connect({"host", 7777});
    peers.Step();
    std::vector<uint8_t> frame;
    EXPECT_FALSE(link->Receive(frame));  // not even a welcome
    EXPECT_EQ(link->state(), engine::LinkState::Closed);
    EXPECT_TRUE(log.Contains("the host is full"));
    // Turning the newcomer away leaves both seated connections in place.
    EXPECT_EQ(peers.server().connections().size(), 2u);
}

// The guest makes copies by template id. A template file it has not read yet
// is found by the id (its path's) and read then; only that file is read, and
// an id no template file has stays a logged miss.
TEST_F(SessionTest, ACopyOfATemplateFileTheGuestHasNotReadIsReadFromItsFile) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "templates" / "probe");
    for (const char* name : {"Other", "Unread"})
        std::ofstream(content.path() / "templates" / "probe" / (std::string(name) + ".json")) << "{}";
    // Search paths are shared by the whole process, so they are saved here and put back at the end
    // for the tests that follow.
    const std::vector<std::string> paths = engine::Resources::SearchPaths();
    engine::Resources::AddSearchPath(content.str());
    // The scene library reads the files; here a stand-in records what it is asked for.
    std::vector<std::string> asked;
    // The finder registers what it is asked for in the global registry, where the guest can then
    // find it, and `asked` keeps the order and number of requests.
    engine::TemplateRegistry::SetFinder([&](std::string_view name) -> const engine::Template* {
        asked.emplace_back(name);
        return &engine::TemplateRegistry::Global().Register(std::string(name), nettest::BuildProbe);
    });
    // The host has both templates without their files; the guest has neither.
    peers.host.templates().Register("probe/Unread", nettest::BuildProbe);
    // Registered with the host's world alone, and no file matches it, so the guest has no way to
    // get this template.
    peers.host.templates().Register("probe/Nowhere", nettest::BuildProbe);
    std::vector<GameObject*> made;
    // Spawns on the host, steps once and returns the guest's copy, or null if the guest could not
    // make one.
    auto spawn = [&](const char* path) {
        GameObject* go = made.emplace_back(peers.host.Instantiate(*peers.host.FindTemplate(path)));
        EXPECT_TRUE(peers.server().Spawn(*go));
        peers.Step();
        return OnGuest(go->GetComponent<NetworkIdentity>());
    };
    NetworkIdentity* copy = spawn("probe/Unread");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(ProbeOf(copy), nullptr);
    // Exactly one request: Other.json lies in the same directory but is not asked for, so the file
    // was picked by its id and not by reading them all.
    EXPECT_EQ(asked, std::vector<std::string>{"probe/Unread"});
    {
        engine::LogCapture log;
        EXPECT_EQ(spawn("probe/Nowhere"), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "which this peer does not have"), 1);
    }
    // Still one, so an id that matches no file is settled without calling the finder.
    EXPECT_EQ(asked.size(), 1u);

    // The guest's copy goes before the template it was made from.
    for (GameObject* go : made) peers.server().Destroy(*go);
    peers.Step();
    // The finder refers to the local `asked`, so it must be taken out before the test returns, or
    // a later lookup would write to a vector that is gone.
    engine::TemplateRegistry::SetFinder({});
    engine::TemplateRegistry::Global().Remove("probe/Unread");
    engine::Resources::ClearSearchPaths();
    for (const std::string& p : paths) engine::Resources::AddSearchPath(p);
}

}  // namespace
