/*
 * Gives particular characters their special buffs: extra damage by health, a rescue from death, a
 * change of shape, a rage, copies of pets and a second gun with a trail of damaging pools. The
 * characters are reached through small port interfaces found by dynamic_cast, so no character
 * class is named here. OnCast makes the change and OnRemoveInside takes it back, with a stored
 * ratio, flag or list telling how much there is to undo. Copied pets arrive later through a
 * routine, which shares a state object with its buff.
 */
#include "creatures/CharacterBuffs.h"

#include <string>

#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "creatures/CharacterPorts.h"
#include "creatures/CreatureObject.h"
#include "creatures/DamagePorts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"

namespace game {

namespace {
const BuffConstructor<BuffAddDamageWithHpRatio> regAddDamage("BuffAddDamageWithHpRatio");
const BuffConstructor<BuffAlphaGlasses> regGlasses("BuffAlphaGlasses");
const BuffConstructor<BuffBamboo> regBamboo("BuffBamboo");
const BuffConstructor<BuffPandaaKongfu, float, float, float> regKongfu("BuffPandaaKongfu");
const BuffConstructor<BuffCopyPet, float> regCopyPet("BuffCopyPet");
const BuffConstructor<SecondGunBuff, float, float> regSecondGun("SecondGunBuff");

// A holder that is gone gives null, as does one without the port, so callers need a single test.
template <class Port>
Port* As(const engine::Ref<CreatureObject>& holder) {
    return dynamic_cast<Port*>(holder.get());
}

std::vector<Weapon*> HeldWeapons(CreatureObject& holder) {
    const WeaponCardHooks& hooks = WeaponCardHooks::Get();
    return hooks.heldWeapons ? hooks.heldWeapons(holder) : std::vector<Weapon*>{};
}

void ChangeDamageMultiple(Weapon& weapon, float delta) {
    if (const auto& change = WeaponCardHooks::Get().changeStat) change(weapon, WeaponCardHooks::Stat::DamageMultiple, delta);
}

// A pooled effect at a point on every peer (here alone without a session).
void ShowFXAt(const std::string& key, engine::Vector3 at) {
    // With a client manager the effect is sent to the peers; otherwise a pooled object is placed
    // locally, and with no pool nothing is shown.
    if (IClientManager* client = IClientManager::Instance()) {
        client->RpcSpawnWithTransform(key, at, engine::Quaternion::identity());
    } else if (PoolManager* pool = PoolManager::SharedInstance()) {
        if (engine::GameObject* fx = pool->GetEntity(key)) fx->transform().SetPosition(at);
    }
}

// Only the server spawns, and only objects with a network identity; anything else stays local.
void SpawnHere(engine::GameObject& go) {
    if (IsNetworkServer() && go.GetComponent<engine::NetworkIdentity>())
        INetworkManager::Instance()->Spawn(&go, kNoConnection);
}

}  // namespace

// --- the panda's damage -------------------------------------------------------------------------

bool BuffAddDamageWithHpRatio::OnCast(CreatureObject& creature) {
    if (!ResidentBuff::OnCast(creature)) return false;
    // Sets the ratio at once, as the holder may already be low on health and no health change need
    // follow.
    Refresh();
    // The handler captures this buff by address, so it must be disconnected before the buff is
    // destroyed; OnRemoveInside does that.
    onHpChangedCallback = creature.OnHPChanged.Connect([this](float, float) { Refresh(); });
    return true;
}

// Takes the old ratio off, chooses the new one and puts it on. A fall to 20% health gives +0.5; if
// the holder is bamboo at the next health change, 0.5 comes off and 1 goes on.
void BuffAddDamageWithHpRatio::Refresh() {
    CreatureObject* holder = target.get();
    if (!holder) return;
    // Must use the old ratio, before it is overwritten, or bonuses would pile up with every health
    // change.
    Apply(*holder, -addDamageRatio);
    HideFX();
    auto* panda = dynamic_cast<IPandaaCharacter*>(holder);
    // Bamboo is tested first and wins at any health; below it, exactly a quarter of health still
    // counts as low.
    if (panda && panda->IsBamboo()) addDamageRatio = 1;
    else if (holder->HpRatio() <= 0.25f) addDamageRatio = 0.5f;
    else addDamageRatio = 0;
    fxName = addDamageRatio > 0 ? kFX : "";
    Apply(*holder, addDamageRatio);
    if (auto* player = dynamic_cast<IPlayerObject*>(holder)) player->UpdateCurrentWeapon();
    ShowFX();
}

// Adds to the holder's own multiple as well as to each held weapon's. It is a sum, so the negated
// ratio undoes it: 1 becomes 1.5 with 0.5, and 1 again with -0.5.
void BuffAddDamageWithHpRatio::Apply(CreatureObject& holder, float ratio) {
    if (ratio == 0) return;
    for (Weapon* w : HeldWeapons(holder)) ChangeDamageMultiple(*w, ratio);
    holder.SetDamageMultiple(holder.DamageMultiple() + ratio);
}

// Only the weapon is changed, because the holder's own multiple already includes the ratio.
void BuffAddDamageWithHpRatio::OnAddWeapon(Weapon& weapon) {
    if (addDamageRatio != 0) ChangeDamageMultiple(weapon, addDamageRatio);
}

// The weapon gives the bonus back as it leaves, since Refresh reaches held weapons only and could
// not take it off later.
void BuffAddDamageWithHpRatio::OnDropWeapon(Weapon& weapon) {
    if (addDamageRatio != 0) ChangeDamageMultiple(weapon, -addDamageRatio);
}

void BuffAddDamageWithHpRatio::OnRemoveInside() {
    HideFX();
    CreatureObject* holder = target.get();
    if (!holder) return;
    Apply(*holder, -addDamageRatio);
    // With the ratio at zero, a later drop or removal has nothing left to take off.
    addDamageRatio = 0;
    holder->OnHPChanged.Disconnect(onHpChangedCallback);
    onHpChangedCallback = 0;
}

// --- the glasses ---------------------------------------------------------------------------------

bool BuffAlphaGlasses::OnCast(CreatureObject& creature) {
    // The port is tested before the base cast, so the buff never starts on a creature that has no
    // glasses to show.
    auto* alpha = dynamic_cast<IAlphaCharacter*>(&creature);
    if (!alpha || !ResidentBuff::OnCast(creature)) return false;
    alpha->RpcShowGlasses();
    return true;
}

// Turns one death into a heal of kHeal and is then used up.
void BuffAlphaGlasses::BeforeKilled() {
    CreatureObject* holder = target.get();
    if (!holder) return;
    holder->isAlive = true;
    holder->HealHp(kHeal);
    holder->RpcAttachFollowFX(std::string(GlobalConstant::KeyFXHeal));
    // Kept last, because it takes this very buff off the holder; no member should be touched after
    // it.
    holder->RemoveBuff(this);
}

void BuffAlphaGlasses::OnRemoveInside() {
    HideFX();
    if (auto* alpha = As<IAlphaCharacter>(target)) alpha->RpcDropGlasses();
}

// --- bamboo --------------------------------------------------------------------------------------

bool BuffBamboo::OnCast(CreatureObject& creature) {
    // Any creature the base accepts may hold the buff, but only one with the panda port changes
    // shape, and `turned` remembers that.
    if (!ResidentBuff::OnCast(creature)) return false;
    if (auto* panda = dynamic_cast<IPandaaCharacter*>(&creature)) {
        panda->TurnToBamboo();
        turned = true;
    }
    return true;
}

void BuffBamboo::OnRemoveInside() {
    HideFX();
    // Turns back only what this buff turned; clearing the flag makes a second removal harmless.
    if (auto* panda = As<IPandaaCharacter>(target); panda && turned) panda->TurnToPandaa();
    turned = false;
}

// --- kung-fu -------------------------------------------------------------------------------------

BuffPandaaKongfu::BuffPandaaKongfu(float addSpeed, float seconds, float attackCoolDown)
    : addSpeed(addSpeed), attackCoolDown(attackCoolDown) {
    isUnique = true;
    duration = seconds;
}

bool BuffPandaaKongfu::IsBuffValid(CreatureObject& creature) {
    return dynamic_cast<IPandaaCharacter*>(&creature) != nullptr;
}

bool BuffPandaaKongfu::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    // A cast to a reference throws std::bad_cast when the port is absent, so this relies on the
    // test in IsBuffValid.
    dynamic_cast<IPandaaCharacter&>(creature).Rage(attackCoolDown);
    creature.moveSpeedInitial += addSpeed;
    return true;
}

void BuffPandaaKongfu::OnRemoveInside() {
    HideFX();
    CreatureObject* holder = target.get();
    if (!holder) return;
    if (auto* panda = dynamic_cast<IPandaaCharacter*>(holder)) panda->CancelRage();
    // Subtracts the same amount that OnCast added, so addSpeed must stay unchanged while the buff
    // is held.
    holder->moveSpeedInitial -= addSpeed;
}

// --- copied pets ---------------------------------------------------------------------------------

namespace {

// Waits, then makes one copy of a pet at `at` while the buff still holds.
engine::Routine MakeCopy(std::shared_ptr<BuffCopyPet::State> state, engine::Ref<CreatureObject> master,
                         std::string key, engine::Vector3 at) {
    // The arguments are taken by value because the routine goes on after its caller has returned;
    // the shared state outlives even the buff.
    co_await engine::WaitForSeconds(BuffCopyPet::kDelay);
    CreatureObject* owner = master.get();
    // During the wait the buff may have ended or the master gone; a copy made then would never be
    // put back.
    if (!state->isCast || !owner) co_return;
    const engine::Template* t = owner->world().FindTemplate(key);
    if (!t) co_return;  // logged by the finder
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->TakeOutEntity(*t, 1, false) : owner->world().Instantiate(*t);
    if (!go) co_return;
    if (!go->activeSelf()) go->SetActive(true);
    // Placed before it is spawned on the network, so that it does not first appear somewhere else.
    go->transform().SetPosition(at);
    SpawnHere(*go);
    if (auto* copy = go->GetComponent<CreatureObject>()) {
        // A pooled object may come back with the multiple of an earlier use, so it is set to 1
        // again.
        copy->SetDamageMultiple(1);
        copy->Init();
    }
    if (auto* follow = go->GetComponent<IPetFollow>()) {
        follow->SetMaster(*owner);
        follow->SetCopy();
    }
    // OnRemoveInside finds the copies through this list; the reference may be empty by then.
    state->petList.push_back(engine::MakeRef(go));
}

}  // namespace

BuffCopyPet::BuffCopyPet(float seconds) {
    duration = seconds;
    ID = NextResidentBuffId();
}

bool BuffCopyPet::IsBuffValid(CreatureObject& creature) {
    return dynamic_cast<IHunterCharacter*>(&creature) != nullptr;
}

bool BuffCopyPet::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    // Set before any routine starts, since each one gives up when it finds this false.
    state->isCast = true;
    auto* player = dynamic_cast<IPlayerObject*>(&creature);
    // A hunter that is no player keeps the buff, without copies.
    if (!player) return true;
    engine::Random& random = creature.world().random();
    const engine::Vector3 from = creature.transform().position();
    for (engine::GameObject* pet : player->PetObjects()) {
        auto* petCreature = pet ? pet->GetComponent<CreatureObject>() : nullptr;
        if (!petCreature) continue;
        const float away = float(random.Range(2, 4));
        // A unit vector turned by a random angle and scaled by `away` gives the offset: direction
        // (0,1) at distance 3 from (5,5) lands on (5,8).
        const engine::Vector2 dir = engine::Vector2{1, 0}.Rotated(float(random.Range(0, 360)));
        const engine::Vector3 at = from + engine::Vector3{dir.x * away, dir.y * away, 0};
        // The effect shows at once, and the copy follows at the same point after kDelay.
        ShowFXAt(kShowFX, at);
        creature.StartRoutine(MakeCopy(state, engine::MakeRef(&creature), petCreature->Key(), at));
    }
    return true;
}

void BuffCopyPet::OnRemoveInside() {
    HideFX();
    // Cleared first, so that routines still waiting make no more copies once the list has been
    // emptied.
    state->isCast = false;
    for (const auto& ref : state->petList) {
        engine::GameObject* copy = ref.get();
        if (!copy) continue;
        // Read before PutBack, after which the copy may no longer be at this place.
        const engine::Vector3 at = copy->transform().position();
        if (auto* follow = copy->GetComponent<IPetFollow>()) follow->PutBack();
        ShowFXAt(kHideFX, at);
    }
    state->petList.clear();
}

// --- the second gun ------------------------------------------------------------------------------

SecondGunBuff::SecondGunBuff(float seconds, float distance) : distance(distance) {
    isUnique = true;
    duration = seconds;
}

bool SecondGunBuff::IsBuffValid(CreatureObject& creature) {
    return dynamic_cast<ILilyCharacter*>(&creature) != nullptr && Buff::IsBuffValid(creature);
}

bool SecondGunBuff::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    const std::vector<Weapon*> held = HeldWeapons(creature);
    // The second entry of the held list becomes the second gun. With a single weapon the flag
    // stays false, but the pools are still left behind.
    if (held.size() > 1 && held[1]) {
        dynamic_cast<ILilyCharacter&>(creature).SetupSecondWeapon(*held[1]);
        secondGunSet = true;
    }
    // The starting point from which Update measures the first step.
    lastPos = creature.Center().position();
    return true;
}

// Adds up the path walked, not the straight distance from the start. With distance 2 and steps of
// 0.75 the sum runs 0.75, 1.5, 2.25: the third step leaves a pool and the sum restarts at 0,
// dropping the extra 0.25. A distance of 0 turns the pools off.
void SecondGunBuff::Update(float time) {
    Buff::Update(time);
    CreatureObject* holder = target.get();
    if (distance == 0 || !holder) return;
    const engine::Vector3 now = holder->Center().position();
    currentDis += engine::Vector3::Distance(lastPos, now);
    if (currentDis > distance) {
        // lastPos still holds the previous update's position here, so the pool lies behind the
        // holder.
        LeavePool(*holder);
        currentDis = 0;
    }
    lastPos = now;
}

void SecondGunBuff::LeavePool(CreatureObject& holder) {
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* go = pool ? pool->GetEntity(kFlamePool) : nullptr;
    if (!go) return;  // logged by the pool
    // The damage carries the holder's ID and faction, and is set before the pool is placed and
    // spawned.
    if (auto* dmg = go->GetComponent<IDamageObjectInit>())
        dmg->InitDamage(holder.ID(), holder.GetFaction(), kPoolDamage, 0, 0, 2);
    go->transform().SetPosition(lastPos);
    SpawnHere(*go);
}

void SecondGunBuff::OnRemoveInside() {
    HideFX();
    // Resets the gun only if this buff set one up.
    if (auto* lily = As<ILilyCharacter>(target); lily && secondGunSet) lily->ResetSecondWeapon();
    secondGunSet = false;
}

}  // namespace game
