/*
 * Pins the binary JSON format byte by byte, the text form built on it, and the typed reads of
 * decoded values. Most tests either encode a document and decode it again or feed the reader
 * hand-written bytes, covering both what it tolerates and what it refuses. The exact bytes matter
 * because files already written must stay readable.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/data/Base64.h"
#include "frame/data/BinaryJson.h"

namespace game {
namespace {

// Taking ints lets callers write values above 0x7F without a cast. Appending one character at a
// time keeps zero bytes, which a C string would end at.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

TEST(BinaryJson, ExampleObjectIsByteExact) {
    Json doc = Json::object();
    doc["A"] = 1;
    // Reads as the object tag 2, a four-byte count of 1 with the low byte first, a key length of
    // 1, the letter A, the number tag 4, and 1.0 as a little-endian double.
    std::string expected = Bytes({0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x41, 0x04, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    EXPECT_EQ(BinaryJson::Encode(doc), expected);

    auto back = BinaryJson::Decode(expected);
    ASSERT_TRUE(back);
    // The integer 1 comes back as 1.0, because numbers are stored as doubles.
    EXPECT_EQ(back->dump(), R"({"A":1.0})");
}

TEST(BinaryJson, EveryKindRoundTripsInMemberOrder) {
    Json doc = Json::object();
    doc["z"] = "text";
    doc["a"] = Json::array({true, false, nullptr, 2.5, Json::object()});
    doc["empty"] = "";
    doc["none"] = nullptr;
    doc["big"] = std::string(200, 'x');  // a length of two varint bytes
    std::string bytes = BinaryJson::Encode(doc);

    auto back = BinaryJson::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, doc);
    std::vector<std::string> keys;
    for (auto it = back->begin(); it != back->end(); ++it) keys.push_back(it.key());
    // With z ahead of a, sorted keys would fail here; the order of insertion is kept.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "empty", "none", "big"}));
    // The empty text is the single length byte 0; a null member keeps its key with tag 5.
    EXPECT_NE(bytes.find(Bytes({0x05, 'e', 'm', 'p', 't', 'y', 0x03, 0x00})), std::string::npos);
    EXPECT_NE(bytes.find(Bytes({0x04, 'n', 'o', 'n', 'e', 0x05})), std::string::npos);
    // 200 is split into groups of seven bits, low group first: 72 with the continuation bit gives
    // 0xC8, then 1 follows, and 72 + 128 = 200.
    EXPECT_NE(bytes.find(Bytes({0x03, 'b', 'i', 'g', 0x03, 0xC8, 0x01})), std::string::npos);
    EXPECT_TRUE(IsNothing(JsonMember(*back, "none")));
    // A member read gives nothing both for a stored null and for an absent key, so contains is
    // what tells them apart.
    EXPECT_TRUE(back->contains("none"));
}

TEST(BinaryJson, ReaderTakesOneRootAndIgnoresTheRest) {
    // The first extra byte would be refused as a tag if it were read, so success shows that
    // reading stops after the root.
    std::string bytes = BinaryJson::Encode(Json::object()) + Bytes({0x07, 0xFF, 0x01});
    auto back = BinaryJson::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Json::object());
    EXPECT_EQ(BinaryJson::Encode(JsonNothing()), Bytes({0x05}));
}

TEST(BinaryJson, RepeatedKeyReplacesInPlaceAndEmptyKeyGetsAnIdentifier) {
    // {"a": 1, "b": 2, "a": 3, "": true}
    std::string bytes = Bytes({0x02, 4, 0, 0, 0, 1, 'a', 0x04, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 'b', 0x04, 0, 0, 0, 0, 0,
                               0, 0, 0x40, 1, 'a', 0x04, 0, 0, 0, 0, 0, 0, 0x08, 0x40, 0, 0x06, 1});
    auto back = BinaryJson::Decode(bytes);
    ASSERT_TRUE(back);
    // The stored count is 4, but the repeated key leaves 3 members. The first one keeps its place
    // and takes the later value, 3.
    ASSERT_EQ(back->size(), 3u);
    auto it = back->begin();
    EXPECT_EQ(it.key(), "a");
    EXPECT_EQ(JsonToInt(it.value()), 3);
    ++it;
    EXPECT_EQ(it.key(), "b");
    ++it;
    // The made-up key has 36 characters with a dash at index 8, the shape of a hyphenated GUID.
    EXPECT_EQ(it.key().size(), 36u);
    EXPECT_EQ(it.key()[8], '-');
    EXPECT_EQ(it.value(), true);
}

TEST(BinaryJson, NegativeCountsReadAsEmpty) {
    // The four bytes are -1 as a signed count. The largest positive count is refused instead, in
    // the next test.
    auto arr = BinaryJson::Decode(Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(arr);
    EXPECT_EQ(*arr, Json::array());
}

TEST(BinaryJson, MalformedInputsAreRefused) {
    std::string deep;
    // Builds arrays nested two levels beyond the limit, each holding one element, with a null
    // innermost.
    for (int i = 0; i <= BinaryJson::kMaxDepth + 1; ++i) deep += Bytes({0x01, 1, 0, 0, 0});
    deep += Bytes({0x05});
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty data", "", "Unexpected end"},
        {"tag 0", Bytes({0x00}), "Unknown tag: 0"},
        {"tag 7", Bytes({0x07}), "Unknown tag: None"},
        {"tag 255", Bytes({0xFF}), "Unknown tag: Custom"},
        {"truncated count", Bytes({0x02, 0x01, 0x00}), "Unexpected end"},
        {"truncated number", Bytes({0x04, 0, 0, 0}), "Unexpected end"},
        {"missing member", Bytes({0x02, 0x01, 0, 0, 0}), "Count larger"},
        {"huge array count", Bytes({0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x05}), "Count larger"},
        {"string longer than data", Bytes({0x03, 0x05, 'a', 'b'}), "String longer"},
        {"six-byte length", Bytes({0x03, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "Bad string length"},
        {"negative length", Bytes({0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "Bad string length"},
        {"nesting too deep", deep, "Nesting too deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BinaryJson::Decode(c.bytes, &error)) << c.name;
        // The expected text is a fragment, so the rest of the message may change freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // A document nested exactly to the limit is still read.
    std::string atLimit;
    for (int i = 0; i < BinaryJson::kMaxDepth; ++i) atLimit += Bytes({0x01, 1, 0, 0, 0});
    atLimit += Bytes({0x05});
    EXPECT_TRUE(BinaryJson::Decode(atLimit));
}

TEST(BinaryJson, EveryTruncationOfAValidDocumentFails) {
    Json doc = {{"k", Json::array({1, "two", nullptr, true})}, {"o", {{"x", 0.5}}}};
    std::string bytes = BinaryJson::Encode(doc);
    // Stops one byte short of the full length, so each proper prefix is tried, the empty one
    // included.
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(BinaryJson::Decode(bytes.substr(0, n))) << n;
}

TEST(Base64, RoundTripAndRefusals) {
    EXPECT_EQ(Base64::Encode(""), "");
    EXPECT_EQ(Base64::Encode("M"), "TQ==");
    EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64::Encode("Man"), "TWFu");
    // Each byte value appears once, which also covers those that are negative where char is
    // signed.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);

    Json doc = {{"map", Json::array({1, 2, 3})}, {"name", "forest"}};
    std::string text = BinaryJson::ToBase64(doc);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(BinaryJson::FromBase64(text), doc);

    // Covers a length that is not a multiple of four, padding in the wrong place or in excess, a
    // character outside the alphabet and a trailing line break.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu=", "TW@u", "TWFu\n", "=TWF"})
        EXPECT_FALSE(BinaryJson::FromBase64(bad)) << bad;
    // Valid Base64 whose bytes hold an unknown tag.
    EXPECT_FALSE(BinaryJson::FromBase64(Base64::Encode(Bytes({0x07}))));
}

TEST(Json, TypedReadsOfNothingAndOfNumbers) {
    Json doc = {{"f", 2.9}, {"n", -2.9}, {"big", 1e12}, {"t", "x"}, {"b", true}};
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and a value too large for
    // an int stops at the largest one.
    EXPECT_EQ(JsonToInt(JsonMember(doc, "f")), 2);
    EXPECT_EQ(JsonToInt(JsonMember(doc, "n")), -2);
    EXPECT_EQ(JsonToInt(JsonMember(doc, "big")), 2147483647);
    EXPECT_FLOAT_EQ(JsonToFloat(JsonMember(doc, "f")), 2.9f);
    EXPECT_EQ(JsonToString(JsonMember(doc, "t")), "x");
    EXPECT_TRUE(JsonToBool(JsonMember(doc, "b")));
    const Json& missing = JsonMember(doc, "missing");
    EXPECT_TRUE(IsNothing(missing));
    EXPECT_EQ(JsonToInt(missing), 0);
    EXPECT_EQ(JsonToString(missing), "");
    EXPECT_FALSE(JsonToBool(missing));
    EXPECT_TRUE(IsNothing(JsonMember(Json::array({1}), "f")));  // not an object
}

}  // namespace
}  // namespace game
