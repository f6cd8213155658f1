// The byte forms every peer must agree on, value by value.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <fmt/format.h>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "net/WireForms.h"

namespace {

using engine::NetworkReader;
using engine::NetworkWriter;
using game::Character;

// Two upper-case digits a byte with single spaces between, the same layout as the expected strings
// in the tables, so a mismatch prints both sides in one form. The separator depends on s being
// empty, which leaves no space at the front. No bytes give an empty string.
std::string Hex(std::span<const uint8_t> b) {
    std::string s;
    for (uint8_t c : b) s += fmt::format("{}{:02X}", s.empty() ? "" : " ", c);
    return s;
}

// The inverse of Hex, for input in exactly that layout: two digits, one separator, two digits.
std::vector<uint8_t> Bytes(std::string_view hex) {
    std::vector<uint8_t> out;
    // Each step of 3 passes two digits and a space. The bound is i + 2 because the last pair has
    // no space after it: in "01 80", size 5, the pair at i = 3 still passes.
    for (size_t i = 0; i + 2 <= hex.size(); i += 3) out.push_back(uint8_t(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// One line of the value table. The same row drives both directions: write fills a fresh writer,
// the result is compared with hex, and readsBack then decodes those very bytes.
struct Row {
    std::string name;
    std::function<void(NetworkWriter&)> write;
    std::string hex;
    // Reads the bytes back; true when the value read equals the one written.
    std::function<bool(NetworkReader&)> readsBack;
};

// A value written with NetWrite and read back with NetRead.
template <class T>
Row Value(std::string name, T v, std::string hex) {
    // v is captured by value because the row outlives this call. The target type of the read is T,
    // so integer literals name int32_t explicitly in the table.
    return {std::move(name), [v](NetworkWriter& w) { NetWrite(w, v); }, std::move(hex),
            [v](NetworkReader& r) { return engine::NetReadValue<T>(r) == v; }};
}

// An unsigned value in the variable-length form (ranges of the raw form).
Row Unsigned(uint32_t u, std::string hex) {
    // Skips the signed mapping that int32_t values go through, so u is the number that picks the
    // range. The bytes F1 01 mean 241 here and -121 for a signed value.
    return {"u=" + std::to_string(u), [u](NetworkWriter& w) { w.WritePackedUInt32(u); }, std::move(hex),
            [u](NetworkReader& r) { return r.ReadPackedUInt32() == u; }};
}

TEST(WireForms, WorkedValuesAndEdgeCases) {
    // Traced into the bytes below: -5 becomes 09, Monster 04, 12.5 is 00 00 48 41, true 01, Melee
    // 04, Fire 02, then two floats and three floats. That is 1 + 1 + 4 + 1 + 1 + 1 + 8 + 12 = 29.
    game::DamageInfo hit{-5, game::Faction::Monster, 12.5f, true, game::DamageCategory::Melee,
                         game::DamageAttribute::Fire, {1, -2}, {3, 4, 0}};
    // 7 becomes 0E and Player 02, then come five floats for the two vectors, 2 as 04 and 0.25 as
    // 00 00 80 3E: 27 bytes.
    game::AttackInfo attack{7, game::Faction::Player, {1, 2, 0}, {0, 1}, 2, 0.25f};
    // The text prefix is the length plus one, so absent, empty and "x" start with 0, 1 and 2, low
    // byte first. The array count is a packed signed value: 3 is written as 06.
    game::TextArray texts = std::vector<std::optional<std::string>>{std::nullopt, std::string(), std::string("x")};
    // Signed values are first folded to unsigned: n >= 0 gives 2n, a negative n gives -2n - 1. Up
    // to 240 the result is one byte. 1000 folds to 2000, and 2000 - 240 = 1760 = 6 * 256 + 224,
    // hence F1 + 6 = F7 and then E0. 40000 folds to 80000, past 67823, so FA is followed by three
    // bytes, low byte first.
    const std::vector<Row> rows = {
        Value<int32_t>("0", 0, "00"),
        Value<int32_t>("-1", -1, "01"),
        Value<int32_t>("1", 1, "02"),
        Value("unknown (99)", Character::unknown, "C6"),
        Value<int32_t>("120", 120, "F0"),
        Value<int32_t>("121", 121, "F1 02"),
        Value<int32_t>("-121", -121, "F1 01"),
        Value<int32_t>("1000", 1000, "F7 E0"),
        Value<int32_t>("1144", 1144, "F9 00 00"),
        Value<int32_t>("40000", 40000, "FA 80 38 01"),
        Value<int32_t>("INT_MIN", INT_MIN, "FB FF FF FF FF"),
        Value<int32_t>("INT_MAX", INT_MAX, "FB FE FF FF FF"),
        // Each range of the variable-length form, at both ends.
        Unsigned(240, "F0"),
        Unsigned(241, "F1 01"),
        Unsigned(2287, "F8 FF"),
        Unsigned(2288, "F9 00 00"),
        Unsigned(67823, "F9 FF FF"),
        Unsigned(67824, "FA F0 08 01"),
        Unsigned((1u << 24) - 1, "FA FF FF FF"),
        Unsigned(1u << 24, "FB 00 00 00 01"),
        Value("float 1.5", 1.5f, "00 00 C0 3F"),
        Value("true", true, "01"),
        Value("false", false, "00"),
        Value("no text", std::optional<std::string>(), "00 00"),
        Value("empty text", std::optional<std::string>(""), "01 00"),
        Value("text", std::optional<std::string>("ab"), "03 00 61 62"),
        {"characters alpha, lily",
         [](NetworkWriter& w) { game::WriteCharacterArray(w, std::vector{Character::player_alpha, Character::player_lily}); },
         "04 00 12",
         [](NetworkReader& r) {
             // 04 is the count 2. Each character is packed like a signed number, so 00 is 0 and 12
             // is 9.
             return game::ReadCharacterArray(r) == std::vector{Character::player_alpha, Character::player_lily};
         }},
        {"absent characters", [](NetworkWriter& w) { game::WriteCharacterArray(w, std::nullopt); }, "01",
         [](NetworkReader& r) { return !game::ReadCharacterArray(r).has_value(); }},
        {"no characters", [](NetworkWriter& w) { game::WriteCharacterArray(w, std::vector<Character>{}); }, "00",
         [](NetworkReader& r) {
             auto a = game::ReadCharacterArray(r);
             // Presence is tested before emptiness, since an absent array (count -1, byte 01) and
             // an empty one (count 0, byte 00) must stay distinct.
             return a && a->empty();
         }},
        {"texts: absent, empty, x", [texts](NetworkWriter& w) { game::WriteStringArray(w, texts); },
         "06 00 00 01 00 02 00 78", [texts](NetworkReader& r) { return game::ReadStringArray(r) == texts; }},
        {"absent texts", [](NetworkWriter& w) { game::WriteStringArray(w, std::nullopt); }, "01",
         [](NetworkReader& r) { return !game::ReadStringArray(r).has_value(); }},
        // 29 bytes: every packed value lies between -120 and 120.
        Value("DamageInfo", hit,
              "09 04 00 00 48 41 01 04 02 00 00 80 3F 00 00 00 C0 00 00 40 40 00 00 80 40 00 00 00 00"),
        Value("AttackInfo", attack,
              "0E 02 00 00 80 3F 00 00 00 40 00 00 00 00 00 00 00 00 00 00 80 3F 04 00 00 80 3E"),
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NetworkWriter w;
        row.write(w);
        // An ASSERT leaves the whole test, so a failed writer also stops the rows after it. The
        // EXPECTs below let the remaining rows run.
        ASSERT_FALSE(w.failed());
        EXPECT_EQ(Hex(w.data()), row.hex);
        NetworkReader r(w.data());
        EXPECT_TRUE(row.readsBack(r));
        EXPECT_TRUE(r.ok());
        // An equal value is not enough: a reader that stops early would leave bytes that the next
        // field of a real message would then misread.
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(WireForms, ReadersRefuseWhatDoesNotFit) {
    struct Case {
        const char* name;
        std::string hex;
        std::function<void(NetworkReader&)> read;
    };
    // These readers drop the result, because the cases look at the reader's failed state and not
    // at the value.
    auto damage = [](NetworkReader& r) { game::ReadDamageInfo(r); };
    auto texts = [](NetworkReader& r) { game::ReadStringArray(r); };
    auto text = [](NetworkReader& r) { r.ReadString(); };
    // Each input breaks one rule. C8 is 200, a count of 100, while even an absent text takes two
    // bytes. 03 unfolds to -2, and -1 is the lowest count with a meaning. 05 00 promises 4 bytes
    // where 2 follow. 01 80 is 32769, one above the limit. FC announces five bytes, whose value
    // here is 2^32. FA needs three bytes and gets two.
    const std::vector<Case> cases = {
        {"a DamageInfo one byte short", "09 04 00 00 48 41 01 04 02 00 00 80 3F 00 00 00 C0 00 00 40 40 00 00 80 40 00 00 00",
         damage},
        {"a count larger than the bytes left", "C8 01 00", texts},  // 100 texts in 2 bytes
        {"a count below -1", "03", texts},
        {"a text longer than the bytes left", "05 00 61 62", text},
        {"a text prefix above 32768", "01 80", text},
        {"a 32-bit value in a 64-bit form", "FC 00 00 00 00 01", [](NetworkReader& r) { r.ReadPackedInt32(); }},
        {"a packed value cut short", "FA 80 38", [](NetworkReader& r) { r.ReadPackedInt32(); }},
        {"a float cut short", "00 00 C0", [](NetworkReader& r) { r.ReadFloat(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = Bytes(c.hex);
        NetworkReader r(bytes);
        c.read(r);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.ReadByte(), 0);  // a failed reader reads nothing more
    }

    // Any non-zero byte reads as true.
    auto seven = Bytes("07");
    // The writer produces 01 for true, so this form comes from the reader's rule alone and cannot
    // be covered by a round trip in the table.
    NetworkReader r(seven);
    EXPECT_TRUE(r.ReadBool());
}

TEST(WireForms, TextsLongerThan32767BytesAreNotWritten) {
    NetworkWriter longest;
    longest.WriteString(std::string(32767, 'a'));
    EXPECT_FALSE(longest.failed());
    NetworkReader back(longest.data());
    EXPECT_EQ(back.ReadString()->size(), 32767u);  // prefix 32768, the largest a reader takes

    NetworkWriter tooLong;
    // One byte more would need the prefix 32769, which readers refuse, so the writer fails instead
    // of sending it.
    tooLong.WriteString(std::string(32768, 'a'));
    EXPECT_TRUE(tooLong.failed());
}

}  // namespace
