#pragma once
// The base of every lasting change to a creature: slows, stuns, poison,
// permanent bonuses, character forms, weapon-buff cards. A buff is held in
// its creature's buff list (CreatureObject owns it) and the creature calls
// the hooks below at fixed points of its life, on the host only. A buff
// undoes on removal exactly what it did when cast.
//
// A kind is built from its text form ("BuffHpUp(2)") only if its own file
// registers its constructors with BuffCreater, and it names its constructor
// arguments again in GetSerializeVarArray, in constructor order.
//
// Hooks may remove their own buff or others while the creature walks its
// list: the creature walks a shared copy, so a removed buff lives until the
// walk ends, and `target` reads as absent once the buff is removed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatures/BuffText.h"
#include "engine/core/Object.h"
#include "frame/data/Json.h"
#include "frame/ports/CombatRecords.h"
#include "frame/ports/IWeaponBuffCard.h"

namespace game {

class CreatureObject;
class Weapon;
class RobotObject;

class Buff : public IBuff {
public:
    Buff() = default;
    ~Buff() override = default;
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;

    // Identity for the merge rule: a held buff of the same class and ID
    // absorbs a new one. 0 unless a kind sets it.
    int32_t ID = 0;
    // A second buff of the same class always merges into the held one.
    bool isUnique = false;
    // Order in the creature's list, highest first.
    int32_t Priority = 0;
    // The holder: set by a successful cast, absent after removal (and once
    // the creature's object is gone).
    engine::Ref<CreatureObject> target;
    // Seconds; 0 (or less) is endless.
    float duration = 0;
    // Seconds counted since the cast or the last merge.
    float durationTimer = 0;
    // The effect the holder shows while the buff is held; empty for none.
    std::string fxName;

    // The part of the lifetime still left: 0 for an endless buff.
    float DurationRatio() const;

    // --- hooks, in slot order ------------------------------------------------
    // A buff of the same kind was offered to the holder and absorbed here;
    // the base restarts the timer and takes nothing of it.
    virtual void Merge(Buff& sameBuff);
    // Once per frame on the host with the scaled frame time (so it stands
    // still while the game is paused); the base counts the lifetime and has
    // the holder remove the buff when it is up.
    virtual void Update(float time);
    // Whether the buff may be cast on that creature.
    virtual bool IsBuffValid(CreatureObject& creature);
    // Offered to a creature that holds nothing to merge it into: false drops
    // the buff unheld. The base checks IsBuffValid, sets target and shows the effect.
    virtual bool OnCast(CreatureObject& creature);
    // Undo what the cast did; the buff is already out of the list, target still set.
    virtual void OnRemoveInside();
    // The holder built an attack; the record is a copy.
    virtual void OnAttack(AttackInfo info);
    // A hit the holder accepted: returns the damage, which the buffs after
    // this one see. Every other field of the copy is the original's.
    virtual float OnDamage(DamageInfo dmgInfo);
    // A hit is about to reach shield and hit points; the record is a copy.
    virtual void OnHurt(DamageInfo dmgInfo);
    // The stored value and the proposed one (as the buffs before this one
    // rewrote it); returns the value to propose next.
    virtual float OnHpMaxChange(float current, float proposed);
    virtual float OnHpChange(float current, float proposed);
    virtual float OnShieldChange(float current, float proposed);
    // Humanoid holders: before a weapon joins the hands; while the dropped
    // weapon is still the current one; boarding and leaving a robot.
    virtual void OnAddWeapon(Weapon& weapon);
    virtual void OnDropWeapon(Weapon& weapon);
    virtual void OnLoadRobot(RobotObject& robot);
    virtual void OnUnloadRobot();
    // The holder is dying (not alive, 1 hit point): set its isAlive back to
    // revive it, and the buffs after this one are not asked.
    virtual void BeforeKilled();
    // After the death effects, and when the holder removed itself.
    virtual void AfterKilled();
    virtual void ShowFX();
    virtual void HideFX();
    // The constructor arguments, in constructor order, for the text form.
    virtual std::vector<BuffValue> GetSerializeVarArray() const;

    // Run by the holder once the buff is out of its list.
    void OnRemove();

    // The text form as a JSON string ("BuffHpUp(2)").
    Json Serialize() const override;
    // A buff rebuilt from the text of a JSON string; nothing (logged by the
    // reader) when it names no registered buff.
    static std::unique_ptr<Buff> Deserialize(const Json& json);
};

// The permanent branch: never counts its time, and the only buffs kept in a
// saved player. Each instance takes a fresh ID from its world's counter, so
// two of one class stack instead of merging unless the kind is unique.
class ResidentBuff : public Buff {
public:
    ResidentBuff();
    void Update(float time) override;
};

// A fresh ID from the world's counter (a process-wide one outside a world):
// resident buffs take theirs here, and kinds whose IDs must keep two buffs
// apart do too. IDs are never saved.
int32_t NextResidentBuffId();

// The creature buffs cast in a world (held, not merged or refused), by the
// name each kind is registered under: the automatic player reports them.
// Kinds without a registered name are not counted.
struct BuffCastCounts {
    std::map<std::string, int, std::less<>> byKind;
    int total = 0;

    // The current world's counts; nothing outside a world.
    static BuffCastCounts* Current();
    void Count(const Buff& buff);
};

// Whether two buffs are of one class (their dynamic types), for the merge rule.
bool SameBuffClass(const Buff& a, const Buff& b);

}  // namespace game
