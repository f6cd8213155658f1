/*
 * Supplies the default behaviour of every buff hook, plus the text form, the resident IDs and the
 * cast counts. A cast sets target and shows the effect, Update counts the time until the holder
 * removes the buff, and OnRemove undoes the cast and clears target. The default hooks change
 * nothing, so a kind overrides only what it needs.
 */
#include "creatures/Buff.h"

#include <atomic>
#include <typeinfo>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

// Resident buff IDs, unique within a world's run; never saved, so they need
// not survive one.
struct ResidentBuffIds {
    int32_t next = 1;
};

}  // namespace

int32_t NextResidentBuffId() {
    // Each world starts again at 1, so an ID says nothing outside its own world.
    if (engine::World* w = engine::World::Current()) return w->Singleton<ResidentBuffIds>().next++;
    // Built outside any world (tools): a process-wide counter keeps them apart.
    static std::atomic<int32_t> loose{1};
    return loose++;
}

// With duration 10 and timer 4 the result is 0.6. The zero test avoids a division by zero.
float Buff::DurationRatio() const { return duration == 0 ? 0 : 1 - durationTimer / duration; }

void Buff::Merge(Buff&) { durationTimer = 0; }

void Buff::Update(float time) {
    durationTimer += time;
    // The removal goes through the holder, which owns the buff; without a holder only the timer
    // advances.
    if (duration > 0 && durationTimer >= duration)
        if (CreatureObject* holder = target.get()) holder->RemoveBuff(this);
}

bool Buff::IsBuffValid(CreatureObject&) { return true; }

bool Buff::OnCast(CreatureObject& creature) {
    if (!IsBuffValid(creature)) return false;
    // Must come before ShowFX, which finds the holder through target. A refused buff keeps target
    // unset.
    target = engine::MakeRef(&creature);
    ShowFX();
    return true;
}

void Buff::OnRemoveInside() { HideFX(); }
void Buff::OnAttack(AttackInfo) {}
// Returning the incoming value, here and in the change hooks below, passes it unchanged to the
// next buff.
float Buff::OnDamage(DamageInfo dmgInfo) { return dmgInfo.damage; }
void Buff::OnHurt(DamageInfo) {}
float Buff::OnHpMaxChange(float, float proposed) { return proposed; }
float Buff::OnHpChange(float, float proposed) { return proposed; }
float Buff::OnShieldChange(float, float proposed) { return proposed; }
void Buff::OnAddWeapon(Weapon&) {}
void Buff::OnDropWeapon(Weapon&) {}
void Buff::OnLoadRobot(RobotObject&) {}
void Buff::OnUnloadRobot() {}
void Buff::BeforeKilled() {}
void Buff::AfterKilled() {}

void Buff::ShowFX() {
    if (fxName.empty()) return;
    if (CreatureObject* holder = target.get()) holder->AddFX(fxName);
}

void Buff::HideFX() {
    if (fxName.empty()) return;
    if (CreatureObject* holder = target.get()) holder->RemoveFX(fxName);
}

std::vector<BuffValue> Buff::GetSerializeVarArray() const { return {}; }

void Buff::OnRemove() {
    // Runs before the reset because HideFX still needs target. An override that does not call the
    // base must hide the effect itself.
    OnRemoveInside();
    target.reset();
}

Json Buff::Serialize() const { return Json(WriteBuffText(BuffCreater::NameOf(*this), GetSerializeVarArray())); }

std::unique_ptr<Buff> Buff::Deserialize(const Json& json) {
    if (!json.is_string()) return nullptr;
    return BuffCreater::GetBuff<Buff>(json.get<std::string>());
}

ResidentBuff::ResidentBuff() { ID = NextResidentBuffId(); }

void ResidentBuff::Update(float) {}

BuffCastCounts* BuffCastCounts::Current() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton<BuffCastCounts>() : nullptr;
}

void BuffCastCounts::Count(const Buff& buff) {
    const std::string_view name = BuffCreater::NameOf(buff);
    if (name.empty()) return;
    // The map's transparent comparison allows a lookup by string_view; a string is built only for
    // a kind's first cast.
    auto it = byKind.find(name);
    if (it == byKind.end()) it = byKind.emplace(std::string(name), 0).first;
    ++it->second;
    ++total;
}

// Compares exact types: a buff and one of a class derived from it do not match.
bool SameBuffClass(const Buff& a, const Buff& b) { return typeid(a) == typeid(b); }

}  // namespace game
