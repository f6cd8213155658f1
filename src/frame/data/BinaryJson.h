#pragma once
// The compact binary form of a JSON document, as every save file holds it and
// as JSON payloads travel (in Base64) inside remote calls. Little-endian:
//   1 array   int32 count, then the elements
//   2 object  int32 count, then per member: key (string form, no tag), node
//   3 string  length as a 7-bit varint (at most five bytes), then UTF-8
//   4 number  IEEE-754 binary64
//   5 null
//   6 bool    one byte, non-zero is true
// A reader takes exactly one root node and ignores whatever follows it.

#include <optional>
#include <string>
#include <string_view>

#include "frame/data/Json.h"

namespace game::BinaryJson {

// Deeper documents are refused as unreadable; the game's own stay far below.
inline constexpr int kMaxDepth = 256;

// Appends the node's binary form to `out`. Integers are widened to doubles.
void Write(const Json& node, std::string& out);
std::string Encode(const Json& node);

// Reads one root node from the front of `bytes`. Nothing on a malformed input
// (unknown tag, truncated data, a count or length larger than the bytes that
// remain, nesting deeper than kMaxDepth), with the reason in *error. Nothing is
// allocated for a count or length before it has been checked.
std::optional<Json> Decode(std::string_view bytes, std::string* error = nullptr);

// The binary form as standard Base64, and back.
std::string ToBase64(const Json& node);
std::optional<Json> FromBase64(std::string_view text, std::string* error = nullptr);

}  // namespace game::BinaryJson
