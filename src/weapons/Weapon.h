#pragma once
// The base of every weapon. Until a creature takes it, it lies in the world
// as floor loot or sale goods; held, its holder and the holder's attacker
// drive it. It keeps its stats (several synchronised to the guest), its star
// rate, its weapon buffs, its life on a holder (taken, set up as the current
// weapon, put away, shown or hidden for keyed reasons, dropped) and the
// attack pipeline that takes damage objects from the pool. The base makes no
// damage: its attack step restarts the attack timer and plays the weapon's
// own "Attack" animation. Rules run on the host; the guest follows through
// the synchronised fields and the remote calls.
//
// Synchronised fields, in wire order with their change bits: damage 1,
// critRate 2, attackInterval 4, attackRateMultiple 8, range 16,
// initalStarRate 32, addStarRate 64. A kind that adds some numbers them on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/net/SyncVar.h"
#include "frame/MultiBool.h"
#include "frame/data/GameTypes.h"
#include "frame/data/Json.h"
#include "frame/ports/CombatRecords.h"
#include "weapons/ItemObject.h"
#include "weapons/WeaponBuff.h"

namespace engine {
class Animator;
class LookRenderer;
struct Template;
}  // namespace engine

namespace game {

struct WeaponDefine;

class Weapon : public ItemObject {
public:
    enum class Type : int32_t { ranged = 0, melee = 1 };
    enum class AttackTime : int32_t { begin = 0, end = 1, delay = 2, endDelay = 3 };

    static constexpr int kMaxIncreaseBuffs = 9;

    Weapon();
    ~Weapon() override;

    // Raised at the end of Setup, Reset, ShowInside and HideInside; the
    // holder's attacker subscribes, and Take drops every subscriber.
    engine::Signal<> OnSetup, OnReset, OnShow, OnHide;

    // --- template values --------------------------------------------------
    Type type = Type::ranged;
    HoldMode holdMode = HoldMode::onehand;
    AttackTime attackTime = AttackTime::begin;
    float maxAccumulatedTime = 1;  // seconds to a full charge, before the rate factor
    int maxAccumulatedLevel = 1;
    std::string damageEntity;      // template of the damage object made per attack
    float damageFloatRatio = 0.1f;
    float damageMultiple = 1;
    float critDamageMultiple = 2;
    float reloadTime = 1;
    float reloadRateMultiple = 1;
    float rangeOffset = 0;
    float recoil = 0;
    float force = 0;
    engine::Ref<engine::GameObject> weaponBodyParticle;

    // --- synchronised (through the setters) -------------------------------
    float damage() const { return damage_; }
    void SetDamage(float v) { damage_ = v; }
    float critRate() const { return critRate_; }
    void SetCritRate(float v) { critRate_ = v; }
    float attackInterval() const { return attackInterval_; }
    void SetAttackInterval(float v) { attackInterval_ = v; }
    float attackRateMultiple() const { return attackRateMultiple_; }
    void SetAttackRateMultiple(float v) { attackRateMultiple_ = v; }
    float range() const { return range_; }
    void SetRange(float v) { range_ = v; }
    int initalStarRate() const { return initalStarRate_; }
    int addStarRate() const { return addStarRate_; }

    // --- state --------------------------------------------------------------
    engine::Ref<IWeaponHolder> owner;  // the holder; written and cleared by it
    MultiBool isHide;                  // keyed reasons that hide the weapon
    bool IsSetup = false;
    bool IsTake = false;
    float attackTimer = 0;  // seconds since the last attack
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::LookRenderer> render;
    float initalAlpha = 1;

    // --- derived ------------------------------------------------------------
    virtual float AttackInterval() const { return attackInterval_ / attackRateMultiple_; }
    virtual float ReloadTime() const { return reloadTime / reloadRateMultiple; }
    float MaxAccumulatedTime() const { return maxAccumulatedTime / attackRateMultiple_; }
    // The damage roll: damage x damageMultiple x (1 + r), r within the float ratio.
    float Damage();
    int StarRate() const { return initalStarRate_ + addStarRate_; }
    // Writes go through the star change; a star rate never goes below 0.
    void SetStarRate(int value);
    int InitalStarRate() const { return initalStarRate_; }
    void SetInitalStarRate(int value);
    virtual engine::Vector3 FirePosition() const;
    virtual std::string IdleAnimation() { return idleAnimation_; }
    virtual std::string AttackAnimation() { return attackAnimation_; }
    std::string ReloadAnimation() const { return reloadAnimation_; }

    // --- life on a holder (host; each mirrors itself on the guest) ----------
    virtual void Take();
    virtual void Drop();
    virtual void Setup();
    virtual void Reset();
    void Show(const std::string& key);
    void Hide(const std::string& key);
    // Whether the weapon draws now.
    bool IsShown() const;

    // --- attack (host) --------------------------------------------------------
    virtual void UpdateAimDirection(engine::Vector3) {}
    virtual bool CanAttack() { return false; }
    virtual void AttackStart() {}
    // One attack: weapon buffs before, the kind's attack step, buffs after.
    void Attack(const AttackInfo& info);
    virtual void AttackEnd() {}
    virtual bool CanReload() { return false; }
    virtual bool NeedReload() { return false; }
    // Whether a reload started; the callback is the attacker's reload end.
    virtual bool Reload(std::function<void()>) { return false; }
    virtual void StopReload() {}
    // One damage object: new from the pool (needNew) or the weapon's own,
    // set up, shown to the weapon buffs and placed on the guest.
    virtual engine::GameObject* SpawnDamageEntity(const AttackInfo& info, bool needNew);
    virtual void InitDamage(engine::GameObject& obj, const AttackInfo& info);

    // --- weapon buffs (host) --------------------------------------------------
    void AddBuff(std::unique_ptr<WeaponBuff> buff);
    // Whether the buff was in the list; its OnRemove runs only then.
    bool RemoveBuff(WeaponBuff* buff);
    template <class T>
    void RemoveBuff() {
        for (auto it = buffList.rbegin(); it != buffList.rend(); ++it)
            if (dynamic_cast<T*>(it->get())) {
                RemoveAt(std::next(it).base());
                return;
            }
    }
    void ClearBuff(bool removeDebug);
    std::vector<WeaponBuff*> GetIncreaseWeaponBuffs() const;
    const std::vector<std::unique_ptr<WeaponBuff>>& buffs() const { return buffList; }

    // --- star, table and money ----------------------------------------------
    void UpdateStarDamage(int origin, int target);
    float GetWeaponOriginalDamage() const;
    const WeaponDefine* GetWeaponDefine() const;
    virtual int GetWeaponSellPrice();
    virtual void Sell();

    // --- save record ------------------------------------------------------------
    Json Serialize() const;
    // A new weapon (made, set to the saved star, spawned) from a record; none,
    // logged, when its "KeyName" names no weapon template.
    static Weapon* Deserialize(const Json& json);

    // --- remote call bodies -----------------------------------------------------
    void RpcTake();
    void RpcDrop();
    void RpcSetup(bool isHideNow);
    void RpcReset(bool isTakeNow);
    void RpcShow();
    void RpcHide();
    void RpcAttack();
    void RpcSetDamageEntityStatus(engine::GameObject* obj, bool active, engine::Vector3 pos, engine::Quaternion rot,
                                  engine::Vector3 localScale);
    void RpcSetActiveFalse();

    // --- engine hooks -------------------------------------------------------------
    // Creation, on every peer: animation names, template buffs, dropped state.
    void Awake() override;
    // Before the first frame: a weapon may attack in its first frame held.
    void Start() override;
    // Guest: a copy that arrives after its holder goes to it.
    void OnStartClient() override;
    // Every frame on every peer, held or not.
    void Update() override;

protected:
    // The kind's attack step; the base restarts the timer and plays "Attack".
    virtual void AttackInside(const AttackInfo& info);
    void ShowInside();
    void HideInside();
    // Sends a broadcast from the host's spawned copy; nothing elsewhere.
    template <class... A>
    void Broadcast(std::string_view name, const A&... args) {
        if (IsSpawnedHost()) SendRpc(name, args...);
    }
    bool IsSpawnedHost() const;
    // The damage object's values from this weapon (owner, faction, rolled
    // damage, force, critical values); the object is not yet activated.
    void InitDamageValues(engine::GameObject& obj);
    // The host's copy, or a weapon outside any session: it applies its own changes.
    bool IsHostSide() const;
    // The holder's faction; Neutral without a holder.
    Faction HolderFaction() const;

    std::vector<std::unique_ptr<WeaponBuff>> buffList;

private:
    void RemoveAt(std::vector<std::unique_ptr<WeaponBuff>>::iterator it);
    void ChangeStar(int newInital, int newAdd);

    engine::SyncVar<float> damage_{this, 0.f};
    engine::SyncVar<float> critRate_{this, 0.f};
    engine::SyncVar<float> attackInterval_{this, 0.5f};
    engine::SyncVar<float> attackRateMultiple_{this, 1.f};
    engine::SyncVar<float> range_{this, 10.f};
    engine::SyncVar<int32_t> initalStarRate_{this, 0};
    engine::SyncVar<int32_t> addStarRate_{this, 0};

    std::string idleAnimation_, attackAnimation_, reloadAnimation_;
    bool created_ = false;
    // Buffs removed while a walk over a snapshot runs, kept alive until it ends.
    int walking_ = 0;
    std::vector<std::unique_ptr<WeaponBuff>> removed_;
};

}  // namespace game
