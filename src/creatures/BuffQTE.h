#pragma once
// A caught player: its control is blocked on every peer and each press of
// the struggle action counts down the presses left; at 0 it is free. The
// prompt "IconQTE" shows above it meanwhile. Only a creature with a player
// controller can be caught; any other refuses the buff.
//
// Two forms: caught by blueberries (slowed while they hang on, free when they
// are all dead) and caught by a binding trap (pulled to the trap's binding
// point while the trap stands; the trap goes when the buff does).

#include <vector>

#include "creatures/Buff.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace game {

class ICreatureController;

// A blueberry enemy that snaps onto players (implemented with the enemy).
class IBlueberry {
public:
    virtual ~IBlueberry() = default;
    virtual bool IsBerryAlive() const = 0;
    // Lets go of the player it hangs on.
    virtual void Drop() = 0;
};

// A binding trap (implemented with the trap).
class IBindingTrap {
public:
    virtual ~IBindingTrap() = default;
    // It caught someone.
    virtual void Trap() = 0;
    // Destroys the trap.
    virtual void Dead() = 0;
    // Where a caught creature is pulled to.
    virtual engine::Vector3 BindingPos() const = 0;
    // Active and enabled: while not, its catch lets go.
    virtual bool IsTrapActive() const = 0;
};

class BuffQTE : public Buff {
public:
    // The presses, truncated toward zero; fewer than 1 is never ended by pressing.
    explicit BuffQTE(float presses);
    ~BuffQTE() override;

    int blockTime;
    engine::Ref<ICreatureController> playerController;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;

    // One press of the struggle action.
    void BlockControl();

private:
    void Unsubscribe();
    engine::ConnectionId pressHook_ = 0;
};

class BuffBerrySnap : public BuffQTE {
public:
    BuffBerrySnap(IBlueberry* source, float speedChange, float presses);

    std::vector<engine::Ref<IBlueberry>> snapBerryList;
    float changePercent;

    bool OnCast(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
    void Update(float time) override;
    void OnRemoveInside() override;
};

class BuffBindingTrap : public BuffQTE {
public:
    BuffBindingTrap(IBindingTrap* source, float presses);

    engine::Ref<IBindingTrap> source;

    bool OnCast(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
    void Update(float time) override;
    void OnRemoveInside() override;
};

}  // namespace game
