// The creature's buff list: merging and stacking, order, removal during a
// walk, ticking and the lifetime ratio.
#include <set>
#include <typeindex>

#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "engine/core/Log.h"

namespace game::creaturetest {
namespace {

using ::testing::ElementsAre;

class BuffListTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Raises the limit on one frame's time so that Frame(2) advances the timers by the full 2
        // seconds.
        world.time().maximumDeltaTime = 2;  // whole-second frames stay whole
        c = Creature();
    }
    // Gives the names in list order and skips buffs that are not LoggedBuff, such as
    // LoggedResident. Tests that hold residents therefore check the list's size as well.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& b : c->buffList)
            if (auto* l = dynamic_cast<LoggedBuff*>(b.get())) out.push_back(l->name);
        return out;
    }
    CreatureObject* c = nullptr;
};

TEST_F(BuffListTest, SameClassWithDefaultIdMergesAndRestartsTheTimer) {
    auto first = MakeBuff("a");
    first->duration = 10;
    c->AddBuff(first);
    // Brings the timer to 2 first, so that the return to 0 after the merge can be seen.
    Frame(2);
    ASSERT_FLOAT_EQ(first->durationTimer, 2);
    c->AddBuff(MakeBuff("b"));
    EXPECT_THAT(Names(), ElementsAre("a"));
    EXPECT_FLOAT_EQ(first->durationTimer, 0);
    EXPECT_THAT(log, ElementsAre("a cast", "a tick", "a merge"));  // "b" is never cast
}

TEST_F(BuffListTest, ResidentBuffsStackUnlessTheirKindIsUnique) {
    // Two objects of one class, kept apart by the different ID each one gets.
    auto a = std::make_shared<LoggedResident>(), b = std::make_shared<LoggedResident>();
    EXPECT_NE(a->ID, b->ID);
    c->AddBuff(a);
    c->AddBuff(b);
    EXPECT_EQ(c->buffList.size(), 2u);

    auto unique = std::make_shared<LoggedResident>();
    // The flag wins over the ID: this one has its own ID too, yet the list stays at two.
    unique->isUnique = true;
    c->AddBuff(unique);
    EXPECT_EQ(c->buffList.size(), 2u);
    // A class of its own with the same ID does not merge.
    auto other = MakeBuff<OtherLoggedBuff>("o");
    other->ID = a->ID;
    c->AddBuff(other);
    EXPECT_EQ(c->buffList.size(), 3u);
}

TEST_F(BuffListTest, NothingHappensOnADeadCreatureNotEvenTheCast) {
    // Set directly, so no death handling runs and the buff list is the only thing under test.
    c->isAlive = false;
    c->AddBuff(MakeBuff("a"));
    EXPECT_TRUE(c->buffList.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(BuffListTest, ARefusedCastIsNotHeldAndItsRemovalDoesNothing) {
    auto refused = MakeBuff("a");
    // The cast hook still runs once and then refuses. The buff is not held, so neither form of
    // removal finds it and no "a remove" is logged.
    refused->castResult = false;
    c->AddBuff(refused);
    c->RemoveBuff(refused);
    c->RemoveBuff<LoggedBuff>();
    EXPECT_TRUE(c->buffList.empty());
    EXPECT_THAT(log, ElementsAre("a cast"));
    EXPECT_FALSE(refused->target);
}

TEST_F(BuffListTest, HigherPriorityFirstAndEqualPrioritiesKeepTheirOrder) {
    // Distinct classes, so none merges.
    c->AddBuff(MakeBuff<LoggedBuff>("a", 0));
    c->AddBuff(MakeBuff<OtherLoggedBuff>("b", 5));
    c->AddBuff(MakeBuff<DerivedLoggedBuff>("c", 0));
    auto d = MakeBuff<LoggedBuff>("d", 5);
    // Shares its class with "a", so it needs an ID of its own or it would merge instead of being
    // added.
    d->ID = 1;
    c->AddBuff(d);
    // The two buffs of priority 5 come first, "b" before "d" as they were added, then the two of
    // priority 0.
    EXPECT_THAT(Names(), ElementsAre("b", "d", "a", "c"));
}

TEST_F(BuffListTest, RemovingByExactClassLeavesDerivedKinds) {
    c->AddBuff(MakeBuff<LoggedBuff>("base"));
    c->AddBuff(MakeBuff<DerivedLoggedBuff>("derived"));
    // The type_index form compares the exact class. The template form below also takes derived
    // kinds, which empties the list.
    c->RemoveBuff(std::type_index(typeid(LoggedBuff)));
    EXPECT_THAT(Names(), ElementsAre("derived"));
    c->RemoveBuff<LoggedBuff>();
    EXPECT_TRUE(c->buffList.empty());
}

TEST_F(BuffListTest, ASecondRemovalDoesNothingAndTheTargetReadsAbsent) {
    auto a = MakeBuff("a");
    c->AddBuff(a);
    EXPECT_EQ(a->target.get(), c);
    c->RemoveBuff(a);
    // The buff is no longer in the list, so the remove hook does not run again.
    c->RemoveBuff(a);
    EXPECT_THAT(log, ElementsAre("a cast", "a remove"));
    EXPECT_FALSE(a->target);
}

TEST_F(BuffListTest, AHookRemovingBuffsDuringATickDisturbsNothing) {
    // Priority 2 against 1 puts this one ahead, so its hook runs before the other's turn to tick.
    auto first = MakeBuff<LoggedBuff>("first", 2);
    auto second = MakeBuff<OtherLoggedBuff>("second", 1);
    // The first takes out itself and the buff after it: the list's copy keeps
    // both alive to the end of the walk, and the removed one is not ticked.
    first->onUpdate = [&](LoggedBuff& self) {
        c->RemoveBuff(second.get());
        c->RemoveBuff(&self);
    };
    c->AddBuff(first);
    c->AddBuff(second);
    // Leaves the removal inside the hook to drop the list's own pointer while the buff's update is
    // still running. The test keeps second, because the hook uses it.
    first.reset();  // only the list holds it now
    log.clear();
    Frame();
    // No "second tick" appears: a buff removed earlier in the same walk is passed over.
    EXPECT_THAT(log, ElementsAre("first tick", "second remove", "first remove"));
    EXPECT_TRUE(c->buffList.empty());
}

TEST_F(BuffListTest, InitUndoesEveryBuffBeforeTheHitPointsRefill) {
    // Starts at a value no hit point reading here gives, so a hook that never ran would fail the
    // check.
    float hpAtRemoval = -1;
    auto a = MakeBuff("a");
    a->onRemove = [&](LoggedBuff&) { hpAtRemoval = c->CurrentHp(); };
    c->AddBuff(a);
    c->SetCurrentHp(3);
    c->Init();
    // The hook must still read 3. Were the refill done first, it would read the full hit points.
    EXPECT_FLOAT_EQ(hpAtRemoval, 3);
    EXPECT_FLOAT_EQ(c->CurrentHp(), c->HpMax());
    EXPECT_TRUE(c->buffList.empty());
}

TEST_F(BuffListTest, TickingRemovesATimedBuffOnTheTickItsTimeIsUp) {
    auto timed = MakeBuff<LoggedBuff>("timed");
    timed->duration = 5;
    auto endless = MakeBuff<OtherLoggedBuff>("endless");
    auto resident = std::make_shared<LoggedResident>();
    // A lifetime on a resident buff has no effect: it outlasts 25 one-second ticks.
    resident->duration = 1;
    c->AddBuff(timed);
    c->AddBuff(endless);
    c->AddBuff(resident);
    // After four ticks the timer is at 4 of 5 and all three are held; the fifth tick reaches 5 and
    // removes the timed one.
    for (int i = 1; i <= 4; ++i) Frame(1);
    EXPECT_EQ(c->buffList.size(), 3u);
    Frame(1);
    EXPECT_THAT(Names(), ElementsAre("endless"));
    for (int i = 0; i < 20; ++i) Frame(1);
    // The endless buff and the resident, which Names does not list.
    EXPECT_EQ(c->buffList.size(), 2u);
}

TEST_F(BuffListTest, TimeScaleZeroStopsTheTicks) {
    auto timed = MakeBuff("timed");
    timed->duration = 5;
    c->AddBuff(timed);
    world.time().timeScale = 0;
    // Ten seconds at normal scale would be twice the buff's lifetime.
    for (int i = 0; i < 10; ++i) Frame(1);
    EXPECT_FLOAT_EQ(timed->durationTimer, 0);
    EXPECT_EQ(c->buffList.size(), 1u);
}

TEST_F(BuffListTest, DurationRatioIsTheShareOfTheLifetimeLeft) {
    LoggedBuff endless(nullptr, "e"), timed(nullptr, "t");
    // Without a duration the ratio is 0, not 1: an endless buff has no share of a lifetime to
    // show.
    EXPECT_FLOAT_EQ(endless.DurationRatio(), 0);
    timed.duration = 4;
    timed.durationTimer = 1;
    // One of 4 seconds has passed, so (4 - 1) / 4 = 0.75 is left.
    EXPECT_FLOAT_EQ(timed.DurationRatio(), 0.75f);
}

TEST_F(BuffListTest, ASavedPlayersResidentBuffsGoFromTheEndAndTheOthersStay) {
    // Logs its removal only, since the order of removals is what the test compares.
    struct Resident : ResidentBuff {
        Resident(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
        std::vector<std::string>* log;
        std::string name;
        void OnRemoveInside() override { log->push_back(name + " remove"); }
    };
    c->AddBuff(std::make_shared<Resident>(&log, "first"));
    c->AddBuff(MakeBuff("timed"));
    c->AddBuff(std::make_shared<Resident>(&log, "second"));
    // Drops the cast of "timed", leaving only what the removal itself writes.
    log.clear();
    c->RemoveResidentBuffs();
    EXPECT_THAT(log, ElementsAre("second remove", "first remove"));
    EXPECT_THAT(Names(), ElementsAre("timed"));
}

// A permanent bonus saved with the player: only the resident branch is
// written, as its text, and reading it back builds and holds it again.
struct SavedBonus : ResidentBuff {
    explicit SavedBonus(float value) : value(value) {}
    float value;
    // These values become the arguments in the text, so they must fit a registered constructor in
    // number, kind and order for the buff to be built again.
    std::vector<BuffValue> GetSerializeVarArray() const override { return {value}; }
};
const BuffConstructor<SavedBonus, float> savedBonusReg("SavedBonus");

TEST_F(BuffListTest, ResidentBuffsTravelAsTextAndComeBackHeld) {
    c->AddBuff(std::make_shared<SavedBonus>(2.5f));
    c->AddBuff(MakeBuff("timed"));
    c->AddBuff(std::make_shared<SavedBonus>(3.0f));
    const std::vector<std::string> saved = c->ResidentBuffTexts();
    // 3.0 is written as "3" and so reads back as an integer, which the decimal constructor still
    // accepts. The timed buff is left out.
    ASSERT_THAT(saved, ElementsAre("SavedBonus(2.5)", "SavedBonus(3)"));

    c->RemoveResidentBuffs();
    // Confirms that the originals are gone, so the values found later can only come from the
    // texts.
    ASSERT_EQ(c->GetBuff<SavedBonus>(), nullptr);
    for (const auto& text : saved) EXPECT_TRUE(c->AddBuffText(text));
    std::vector<float> values;
    for (const auto& b : c->buffList)
        if (auto* bonus = dynamic_cast<SavedBonus*>(b.get())) values.push_back(bonus->value);
    EXPECT_THAT(values, ElementsAre(2.5f, 3.0f));  // both stack: their ids differ
    EXPECT_THAT(Names(), ElementsAre("timed"));

    engine::LogCapture capture;
    EXPECT_FALSE(c->AddBuffText("NoSuchBonus(1)"));
}

TEST_F(BuffListTest, ResidentBuffIdsNeverRepeatWithinAWorld) {
    std::set<int32_t> ids;
    // Each buff is a temporary that ends at once, so the test also shows that the ID of a
    // destroyed buff is not handed out again.
    for (int i = 0; i < 1000; ++i) ids.insert(LoggedResident().ID);
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
}  // namespace game::creaturetest

namespace game::creaturetest {
namespace {

TEST_F(CreatureTest, InitWithoutAnIdTakesTheObjectsOwnDistinctOne) {
    CreatureObject* a = Creature();
    CreatureObject* b = Creature();
    const int first = a->ID();
    EXPECT_NE(first, b->ID());
    // A repeated Init without an argument must keep the object's ID; only a given one, such as 7,
    // replaces it.
    a->Init();
    EXPECT_EQ(a->ID(), first);
    a->Init(7);
    EXPECT_EQ(a->ID(), 7);
}

}  // namespace
}  // namespace game::creaturetest
