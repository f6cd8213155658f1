// Requests and targeted calls as honest peers use them: the shared card
// store on both peers, knock-back and core costs on the owning peer, and the
// menu on the peer that asked.

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "frame/DataManager.h"
#include "net/ClientPeers.h"
#include "net/GuestCardHand.h"

namespace game::nettest {
namespace {

using netfakes::Card;

struct Requests : ClientPeers {
    void SetUp() override {
        ASSERT_TRUE(Start());
        netfakes::UseBuffReader();
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            auto& table = GameManager::GetManager<DataManager>()->config->WeaponBuff;
            table.push_back({1, "Sharp", 50, ""});
            table.push_back({2, "Quick", 50, ""});
        }
    }
    void PutFromHost(const std::string& key, int level, int index) {
        Host([&] { HostGateway()->PutInInventory(std::make_shared<Card>(key, level, -1), index); });
        Step(3);
    }
    // The host takes a put only of a card the guest took out of its slots
    // or the store first; the host's note of that stands in for the take here.
    void PutFromGuest(const std::string& key, int level, int index) {
        Host([&] { peers.host.Singleton<GuestCardHand>().Hold(peers.guestConnection()->connectionId(), Card(key, level, -1)); });
        Guest([&] { GuestGateway()->PutInInventory(std::make_shared<Card>(key, level, -1), index); });
        Step(3);
    }
};

TEST_F(Requests, AnEqualLevelOneCardMergesIntoTheOldSlotOnBothStores) {
    PutFromHost("Sharp", 1, 2);
    ASSERT_EQ(GuestStore().Contents(), (std::vector<std::string>{"2:Sharp:1"}));
    PutFromGuest("Sharp", 1, 5);
    EXPECT_EQ(HostStore().Contents(), (std::vector<std::string>{"2:Sharp:2"}));
    EXPECT_EQ(GuestStore().Contents(), HostStore().Contents());
}

TEST_F(Requests, ACardForAnOccupiedSlotGoesToTheFirstEmptySlotOnBothStores) {
    PutFromHost("Quick", 3, 0);
    PutFromGuest("Sharp", 1, 0);
    EXPECT_EQ(HostStore().Contents(), (std::vector<std::string>{"0:Quick:3", "1:Sharp:1"}));
    EXPECT_EQ(GuestStore().Contents(), HostStore().Contents());

    // Taken out again from the guest: both stores follow.
    Guest([&] { GuestGateway()->TakeOutInventory(GuestStore().GetBuff(1).get()); });
    Step(3);
    EXPECT_EQ(HostStore().Contents(), (std::vector<std::string>{"0:Quick:3"}));
    EXPECT_EQ(GuestStore().Contents(), HostStore().Contents());
}

TEST_F(Requests, KnockBackMovesEachPlayerOnItsOwnPeerAndAnEnemyOnTheHost) {
    fakes::Creature* hostPlayer = AddPlayer(0, 0);
    fakes::Creature* guestPlayer = AddPlayer(1, 1, Character::player_emy);
    engine::GameObject* enemy = Spawn("Test/Monster");
    Step(2);
    auto velocity = [](engine::GameObject* go) { return go->GetComponent<engine::Rigidbody2D>()->velocity(); };
    Host([&] {
        HostGateway()->AddForce(hostPlayer, {2, 0, 0});
        HostGateway()->AddForce(guestPlayer, {0, 3, 0});
        HostGateway()->AddForce(enemy->GetComponent<fakes::Monster>(), {-1, 0, 0});
    });
    // The enemy and the host's own player (through connection 0) at once.
    EXPECT_EQ(velocity(&hostPlayer->gameObject()), (engine::Vector2{2, 0}));
    EXPECT_EQ(velocity(enemy), (engine::Vector2{-1, 0}));
    EXPECT_EQ(velocity(&guestPlayer->gameObject()), (engine::Vector2{0, 0}));
    Step(2);
    // The guest's player is pushed on the guest, which moves it.
    EXPECT_EQ(velocity(OnGuest(&guestPlayer->gameObject())), (engine::Vector2{0, 3}));
    EXPECT_EQ(velocity(OnGuest(&hostPlayer->gameObject())), (engine::Vector2{0, 0}));
}

TEST_F(Requests, TheMenuOpensOnTheAskingPeerOnlyAndOnlyDuringAnUnpausedRun) {
    AddPlayer(0, 0);  // a run without a living player ends at once
    AddPlayer(1, 1, Character::player_emy);
    struct Case {
        const char* state;
        std::function<void(LogicManager&)> enter;
        bool opens;
    };
    const Case cases[] = {
        {"before a run is prepared", [](LogicManager&) {}, false},
        {"prepared", [](LogicManager& l) { l.PrepairGame(); }, true},
        {"playing", [](LogicManager& l) { l.StartGame(false); }, true},
        {"paused", [](LogicManager& l) { l.PauseGame("UIPause"); }, false},
        {"after the run",
         [](LogicManager& l) {
             l.ResumeGame("UIPause");
             l.GameEnd();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Host([&] { c.enter(*GameManager::GetManager<LogicManager>()); });
        Step(2);
        auto& hostUI = HostManager<netfakes::UI>()->opened;
        auto& guestUI = GuestManager<netfakes::UI>()->opened;
        hostUI.clear();
        guestUI.clear();
        Host([&] { HostGateway()->CmdOpenMenu(true); });
        Step(2);
        EXPECT_EQ(hostUI, c.opens ? std::vector<std::string>{"UIPause"} : std::vector<std::string>{});
        EXPECT_TRUE(guestUI.empty());
        hostUI.clear();
        Guest([&] { GuestGateway()->CmdOpenMenu(false); });
        Step(3);
        EXPECT_TRUE(hostUI.empty());
        EXPECT_EQ(guestUI, c.opens ? std::vector<std::string>{"UIPause"} : std::vector<std::string>{});
    }
}

TEST_F(Requests, CoreCostsArePaidOnTheOwningPeerNeverBelowZeroAndNeverNegative) {
    fakes::Creature* hostPlayer = AddPlayer(0, 0);
    fakes::Creature* guestPlayer = AddPlayer(1, 1, Character::player_emy);
    Host([] { GameManager::GetManager<DataManager>()->SetCore(10); });
    Guest([] { GameManager::GetManager<DataManager>()->SetCore(3); });
    auto cores = [&] {
        return std::pair{Host([] { return GameManager::GetManager<DataManager>()->Core(); }),
                         Guest([] { return GameManager::GetManager<DataManager>()->Core(); })};
    };
    engine::LogCapture log;
    Host([&] { HostGateway()->CostCore(hostPlayer, 2); });
    Step(2);
    EXPECT_EQ(cores(), std::pair(8, 3));

    Host([&] { HostGateway()->CostCore(guestPlayer, 5); });
    Step(2);
    EXPECT_EQ(cores(), std::pair(8, 0));  // the floor at 0
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a price of 5 with 3 cores held is 2 short"), 1);

    Guest([] { GameManager::GetManager<DataManager>()->SetCore(4); });
    Host([&] { HostGateway()->CostCore(guestPlayer, 0); });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CostCore: a price of 0 is refused"), 1);
    // A forged charge that would pay the guest: refused where it arrives.
    Host([&] {
        peers.guestConnection()->Send(CallFrame(engine::NetworkMessage::Target, *HostGateway(), "TargetCostCore", -4));
    });
    Step(2);
    EXPECT_EQ(cores(), std::pair(8, 4));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "TargetCostCore: a price of -4 changes nothing"), 1);

    // Talent upgrades land on the owning peer too.
    guestPlayer->key = "player_emy";
    Host([&] { HostGateway()->UpgradeTalent(guestPlayer); });
    Step(2);
    EXPECT_EQ(Guest([] { return GameManager::GetManager<DataManager>()->GetTalentLevel("player_emy"); }), 1);
    EXPECT_EQ(Host([] { return GameManager::GetManager<DataManager>()->GetTalentLevel("player_emy"); }), 0);
}

}  // namespace
}  // namespace game::nettest
