#pragma once
// Generic actions that stand a creature still or play its animations, each
// lasting its own duration or the length of the animation it played.

#include <string>

#include "enemies/tasks/CreatureAction.h"
#include "engine/bt/SharedVariable.h"

namespace game {

// Idle for `duration` seconds.
class Stand : public CreatureAction {
public:
    float duration = 2;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
};

// Sleeps for `duration`; `isSleeping` holds a value of the node's own, true
// while it runs and false after.
class Sleep : public CreatureAction {
public:
    float duration = 5;
    engine::bt::SharedBool isSleeping;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    float timer_ = 0;
};

// Idles, then plays an animation; a looping one lasts `duration`, another
// its own length (which then replaces `duration`).
class Slack : public CreatureAction {
public:
    std::string animationName;
    bool isLoop = true;
    float duration = 2;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
};

// Plays an animation once through the creature and lasts its length.
class DoAction : public CreatureAction {
public:
    std::string animationName;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

protected:
    // FreeAction stands the creature idle before the animation.
    bool idleFirst = false;
    float timer = 0;
    float duration = 0;
};

// DoAction from idle, with the creature's "free_action" by default.
class FreeAction : public DoAction {
public:
    FreeAction() {
        animationName = "free_action";
        idleFirst = true;
    }
};

// DoAction that stamps the game time into `skillCD` when it ends.
class BossDoAction : public DoAction {
public:
    engine::bt::SharedFloat skillCD;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnEnd() override;
};

// Sets an animation on track 0 of the skeleton directly, for its length.
class SpineAnimation : public CreatureAction {
public:
    std::string animationName;
    bool endWithIdle = true;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    float timer_ = 0;
    float duration_ = 0;
};

// Faces the target and plays an animation on a chosen track, for its length.
class CreatureAnimationAction : public CreatureAction {
public:
    int trackID = 0;
    std::string aniName;
    bool isLoop = false;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float timer_ = 0;
    float duration_ = 0;
};

// After `delay`, "attack" with "idle" queued behind it; ends with "attack".
// Its end stops only its own routine: the creature is not sent to idle.
class ThornAttack : public CreatureAction {
public:
    float delay = 0.1f;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    void OnEnd() override;
};

}  // namespace game
