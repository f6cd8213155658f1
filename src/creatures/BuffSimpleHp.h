#pragma once
// The heart mode of a run modifier: the holder's maximum health becomes a
// number of hearts, and from then on every change of its maximum health,
// health or shield moves by one step, whatever its size (a heal of more than
// 8 by two). The player's health display shows hearts, and a robot it rides
// has one heart (two with the robot health talent). Text form
// "BuffSimpleHp(3)" is read; nothing is written back.

#include "creatures/Buff.h"

namespace game {

class BuffSimpleHp : public Buff {
public:
    // The talent kind, by its registered name, that gives a robot a second heart.
    static constexpr const char* kRobotTalent = "TalentRobotAddHp";

    explicit BuffSimpleHp(int hearts);
    int maxHp = 0;

    bool OnCast(CreatureObject& creature) override;
    float OnHpMaxChange(float current, float proposed) override;
    float OnHpChange(float current, float proposed) override;
    float OnShieldChange(float current, float proposed) override;
    void OnLoadRobot(RobotObject& robot) override;

    // The hearts of the holder's robot: 2 with the talent, else 1.
    int RobotHearts() const;

private:
    void SetRobotHearts();
};

}  // namespace game
