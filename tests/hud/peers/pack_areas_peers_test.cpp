// The pack page's card slots and store on a guest, in the weapon range with
// a player for each peer: a put or take in the guest's areas is a request
// that the host carries out, and the guest's view shows the card only once
// the host's answer has come back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/BuffWeapon.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/Config.h"
#include "hud/UIPackAreas.h"
#include "hud/UIPackBuffShow.h"
#include "player/Inventory.h"
#include "frame/ports/IClientManager.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using game::BuffAddWeaponBuff;

class PackAreasPeers : public testing_support::RangePlayersTest {
protected:

    template <class T>
    T* Make(const char* layout) {
        return peers.OnGuest([&] {
            const engine::Template* t = engine::Resources::Load(layout);
            return t ? peers.guest.Instantiate(*t)->GetComponent<T>() : nullptr;
        });
    }
    // The card in a slot of a player (by its Index) and of the run's store on
    // one peer: "key:level", or "" for none.
    static std::string Slot(engine::World& w, game::PlayerObject* p, int index) {
        engine::WorldScope scope(w);
        std::vector<BuffAddWeaponBuff*> row = p->GetBuffWeaponBuffs();
        BuffAddWeaponBuff* c = index < int(row.size()) ? row[size_t(index)] : nullptr;
        return c ? c->BuffKey() + ":" + std::to_string(c->Level()) : "";
    }
    static std::string Stored(engine::World& w, int index) {
        engine::WorldScope scope(w);
        auto* logic = game::GameManager::GetManager<game::LogicManager>();
        auto c = logic && logic->GetInventory() ? logic->GetInventory()->GetBuff(index) : nullptr;
        return c ? c->BuffKey() + ":" + std::to_string(c->Level()) : "";
    }
    static bool ShowsLevel(const game::UIPackBuffItemBase& cell, int level) {
        const auto& marks = cell.show->levelGOs;
        return level >= 1 && level <= int(marks.size()) && marks[size_t(level - 1)]->activeSelf();
    }

    engine::LogCapture quiet;  // card pictures are not the point here
};

TEST_F(PackAreasPeers, AGuestsPutAndTakeReachTheHostAndTheViewFollowsItsAnswer) {
    ASSERT_TRUE(guestsPlayer);
    game::PlayerObject* copy = testing_support::GuestCopy(peers, guestsPlayer);
    ASSERT_TRUE(copy);
    const std::string key = peers.OnGuest([] {
        auto* data = game::GameManager::GetManager<game::DataManager>();
        return data && data->config && !data->config->WeaponBuff.empty() ? data->config->WeaponBuff[0].Key : "";
    });
    ASSERT_FALSE(key.empty());

    auto* slots = Make<game::UIPackBuffSlot>("UI/Pack/BuffSlot");
    auto* store = Make<game::UIPackInventory>("UI/Pack/Inventory");
    ASSERT_TRUE(slots && store);
    peers.OnGuest([&] {
        // The range makes the guest's player as soon as the guest is ready,
        // before the guest's gateway starts, so the gateway missed the
        // player's set-up; a run's players come after it. Tell it here.
        auto* gateway = dynamic_cast<game::ClientManager*>(game::IClientManager::Instance());
        ASSERT_TRUE(gateway);
        if (!gateway->player()) gateway->SetPlayer(copy, game::Character::player_ponpon);
        slots->Init(0);
        store->Init();
        EXPECT_EQ(slots->GetPlayer(), copy) << "a network game's page serves the peer's own player, as player 0";
        // As the page does: redraw when the owners report a change.
        copy->OnBuffChange.Connect([slots] { slots->UpdateView(); });
        auto* logic = game::GameManager::GetManager<game::LogicManager>();
        dynamic_cast<game::Inventory*>(logic->GetInventory())->OnBuffChange.Connect([store] { store->UpdateView(); });
        slots->UpdateView();
    });
    // The host stores a card; the guest's page moves it from the store to slot 2.
    peers.OnHost([&] { game::IClientManager::Instance()->PutInInventory(BuffAddWeaponBuff::Checked(key, 1, -1), 0); });
    ASSERT_TRUE(peers.StepUntil([&] { return Stored(peers.guest, 0) == key + ":1"; }));
    peers.OnGuest([&] {
        std::shared_ptr<BuffAddWeaponBuff> card = store->GetBuff(0);
        ASSERT_TRUE(card);
        store->RemoveBuff(*card);
        slots->AddBuff(card, 2);
        EXPECT_FALSE(slots->GetBuff(2)) << "only asked for";
        EXPECT_FALSE(ShowsLevel(*slots->items[2], 1));
    });
    ASSERT_TRUE(peers.StepUntil([&] { return Slot(peers.guest, copy, 2) == key + ":1"; }));
    EXPECT_EQ(Slot(peers.host, guestsPlayer, 2), key + ":1");
    EXPECT_TRUE(peers.OnGuest([&] { return ShowsLevel(*slots->items[2], 1); }));

    // An exchange from the slot into the store's cell 5, as the page sends it.
    peers.OnGuest([&] {
        std::shared_ptr<BuffAddWeaponBuff> card = slots->GetBuff(2);
        ASSERT_TRUE(card);
        slots->RemoveBuff(*card);
        store->AddBuff(card, 5);
    });
    ASSERT_TRUE(peers.StepUntil([&] { return Stored(peers.guest, 5) == key + ":1"; }));
    EXPECT_EQ(Stored(peers.host, 5), key + ":1");
    EXPECT_EQ(Slot(peers.host, guestsPlayer, 2), "");
    EXPECT_TRUE(peers.StepUntil([&] { return Slot(peers.guest, copy, 2).empty(); }));
    peers.OnGuest([&] {
        EXPECT_TRUE(ShowsLevel(*store->items[5], 1));
        EXPECT_FALSE(ShowsLevel(*slots->items[2], 1));
        store->RemoveBuff(*store->GetBuff(5));
    });
    ASSERT_TRUE(peers.StepUntil([&] { return Stored(peers.host, 5).empty(); }));
    EXPECT_TRUE(peers.StepUntil([&] { return Stored(peers.guest, 5).empty(); }));
    EXPECT_FALSE(peers.OnGuest([&] { return ShowsLevel(*store->items[5], 1); }));
}

}  // namespace
