#pragma once
// The conditions any creature's tree may use. Each answers Success or
// Failure at once; a condition about the target fails while there is none.

#include <functional>

#include "creatures/SummonMinion.h"
#include "enemies/tasks/CreatureAction.h"
#include "engine/bt/SharedVariable.h"

namespace game {

class HumanoidObject;
class IPetAttackable;

// Success when the creature has a target.
class HasFoundTarget : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

// Writes the nearest creature in sight (its centre) into `target`, emptying
// it when none is seen.
class IsTargetNear : public CreatureConditional {
public:
    engine::bt::SharedTransform target;
    const float viewAngle = 150.0f;
    void DeclareParameters(engine::bt::TaskParameters& p) override { p.Add("target", target); }
    TaskStatus OnUpdate() override;
};

// Like IsTargetNear, but answers only a target other than the current one
// and leaves `target` alone otherwise.
class HasNewTarget : public IsTargetNear {
public:
    TaskStatus OnUpdate() override;
};

// The pets' search for something to attack; a subclass may set `filter`.
class IsEnemyNear : public CreatureConditional {
public:
    engine::bt::SharedTransform target;
    std::function<bool(IPetAttackable&)> filter;
    const float viewAngle = 150.0f;
    void DeclareParameters(engine::bt::TaskParameters& p) override { p.Add("target", target); }
    TaskStatus OnUpdate() override;
};

// The nearest hurt creature on `allianceLayer` within surround range.
class IsAllianceHurt : public CreatureConditional {
public:
    int allianceLayer = 0;
    engine::bt::SharedGameObject result;
    void DeclareParameters(engine::bt::TaskParameters& p) override {
        p.Add("allianceLayer", allianceLayer);
        p.Add("result", result);
    }
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

// The creature stands within its surround range of the target creature.
class IsBesiege : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

// Succeeds at most once per cdDuration; its stamp is the node's own.
class IsCDOver : public CreatureConditional {
public:
    bool isCoolDownOnAwake = false;
    engine::bt::SharedFloat lastTime;
    float cdDuration = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override {
        p.Add("isCoolDownOnAwake", isCoolDownOnAwake);
        p.Add("lastTime", lastTime);
        p.Add("cdDuration", cdDuration);
    }
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    bool isOver_ = false;
};

class IsCanAttack : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

// Fires once for each further share `ratio` of maximum hit points lost;
// the count is never reset, so healing does not re-arm it.
class IsHpRatio : public CreatureConditional {
public:
    float ratio = 0.25f;
    void DeclareParameters(engine::bt::TaskParameters& p) override { p.Add("ratio", ratio); }
    TaskStatus OnUpdate() override;

private:
    float lastHp_ = 0;
};

// The direction to the target, counter-clockwise from the right in [0, 360),
// lies within [minAngle, maxAngle].
class IsInAngle : public CreatureConditional {
public:
    float minAngle = 0, maxAngle = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override {
        p.Add("minAngle", minAngle);
        p.Add("maxAngle", maxAngle);
    }
    TaskStatus OnUpdate() override;
};

// The target is within `range` (less a random share, drawn at each start).
class IsInRange : public CreatureConditional {
public:
    engine::bt::SharedFloat range;
    bool isRandomRange = false;
    float randomMin = 0, randomMax = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override {
        p.Add("range", range);
        p.Add("isRandomRange", isRandomRange);
        p.Add("randomMin", randomMin);
        p.Add("randomMax", randomMax);
    }
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float limit_ = 0;
};

// The target is level with the owner (within half a unit vertically).
class IsSameHorizon : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

// Success when the view to the target is blocked (or the target is too far).
class IsSightlineObstruction : public CreatureConditional {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    bool isObstruction() const { return isObstruction_; }

private:
    uint32_t blockLayer_ = 0;
    bool isObstruction_ = false;
};

// The target is an active, living creature that can be hurt, or a player
// (immune only for the moment); otherwise the creature drops it.
class IsTargetAlive : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

// The owner's current weapon needs reloading.
class IsWeaponNeedReload : public CreatureConditional {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    HumanoidObject* host_ = nullptr;
    bool needReload_ = false;
};

// Success while the summoner has as many living minions as it may. The
// summoner is the owner's own, found at start when none was set.
class IsSummonMAX : public CreatureConditional {
public:
    ISummonControl* host = nullptr;
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

// Success while the creature is a boss in its weak status (Failure for any
// other creature).
class IsBossWeak : public CreatureConditional {
public:
    TaskStatus OnUpdate() override;
};

}  // namespace game
