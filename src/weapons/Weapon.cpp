/*
 * Carries a weapon from creation through its time on a holder to its sale, and prepares the damage
 * objects its attacks send out. Take, Setup, Reset and Drop change the host's state and broadcast
 * a call whose body repeats the visible part on guests. Attack wraps the kind's AttackInside in
 * buff hooks; SpawnDamageEntity fills a pooled object through InitDamage and shows it to the same
 * buffs. A star change undoes and reapplies the whole buffList. Awake has to come first, because
 * it finds the renderer and animator and builds the template buffs.
 */
#include "weapons/Weapon.h"

#include <algorithm>
#include <cmath>

#include "creatures/BuffCreater.h"
#include "engine/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IWeaponRecord.h"
#include "weapons/DamageLink.h"
#include "weapons/IWeaponHolder.h"

namespace game {
namespace {

// Registration happens during static initialisation. The strings must match the names given to
// Broadcast and SendRpc, which find a body by name alone.
const bool calls = [] {
    engine::RegisterClientRpc("RpcTake", &Weapon::RpcTake);
    engine::RegisterClientRpc("RpcDrop", &Weapon::RpcDrop);
    engine::RegisterClientRpc("RpcSetup", &Weapon::RpcSetup);
    engine::RegisterClientRpc("RpcReset", &Weapon::RpcReset);
    engine::RegisterClientRpc("RpcShow", &Weapon::RpcShow);
    engine::RegisterClientRpc("RpcHide", &Weapon::RpcHide);
    engine::RegisterClientRpc("RpcAttack", &Weapon::RpcAttack);
    engine::RegisterClientRpc("RpcSetDamageEntityStatus", &Weapon::RpcSetDamageEntityStatus);
    engine::RegisterClientRpc("RpcSetActiveFalse", &Weapon::RpcSetActiveFalse);
    return true;
}();

const bool reader = [] {
    WeaponRecord::SetReader([](const Json& record) -> engine::GameObject* {
        Weapon* w = Weapon::Deserialize(record);
        return w ? &w->gameObject() : nullptr;
    });
    return true;
}();

const char* FamilyName(Weapon::Type t) { return t == Weapon::Type::melee ? "melee" : "ranged"; }

// Null both without a manager and while its config is not loaded, so callers need one test only.
DataManager* Data() {
    auto* d = GameManager::GetManager<DataManager>();
    return d && d->config ? d : nullptr;
}

}  // namespace

Weapon::Weapon() = default;
Weapon::~Weapon() = default;

bool Weapon::IsSpawnedHost() const {
    const engine::NetworkIdentity* id = netIdentity();
    return id && id->isSpawned() && isServer();
}

// Differs from IsSpawnedHost for a weapon that is not spawned: this one says true, the other
// false, so such a weapon changes itself but broadcasts nothing.
bool Weapon::IsHostSide() const {
    const engine::NetworkIdentity* id = netIdentity();
    return !id || !id->isSpawned() || isServer();
}

Faction Weapon::HolderFaction() const {
    IWeaponHolder* h = owner.get();
    return h ? h->GetFaction() : Faction::Neutral;
}

// Each call rolls anew, so two reads differ. With damage 10, multiple 1 and ratio 0.1 the result
// lies between 9 and 11.
float Weapon::Damage() {
    const float r = engine::World::Current()->random().Range(-damageFloatRatio, damageFloatRatio);
    return damage_ * damageMultiple * (1 + r);
}

engine::Vector3 Weapon::FirePosition() const { return transform().position(); }

// --- creation and frames -----------------------------------------------------

void Weapon::Awake() {
    // Deserialize calls Awake by hand, so the engine's own call may come second; without this
    // guard the template buffs would be added twice and a held weapon dropped.
    if (created_) return;
    created_ = true;
    const std::string base = std::string(FamilyName(type)) + "_" + EnumToString(holdMode);
    idleAnimation_ = base + "_idle";
    attackAnimation_ = base + "_attack";
    reloadAnimation_ = base + "_reload";

    // Splits the text at '/'. For "A/B" the pieces start at 0 and 2, then from becomes 4, past the
    // size 3, and the loop ends. A trailing slash gives one last empty piece, which is skipped.
    size_t from = 0;
    while (from <= buff.size()) {
        size_t to = buff.find('/', from);
        if (to == std::string::npos) to = buff.size();
        const std::string piece = buff.substr(from, to - from);
        if (!piece.empty()) AddBuff(BuffCreater::GetBuff<WeaponBuff>(piece));
        from = to + 1;
    }

    if (auto* p = weaponBodyParticle.get()) p->SetActive(false);
    if (!animator) animator = engine::MakeRef(GetComponentInChildren<engine::Animator>(true));
    if (!render) render = engine::MakeRef(GetComponentInChildren<engine::LookRenderer>(true));
    // Has to be read before Drop below, which sets the alpha to 1; Take restores this value later.
    if (render) initalAlpha = render->alpha();
    Drop();
}

void Weapon::Start() { attackTimer = AttackInterval(); }

// The first holder that accepts the weapon ends the search; if none does, it stays as it is.
void Weapon::OnStartClient() {
    if (isServer()) return;
    for (IWeaponHolder* h : world().FindObjectsOfType<IWeaponHolder>(true))
        if (h->TakeHeldWeapon(*this)) return;
}

void Weapon::Update() {
    attackTimer += engine::Time::deltaTime();
    for (auto& b : buffList) b->OnUpdate();
    // The attack rate speeds up the "Attack" state only; every other state plays at normal speed.
    if (auto* a = animator.get()) a->speed = a->IsInState("Attack") ? attackRateMultiple_.Get() : 1.f;
}

// --- life on a holder ----------------------------------------------------------

void Weapon::Take() {
    IsTake = true;
    Broadcast("RpcTake");
    if (auto* r = render.get()) r->SetAlpha(initalAlpha);
    // Subscribers of an earlier holder go here, so a new holder must connect after Take, not
    // before.
    OnSetup.DisconnectAll();
    OnReset.DisconnectAll();
    OnShow.DisconnectAll();
    OnHide.DisconnectAll();
}

// Turns the renderer back on because a weapon put away by Reset, or hidden by key, has it off.
void Weapon::Drop() {
    IsTake = false;
    Broadcast("RpcDrop");
    if (auto* r = render.get()) {
        r->SetAlpha(1);
        r->SetEnabled(true);
    }
}

void Weapon::Setup() {
    IsSetup = true;
    // isHide is not a synchronised field, so its value travels with the call for the guest to
    // decide on.
    Broadcast("RpcSetup", isHide.Value());
    if (!isHide) ShowInside();
    OnSetup.Raise();
}

void Weapon::Reset() {
    IsSetup = false;
    Broadcast("RpcReset", IsTake);
    // Only a weapon still held is hidden. One dropped before Reset lies in the world and must stay
    // visible.
    if (IsTake) HideInside();
    OnReset.Raise();
}

void Weapon::ShowInside() {
    if (auto* r = render.get()) r->SetEnabled(true);
    if (auto* a = animator.get()) a->SetEnabled(true);
    if (auto* p = weaponBodyParticle.get()) p->SetActive(true);
    OnShow.Raise();
}

void Weapon::HideInside() {
    if (auto* r = render.get()) r->SetEnabled(false);
    if (auto* a = animator.get()) a->SetEnabled(false);
    if (auto* p = weaponBodyParticle.get()) p->SetActive(false);
    OnHide.Raise();
}

void Weapon::Show(const std::string& key) {
    isHide.SetFalse(key);
    // One key less may not be enough: hidden under two keys, the weapon stays hidden until both
    // are released. A weapon not set up also stays hidden, and Setup looks at isHide later.
    if (isHide || !IsSetup) return;
    ShowInside();
    Broadcast("RpcShow");
}

// Runs in full on each call, so OnHide is raised again even when the weapon was already hidden.
void Weapon::Hide(const std::string& key) {
    isHide.SetTrue(key);
    HideInside();
    Broadcast("RpcHide");
}

bool Weapon::IsShown() const {
    const auto* r = render.get();
    return r && r->enabled();
}

// --- attack ----------------------------------------------------------------------

void Weapon::Attack(const AttackInfo& info) {
    for (auto& b : buffList) b->OnAttack(info);
    AttackInside(info);
    // A hook may remove its own buff: the snapshot keeps it alive to the end.
    ++walking_;
    std::vector<WeaponBuff*> snapshot;
    // The snapshot holds raw pointers. A buff added by a hook waits for the next attack, while one
    // removed by an earlier hook still gets its call in this walk.
    snapshot.reserve(buffList.size());
    for (auto& b : buffList) snapshot.push_back(b.get());
    for (WeaponBuff* b : snapshot) b->OnAttackAfter(info);
    // A counter rather than a flag: if a hook starts another attack, the inner walk must not free
    // buffs that the outer snapshot still points to.
    if (--walking_ == 0) removed_.clear();
}

void Weapon::AttackInside(const AttackInfo&) {
    attackTimer = 0;
    // RpcAttack has no host check, so the host's own animation is triggered there; triggering it
    // here as well would play it twice. The other branch serves copies that cannot send.
    if (IsSpawnedHost()) SendRpc("RpcAttack");
    else if (auto* a = animator.get()) a->SetTrigger("Attack");
}

// Returns null when needNew is false, when the template is not named or not found, or when there
// is no pool object; callers must test for it.
engine::GameObject* Weapon::SpawnDamageEntity(const AttackInfo& info, bool needNew) {
    engine::GameObject* obj = nullptr;
    if (needNew) {
        const engine::Template* prefab = damageEntity.empty() ? nullptr : engine::Resources::Load(damageEntity);
        PoolManager* pool = PoolManager::SharedInstance();
        obj = prefab && pool ? pool->GetEntity(*prefab, 1, false) : nullptr;
        if (obj && IsNetworkServer()) INetworkManager::Instance()->Spawn(obj, kNoConnection);
    } else if (const engine::Template* prefab = damageEntity.empty() ? nullptr : engine::Resources::Load(damageEntity)) {
        (void)prefab;  // kinds that keep one damage object hold it themselves
    }
    if (!obj) return nullptr;
    InitDamage(*obj, info);
    DamageObject* dmg = DamageObjectOf(*obj);
    for (auto& b : buffList) b->OnDamageEntitySpawn(dmg);
    const engine::Transform& t = obj->transform();
    // Sent last, so that the guest receives the active state and placement as InitDamage and the
    // buffs left them.
    Broadcast("RpcSetDamageEntityStatus", obj, obj->activeSelf(), t.position(), t.rotation(), t.localScale());
    return obj;
}

// The damage is rolled here, once per object, so several objects from one attack can carry
// different damage.
void Weapon::InitDamageValues(engine::GameObject& obj) {
    InitDamageObject(obj, ownerID, HolderFaction(), Damage(), force, critRate_, critDamageMultiple);
}

void Weapon::InitDamage(engine::GameObject& obj, const AttackInfo&) {
    // Values go in before activation, so whatever runs when the object becomes active already
    // finds its owner and damage.
    InitDamageValues(obj);
    obj.SetActive(true);
}

// --- weapon buffs -------------------------------------------------------------------

void Weapon::AddBuff(std::unique_ptr<WeaponBuff> buff) {
    if (!buff) return;
    if (buff->IsWeaponIncreaseBuff) {
        std::vector<WeaponBuff*> increase = GetIncreaseWeaponBuffs();
        if (int(increase.size()) >= kMaxIncreaseBuffs) {
            // The list keeps the order of adding, so the newest card buff makes room and the count
            // stays at 9.
            RemoveBuff(increase.back());
            engine::Log::Error("出现异常,不可能出现超过9词缀的情况");
        }
    }
    // The buff is not yet in buffList while OnCast runs. On false it is destroyed when this method
    // returns, without an OnRemove.
    if (buff->OnCast(this)) buffList.push_back(std::move(buff));
}

bool Weapon::RemoveBuff(WeaponBuff* buff) {
    auto it = std::find_if(buffList.begin(), buffList.end(), [&](const auto& b) { return b.get() == buff; });
    if (it == buffList.end()) return false;
    RemoveAt(it);
    return true;
}

void Weapon::RemoveAt(std::vector<std::unique_ptr<WeaponBuff>>::iterator it) {
    (*it)->OnRemove();
    // Ownership leaves the list before the erase. During a walk the buff moves on to removed_;
    // otherwise it is destroyed on return, and pointers to it end there.
    std::unique_ptr<WeaponBuff> gone = std::move(*it);
    buffList.erase(it);
    if (walking_ > 0) removed_.push_back(std::move(gone));
}

void Weapon::ClearBuff(bool removeDebug) {
    // Goes from the back, so an erase does not shift the indices still to visit, and later buffs
    // are undone before the earlier ones they may build on.
    for (size_t i = buffList.size(); i-- > 0;) {
        if (!removeDebug && BuffCreater::NameOf(*buffList[i]) == "DebugWeaponBuff") continue;
        RemoveAt(buffList.begin() + long(i));
    }
}

std::vector<WeaponBuff*> Weapon::GetIncreaseWeaponBuffs() const {
    std::vector<WeaponBuff*> out;
    for (const auto& b : buffList)
        if (b->IsWeaponIncreaseBuff) out.push_back(b.get());
    return out;
}

// --- star, table and money -------------------------------------------------------------

void Weapon::SetInitalStarRate(int value) {
    value = std::max(0, value);
    // Stars added by buffs may be negative, never the total.
    ChangeStar(value, std::max(addStarRate_.Get(), -value));
}

// The value is the wanted total and the base stays: with base 2, a value of 5 stores 3 added
// stars, and 0 or less stores -2.
void Weapon::SetStarRate(int value) { ChangeStar(initalStarRate_, std::max(0, value) - initalStarRate_); }

// Buffs are undone while the old star rate still stands and cast again under the new one, without
// leaving the list. The old total is read first because the fields are overwritten.
void Weapon::ChangeStar(int newInital, int newAdd) {
    const int old = StarRate();
    for (auto& b : buffList) b->OnRemove();
    initalStarRate_ = newInital;
    addStarRate_ = newAdd;
    for (auto& b : buffList) b->OnCast(this);
    UpdateStarDamage(old, StarRate());
}

void Weapon::UpdateStarDamage(int origin, int target) {
    const DataManager* data = Data();
    if (!data || origin == target) return;
    // Adds only the difference between the table rows, keeping other changes to the damage: 12
    // with rows 10 and 14 becomes 16.
    SetDamage(damage_ + data->GetWeaponDamageByKey(keyName, target) - data->GetWeaponDamageByKey(keyName, origin));
}

float Weapon::GetWeaponOriginalDamage() const {
    const DataManager* data = Data();
    return data ? data->GetWeaponDamageByKey(keyName, StarRate()) : 0;
}

const WeaponDefine* Weapon::GetWeaponDefine() const {
    const DataManager* data = Data();
    return data ? data->GetWeaponDefine(keyName) : nullptr;
}

// Added stars do not count, and the fraction is cut off: price 100 with base star 2 gives 160 x
// 0.4 = 64, price 101 without stars gives 40.
int Weapon::GetWeaponSellPrice() { return int((float(price) + float(initalStarRate_) * 30) * 0.4f); }

void Weapon::Sell() {
    Broadcast("RpcSetActiveFalse");
    // Position and price are taken while the object is still active. The weapon is switched off,
    // not destroyed here, and the money leaves as a coin drop event.
    const engine::Vector3 at = transform().position();
    const int amount = GetWeaponSellPrice();
    GlobalFunction::CanDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
    CoinDropEvent e(amount, at);
    e.isDropFixed = true;
    EventDispatcher::Instance().Raise(e);
}

// --- save record --------------------------------------------------------------------------

Json Weapon::Serialize() const {
    Json out = Json::object();
    out["KeyName"] = keyName;
    out["StarRate"] = initalStarRate_.Get();
    const engine::Component* loot = LootComponent();
    const engine::Component* sale = SaleComponent();
    out["IsLoot"] = loot && loot->enabled();
    out["IsSale"] = sale && sale->enabled();
    return out;
}

Weapon* Weapon::Deserialize(const Json& json) {
    const std::string key = JsonToString(JsonMember(json, "KeyName"));
    const DataManager* data = Data();
    const engine::Template* prefab = data ? data->GetPrefabByKey(key) : nullptr;
    engine::GameObject* go = prefab ? engine::World::Current()->Instantiate(*prefab) : nullptr;
    Weapon* weapon = go ? go->GetComponent<Weapon>() : nullptr;
    if (!weapon) {
        // A template without a Weapon component has already produced an object, which must not
        // stay in the world.
        if (go) engine::World::Current()->Destroy(go);
        engine::Log::Warning("Weapon: no weapon can be made for \"{}\"; the record is skipped", key);
        return nullptr;
    }
    weapon->Awake();  // the creation step runs at once, even on an inactive object
    // Comes after Awake so that the template buffs are in the list and get recast for the saved
    // star rate.
    weapon->SetInitalStarRate(JsonToInt(JsonMember(json, "StarRate")));
    if (JsonToBool(JsonMember(json, "IsLoot")))
        if (engine::Component* loot = weapon->LootComponent()) loot->SetEnabled(true);
    // Spawning waits until the star rate and loot state are set; broadcasts made before it go
    // nowhere.
    if (IsNetworkServer()) INetworkManager::Instance()->Spawn(go, kNoConnection);
    return weapon;
}

// --- remote call bodies ----------------------------------------------------------------------
// State calls are applied by the host itself: their bodies run on guests only.

void Weapon::RpcTake() {
    if (isServer()) return;
    if (auto* r = render.get()) r->SetAlpha(initalAlpha);
}

void Weapon::RpcDrop() {
    if (isServer()) return;
    if (auto* r = render.get()) {
        r->SetAlpha(1);
        r->SetEnabled(true);
    }
}

void Weapon::RpcSetup(bool isHideNow) {
    if (isServer()) return;
    if (!isHideNow) ShowInside();
}

void Weapon::RpcReset(bool isTakeNow) {
    if (isServer()) return;
    if (isTakeNow) HideInside();
}

// ShowInside raises OnShow on the guest too, whereas OnSetup and OnReset are raised by the host's
// methods only.
void Weapon::RpcShow() {
    if (!isServer()) ShowInside();
}

void Weapon::RpcHide() {
    if (!isServer()) HideInside();
}

void Weapon::RpcAttack() {
    if (auto* a = animator.get()) a->SetTrigger("Attack");
}

void Weapon::RpcSetDamageEntityStatus(engine::GameObject* obj, bool active, engine::Vector3 pos,
                                      engine::Quaternion rot, engine::Vector3 localScale) {
    // The object may be unknown on this guest, in which case the call is dropped.
    if (isServer() || !obj) return;
    obj->SetActive(active);
    obj->transform().SetPosition(pos);
    obj->transform().SetRotation(rot);
    obj->transform().SetLocalScale(localScale);
}

// The guest's half of Sell; the coin drop is raised by the host alone.
void Weapon::RpcSetActiveFalse() {
    if (isServer()) return;
    GlobalFunction::CanDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
}

}  // namespace game
