#pragma once
// The melon tower's behaviour-tree actions, run on the host. Each finds the
// boss on the tree's owner when it starts and reports Success once its
// work has called back.

#include <cstdint>

#include "engine/bt/SharedVariable.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "enemies/tasks/CreatureAction.h"

namespace game {

class BossTowserObject;

// The base of the five: the boss, and callbacks that count only for the
// run of the action that made them.
class TowserAction : public CreatureAction {
public:
    void OnStart() override;

protected:
    // `f` wrapped so that it runs only while this very run of the action is
    // still going (the tree alive, the node running, not yet finished).
    template <class F>
    auto WhileThisRun(F f);

    engine::Ref<BossTowserObject> towser;
    uint32_t run_ = 0;
};

// Three sneezes (`times`), each a fan of bullets at where the target stood
// when that sneeze began. The base end stops the sneezes with the node.
class TowserFire : public TowserAction {
public:
    int times = 3;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
};

// A leap onto the target: the landing hurts around and calls minions.
class TowserJump : public TowserAction {
public:
    engine::bt::SharedFloat skillCD;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    void OnEnd() override;

private:
    engine::Vector3 landing_;
};

// A straight rush of 40 units over 1 s: props break on the way, anything
// else stops it against itself.
class TowserRush : public TowserAction {
public:
    static constexpr float kDistance = 40;
    static constexpr float kDuration = 1;

    engine::bt::SharedFloat skillCD;
    engine::Vector2 direction;
    engine::Tween rush;
    void DeclareParameters(engine::bt::TaskParameters& p) override;
    void OnStart() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnEnd() override;

private:
    void StartRush();
    bool rushing_ = false;
};

// The boss stunned for a moment with its shield gone; it stands up healthy.
class TowserWeak : public TowserAction {
public:
    void OnStart() override;
    void OnEnd() override;
};

// Regrows the shield once the weak cool-down is over: Failure until then,
// Success after the reborn animation.
class TowserExitWeak : public TowserAction {
public:
    bool isHealing = false;
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace game
