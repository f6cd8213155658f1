/*
 * Defines the achievement identifiers and, beside them, the table that ties each identifier's text
 * name to its number. The two lists are written out separately, and nothing here checks one
 * against the other, so any addition, renaming or renumbering has to be made in both.
 */
#pragma once
// The achievements; each value's name is its key in the achievement table and
// in the progress store.

#include <cstdint>

#include "frame/data/GameTypes.h"

namespace game {

// The hundreds digit groups the values: 1 for kills, 2 for deaths, 3 for clears, 4 for money and
// chests, 5 for unlocks. Numbers are explicit, so a new entry can take the next free one in its
// group, such as 114 after 113, without shifting the others.
enum class AchievementType : int32_t {
    None = 0,
    kill_apple_100 = 101,
    kill_pear_100 = 102,
    kill_melon_100 = 103,
    kill_boss_towser = 104,
    kill_boss_cactus = 105,
    kill_boss_cake = 106,
    kill_boss_spider = 107,
    kill_boss_pearGod = 108,
    kill_boss_treeMom = 109,
    kill_boss_mrGrapes = 110,
    kill_boss_durian = 111,
    kill_boss_ghost = 112,
    kill_boss_threeSnake = 113,
    dead_first_time = 201,
    dead_10_times = 202,
    dead_medic_master = 203,
    clear_normal_mode = 301,
    clear_duo = 302,
    clear_hard_mode_3 = 303,
    clear_hard_mode_6 = 304,
    clear_hard_mode_10 = 305,
    clear_alpha = 306,
    clear_ponpon = 307,
    clear_tokoroa = 308,
    clear_emy = 309,
    clear_pandaa = 310,
    clear_appleMan = 311,
    clear_hunter = 312,
    clear_mirai = 313,
    clear_boborot = 314,
    keep_all_money = 401,
    loot_money_10000 = 402,
    loot_random_chest = 403,
    unlock_weapon_40 = 501,
    unlock_weapon_80 = 502,
    unlock_enemy_all = 503,
};

// Enumerators have no text at run time, so this specialisation supplies it for AchievementType.
template <>
struct EnumTraits<AchievementType> {
    // Values are plain literals: an enumerator left out here still compiles but has no name in the
    // table. As the names serve as stored keys, changing a string parts it from progress saved
    // under the old one.
    static constexpr EnumName names[] = {
        {"None", 0},
        {"kill_apple_100", 101},
        {"kill_pear_100", 102},
        {"kill_melon_100", 103},
        {"kill_boss_towser", 104},
        {"kill_boss_cactus", 105},
        {"kill_boss_cake", 106},
        {"kill_boss_spider", 107},
        {"kill_boss_pearGod", 108},
        {"kill_boss_treeMom", 109},
        {"kill_boss_mrGrapes", 110},
        {"kill_boss_durian", 111},
        {"kill_boss_ghost", 112},
        {"kill_boss_threeSnake", 113},
        {"dead_first_time", 201},
        {"dead_10_times", 202},
        {"dead_medic_master", 203},
        {"clear_normal_mode", 301},
        {"clear_duo", 302},
        {"clear_hard_mode_3", 303},
        {"clear_hard_mode_6", 304},
        {"clear_hard_mode_10", 305},
        {"clear_alpha", 306},
        {"clear_ponpon", 307},
        {"clear_tokoroa", 308},
        {"clear_emy", 309},
        {"clear_pandaa", 310},
        {"clear_appleMan", 311},
        {"clear_hunter", 312},
        {"clear_mirai", 313},
        {"clear_boborot", 314},
        {"keep_all_money", 401},
        {"loot_money_10000", 402},
        {"loot_random_chest", 403},
        {"unlock_weapon_40", 501},
        {"unlock_weapon_80", 502},
        {"unlock_enemy_all", 503},
    };
};

}  // namespace game
