#pragma once
// The text form in which buffs (and weapon buffs) are named in tables and
// templates, saved with a player and sent between peers:
//   ClassName(arg,arg,...)      e.g. BuffHpUp(2), BuffAddWeaponBuff(key,2,0), BuffMagnetMoney()
// Numbers always use a point, whatever the device's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// One constructor argument: a boolean, an integer, a decimal number or a text.
using BuffValue = std::variant<bool, int32_t, float, std::string>;

// Longer texts are refused unread: real ones are a few dozen characters, and
// the text may come from a peer or a damaged save.
inline constexpr std::size_t kMaxBuffTextLength = 1024;

// "Name(a,b)": integers in decimal, decimals in general form with at most
// seven significant digits ("2", "0.4", "36.5"), booleans "True"/"False",
// texts unchanged; no arguments gives "Name()".
std::string WriteBuffText(std::string_view className, const std::vector<BuffValue>& values);

struct BuffTextParts {
    std::string className;
    std::vector<BuffValue> args;  // each read as a boolean, else an integer, else a decimal, else text
};

// The class name and converted arguments of a text; nothing for an empty or
// over-long text, or one with no name in it.
std::optional<BuffTextParts> ReadBuffText(std::string_view text);

}  // namespace game
