#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>

namespace game::Base64 {

std::string Encode(std::string_view bytes);
// Nothing when the text is not valid Base64: a length that is not a multiple
// of four, a character outside the alphabet, or misplaced padding.
std::optional<std::string> Decode(std::string_view text);

}  // namespace game::Base64
