// The lobby's networked object between a host and a guest: the slots the
// host keeps by the connection each command came on, and the slot item's
// byte form.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "net/ClientPeers.h"
#include "net/UILANGameNetworkReceiver.h"

namespace game::nettest {
namespace {

using C = Character;

TEST(PlayerStatusWire, IsThirteenBytesWithThreeFixedLittleEndianIntegers) {
    engine::NetworkWriter w;
    NetWrite(w, PlayerStatus{true, engine::RuntimePlatform(2), C::player_lily, C::unknown});
    // One byte for the flag, then four bytes for each integer, lowest first: platform 2,
    // player_lily as 9 and unknown as 99, so 1 + 3 * 4 = 13. A change of field order or width
    // changes what the other peer reads.
    const std::vector<uint8_t> expected = {1, 2, 0, 0, 0, 9, 0, 0, 0, 99, 0, 0, 0};
    ASSERT_EQ(std::vector<uint8_t>(w.data().begin(), w.data().end()), expected);
    ASSERT_EQ(int(expected.size()), kPlayerStatusBytes);

    // The byte check covers NetWrite alone; reading the same bytes back shows that NetRead takes
    // the fields in the same order.
    engine::NetworkReader r(w.data());
    PlayerStatus back;
    NetRead(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, (PlayerStatus{true, engine::RuntimePlatform(2), C::player_lily, C::unknown}));
}

struct LobbyPeers : ClientPeers {
    LobbyPeers() {
        peers.RegisterTemplate("Test/Lobby", [](engine::GameObject& go) {
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<UILANGameNetworkReceiver>();
        });
    }
    // Both stay null until Build finds them. The components belong to the two worlds, so the
    // fixture never deletes them.
    UILANGameNetworkReceiver* host = nullptr;
    UILANGameNetworkReceiver* guest = nullptr;

    void Build() {
        ASSERT_TRUE(Start());
        engine::GameObject* go = Spawn("Test/Lobby");
        // The spawn needs steps to reach the guest, or OnGuest would have no copy to return. The
        // slots must have settled by then too, since the first test compares them right after
        // Build.
        Step(4);
        host = go->GetComponent<UILANGameNetworkReceiver>();
        engine::GameObject* copy = OnGuest(go);
        ASSERT_NE(copy, nullptr);
        guest = copy->GetComponent<UILANGameNetworkReceiver>();
    }
    std::vector<PlayerStatus> HostSlots() { return host->playerStatuses(); }
    std::vector<PlayerStatus> GuestSlots() { return guest->playerStatuses(); }
    // Both peers hold the same list.
    void ExpectSlots(const std::vector<PlayerStatus>& expected) {
        EXPECT_EQ(HostSlots(), expected);
        EXPECT_EQ(GuestSlots(), expected);
    }
};

// Both peers run in this process, so one platform value fits the slots of both.
const engine::RuntimePlatform kHere = engine::CurrentPlatform();
PlayerStatus Slot(C highlight, C select) { return {true, kHere, highlight, select}; }

TEST_F(LobbyPeers, EachPeerTakesOneSlotByItsConnection) {
    Build();
    ExpectSlots({PlayerStatus::Joined(kHere, true), PlayerStatus::Joined(kHere, false)});
    EXPECT_TRUE(Host([&] { return host->IsReady(); }));
    EXPECT_TRUE(Guest([&] { return guest->IsReady(); }));
    EXPECT_EQ(host->ConnectionOf(0), 0);
    // The slot must carry the id of the guest's connection, because later commands are matched to
    // a slot by it and not by the host flag they send.
    EXPECT_EQ(host->ConnectionOf(1), peers.guestConnection()->connectionId());
    // The guest's copy is the lobby of a networked character select.
    EXPECT_EQ(Guest([] { return ILANGameNetworkReceiver::Instance(); }), guest);
}

// Each row: what happens, then the slots both peers hold.
TEST_F(LobbyPeers, SlotChanges) {
    Build();
    auto guestConn = [&] { return peers.guestConnection(); };
    struct Row {
        const char* what;
        std::function<void()> act;
        std::vector<PlayerStatus> slots;
        bool ready;
    };
    const PlayerStatus empty = PlayerStatus::Empty();
    // The rows share one session and run in order, each starting from the slots the row before
    // left, so moving or removing one changes what later rows see. For example, the cancel row
    // expects player_emy in slot 0 only because the host picked it one row earlier.
    std::vector<Row> rows = {
        {"the guest leaves: its slot empties and the host is alone",
         [&] { Host([&] { host->RemovePlayer(guestConn()); }); },
         {Slot(C::player_alpha, C::unknown), empty}, false},
        {"a new guest takes slot 1 with highlight 1",
         [&] { Guest([&] { guest->CmdSendConnection(false, kHere); }); },
         {Slot(C::player_alpha, C::unknown), Slot(C::player_ponpon, C::unknown)}, true},
        {"CmdSendConnection twice gives the guest no second slot",
         [&] { Guest([&] { guest->CmdSendConnection(false, kHere); guest->CmdSendConnection(true, kHere); }); },
         {Slot(C::player_alpha, C::unknown), Slot(C::player_ponpon, C::unknown)}, true},
        {"a forged host flag changes only the guest's own slot",
         [&] { Guest([&] { guest->CmdSelectCharacter(true, C::player_emy, C::player_emy); }); },
         {Slot(C::player_alpha, C::unknown), Slot(C::player_emy, C::player_emy)}, true},
        {"both pick the same character",
         [&] { Host([&] { host->CmdSelectCharacter(true, C::player_emy, C::player_emy); }); },
         {Slot(C::player_emy, C::player_emy), Slot(C::player_emy, C::player_emy)}, true},
        {"the guest cancels its pick",
         [&] { Guest([&] { guest->CmdSelectCharacter(false, C::player_emy, C::unknown); }); },
         {Slot(C::player_emy, C::player_emy), Slot(C::player_emy, C::unknown)}, true},
        {"a value that is no character nor 99 is refused",
         [&] { Guest([&] { guest->CmdSelectCharacter(false, C(42), C(-1)); }); },
         {Slot(C::player_emy, C::player_emy), Slot(C::player_emy, C::unknown)}, true},
        {"ResetCharacter puts back only the host's slot",
         [&] { Host([&] { host->ResetCharacter(); }); },
         {Slot(C::player_alpha, C::unknown), Slot(C::player_emy, C::unknown)}, true},
        {"a select from a connection without a slot changes nothing",
         [&] { Host([&] { host->RemovePlayer(guestConn()); host->SelectCharacter(guestConn(), C::player_lily, C::player_lily); }); },
         {Slot(C::player_alpha, C::unknown), empty}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh capture for each row, so a refusal logged by an earlier row can't satisfy this
        // one.
        engine::LogCapture log;
        row.act();
        // Time for a command to reach the host and for the changed slots to come back; without it
        // the guest's list could be compared while still old.
        Step(4);
        ExpectSlots(row.slots);
        EXPECT_EQ(Host([&] { return host->IsReady(); }), row.ready);
        // The row is recognised by the start of its text, so keep those words when rewording it.
        // Unchanged slots alone would not show a refusal, as a command that got lost leaves them
        // the same.
        if (std::string_view(row.what).starts_with("a value")) {
            EXPECT_TRUE(log.Contains("refused"));
        }
    }
}

TEST_F(LobbyPeers, CommandsRunWhereNoHostRunsAreRefusedAndLogged) {
    Build();
    engine::LogCapture log;
    Guest([&] {
        // In SlotChanges the plain Cmd calls made on the guest take effect on the host. The Body
        // forms run right here in the guest's world, so the refusal is in the log without a step.
        guest->CmdSendConnectionBody(nullptr, false, 0);
        guest->CmdSelectCharacterBody(nullptr, false, 0, 0);
    });
    EXPECT_TRUE(log.Contains("Command CmdSendConnection called on client."));
    EXPECT_TRUE(log.Contains("Command CmdSelectCharacter called on client."));
}

TEST_F(LobbyPeers, ALostGuestConnectionEmptiesItsSlot) {
    Build();
    Guest([&] { peers.guestManager->StopClient(); });
    // The test never calls RemovePlayer: the host has to notice the loss itself, which takes
    // steps. Only the host's list is checked afterwards, since the guest has left the session.
    ASSERT_TRUE(peers.StepUntil([&] { return !Host([&] { return host->IsReady(); }); }));
    EXPECT_EQ(HostSlots()[1], PlayerStatus::Empty());
    EXPECT_EQ(host->ConnectionOf(1), kNoConnection);
}

}  // namespace
}  // namespace game::nettest
