// The relay of run and room events: the host's gateway repeats each of the
// nine events on the guest exactly once; calls that arrive on the wrong side
// are logged and do nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/net/NetworkServer.h"
#include "frame/events/EventDispatcher.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

// Counts the nine relayed events raised in one world.
struct Heard {
    std::map<std::string, int> count;
    GameFinishEvent finish;
    // A bare pointer, compared only by address, so it doesn't keep the creature alive. It stays
    // null until a death event comes.
    ICreature* dead = nullptr;
    // Declared last, so the subscriptions are destroyed first, while the counts and the stored
    // event still exist.
    std::vector<EventDispatcher::Subscription> subs;
    // Build this inside Host(...) or Guest(...), as the tests do: the dispatcher is looked up
    // here, and that choice fixes whose events are counted. The registrations hold this object's
    // address, so it must stay where it was built; the tests create it with make_unique for a
    // fixed place on the heap.
    Heard() {
        auto& d = EventDispatcher::Instance();
        subs.emplace_back(d.AddListener(this, &Heard::OnPrepair));
        subs.emplace_back(d.AddListener(this, &Heard::OnStart));
        subs.emplace_back(d.AddListener(this, &Heard::OnEnd));
        subs.emplace_back(d.AddListener(this, &Heard::OnOver));
        subs.emplace_back(d.AddListener(this, &Heard::OnFinish));
        subs.emplace_back(d.AddListener(this, &Heard::OnDead));
        subs.emplace_back(d.AddListener(this, &Heard::OnLock));
        subs.emplace_back(d.AddListener(this, &Heard::OnUnlock));
        subs.emplace_back(d.AddListener(this, &Heard::OnUnlockItem));
    }
    void OnPrepair(GamePrepairEvent&) { ++count["GamePrepair"]; }
    void OnStart(GameStartEvent&) { ++count["GameStart"]; }
    void OnEnd(GameEndEvent&) { ++count["GameEnd"]; }
    void OnOver(GameOverEvent&) { ++count["GameOver"]; }
    // Copies the whole event, because the reference is only good during the call. A later finish
    // overwrites the earlier one, so tests read the most recent values.
    void OnFinish(GameFinishEvent& e) {
        ++count["GameFinish"];
        finish = e;
    }
    void OnDead(CreatureDeadBeforeEvent& e) {
        ++count["CreatureDeadBefore"];
        dead = e.creature;
    }
    void OnLock(LockRoomEvent&) { ++count["LockRoom"]; }
    void OnUnlock(UnlockRoomEvent&) { ++count["UnlockRoom"]; }
    void OnUnlockItem(UnlockItemEvent&) { ++count["UnlockItem"]; }
};

// Raises one of the nine events on the current world.
void RaiseEvent(const std::string& name, ICreature* creature) {
    // The dispatcher is looked up on each call, so the caller picks the world by wrapping the call
    // in Host(...). A name that matches none of the lines raises nothing, and the creature is used
    // by CreatureDeadBefore alone.
    auto& d = EventDispatcher::Instance();
    if (name == "GamePrepair") d.Raise(GamePrepairEvent{});
    if (name == "GameStart") d.Raise(GameStartEvent{});
    if (name == "GameEnd") d.Raise(GameEndEvent{});
    if (name == "GameOver") d.Raise(GameOverEvent{});
    if (name == "GameFinish") d.Raise(GameFinishEvent{});
    if (name == "CreatureDeadBefore") d.Raise(CreatureDeadBeforeEvent(creature, true, 5));
    if (name == "LockRoom") d.Raise(LockRoomEvent{});
    if (name == "UnlockRoom") d.Raise(UnlockRoomEvent{});
    if (name == "UnlockItem") d.Raise(UnlockItemEvent{});
}

// These strings must match both the names RaiseEvent compares and the keys the Heard handlers
// write. With a spelling that differs in one place, the count for that name stays 0 and the test
// fails.
const char* const kEvents[] = {"GamePrepair",        "GameStart", "GameEnd",    "GameOver",  "GameFinish",
                               "CreatureDeadBefore", "LockRoom",  "UnlockRoom", "UnlockItem"};

using RelayTest = ClientPeers;

TEST_F(RelayTest, EachEventRaisedOnTheHostReachesTheGuestExactlyOnce) {
    ASSERT_TRUE(Start());
    engine::GameObject* monster = Spawn("Test/Monster");
    Step(2);
    ASSERT_NE(OnGuest(monster), nullptr);
    auto guest = Guest([] { return std::make_unique<Heard>(); });
    for (const char* name : kEvents) {
        SCOPED_TRACE(name);
        // The creature passed here is the host's object; the guest has to end up with its own
        // counterpart, which is compared after the loop.
        Host([&] { RaiseEvent(name, monster->GetComponent<fakes::Monster>()); });
        Step(3);
        EXPECT_EQ(guest->count[name], 1);
    }
    // The guest's own copy of the creature, without the host's coin count.
    EXPECT_EQ(guest->dead, OnGuest(monster)->GetComponent<fakes::Monster>());
    EXPECT_EQ(guest->count.size(), std::size(kEvents));  // nothing else arrived
}

TEST_F(RelayTest, TheFinishCarriesItsFourValuesAndAnAbsentCharacterListArrivesAsNone) {
    ASSERT_TRUE(Start());
    auto guest = Guest([] { return std::make_unique<Heard>(); });
    GameFinishEvent e;
    e.isBossRush = true;
    e.hardModeDegree = 3;
    e.characters = std::vector<Character>{Character::player_lily, Character::player_alpha};
    e.teamSize = 2;
    // The raise happens on the host only, so the values read from the guest's listener below must
    // have crossed the connection.
    Host([&] { EventDispatcher::Instance().Raise(e); });
    Step(3);
    EXPECT_TRUE(guest->finish.isBossRush);
    EXPECT_EQ(guest->finish.hardModeDegree, 3);
    // Compares the optional lists as a whole, so presence, length and order count: player_lily
    // must still come before player_alpha.
    EXPECT_EQ(guest->finish.characters, e.characters);
    EXPECT_EQ(guest->finish.teamSize, 2);

    // An empty optional is different from an optional holding an empty list; the guest must
    // receive the former. The other three values stay as they were.
    e.characters.reset();
    Host([&] { EventDispatcher::Instance().Raise(e); });
    Step(3);
    // The total covers both raises, 1 + 1, which shows that the copy inspected next comes from the
    // second event.
    EXPECT_EQ(guest->count["GameFinish"], 2);
    EXPECT_FALSE(guest->finish.characters.has_value());
}

TEST_F(RelayTest, ACreatureAlreadyGoneOnTheGuestRaisesNothingThere) {
    ASSERT_TRUE(Start());
    engine::GameObject* monster = Spawn("Test/Monster");
    Step(2);
    auto guest = Guest([] { return std::make_unique<Heard>(); });
    // Only the guest's copy is destroyed. The host's monster lives on, so its pointer is still
    // valid for the raise below.
    Guest([&] { peers.guest.Destroy(OnGuest(monster)); });
    Step(1);
    Host([&] { RaiseEvent("CreatureDeadBefore", monster->GetComponent<fakes::Monster>()); });
    Step(3);
    // Indexing a missing key yields 0, so this holds when the handler never ran.
    EXPECT_EQ(guest->count["CreatureDeadBefore"], 0);
}

TEST_F(RelayTest, ASoloHostSeesEveryEventOnce) {
    // Start() is not used here, because this test wants a host without a guest. The gateway
    // appears some steps later, hence the wait and the check before anything is raised.
    ASSERT_TRUE(Host([&] { return peers.hostManager->StartHost(); }));
    peers.StepUntil([&] { return HostGateway() != nullptr; });
    ASSERT_NE(HostGateway(), nullptr);
    engine::GameObject* monster = Spawn("Test/Monster");
    auto host = Host([] { return std::make_unique<Heard>(); });
    for (const char* name : kEvents) {
        SCOPED_TRACE(name);
        Host([&] { RaiseEvent(name, monster->GetComponent<fakes::Monster>()); });
        Step(2);
        // With the listener on the host itself, a relay that also repeated events on its sender
        // would give 2 here.
        EXPECT_EQ(host->count[name], 1);
    }
}

TEST_F(RelayTest, CallsOnTheWrongSideAreLoggedAndDoNothing) {
    ASSERT_TRUE(Start());
    auto host = Host([] { return std::make_unique<Heard>(); });
    engine::LogCapture log;
    // Both directions name the same gateway object in their frames, so the kind of message is what
    // puts each call on the wrong side.
    ClientManager& own = *GuestGateway();
    Guest([&] {
        // The frames go straight onto the connection, without passing through the gateway's own
        // methods. Rpc and Target calls are meant to run on a client, and here the host receives
        // them.
        auto conn = peers.guestClient().connection();
        conn->Send(CallFrame(engine::NetworkMessage::Rpc, own, "RpcGameStart"));
        conn->Send(CallFrame(engine::NetworkMessage::Target, own, "TargetOpenMap"));
    });
    // The reverse case: a Command is meant for the server, and here it reaches the guest.
    Host([&] { peers.guestConnection()->Send(CallFrame(engine::NetworkMessage::Command, own, "CmdRestart")); });
    Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RPC RpcGameStart called on server."), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "TargetRPC TargetOpenMap called on server."), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Command CmdRestart called on client."), 1);
    // An RpcGameStart that ran would have left a GameStart entry. The map must not be indexed
    // before this check, since indexing adds an entry with 0.
    EXPECT_TRUE(host->count.empty());
    EXPECT_TRUE(HostManager<netfakes::UI>()->opened.empty());
    EXPECT_EQ(peers.server().connections().size(), 2u);  // the link stays open
}

}  // namespace
}  // namespace game::nettest

namespace game::nettest {
namespace {

TEST_F(RelayTest, TheHostsOwnConnectionObjectOutlivesASceneLoadAlreadyUnderWay) {
    // As the game starts: the first scene is asked for, then the host starts.
    Host([&] {
        // The order matters: the load is requested first and is still pending when the host
        // starts, so the connection is created before the scene change completes.
        peers.host.scenes().LoadScene("Basement");
        return peers.hostManager->StartHost();
    });
    Step(3);
    ASSERT_NE(HostGateway(), nullptr);
    EXPECT_NE(peers.server().localConnection()->identity(), nullptr);
}

}  // namespace
}  // namespace game::nettest
