#pragma once
// Generic actions that move a creature: wandering, seeking, chasing,
// surrounding and evading its target, running to a bullet or to a hurt
// ally. Path requests go through the creature's SeekTo on every update; the
// creature itself re-plans at most twice a second.

#include "enemies/tasks/CreatureAction.h"
#include "engine/bt/SharedVariable.h"
#include "engine/core/Math.h"
#include "frame/ports/CombatRecords.h"

namespace game {

// Walks `wanderTime` random legs around the point where it started, each
// leg cut off after 5 s; succeeds when the last leg ends.
class Wander : public CreatureAction {
public:
    float wanderDistance = 2;
    int wanderTime = 3;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

    static constexpr float kLegTimeLimit = 5;

private:
    engine::Vector3 origin_;
    int legsLeft_ = 0;
    bool legDone_ = true;
    float legTimer_ = 0;
};

// Random legs with a stand after each, then back to the starting point.
class WanderBack : public CreatureAction {
public:
    float wanderDistance = 2;
    float standDuration = 2.5f;
    int wanderTime = 3;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    void RequestLeg();
    engine::Vector3 origin_;
    int counter_ = 0;
    float idleTimer_ = 0;
    bool idled_ = false;
    bool legDone_ = false;
};

// Follows the target, optionally for a limited time.
class Seek : public CreatureAction {
public:
    bool isLimitDuration = false;
    float duration = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

protected:
    float timer = 0;
};

// Seek at a changed move speed, given back when the node ends.
class Rush : public Seek {
public:
    float speedChange = 100;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    void OnEnd() override;

private:
    float appliedChange_ = 0;
};

// Walks to the target's side that faces the chaser, `besiegeRange` away.
class Chase : public CreatureAction {
public:
    TaskStatus OnUpdate() override;
};

// Surrounds the target at a random angle, keeping the offset as it moves.
class Besiege : public CreatureAction {
public:
    bool isLimitedDuration = false;
    float duration = 3;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

    // The drawn angle, whole degrees in [-70, 69].
    int angle() const { return angle_; }
    engine::Vector3 offset() const { return offset_; }

private:
    float timer_ = 0;
    int angle_ = 0;
    engine::Vector3 offset_;
};

// One path away from the target, turned by up to 90 degrees either way.
class Evade : public CreatureAction {
public:
    float evadeDistance = 2;
    float duration = 0;  // 0: no limit
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
};

// Runs to the nearest ranged damage object not of `faction`, searched anew
// on every update.
class SeekBullet : public CreatureAction {
public:
    int faction = int(Faction::Neutral);  // a Faction value; Neutral excludes nothing
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    TaskStatus OnUpdate() override;
};

// Dashes to where the nearest bullet will be when the creature gets there.
class DashBullet : public CreatureAction {
public:
    int faction = int(Faction::Neutral);  // a Faction value; Neutral excludes nothing
    float speed = 8;
    float duration = 1;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
};

// Walks to a hurt ally and heals it; the heal, once begun, runs to its end
// even when the node has ended.
class SeekToHeal : public CreatureAction {
public:
    engine::bt::SharedGameObject target;
    engine::bt::SharedFloat skillCD;  // bound by tree data, never read here
    float healDistance = 0;
    float healValue = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    void StartHealing();
    bool healing_ = false;
};

}  // namespace game
