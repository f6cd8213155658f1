#pragma once
// The achievements kept on this machine: one flag per achievement made and
// one counter per achievement with progress, both in the key-value store
// (in memory; they reach the disk with the store's next save). An
// achievement's target is the Progress of its row in the achievement table.

#include <cstdint>
#include <string>

namespace game {

struct AchievementDefine;

class OtherPlatform {
public:
    // Key prefixes: "ACHIEVEMENT_DATA" + name holds the flag,
    // "ACHIEVEMENT_DATA_PROGRASS" + name the progress (the spelling is the
    // stored key's, kept so that saved progress still reads).
    static constexpr const char* ACHIEVEMENT_DATA = "ACHIEVEMENT_DATA";
    static constexpr const char* ACHIEVEMENT_DATA_PROGRASS = "ACHIEVEMENT_DATA_PROGRASS";

    bool GetAchievement(const std::string& achievementName) const;
    uint32_t GetAchievementProgress(const std::string& achievementName) const;
    // The first time only: shows the unlock tip, then stores the flag.
    void MakeAchievement(const std::string& achievementName);
    // Stores the sum; makes the achievement once it reaches the row's target.
    // Without a table row the progress is stored and nothing is made.
    void MakeAchievementProgressAdd(const std::string& achievementName, uint32_t increaseValue);
    // Stores the larger of the target and the progress so far, then as above.
    void MakeAchievementProgressTo(const std::string& achievementName, uint32_t targetValue);
    // Every row of the table: flag false, and progress 0 where the row has a target.
    void ResetAllAchievement();

    // The first row of the achievement table named so; nothing when there is
    // none or the tables are not read.
    static const AchievementDefine* FindRow(const std::string& achievementName);

private:
    void StoreProgress(const std::string& achievementName, uint32_t value);
};

}  // namespace game
