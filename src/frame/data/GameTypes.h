#pragma once
// Enumerations shared by the static tables and the subsystems that read them,
// with their names as the tables, the saves and the progress keys spell them.
// Header-only, so the build-time table packer can use it too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// A value name of an enumeration, as tables and progress keys spell it.
struct EnumName {
    std::string_view name;
    int value;
};

// The playable characters; `unknown` marks an empty choice.
enum class Character : int32_t {
    player_alpha = 0,
    player_ponpon = 1,
    player_emy = 2,
    player_tokoroa = 3,
    player_pandaa = 4,
    player_appleMan = 5,
    player_hunter = 6,
    player_mirai = 7,
    player_boborot = 8,
    player_lily = 9,
    unknown = 99,
};

enum class EnemyCategory : int32_t { Normal = 0, Leader = 1, Boss = 2 };

enum class DamageAttribute : int32_t { Normal = 0, Fire = 1, Ice = 2, Poison = 3 };

enum class HoldMode : int32_t { onehand = 0, twohands = 1, head = 2, body = 3 };

enum class LevelCategory : int32_t { Basement = -1, Forest = 0, Desert = 1, SnowWorld = 2, Mushroom = 3, Final = 4 };

enum class RoomCategory : int32_t {
    Normal = 0,
    Boss = 1,
    Rest = 2,
    Elite = 3,
    Chest = 4,
    MonumentShop = 5,
    Shop = 6,
    Pet = 7,
    Unknown = 8,
    Train = 9,
    MonumentTime = 10,
    NPC = 11,
};

// The side of a room an exit is on (RoomExit.Location in the level folder),
// as flags.
enum class RoomExitLocation : int32_t { None = 0, Bottom = 1, Top = 2, Right = 4, Left = 8 };

// The kinds of treasure chest the loot service makes.
enum class ChestType : int32_t { Normal = 0, Nice = 1, Pro = 2, Trap = 3, EndPro = 4, Hurt = 5, Guide = 6 };

// Names of each enumeration's values; specialised below for every enumeration
// that the tables carry.
template <class E>
struct EnumTraits;

template <>
struct EnumTraits<Character> {
    static constexpr EnumName names[] = {
        {"player_alpha", 0},   {"player_ponpon", 1},    {"player_emy", 2},    {"player_tokoroa", 3},
        {"player_pandaa", 4},  {"player_appleMan", 5},  {"player_hunter", 6}, {"player_mirai", 7},
        {"player_boborot", 8}, {"player_lily", 9},      {"unknown", 99},
    };
};
template <>
struct EnumTraits<EnemyCategory> {
    static constexpr EnumName names[] = {{"Normal", 0}, {"Leader", 1}, {"Boss", 2}};
};
template <>
struct EnumTraits<DamageAttribute> {
    static constexpr EnumName names[] = {{"Normal", 0}, {"Fire", 1}, {"Ice", 2}, {"Poison", 3}};
};
template <>
struct EnumTraits<HoldMode> {
    static constexpr EnumName names[] = {{"onehand", 0}, {"twohands", 1}, {"head", 2}, {"body", 3}};
};
template <>
struct EnumTraits<LevelCategory> {
    static constexpr EnumName names[] = {{"Basement", -1}, {"Forest", 0},   {"Desert", 1},
                                         {"SnowWorld", 2}, {"Mushroom", 3}, {"Final", 4}};
};
template <>
struct EnumTraits<RoomCategory> {
    static constexpr EnumName names[] = {
        {"Normal", 0}, {"Boss", 1}, {"Rest", 2},    {"Elite", 3},         {"Chest", 4},  {"MonumentShop", 5},
        {"Shop", 6},   {"Pet", 7},  {"Unknown", 8}, {"Train", 9}, {"MonumentTime", 10}, {"NPC", 11},
    };
};

template <>
struct EnumTraits<RoomExitLocation> {
    static constexpr EnumName names[] = {{"None", 0}, {"Bottom", 1}, {"Top", 2}, {"Right", 4}, {"Left", 8}};
};

template <class E>
constexpr std::span<const EnumName> EnumNames() {
    return EnumTraits<E>::names;
}

// The value's name; a value without a name prints as its number, as the
// platform's enumerations do.
template <class E>
std::string EnumToString(E value) {
    for (const EnumName& n : EnumNames<E>())
        if (n.value == static_cast<int>(value)) return std::string(n.name);
    return std::to_string(static_cast<int>(value));
}

// Whether the value is one of the enumeration's named values (a value read
// from outside may be any number).
template <class E>
constexpr bool EnumIsDefined(E value) {
    for (const EnumName& n : EnumNames<E>())
        if (n.value == static_cast<int>(value)) return true;
    return false;
}

template <class E>
constexpr std::optional<E> EnumFromString(std::string_view name) {
    for (const EnumName& n : EnumNames<E>())
        if (n.name == name) return static_cast<E>(n.value);
    return std::nullopt;
}

}  // namespace game
