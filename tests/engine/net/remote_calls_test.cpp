// A remote call is its declaring class and its name: a class and one derived
// from it may both declare a call of one name, and each peer runs the body
// the sender meant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "support/TwoPeers.h"

namespace {

struct Lamp : engine::NetworkBehaviour {
    std::vector<std::string> ran;
    void RpcUpdateHighlight(bool on) { ran.push_back(std::string("Lamp ") + (on ? "on" : "off")); }
};
struct TalkingLamp : Lamp {
    void RpcUpdateHighlight(bool on) { ran.push_back(std::string("TalkingLamp ") + (on ? "on" : "off")); }
};
// Declares nothing of its own.
struct BigTalkingLamp : TalkingLamp {};

void Register() {
    static const bool once = [] {
        engine::RegisterClientRpc("RpcUpdateHighlight", &Lamp::RpcUpdateHighlight);
        engine::RegisterClientRpc("RpcUpdateHighlight", &TalkingLamp::RpcUpdateHighlight);
        return true;
    }();
    (void)once;
}

template <class T>
void BuildLamp(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<T>();
}

TEST(RemoteCalls, TheDeclaringClassIsPartOfTheCallsIdentity) {
    Register();
    EXPECT_NE(engine::RemoteCalls::IdOf<Lamp>("RpcUpdateHighlight"),
              engine::RemoteCalls::IdOf<TalkingLamp>("RpcUpdateHighlight"));
    testing_support::TwoPeers peers;
    peers.RegisterTemplate("Lamp", BuildLamp<Lamp>);
    peers.RegisterTemplate("TalkingLamp", BuildLamp<TalkingLamp>);
    peers.RegisterTemplate("BigTalkingLamp", BuildLamp<BigTalkingLamp>);
    ASSERT_TRUE(peers.Connect());
    auto spawn = [&](const char* name) {
        return peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate(name));
            peers.server().Spawn(*go);
            return go->GetComponent<Lamp>();
        });
    };
    Lamp* lamp = spawn("Lamp");
    Lamp* talking = spawn("TalkingLamp");
    Lamp* big = spawn("BigTalkingLamp");
    peers.Step(3);

    // Twice: the second round finds each call as the first did (a name
    // that finds none is refused and logged each time).
    engine::LogCapture log;
    peers.OnHost([&] {
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(lamp->SendRpc("RpcUpdateHighlight", true));
            EXPECT_TRUE(talking->SendRpc("RpcUpdateHighlight", true));        // its own class's
            EXPECT_TRUE(talking->SendRpc("Lamp.RpcUpdateHighlight", false));  // the base's, by name
            EXPECT_FALSE(big->SendRpc("RpcUpdateHighlight", true)) << "two candidates, neither its own";
            EXPECT_TRUE(big->SendRpc("TalkingLamp.RpcUpdateHighlight", true));
        }
    });
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "name one as 'Class.RpcUpdateHighlight'"), 2);
    peers.Step(2);
    auto copy = [&](Lamp* hostLamp) {
        return peers.guestClient().FindSpawned(hostLamp->netId())->gameObject().GetComponent<Lamp>();
    };
    EXPECT_EQ(copy(lamp)->ran, (std::vector<std::string>{"Lamp on", "Lamp on"}));
    EXPECT_EQ(copy(talking)->ran, (std::vector<std::string>{"TalkingLamp on", "Lamp off", "TalkingLamp on", "Lamp off"}));
    EXPECT_EQ(copy(big)->ran, (std::vector<std::string>{"TalkingLamp on", "TalkingLamp on"}));
}

}  // namespace
