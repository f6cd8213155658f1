/*
 * Keeps achievements in the player preferences, under one key for the unlocked flag and another
 * for the progress count, each a prefix plus the achievement's name. Both progress methods work
 * out a new count and pass it to StoreProgress, which saves it and calls MakeAchievement once the
 * configured goal is reached.
 */
#include "frame/services/OtherPlatform.h"

#include <algorithm>
#include <limits>

#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/ports/IUIManager.h"

namespace game {

const AchievementDefine* OtherPlatform::FindRow(const std::string& achievementName) {
    auto* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return nullptr;
    for (const AchievementDefine& row : data->config->Achievement)
        if (EnumToString(row.AchievementType) == achievementName) return &row;
    return nullptr;
}

bool OtherPlatform::GetAchievement(const std::string& achievementName) const {
    return HalbrookPlayerPrefs::GetBool(ACHIEVEMENT_DATA + achievementName, false);
}

uint32_t OtherPlatform::GetAchievementProgress(const std::string& achievementName) const {
    return static_cast<uint32_t>(std::max(HalbrookPlayerPrefs::GetInt(ACHIEVEMENT_DATA_PROGRASS + achievementName, 0), 0));
}

// The flag makes the tip open once per unlock; without a UI manager the unlock is still recorded.
void OtherPlatform::MakeAchievement(const std::string& achievementName) {
    if (GetAchievement(achievementName)) return;
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUnlockManualTip(achievementName);
    HalbrookPlayerPrefs::SetBool(ACHIEVEMENT_DATA + achievementName, true);
}

void OtherPlatform::StoreProgress(const std::string& achievementName, uint32_t value) {
    // The store holds signed numbers; a count past their range stays at the top.
    const uint32_t top = static_cast<uint32_t>(std::numeric_limits<int>::max());
    HalbrookPlayerPrefs::SetInt(ACHIEVEMENT_DATA_PROGRASS + achievementName, static_cast<int>(std::min(value, top)));
    const AchievementDefine* row = FindRow(achievementName);
    // With a goal of 10 and 7 stored, adding 3 unlocks. A goal of 0 or below unlocks on any store,
    // and a name without a row only has its count saved.
    if (row && value >= static_cast<uint32_t>(std::max(row->Progress, 0))) MakeAchievement(achievementName);
}

void OtherPlatform::MakeAchievementProgressAdd(const std::string& achievementName, uint32_t increaseValue) {
    // Added in 64 bits so that a large increase is capped instead of wrapping round to a small
    // count.
    const uint64_t sum = uint64_t(GetAchievementProgress(achievementName)) + increaseValue;
    StoreProgress(achievementName, static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max())));
}

void OtherPlatform::MakeAchievementProgressTo(const std::string& achievementName, uint32_t targetValue) {
    // Never lowers the count: a target of 3 with 5 stored writes 5 again.
    StoreProgress(achievementName, std::max(targetValue, GetAchievementProgress(achievementName)));
}

void OtherPlatform::ResetAllAchievement() {
    auto* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return;
    for (const AchievementDefine& row : data->config->Achievement) {
        const std::string name = EnumToString(row.AchievementType);
        HalbrookPlayerPrefs::SetBool(ACHIEVEMENT_DATA + name, false);
        // Rows with a goal of 0 keep their stored count; only their flag is cleared.
        if (row.Progress != 0) HalbrookPlayerPrefs::SetInt(ACHIEVEMENT_DATA_PROGRASS + name, 0);
    }
}

}  // namespace game
