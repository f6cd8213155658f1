#pragma once
// Lookups on the achievement table for a platform that keeps statistics of
// its own (none here; nothing in the game calls them).

#include <cstdint>
#include <string>

#include "frame/data/AchievementType.h"

namespace game {

struct AchievementStats {
    // The Stats text of the achievement's row; empty when it has no row.
    static std::string GetAchievementStats(AchievementType achievement);
    // Whether `current` reaches the row's Progress; false without a row.
    static bool IsAchievementProgressDone(AchievementType achievement, int32_t current);
};

}  // namespace game
