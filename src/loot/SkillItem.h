#pragma once
// The active item a character carries and fires with its skill button: a
// cooldown with stacked charges, the spending of one charge per use and a
// sound on every peer. What a use does is the kind's own Active.

#include <memory>

#include "player/PlayerPorts.h"
#include "weapons/ItemObject.h"

namespace game {

class Buff;

class SkillItem : public Item, public ISkillItem {
public:
    float activeDuration = 0;
    float cd = 10;
    float timer = 0;
    int countMax = 1;
    // The buff the last use put on the caster, for kinds that keep one.
    std::shared_ptr<Buff> skillBuff;

    float Cd() const override { return cd; }
    int CountMax() const override { return countMax; }
    void SetCountMax(int value) override { countMax = value; }
    float Timer() const override { return timer; }
    void SetTimer(float value) override { timer = value; }
    void SetOwnerID(int id) override { ownerID = id; }
    bool CanUse() const override { return cd <= timer; }
    // Host: spends one charge and plays the item's sound on every peer; kinds
    // run this first, then their effect.
    void Active(HumanoidObject& caster, const SkillData& data) override;
    void UpdateCD(float factor, bool isRatio) override;
    float DurationRatio() const override;

    // Every charge ready at creation.
    void Awake() override;
    // Guest: a copy that arrives after its carrier goes to it.
    void OnStartClient() override;

    void RpcActiveBody();
};

}  // namespace game
