/*
 * Both lookups turn the achievement into its enumerator's text and search the platform's table
 * with it, so a value without a row gives a plain default answer instead of failing.
 */
#include "frame/services/AchievementStats.h"

#include "frame/data/ConfigDefines.h"
#include "frame/services/OtherPlatform.h"

namespace game {

std::string AchievementStats::GetAchievementStats(AchievementType achievement) {
    const AchievementDefine* row = OtherPlatform::FindRow(EnumToString(achievement));
    return row ? row->Stats : std::string();
}

bool AchievementStats::IsAchievementProgressDone(AchievementType achievement, int32_t current) {
    const AchievementDefine* row = OtherPlatform::FindRow(EnumToString(achievement));
    return row && current >= row->Progress;
}

}  // namespace game
