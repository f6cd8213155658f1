// Coins and consumables between a host and a guest joined in memory, in the
// weapon range with a player for each peer: a coin the host throws out
// appears on the guest and falls there too; the host's player's magnet pulls
// it, it is collected once, vanishes on both peers, and each peer hears it
// once. A shield and a card merge show their effects on both peers.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/RangeScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IWeaponBuffCard.h"
#include "frame/services/SFXManager.h"
#include "hud/UIPackBuffShow.h"
#include "engine/ui/UIText.h"
#include "loot/Coin.h"
#include "loot/ConsumableItem.h"
#include "loot/WeaponBuffItem.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using engine::Vector3;

class CoinPeers : public testing_support::RangePlayersTest {
protected:
    void Place(game::PlayerObject* p, Vector3 at) {
        peers.OnHost([&] { p->transform().SetPosition(at); });
    }
    // How many of this peer's two-dimensional channels hold the coin's sound.
    static int CoinSounds(engine::World& w) {
        engine::WorldScope scope(w);
        const engine::ChannelRing& ring = game::SFXManager::SharedInstance()->channel2dList();
        int n = 0;
        for (int i = 0; i < ring.size(); ++i)
            if (ring.at(i)->clip && ring.at(i)->clip->name == "sounds/LootCoin") ++n;
        return n;
    }

    // The active pooled object of that name that follows the player on this peer, or none.
    static engine::GameObject* Following(engine::World& w, game::PlayerObject* p, const std::string& fx) {
        engine::WorldScope scope(w);
        for (game::FollowTarget* f : w.FindObjectsOfType<game::FollowTarget>())
            if (f->target.get() == &p->Center().gameObject() && f->gameObject().activeInHierarchy() &&
                f->gameObject().name().find(fx) != std::string::npos)
                return &f->gameObject();
        return nullptr;
    }
    static bool ShowsEffect(engine::World& w, game::PlayerObject* p, const std::string& fx) {
        return Following(w, p, fx) != nullptr;
    }
};

TEST_F(CoinPeers, AHostCoinFallsOnBothPeersAndIsCollectedOnceByTheHostsPlayer) {
    const Vector3 start = peers.OnHost([&] { return hostsPlayer->transform().position(); });
    const Vector3 drop = start + Vector3{0, 6, 0};
    Place(guestsPlayer, start + Vector3{0, -6, 0});
    const int coinsBefore = peers.OnHost([&] { return hostsPlayer->Coin(); });
    game::Coin* coin = peers.OnHost([&] {
        engine::GameObject* go = game::PoolManager::SharedInstance()->GetEntity(game::GlobalConstant::KeyCoinGold);
        auto* c = go->GetComponent<game::Coin>();
        c->Drop(drop, Vector3{1, 0, 0});
        game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
        return c;
    });
    ASSERT_EQ(coin->value, 10);
    peers.Step(2);
    game::Coin* copy = Copy(coin);
    ASSERT_TRUE(copy) << "the coin appears on the guest";

    // It rises and falls on both peers, and comes to rest at the same spot.
    float hostTop = drop.y, guestTop = drop.y;
    for (int frame = 0; frame < 90; ++frame) {
        peers.Step(1);
        hostTop = std::max(hostTop, peers.OnHost([&] { return coin->transform().position().y; }));
        guestTop = std::max(guestTop, peers.OnGuest([&] { return copy->transform().position().y; }));
    }
    EXPECT_GT(hostTop, drop.y + 0.05f);
    EXPECT_GT(guestTop, drop.y + 0.05f);
    ASSERT_TRUE(peers.OnHost([&] { return coin->isDropEnd; }));
    const Vector3 rest = peers.OnHost([&] { return coin->transform().position(); });
    EXPECT_LT(Vector3::Distance(rest, peers.OnGuest([&] { return copy->transform().position(); })), 0.01f);
    // Drawn in "FX" while it flies, in its final layer on both peers once it lies.
    EXPECT_EQ(peers.OnHost([&] { return coin->sr->sortingLayerName(); }), "Default");
    EXPECT_EQ(peers.OnGuest([&] { return copy->sr->sortingLayerName(); }), "Default");
    EXPECT_EQ(CoinSounds(peers.host), 0);
    EXPECT_EQ(CoinSounds(peers.guest), 0);

    // The host's player walks up: its magnet pulls the coin in.
    Place(hostsPlayer, rest + Vector3{-2, 0, 0});
    ASSERT_TRUE(peers.StepUntil([&] { return !peers.OnHost([&] { return coin->gameObject().activeSelf(); }); }, 60));
    peers.Step(3);
    EXPECT_EQ(peers.OnHost([&] { return hostsPlayer->Coin(); }), coinsBefore + 10);
    EXPECT_EQ(peers.OnGuest([&] { return Copy(hostsPlayer)->Coin(); }), coinsBefore + 10);
    EXPECT_EQ(peers.OnHost([&] { return guestsPlayer->Coin(); }), 0);
    EXPECT_FALSE(Copy(coin)) << "gone on the guest";
    EXPECT_FALSE(peers.OnGuest([&] { return copy->gameObject().activeSelf(); }));
    EXPECT_EQ(CoinSounds(peers.host), 1);
    EXPECT_EQ(CoinSounds(peers.guest), 1);
    peers.OnHost([&] { EXPECT_TRUE(peers.host.Singleton<game::CoinList>().coins.empty()); });
    peers.OnGuest([&] { EXPECT_TRUE(peers.guest.Singleton<game::CoinList>().coins.empty()); });
    peers.Step(30);
    EXPECT_EQ(peers.OnHost([&] { return hostsPlayer->Coin(); }), coinsBefore + 10) << "collected once";
}

TEST_F(CoinPeers, AShieldTakenAtItsMaximumIsGoneAndShownOnBothPeers) {
    const float shieldMax = peers.OnHost([&] { return guestsPlayer->ShieldMax(); });
    peers.OnHost([&] { guestsPlayer->SetCurrentShield(shieldMax); });
    game::HealShieldItem* battery = peers.OnHost([&] {
        engine::GameObject* go = peers.host.Instantiate(*engine::Resources::Load("Item/HealShieldItem"));
        game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
        return go->GetComponent<game::HealShieldItem>();
    });
    peers.Step(3);
    ASSERT_TRUE(Copy(battery));
    peers.OnHost([&] { EXPECT_TRUE(guestsPlayer->GetLoot(&battery->gameObject())); });
    peers.Step(3);
    EXPECT_FALSE(peers.OnHost([&] { return battery->gameObject().activeSelf(); }));
    EXPECT_FALSE(Copy(battery)) << "hidden on the guest too";
    EXPECT_FLOAT_EQ(peers.OnHost([&] { return guestsPlayer->CurrentShield(); }), shieldMax);
    EXPECT_TRUE(ShowsEffect(peers.host, guestsPlayer, "FX_GetShield"));
    EXPECT_TRUE(ShowsEffect(peers.guest, Copy(guestsPlayer), "FX_GetShield"));
}

// A card merging on pick-up runs the card item's LevelUp on the host, here
// with a card at its new level 3 (the card slots that raise the merge come
// with the card classes): both peers take the level-up panel from their pool
// and hang it over the guest's player with "Lv.3", and it hides after 1.5 s.
TEST_F(CoinPeers, ACardMergeShowsTheLevelUpPanelOverThePlayerOnBothPeers) {
    struct Card : game::IWeaponBuffCard {
        std::string key = "weaponBuff_test";
        game::Json Serialize() const override { return game::Json("BuffAddWeaponBuff(weaponBuff_test,3,0)"); }
        const std::string& BuffKey() const override { return key; }
        int Level() const override { return 3; }
        int Index() const override { return 0; }
        void SetIndex(int) override {}
    } card;
    game::WeaponBuffItem* item = peers.OnHost([&] {
        engine::GameObject* go = peers.host.Instantiate(*engine::Resources::Load("Item/ItemWeaponBuff"));
        game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
        return go->GetComponent<game::WeaponBuffItem>();
    });
    peers.Step(3);
    peers.OnHost([&] {
        item->player = engine::MakeRef(guestsPlayer);
        item->LevelUp(&card, 0);
    });
    peers.Step(3);
    const std::pair<engine::World*, game::PlayerObject*> sides[] = {{&peers.host, guestsPlayer},
                                                                    {&peers.guest, Copy(guestsPlayer)}};
    for (auto [w, p] : sides) {
        SCOPED_TRACE(w == &peers.host ? "host" : "guest");
        ASSERT_TRUE(p);
        engine::GameObject* panel = Following(*w, p, "PanelWeaponBuffLevelUp");
        ASSERT_TRUE(panel) << "the panel follows the player";
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.01f);
        engine::WorldScope scope(*w);
        auto* show = panel->GetComponentInChildren<game::UIPackBuffShow>();
        ASSERT_TRUE(show && show->levelText);
        EXPECT_EQ(show->levelText->text(), "Lv.3");
        EXPECT_FALSE(show->lockGO->activeSelf());
    }
    peers.Step(95);
    EXPECT_FALSE(Following(peers.host, guestsPlayer, "PanelWeaponBuffLevelUp")) << "hidden after 1.5 s";
    EXPECT_FALSE(Following(peers.guest, Copy(guestsPlayer), "PanelWeaponBuffLevelUp"));
}

}  // namespace
