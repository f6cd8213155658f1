// The armed humanoid on a host and its copy on a guest: the host takes the
// pistol and the sword, switches, trades the sword for the rifle on the
// floor and fires at a training dummy. The guest's weapon list and what it
// shows follow, every bullet appears there where the host placed it with the
// fire presentation, and the dummy's health reaches it.

#include <map>

#include "ClientPeers.h"
#include "damage/Bullet.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Layers.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "player/HumanoidObject.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

class HumanoidPeers : public nettest::ClientPeers {
protected:
    HumanoidPeers() {
        peers.RegisterTemplate("Test/Humanoid", [](engine::GameObject& go) {
            go.SetLayer(engine::Layers::NameToLayer("Player"));
            go.AddComponent<engine::NetworkIdentity>();
            go.AddComponent<engine::NetworkTransform>();
            go.AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
            go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
            go.AddComponent<engine::LookRenderer>();
            go.AddComponent<engine::SkeletonAnimation>("test/range_humanoid");
            auto* h = go.AddComponent<HumanoidObject>();
            h->SetFaction(Faction::Player);
            h->idleAnimation = "idle";
        });
    }
    void SetUp() override { ASSERT_TRUE(Start()); }

    template <class T>
    T* Copy(T* hostSide) {
        engine::GameObject* go = OnGuest(&hostSide->gameObject());
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The guest's list, as the host's objects it copies.
    std::vector<std::string> GuestList(HumanoidObject* guest) {
        std::vector<std::string> out;
        for (const auto& w : guest->weaponList) out.push_back(w ? w->keyName : "?");
        return out;
    }
    std::vector<std::string> HostList(HumanoidObject* host) {
        std::vector<std::string> out;
        for (const auto& w : host->weaponList) out.push_back(w->keyName);
        return out;
    }
    // Each weapon shows on the guest exactly when it shows on the host.
    void ExpectShownAlike(std::initializer_list<Weapon*> weapons) {
        for (Weapon* w : weapons) {
            Weapon* copy = Copy(w);
            ASSERT_TRUE(copy) << w->keyName;
            EXPECT_EQ(copy->IsShown(), w->IsShown()) << w->keyName;
        }
    }
};

TEST_F(HumanoidPeers, TakeSwitchTradeAndFireReachTheGuest) {
    engine::GameObject* hGo = Spawn("Test/Humanoid");
    auto* h = hGo->GetComponent<HumanoidObject>();
    Host([&] {
        h->transform().SetPosition({0, 0, 0});
        h->Init();
    });
    auto* dummy = Spawn("test/TrainingDummy")->GetComponent<CreatureObject>();
    Host([&] {
        dummy->transform().SetPosition({5, 0, 0});
        dummy->Init();
    });
    auto* pistol = Spawn("Weapon/Pistol")->GetComponent<Weapon>();
    auto* sword = Spawn("Weapon/Sword")->GetComponent<Weapon>();
    auto* rifle = Spawn("Weapon/Rifle")->GetComponent<RangedWeapon>();
    Host([&] { rifle->transform().SetPosition({0.5f, 0.5f, 0}); });
    Step(3);
    HumanoidObject* g = Copy(h);
    CreatureObject* gDummy = Copy(dummy);
    ASSERT_TRUE(g && gDummy);

    Host([&] {
        h->GetLoot(&sword->gameObject());
        h->GetLoot(&pistol->gameObject());
    });
    Step(3);
    EXPECT_EQ(GuestList(g), (std::vector<std::string>{"weapon_pistol", "weapon_sword"}));
    ExpectShownAlike({pistol, sword});
    EXPECT_TRUE(Copy(pistol)->IsShown());

    Host([&] { h->Switch(); });
    Step(3);
    EXPECT_EQ(HostList(h), (std::vector<std::string>{"weapon_sword", "weapon_pistol"}));
    EXPECT_EQ(GuestList(g), HostList(h));
    ExpectShownAlike({pistol, sword});
    EXPECT_TRUE(Copy(sword)->IsShown());

    // Two in hand: the rifle takes the current one's place, the sword goes to the floor.
    Host([&] { EXPECT_TRUE(h->GetLoot(&rifle->gameObject())); });
    Step(3);
    EXPECT_EQ(HostList(h), (std::vector<std::string>{"weapon_rifle", "weapon_pistol"}));
    EXPECT_EQ(GuestList(g), HostList(h));
    EXPECT_FALSE(Copy(sword)->IsTake);
    ExpectShownAlike({pistol, sword, rifle});

    // Fire at the dummy: every new bullet is placed on the guest where the host put it.
    std::vector<float> hp;
    gDummy->OnHPChanged.Connect([&](float now, float) { hp.push_back(now); });
    Host([&] {
        h->Aim({5, 0.4f}, false);
        h->AttackStart();
    });
    std::map<uint32_t, engine::Vector3> placed;
    int checked = 0;
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<std::pair<uint32_t, engine::Vector3>> fresh;
        Host([&] {
            h->Attack();
            for (Bullet* b : peers.host.FindObjectsOfType<Bullet>()) {
                auto* id = b->GetComponent<engine::NetworkIdentity>();
                if (b->gameObject().activeInHierarchy() && !placed.count(id->netId()))
                    fresh.emplace_back(id->netId(), b->transform().position());
            }
        });
        for (auto& f : fresh) placed.insert(f);
        Step(1);
        for (auto& [id, at] : fresh) {
            engine::GameObject* copy = nullptr;
            Guest([&] {
                for (Bullet* b : peers.guest.FindObjectsOfType<Bullet>())
                    if (b->GetComponent<engine::NetworkIdentity>()->netId() == id) copy = &b->gameObject();
            });
            ASSERT_TRUE(copy) << "bullet " << id;
            // One frame of flight at most apart.
            EXPECT_LT((copy->transform().position() - at).magnitude(), rifle->shotSpeed / 60 * 1.5f) << "bullet " << id;
            ++checked;
        }
    }
    Host([&] { h->AttackEnd(); });
    EXPECT_GE(checked, 4) << "the rifle fires every 0.1 s";
    EXPECT_TRUE(Copy(rifle)->lastFlash()) << "the guest shows the muzzle flash";
    Step(30);
    ASSERT_FALSE(hp.empty());
    EXPECT_LT(hp.back(), 40);
    EXPECT_FLOAT_EQ(hp.back(), Host([&] { return dummy->CurrentHp(); }));
}

}  // namespace
}  // namespace game
