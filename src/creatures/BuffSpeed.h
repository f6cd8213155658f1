#pragma once
// Buffs that change how fast a creature goes: a freeze that builds up from
// cold slows into a block of ice, a plain slow, a stop that pins it in place,
// a speed change for the creature's whole life and a slow after each hurt.
// Each stores the change ChangeMoveSpeed actually made (it never takes a
// player below 30 % or another creature below 0 %) and gives back exactly that.

#include "creatures/Buff.h"

namespace game {

// Whether the creature holds the slow immunity (the kind registered as
// "BuffImmuneSlow"): it refuses freezes and slows and is not slowed by hurts.
bool IsSlowImmune(const CreatureObject& creature);

// Slows by a percent (negative slows) for a while; a second one while not
// frozen adds its change and keeps the longer duration, and when the holder
// stands at speed 0 after such a merge it is frozen solid until the end.
class BuffFreeze : public Buff {
public:
    BuffFreeze(float percent, float time);

    float changePercent;
    bool isFrozon = false;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;

    std::string StunKey() const;
};

// −40 % for a while; a merge restarts it and keeps the longer duration.
class BuffSlowDown : public Buff {
public:
    explicit BuffSlowDown(float time);

    float changePercent = -40;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Merge(Buff& sameBuff) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;
};

// The creature cannot move (key "BuffStop") for a while.
class BuffStop : public Buff {
public:
    explicit BuffStop(float time);

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    void BeforeKilled() override;
};

// A permanent change of speed (run modifiers give it to monsters); stacks.
class BuffChangeSpeed : public ResidentBuff {
public:
    BuffChangeSpeed(float percent, float time);

    float changePercent;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

// Each hurt slows the holder by 30 % unless it is slowed already; the speed
// comes back 5 s after the hurt that slowed it.
class SlowDebuffWhenHurt : public Buff {
public:
    SlowDebuffWhenHurt();

    float speedChange = 0;
    float lastHurtTime = 0;
    float slowPercent = -30;
    bool isDebuff = false;

    void OnHurt(DamageInfo dmgInfo) override;
    void Update(float time) override;
    void OnRemoveInside() override;

private:
    void StartSlow();
    void EndSlow();
};

}  // namespace game
