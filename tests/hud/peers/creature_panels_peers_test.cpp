// A hit on a monster between a host and a guest with the game's window
// manager on both: the hurt call, run on every peer, floats the same damage
// number over the monster on each.

#include <string>

#include "creatures/CreatureObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIText.h"
#include "hud/CreaturePanels.h"
#include "net/ClientPeers.h"

namespace game::nettest {
namespace {

void BuildTarget(engine::GameObject& go) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::NetworkTransform>();
    go.AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    go.AddComponent<engine::LookRenderer>();
    go.AddComponent<engine::SkeletonAnimation>("test/hero");
    go.AddComponent<CreatureObject>()->SetFaction(Faction::Monster);
}

struct HurtNumberPeers : ClientPeers {
    HurtNumberPeers() : ClientPeers(true) { peers.RegisterTemplate("Test/Target", BuildTarget); }

    // The texts of the numbers shown in a world.
    static std::vector<std::string> Shown(engine::World& w) {
        std::vector<std::string> out;
        for (auto* item : w.FindObjectsOfType<PanelHurtNumberItem>())
            if (item->gameObject().activeInHierarchy() && item->isShowing && item->text)
                out.push_back(item->text->text());
        return out;
    }
};

TEST_F(HurtNumberPeers, AHitOnAMonsterFloatsItsNumberOnBothPeers) {
    ASSERT_TRUE(Start());
    engine::GameObject* go = Spawn("Test/Target");
    auto* monster = go->GetComponent<CreatureObject>();
    Host([&] { monster->Init(); });
    Step(3);
    ASSERT_TRUE(OnGuest(go));
    DamageInfo hit;
    hit.damage = 7.5f;
    hit.attribute = DamageAttribute::Ice;
    Host([&] { monster->OnDamage(hit); });
    Step(3);
    EXPECT_EQ(Shown(peers.host), std::vector<std::string>{"8"});
    EXPECT_EQ(Shown(peers.guest), std::vector<std::string>{"8"});

    hit.damage = 0.4f;  // too small to show
    Host([&] { monster->OnDamage(hit); });
    Step(3);
    EXPECT_EQ(Shown(peers.guest).size(), 1u);
}

}  // namespace
}  // namespace game::nettest
