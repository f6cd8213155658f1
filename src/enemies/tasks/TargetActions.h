#pragma once
// Generic actions about the target: forgetting it, taking one from the
// tree, finding the nearest player, and waking allies.

#include <string>

#include "enemies/tasks/CreatureAction.h"
#include "engine/bt/SharedVariable.h"

namespace game {

// Forgets the target after a random time between the two bounds.
class AggroDown : public CreatureAction {
public:
    float minDuration = 3;
    float maxDuration = 5;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
    float duration_ = 0;
};

// Forgets the target at once.
class LostTarget : public CreatureAction {
public:
    TaskStatus OnUpdate() override;
};

// Makes the tree's `target` the creature's target.
class ChangeTarget : public CreatureAction {
public:
    engine::bt::SharedTransform target;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

// Writes the centre of the nearest living creature within `range` on the
// creature's target layers into `target`; the creature's own target stays.
class FindPlayer : public CreatureAction {
public:
    engine::bt::SharedTransform target;
    float range = 30;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

// Alerts every creature on `allianceLayer` within alert distance, then
// plays `animation` for its length.
class CallHelp : public CreatureAction {
public:
    int allianceLayer = 0;  // a layer mask
    std::string animation;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
    float duration_ = 0;
};

// Takes the tree's `target`, plays "alarm", then alerts the allies on its
// own layer within 3 units that have no target yet.
class Alarm : public CreatureAction {
public:
    engine::bt::SharedTransform target;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

    static constexpr float kAlarmRadius = 3;

private:
    float timer_ = 0;
    float duration_ = 0;
};

}  // namespace game
