#pragma once
// The JSON document every saved or transmitted state is made of. Members keep
// the order in which they were added. A missing member, a null node and no
// node at all are all "nothing"; typed reads of nothing give 0, false or the
// empty text. Numbers are doubles (the binary form stores nothing else).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

using Json = nlohmann::ordered_json;

// A shared null node, for reads that find nothing.
const Json& JsonNothing();

// Missing or null (the game tests a node against nothing to mean either).
inline bool IsNothing(const Json& node) { return node.is_null() || node.is_discarded(); }

// The member under `key`, or nothing when `node` is not an object or lacks it.
const Json& JsonMember(const Json& node, std::string_view key);

// Typed reads. Integers truncate toward zero and saturate at the 32-bit
// limits; floats narrow to single precision; a node of another kind reads as
// 0, false or the empty text.
int32_t JsonToInt(const Json& node);
float JsonToFloat(const Json& node);
double JsonToDouble(const Json& node);
bool JsonToBool(const Json& node);
std::string JsonToString(const Json& node);

}  // namespace game
