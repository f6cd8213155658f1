// The weapon-buff seller between a host and a guest joined in memory, in the
// weapon range with a player for each peer: the guest sees the host's offers,
// the host carries out the guest's purchase, and forged requests leave the
// host as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/BuffWeapon.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "loot/WeaponIncreaseSeller.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using game::PlayerObject;
using game::WeaponIncreaseSeller;

// Runs one seller in two worlds, the host's and the guest's, and compares what each side holds
// after a purchase, a highlight or a bad request. Work on a side goes through OnHost or OnGuest,
// or a WorldScope in the helpers, so that the right world is current; Step then lets messages
// travel before anything is compared. Pointers belong to one world: SpawnSeller returns the host's
// seller, and Copy finds the guest's counterpart. Keys, Cards and HostState turn the state into
// text, so whole rows can be compared at once.
class SellerPeers : public testing_support::RangePlayersTest {
protected:
    WeaponIncreaseSeller* SpawnSeller(engine::Vector3 at) {
        WeaponIncreaseSeller* s = peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*engine::Resources::Load("Prefab/WeaponIncreaseSeller"));
            go->transform().SetPosition(at);
            game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
            return go->GetComponent<WeaponIncreaseSeller>();
        });
        // The guest's copy appears only after some steps; without this wait, Copy in the tests
        // could return null.
        peers.StepUntil([&] { return Copy(s) != nullptr; });
        peers.Step(3);
        return s;
    }
    // Keeps the position of each offer: a sold one becomes "-" instead of being left out, so index
    // 2 here is still offer 2.
    std::vector<std::string> Keys(engine::World& w, const WeaponIncreaseSeller* s) {
        engine::WorldScope scope(w);
        std::vector<std::string> out;
        for (const auto& o : s->weaponBuffs) out.push_back(o ? o->Key : "-");
        return out;
    }
    // Lists key and level, such as "key@1" for a freshly bought card; empty slots are skipped.
    std::vector<std::string> Cards(engine::World& w, const PlayerObject* p) {
        engine::WorldScope scope(w);
        std::vector<std::string> out;
        for (const game::BuffAddWeaponBuff* c : p->GetBuffWeaponBuffs())
            if (c) out.push_back(c->BuffKey() + "@" + std::to_string(c->Level()));
        return out;
    }
    // What a purchase could change on the host.
    std::string HostState(const WeaponIncreaseSeller* s) {
        // Guest's coins, host's coins, five offers, then the cards of both. After the guest has
        // bought offer b at index 1 and its coins are set back to 1000, this reads "1000/1000 a -
        // c d e g:b@1".
        std::string out = std::to_string(peers.OnHost([&] { return guestsPlayer->Coin(); })) + "/" +
                          std::to_string(peers.OnHost([&] { return hostsPlayer->Coin(); }));
        for (const auto& k : Keys(peers.host, s)) out += " " + k;
        for (const auto& c : Cards(peers.host, guestsPlayer)) out += " g:" + c;
        for (const auto& c : Cards(peers.host, hostsPlayer)) out += " h:" + c;
        return out;
    }
};

TEST_F(SellerPeers, TheGuestSeesTheHostsOffersAndTheHostCarriesOutItsPurchase) {
    WeaponIncreaseSeller* seller = SpawnSeller({3, 2, 0});
    WeaponIncreaseSeller* copy = Copy(seller);
    ASSERT_TRUE(copy);
    const std::vector<std::string> offers = Keys(peers.host, seller);
    ASSERT_EQ(offers.size(), 5u);
    EXPECT_EQ(Keys(peers.guest, copy), offers);

    // Coins are set on the host and need the steps to reach the guest. The purchase below relies
    // on 100 covering the price of offer 2.
    peers.OnHost([&] { guestsPlayer->SetCoin(100); });
    peers.Step(3);
    const int price = peers.OnHost([&] { return seller->OfferPrice(2); });
    ASSERT_GT(price, 0);
    PlayerObject* guestsOwn = Copy(guestsPlayer);
    // Both the seller and the buyer are the guest's own copies. The purchase itself is judged
    // after the steps, on both peers.
    ASSERT_TRUE(peers.OnGuest([&] { return copy->RequestBuy(*guestsOwn, 2); }));
    peers.Step(6);
    EXPECT_EQ(peers.OnHost([&] { return guestsPlayer->Coin(); }), 100 - price);
    EXPECT_EQ(peers.OnGuest([&] { return guestsOwn->Coin(); }), 100 - price);
    const std::vector<std::string> card{offers[2] + "@1"};
    EXPECT_EQ(Cards(peers.host, guestsPlayer), card);
    EXPECT_EQ(Cards(peers.guest, guestsOwn), card);
    // Only the bought position may change; the other four offers must stay as they were on both
    // sides.
    std::vector<std::string> left = offers;
    left[2] = "-";
    EXPECT_EQ(Keys(peers.host, seller), left);
    EXPECT_EQ(Keys(peers.guest, copy), left);
    EXPECT_TRUE(Cards(peers.host, hostsPlayer).empty());
}

// The seller that last opened the pack page on a peer.
struct SetupEvents {
    WeaponIncreaseSeller* seller = nullptr;
    void OnSetup(game::WeaponIncreaseSetupEvent& e) { seller = e.seller; }
};

TEST_F(SellerPeers, BothPeersSeeTheStallLookUpAndOnlyTheUsersPeerOpensItsPage) {
    WeaponIncreaseSeller* seller = SpawnSeller({3, 2, 0});
    WeaponIncreaseSeller* copy = Copy(seller);
    ASSERT_TRUE(copy);
    SetupEvents onHost, onGuest;
    // Each listener is added while its own peer's world is current, so that the two record
    // separately which peer opened a page.
    game::EventDispatcher::Subscription hostSub =
        peers.OnHost([&] { return game::EventDispatcher::Instance().AddListener(&onHost, &SetupEvents::OnSetup); });
    game::EventDispatcher::Subscription guestSub =
        peers.OnGuest([&] { return game::EventDispatcher::Instance().AddListener(&onGuest, &SetupEvents::OnSetup); });
    auto sign = [&](engine::World& w, WeaponIncreaseSeller* s) {
        engine::WorldScope scope(w);
        return s->animator->currentState();
    };
    peers.OnHost([&] { seller->OnHighlighted(*guestsPlayer); });
    peers.Step(3);
    EXPECT_EQ(sign(peers.host, seller), "enableshopping");
    EXPECT_EQ(sign(peers.guest, copy), "enableshopping");
    peers.OnHost([&] { seller->OnInteraction(*guestsPlayer); });
    peers.Step(3);
    // The event on the guest carries the guest's copy, not the host's pointer, and the host's
    // listener has heard nothing although the call was made there.
    EXPECT_EQ(onGuest.seller, copy);
    EXPECT_EQ(onHost.seller, nullptr);
    peers.OnHost([&] { seller->OnInteraction(*hostsPlayer); });
    peers.Step(3);
    EXPECT_EQ(onHost.seller, seller);
    peers.OnHost([&] { seller->OnCancelHighlight(*guestsPlayer); });
    peers.Step(3);
    EXPECT_EQ(sign(peers.guest, copy), "disableshopping");
    // Assigning an empty Subscription ends the old one, here with the world current in which it
    // was made.
    peers.OnGuest([&] { guestSub = {}; });
    peers.OnHost([&] { hostSub = {}; });
}

TEST_F(SellerPeers, ForgedRequestsLeaveTheHostUnchanged) {
    WeaponIncreaseSeller* seller = SpawnSeller({3, 2, 0});
    WeaponIncreaseSeller* gone = SpawnSeller({-3, 2, 0});
    WeaponIncreaseSeller* copy = Copy(seller);
    WeaponIncreaseSeller* goneCopy = Copy(gone);
    ASSERT_TRUE(copy && goneCopy);
    peers.OnHost([&] {
        guestsPlayer->SetCoin(1000);
        hostsPlayer->SetCoin(1000);
    });
    peers.Step(3);
    // Sell offer 1 the honest way first, so that a request for it is stale.
    ASSERT_TRUE(peers.OnGuest([&] { return copy->RequestBuy(*Copy(guestsPlayer), 1); }));
    peers.Step(6);
    ASSERT_EQ(Keys(peers.host, seller)[1], "-");

    engine::GameObject* guestsGO = &Copy(guestsPlayer)->gameObject();
    engine::GameObject* hostsGO = &Copy(hostsPlayer)->gameObject();
    struct Forgery {
        const char* what;
        WeaponIncreaseSeller* on;
        engine::GameObject* player;
        int index;
        int hostCoins;  // the guest's player's coins on the host meanwhile
    };
    // Each row spoils one thing and keeps the rest valid, so a refusal can be traced to its cause.
    // Valid indices are 0 to 4, so -1 and Count lie just outside. The fourth row needs offer 0 to
    // cost more than 5.
    const Forgery forgeries[] = {
        {"the sold offer", copy, guestsGO, 1, 1000},
        {"an index below the row", copy, guestsGO, -1, 1000},
        {"an index past the row", copy, guestsGO, WeaponIncreaseSeller::Count, 1000},
        {"too few coins on the host", copy, guestsGO, 0, 5},
        {"the host's player", copy, hostsGO, 0, 1000},
        {"a seller the host no longer has", goneCopy, guestsGO, 0, 1000},
    };
    // Started after the honest purchase, so it counts only warnings that the forgeries cause.
    engine::LogCapture log;
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        // Set anew for each row, as the row with 5 coins would otherwise leave the next ones too
        // poor and hide the refusal they are meant to reach.
        peers.OnHost([&] { guestsPlayer->SetCoin(f.hostCoins); });
        peers.Step(3);
        const std::string before = HostState(seller);
        // The seller is removed on the host with no step before the command goes out, so the guest
        // still has its copy to send from.
        if (f.on == goneCopy)
            peers.OnHost([&] {
                game::INetworkManager::Instance()->UnSpawn(&gone->gameObject());
                peers.host.Destroy(&gone->gameObject());
            });
        // Sends the command itself instead of calling RequestBuy, which lets the test choose a
        // player and index freely.
        peers.OnGuest([&] { f.on->SendCommand("CmdBuyWeaponBuff", f.player, f.index); });
        peers.Step(6);
        EXPECT_EQ(HostState(seller), before);
        ASSERT_TRUE(peers.guestConnection()) << "the guest stays in the session";
    }
    // Once per kind of refusal; repeats of a kind are only counted.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "WeaponIncreaseSeller"), 4);
}

}  // namespace
