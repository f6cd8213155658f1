// Building buffs from their text: only registered kinds, through the
// constructor their values fit, with a logged reason whenever nothing is
// built. The kinds here exist for these tests only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/BuffCreater.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// One decimal value, written back under the registered name. It serves to show both that an
// integer text reaches a decimal constructor and that a text is refused.
struct TestHpUp : IBuff {
    explicit TestHpUp(float v) : value(v) {}
    Json Serialize() const override { return WriteBuffText("TestHpUp", {value}); }
    float value;
};

struct TestMagnet : IBuff {
    Json Serialize() const override { return WriteBuffText("TestMagnet", {}); }
};

// Registered with its decimal constructor first: a value that fits a later
// one exactly still goes there.
struct TestPicky : IBuff {
    explicit TestPicky(float) : chosen("decimal") {}
    explicit TestPicky(int32_t) : chosen("integer") {}
    TestPicky(bool, std::string) : chosen("boolean and text") {}
    Json Serialize() const override { return WriteBuffText("TestPicky", {}); }
    std::string chosen;
};

// A card that refuses a level outside 1 to 3.
struct TestCard : IWeaponBuffCard {
    // TestCard has no constructor for these three values, so its registration builds through this
    // factory. A null return means the values were refused, which is logged differently from
    // values that fit no constructor.
    static std::unique_ptr<TestCard> Make(std::string key, int32_t level, int32_t index) {
        if (level < 1 || level > 3) return nullptr;
        auto c = std::make_unique<TestCard>();
        c->key = std::move(key);
        c->level = level;
        c->index = index;
        return c;
    }
    Json Serialize() const override { return WriteBuffText("TestCard", {key, level, index}); }
    const std::string& BuffKey() const override { return key; }
    int Level() const override { return level; }
    int Index() const override { return index; }
    void SetIndex(int i) override { index = i; }
    std::string key;
    int32_t level = 0, index = -1;
};

// Has no successful registration, so NameOf gives an empty text for it. It also plays the second
// class that tries to take a used name.
struct Unregistered : IBuff {
    Json Serialize() const override { return ""; }
};

const BuffConstructor<TestHpUp, float> regHpUp("TestHpUp");
const BuffConstructor<TestMagnet> regMagnet("TestMagnet");
// One class may register several constructors under one name, one object for each signature. A
// different class under the same name is refused.
const BuffConstructor<TestPicky, float> regPickyFloat("TestPicky");
const BuffConstructor<TestPicky, int32_t> regPickyInt("TestPicky");
const BuffConstructor<TestPicky, bool, std::string> regPickyPair("TestPicky");
const BuffConstructor<TestCard, std::string, int32_t, int32_t> regCard("TestCard");

TEST(BuffCreater, BuildsThroughTheConstructorTheValuesFit) {
    // Captures for the whole test, so the empty check at the end covers every build above it.
    engine::LogCapture logs;
    auto three = BuffCreater::GetBuff<TestHpUp>("TestHpUp(3)");  // an integer reaches the decimal
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->value, 3.0f);
    auto saved = BuffCreater::GetBuff<TestHpUp>("TestHpUp(2.5)");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->value, 2.5f);
    // A bare name and a name with empty parentheses both mean no arguments.
    EXPECT_NE(BuffCreater::GetBuff<TestMagnet>("TestMagnet"), nullptr);
    EXPECT_NE(BuffCreater::GetBuff<TestMagnet>("TestMagnet()"), nullptr);

    // "3" reads as an integer and goes to the integer constructor although the decimal one was
    // registered first; "3.5" fits only the decimal one. The last text is chosen by its two
    // values, a boolean and a text.
    const std::vector<std::pair<const char*, const char*>> picks = {
        {"TestPicky(3)", "integer"}, {"TestPicky(3.5)", "decimal"}, {"TestPicky(true,x)", "boolean and text"}};
    for (auto [text, chosen] : picks) {
        auto p = BuffCreater::GetBuff<TestPicky>(text);
        ASSERT_NE(p, nullptr) << text;
        EXPECT_EQ(p->chosen, chosen) << text;
    }

    auto card = BuffCreater::GetBuff<IWeaponBuffCard>("TestCard(fire,2,0)");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->BuffKey(), "fire");
    EXPECT_EQ(card->Level(), 2);
    EXPECT_EQ(card->Index(), 0);
    // Writing the card again gives the text it was built from, so no value was lost or reordered.
    EXPECT_EQ(card->Serialize(), Json("TestCard(fire,2,0)"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST(BuffCreater, BuildsNothingAndSaysWhy) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each case pairs a text with a piece of its log line. "TestCard(fire,4,0)" does fit a
    // constructor by type and fails only in Make, as 4 is above 3, hence its own message. "((("
    // has no word character to take as a name.
    const std::vector<Case> cases = {
        {"NoSuchBuff(1)", "不存在NoSuchBuff这个Buff"},
        {"testhpup(1)", "不存在testhpup这个Buff"},  // names are case-sensitive
        {"TestHpUp(a)", "no constructor of TestHpUp takes (text)"},
        {"TestHpUp()", "no constructor of TestHpUp takes ()"},
        {"TestHpUp(1,2)", "no constructor of TestHpUp takes (integer, integer)"},
        {"TestMagnet(true)", "no constructor of TestMagnet takes (boolean)"},
        // A text argument that reads as a number arrives as one.
        {"TestCard(7,2,0)", "no constructor of TestCard takes (integer, integer, integer)"},
        {"TestCard(fire,4,0)", "TestCard refused these values"},
        {"(((", "names no class"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of 1 belongs to this text alone.
        engine::LogCapture logs;
        EXPECT_EQ(BuffCreater::Create(c.text), nullptr) << c.text;
        EXPECT_EQ(logs.Count(c.logged), 1) << c.text;
    }

    engine::LogCapture logs;
    EXPECT_EQ(BuffCreater::Create(""), nullptr);
    EXPECT_TRUE(logs.lines().empty());  // no buff named at all is no fault
    // The text itself is good and builds a TestMagnet, but the caller asked for a TestHpUp: the
    // result is null and the mismatch is logged.
    EXPECT_EQ(BuffCreater::GetBuff<TestHpUp>("TestMagnet()"), nullptr);
    EXPECT_EQ(logs.Count("builds another kind than the one asked for"), 1);
    // 256 * 1024 = 262144 nines, plus 9 characters for "TestHpUp(" and 1 for ")", make the 262154
    // in the message.
    EXPECT_EQ(BuffCreater::Create("TestHpUp(" + std::string(256 * 1024, '9') + ")"), nullptr);
    EXPECT_EQ(logs.Count("262154 characters is refused unread"), 1);
}

TEST(BuffCreater, KnowsTheNamesOfRegisteredKindsOnly) {
    EXPECT_TRUE(BuffCreater::IsRegistered("TestCard"));
    EXPECT_FALSE(BuffCreater::IsRegistered("testcard"));
    EXPECT_EQ(BuffCreater::NameOf(TestHpUp(1)), "TestHpUp");
    EXPECT_EQ(BuffCreater::NameOf(Unregistered()), "");

    // A second kind cannot take a registered name.
    engine::LogCapture logs;
    // The clash is logged when the object is constructed. The first owner keeps the name and still
    // builds, and the newcomer stays without one.
    BuffConstructor<Unregistered> hijack("TestMagnet");
    EXPECT_EQ(logs.Count("TestMagnet is taken by another kind"), 1);
    EXPECT_NE(BuffCreater::GetBuff<TestMagnet>("TestMagnet()"), nullptr);
    EXPECT_EQ(BuffCreater::NameOf(Unregistered()), "");
}

TEST(BuffCreater, IsTheReaderOfSavedAndSentBuffs) {
    // Nothing in this test installs a reader; BuffRecord must already have one.
    ASSERT_TRUE(BuffRecord::HasReader());
    std::unique_ptr<IBuff> buff = BuffRecord::Deserialize(Json("TestCard(fire,3,1)"));
    // Deserialize returns the base interface, so the cast also proves that a card was built.
    auto* card = dynamic_cast<IWeaponBuffCard*>(buff.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Level(), 3);

    engine::LogCapture logs;
    EXPECT_EQ(BuffRecord::Deserialize(Json(5)), nullptr);
    EXPECT_EQ(BuffRecord::Deserialize(Json::array({"TestMagnet()"})), nullptr);
    // A number and an array both count as not being a text, hence two lines of the same message.
    EXPECT_EQ(logs.Count("A buff is written as a text"), 2);
}

TEST(BuffCreater, TheContentCheckFindsBuffTextsThatBuildNothing) {
    engine::LogCapture logs;
    // The third field of each reference says where the text was found. "TestHpUp(x)" is missing
    // too, although its name is known, because no constructor takes a text.
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(
        {{"buff", "TestHpUp(2)", "a"}, {"buff", "TestHpUp(x)", "b"}, {"buff", "NoSuchBuff()", "c"}});
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].where, "b");
    EXPECT_EQ(missing[1].where, "c");
    EXPECT_TRUE(logs.lines().empty());  // the check reports; it does not log each look
}

}  // namespace
}  // namespace game
