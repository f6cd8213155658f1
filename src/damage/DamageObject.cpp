/*
 * Turns a physics contact into damage and reports the end of an attack to the other peers. A
 * contact passes the peer check, gets its push vector, is tested by CanTrigger and only then
 * reaches DetectDamage, which builds one damage record per damageable object. The steps share
 * forceVector, so it must be set before the test as well as before the hit. Init has to arm the
 * object before its first contact, since the rules compare the owner and side it stores.
 */
#include "damage/DamageObject.h"

#include <algorithm>

#include "damage/Bullet.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "creatures/CreatureObject.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"

namespace game {

namespace {
const bool kCalls = [] {
    // The string must match the one EndDamage sends.
    engine::RegisterClientRpc("RpcEndDamage", &DamageObject::RpcEndDamage);
    return true;
}();

// The first IFaction on the object or its parents (inactive ones included:
// a hurt box under a switched-off body still belongs to its creature).
IFaction* FactionAbove(const engine::Collider2D& c) { return c.gameObject().GetComponentInParent<IFaction>(true); }
}  // namespace

// Null when neither the object nor a parent is a creature; inactive ones are searched too.
CreatureObject* CreatureAbove(const engine::Collider2D& c) {
    return c.gameObject().GetComponentInParent<CreatureObject>(true);
}

// Does nothing for null, away from the host, or for an object without a network identity, so
// callers need not check first.
void SpawnOnNetwork(engine::GameObject* go) {
    if (!go || !IsNetworkServer() || !go->GetComponent<engine::NetworkIdentity>()) return;
    INetworkManager::Instance()->Spawn(go, kNoConnection);
}

void RemoveFromPlay(engine::GameObject& go) {
    UnSpawnOnHost(go);
    // Deactivating also runs OnDisable, which puts a damage object's scale back before its next
    // use.
    go.SetActive(false);
}

// --- life -------------------------------------------------------------------------------

void DamageObject::Awake() {
    // The scale saved here is the one OnDisable restores, so a scale set after this point lasts
    // for one use only.
    int layer = engine::Layers::NameToLayer("Damage");
    gameObject().SetLayer(layer);
    collisionMask = engine::Physics2D::GetLayerCollisionMask(layer);
    initalScale = transform().localScale();
    CanDamage = true;
}

void DamageObject::OnDisable() { transform().SetLocalScale(initalScale); }

void DamageObject::Init(int ownerID, Faction faction, std::optional<float> dmg, float frc, float rate,
                        float multiple, const std::vector<EffectPtr>& effects) {
    id_ = ownerID;
    factionValue = faction;
    if (dmg) damage = *dmg;
    critMultiple = multiple;
    force = frc;
    critRate = rate;
    effectList.clear();
    // Effects come last because OnCast receives this object and may read the numbers just set. The
    // caller must not pass this object's own effectList, which has already been emptied.
    for (const EffectPtr& e : effects) AddEffect(e);
}

void DamageObject::AddEffect(EffectPtr effect) {
    if (!effect) return;
    effect->OnCast(*this);
    effectList.push_back(std::move(effect));
}

engine::Vector2 DamageObject::Facing() const {
    engine::Vector3 r = transform().right();
    return engine::Vector2{r.x, r.y};
}

engine::Vector2 DamageObject::Position2D() const {
    engine::Vector3 p = transform().position();
    return {p.x, p.y};
}

void DamageObject::PushAwayFrom(const engine::Collider2D& other) {
    engine::Vector3 o = other.transform().position();
    engine::Vector2 d = engine::Vector2{o.x, o.y} - Position2D();
    // With force 10 and a target 3 right and 4 up, the direction is (0.6, 0.8) and the push (6,
    // 8).
    forceVector = d.normalized() * force;
}

// --- the hit rules ----------------------------------------------------------------------

bool DamageObject::CanTrigger(engine::Collider2D& target) {
    if (!isActiveAndEnabled()) return false;
    if (IFaction* f = FactionAbove(target)) {
        // A damage object is itself an IFaction, so this also keeps two shots of one owner from
        // cancelling each other.
        if (f->ID() == ID()) return false;
        if (auto* creature = dynamic_cast<CreatureObject*>(f); creature && !creature->isAlive.Get()) return false;
        if (GetFaction() == Faction::Player && f->GetFaction() == Faction::Player) {
            if (auto* player = dynamic_cast<IPlayerObject*>(f)) {
                // Players never hurt each other: a push, and the bullet ends or passes as after a hit.
                // (The interactive ball, which pushes nobody, is a later bullet kind.)
                if (damage > 0) player->OnDamageBetweenPlayers(forceVector);
                if (auto* bullet = dynamic_cast<Bullet*>(this)) bullet->DetectDamageEnd(target);
                return false;
            }
        }
        // Neutral is exempt: a neutral attack can hit a neutral target with another ID.
        if (f->GetFaction() == GetFaction() && GetFaction() != Faction::Neutral) return false;
    }
    // Looks on the touched object alone, not its parents. Two damage objects ignore each other
    // unless IsDamageMutex agrees, which the base never does.
    DamageObject* other = target.gameObject().GetComponent<DamageObject>();
    if (!other) return true;
    if (!IsDamageMutex(*other)) return false;
    DamageMutex(*other);
    OnDamageMutex.Raise();
    return true;
}

void DamageObject::DetectDamage(engine::Collider2D& target) {
    if (!isActiveAndEnabled() || !CanDamage) return;
    // The collider's object first, then each active parent.
    std::vector<IDamageable*> targets;
    for (engine::Transform* t = &target.transform(); t; t = t->parent())
        if (t->gameObject().activeInHierarchy()) t->gameObject().GetComponents<IDamageable>(targets);
    // A hit can destroy targets still waiting in the list, so they are held as references that are
    // checked again on every pass.
    std::vector<engine::Ref<IDamageable>> refs;
    for (IDamageable* d : targets) refs.emplace_back(d);
    const engine::Ref<engine::Collider2D> targetRef = engine::MakeRef(&target);

    for (const auto& ref : refs) {
        IDamageable* damageable = ref.get();
        if (!damageable || !targetRef || !isActiveAndEnabled()) continue;
        auto* creature = dynamic_cast<CreatureObject*>(damageable);
        // The hooks run over a copy, so an effect may change effectList meanwhile.
        if (creature)
            for (const EffectPtr& e : std::vector<EffectPtr>(effectList)) e->OnDamageBefore(*this, *creature);

        float dmg = damage;
        // Rolled for each damageable, so one contact can mix critical and normal hits.
        bool isCrit = world().random().Range(0.0f, 1.0f) < critRate;
        if (isCrit) dmg *= critMultiple;

        // Where the hit lands: the first point of the target along the line to it.
        engine::Vector3 tp = target.transform().position();
        engine::Vector2 from = Position2D(), to{tp.x, tp.y};
        engine::Vector3 point = {tp.x, tp.y, 0};
        // If the ray misses, the target's own position stays as the hit point.
        if (auto hit = engine::Physics2D::RaycastCollider(target, from, to - from, 10, {collisionMask}))
            point = {hit.point.x, hit.point.y, 0};

        // The cap follows the critical: 10 damage doubled to 20 still reaches a player as 2.
        if (IFaction* f = FactionAbove(target); f && f->GetFaction() == Faction::Player) dmg = std::min(2.0f, dmg);
        if (dmg == 0) return;  // a hit of nothing stops the whole detection

        DamageInfo info;
        info.ownerID = ID();
        info.faction = GetFaction();
        info.damage = dmg;
        info.isCrit = isCrit;
        info.category = category;
        info.attribute = attribute;
        info.forceVector = forceVector;
        info.position = point;
        damageable->OnDamage(info);
        if (creature && ref)
            for (const EffectPtr& e : std::vector<EffectPtr>(effectList)) e->OnDamageAfter(*this, *creature, info);
        OnDamage.Raise();
    }
}

void DamageObject::EndDamage() {
    engine::Vector3 pos = transform().position();
    // Sent before the local event, whose listeners may take the object out of play.
    if (IsNetworkServer() && IsSpawnedHere()) SendRpc("RpcEndDamage", pos);
    OnDamageEnd.Raise(pos);
}

void DamageObject::RpcEndDamage(engine::Vector3 pos) {
    if (IsNetworkServer()) return;  // the host raised it itself
    OnDamageEnd.Raise(pos);
}

bool DamageObject::IsDamageMutex(DamageObject&) { return false; }

void DamageObject::DamageMutex(DamageObject& other) { other.EndDamage(); }

void DamageObject::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsHitPeer() && IsClientsReady()) OnTriggerEnter2DInside(other);
}

void DamageObject::OnTriggerEnter2DInside(engine::Collider2D& other) {
    if (collisionMask == 0) return;
    // Set before CanTrigger, which hands it to a player of the same side. A force of 100 pushes as
    // 88.
    forceVector = Facing() * std::min(88.0f, force);
    if (other.isTrigger() && CanTrigger(other)) DetectDamage(other);
}

}  // namespace game
