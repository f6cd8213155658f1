/*
 * Gives a creature up to two weapons and the aim to use them; the first live entry of weaponList
 * is the one in hand. On the host, AddWeapon, DropCurrentWeapon and SwitchWeapon change the list
 * and, once the object is spawned, send an Rpc that repeats the change on guests. A guest that
 * joins later reads the held weapons' net ids from the first state and attaches the copies as they
 * turn up. Aim works out the directions that UpdateLogic hands to the weapon and GetAttackInfo
 * puts into a blow. Awake has to come first, as it creates the attacker the other methods use.
 */
#include "player/HumanoidObject.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/GameManager.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/INetworkManager.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

// Runs during static initialisation. The names have to match the strings given to SendRpc below.
const bool calls = [] {
    engine::RegisterClientRpc("RpcAddWeapon", &HumanoidObject::RpcAddWeapon);
    engine::RegisterClientRpc("RpcDropCurrentWeapon", &HumanoidObject::RpcDropCurrentWeapon);
    engine::RegisterClientRpc("RpcSwitchWeapon", &HumanoidObject::RpcSwitchWeapon);
    return true;
}();

const auto fields = engine::ComponentFields<HumanoidObject>("HumanoidObject")
    .Inherits<CreatureObject>()
    .Template("weapon", &HumanoidObject::weapon)
    .Template("weapon2", &HumanoidObject::weapon2);

constexpr float kRadToDeg = 57.29578f;

// The bone of that name, else a descendant object of that name.
engine::GameObject* FindPoint(engine::GameObject& root, engine::SkeletonAnimation* sk, std::string_view name) {
    if (sk)
        if (engine::Transform* t = sk->FindBone(name)) return &t->gameObject();
    // Searches depth first without testing the root itself. Of several objects with the name the
    // first one met wins; with none the result is null.
    std::function<engine::GameObject*(engine::Transform&)> walk = [&](engine::Transform& t) -> engine::GameObject* {
        for (engine::Transform* c : t.children()) {
            if (c->gameObject().name() == name) return &c->gameObject();
            if (engine::GameObject* g = walk(*c)) return g;
        }
        return nullptr;
    };
    return walk(root.transform());
}

}  // namespace

HumanoidObject::HumanoidObject() = default;
HumanoidObject::~HumanoidObject() = default;

bool HumanoidObject::IsHostCopy() const { return IsHostSide(); }

// Gates the Rpcs. A weapon added before the spawn needs none, because it travels in the first
// state.
bool HumanoidObject::IsSpawnedHere() const {
    const engine::NetworkIdentity* id = netIdentity();
    return id && id->isSpawned() && isServer();
}

// Falls back to the creature's own transform, so callers can use the result without a null test.
engine::Transform* HumanoidObject::AimPivotTransform() {
    engine::GameObject* p = aimPivot.get();
    return p ? &p->transform() : &transform();
}

// Skips refs whose weapon was destroyed, so the weapon in hand may sit at index 1.
Weapon* HumanoidObject::CurrentWeapon() const {
    for (const auto& w : weaponList)
        if (Weapon* live = w.get()) return live;
    return nullptr;
}

void HumanoidObject::Awake() {
    CreatureObject::Awake();
    engine::SkeletonAnimation* sk = skeleton.get();
    if (sk) {
        sk->Initialize();
        if (engine::Transform* pivot = sk->FindBone("root/MAIN_CTRL/AimPivot")) {
            aimPivot = engine::MakeRef(&pivot->gameObject());
            // The game turns the pivot; the poses still carry it with the body.
            if (auto* bone = sk->FindBoneComponent("root/MAIN_CTRL/AimPivot")) {
                bone->mode = engine::SkeletonBone::Mode::Override;
                bone->overridePosition = false;
                bone->overrideScale = false;
            }
        }
    }
    // Without that bone, a plain child object of the name serves. No skeleton is passed, so
    // objects alone are searched.
    if (!aimPivot) aimPivot = engine::MakeRef(FindPoint(gameObject(), nullptr, "AimPivot"));
    oneHand = engine::MakeRef(FindPoint(gameObject(), sk, "OneHand"));
    twoHand = engine::MakeRef(FindPoint(gameObject(), sk, "TwoHand"));
    mask = engine::MakeRef(FindPoint(gameObject(), sk, "Mask"));
    body = engine::MakeRef(FindPoint(gameObject(), sk, "Body"));
    attacker = std::make_unique<HumanoidAttacker>(IsPlayer());
}

// A missing attach point puts the weapon on the creature itself.
engine::GameObject* HumanoidObject::AttachPointOf(HoldMode mode) const {
    engine::GameObject* p = nullptr;
    switch (mode) {
        case HoldMode::onehand: p = oneHand.get(); break;
        case HoldMode::twohands: p = twoHand.get(); break;
        case HoldMode::head: p = mask.get(); break;
        case HoldMode::body: p = body.get(); break;
    }
    return p ? p : &gameObject();
}

// --- weapons ------------------------------------------------------------------------------

void HumanoidObject::ShowCurrentWeapon(const std::string& key) {
    if (Weapon* w = CurrentWeapon()) w->Show(key);
}
void HumanoidObject::HideCurrentWeapon(const std::string& key) {
    if (Weapon* w = CurrentWeapon()) w->Hide(key);
}
void HumanoidObject::ResetCurrentWeapon() {
    if (Weapon* w = CurrentWeapon()) w->Reset();
}
void HumanoidObject::SetupCurrentWeapon() {
    if (Weapon* w = CurrentWeapon()) w->Setup();
}

void HumanoidObject::Init(std::optional<int> id) {
    CreatureObject::Init(id);
    Aim(faceDirection.Get(), true);
    // The loop ends because DropWeapon erases the weapon from the list. Dropping before destroying
    // lets the reset handlers, the buffs and the guests go through an ordinary drop.
    while (Weapon* w = CurrentWeapon()) {
        DropCurrentWeapon();
        if (IsNetworkServer()) INetworkManager::Instance()->UnSpawn(&w->gameObject());
        world().Destroy(&w->gameObject());
    }
    weaponList.clear();
    // AddWeapon puts the newcomer in front, so the second weapon goes first and the main one ends
    // up in hand.
    for (const std::string* name : {&weapon2, &weapon}) {
        if (name->empty()) continue;
        const engine::Template* t = engine::Resources::Load(*name);
        engine::GameObject* go = t ? world().Instantiate(*t) : nullptr;
        Weapon* w = go ? go->GetComponent<Weapon>() : nullptr;
        if (!w) {
            engine::Log::Warning("{}: '{}' is no weapon; none given", gameObject().name(), *name);
            if (go) world().Destroy(go);
            continue;
        }
        // Spawned before AddWeapon, whose Rpc refers to the weapon's object and needs it known on
        // the network.
        if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
        AddWeapon(w);
    }
    // The same key under which Dead hides the weapon.
    ShowCurrentWeapon("Dead");
    canNotSwitch.Clear();
}

void HumanoidObject::AddWeapon(Weapon* w) {
    if (!w) return;
    // With [A, B] held, adding C drops A and leaves [C, B]. With one weapon held it is reset and
    // stays as the second.
    if (weaponList.size() >= 2) DropCurrentWeapon();
    else ResetCurrentWeapon();
    // Walks a copy, because a buff's callback may add or remove buffs and would invalidate
    // iterators into buffList. The other buff loops do the same.
    for (const BuffPtr& b : std::vector<BuffPtr>(buffList)) b->OnAddWeapon(*w);
    AttachWeapon(*w);
    if (IsSpawnedHere()) SendRpc("RpcAddWeapon", &w->gameObject());
    // Take connects the attacker's handlers, so it has to precede the reset and the setup: the
    // reset clears old state through them and the setup starts the idle.
    attacker->Take(*this, *w);
    ResetCurrentWeapon();
    SetupCurrentWeapon();
    WeaponSetupEvent e(w);
    EventDispatcher::Instance().Raise(e);
}

// The part of taking a weapon that host and guests share: owner, list, parent and draw order.
// Buffs, attacker and events belong to AddWeapon.
void HumanoidObject::AttachWeapon(Weapon& w) {
    w.ownerID = ID();
    w.owner = engine::Ref<IWeaponHolder>(static_cast<IWeaponHolder*>(this));
    // A weapon in hand is no floor loot: nobody may target it until it drops.
    if (engine::Component* loot = w.LootComponent()) loot->SetEnabled(false);
    // The front is the hand, so an attached weapon becomes the current one.
    weaponList.insert(weaponList.begin(), engine::MakeRef(&w));
    engine::Transform& t = w.transform();
    t.SetParent(&AttachPointOf(w.holdMode)->transform(), false);
    if (!w.GetComponentInChildren<DynamicY>(true))
        if (w.render) w.render->gameObject().AddComponent<DynamicY>();
    // Sorted by the creature's transform instead of its own, so raising or lowering the weapon
    // does not change its depth against other objects.
    if (auto* sorter = w.GetComponentInChildren<DynamicY>(true)) sorter->SetTransformTarget(&transform());
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale({1, 1, 1});
}

void HumanoidObject::DropCurrentWeapon() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    // Reset while the weapon is still held and owned, so a reload or charge is broken off by the
    // attacker's handler. The buffs also hear of the drop before the owner is cleared.
    ResetCurrentWeapon();
    for (const BuffPtr& b : std::vector<BuffPtr>(buffList)) b->OnDropWeapon(*w);
    w->owner.reset();
    if (IsSpawnedHere()) SendRpc("RpcDropCurrentWeapon", &w->gameObject());
    DropWeapon(*w);
    // Comes last, when the weapon has left the list, so it cannot be targeted while still held.
    if (engine::Component* loot = w->LootComponent()) loot->SetEnabled(true);
}

void HumanoidObject::DropWeapon(Weapon& w) {
    w.owner.reset();
    engine::Transform& t = w.transform();
    t.SetParent(nullptr, true);
    t.SetPosition(transform().position());
    t.SetRotation(engine::Quaternion::identity());
    t.SetLocalScale({1, 1, 1});
    w.Drop();
    std::vector<DynamicY*> sorters;
    w.gameObject().GetComponentsInChildren<DynamicY>(sorters, true);
    // A weapon on the floor does not move with a creature, so it gets one fixed order from the
    // height where it landed. AttachWeapon adds a sorter again at the next pick-up.
    for (DynamicY* s : sorters) world().Destroy(s);
    if (auto* r = w.render.get()) r->SetSortingOrder(StaticY::OrderOf(t.position().y));
    // The room it is dropped in keeps it (host; the guest is told).
    if (auto* loot = GameManager::GetManager<ILootManager>()) loot->AddLootObject(&w.gameObject());
    // Dead refs go as well. [A, B] without A becomes [B], which makes B current without setting it
    // up.
    weaponList.erase(std::remove_if(weaponList.begin(), weaponList.end(),
                                    [&](const engine::Ref<Weapon>& r) { return !r || r.get() == &w; }),
                     weaponList.end());
}

bool HumanoidObject::SwitchWeapon() {
    if (weaponList.size() < 2) return false;
    // The reset must hit the old weapon and the setup the new one, so they stand on either side of
    // the rotation, which turns [A, B] into [B, A].
    ResetCurrentWeapon();
    std::rotate(weaponList.begin(), weaponList.begin() + 1, weaponList.end());
    if (IsSpawnedHere()) SendRpc("RpcSwitchWeapon");
    SetupCurrentWeapon();
    return true;
}

void HumanoidObject::Switch() {
    // The canNotSwitch reasons are tested here; a direct call of SwitchWeapon passes them by.
    if (!canNotSwitch && weaponList.size() >= 2) SwitchWeapon();
}

bool HumanoidObject::GetLoot(engine::GameObject* obj) {
    ItemObject* item = obj ? obj->GetComponent<ItemObject>() : nullptr;
    if (!item) return false;
    auto* w = dynamic_cast<Weapon*>(item);
    // A weapon in someone's hands is never in two lists.
    if (w && w->IsTake) return false;
    item->OnLoot(*this);
    if (w) AddWeapon(w);
    return true;
}

bool HumanoidObject::Reload() { return attacker->Reload(*this, CurrentWeapon()); }

void HumanoidObject::Prepair() {
    auto* w = dynamic_cast<RangedWeapon*>(CurrentWeapon());
    // Reloads ahead of need: CanReload is asked here, whereas UpdateLogic waits for NeedReload.
    if (w && w->CanReload()) Reload();
}

// --- aim and attack ------------------------------------------------------------------------------

void HumanoidObject::Aim(engine::Vector2 v, bool isDir) {
    CreatureObject::Aim(v, isDir);
    engine::Transform* pivot = AimPivotTransform();
    // With isDir, v is itself the attack direction and is stored as given. Otherwise v is a point
    // in the world, and the facing runs from the pivot to it.
    if (isDir) attackDirection = {v.x, v.y, 0};
    else faceDirection = (v - pivot->position().xy()).normalized();
    const engine::Vector2 face = faceDirection.Get();
    // A facing shorter than 0.1 has no dependable angle, so the pivot keeps its rotation.
    if (face.sqrMagnitude() > 0.01f && aimPivot) {
        const float angle = std::atan2(face.y, face.x) * kRadToDeg;
        // A flipped body mirrors its children, so the angle is mirrored too: facing left is 180
        // degrees and becomes 0, and up-left at 135 becomes 45.
        pivot->SetLocalEulerAngles({0, 0, isFlipX ? 180 - angle : angle});
    }
    if (isDir) return;
    // Within 3 units of the centre the facing is used. The weapon's tip could lie level with such
    // a point or beyond it, and a line from there would swing sideways or backwards. A point 2
    // units away gives 4 < 9 and takes this path; one 4 units away gives 16 and does not.
    if ((v - Center().position().xy()).sqrMagnitude() < 9) {
        attackDirection = {face.x, face.y, 0};
        return;
    }
    // Without a weapon the aim is measured from the pivot.
    const Weapon* w = CurrentWeapon();
    const engine::Vector3 from = w ? w->FirePosition() : pivot->position();
    const engine::Vector2 d = (v - from.xy()).normalized();
    attackDirection = {d.x, d.y, 0};
}

AttackInfo HumanoidObject::GetAttackInfo(int accumulatedLevel, std::optional<engine::Vector3> attackDir) {
    AttackInfo info;
    info.ownerID = ID();
    info.faction = GetFaction();
    info.aimPivot = AimPivotTransform()->position();
    // Blows released by an animation event bring the direction saved earlier; the others take the
    // current aim.
    const engine::Vector3 d = attackDir ? *attackDir : attackDirection;
    info.direction = {d.x, d.y};
    info.accumulatedLevel = accumulatedLevel;
    info.critRateAdd = 0;
    // Runs last, so a buff sees the record with its direction and level filled in.
    for (const BuffPtr& b : std::vector<BuffPtr>(buffList)) b->OnAttack(info);
    return info;
}

void HumanoidObject::AttackStart() {
    CreatureObject::AttackStart();
    attacker->AttackStart(CurrentWeapon());
}

void HumanoidObject::Attack() {
    CreatureObject::Attack();
    if (CanAttack()) attacker->Attack(*this, CurrentWeapon());
}

void HumanoidObject::AttackEnd() {
    CreatureObject::AttackEnd();
    // Not gated by CanAttack as Attack is: a charge already begun still has to end its bar and
    // give back its key.
    attacker->AttackEnd(*this, CurrentWeapon());
}

void HumanoidObject::UpdateLogic() {
    CreatureObject::UpdateLogic();
    if (IsStun()) return;
    if (!IsPlayer()) {
        if (engine::GameObject* t = target.get()) {
            const engine::Vector2 at = t->transform().position().xy();
            Aim(at, false);
            const engine::Vector2 toward = at - transform().position().xy();
            // Replaces the facing that Aim measured from the pivot, after Aim has turned the pivot
            // with it. From here it runs from the creature's own position, the same line that
            // decides the flip.
            faceDirection = toward;
            FlipX(toward);
        } else if (aimPivot) {
            aimPivot->transform().SetLocalRotation(engine::Quaternion::identity());
        }
    }
    if (Weapon* w = CurrentWeapon()) {
        w->UpdateAimDirection(attackDirection);
        // Asked again on later updates while the need lasts; the attacker refuses while an action
        // holds a key.
        if (w->NeedReload()) Reload();
    }
}

void HumanoidObject::Dead(bool isKilled) {
    CreatureObject::Dead(isKilled);
    // Before the hide, so that a running reload or charge is broken off while the weapon is still
    // in hand.
    ResetCurrentWeapon();
    if (aimPivot) aimPivot->transform().SetLocalRotation(engine::Quaternion::identity());
    HideCurrentWeapon("Dead");
    doingAction.Clear();
}

// --- wire form --------------------------------------------------------------------------------

bool HumanoidObject::Holds(const Weapon& w) const {
    return std::any_of(weaponList.begin(), weaponList.end(),
                       [&](const engine::Ref<Weapon>& r) { return r.get() == &w; });
}

void HumanoidObject::OnSerialize(engine::NetworkWriter& w, bool initialState) {
    CreatureObject::OnSerialize(w, initialState);
    // Weapons travel in the first state alone; later changes reach guests through the Rpcs.
    if (!initialState) return;
    // Live weapons are gathered first, so the count written matches the references that follow it.
    std::vector<const Weapon*> held;
    for (const auto& r : weaponList)
        if (const Weapon* live = r.get()) held.push_back(live);
    w.WritePackedUInt32(uint32_t(held.size()));
    for (const Weapon* x : held) engine::NetWrite(w, &x->gameObject());
    w.WriteBool(!held.empty() && held.front()->IsShown());
}

void HumanoidObject::OnDeserialize(engine::NetworkReader& r, bool initialState) {
    CreatureObject::OnDeserialize(r, initialState);
    if (!initialState || r.failed()) return;
    const uint32_t count = r.ReadPackedUInt32();
    // A packed id takes at least one byte, so 1000 ids cannot fit in 12 remaining bytes. Such a
    // count is refused before it sizes the vector.
    if (r.failed() || count > r.remaining()) {
        engine::Log::Warning("{}: a first state with {} held weapons does not read", gameObject().name(), count);
        r.Fail();
        return;
    }
    std::vector<uint32_t> ids(count);
    for (uint32_t& id : ids) id = r.ReadPackedUInt32();
    const bool shown = r.ReadBool();
    if (r.failed()) return;
    // Stored after the whole block has been read, so a failed read leaves no half-filled list.
    heldWeaponIds_ = std::move(ids);
    heldCurrentShown_ = shown;
}

void HumanoidObject::OnStartClient() {
    CreatureObject::OnStartClient();
    // The host already holds the real weapons.
    if (!isServer()) TakeHeldWeapons();
}

// Offers a weapon copy to this creature. If its net id is among those awaited, the whole list is
// worked through again; once everything is placed the list is empty and the answer is false.
bool HumanoidObject::TakeHeldWeapon(Weapon& w) {
    const engine::NetworkIdentity* id = w.netIdentity();
    if (!id || id->netId() == 0) return false;
    if (std::find(heldWeaponIds_.begin(), heldWeaponIds_.end(), id->netId()) == heldWeaponIds_.end()) return false;
    TakeHeldWeapons();
    return true;
}

void HumanoidObject::TakeHeldWeapons() {
    engine::NetworkClient* client = engine::NetworkClient::Current();
    if (heldWeaponIds_.empty() || !client) return;
    // One past the last slot, so it doubles as "no slot" and sorts last. With ids [7, 9] the slots
    // are 0 and 1, and none is 2.
    const size_t none = heldWeaponIds_.size();
    auto slotOf = [&](const Weapon* w) {
        const engine::NetworkIdentity* id = w ? w->netIdentity() : nullptr;
        if (!id || id->netId() == 0) return none;
        const auto at = std::find(heldWeaponIds_.begin(), heldWeaponIds_.end(), id->netId());
        return at == heldWeaponIds_.end() ? none : size_t(at - heldWeaponIds_.begin());
    };
    bool waiting = false;
    for (uint32_t netId : heldWeaponIds_) {
        engine::NetworkIdentity* copy = netId ? client->FindSpawned(netId) : nullptr;
        Weapon* w = copy ? copy->GetComponent<Weapon>() : nullptr;
        if (!w) {
            waiting |= netId != 0;  // its copy comes later; its start offers it
            continue;
        }
        // This method runs again as further copies arrive, so weapons already placed are passed
        // over.
        if (!Holds(*w)) {
            AttachWeapon(*w);
            w->RpcTake();
        }
    }
    // Copies arrive in any order; each weapon goes back to its slot.
    std::stable_sort(weaponList.begin(), weaponList.end(),
                     [&](const engine::Ref<Weapon>& a, const engine::Ref<Weapon>& b) {
                         // AttachWeapon inserts in front, so for ids [7, 9] attaching 7 and then 9
                         // leaves [9, 7]; sorting by slot restores [7, 9].
                         return slotOf(a.get()) < slotOf(b.get());
                     });
    for (const auto& r : weaponList) {
        Weapon* w = r.get();
        const size_t slot = slotOf(w);
        if (slot == none) continue;
        // Slot 0 is the host's weapon in hand and is shown if it was shown there; the other slots
        // are hidden.
        if (slot == 0 && heldCurrentShown_) w->RpcShow();
        else w->RpcHide();
    }
    // Kept while a copy is still to come, so that weapon's offer finds its id. Emptied afterwards,
    // it turns later calls into no-ops.
    if (!waiting) heldWeaponIds_.clear();
}

// --- guests ---------------------------------------------------------------------------------------

void HumanoidObject::RpcAddWeapon(engine::GameObject* weaponGO) {
    // The host's own copy made this change before sending; repeating it would apply it twice.
    if (IsHostCopy()) return;
    Weapon* w = weaponGO ? weaponGO->GetComponent<Weapon>() : nullptr;
    // One the first state already placed is not added twice.
    if (w && !Holds(*w)) AttachWeapon(*w);
}

void HumanoidObject::RpcDropCurrentWeapon(engine::GameObject* weaponGO) {
    if (IsHostCopy()) return;
    Weapon* w = weaponGO ? weaponGO->GetComponent<Weapon>() : nullptr;
    // Only a weapon this copy holds: a weapon is never in two lists.
    if (w && Holds(*w)) DropWeapon(*w);
}

void HumanoidObject::RpcSwitchWeapon() {
    if (IsHostCopy() || weaponList.size() < 2) return;
    // The same single step as in SwitchWeapon on the host, so both lists keep the same front. The
    // reset and setup are not run from here.
    std::rotate(weaponList.begin(), weaponList.begin() + 1, weaponList.end());
}

}  // namespace game
