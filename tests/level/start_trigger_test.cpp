// The hub's start trigger: the first player's creature standing in it arms
// the run, once; triggers, bodies without a player's controller and the
// guest's copy never do.

#include <gtest/gtest.h>

#include "PeerSession.h"
#include "engine/core/BuildPaths.h"
#include "engine/physics/Collider2D.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "level/StartGameTrigger.h"
#include "player/PlayerController.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace game {
namespace {

using engine::GameObject;

// A body with a collider; `controller` puts a player's controller on a child.
engine::Collider2D& Body(engine::World& w, const char* name, bool trigger, bool controller) {
    GameObject* go = w.CreateGameObject(name);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(trigger);
    // The controller is on a child, so finding it takes more than a look at the collider's own
    // object.
    if (controller) w.CreateGameObject("Controller", go)->AddComponent<PlayerController>();
    return *box;
}

// Has no collider of its own: the tests call its contact method directly, and no physics step is
// needed.
StartGameTrigger& Trigger(engine::World& w, bool bossRush) {
    auto* t = w.CreateGameObject("StartTrigger")->AddComponent<StartGameTrigger>();
    t->isBossRush = bossRush;
    return *t;
}

class StartTriggerTest : public testing_support::WorldTest {
protected:
    StartTriggerTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

// A boss-rush trigger shows through the flow: arming the run takes its mode.
TEST_F(StartTriggerTest, OnlyAPlayersBodyArmsTheRunAndOnlyOnce) {
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    ASSERT_NE(logic, nullptr);
    // The mode must start out false, or its turning true below would prove nothing.
    ASSERT_FALSE(logic->IsBossRush());
    StartGameTrigger& t = Trigger(world, true);
    // Each of these two fails a single condition: the shot has a controller but is a trigger, the
    // crate is solid but has no controller.
    t.OnTriggerStay2D(Body(world, "Shot", true, true));
    t.OnTriggerStay2D(Body(world, "Crate", false, false));
    EXPECT_FALSE(logic->IsBossRush()) << "a trigger, or a body without a player's controller";
    EXPECT_FALSE(t.hadTrigger);
    t.OnTriggerStay2D(Body(world, "Player", false, true));
    EXPECT_TRUE(logic->IsBossRush());
    EXPECT_TRUE(t.hadTrigger);
    // Arms the run in the ordinary mode, clearing the flag, so that a second firing would show by
    // setting it again.
    logic->WaitStartGame(false);
    // A fresh body that meets every condition, so only the trigger's own memory of having fired
    // can hold it back.
    t.OnTriggerStay2D(Body(world, "Player2", false, true));
    EXPECT_FALSE(logic->IsBossRush()) << "fires once for its life";
}

class StartTriggerPeersTest : public testing_support::TwoPeerTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        peers.CreateManagers();
        // Each peer gets its own session, set while its world is the current one and before the
        // two connect. The session object is kept across scene loads.
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            GameObject* go = w->CreateGameObject("Session");
            w->DontDestroyOnLoad(go);
            ServiceSlot<INetworkManager>::Set(go->AddComponent<level_test::EngineSession>());
        }
        ASSERT_TRUE(peers.Connect());
    }
};

TEST_F(StartTriggerPeersTest, TheGuestsCopyNeverFires) {
    // The guest goes first, while the host has armed nothing, so what it shows comes from its own
    // contact. The host then gets the same kind of trigger and body and does fire, which proves
    // the contact was a valid one.
    for (engine::World* w : {&peers.guest, &peers.host}) {
        const bool host = w == &peers.host;
        SCOPED_TRACE(host ? "host" : "guest");
        engine::WorldScope scope(*w);
        LogicManager* logic = GameManager::GetManager<LogicManager>();
        ASSERT_NE(logic, nullptr);
        StartGameTrigger& t = Trigger(*w, true);
        t.OnTriggerStay2D(Body(*w, "Player", false, true));
        // On the guest the refused contact does not mark the trigger as used either.
        EXPECT_EQ(t.hadTrigger, host);
        EXPECT_EQ(logic->IsBossRush(), host);
    }
}

}  // namespace
}  // namespace game
