/*
 * Swings share two fields: Update ages comboTimer, AttackInside zeroes it, and AttackAnimation
 * compares it with half a second to choose the suffix and move combo on. InitDamage poses the
 * damage object from the aim direction, with +x standing in when there is no direction.
 */
#include "weapons/MeleeWeapon.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

const bool calls = engine::RegisterClientRpc("RpcPlaySound", &MeleeWeapon::RpcPlaySound);

constexpr float kRadToDeg = 57.29578f;

}  // namespace

std::string MeleeWeapon::AttackAnimation() {
    const char* suffix = "_down";
    // An attack timed at endDelay gets "_down" and leaves combo alone. Otherwise, after a pause,
    // quick swings run "_down", "_up", "_down": the first sets combo to 0, the second reads 0 and
    // sets 1, the third reads 1 and sets 0.
    if (attackTime != AttackTime::endDelay) {
        if (comboTimer < 0.5f) {
            suffix = combo == 0 ? "_up" : "_down";
            combo = 1 - combo;
        } else {
            combo = 0;
        }
    }
    return Weapon::AttackAnimation() + suffix;
}

void MeleeWeapon::Update() {
    Weapon::Update();
    comboTimer += engine::Time::deltaTime();
}

void MeleeWeapon::AttackInside(const AttackInfo& info) {
    Weapon::AttackInside(info);
    comboTimer = 0;
    if (IsSpawnedHost()) SendRpc("RpcPlaySound", info.accumulatedLevel);
    else RpcPlaySound(info.accumulatedLevel);
    SpawnDamageEntity(info, true);
}

void MeleeWeapon::InitDamage(engine::GameObject& obj, const AttackInfo& info) {
    Weapon::InitDamage(obj, info);
    // Set after the base call, so this pose has the last word.
    obj.transform().SetRotation(GetAttackRotation(info));
    obj.transform().SetPosition(GetAttackPosition(info));
}

engine::Quaternion MeleeWeapon::GetAttackRotation(const AttackInfo& info) {
    if (info.direction.x == 0 && info.direction.y == 0) return engine::Quaternion::identity();
    return engine::Quaternion::Euler({0, 0, std::atan2(info.direction.y, info.direction.x) * kRadToDeg});
}

engine::Vector3 MeleeWeapon::GetAttackPosition(const AttackInfo& info) const {
    const float a = std::atan2(info.direction.y, info.direction.x);
    const bool none = info.direction.x == 0 && info.direction.y == 0;
    const engine::Vector3 reach = none ? engine::Vector3{range(), 0, 0}
                                       : engine::Vector3{range() * std::cos(a), range() * std::sin(a), 0};
    return info.aimPivot + reach;
}

void MeleeWeapon::RpcPlaySound(int) {}

}  // namespace game
