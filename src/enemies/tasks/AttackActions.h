#pragma once
// Generic actions that attack: through the creature's control operations
// (as a player's input would), and the dash shared by the dash tasks.

#include <functional>
#include <string>

#include "enemies/tasks/CreatureAction.h"
#include "engine/core/Math.h"

namespace engine {
struct Collision2D;
}

namespace game {

// Aims at the target and attacks once; a humanoid whose weapon fires on
// release holds the trigger until the weapon is fully charged.
class Attack : public CreatureAction {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    bool attacked_ = false;
    float timer_ = 0;
};

// Holds the attack for `duration` seconds.
class ContinuedAttack : public CreatureAction {
public:
    float duration = 2;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    float timer_ = 0;
};

// Aims at the target (plus `offset`) and holds the main skill for
// `duration`; without a target the skill does not start, but it is still
// ended.
class MainSkill : public CreatureAction {
public:
    float duration = 1;
    engine::Vector3 offset{0, 0.5f, 0};
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    float timer_ = 0;
};

// The dash that the dash tasks share: a ready animation, then a dash of
// `distance` in `duration` seconds toward the target, stopped at walls and
// ended by any collision of the body. It has no start of its own: each
// subclass calls Rush from its start hook.
class MonsterDash : public CreatureAction {
public:
    float duration = 1.5f;
    float distance = 10;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    // While the node runs: a collision ends the dash at once.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    // From a subclass's start hook. rushStartCallback runs as the dash
    // begins, rushEndCallBack when it ends (either may be empty).
    void Rush(const std::string& readyAnimation, const std::string& dashAnimation,
              std::function<void()> rushStartCallback, std::function<void()> rushEndCallBack, bool isWarningFx);

private:
    void StartDash(engine::Vector2 direction, const std::string& dashAnimation, std::function<void()> rushStartCallback,
                   std::function<void()> rushEndCallBack);
    int run_ = 0;  // counts starts, so a late ready animation of an old run does nothing
};

}  // namespace game
