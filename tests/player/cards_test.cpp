// The weapon-buff cards of a player: the slot row and its merge rule, the
// run's spare-card store, and the card's weapon buffs on every held weapon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "creatures/BuffWeaponKinds.h"
#include "engine/core/Log.h"
#include "frame/LogicManager.h"
#include "net/ClientManager.h"
#include "player/Inventory.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/WeaponBuffOnHit.h"

namespace game::player_test {
namespace {

// A weapon buff that raises the damage multiple by a tenth per level.
struct TestCardBuff : WeaponBuff {
    float added = 0;
    // Level must be set before the buff goes on, because it is read once here. Level 3 adds 0.3,
    // so a weapon at 1 then reads 1.3.
    bool OnCast(Weapon* w) override {
        WeaponBuff::OnCast(w);
        // The amount is kept, so OnRemove takes back what was really added even if Level has
        // changed since.
        added = 0.1f * float(Level);
        w->damageMultiple += added;
        return true;
    }
    void OnRemove() override {
        // Subtracting, rather than resetting to 1, leaves other bonuses on the weapon as they are.
        // A buff that holds no weapon has nothing to undo.
        if (weapon_) weapon_->damageMultiple -= added;
    }
};
// The registered name must equal the ClassName of the rows the fixture adds, or their cards would
// not build this buff.
const BuffConstructor<TestCardBuff> regTestCard("TestCardBuff");

// "A2" for a level-2 card of key wb_A; "-" for an empty slot.
std::string Name(const IWeaponBuffCard* c) {
    // An empty slot becomes text too, so a whole row can be compared as a list of strings.
    if (!c) return "-";
    // Dropping the first three characters turns "wb_A" into "A". A key shorter than that makes
    // substr throw.
    return c->BuffKey().substr(3) + std::to_string(c->Level());
}

// The shared setup: three rows A, B and C that build TestCardBuff, an empty store, and one player
// holding two guns. Tests name cards by short texts such as "A2", and read slots, store and
// weapons back through the helpers.
struct CardsTest : PlayerWorld {
    engine::LogCapture quiet;  // the player's missing HUD pieces, and the weapon buffs not built here
    PlayerObject* p = nullptr;
    // The weapons that ExpectWeaponsMatchSlots checks. A test that changes what the player holds
    // has to update this list before calling it.
    std::vector<NormalRangedWeapon*> guns;

    CardsTest() {
        for (const char* key : {"wb_A", "wb_B", "wb_C"}) {
            WeaponBuffDefine row;
            // Numbers the row after those already in the table: in an empty table the three rows
            // get 1, 2 and 3.
            row.ID = int(data->config->WeaponBuff.size()) + 1;
            row.Key = key;
            row.ClassName = "TestCardBuff";
            data->config->WeaponBuff.push_back(row);
        }
        // The manager is reached through a static accessor rather than owned by the fixture, so
        // the store is emptied for each test.
        GameManager::GetManager<LogicManager>()->ResetInventory();
        p = Player();
        for (int i = 0; i < 2; ++i) {
            guns.push_back(Make<NormalRangedWeapon>([](NormalRangedWeapon& g) {
                g.gameObject().AddComponent<engine::LookRenderer>();
            }));
            p->AddWeapon(guns.back());
        }
    }
    // Splits the short name after its first letter: "A2" gives the key "wb_A" and level 2. Keys
    // are therefore one letter long here, and a name without digits makes stoi throw. The default
    // index of -1 asks for no particular slot.
    static std::shared_ptr<BuffAddWeaponBuff> Card(const std::string& name, int index = -1) {
        return BuffAddWeaponBuff::Checked("wb_" + name.substr(0, 1), std::stoi(name.substr(1)), index);
    }
    // Fetched anew on each call, so it follows a reset of the manager. The cast result is
    // dereferenced unchecked, so the manager must hold an Inventory.
    Inventory& Store() { return *dynamic_cast<Inventory*>(GameManager::GetManager<LogicManager>()->GetInventory()); }
    // Empty slots are listed as well, so comparing the result checks each card's position and the
    // length of the row.
    std::vector<std::string> Slots() {
        std::vector<std::string> out;
        for (BuffAddWeaponBuff* c : p->GetBuffWeaponBuffs()) out.push_back(Name(c));
        return out;
    }
    // Skips empty slots and prints the index the card itself holds, not its place in the array.
    // "A1@2" thus also shows that storing a card told it its slot.
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        for (const auto& c : Store().buffs)
            if (c) out.push_back(Name(c.get()) + "@" + std::to_string(c->Index()));
        return out;
    }
    // Each weapon carries exactly one weapon buff per slotted card, at its level.
    void ExpectWeaponsMatchSlots() {
        for (Weapon* w : guns) {
            int cards = 0;
            float levels = 0;
            // Only buffs flagged IsWeaponIncreaseBuff count as card buffs. The count shows a buff
            // left behind or put on twice, the sum of levels one at a stale level.
            for (const auto& b : w->buffs())
                if (b->IsWeaponIncreaseBuff) ++cards, levels += float(b->Level);
            int expected = 0;
            float expectedLevels = 0;
            for (BuffAddWeaponBuff* c : p->GetBuffWeaponBuffs())
                if (c) {
                    ++expected, expectedLevels += float(c->Level());
                    // The assertion guards the dereference on the next line. Inside a helper it
                    // ends only the helper, and the calling test goes on.
                    ASSERT_NE(c->BuffOn(*w), nullptr);
                    EXPECT_EQ(dynamic_cast<WeaponBuff*>(c->BuffOn(*w))->Level, c->Level());
                }
            EXPECT_EQ(cards, expected);
            // Assumes a gun starts at 1 and nothing but cards has raised it. Slots A2 and B1 give
            // 1 + 0.1 * 3 = 1.3.
            EXPECT_NEAR(w->damageMultiple, 1 + 0.1f * expectedLevels, 1e-5f);
        }
    }
};

// Each row of the table fills the slots and the store, loots one card, and compares both places
// and the weapons afterwards. Levels of one key add up to at most 3 in a card, and what is left
// over goes on as a card of its own.
TEST_F(CardsTest, EveryMergeCaseOverTheSlotsAndTheStore) {
    struct Case {
        std::vector<std::string> slots;  // "-" leaves a slot empty
        std::vector<std::string> store;  // in slot order from 0
        std::string incoming;
        // The slot the looter asks for. It is a wish: when it is taken or out of range, the card
        // goes to the first free slot.
        int index;
        std::vector<std::string> slotsAfter, storeAfter;
    };
    // In the second case A2 meets A2: the slotted card becomes A3 and the remaining A1 takes free
    // slot 2. In the fourth, the remaining A1 meets the slotted A1 and makes A2, so the total of 5
    // is kept. The last four cases have a full row, so the card goes on to the store, where the
    // same merging applies.
    const std::vector<Case> cases = {
        {{"A1", "-", "-", "-"}, {}, "A1", -1, {"A2", "-", "-", "-"}, {}},
        {{"A2", "B1", "-", "-"}, {}, "A2", -1, {"A3", "B1", "A1", "-"}, {}},
        {{"A3", "-", "-", "-"}, {}, "A1", -1, {"A3", "A1", "-", "-"}, {}},
        {{"A2", "A1", "-", "-"}, {}, "A2", -1, {"A3", "A2", "-", "-"}, {}},  // merges twice, sum kept
        {{"A1", "-", "-", "-"}, {}, "A3", 3, {"A1", "-", "-", "A3"}, {}},    // level 3 never merges
        {{"A1", "B1", "-", "-"}, {}, "C1", 1, {"A1", "B1", "C1", "-"}, {}},  // wanted slot taken
        {{"A1", "-", "-", "-"}, {}, "C1", 9, {"A1", "C1", "-", "-"}, {}},    // slot outside the row
        {{"B1", "C1", "B2", "C2"}, {}, "A1", 2, {"B1", "C1", "B2", "C2"}, {"A1@0"}},
        {{"A3", "A3", "A3", "A3"}, {"A1"}, "A2", -1, {"A3", "A3", "A3", "A3"}, {"A3@0"}},
        {{"A3", "A3", "A3", "A3"}, {"A3", "B2"}, "A1", -1, {"A3", "A3", "A3", "A3"}, {"A3@0", "B2@1", "A1@2"}},
        {{"A3", "A3", "A3", "A3"}, {"A2", "A2"}, "A2", -1, {"A3", "A3", "A3", "A3"}, {"A3@0", "A3@1"}},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE("case " + std::to_string(n));
        // One player serves all cases, so the previous case's cards must go first. Otherwise they
        // would merge with the new ones and still count in the damage multiple.
        for (BuffAddWeaponBuff* held : p->GetBuffWeaponBuffs())
            if (held) p->RemoveBuffWeaponBuff(held);
        Store().Reset();
        // Puts the card at a stated slot, so a row such as four A3 can be set up directly. Only
        // the loot call below is under test.
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            if (c.slots[i] != "-") p->AddWeaponBuff(Card(c.slots[i]), int(i));
        for (std::size_t i = 0; i < c.store.size(); ++i) Store().SetBuff(int(i), Card(c.store[i]));

        p->LootBuffWeaponBuff(Card(c.incoming), c.index);
        EXPECT_EQ(Slots(), c.slotsAfter);
        EXPECT_EQ(Stored(), c.storeAfter);
        // A merge raises the level of a card whose buff is already on the guns, so the old buff
        // must be replaced and not joined by a second one.
        ExpectWeaponsMatchSlots();
    }
}

TEST_F(CardsTest, TheRowListsAtMostNineSlotsAndCardsOutsideItStayActive) {
    // A maximum above nine is accepted, but the list stays at nine entries.
    p->SetWeaponBuffCountMax(12);
    EXPECT_EQ(p->GetBuffWeaponBuffs().size(), 9u);
    // Slot 10 lies within the maximum of 12 but past the nine listed slots 0 to 8.
    p->AddWeaponBuff(Card("A2"), 10);
    EXPECT_EQ(Slots(), std::vector<std::string>(9, "-"));
    // The unlisted card still works on the gun: level 2 gives 1 + 0.2.
    EXPECT_NEAR(guns[0]->damageMultiple, 1.2f, 1e-5f);
}

TEST_F(CardsTest, CardsFollowWeaponsInAndOutAndAnUpgradeReplacesTheirBuffs) {
    auto card = Card("A1");
    p->AddWeaponBuff(card, 0);
    ExpectWeaponsMatchSlots();

    // Either gun may be the one in hand, so the test asks before dropping and does not rely on the
    // order of adding.
    NormalRangedWeapon* dropped = guns[0] == p->CurrentWeapon() ? guns[0] : guns[1];
    p->DropCurrentWeapon();
    // The card must forget the dropped weapon as well as take its buff off, so both sides are
    // checked.
    EXPECT_EQ(card->BuffOn(*dropped), nullptr);
    EXPECT_NEAR(dropped->damageMultiple, 1.0f, 1e-5f);
    EXPECT_TRUE(dropped->buffs().empty());

    auto* picked = Make<NormalRangedWeapon>([](NormalRangedWeapon& g) { g.gameObject().AddComponent<engine::LookRenderer>(); });
    p->AddWeapon(picked);
    // The new list is built from the old one before the assignment: the picked gun and whichever
    // of the first two was not dropped.
    guns = {picked, guns[0] == dropped ? guns[1] : guns[0]};
    ExpectWeaponsMatchSlots();

    // Raises the level by one, from 1 to 2. The check below wants one buff per gun at 1.2. A
    // second buff beside the old one would fail on the count and give 1.3.
    card->Upgrade(1);
    EXPECT_EQ(card->Level(), 2);
    ExpectWeaponsMatchSlots();

    p->RemoveBuffWeaponBuff(card.get());
    for (Weapon* w : guns) EXPECT_TRUE(w->buffs().empty());
}

// The weapon takes the card's buff off itself (as its ninth-buff rule
// does): dropping the weapon later leaves its other buffs alone and reads
// nothing of the gone buff (the sanitizers see a read of it).
TEST_F(CardsTest, ACardsBuffTheWeaponTookOffItselfIsNotTouchedWhenTheWeaponGoes) {
    auto card = Card("A1");
    p->AddWeaponBuff(card, 0);
    auto* gun = dynamic_cast<NormalRangedWeapon*>(p->CurrentWeapon());
    ASSERT_TRUE(gun);
    auto* put = dynamic_cast<WeaponBuff*>(card->BuffOn(*gun));
    ASSERT_TRUE(put);
    EXPECT_TRUE(gun->RemoveBuff(put));
    // Of the same class as the card's buff, but not put on by the card. If the card searched by
    // class, it would take this one off when the gun is dropped.
    auto other = std::make_unique<TestCardBuff>();
    other->Level = 2;
    gun->AddBuff(std::move(other));
    ASSERT_EQ(gun->buffs().size(), 1u);

    p->DropCurrentWeapon();
    EXPECT_EQ(card->BuffOn(*gun), nullptr);
    EXPECT_EQ(gun->buffs().size(), 1u) << "the weapon's own buff stays";
}

TEST_F(CardsTest, CardTextsThatNameNoRowOrAnImpossibleLevelOrSlotAreRefused) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Accepted levels run from 1 to 3 and slots from -1 to 31. The rows after the unknown key use
    // the first value outside each end: 0 and 4, 32 and -2.
    const Case cases[] = {
        {"BuffAddWeaponBuff(wb_Z,1,0)", "no weapon-buff row has the key \"wb_Z\""},
        {"BuffAddWeaponBuff(wb_A,0,0)", "level 0 of \"wb_A\""},
        {"BuffAddWeaponBuff(wb_A,4,0)", "level 4 of \"wb_A\""},
        {"BuffAddWeaponBuff(wb_A,1,32)", "slot 32 of \"wb_A\""},
        {"BuffAddWeaponBuff(wb_A,1,-2)", "slot -2 of \"wb_A\""},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one below cannot include an earlier case's
        // message.
        engine::LogCapture logs;
        EXPECT_EQ(Buff::Deserialize(Json(c.text)), nullptr) << c.text;
        EXPECT_EQ(logs.Count(c.logged), 1) << c.text;

        // The same text arriving from a guest changes nothing on the host.
        p->CmdLootBuffWeaponBuffBody(EncodeDocument(Json(c.text)), 0);
        // The row has four slots unless the maximum is changed, and all must still be empty.
        EXPECT_EQ(Slots(), std::vector<std::string>(4, "-")) << c.text;
    }
    // The highest level together with -1, the index of a card with no slot yet, is valid and must
    // be written back unchanged.
    auto good = Buff::Deserialize(Json("BuffAddWeaponBuff(wb_A,3,-1)"));
    ASSERT_NE(dynamic_cast<BuffAddWeaponBuff*>(good.get()), nullptr);
    EXPECT_EQ(good->Serialize(), Json("BuffAddWeaponBuff(wb_A,3,-1)"));
}

TEST_F(CardsTest, TheStoreSavesThirtyTwoSlotsAndReadsThemBack) {
    // Empty slots are written as the text "Null", not left out, so the list has 32 entries
    // whatever the store holds.
    Json empty = Store().Serialize();
    ASSERT_EQ(empty.size(), 32u);
    for (const Json& e : empty) EXPECT_EQ(e, Json("Null"));
    auto back = Inventory::Deserialize(empty);
    for (const auto& c : back->buffs) EXPECT_EQ(c, nullptr);

    // The first and last slots. Both cards are made with index -1, so the 0 and 31 in the saved
    // texts show that SetBuff gave them their slot.
    Store().SetBuff(0, Card("A2"));
    Store().SetBuff(31, Card("B3"));
    Json saved = Store().Serialize();
    EXPECT_EQ(saved[0], Json("BuffAddWeaponBuff(wb_A,2,0)"));
    EXPECT_EQ(saved[31], Json("BuffAddWeaponBuff(wb_B,3,31)"));
    saved[5] = "BuffStunByMelee(1,1)";  // a buff but no card
    saved[6] = "BuffAddWeaponBuff(wb_A,9,6)";
    // A 33rd entry, naming a slot one past the last, 31.
    saved.push_back("BuffAddWeaponBuff(wb_C,1,32)");

    engine::LogCapture logs;
    back = Inventory::Deserialize(saved);
    std::vector<std::string> filled;
    for (const auto& c : back->buffs)
        if (c) filled.push_back(Name(c.get()) + "@" + std::to_string(c->Index()));
    // A bad entry costs only itself: the good cards before and after the bad ones keep their
    // slots.
    EXPECT_EQ(filled, (std::vector<std::string>{"A2@0", "B3@31"}));
    EXPECT_EQ(back->Serialize()[31], Json("BuffAddWeaponBuff(wb_B,3,31)"));
    // Text that is not a list gives an empty store rather than null, so the result can be used
    // directly.
    EXPECT_EQ(Inventory::Deserialize(Json("broken"))->Serialize(), empty);
}

TEST_F(CardsTest, TheStoreReportsMergesAtTheNewLevelAndDropsWhatAFullStoreCannotTake) {
    Store().SetBuff(4, Card("A1"));
    std::vector<std::string> ups;
    int changes = 0;
    // Both connections are declared after the locals their handlers capture by reference. They are
    // therefore destroyed first, and no handler can run on a dead local.
    engine::ScopedConnection up(Store().OnWeaponBuffLevelUp,
                                [&](IWeaponBuffCard* c, int i) { ups.push_back(Name(c) + "@" + std::to_string(i)); });
    engine::ScopedConnection changed(Store().OnBuffChange, [&] { ++changes; });
    Store().PutInBuff(Card("A1"), -1);
    // The handler gets the merged card, already at level 2, with its store slot 4, not the
    // incoming card's -1.
    EXPECT_EQ(ups, std::vector<std::string>{"A2@4"});
    EXPECT_EQ(changes, 1);

    // Level 3 cards of another key neither merge with a C1 nor leave it a slot, so the store is
    // truly full.
    for (int i = 0; i < 32; ++i) Store().SetBuff(i, Card("B3"));
    // Starts again from zero, so that changes raised while filling the store are not counted.
    changes = 0;
    engine::LogCapture logs;
    Store().PutInBuff(Card("C1"), 3);
    // The change notice comes once even though the card was dropped and the contents stayed the
    // same.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(logs.Count("every slot is full"), 1);
    for (const auto& c : Store().buffs) EXPECT_EQ(Name(c.get()), "B3");

    auto kept = Store().GetBuff(7);
    Store().TakeOutBuff(Card("B3").get());  // an equal card, not this one: nothing taken
    EXPECT_EQ(Store().GetBuff(7), kept);
    // Cards are matched by identity, not by key and level, so only the stored object itself
    // empties the slot.
    Store().TakeOutBuff(kept.get());
    EXPECT_EQ(Store().GetBuff(7), nullptr);
}

TEST_F(CardsTest, ACardFitsWhileASlotOrAStoreSlotCanMergeOrHoldIt) {
    // Four A3 leave no free slot and nothing to merge with. The store is also full, with B2 at
    // slot 9 as its one card below level 3.
    for (int i = 0; i < 4; ++i) p->AddWeaponBuff(Card("A3"), i);
    for (int i = 0; i < 32; ++i) Store().SetBuff(i, Card(i == 9 ? "B2" : "C3"));
    EXPECT_TRUE(p->CanTakeWeaponBuff(*Card("B1"))) << "merges in the store";
    EXPECT_FALSE(p->CanTakeWeaponBuff(*Card("B3"))) << "level 3 never merges";
    EXPECT_FALSE(p->CanTakeWeaponBuff(*Card("A1"))) << "the slotted A is at level 3";
    // Opens one store slot. An A3 cannot merge anywhere, so this empty slot is the only reason it
    // now fits.
    Store().TakeOutBuff(Store().GetBuff(0).get());
    EXPECT_TRUE(p->CanTakeWeaponBuff(*Card("A3")));
}

TEST_F(CardsTest, StatBuffsChangeEveryWeaponAndTakeBackExactlyWhatTheyAdded) {
    // Traced: 0.05, plus the buff's 0.1, plus 0.2 from elsewhere is 0.35, and removal leaves 0.25.
    // Restoring the rate remembered at the start would give 0.05 and lose the other change.
    for (Weapon* w : guns) w->SetCritRate(0.05f);
    auto crit = std::make_shared<BuffAddWeaponCritRate>(0.1f);
    p->AddBuff(crit);
    for (Weapon* w : guns) w->SetCritRate(w->critRate() + 0.2f);  // changed elsewhere meanwhile
    p->RemoveBuff(crit.get());
    for (Weapon* w : guns) EXPECT_NEAR(w->critRate(), 0.25f, 1e-5f);

    p->AddBuff(std::make_shared<BuffAddWeaponDamageRatio>(0.2f));
    p->AddBuff(std::make_shared<BuffAddWeaponDamageRatio>(0.2f));
    // Equal buffs add rather than multiply: 1 + 0.2 + 0.2 is 1.4, where multiplying would give
    // 1.44.
    for (Weapon* w : guns) EXPECT_NEAR(w->damageMultiple, 1.4f, 1e-5f) << "two stack";

    auto reload = std::make_shared<BuffAddWeaponReloadRate>();
    p->AddBuff(reload);
    // Changed while the buff is already on, so the weapons must be corrected at once. The result
    // is 1 + 0.5, with nothing of the default value left in it.
    reload->SetReloadRateAddValue(0.5f);
    for (Weapon* w : guns) EXPECT_NEAR(w->reloadRateMultiple, 1.5f, 1e-5f);
}

// The bonuses that serve one weapon family: each changes only its family's
// weapon of a player holding a sword and a gun, and leaves both as they were
// once it ends (the tracking shots by running out, the melee shield by removal).
TEST_F(CardsTest, FamilyBonusesChangeOnlyTheirFamilysWeaponAndTakeItAllBack) {
    // Gives the range bonus something to work on: the 4 expected of the tracking shots is half of
    // this 8.
    data->config->Weapon[0].Range = 8;
    p->DropCurrentWeapon();
    // The dropped gun has lost its owner, so the one that still has an owner is the one held.
    NormalRangedWeapon* gun = guns[0]->owner ? guns[0] : guns[1];
    auto* sword = Make<MeleeWeapon>([](MeleeWeapon& s) { s.type = Weapon::Type::melee; });
    p->AddWeapon(sword);
    // Two weapons in the list show that the sword took the place freed by the drop and did not
    // push out the gun.
    ASSERT_EQ(p->weaponList.size(), 2u);
    // A copy of the values and buff names at one moment, so it stays valid when the weapon's buffs
    // come and go.
    struct Seen {
        float range, crit;
        std::vector<std::string> buffs;
    };
    auto see = [](Weapon* w) {
        Seen s{w->range(), w->critRate(), {}};
        for (const auto& b : w->buffs()) s.buffs.emplace_back(BuffCreater::NameOf(*b));
        return s;
    };
    struct Row {
        const char* name;
        std::shared_ptr<Buff> buff;
        bool ranged;  // the family it serves
        // The expected increases over the values seen before, not the final values.
        float range, crit;
        const char* weaponBuff;
        bool runsOut;
    };
    const Row rows[] = {
        {"tracking shots", std::make_shared<BuffSetupWeaponAutoTrack>(5.f, 0.5f), true, 4, 0.4f, "WeaponBuffAutoTrack", true},
        {"melee shield", std::make_shared<BuffHealShieldWhenKillWithMelee>(), false, 0, 0, "WeaponBuffGetShieldWhenKill",
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One branch is cast to Weapon* because the two pointers have different classes, and the
        // conditional needs one common type.
        Weapon* served = r.ranged ? static_cast<Weapon*>(gun) : sword;
        Weapon* other = r.ranged ? static_cast<Weapon*>(sword) : gun;
        const Seen servedBefore = see(served), otherBefore = see(other);
        p->AddBuff(r.buff);
        const Seen now = see(served);
        EXPECT_NEAR(now.range, servedBefore.range + r.range, 1e-5f);
        EXPECT_NEAR(now.crit, servedBefore.crit + r.crit, 1e-5f);
        // Compares the whole list, so the weapon must hold this one buff and no other.
        EXPECT_EQ(now.buffs, std::vector<std::string>{r.weaponBuff});
        EXPECT_EQ(see(other).buffs, otherBefore.buffs);
        EXPECT_NEAR(see(other).range, otherBefore.range, 1e-5f);
        EXPECT_NEAR(see(other).crit, otherBefore.crit, 1e-5f);
        // Null for the tracking shots and for an empty list, so the two checks inside run only for
        // the melee shield.
        if (auto* shield = dynamic_cast<WeaponBuffGetShieldWhenKill*>(served->buffs().empty() ? nullptr : served->buffs()[0].get())) {
            EXPECT_FLOAT_EQ(shield->probability, 0.1f);
            EXPECT_EQ(shield->Level, 1);
        }
        // A single step of 6 must end the tracking shots with no call to RemoveBuff. The shield
        // has no end of its own and is removed by hand.
        if (r.runsOut) r.buff->Update(6.f);
        else p->RemoveBuff(r.buff.get());
        // The row still holds a shared pointer, so the buff can be read after the player has let
        // it go.
        EXPECT_FALSE(r.buff->target) << "the buff is gone";
        EXPECT_NEAR(see(served).range, servedBefore.range, 1e-5f);
        EXPECT_NEAR(see(served).crit, servedBefore.crit, 1e-5f);
        EXPECT_TRUE(see(served).buffs.empty());
    }
}

TEST_F(CardsTest, ChangeableValuesAreSavedAndTheOldBareTextsStillRead) {
    auto reload = std::make_shared<BuffAddWeaponReloadRate>();
    p->AddBuff(reload);
    reload->SetReloadRateAddValue(0.5f);
    auto heal = std::make_shared<BuffHealWhenKill>();
    p->AddBuff(heal);
    heal->SetProbability(0.35f);
    heal->SetHealValue(2);

    struct Case {
        Json text;
        // Only the heal buff has a second value. The 0 in the reload rows is not compared.
        float first, second;
    };
    // The texts are written here, after the setters above, so they carry the changed values. The
    // two bare texts must read back as the defaults.
    const Case cases[] = {
        {reload->Serialize(), 0.5f, 0},
        {Json("BuffAddWeaponReloadRate()"), BuffAddWeaponReloadRate::kDefault, 0},
        {heal->Serialize(), 0.35f, 2},
        {Json("BuffHealWhenKill()"), 0.2f, 1},
    };
    EXPECT_EQ(cases[0].text, Json("BuffAddWeaponReloadRate(0.5)"));
    EXPECT_EQ(cases[2].text, Json("BuffHealWhenKill(0.35,2)"));
    for (const Case& c : cases) {
        std::unique_ptr<Buff> back = Buff::Deserialize(c.text);
        if (auto* r = dynamic_cast<BuffAddWeaponReloadRate*>(back.get())) {
            EXPECT_NEAR(r->ReloadRateAddValue(), c.first, 1e-6f);
        } else if (auto* h = dynamic_cast<BuffHealWhenKill*>(back.get())) {
            EXPECT_NEAR(h->Probability(), c.first, 1e-6f);
            EXPECT_NEAR(h->HealValue(), c.second, 1e-6f);
        } else {
            // Reached when the text was refused, since casting null gives null, and also when it
            // built some other kind of buff.
            ADD_FAILURE() << c.text.dump() << " was not rebuilt";
        }
    }
}

}  // namespace
}  // namespace game::player_test
