// Weapon-buff cards of the guest's player between a host and a guest in the
// weapon range: floor cards picked up, merged and moved to the store and
// back leave the host's slots and store equal to the guest's copies after
// every step; forged card texts from the guest change nothing on the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/BuffWeapon.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/Config.h"
#include "frame/ports/IInventory.h"
#include "frame/ports/INetworkManager.h"
#include "loot/WeaponBuffItem.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponBuff.h"

namespace {

using game::BuffAddWeaponBuff;
using game::PlayerObject;

constexpr const char* kDamage = "weaponbuff_damage";
constexpr const char* kCrit = "weaponbuff_critRate";

// "damage2" for a level-2 card of weaponbuff_damage.
std::string Name(const game::IWeaponBuffCard* c) {
    if (!c) return "-";
    return c->BuffKey().substr(std::string("weaponbuff_").size()) + std::to_string(c->Level());
}

class CardPeers : public testing_support::RangePlayersTest {
protected:
    void SetUp() override {
        RangePlayersTest::SetUp();
        player = guestsPlayer;
    }

    PlayerObject* Copy() { return testing_support::GuestCopy(peers, player); }

    // The player's slot row on one peer.
    static std::vector<std::string> Slots(engine::World& w, PlayerObject* p) {
        engine::WorldScope scope(w);
        std::vector<std::string> out;
        for (BuffAddWeaponBuff* c : p->GetBuffWeaponBuffs()) out.push_back(Name(c));
        return out;
    }
    // The cards of the buff list in list order, with their slots.
    static std::vector<std::string> CardOrder(engine::World& w, PlayerObject* p) {
        engine::WorldScope scope(w);
        std::vector<std::string> out;
        for (const auto& b : p->buffList)
            if (auto* c = dynamic_cast<BuffAddWeaponBuff*>(b.get())) out.push_back(Name(c) + "@" + std::to_string(c->Index()));
        return out;
    }
    static game::IInventory& StoreOf(engine::World& w) {
        engine::WorldScope scope(w);
        return *game::GameManager::GetManager<game::LogicManager>()->GetInventory();
    }
    static std::vector<std::string> Stored(engine::World& w) {
        std::vector<std::string> out;
        game::IInventory& store = StoreOf(w);
        for (int i = 0; i < game::IInventory::kSlots; ++i)
            if (auto c = store.GetBuff(i)) out.push_back(Name(c.get()) + "@" + std::to_string(i));
        return out;
    }

    // The host's slots and store are as expected and the guest's copies
    // match them; each of the host's weapons carries one weapon buff per card.
    void ExpectBothPeers(const std::vector<std::string>& slots, const std::vector<std::string>& store) {
        EXPECT_EQ(Slots(peers.host, player), slots);
        EXPECT_EQ(Stored(peers.host), store);
        PlayerObject* copy = Copy();
        ASSERT_TRUE(copy);
        EXPECT_EQ(Slots(peers.guest, copy), slots) << "the guest's copy of the slots";
        EXPECT_EQ(Stored(peers.guest), store) << "the guest's copy of the store";
        EXPECT_EQ(CardOrder(peers.guest, copy), CardOrder(peers.host, player)) << "the cards in the host's order";
        peers.OnHost([&] {
            for (const auto& w : player->weaponList) {
                if (!w) continue;
                std::vector<std::string> onWeapon, expected;
                for (const auto& b : w->buffs())
                    if (b->IsWeaponIncreaseBuff) onWeapon.push_back(std::to_string(b->Level));
                for (BuffAddWeaponBuff* c : player->GetBuffWeaponBuffs())
                    if (c) expected.push_back(std::to_string(c->Level()));
                std::sort(onWeapon.begin(), onWeapon.end());  // an upgrade puts its new buff last
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(onWeapon, expected) << w->keyName << "'s card buffs, by level";
            }
        });
        PlayerObject* guestCopy = Copy();
        peers.OnGuest([&] {
            for (const auto& w : guestCopy->weaponList) {
                if (!w) continue;
                for (const auto& b : w->buffs()) EXPECT_FALSE(b->IsWeaponIncreaseBuff) << "a copy never casts its cards";
            }
        });
    }

    // A floor card of a row spawned on the host and taken by the guest's player.
    void PickUp(const std::string& key) {
        game::WeaponBuffItem* item = peers.OnHost([&] {
            engine::GameObject* go = peers.host.Instantiate(*engine::Resources::Load("Item/ItemWeaponBuff"));
            auto* it = go->GetComponent<game::WeaponBuffItem>();
            const auto* data = game::GameManager::GetManager<game::DataManager>();
            for (const game::WeaponBuffDefine& row : data->config->WeaponBuff)
                if (row.Key == key) it->Setup(row);
            game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
            return it;
        });
        peers.Step(3);
        EXPECT_TRUE(testing_support::GuestCopy(peers, item)) << "the card lies on the guest too";
        peers.OnHost([&] { EXPECT_TRUE(player->GetLoot(&item->gameObject())); });
        peers.Step(3);
    }

    // The guest's own copy of the card in a slot, as the buff list holds it.
    std::shared_ptr<BuffAddWeaponBuff> GuestSlot(int index) {
        PlayerObject* copy = Copy();
        return peers.OnGuest([&]() -> std::shared_ptr<BuffAddWeaponBuff> {
            for (const auto& b : copy->buffList)
                if (auto c = std::dynamic_pointer_cast<BuffAddWeaponBuff>(b); c && c->Index() == index) return c;
            return nullptr;
        });
    }

    PlayerObject* player = nullptr;  // the guest's, as the host has it
};

TEST_F(CardPeers, PickedUpMergedAndStoredCardsMatchOnBothPeers) {
    ASSERT_FALSE(peers.OnHost([&] { return player->weaponList.empty(); })) << "the range arms its players";
    const std::vector<std::string> none(4, "-");
    ExpectBothPeers(none, {});

    PickUp(kDamage);
    ExpectBothPeers({"damage1", "-", "-", "-"}, {});
    PickUp(kDamage);
    {
        SCOPED_TRACE("1 + 1 makes 2");
        ExpectBothPeers({"damage2", "-", "-", "-"}, {});
    }
    PickUp(kDamage);
    {
        SCOPED_TRACE("2 + 1 makes 3");
        ExpectBothPeers({"damage3", "-", "-", "-"}, {});
    }
    PickUp(kDamage);
    {
        SCOPED_TRACE("a level-3 card takes no more");
        ExpectBothPeers({"damage3", "damage1", "-", "-"}, {});
    }
    PickUp(kCrit);
    ExpectBothPeers({"damage3", "damage1", "critRate1", "-"}, {});

    // The guest moves its slot-1 card to store slot 5, as the pack page does.
    std::shared_ptr<BuffAddWeaponBuff> moving = GuestSlot(1);
    ASSERT_TRUE(moving);
    peers.OnGuest([&] {
        Copy()->RemoveBuffWeaponBuff(moving.get());
        game::IClientManager::Instance()->PutInInventory(moving, 5);
    });
    peers.Step(4);
    ExpectBothPeers({"damage3", "-", "critRate1", "-"}, {"damage1@5"});

    // And back into slot 3 from the store.
    peers.OnGuest([&] {
        auto stored = std::dynamic_pointer_cast<BuffAddWeaponBuff>(StoreOf(peers.guest).GetBuff(5));
        ASSERT_TRUE(stored);
        game::IClientManager::Instance()->TakeOutInventory(stored.get());
        Copy()->LootBuffWeaponBuff(stored, 3);
    });
    peers.Step(4);
    ExpectBothPeers({"damage3", "-", "critRate1", "damage1"}, {});
}

// Texts a guest may forge, sent through each card call it can send: the host
// refuses them with a logged line, and nothing changes on either peer.
TEST_F(CardPeers, ForgedCardTextsFromTheGuestAreRefusedAndChangeNothing) {
    PickUp(kDamage);
    const std::vector<std::string> slots = {"damage1", "-", "-", "-"};
    peers.OnHost([&] { game::IClientManager::Instance()->PutInInventory(BuffAddWeaponBuff::Checked(kCrit, 2, -1), 0); });
    peers.Step(4);
    const std::vector<std::string> store = {"critRate2@0"};
    ExpectBothPeers(slots, store);
    const float damage = peers.OnHost([&] { return player->weaponList[0]->damage(); });

    const char* texts[] = {
        "BuffAddWeaponBuff(weaponbuff_nothing,1,-1)", "BuffAddWeaponBuff(weaponbuff_damage,0,-1)",
        "BuffAddWeaponBuff(weaponbuff_damage,4,-1)",  "BuffAddWeaponBuff(weaponbuff_damage,1,40)",
        "BuffHpUp(2)",                                "WeaponBuffAddDamage",
        // A sound card the guest never took out of a slot or the store.
        "BuffAddWeaponBuff(weaponbuff_damage,3,-1)",
    };
    struct Call {
        const char* name;
        std::function<void(PlayerObject&, const std::string&)> send;
    };
    const Call calls[] = {
        {"CmdLootBuffWeaponBuff",
         [](PlayerObject& p, const std::string& wire) {
             p.SendCommand("CmdLootBuffWeaponBuff", std::optional<std::string>(wire), 1);
         }},
        {"CmdPutInInventory",
         [](PlayerObject&, const std::string& wire) {
             static_cast<game::ClientManager*>(game::IClientManager::Instance())->CmdPutInInventory(wire, -1);
         }},
    };
    for (const Call& call : calls)
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(call.name) + " " + text);
            // The first refusal of a kind is logged, later ones are counted.
            auto refused = [&] {
                int n = 0;
                for (const auto& [kind, count] : peers.guestConnection()->refusals()) n += count;
                return n;
            };
            const int before = refused();
            peers.OnGuest([&] { call.send(*Copy(), game::EncodeDocument(game::Json(text))); });
            peers.Step(4);
            EXPECT_GT(refused(), before) << "the refusal is logged or counted";
            ExpectBothPeers(slots, store);
        }
    // Slots that hold nothing: nothing is taken.
    {
        engine::LogCapture logs;
        peers.OnGuest([&] {
            Copy()->SendCommand("CmdRemoveBuffWeaponBuff", 40);
            static_cast<game::ClientManager*>(game::IClientManager::Instance())->CmdTakeOutInventory(40);
        });
        peers.Step(4);
        EXPECT_EQ(logs.Count("CmdRemoveBuffWeaponBuff: no card sits in slot 40"), 1);
        EXPECT_EQ(logs.Count("CmdTakeOutInventory: slot 40 is not in the store"), 1);
        ExpectBothPeers(slots, store);
    }
    EXPECT_FLOAT_EQ(peers.OnHost([&] { return player->weaponList[0]->damage(); }), damage);
}

}  // namespace
