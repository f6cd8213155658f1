#pragma once
// The buffs that carry the abilities of particular characters: the panda's
// damage bonus, bamboo form and rage, the glasses' second life, the hunter's
// copied pets and the dual-gun character's second gun with its trail of
// fire. Each acts only on its own character (CharacterPorts.h); offered to
// another creature it is refused, or held without doing anything.

#include <memory>
#include <vector>

#include "creatures/Buff.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}

namespace game {

// The panda's damage: +0.5 on every held weapon and on the creature's own
// multiple at a quarter of its health or less, +1 in bamboo form, refreshed
// at every health notice. Text form "BuffAddDamageWithHpRatio()".
class BuffAddDamageWithHpRatio : public ResidentBuff {
public:
    static constexpr const char* kFX = "FX_AddDamagePandaaS";
    float addDamageRatio = 0;

    bool OnCast(CreatureObject& creature) override;
    void OnAddWeapon(Weapon& weapon) override;
    void OnDropWeapon(Weapon& weapon) override;
    void OnRemoveInside() override;
    // Takes the current bonus away and puts the one for the holder's state on.
    void Refresh();

private:
    void Apply(CreatureObject& holder, float ratio);
    engine::ConnectionId onHpChangedCallback = 0;
};

// The glasses character's second life: the first death it meets leaves the
// character alive with 20 more health, and the glasses fall off. Refused,
// without a word, by every other creature (the common player's spawn buff
// names it too).
class BuffAlphaGlasses : public ResidentBuff {
public:
    static constexpr float kHeal = 20;
    bool OnCast(CreatureObject& creature) override;
    void BeforeKilled() override;
    void OnRemoveInside() override;
};

// The panda's bamboo form, held from the panda's first death until it is
// revived; saved, so a panda loaded in bamboo form is bamboo again.
class BuffBamboo : public ResidentBuff {
public:
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;

private:
    bool turned = false;
};

// The panda's active item: a rage with fists and a faster walk for a while.
class BuffPandaaKongfu : public Buff {
public:
    BuffPandaaKongfu(float addSpeed, float seconds, float attackCoolDown);
    float addSpeed = 0;
    float attackCoolDown = 0;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

// The hunter's active item: a copy of each of the player's pets fights
// beside it for a while. Each use holds its own buff (a fresh ID), so two
// uses make two sets, each put back by its own buff.
class BuffCopyPet : public Buff {
public:
    static constexpr const char* kShowFX = "FX_CopyPetShow";
    static constexpr const char* kHideFX = "FX_CopyPetHide";
    static constexpr float kDelay = 0.2f;

    explicit BuffCopyPet(float seconds);

    // Shared with the routines that make the copies, which may outlive the buff.
    struct State {
        bool isCast = false;
        std::vector<engine::Ref<engine::GameObject>> petList;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
};

// The dual-gun character's active item: the second held weapon fires from
// the off hand for a while, and every `distance` walked leaves a pool of fire
// (none when distance is 0).
class SecondGunBuff : public Buff {
public:
    static constexpr const char* kFlamePool = "FlamePoolPlayer";
    static constexpr float kPoolDamage = 10;

    SecondGunBuff(float seconds, float distance);
    engine::Vector3 lastPos;
    float currentDis = 0;
    float distance = 0;

    bool IsBuffValid(CreatureObject& creature) override;
    bool OnCast(CreatureObject& creature) override;
    void Update(float time) override;
    void OnRemoveInside() override;

private:
    void LeavePool(CreatureObject& holder);
    bool secondGunSet = false;
};

}  // namespace game
