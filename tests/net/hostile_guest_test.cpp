// A guest that forges its requests: each row sends one command the host must
// not honour; the host's state stays as it was and the reason is logged.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/DataManager.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

using engine::GameObject;
using engine::Vector3Int;

// Sends commands from the guest and checks what the host makes of them. SetUp builds a state in
// which honest requests succeed: two players, stations with offered uses, a map of five rooms and
// the Sharp card row. Send runs a command on the guest's connection object and steps the peers;
// HostState sums up the host as text, so a refusal shows as equal text before and after, plus one
// warning. The last test sends honest requests over the same set-up, which shows that the refusals
// come from the altered detail.
struct HostileGuest : ClientPeers {
    void SetUp() override {
        ASSERT_TRUE(Start());
        hostPlayer = &AddPlayer(0, 0)->gameObject();
        guestPlayer = &AddPlayer(1, 1, Character::player_emy)->gameObject();
        trainer = Spawn("Test/Trainer");
        sale = Spawn("Test/SaleItem");
        gate = Spawn("Test/Gate");
        Host([&] {
            GameManager::GetManager<LogicManager>()->PrepairGame();
            GameManager::GetManager<DataManager>()->config->WeaponBuff.push_back({1, "Sharp", 50, "WeaponBuffSharp()"});
            // Uses the host forwarded to the guest's player: the rows fail on
            // something else than a missing offer.
            HostGateway()->OfferUse(guestPlayer, trainer);
            // The trainer and the sale item get an offer and the gate does not, which leaves the
            // gate for the row about a use that was never offered.
            HostGateway()->OfferUse(guestPlayer, sale);
        });
        Guest([] { GameManager::GetManager<DataManager>()->config->WeaponBuff.push_back({1, "Sharp", 50, ""}); });
        // This reader knows BuffAddWeaponBuff and BuffHpUp alone, so BuffMagic(1) already fails as
        // a buff, while BuffHpUp(2) is built and fails later for not being a card.
        netfakes::UseBuffReader();
        auto* level = HostManager<netfakes::Level>();
        const Json map = netfakes::Level::Record(5, 3);  // rooms 0 to 4 in a row; 0, 1, 2 visited
        level->SetMapRecord(&map);
        level->Find({4, 0, 0})->visited = true;  // visited, but only through room 3, which is not
        // From room 2, room 0 is reached over visited room 1 and entered on side Left. Room 3 is
        // unvisited, and it also cuts off room 4, which lies behind it.
        level->current = Vector3Int{2, 0, 0};
        level->calls.clear();
        // Gives the spawned objects time to appear on the guest. The checks that follow matter
        // because the rows pass the guest's copies as arguments.
        Step(4);
        ASSERT_NE(OnGuest(trainer), nullptr);
        ASSERT_NE(OnGuest(hostPlayer), nullptr);
    }

    // What a forged command could change on the host.
    std::string HostState() {
        // Everything is read inside the host's world and joined into one string, so a failed
        // comparison prints both states and tells which part moved.
        return Host([&] {
            auto* level = HostManager<netfakes::Level>();
            auto* logic = HostManager<LogicManager>();
            std::string s = "windows:";
            for (const auto& w : HostManager<netfakes::UI>()->opened) s += " " + w;
            s += " | rooms loaded: " + std::to_string(level->loaded.size());
            s += " | store:";
            for (const auto& c : HostStore().Contents()) s += " " + c;
            s += " | trainer: " + std::to_string(trainer->GetComponent<netfakes::Trainer>()->usedBy.size());
            s += " | sale: " + std::to_string(sale->GetComponent<netfakes::SaleItem>()->usedBy.size());
            s += logic->IsGamePrepair() ? " | prepared" : " | not prepared";
            s += " | gate: " + std::to_string(gate->GetComponent<netfakes::Gate>()->usedBy.size());
            s += " | cores " + std::to_string(HostManager<DataManager>()->Core());
            return s;
        });
    }

    // Runs the command with the guest's world current, then steps the peers so that the host has
    // dealt with it before the caller looks. Without the steps, a refused request and one still
    // under way would look alike.
    void Send(const std::function<void(ClientManager&)>& command) {
        Guest([&] { command(*GuestGateway()); });
        Step(3);
    }
    // On the guest: its copy of a host object.
    GameObject* G(GameObject* hostObject) { return OnGuest(hostObject); }

    GameObject *hostPlayer = nullptr, *guestPlayer = nullptr, *trainer = nullptr, *sale = nullptr, *gate = nullptr;
};

TEST_F(HostileGuest, ForgedRequestsChangeNothingOnTheHostAndAreLogged) {
    // Captures by value, since pos and side are gone by the time the row's function is called.
    auto travel = [](Vector3Int pos, RoomExitLocation side) {
        return [=](ClientManager& c) { c.CmdLoadRoomNode(pos, side); };
    };
    // Two slots are in play: the third value in the card's text and the index argument. The row
    // with (Sharp,1,40) and -1 fails on the card's own slot, the row with (Sharp,1,-1) and 32 on
    // the argument.
    auto put = [](std::string form, int index) {
        return [=](ClientManager& c) { c.CmdPutInInventory(netfakes::CardText(form), index); };
    };
    struct Row {
        const char* what;
        std::function<void(ClientManager&)> send;
        std::function<void(netfakes::Level&)> prepare;  // may be empty
        const char* logged;
    };
    // The lost, locked and cut-scene rows all ask for room 0 on side Left, which would otherwise
    // be allowed, so the flag set by prepare decides. The wrong-side row keeps room 0 and changes
    // Left to Right. Levels 0 and 4 are the nearest values outside the range 1 to 3.
    const Row rows[] = {
        {"a station command naming the host's player",
         [&](ClientManager& c) { c.CmdBodyIncreaserTrain(G(trainer), G(hostPlayer)); },
         {},
         "CmdBodyIncreaserTrain from connection 1 refused: 'player_alpha' is not that connection's player"},
        {"a station command on an object of the wrong kind",
         [&](ClientManager& c) { c.CmdBodyIncreaserTrain(G(sale), G(guestPlayer)); },
         {},
         "CmdBodyIncreaserTrain refused: 'SaleItem' is no BodyIncreaser"},
        {"a use the host never offered",
         [&](ClientManager& c) { c.CmdBossRushEntranceFly(G(gate), G(guestPlayer)); },
         {},
         "CmdBossRushEntranceFly from connection 1 refused: the host offered 'player_emy' no use of 'Gate'"},
        {"travel on a lost map", travel({0, 0, 0}, RoomExitLocation::Left), [](netfakes::Level& l) { l.isLost = true; },
         "refused: the level map is lost"},
        {"travel out of a locked room", travel({0, 0, 0}, RoomExitLocation::Left),
         [](netfakes::Level& l) { l.roomLocked = true; }, "refused: a room task holds the current room"},
        {"travel during a cut-scene", travel({0, 0, 0}, RoomExitLocation::Left),
         [](netfakes::Level& l) { l.cutscene = true; }, "refused: a cut-scene is playing"},
        {"travel to an unvisited room",
         travel({3, 0, 0}, RoomExitLocation::Right),
         {},
         "refused: the room has not been visited"},
        {"travel to an unreachable room",
         travel({4, 0, 0}, RoomExitLocation::Right),
         {},
         "refused: the room cannot be reached over visited rooms"},
        {"travel to a cell that is no room",
         travel({0, 7, 0}, RoomExitLocation::Top),
         {},
         "refused: the cell is no room of the map"},
        {"travel to the current room",
         travel({2, 0, 0}, RoomExitLocation::Left),
         {},
         "refused: it is the current room"},
        {"travel with the wrong side",
         travel({0, 0, 0}, RoomExitLocation::Right),
         {},
         "refused: the players would enter on side Left, not on side Right"},
        {"travel with a side that is no side",
         travel({0, 0, 0}, RoomExitLocation(3)),
         {},
         "CmdLoadRoomNode: 3 is no side of a room"},
        {"a card of an unregistered class", put("BuffMagic(1)", -1), {}, "'BuffMagic(1)' names no buff"},
        {"a buff that is no card", put("BuffHpUp(2)", -1), {}, "'BuffHpUp(2)' is no weapon-buff card"},
        {"a card of an unknown key",
         put("BuffAddWeaponBuff(Blunt,1,-1)", -1),
         {},
         "names no row of the weapon-buff table"},
        {"a card of level 0", put("BuffAddWeaponBuff(Sharp,0,-1)", -1), {}, "has level 0, not 1 to 3"},
        {"a card of level 4", put("BuffAddWeaponBuff(Sharp,4,-1)", -1), {}, "has level 4, not 1 to 3"},
        {"a card in a slot the store lacks", put("BuffAddWeaponBuff(Sharp,1,40)", -1), {}, "sits in slot 40"},
        {"a well-formed card the guest never took out",
         put("BuffAddWeaponBuff(Sharp,3,-1)", 5),
         {},
         "CmdPutInInventory: connection 1 never took out a card Sharp of level 3"},
        {"a put into a slot the store lacks",
         put("BuffAddWeaponBuff(Sharp,1,-1)", 32),
         {},
         "CmdPutInInventory: slot 32 is not in the store"},
        {"a card in broken Base64",
         [](ClientManager& c) { c.CmdPutInInventory("@@not base64@@", -1); },
         {},
         "CmdPutInInventory: the text is no document"},
        {"a take-out of slot -1",
         [](ClientManager& c) { c.CmdTakeOutInventory(-1); },
         {},
         "CmdTakeOutInventory: slot -1 is not in the store"},
        {"a take-out of slot 32",
         [](ClientManager& c) { c.CmdTakeOutInventory(32); },
         {},
         "CmdTakeOutInventory: slot 32 is not in the store"},
        {"a command on the host's connection object",
         [&](ClientManager&) {
             // Takes the guest's copy of the host's connection object in place of the guest's own,
             // so the refusal is about who owns the object and not about what the command asks.
             auto* hostObject = OnGuest(&HostGateway()->gameObject())->GetComponent<ClientManager>();
             hostObject->CmdBackToBasement();
         },
         {},
         "command CmdBackToBasement on 'ClientManager' refused: connection 1 does not own it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* level = HostManager<netfakes::Level>();
        // Flags set by an earlier row's prepare would otherwise carry over: a map still lost could
        // be refused for that reason when the locked room is meant.
        level->isLost = level->roomLocked = level->cutscene = false;
        if (row.prepare) row.prepare(*level);
        // Taken after prepare, so only what the command does can make a difference.
        const std::string before = HostState();
        engine::LogCapture log;
        Send(row.send);
        EXPECT_EQ(HostState(), before);
        // Exactly one warning is required: silence fails, and so does the same refusal logged
        // twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, row.logged), 1) << "nothing logged like: " << row.logged;
    }
}

TEST_F(HostileGuest, TheHostLogsWhichConnectionAskedToLeavePauseOrRestart) {
    struct Row {
        std::function<void(ClientManager&)> send;
        const char* logged;
    };
    const Row rows[] = {
        {[](ClientManager& c) { c.CmdGameSuspend(); }, "asked for the way back to the hub from the pause menu"},
        {[](ClientManager& c) { c.CmdRestart(); }, "asked for a restart of the run"},
        {[](ClientManager& c) { c.CmdBackToBasement(); }, "asked for the way back to the hub"},
    };
    const std::string guest = fmt::format("connection 1 ({})", peers.guestConnection()->address());
    for (const Row& row : rows) {
        // A fresh capture for each command. The third row's text is also contained in the first
        // row's, so a shared capture could count the earlier entry again.
        engine::LogCapture log;
        Send(row.send);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, guest + " " + row.logged), 1) << row.logged;
    }
    engine::LogCapture log;
    Host([&] { HostGateway()->CmdRestart(); });
    Step(3);
    EXPECT_EQ(log.Count("CmdRestart: connection 0 (this host) asked for a restart of the run"), 1);
}

TEST_F(HostileGuest, TheMenuFlagSaysHostButTheGuestsOwnWindowOpens) {
    // The flag claims that the host asked, yet the window must open on the side that sent the
    // command: UIPause for the menu, then UITab for the map.
    Send([](ClientManager& c) { c.CmdOpenMenu(true); });
    Send([](ClientManager& c) { c.CmdOpenMap(true); });
    EXPECT_TRUE(HostManager<netfakes::UI>()->opened.empty());
    EXPECT_EQ(GuestManager<netfakes::UI>()->opened, (std::vector<std::string>{"UIPause", "UITab"}));
}

TEST_F(HostileGuest, TheSameRequestsSentHonestlyAreCarriedOut) {
    // The honest forms of the rows above, so that each row fails for its own fault.
    Send([&](ClientManager& c) { c.CmdBodyIncreaserTrain(G(trainer), G(guestPlayer)); });
    Send([&](ClientManager& c) { c.CmdSellItemSell(G(sale), G(guestPlayer)); });
    Send([](ClientManager& c) { c.CmdLoadRoomNode({0, 0, 0}, RoomExitLocation::Left); });
    // A card moves from store slot 3 to slot 5 as a take followed by a put.
    Host([&] { HostGateway()->PutInInventory(std::make_shared<netfakes::Card>("Sharp", 1, -1), 3); });
    Step(3);
    // The order matters. Taking the card out is what lets connection 1 put in a Sharp of level 1;
    // a put without a matching take is refused, as in the forged row with level 3.
    Send([](ClientManager& c) { c.CmdTakeOutInventory(3); });
    Send([](ClientManager& c) { c.CmdPutInInventory(netfakes::CardText("BuffAddWeaponBuff(Sharp,1,-1)"), 5); });
    EXPECT_EQ(trainer->GetComponent<netfakes::Trainer>()->usedBy, (std::vector<std::string>{"player_emy"}));
    EXPECT_EQ(sale->GetComponent<netfakes::SaleItem>()->usedBy, (std::vector<std::string>{"player_emy"}));
    EXPECT_EQ(HostManager<netfakes::Level>()->loaded.size(), 1u);
    // A single entry shows that slot 3 was emptied and that the card was not doubled.
    EXPECT_EQ(HostStore().Contents(), (std::vector<std::string>{"5:Sharp:1"}));

    // An offer serves one command.
    Send([&](ClientManager& c) { c.CmdBodyIncreaserTrain(G(trainer), G(guestPlayer)); });
    // The first use consumed the offer, so the same command sent again leaves the count at 1.
    EXPECT_EQ(trainer->GetComponent<netfakes::Trainer>()->usedBy.size(), 1u);
}

}  // namespace
}  // namespace game::nettest
