// The fields that templates set on items and weapons.

#include "engine/core/ComponentFields.h"
#include "weapons/ItemObject.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeaponKinds.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

// Each entry ties a key to a member, so the strings are what templates must spell and stay fixed
// even if a member is renamed. An enum entry lists the accepted words; a new PriceType value needs
// a line here before a template can name it.
const auto itemObject = engine::ComponentFields<ItemObject>("ItemObject")
    .Int("id", &ItemObject::id)
    .Term("keyName", &ItemObject::keyName)
    .Text("buff", &ItemObject::buff)
    .Enum<PriceType>("priceType", &ItemObject::priceType,
          {{"Coin", PriceType::Coin}, {"Core", PriceType::Core}, {"Hp", PriceType::Hp}, {"MaxHp", PriceType::MaxHp}})
    .Int("price", &ItemObject::price);

// Inherits brings in the ItemObject keys, so only what Item adds is listed. Within a file, objects
// like these are built from top to bottom, so the base's list exists before the classes that name
// it.
const auto item = engine::ComponentFields<Item>("Item")
    .Inherits<ItemObject>()
    .Term("prefixTerm", &Item::prefixTerm)
    .Term("infoTerm", &Item::infoTerm);

// Damage, crit rate, attack interval, attack rate and range are bound to setters, so a template's
// value takes the same path as a change made in play; the value buffs call four of these setters.
// The rest are written straight into the member, as buffs do with force and critDamageMultiple.
const auto weapon = engine::ComponentFields<Weapon>("Weapon")
    .Inherits<ItemObject>()
    .Enum<Weapon::Type>("type", &Weapon::type, {{"ranged", Weapon::Type::ranged}, {"melee", Weapon::Type::melee}})
    .Enum<HoldMode>("holdMode", &Weapon::holdMode,
          {{"onehand", HoldMode::onehand}, {"twohands", HoldMode::twohands}, {"head", HoldMode::head},
           {"body", HoldMode::body}})
    .Enum<Weapon::AttackTime>("attackTime", &Weapon::attackTime,
          {{"begin", Weapon::AttackTime::begin}, {"end", Weapon::AttackTime::end},
           {"delay", Weapon::AttackTime::delay}, {"endDelay", Weapon::AttackTime::endDelay}})
    .Float("maxAccumulatedTime", &Weapon::maxAccumulatedTime)
    .Int("maxAccumulatedLevel", &Weapon::maxAccumulatedLevel)
    .Template("damageEntity", &Weapon::damageEntity)
    .Float("damage", &Weapon::SetDamage)
    .Float("damageFloatRatio", &Weapon::damageFloatRatio)
    .Float("damageMultiple", &Weapon::damageMultiple)
    .Float("critRate", &Weapon::SetCritRate)
    .Float("critDamageMultiple", &Weapon::critDamageMultiple)
    .Float("attackInterval", &Weapon::SetAttackInterval)
    .Float("attackRateMultiple", &Weapon::SetAttackRateMultiple)
    .Float("reloadTime", &Weapon::reloadTime)
    .Float("reloadRateMultiple", &Weapon::reloadRateMultiple)
    .Float("range", &Weapon::SetRange)
    .Float("rangeOffset", &Weapon::rangeOffset)
    .Float("recoil", &Weapon::recoil)
    .Float("force", &Weapon::force)
    .Ref("weaponBodyParticle", &Weapon::weaponBodyParticle);

// Keys from Weapon, and through it from ItemObject, apply here as well. accuracyAdd is also the
// field that WeaponBuffIncreaseAccuracy lowers and restores, so a template's number is the base on
// which the buff's change rests.
const auto rangedWeapon = engine::ComponentFields<RangedWeapon>("RangedWeapon")
    .Inherits<Weapon>()
    .Float("magazineCapacity", &RangedWeapon::magazineCapacity)
    .Bool("isEnergyAmmo", &RangedWeapon::isEnergyAmmo)
    .Float("energyCoolDownRatio", &RangedWeapon::energyCoolDownRatio)
    .Vec3("firePosition", &RangedWeapon::firePosition)
    .Template("soundParticlePrefab", &RangedWeapon::soundParticlePrefab)
    .Template("soundPowerUpParticlePrefab", &RangedWeapon::soundPowerUpParticlePrefab)
    .Vec3("soundPosition", &RangedWeapon::soundPosition)
    .Float("accuracy", &RangedWeapon::accuracy)
    .Float("accuracyAdd", &RangedWeapon::accuracyAdd)
    .Float("shotSpeed", &RangedWeapon::shotSpeed)
    .Template("fireParticlePrefab", &RangedWeapon::fireParticlePrefab)
    .Template("powerFireParticlePrefab", &RangedWeapon::powerFireParticlePrefab)
    .Bool("isPenetration", &RangedWeapon::isPenetration);

// Adds no keys of its own; the entry gives the type its name and the whole inherited list.
const auto normalRangedWeapon =
    engine::ComponentFields<NormalRangedWeapon>("NormalRangedWeapon").Inherits<RangedWeapon>();
const auto huntingSnipeGun = engine::ComponentFields<HuntingSnipeGun>("HuntingSnipeGun").Inherits<RangedWeapon>();
// Inherits from Weapon directly, so magazine, accuracy and fire position keys do not belong to
// melee weapons.
const auto meleeWeapon = engine::ComponentFields<MeleeWeapon>("MeleeWeapon").Inherits<Weapon>();

}  // namespace
}  // namespace game
