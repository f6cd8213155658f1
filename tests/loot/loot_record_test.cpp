// Room loot holders, the map tips and the loot member of the saved run:
// a round trip of every kind through the binary form, and records an edited
// or broken save could hold.

#include <gtest/gtest.h>

#include "LootTestSupport.h"
#include "engine/core/Log.h"
#include "frame/data/BinaryJson.h"
#include "frame/ports/ServiceSlot.h"
#include "loot/TreasureChest.h"

namespace game::loot_test {
namespace {

// The boss award mascot's stand-in.
struct Mascot : engine::Component, IHBboyLoot {};

// The tests file loot in the live service `loot`, write it with Serialize, pass the record through
// the binary form and read it into a second LootManager. LoadData then moves what was read into
// the live service. Keeping the two managers apart lets a test check that reading alone leaves the
// live room untouched.
struct LootRecordTest : LootWorld {
    // The item is filed in the current room at once, so the call alone is enough to give that room
    // a holder.
    engine::GameObject* Candy() { return loot->GenerateItem("Candy", true); }
    // A copy of the record as the run file keeps it.
    static Json ThroughFile(const Json& record) { return *BinaryJson::Decode(BinaryJson::Encode(record)); }
    static int TypeOf(const Json& entry) { return JsonToInt(JsonMember(entry, "Type")); }
    // The caller owns the manager returned, which has its own holders and upgrade values.
    static std::unique_ptr<LootManager> ReadBack(const Json& record) { return LootManager::Read(ThroughFile(record)); }
};

// A holder comes into being with the first object filed, so an untouched room gives a null holder.
// Asking for the tips of a null room is allowed and gives an empty list.
TEST_F(LootRecordTest, ARoomWithNothingFiledHasNoHolderTipOrEntry) {
    EXPECT_EQ(loot->Holder({0, 0, 0}), nullptr);
    EXPECT_TRUE(loot->GetLootTipTypes(level->CurrentRoom()).empty());
    EXPECT_TRUE(loot->GetLootTipTypes(nullptr).empty());
    EXPECT_TRUE(loot->Serialize()["LootList"].empty());
}

// Loot is filed in the order of the type numbers 1 to 6. The checks depend on that order twice:
// for the types in the record and for the child indices after loading.
TEST_F(LootRecordTest, EveryKindOfLootSurvivesTheRunFile) {
    engine::LogCapture logs;
    Candy()->transform().SetPosition({1, 2, 0});
    engine::GameObject* pet = loot->GenerateChestPet("loot_pet", true);
    loot->AddLootObject(pet);  // pets are filed by whoever asked for them
    pet->transform().SetPosition({2, 2, 0});
    Weapon* gun = loot->GenerateWeaponLoot(0, 0, 0);
    // A rate other than zero, so that a rebuilt weapon with a default rate would fail the check
    // further down.
    gun->SetInitalStarRate(2);
    gun->transform().SetPosition({3, 2, 0});
    engine::GameObject* card = loot->GenerateChestWeaponBuffItem("wb_a");
    // The buff is put in by hand, which gives the record a known key and level to write.
    card->GetComponent<WeaponBuffItem>()->weaponBuff = std::make_shared<Card>("wb_a", 1);
    card->transform().SetPosition({4, 2, 0});
    // An EndPro chest is generated without loot, so the weapon added next is the one piece it
    // holds. The 3 is its core drop.
    engine::GameObject* chestGo = loot->GenerateChest(ChestType::EndPro, 0, 0, 3, 0);
    auto* chest = chestGo->GetComponent<TreasureChest>();
    // The generator files the weapon in the room first, and adding it to the chest takes it out of
    // the room's own loot. The record therefore shows type 3 once, for the gun on the floor.
    chest->AddLoot(&loot->GenerateWeaponLoot(0, 0, 0)->gameObject());
    chest->coinDrop = 25;
    loot->ShowChest(chestGo, engine::Vector3{5, 2, 0});  // a chest still hidden is not saved
    engine::GameObject* mascot = world.CreateGameObject("HBboy");
    mascot->AddComponent<Mascot>();
    loot->AddLootObject(mascot);
    // Taken loot lies inactive in the holder and is not written.
    engine::GameObject* taken = Candy();
    taken->SetActive(false);
    // A room the players are not in keeps its holder hidden, yet saved.
    engine::GameObject* elsewhere = Candy();
    // Filing an object again moves it: this candy leaves the current room for cell (1, 0, 0), and
    // the first room still counts six entries.
    loot->AddLootObject(elsewhere, {1, 0, 0});
    // Both holders are hidden before the record is made. Their loot is written all the same,
    // because what counts is whether the object itself is active.
    loot->CloseAllLootObject();
    // Both values differ from the defaults, 1 and 0.7, so a load that dropped them would show.
    loot->SetLootLevel(3);
    loot->UpgradeMoney = 1.5f;

    const Json record = loot->Serialize();
    ASSERT_EQ(record["LootList"].size(), 2u);
    const Json& room = record["LootList"][0];
    EXPECT_EQ(room["Key"], Json::array({0, 0, 0}));
    EXPECT_EQ(room["Name"], "(0, 0, 0)");
    std::vector<int> types;
    for (const Json& e : room["LootArray"]) types.push_back(TypeOf(e));
    // The hidden candy would have added a second 1 at the end.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(room["LootArray"][0]["Data"], kCandyId);
    EXPECT_EQ(room["LootArray"][5].size(), 2u) << "the mascot: Position and Type alone";
    EXPECT_EQ(record["LootList"][1]["LootArray"].size(), 1u);
    EXPECT_FALSE(loot->Holder({1, 0, 0})->gameObject().activeSelf()) << "the walk leaves the holder as it was";

    // Rebuilt into a fresh run.
    loot->ClearLootObject();
    // The live service has just been emptied, so whatever the holders contain from here on was
    // rebuilt from the record.
    std::unique_ptr<LootManager> read = ReadBack(record);
    loot->LoadData(*read);
    EXPECT_EQ(loot->LootLevel(), 3);
    EXPECT_FLOAT_EQ(loot->UpgradeMoney, 1.5f);
    engine::Transform* holder = loot->Holder({0, 0, 0});
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->gameObject().activeInHierarchy()) << "hidden until the room flow opens it";
    loot->OpenLootObject({0, 0, 0});
    EXPECT_TRUE(holder->gameObject().activeInHierarchy());
    // The children follow the entries: 0 candy, 1 pet, 2 weapon, 3 weapon buff, 4 chest. The
    // lookups below use these indices, so the count must hold first.
    ASSERT_EQ(holder->childCount(), 5u) << "all but the mascot, whose pool comes with the boss award";
    auto* rebuiltGun = holder->GetChild(2)->gameObject().GetComponent<Weapon>();
    ASSERT_NE(rebuiltGun, nullptr);
    EXPECT_EQ(rebuiltGun->keyName, gun->keyName);
    EXPECT_EQ(rebuiltGun->InitalStarRate(), 2);
    EXPECT_EQ(rebuiltGun->transform().position(), (engine::Vector3{3, 2, 0}));
    EXPECT_TRUE(holder->GetChild(0)->gameObject().GetComponent<LootObject>()->enabled()) << "items are floor loot";
    EXPECT_NE(holder->GetChild(1)->gameObject().GetComponent<PetItem>(), nullptr);
    EXPECT_NE(holder->GetChild(3)->gameObject().GetComponent<WeaponBuffItem>(), nullptr);
    auto* rebuiltChest = holder->GetChild(4)->gameObject().GetComponent<TreasureChest>();
    ASSERT_NE(rebuiltChest, nullptr);
    // The chest was asked for as EndPro but is made from the Pro template, and the record keeps
    // the template's type.
    EXPECT_EQ(rebuiltChest->chestType, ChestType::Pro);
    EXPECT_EQ(rebuiltChest->coinDrop, 25);
    EXPECT_EQ(rebuiltChest->coreDrop, 3);
    // Loot inside a chest is rebuilt with it and stays inactive until the chest is opened.
    ASSERT_EQ(rebuiltChest->lootList.size(), 1u);
    EXPECT_NE(rebuiltChest->lootList[0]->GetComponent<Weapon>(), nullptr);
    EXPECT_FALSE(rebuiltChest->lootList[0]->activeSelf());
    ASSERT_NE(loot->Holder({1, 0, 0}), nullptr);
    EXPECT_EQ(loot->Holder({1, 0, 0})->childCount(), 1u);
}

// The pet is filed first and the chest last, yet the tips come in a fixed order from Chest to Pet.
// A kind gives one tip however many objects of it lie there.
TEST_F(LootRecordTest, TipsListTheKindsLyingInTheRoomInOrder) {
    engine::LogCapture logs;
    loot->GenerateChestPet("loot_pet", true);  // not filed: no tip
    loot->AddLootObject(loot->GenerateChestPet("loot_pet", true));
    loot->GenerateChestWeaponBuffItem("wb_b");
    loot->GenerateWeaponLoot(0, 0, 0);
    engine::GameObject* candy = Candy();
    loot->GenerateItem("HealShieldItem", true);
    // A generated chest starts inactive and would give no tip, so it is shown by hand.
    loot->GenerateChest(ChestType::EndPro, 0, 0, 0, 0)->SetActive(true);
    candy->SetActive(false);  // taken: the shield still counts as a heal
    EXPECT_EQ(loot->GetLootTipTypes(level->CurrentRoom()),
              (std::vector<LootTipType>{LootTipType::Chest, LootTipType::Heal, LootTipType::Weapon,
                                        LootTipType::WeaponBuff, LootTipType::Pet}));
}

// The player carries two weapons and picks up a third, so the one in hand has to go to the floor.
// It must end up under the room's holder, or it would be missing from the saved run.
TEST_F(LootRecordTest, AWeaponAPlayerDropsIsFiledInTheRoom) {
    PlayerObject* p = JoinPlayer();
    p->AddWeapon(Make<NormalRangedWeapon>());
    p->AddWeapon(Make<NormalRangedWeapon>());
    Weapon* held = p->CurrentWeapon();
    Weapon* floor = loot->GenerateWeaponLoot(0, 0, 0);
    // Close enough to the player to be picked up. The frames that follow let the player notice the
    // weapon before the interaction starts.
    floor->transform().SetPosition({0.5f, 0, 0});
    Frames(2);
    p->InteractionStart();
    Frames(3);
    p->InteractionEnd();
    ASSERT_EQ(p->CurrentWeapon(), floor);
    EXPECT_EQ(held->transform().parent(), RoomHolder());
    EXPECT_EQ(TypeOf(loot->Serialize()["LootList"][0]["LootArray"][0]), 3);
}

// One record mixes good entries with broken ones of many sorts. Each bad part must be dropped or
// replaced by a default without taking its neighbours along.
TEST_F(LootRecordTest, BadEntriesAreSkippedAndTheRestLoads) {
    const Json candy = {{"Position", {1, 1, 0}}, {"Type", 1}, {"Data", kCandyId}};
    // A well-formed chest entry that is wrong only by its place, inside another chest's loot list.
    const Json nestedChest = {{"Position", {0, 0, 0}},
                              {"Type", 5},
                              {"Data", {{"ChestType", 0}, {"CoinDrop", 1}, {"CoreDrop", 1}, {"LootList", Json::array()}}}};
    // Builds an entry with a valid position, so that just the type or the data can be at fault.
    auto bad = [](int type, Json data) { return Json{{"Position", {0, 0, 0}}, {"Type", type}, {"Data", std::move(data)}}; };
    const Json storedChest = bad(5, {{"ChestType", 1}, {"CoinDrop", 1e9}, {"CoreDrop", -5},
                              {"LootList", Json::array({nestedChest, candy})}});
    // Between the candy and the chest stand seven entries to refuse: an unknown type, an unknown
    // item id, data of the wrong kind, three unknown names and a bare string.
    const Json room = {{"Key", {0, 0, 0}},
                       {"Name", "(0, 0, 0)"},
                       {"LootArray", Json::array({candy, bad(9, 1), bad(1, 999), bad(1, "candy"), bad(2, "no_pet"),
                                                  bad(3, {{"KeyName", "no_weapon"}}), bad(4, "no_buff"),
                                                  "not an entry", storedChest})}};
    // The key is not a cell here, and in the next record the loot array is a number.
    const Json noCell = {{"Key", "east"}, {"LootArray", Json::array({candy})}};
    const Json noArray = {{"Key", {2, 0, 0}}, {"LootArray", 7}};
    // Three ways for an upgrade value to be unusable: text, a negative number and a number far too
    // large. Each falls back to its default, 1, 0.7 and 1.
    const Json record = {{"UpgradeLoot", "high"},
                         {"UpgradeMoney", -3},
                         {"UpgradeCore", 1e30},
                         {"LootList", Json::array({room, noCell, noArray})}};

    engine::LogCapture logs;
    std::unique_ptr<LootManager> read = ReadBack(record);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->LootLevel(), 1);
    EXPECT_FLOAT_EQ(read->UpgradeMoney, 0.7f) << "a negative multiplier: the default";
    EXPECT_FLOAT_EQ(read->UpgradeCore, 1);
    engine::Transform* holder = read->Holder({0, 0, 0});
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 2u) << "the candy and the chest";
    auto* chest = holder->GetChild(1)->gameObject().GetComponent<TreasureChest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->coinDrop, 0) << "an amount out of range drops nothing";
    EXPECT_EQ(chest->coreDrop, 0);
    ASSERT_EQ(chest->lootList.size(), 1u) << "no chest inside a chest";
    // The candy stored beside the refused chest is still loaded.
    EXPECT_NE(chest->lootList[0]->GetComponent<HealItem>(), nullptr);
    EXPECT_EQ(read->lootList.size(), 1u) << "holders without a cell or a loot array are left out";
    // Seven refused entries, two amounts, one nested chest and two holders already make twelve. A
    // lower bound leaves room for the upgrade values and for further messages.
    EXPECT_GE(logs.Count(engine::LogLevel::Warning), 12);
    EXPECT_EQ(loot->Holder({0, 0, 0}), nullptr) << "nothing was filed in the live room";
}

// Read builds its objects in the holders of the new manager. Announcing them would make the other
// peers file loot that the live room does not have.
TEST_F(LootRecordTest, ReadingFilesNothingInTheLiveRoomAndSendsNothing) {
    // Must exist before the record is read, since it is what counts the remote calls.
    fakes::Session session;
    engine::LogCapture logs;
    const Json entry = {{"Position", {1, 1, 0}}, {"Type", 1}, {"Data", kCandyId}};
    const Json holder = {{"Key", {0, 0, 0}}, {"Name", "(0, 0, 0)"}, {"LootArray", Json::array({entry})}};
    const Json record = {{"UpgradeLoot", 2}, {"UpgradeMoney", 1.2}, {"UpgradeCore", 1}, {"LootList", Json::array({holder})}};
    std::unique_ptr<LootManager> read = ReadBack(record);
    EXPECT_EQ(session.client->Count("RpcAddLootObject"), 0);
    EXPECT_EQ(loot->Holder({0, 0, 0}), nullptr);
    ASSERT_NE(read->Holder({0, 0, 0}), nullptr);
    EXPECT_EQ(read->Holder({0, 0, 0})->childCount(), 1u);
}

// Null, an empty array and a string all stand for no record. Read still returns a manager, and
// loading it must leave the level and the filed loot of the live service alone.
TEST_F(LootRecordTest, AMissingRecordKeepsTheLiveService) {
    engine::LogCapture logs;
    loot->SetLootLevel(3);
    Candy();
    for (const Json& missing : {Json(), Json::array(), Json("x")}) {
        std::unique_ptr<LootManager> read = LootManager::Read(missing);
        loot->LoadData(*read);
        EXPECT_EQ(loot->LootLevel(), 3);
        ASSERT_NE(loot->Holder({0, 0, 0}), nullptr);
        EXPECT_EQ(loot->Holder({0, 0, 0})->childCount(), 1u);
    }
    // One warning for each of the three records, and none from the other calls.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
}  // namespace game::loot_test
