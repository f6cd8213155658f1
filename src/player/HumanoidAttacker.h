#pragma once
// The attack driver of an armed creature: when in the press, hold and
// release of the attack input the current weapon strikes, how a charge is
// counted, which skeleton animations play on the weapon track (1) and which
// animation events release the blow, the recoil push, the reload
// animation's speed, and the keyed reasons that stop a second attack or a
// reload while one runs. A plain object; every call runs on the host.

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "frame/MultiBool.h"
#include "frame/ports/CombatRecords.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class HumanoidObject;
class Weapon;

class HumanoidAttacker {
public:
    explicit HumanoidAttacker(bool displayAccumulator);

    engine::Signal<> OnReset;        // the held weapon was reset (put away, dropped, switched)
    engine::Signal<> OnAttack;       // after each attack handed to the weapon
    engine::Signal<> OnReloadStart;  // a reload with a reload time above 0 started
    engine::Signal<> OnReloadEnd;    // a reload ended, finished or broken off

    int id = 0;
    bool displayAccumulator = false;
    bool reloading = false;
    bool attacking = false;
    MultiBool doingAction;

    static bool CanAttack(Weapon* weapon);
    static bool NeedReload(Weapon* weapon);
    void Take(HumanoidObject& creature, Weapon& weapon);
    void AttackStart(Weapon* weapon);
    void Attack(HumanoidObject& creature, Weapon* weapon);
    void AttackEnd(HumanoidObject& creature, Weapon* weapon);
    void WeaponAttack(HumanoidObject& creature, Weapon& weapon, int accumulatedLevel,
                      std::optional<engine::Vector3> attackDir);
    bool Reload(HumanoidObject& creature, Weapon* weapon);
    void ReloadEnd(HumanoidObject& creature, Weapon& weapon);
    void ResetAttack(HumanoidObject& creature, Weapon& weapon);
    void SetDoingAction(const std::string& key) { doingAction.SetTrue(key); }
    void SetNotDoingAction(const std::string& key) { doingAction.SetFalse(key); }

    std::string Key(const char* word) const { return word + std::to_string(id); }

private:
    void PlayIdle(HumanoidObject& creature, Weapon& weapon);
    void QueueIdle(HumanoidObject& creature, Weapon& weapon);
    // A weapon whose attack waits for an animation event, on a skeleton
    // that lacks the animation: it strikes without holding a reason.
    void WarnNoAttackAnimation(HumanoidObject& creature, Weapon& weapon, const std::string& animation);
    std::set<std::pair<const Weapon*, std::string>> warned_;
};

}  // namespace game
