#pragma once
// The base of every damage source (bullets, swings, explosions, areas, the
// hurting bodies of creatures): the numbers of one attack and the host-side
// hit rules that turn a contact into a damage record.
//
// Hits are decided on the host only, once every connection is ready; a
// contact anywhere else is dropped, never queued. The guest sees the results
// (hurts, deaths, the end event through RpcEndDamage).
//
// Pooled and reused: Init resets the attack numbers and the effects; fields
// Init does not touch (forceVector, CanDamage, category, attribute) keep what
// the last use left.

#include <optional>
#include <vector>

#include "creatures/DamagePorts.h"
#include "damage/Effect.h"
#include "engine/core/Signal.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "frame/ports/CombatInterfaces.h"
#include "frame/ports/INetworkManager.h"

namespace engine {
class Collider2D;
}

namespace game {

class CreatureObject;

class DamageObject : public engine::NetworkBehaviour,
                     public IFaction,
                     public IFactionChangeable,
                     public IDamageObjectInit {
public:
    // --- IFaction: the owner and side of the attack -------------------------
    int ID() const override { return id_; }
    void SetID(int id) { id_ = id; }
    Faction GetFaction() const override { return factionValue.Get(); }
    void SetFaction(Faction f) override { factionValue = f; }

    engine::SyncVar<Faction> factionValue{this, Faction::Neutral};  // change bit 1
    float damage = 0;
    float critRate = 0;
    float critMultiple = 2;
    float force = 0;
    engine::Vector2 forceVector;  // push of the current hit, worked out before each
    std::vector<EffectPtr> effectList;
    DamageCategory category = DamageCategory::Unknown;
    DamageAttribute attribute = DamageAttribute::Normal;
    // Raised with the end position: on the host at once, on the guest through RpcEndDamage.
    engine::Signal<engine::Vector3> OnDamageEnd;
    // After each damageable object that received a hit.
    engine::Signal<> OnDamage;
    // After this object cancelled another damage object.
    engine::Signal<> OnDamageMutex;
    // While false, DetectDamage hits nothing (bombs that only explode, thrown
    // objects between throws).
    bool CanDamage = true;
    // The layers the layer "Damage" touches, read once at creation.
    uint32_t collisionMask = 0;
    engine::Vector3 initalScale{1, 1, 1};

    // Creation hook: moves to the layer "Damage", reads its mask and scale.
    void Awake() override;
    // Disable hook (also on the way back to the pool): the template's scale again.
    void OnDisable() override;

    // Arms the object: owner, side, numbers and effects. No damage keeps the
    // current one. The previous use's effects are dropped.
    virtual void Init(int ownerID, Faction faction, std::optional<float> damage = std::nullopt, float force = 0,
                      float critRate = 0, float critMultiple = 2, const std::vector<EffectPtr>& effects = {});
    void InitDamage(int ownerID, Faction faction, float damage, float force, float critRate,
                    float critMultiple) override {
        Init(ownerID, faction, damage, force, critRate, critMultiple);
    }
    // Casts the effect on this object, then keeps it.
    void AddEffect(EffectPtr effect);
    // Whether a touched collider may be hit: the owner, life, side and
    // cancel rules. May cancel `target`'s damage object on the way.
    virtual bool CanTrigger(engine::Collider2D& target);
    // Hits every damageable object on the collider's object and its parents.
    virtual void DetectDamage(engine::Collider2D& target);
    // Ends the attack: on the host also on every peer; raises OnDamageEnd.
    // The base stays active; kinds that end their flight deactivate.
    virtual void EndDamage();
    // Whether this object cancels `other` when they touch (base: never).
    virtual bool IsDamageMutex(DamageObject& other);
    // What a cancel does to `other` (base: ends it).
    virtual void DamageMutex(DamageObject& other);
    // Contact hook: acts only on the host once every connection is ready.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The contact rule; kinds that hit otherwise (timers, pushes) replace it.
    virtual void OnTriggerEnter2DInside(engine::Collider2D& other);

    // Guest: the host ended the object there.
    void RpcEndDamage(engine::Vector3 pos);

protected:
    // Spawned on the network from this peer: remote calls reach the guest.
    bool IsSpawnedHere() const { return isServer(); }
    // The facing: the local right axis in the plane.
    engine::Vector2 Facing() const;
    engine::Vector2 Position2D() const;
    // forceVector := the unit direction from here to the collider's object × force.
    void PushAwayFrom(const engine::Collider2D& other);
    // The periodic hit of the timed areas (host): at most 20 colliders
    // overlapping `area`, through the mask of its own layer, each hit when it
    // passes the rules (triggers only, pushed away from here, when asked).
    void HitOverlapping(const engine::Collider2D& area, bool triggersOnly, bool pushAway);

private:
    int id_ = 0;
};

// Where hits are decided: the host, or a world without a session (a game
// played alone, tools), which has nobody to defer to.
inline bool IsHitPeer() { return !IsNetworkGuest(); }

// The creature the collider belongs to (its object or a parent), if any.
CreatureObject* CreatureAbove(const engine::Collider2D& c);
// Puts a pooled or networked object in play on every peer: spawns it from the host.
void SpawnOnNetwork(engine::GameObject* go);
// Takes an object out of play: un-spawned from the host, deactivated.
void RemoveFromPlay(engine::GameObject& go);

}  // namespace game
