// The buff text form: what the writer makes of each kind of value, whatever
// the language, and what the reader takes out of a text, down to the odd
// corners of its two patterns.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string_view>
#include <string>
#include <vector>

#include "creatures/BuffText.h"

namespace game {
namespace {

using Values = std::vector<BuffValue>;

struct WriteCase {
    const char* name;
    Values values;
    const char* text;
};

const std::vector<WriteCase>& WriteCases() {
    static const std::vector<WriteCase> cases = {
        {"BuffHpUp", {int32_t(2)}, "BuffHpUp(2)"},
        {"BuffHpUp", {2.0f}, "BuffHpUp(2)"},
        {"BuffSpeed", {0.4f}, "BuffSpeed(0.4)"},
        {"BuffSpeed", {36.5f}, "BuffSpeed(36.5)"},
        {"BuffSpeed", {-0.25f}, "BuffSpeed(-0.25)"},
        {"BuffSpeed", {3.14159265f}, "BuffSpeed(3.141593)"},  // seven significant digits
        {"BuffSpeed", {1234567.0f}, "BuffSpeed(1234567)"},
        {"BuffSpeed", {12345678.0f}, "BuffSpeed(1.234568e+07)"},
        {"BuffSpeed", {0.00001f}, "BuffSpeed(1e-05)"},
        {"BuffFlag", {true, false}, "BuffFlag(True,False)"},
        {"BuffCount", {int32_t(-7)}, "BuffCount(-7)"},
        {"BuffAddWeaponBuff", {std::string("key"), int32_t(2), int32_t(0)}, "BuffAddWeaponBuff(key,2,0)"},
        {"BuffMagnetMoney", {}, "BuffMagnetMoney()"},
    };
    return cases;
}

void ExpectWriterTable() {
    for (const WriteCase& c : WriteCases()) EXPECT_EQ(WriteBuffText(c.name, c.values), c.text);
}

TEST(BuffTextWriter, WritesEachKindOfValue) { ExpectWriterTable(); }

// A numeric punctuation with a decimal comma, for the C++ global locale.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Switches the C and C++ locales to a decimal comma for a scope, where the
// machine has such a C locale; the C++ one can always be made.
class CommaLocale {
public:
    CommaLocale() : oldCpp_(std::locale::global(std::locale(std::locale::classic(), new DecimalComma))) {
        oldC_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_ALL, name)) {
                cLocale_ = name;
                break;
            }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, oldC_.c_str());
        std::locale::global(oldCpp_);
    }
    const std::string& cLocale() const { return cLocale_; }

private:
    std::locale oldCpp_;
    std::string oldC_;
    std::string cLocale_;
};

TEST(BuffTextWriter, KeepsThePointUnderALanguageWithADecimalComma) {
    CommaLocale comma;
    std::ostringstream probe;
    probe.imbue(std::locale());
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // the locale really has a comma
    if (!comma.cLocale().empty()) ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    else RecordProperty("c_locale", "none with a decimal comma on this machine; the C++ locale alone was switched");
    ExpectWriterTable();
}

struct ReadCase {
    std::string text;
    const char* className;
    Values args;
};

TEST(BuffTextReader, TakesTheNameAndConvertsEachArgument) {
    const std::vector<ReadCase> cases = {
        {"BuffMagnetMoney", "BuffMagnetMoney", {}},
        {"BuffMagnetMoney()", "BuffMagnetMoney", {}},
        {"BuffHpUp(3)", "BuffHpUp", {int32_t(3)}},
        {"BuffHpUp(2.5)", "BuffHpUp", {2.5f}},
        // Conversion order: boolean, integer, decimal, text.
        {"X(true, FALSE ,TRUE)", "X", {true, false, true}},
        {"X( -12 ,+7,2147483647)", "X", {int32_t(-12), int32_t(7), int32_t(2147483647)}},
        {"X(2147483648,1e3,-.5,5.,2.5E-1)", "X", {2147483648.0f, 1000.0f, -0.5f, 5.0f, 0.25f}},
        {"X(key,2,0)", "X", {std::string("key"), int32_t(2), int32_t(0)}},
        // Not numbers: spelt-out infinities, beyond a float, a lone sign, a comma decimal.
        {"X(nan,inf,1e99,-,+-1,1.5.2)", "X",
         {std::string("nan"), std::string("inf"), std::string("1e99"), std::string("-"), std::string("+-1"),
          std::string("1.5.2")}},
        {"X(a,,b )", "X", {std::string("a"), std::string(""), std::string("b ")}},
        // The argument text ends at the first ")" after the first "(".
        {"A(b)(c)", "A", {std::string("b")}},
        {"X(())", "X", {std::string("(")}},
        {"X())", "X", {std::string(")")}},
        {"X(1", "X", {}},
        {"X(\n1)(2)", "X", {int32_t(2)}},
        // The name is the text's first run of word characters.
        {"  Buff_1 (3)", "Buff_1", {int32_t(3)}},
        {"a b(1)", "a", {int32_t(1)}},
        {"(3)X", "3", {int32_t(3)}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<BuffTextParts> parts = ReadBuffText(c.text);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->className, c.className);
        EXPECT_EQ(parts->args, c.args);
    }
}

TEST(BuffTextReader, GivesNothingForNoNameOrAnOverLongText) {
    for (std::string_view text : {"", "()", "(((", " ,.)"}) EXPECT_FALSE(ReadBuffText(text).has_value()) << text;

    std::string longest = "X(" + std::string(kMaxBuffTextLength - 3, '1') + ")";
    ASSERT_EQ(longest.size(), kMaxBuffTextLength);
    EXPECT_TRUE(ReadBuffText(longest).has_value());
    EXPECT_FALSE(ReadBuffText(longest + " ").has_value());
    EXPECT_FALSE(ReadBuffText("X(" + std::string(256 * 1024, '(') + ")").has_value());
}

TEST(BuffTextReader, ReadsWhatTheWriterWrote) {
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.text);
        std::optional<BuffTextParts> parts = ReadBuffText(c.text);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(WriteBuffText(parts->className, parts->args), c.text);
    }
}

}  // namespace
}  // namespace game
