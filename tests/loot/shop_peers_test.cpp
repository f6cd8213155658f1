// Buying between a host and a guest joined in memory, in the weapon range
// with a player for each peer: the guest's player buys for coins and for
// cores, and both players reach for the same core goods at once.

#include <gtest/gtest.h>

#include <vector>

#include "app/RangeScene.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/effects/Followers.h"
#include "frame/ports/INetworkManager.h"
#include "loot/CenterShow.h"
#include "loot/SaleItem.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"
#include "weapons/ItemObject.h"

namespace {

using engine::Vector3;

constexpr const char* kSlot = "Test/ShopSlot";

class ShopPeers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        testing_support::RangeSessionHooks hooks;
        hooks.beforeLoad = [this](engine::World& w) {
            // Each device keeps its own cores in a data folder of its own.
            w.SetDataPath((&w == &peers.host ? hostDir : guestDir).str());
            w.templates().Register(kSlot, [](engine::GameObject& go) {
                go.AddComponent<engine::NetworkIdentity>();
                go.AddComponent<game::CenterShow>()->pricePosition = {0, 0.8f, 0};
            });
        };
        testing_support::StartRangeSession(peers, hooks);
        if (HasFatalFailure()) return;
        testing_support::RangePlayers players;
        testing_support::WaitForRangePlayers(peers, players);
        hostsPlayer = players.host;
        guestsPlayer = players.guest;
    }

    template <class T>
    T* Copy(T* hostSide) {
        return testing_support::GuestCopy(peers, hostSide);
    }
    engine::GameObject* SpawnOnHost(const char* path, Vector3 at) {
        return peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*engine::Resources::Load(path));
            go->transform().SetPosition(at);
            game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
            return go;
        });
    }
    // A candy of a price on display in a slot of its own, seen on both peers.
    game::SaleItem* Goods(game::PriceType type, int price) {
        engine::GameObject* slot = SpawnOnHost(kSlot, {2, 2, 0});
        engine::GameObject* candy = SpawnOnHost("Item/Candy", {0, 0, 0});
        peers.Step(3);
        return peers.OnHost([&] {
            auto* item = candy->GetComponent<game::ItemObject>();
            item->price = price;
            item->priceType = type;
            return slot->GetComponent<game::CenterShow>()->SetupSale(candy, true);
        });
    }
    // The sold-out signs standing on this peer.
    static int Signs(engine::World& w) {
        engine::WorldScope scope(w);
        int n = 0;
        for (engine::LookRenderer* r : w.FindObjectsOfType<engine::LookRenderer>())
            if (r->gameObject().name().find("ShopSoldOutSign") != std::string::npos) ++n;
        return n;
    }
    int Cores(engine::World& w) {
        engine::WorldScope scope(w);
        return game::GameManager::GetManager<game::DataManager>()->Core();
    }
    void SetCores(engine::World& w, int n) {
        engine::WorldScope scope(w);
        game::GameManager::GetManager<game::DataManager>()->SetCore(n);
    }
    // Whether a pooled effect of that name follows the player on this peer.
    static bool ShowsEffect(engine::World& w, game::PlayerObject* p, const std::string& fx) {
        engine::WorldScope scope(w);
        for (game::FollowTarget* f : w.FindObjectsOfType<game::FollowTarget>())
            if (f->target.get() == &p->Center().gameObject() && f->gameObject().name().find(fx) != std::string::npos)
                return true;
        return false;
    }

    testing_support::TempDir hostDir, guestDir;
    testing_support::TwoPeers peers;
    game::PlayerObject* hostsPlayer = nullptr;
    game::PlayerObject* guestsPlayer = nullptr;
};

TEST_F(ShopPeers, TheGuestsPlayerBuysForCoins) {
    peers.OnHost([&] {
        guestsPlayer->SetCoin(30);
        guestsPlayer->SetCurrentHp(guestsPlayer->HpMax() - 3);
    });
    game::SaleItem* sale = Goods(game::PriceType::Coin, 30);
    ASSERT_TRUE(sale);
    peers.Step(3);
    const float hp = peers.OnHost([&] { return guestsPlayer->CurrentHp(); });
    game::ItemObject* candy = peers.OnHost([&] { return sale->Item(); });
    ASSERT_TRUE(Copy(candy));
    peers.OnHost([&] { sale->OnInteraction(*guestsPlayer); });
    peers.Step(5);
    EXPECT_TRUE(peers.OnHost([&] { return sale->IsSold(); }));
    EXPECT_EQ(peers.OnHost([&] { return guestsPlayer->Coin(); }), 0);
    EXPECT_EQ(peers.OnGuest([&] { return Copy(guestsPlayer)->Coin(); }), 0);
    // The candy went to the guest's player: it healed, and is gone on both peers.
    EXPECT_FLOAT_EQ(peers.OnHost([&] { return guestsPlayer->CurrentHp(); }), hp + 2);
    EXPECT_TRUE(ShowsEffect(peers.host, guestsPlayer, "FX_Healing"));
    EXPECT_TRUE(ShowsEffect(peers.guest, Copy(guestsPlayer), "FX_Healing"));
    EXPECT_FALSE(Copy(candy));
    EXPECT_EQ(peers.OnHost([&] { return hostsPlayer->Coin(); }), 0);
    EXPECT_EQ(Signs(peers.host), 1);
    EXPECT_EQ(Signs(peers.guest), 1);
}

TEST_F(ShopPeers, TheGuestsPlayerBuysForTheGuestDevicesCores) {
    SetCores(peers.host, 50);
    SetCores(peers.guest, 12);
    game::SaleItem* sale = Goods(game::PriceType::Core, 10);
    ASSERT_TRUE(sale);
    peers.Step(3);
    // A second use during the round trip pays once more, and gets it back.
    peers.OnHost([&] {
        sale->OnInteraction(*guestsPlayer);
        sale->OnInteraction(*guestsPlayer);
    });
    peers.Step(8);
    EXPECT_TRUE(peers.OnHost([&] { return sale->IsSold(); }));
    EXPECT_EQ(Cores(peers.guest), 2);
    EXPECT_EQ(Cores(peers.host), 50);
    EXPECT_EQ(Signs(peers.guest), 1);
}

TEST_F(ShopPeers, TwoBuyersOfTheSameCoreGoodsInOneFrame) {
    SetCores(peers.host, 20);
    SetCores(peers.guest, 20);
    game::SaleItem* sale = Goods(game::PriceType::Core, 10);
    ASSERT_TRUE(sale);
    peers.Step(3);
    const float guestHp = peers.OnHost([&] {
        guestsPlayer->SetCurrentHp(guestsPlayer->HpMax() - 3);
        return guestsPlayer->CurrentHp();
    });
    const float hostHp = peers.OnHost([&] {
        hostsPlayer->SetCurrentHp(hostsPlayer->HpMax() - 3);
        return hostsPlayer->CurrentHp();
    });
    peers.Step(2);
    peers.OnHost([&] {
        sale->OnInteraction(*guestsPlayer);
        sale->OnInteraction(*hostsPlayer);
    });
    peers.Step(10);
    EXPECT_TRUE(peers.OnHost([&] { return sale->IsSold(); }));
    const bool guestGotIt = peers.OnHost([&] { return guestsPlayer->CurrentHp(); }) > guestHp;
    const bool hostGotIt = peers.OnHost([&] { return hostsPlayer->CurrentHp(); }) > hostHp;
    EXPECT_NE(guestGotIt, hostGotIt) << "one of them gets the goods";
    // The winner paid; the other's cores came back.
    EXPECT_EQ(Cores(peers.host), hostGotIt ? 10 : 20);
    EXPECT_EQ(Cores(peers.guest), guestGotIt ? 10 : 20);
}

}  // namespace
