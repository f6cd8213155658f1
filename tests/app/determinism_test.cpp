// The same seed and the same input give the same game, frame for frame: the
// engine test scene, driven by a scripted controller for 600 frames, ends in
// the same poses and the same random source as recorded here. A change of
// this value is a change of the game's behaviour: when it is meant, the
// commit that changes it says why.
//
// And two peers agree: what the host moves, the guest shows at the same pose
// once the same steps have run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/TestScene.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "frame/GameManager.h"
#include "support/TwoPeers.h"

namespace {

using engine::Vector3;

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Poses are hashed to a millionth of a unit, so that a build whose
    // floating-point code differs in the last bit still agrees.
    void Float(float f) {
        auto q = int64_t(std::llround(double(f) * 1e6));
        Bytes(&q, sizeof q);
    }
    void Pose(const engine::Transform& t) {
        Vector3 p = t.position();
        Float(p.x), Float(p.y), Float(p.z);
        engine::Quaternion r = t.rotation();
        Float(r.x), Float(r.y), Float(r.z), Float(r.w);
        Vector3 s = t.lossyScale();
        Float(s.x), Float(s.y);
    }
};

uint64_t RunTestScene(int frames, bool* chestOpened = nullptr) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World w(20261227, "game");
    engine::WorldScope scope(w);
    auto& input = w.Singleton<engine::InputManager>();
    engine::Controller& pad = input.AddVirtualController();
    input.GetPlayer(0)->AddController(pad, true);
    w.scenes().LoadScene("EngineTestScene");
    game::GameManager::Managers();  // as the game does: the camera rig, music and pool are the frame's
    for (int f = 0; f < frames; ++f) {
        // Round and round, firing now and then and pressing Use: the hero
        // meets the walls, the ball and the crate, and opens the chest it
        // starts beside, which throws out its loot at random.
        float a = float(f) * 0.021f;
        pad.SetAxis(engine::JoystickElement::LeftStickX, std::cos(a));
        pad.SetAxis(engine::JoystickElement::LeftStickY, std::sin(a * 1.3f));
        pad.SetAxis(engine::JoystickElement::RightStickX, std::sin(a));
        pad.SetButton(engine::JoystickElement::RightShoulder, f % 40 < 3);
        pad.SetButton(engine::JoystickElement::X, f % 10 == 0);
        w.Step(1.0 / 60.0);
    }
    if (chestOpened) {
        engine::GameObject* chest = w.Find("Chest");
        *chestOpened = chest && chest->GetComponent<app::TestChest>()->opened();
    }
    Fnv hash;
    std::vector<engine::GameObject*> roots = w.RootObjects(engine::World::kPersistentScene);
    for (engine::GameObject* go : w.RootObjects(w.scenes().GetActiveScene().handle)) roots.push_back(go);
    for (engine::GameObject* root : roots) {
        std::vector<engine::GameObject*> stack{root};
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            hash.Bytes(go->name().data(), go->name().size());
            hash.Pose(go->transform());
            for (engine::Transform* c : go->transform().children()) stack.push_back(&c->gameObject());
        }
    }
    for (int i = 0; i < 8; ++i) {
        uint64_t draw = w.random().NextU64();
        hash.Bytes(&draw, sizeof draw);
    }
    return hash.h;
}

TEST(Determinism, TheTestSceneRunsTheSameWayEveryTime) {
    bool opened = false;
    uint64_t first = RunTestScene(600, &opened);
    EXPECT_TRUE(opened) << "the run no longer opens the chest";
    EXPECT_EQ(first, RunTestScene(600)) << "two runs of one seed differ";
    EXPECT_EQ(first, 0x76b1e3f3867e5ca4ull) << std::hex << "recorded value changed: 0x" << first;
}

// A body the host moves on its fixed step shows on the guest at the same pose.
TEST(Determinism, HostAndGuestAgreeOnSynchronisedPoses) {
    testing_support::TwoPeers peers;
    peers.RegisterTemplate("Prefabs/Mover", [](engine::GameObject& go) {
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<engine::NetworkTransform>();
    });
    ASSERT_TRUE(peers.Connect());
    std::vector<engine::Ref<engine::GameObject>> movers;
    peers.OnHost([&] {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("Prefabs/Mover"));
            go->transform().SetPosition({float(i), 0, 0});
            peers.server().Spawn(*go);
            movers.emplace_back(go);
        }
    });
    for (int f = 0; f < 120; ++f) {
        peers.OnHost([&] {
            for (size_t i = 0; i < movers.size(); ++i) {
                float a = float(f) * 0.05f + float(i);
                movers[i]->transform().SetPosition({std::cos(a) * 3, std::sin(a * 0.7f) * 2, 0});
            }
        });
        peers.Step();
    }
    peers.Step(60);  // the last poses reach the guest and its smoothing settles
    for (auto& m : movers) {
        auto* id = m->GetComponent<engine::NetworkIdentity>();
        Vector3 hostPose = m->transform().position();
        peers.OnGuest([&] {
            engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id->netId());
            ASSERT_NE(twin, nullptr);
            EXPECT_NEAR(twin->transform().position().x, hostPose.x, 1e-4f);
            EXPECT_NEAR(twin->transform().position().y, hostPose.y, 1e-4f);
        });
    }
}

}  // namespace
