// The hub on two peers: what it shows and hides on the host reaches the
// guest's copies, and the guest's own hub leaves the run to the host.

#include <gtest/gtest.h>

#include "frame/LogicManager.h"
#include "frame/services/BasementScene.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

struct HubPeers : ClientPeers {
    // The hub's networked props on the host, with their copies on the guest.
    BasementScene* hub = nullptr;
    engine::GameObject *sign = nullptr, *alphaNpc = nullptr, *emyNpc = nullptr;
    void Build() {
        sign = Spawn("Test/Thing");
        alphaNpc = Spawn("Test/NPC");
        emyNpc = Spawn("Test/NPC");
        Step(2);
        Host([&] {
            alphaNpc->GetComponent<netfakes::NPC>()->character = Character::player_alpha;
            emyNpc->GetComponent<netfakes::NPC>()->character = Character::player_emy;
            hub = peers.host.CreateGameObject("Basement")->AddComponent<BasementScene>();
            hub->npcs = {engine::MakeRef(alphaNpc), engine::MakeRef(emyNpc)};
            hub->hideInMultiPlayer = {engine::MakeRef(sign)};
        });
    }
};

TEST_F(HubPeers, TwoPlayersWalkingOutHideTheSignAndTheirNpcsOnBothPeers) {
    ASSERT_TRUE(Start());
    Build();
    AddPlayer(0, 0);
    AddPlayer(1, 1);
    Host([&] { hub->PlayerExitTent(); });
    Step(3);
    for (engine::GameObject* go : {sign, alphaNpc}) {
        SCOPED_TRACE(go->name());
        EXPECT_FALSE(Host([&] { return go->activeSelf(); }));
        engine::GameObject* copy = OnGuest(go);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(Guest([&] { return copy->activeSelf(); }));
    }
    EXPECT_TRUE(Guest([&] { return OnGuest(emyNpc)->activeSelf(); }));
}

TEST_F(HubPeers, AGuestHubRunsNothingOfTheRestart) {
    ASSERT_TRUE(Start());
    Guest([&] {
        BasementScene::SetIsRestart(true);
        peers.guest.CreateGameObject("Basement")->AddComponent<BasementScene>();
    });
    Step(10);
    Guest([&] {
        EXPECT_TRUE(BasementScene::IsRestart());
        EXPECT_FALSE(GameManager::GetManager<LogicManager>()->IsGamePrepair());
    });
}

}  // namespace
}  // namespace game::nettest
