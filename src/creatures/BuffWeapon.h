#pragma once
// Buffs of a humanoid that change every weapon it holds, now and later: the
// weapon-buff cards of the card slots, the permanent weapon bonuses and the
// timed tracking shots. They reach weapons only through WeaponCardHooks,
// which the player folder (which knows weapons and holders) fills in; with
// no hooks, or no holder (a guest's card copy), they change no weapon.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/Buff.h"
#include "frame/data/ConfigDefines.h"

namespace game {

class Weapon;

struct WeaponCardHooks {
    enum class Stat { AttackRate, CritRate, DamageMultiple, ReloadRate, StarRate, Range };

    // The holder's weapons in list order; none for a creature that holds none.
    std::function<std::vector<Weapon*>(CreatureObject&)> heldWeapons;
    // A player holder announces that its current weapon changed.
    std::function<void(CreatureObject&)> announce;
    std::function<bool(CreatureObject&)> isPlayer;
    std::function<void(Weapon&, Stat, float delta)> changeStat;
    std::function<bool(Weapon&)> isMelee;
    // The Range of the weapon's table row.
    std::function<float(Weapon&)> tableRange;
    // Puts a weapon buff (built by BuffCreater) on the weapon at a level, with
    // the card mark or without, on behalf of `by` (the buff that keeps a
    // record of it); the buff as the weapon keeps it, or nothing.
    std::function<IBuff*(Weapon&, std::unique_ptr<IBuff>, int level, bool card, const void* by)> addBuff;
    // Takes a buff off the weapon if the weapon still holds it (put on by
    // `by`; any when `by` is null, for a buff just found on the weapon). A
    // record may name a buff the weapon has dropped since: it is never read.
    std::function<void(Weapon&, IBuff*, const void* by)> removeBuff;
    // The weapon's last weapon buff of a registered class, or nothing.
    std::function<IBuff*(Weapon&, std::string_view className)> lastBuffOf;
    std::function<void(IBuff&, int level)> setLevel;
    // A weapon buff's description for the weapon-buff row of that Key.
    std::function<std::string(const IBuff&, const std::string& rowKey)> info;

    static WeaponCardHooks& Get();
};

class ResidentBuffWeapon : public ResidentBuff {
public:
    // Changes one weapon / takes the change back.
    virtual void AddWeapon(Weapon& weapon) = 0;
    virtual void RemoveWeapon(Weapon& weapon) = 0;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    void OnAddWeapon(Weapon& weapon) override;
    void OnDropWeapon(Weapon& weapon) override;

    void AddAllWeapon();
    void RemoveAllWeapon();

protected:
    void Announce();
};

// The timed counterpart: its change lasts `duration` seconds.
class BuffSetupWeapon : public Buff {
public:
    explicit BuffSetupWeapon(float seconds) { duration = seconds; }
    virtual void AddWeapon(Weapon& weapon) = 0;
    virtual void RemoveWeapon(Weapon& weapon) = 0;

    bool OnCast(CreatureObject& creature) override;
    void OnRemoveInside() override;
    void OnAddWeapon(Weapon& weapon) override;
    void OnDropWeapon(Weapon& weapon) override;

private:
    void ForEachHeld(void (BuffSetupWeapon::*step)(Weapon&));
    void Announce();
};

// The weapon-buff card: one weapon buff of its table row's class, at the
// card's level, on every held weapon. Text form "BuffAddWeaponBuff(key,2,0)".
class BuffAddWeaponBuff : public ResidentBuffWeapon, public IWeaponBuffCard {
public:
    // The highest card level; merges never go past it.
    static constexpr int kMaxLevel = 3;
    // Slots a card may name: the store's 32 (the player's row is shorter); -1 is none.
    static constexpr int kMaxIndex = 31;

    BuffAddWeaponBuff(const WeaponBuffDefine& define, int level, int index);
    // The text reader's constructor: the card of the first table row with
    // that Key. Nothing, logged, for a key with no row, a level outside 1-3
    // or an index outside the slots (the text may come from a save or a peer).
    static std::unique_ptr<BuffAddWeaponBuff> Checked(const std::string& key, int level, int index);
    // Checked, as the buff reader builds it (the card is an IBuff twice over).
    static std::unique_ptr<Buff> Make(std::string key, int level, int index) { return Checked(key, level, index); }
    // The first row of the loaded weapon-buff table with that Key.
    static const WeaponBuffDefine* FindDefine(std::string_view key);

    // IWeaponBuffCard
    const std::string& BuffKey() const override { return buffKey_; }
    int Level() const override { return level_; }
    int Index() const override { return index_; }
    void SetIndex(int index) override { index_ = index; }
    Json Serialize() const override { return Buff::Serialize(); }

    const std::string& ClassName() const { return define_.ClassName; }
    const WeaponBuffDefine& Define() const { return define_; }
    // The card's picture resource for a class or a class text with its
    // arguments ("WeaponBuffDOTBurn(3)" looks for WeaponBuffDOTBurn); nothing,
    // logged ("缺少贴图：" + class), when there is none.
    static std::optional<std::string> GetSprite(const std::string& classText);
    std::optional<std::string> GetSprite() const { return GetSprite(ClassName()); }
    // The description of the card's weapon buff at the card's level.
    std::string GetInfo() const;
    // Takes the card's weapon buffs off, changes the level, puts them back.
    void Upgrade(int value);
    // The weapon buff the card put on a weapon, or nothing.
    IBuff* BuffOn(const Weapon& weapon) const;

    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;
    std::vector<BuffValue> GetSerializeVarArray() const override;

private:
    std::string buffKey_;
    int level_ = 1;
    int index_ = -1;
    std::map<const Weapon*, IBuff*> data_;
    WeaponBuffDefine define_;
    std::unique_ptr<IBuff> sampleBuff_;
};

// A weapon buff of a named class at a level on every held weapon, without the card mark.
class ResidentBuffWeaponBuff : public ResidentBuffWeapon {
public:
    ResidentBuffWeaponBuff(std::string className, int level);
    std::string BuffKey;
    int Level = 1;

    void AddWeapon(Weapon& weapon) override;
    void RemoveWeapon(Weapon& weapon) override;
    std::vector<BuffValue> GetSerializeVarArray() const override { return {BuffKey, Level}; }

private:
    std::map<const Weapon*, IBuff*> data_;
};

}  // namespace game
