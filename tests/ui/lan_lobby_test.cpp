// The local-network lobby's window and panels in one world, over a fake
// session and a fake lobby object: what the panels ask of the session, what
// they show, and when the host starts the game.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIText.h"
#include "frame/FrameFakes.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "ui/UILANGame.h"
#include "ui/UILANHost.h"
#include "ui/UILANJoin.h"
#include "ui/UILANJoinIPInput.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using C = Character;

// The session as the lobby drives it.
struct LobbySession : fakes::Network {
    // What the panels asked for, in call order: one entry per JoinAddress, one player limit per
    // StartLocalHost.
    std::vector<std::string> joins;
    std::vector<int> hosts;
    // Host-side and client-side stops share this counter, so stopping the whole session once adds
    // 2.
    int stops = 0;
    bool joinStarts = true;
    bool StartLocalHost(int limit) override {
        hosts.push_back(limit);
        return true;
    }
    bool JoinAddress(const std::string& address) override {
        joins.push_back(address);
        return joinStarts;
    }
    void StopHostSide() override { ++stops; }
    void StopClientSide() override { ++stops; }
    // The port a typed address is joined on. It differs from the 7777 in Answer, so a joined
    // address shows which of the two it came from.
    uint16_t SessionPort() const override { return 7788; }
};

// Stands in for the lobby object that the panels find through ServiceSlot. Tests write the slots
// themselves with Set, so a character choice sent through CmdSelectCharacter changes nothing here.
struct FakeLobby : engine::Component, ILANGameNetworkReceiver {
    std::vector<PlayerStatus> statuses;
    int resets = 0;
    const std::vector<PlayerStatus>& playerStatuses() const override { return statuses; }
    void CmdSelectCharacter(bool, C, C) override {}
    void ResetCharacter() override { ++resets; }
    // Slot 0 is connection 0 and any other slot is 5. The uneven numbers let a test tell a
    // connection id from a slot index.
    int ConnectionOf(int slot) const override { return slot == 0 ? 0 : 5; }
    void Set(std::vector<PlayerStatus> s) {
        statuses = std::move(s);
        // Listeners run inside this call, after the new statuses are in place, so a test can check
        // their effect without running a frame.
        OnPlayerChange.Raise();
    }
};

// An occupied slot. Highlight is where the player's cursor rests and select is the confirmed
// choice; the default of unknown means that nothing is chosen yet.
PlayerStatus Taken(C highlight = C::player_alpha, C select = C::unknown) {
    return {true, engine::RuntimePlatform::Linux, highlight, select};
}

engine::ServerResponse Answer(int64_t id, const std::string& address) {
    return {id, address, "tcp4://" + address + ":7777"};
}

// Builds the lobby window over a LobbySession and leaves it at its menu. Tests press through the
// panels, feed events in by calling handlers or raising them, and read back what the session
// recorded.
struct LobbyTest : UIWorldTest {
    LobbyTest() {
        fakes::RegisterClasses();
        // A started game creates its players from these character templates, so each character
        // that a test selects needs one here.
        for (const char* c : {"Player/player_alpha", "Player/player_emy", "Player/player_ponpon"})
            world.templates().Register(c, [](engine::GameObject& go) {
                go.AddComponent<fakes::Creature>()->faction = Faction::Player;
            });
        UsePointer();
        net = world.CreateGameObject("Lobby session")->AddComponent<LobbySession>();
        // The session goes into its slot before the window is created, because the window already
        // stops the session when its menu first shows.
        ServiceSlot<INetworkManager>::Set(net);
        LobbyNetwork::searchAddress = "127.0.0.1";
        LobbyNetwork::discoveryPort = 1;  // no search here reaches a socket that answers
        engine::GameObject* go = world.Instantiate(*world.FindTemplate("UI/LANGame"));
        window = go->GetComponent<UILANGame>();
        host = window->hostPanel.get();
        join = window->joinPanel.get();
        Frames(2);
    }
    FakeLobby* MakeLobby(std::vector<PlayerStatus> s) {
        lobby = world.CreateGameObject("Receiver")->AddComponent<FakeLobby>();
        // The slot is filled before Set raises the change, so a listener that looks the lobby up
        // finds this one.
        ServiceSlot<ILANGameNetworkReceiver>::Set(lobby);
        lobby->Set(std::move(s));
        return lobby;
    }
    // Presses the menu's button as a click does.
    void Press(int index) {
        Seconds(0.25);
        // OnUISubmit takes no index and acts on the current selection, so the button is selected
        // first.
        window->Select(index);
        window->OnUISubmit();
        Frames(1);
    }
    // Submits whatever the given window has highlighted; a test that wants a certain button
    // selects it beforehand.
    void Submit(UIBase* w) {
        Seconds(0.25);
        w->OnUISubmit();
        Frames(1);
    }
    // The main term of the message window.
    std::string MessageTerm() {
        auto* message = ui->messageWindow();
        auto* term = message->mainText->GetComponent<engine::LocalizedText>();
        // A main text without a LocalizedText gives an empty string, so a comparison fails with a
        // readable message instead of crashing.
        return term ? term->term() : std::string();
    }
    // Looks at the whole hierarchy, so an object that is itself active under a hidden panel counts
    // as not shown. An unset reference counts as not shown too.
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

    fakes::Session session;
    LobbySession* net = nullptr;
    FakeLobby* lobby = nullptr;
    UILANGame* window = nullptr;
    UILANHost* host = nullptr;
    UILANJoin* join = nullptr;
};

TEST_F(LobbyTest, TheMenuStopsTheSessionAndHostingStartsAListeningHostForTwo) {
    // One host-side and one client-side stop, made while the fixture opened the menu.
    EXPECT_EQ(net->stops, 2);
    EXPECT_TRUE(Shown(window->menuPanel));
    engine::LogCapture log;
    Press(UILANGame::Host);
    EXPECT_FALSE(Shown(window->menuPanel));
    EXPECT_TRUE(host->gameObject().activeSelf());
    // Hosting was asked for once, with a limit of two players.
    EXPECT_EQ(net->hosts, std::vector<int>{2});
    EXPECT_EQ(log.Count("Lobby: room code "), 1);
    EXPECT_TRUE(Shown(host->ipRoot));
    EXPECT_FALSE(Shown(host->waitStartText));
    ASSERT_EQ(host->uiStatuses.size(), 2u);
    // Back: the menu again, and its stop of the session.
    host->OnUICancel();
    EXPECT_TRUE(Shown(window->menuPanel));
    // The 2 from the opening and 2 more for coming back; starting the host added none.
    EXPECT_EQ(net->stops, 4);
}

TEST_F(LobbyTest, StartStaysDisabledUntilAGuestJoinsAndOpensSelectOnce) {
    MakeLobby({Taken(), PlayerStatus::Empty()});
    Press(UILANGame::Host);
    Frames(1);
    EXPECT_TRUE(host->startButton->isDisable);
    // Start is disabled with one slot empty, so this submit must send nothing to the clients.
    Submit(host);
    EXPECT_EQ(session.client->Count("RpcOpenPlayerSelect"), 0);
    EXPECT_TRUE(host->uiStatuses[0]->ready->activeSelf());
    EXPECT_FALSE(host->uiStatuses[1]->ready->activeSelf());

    lobby->Set({Taken(), Taken(C::player_ponpon)});
    Frames(1);
    EXPECT_FALSE(host->startButton->isDisable);
    EXPECT_TRUE(host->uiStatuses[1]->ready->activeSelf());
    Submit(host);
    // The second submit comes while selection is already open. The counts below stay at 1, so it
    // neither opens selection again nor resets the characters again.
    Submit(host);
    EXPECT_EQ(session.client->Count("RpcOpenPlayerSelect"), 1);
    EXPECT_EQ(lobby->resets, 1);

    // The guest goes during selection: the host's select window closes.
    engine::LogCapture log;
    lobby->Set({Taken(), PlayerStatus::Empty()});
    Frames(1);
    EXPECT_TRUE(log.Contains("character select closes"));
    // The flag drops when the guest leaves, so the host is no longer counted as being in
    // selection.
    EXPECT_FALSE(host->hadStartSelectCharacter);
}

TEST_F(LobbyTest, TheGameStartsFromEachSlotsChoiceNotItsHighlight) {
    MakeLobby({Taken(), Taken(C::player_ponpon)});
    Press(UILANGame::Host);
    Submit(host);
    // Player 0 picked alpha, then the pointer rested on emy; player 1 has
    // not chosen yet: nothing starts.
    lobby->Set({Taken(C::player_emy, C::player_alpha), Taken(C::player_ponpon)});
    EXPECT_TRUE(logic->GetPlayers().empty());
    // Both slots highlight emy, but slot 0 has selected alpha. A start that read the highlight
    // would give two emys.
    lobby->Set({Taken(C::player_emy, C::player_alpha), Taken(C::player_emy, C::player_emy)});
    ASSERT_EQ(logic->GetPlayers().size(), 2u);
    EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), C::player_alpha);
    EXPECT_EQ(logic->GetPlayers()[1]->GetCharacter(), C::player_emy);
    EXPECT_EQ(logic->GetPlayers()[0]->Con(), 0);
    // The 5 comes from FakeLobby::ConnectionOf(1): each player is tied to the connection of its
    // slot.
    EXPECT_EQ(logic->GetPlayers()[1]->Con(), 5);
    // Once per showing.
    lobby->Set(lobby->statuses);
    // The same complete statuses were raised again; a second start would have added players.
    EXPECT_EQ(logic->GetPlayers().size(), 2u);
}

TEST_F(LobbyTest, AGuestThatLosesTheHostIsToldThenBackAtTheMenu) {
    Press(UILANGame::Join);
    // Calls the connect handler directly, as no real connection is made. The guest moves on to the
    // host panel, which shows the waiting text in place of the start button.
    join->OnClientConnect(nullptr);
    EXPECT_FALSE(join->gameObject().activeSelf());
    EXPECT_TRUE(host->gameObject().activeSelf());
    EXPECT_TRUE(Shown(host->waitStartText));
    EXPECT_FALSE(host->startButton->gameObject().activeSelf());
    net->OnClientDisconnectEvent.Raise(nullptr);
    auto* message = ui->messageWindow();
    ASSERT_TRUE(message->gameObject().activeSelf());
    // Confirming the message is what leads back to the menu, so the checks on the panels come
    // after it.
    message->OnUISubmit();
    EXPECT_FALSE(host->gameObject().activeSelf());
    EXPECT_TRUE(Shown(window->menuPanel));
}

TEST_F(LobbyTest, FoundHostsAreListedOnceTheFirstFourShownAndAtMost64Kept) {
    engine::LogCapture log;
    Press(UILANGame::Join);
    EXPECT_TRUE(log.Contains("Lobby: searching on 127.0.0.1:1"));
    ASSERT_EQ(join->roomInfos.size(), 4u);
    join->OnServerFound(Answer(7, "192.168.1.20"));
    // The same server id answers twice, as repeated searches make a host do; it must stay one
    // entry.
    join->OnServerFound(Answer(7, "192.168.1.20"));
    EXPECT_EQ(join->discoveredServers.size(), 1u);
    // The first host found is chosen without any input, so a join can follow at once.
    EXPECT_EQ(join->roomIndex, 0);
    EXPECT_EQ(join->roomInfos[0]->infoText->text(), "192.168.1.20");
    EXPECT_FALSE(join->roomInfos[1]->IsReady);

    // Ids 100 to 199 are all new, so with the earlier host 101 arrive and the list has to stop at
    // its limit.
    for (int i = 0; i < 100; ++i) join->OnServerFound(Answer(100 + i, "10.0.0." + std::to_string(i)));
    EXPECT_EQ(join->discoveredServers.size(), UILANJoin::kMaxFoundHosts);
    for (auto& room : join->roomInfos) EXPECT_TRUE(room->IsReady);
    // The fourth room can be chosen and joined.
    join->Select(3);
    Submit(join);
    // Submitting a room only chooses it and moves the highlight to the join button; the next
    // submit does the joining.
    EXPECT_EQ(join->roomIndex, 3);
    EXPECT_EQ(join->buttons[size_t(join->index)].get(), join->joinButton.get());
    Submit(join);
    EXPECT_EQ(net->joins, std::vector<std::string>{"tcp4://10.0.0.2:7777"});
    EXPECT_TRUE(join->tryJoining);
    // A second submit while joining does nothing.
    Submit(join);
    EXPECT_EQ(net->joins.size(), 1u);
}

TEST_F(LobbyTest, TheAddressPageJoinsAnIPv4AddressAndRefusesAnythingElse) {
    Press(UILANGame::Join);
    // To the address page by its button.
    join->Select(int(join->buttons.size()) - 1);
    Submit(join);
    ASSERT_TRUE(join->isIpPage);
    engine::InputField* field = join->ipInput->inputField.get();
    ASSERT_NE(field, nullptr);
    // The field has the keyboard while its button is highlighted.
    EXPECT_TRUE(field->isFocused());
    // Entry 1 of the address page is its confirm button; moving there takes the keyboard away from
    // the field.
    join->Select(1);
    EXPECT_FALSE(field->isFocused());

    auto* message = ui->messageWindow();
    struct Row {
        const char* typed;
        const char* joined;  // nullptr: refused as no IP address
    };
    // A host name and an address of three parts are both refused; the one with four parts is
    // joined on SessionPort, 7788.
    for (const Row& row : {Row{"halbrook-host", nullptr}, Row{"192.168.1", nullptr}, Row{"192.168.1.20", "tcp4://192.168.1.20:7788"}}) {
        SCOPED_TRACE(row.typed);
        net->joins.clear();
        field->SetText(row.typed);
        join->Select(1);
        Submit(join);
        if (row.joined) {
            EXPECT_EQ(net->joins, std::vector<std::string>{row.joined});
        } else {
            EXPECT_TRUE(net->joins.empty());
            ASSERT_TRUE(message->gameObject().activeSelf());
            EXPECT_EQ(MessageTerm(), UILANJoin::kIpWrongTerm);
            // Closes the message before the next row; left open, it would satisfy that row's check
            // without a new refusal.
            message->OnUISubmit();
        }
    }
}

TEST_F(LobbyTest, AFailedConnectionSaysSoResetsJoinAndSearchesAgain) {
    Press(UILANGame::Join);
    join->OnServerFound(Answer(7, "192.168.1.20"));
    // The four rooms are entries 0 to 3, so 4 is the join button. No room needs choosing, since
    // the first found host already is.
    join->Select(4);
    Submit(join);
    ASSERT_TRUE(join->tryJoining);
    // Capturing starts after the panel opened, so the search line found below belongs to a new
    // search and not to the first one.
    engine::LogCapture log;
    net->OnClientDisconnectEvent.Raise(nullptr);
    EXPECT_FALSE(join->tryJoining);
    EXPECT_TRUE(join->discoveredServers.empty());
    EXPECT_FALSE(join->roomInfos[0]->IsReady);
    EXPECT_TRUE(log.Contains("Lobby: searching on 127.0.0.1:1"));
    auto* message = ui->messageWindow();
    ASSERT_TRUE(message->gameObject().activeSelf());
    EXPECT_EQ(MessageTerm(), UILANJoin::kCantConnectTerm);
}

// The panels as drawn, on a 1280 by 720 screen.
struct LobbyPictureTest : LobbyTest {
    // Null where offscreen drawing is not available, so each test checks it and skips before
    // calling Draw.
    std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::OpenOffscreen({1280, 720});
    void Draw(const std::string& file) {
        Frames(2);
        // Brings the canvases up to date before drawing, so the picture holds what the test has
        // just changed.
        engine::UICanvas::ForceUpdateCanvases(world);
        target->Draw(world);
        EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/" + file));
    }
    // Pixels of the rectangle (x0, y0)-(x1, y1) within 0.06 of the colour in each channel.
    int Count(int x0, int y0, int x1, int y1, engine::Color want) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color c = target->PixelAt(x, y);
                // The comparison adds 1 or 0. The tolerance is about 15 steps of 255, which leaves
                // out most blended edge pixels of text, so the tests ask for a minimum count and
                // not an exact one.
                n += std::abs(c.r - want.r) < 0.06f && std::abs(c.g - want.g) < 0.06f && std::abs(c.b - want.b) < 0.06f;
            }
        return n;
    }
    // Takes 0xRRGGBB: 0xC8553D gives 200, 85 and 61 over 255, about 0.78, 0.33 and 0.24, at full
    // opacity.
    static engine::Color Hex(uint32_t rgb) {
        return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, 1};
    }
    const engine::Color white{1, 1, 1, 1};
};

TEST_F(LobbyPictureTest, TheHostPanelWithTwoReadySlotsAndTheRoomCode) {
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    MakeLobby({Taken(), Taken(C::player_ponpon)});
    Press(UILANGame::Host);
    host->ipText->SetText("192.168.1.20");  // whatever this machine's own address is
    Draw("lan_host_two_ready.png");
    // The index pictures: 1P red over the first slot, 2P blue over the second.
    EXPECT_GT(Count(450, 300, 510, 330, Hex(0xC8553D)), 200);
    EXPECT_GT(Count(730, 300, 790, 330, Hex(0x3D7DC8)), 200);
    // Both slots say ready (green), neither waits.
    EXPECT_GT(Count(380, 415, 580, 445, Hex(0x9BE08A)), 50);
    EXPECT_GT(Count(660, 415, 860, 445, Hex(0x9BE08A)), 50);
    // The room code in white under its label.
    EXPECT_GT(Count(300, 165, 980, 222, white), 150);
}

TEST_F(LobbyPictureTest, TheSearchPageWithOneFoundRoom) {
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    Press(UILANGame::Join);
    join->OnServerFound(Answer(7, "192.168.1.20"));
    Draw("lan_search_one_room.png");
    // The first room button names the host; the second is empty.
    EXPECT_GT(Count(430, 190, 850, 232, white), 150);
    // An empty room must draw no white at all, so this count is exact.
    EXPECT_EQ(Count(430, 262, 850, 304, white), 0);
}

TEST_F(LobbyPictureTest, TheAddressPageWithTypedTextAndTheCaret) {
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    Press(UILANGame::Join);
    join->Select(int(join->buttons.size()) - 1);
    Submit(join);
    engine::InputField* field = join->ipInput->inputField.get();
    field->caretBlinkRate = 0;  // always shown
    field->TypeText("192.168.1.20");
    // Without the focus there is no caret to count, and the difference at the end would mean
    // nothing.
    ASSERT_TRUE(field->isFocused());
    Draw("lan_address_typed.png");
    const int typed = Count(390, 270, 890, 330, white);
    EXPECT_GT(typed, 150);
    // Without the focus the same text shows without its caret.
    join->Select(1);
    Draw("lan_address_unfocused.png");
    const int withoutCaret = Count(390, 270, 890, 330, white);
    EXPECT_GT(withoutCaret, 150);
    // The text is the same in both pictures, so its pixels cancel out and the difference is the
    // caret.
    EXPECT_GT(typed - withoutCaret, 40) << "the caret is a white bar after the text";
}

}  // namespace
}  // namespace game::ui_test
