// The fields that template files set on damage objects, movements and emitters.

#include "damage/AreaDamage.h"
#include "damage/BulletMovements.h"
#include "damage/DamageEmitter.h"
#include "damage/ThroughObject.h"
#include "engine/core/ComponentFields.h"
#include "frame/services/SoundComponents.h"

namespace game {
namespace {

using engine::ComponentFields;

// Constructed for its side effect during static initialization; the constant itself is not read
// afterwards. No settings are chained on, so the entry supplies just the type's name.
const auto through = ComponentFields<ThroughObject>("ThroughObject");

// How far a template value lasts depends on Init. Its defaults replace force with 0, critRate with
// 0 and critMultiple with 2, so a template critRate of 0.3 is lost on a call that passes only
// owner and side. The template's damage survives such a call, and Init leaves category and
// attribute alone. The enum strings are the template vocabulary: reordering the C++ enum is
// harmless, while renaming a string breaks templates that use it.
const auto damageObject = ComponentFields<DamageObject>("DamageObject")
    .Float("damage", &DamageObject::damage)
    .Float("critRate", &DamageObject::critRate)
    .Float("critMultiple", &DamageObject::critMultiple)
    .Float("force", &DamageObject::force)
    .Enum<DamageCategory>("category", &DamageObject::category,
                          {{"Unknown", DamageCategory::Unknown}, {"Range", DamageCategory::Range},
                           {"Melee", DamageCategory::Melee}, {"AOE", DamageCategory::AOE}})
    .Enum<DamageAttribute>("attribute", &DamageObject::attribute,
                           {{"Normal", DamageAttribute::Normal}, {"Fire", DamageAttribute::Fire},
                            {"Ice", DamageAttribute::Ice}, {"Poison", DamageAttribute::Poison}});

// Names DamageObject as its base instead of repeating damage, category and the rest, so a setting
// added there needs no second line here.
const auto bullet = ComponentFields<Bullet>("Bullet")
    .Inherits<DamageObject>()
    .Int("refractionTimes", &Bullet::refractionTimes)
    .Bool("refractionOnPenetration", &Bullet::refractionOnPenetration)
    .Float("refractionSpeedRatio", &Bullet::refractionSpeedRatio)
    .Template("refractionParticle", &Bullet::refractionParticle)
    .Ref("refractionSoundMod", &Bullet::refractionSoundMod);
const auto bulletRefraction = ComponentFields<BulletRefraction>("BulletRefraction").Inherits<Bullet>();
// Its base is Bullet, not DamageObject directly, which puts the refraction settings in its chain
// as well.
const auto residue = ComponentFields<BulletResidue>("BulletResidue")
    .Inherits<Bullet>()
    .Template("residue", &BulletResidue::residue)
    .Float("damageRatio", &BulletResidue::damageRatio);

// Movements name no base, so none of the attack numbers belong to them; those stay on the damage
// object's own entry.
const auto vortex = ComponentFields<BulletMovementVortex>("BulletMovementVortex")
    .Float("rotate", &BulletMovementVortex::rotate)
    .Float("rotateSubRate", &BulletMovementVortex::rotateSubRate)
    .Float("minRotate", &BulletMovementVortex::minRotate)
    .Bool("autoDestroy", &BulletMovementVortex::autoDestroy);
// autoDestroy is listed again because this entry does not inherit from the other vortex movement.
const auto multiVortex = ComponentFields<BulletMovementMultiVortex>("BulletMovementMultiVortex")
    .Float("maxRotate", &BulletMovementMultiVortex::maxRotate)
    .Float("rotateAddRate", &BulletMovementMultiVortex::rotateAddRate)
    .Bool("isRandomTimer", &BulletMovementMultiVortex::isRandomTimer)
    .Bool("autoDestroy", &BulletMovementMultiVortex::autoDestroy);
const auto sine = ComponentFields<BulletMovementSine>("BulletMovementSine")
    .Float("amplitude", &BulletMovementSine::amplitude)
    .Float("amplitudeAddRate", &BulletMovementSine::amplitudeAddRate);
const auto random = ComponentFields<BulletMovementRandom>("BulletMovementRandom")
    .Float("maxAngle", &BulletMovementRandom::maxAngle)
    .Float("coolDown", &BulletMovementRandom::coolDown);
const auto floatUp = ComponentFields<BulletMovementFloat>("BulletMovementFloat")
    .Float("addRate", &BulletMovementFloat::addRate)
    .Float("maxRate", &BulletMovementFloat::maxRate);
// The key is isAutoDestroy here but autoDestroy on the two vortex movements. Keys are plain
// strings, so the compiler cannot catch a mix-up between them.
const auto track = ComponentFields<BulletMovementTrack>("BulletMovementTrack")
    .Float("maxTrackAngle", &BulletMovementTrack::maxTrackAngle)
    .Float("trackRate", &BulletMovementTrack::trackRate)
    .Bool("isAutoDestroy", &BulletMovementTrack::isAutoDestroy);
const auto drop = ComponentFields<BulletMovementDrop>("BulletMovementDrop")
    .Text("finalLayer", &BulletMovementDrop::finalLayer)
    .Float("verticalSpeedBegin", &BulletMovementDrop::verticalSpeedBegin)
    .Float("casingHeightBegin", &BulletMovementDrop::casingHeightBegin)
    .Float("gravity", &BulletMovementDrop::gravity)
    .Float("angularSpeedMin", &BulletMovementDrop::angularSpeedMin)
    .Float("angularSpeedMax", &BulletMovementDrop::angularSpeedMax)
    .Float("bounce", &BulletMovementDrop::bounce)
    .Ref("soundMod", &BulletMovementDrop::soundMod);

const auto melee = ComponentFields<MeleeDamage>("MeleeDamage")
    .Inherits<DamageObject>()
    .Float("damageDuration", &MeleeDamage::damageDuration);
const auto reboundMelee = ComponentFields<ReboundMeleeDamage>("ReboundMeleeDamage").Inherits<MeleeDamage>();
// The chain runs through MeleeDamage to DamageObject, so damageDuration sits beside damageInterval
// for this type.
const auto meleePeriod = ComponentFields<MeleePeriodDamage>("MeleePeriodDamage")
    .Inherits<MeleeDamage>()
    .Float("damageInterval", &MeleePeriodDamage::damageInterval);
// Goes straight to DamageObject, unlike MeleePeriodDamage. It therefore lists damageInterval
// itself and has no damageDuration key.
const auto reboundPeriod = ComponentFields<ReboundMeleePeriodDamage>("ReboundMeleePeriodDamage")
    .Inherits<DamageObject>()
    .Float("damageInterval", &ReboundMeleePeriodDamage::damageInterval);
// The longest chain among the melee kinds: MeleePeriodDamage gives the interval, MeleeDamage the
// duration and DamageObject the attack numbers.
const auto suck = ComponentFields<SuckDamage>("SuckDamage")
    .Inherits<MeleePeriodDamage>()
    .Ref("suckSoundMod", &SuckDamage::suckSoundMod);

// The size enum is nested in AOECreater, hence the qualified names. Its strings are separate from
// the C++ names and must stay in step with the templates.
const auto aoeCreater = ComponentFields<AOECreater>("AOECreater")
    .Inherits<DamageObject>()
    .Float("radius", &AOECreater::radius)
    .Ref("explosionSound", &AOECreater::explosionSound)
    .Enum<AOECreater::ExplosionFXSize>("explosionFX", &AOECreater::explosionFX,
                                       {{"Custom", AOECreater::ExplosionFXSize::Custom},
                                        {"S", AOECreater::ExplosionFXSize::S},
                                        {"M", AOECreater::ExplosionFXSize::M},
                                        {"L", AOECreater::ExplosionFXSize::L}})
    .Template("fxPrefab", &AOECreater::fxPrefab);
// Has only the DamageObject settings; radius and the explosion's sound and picture are keys of
// AOECreater.
const auto aoeExplosion = ComponentFields<AOEExplosion>("AOEExplosion").Inherits<DamageObject>();
const auto period = ComponentFields<PeriodDamage>("PeriodDamage")
    .Inherits<DamageObject>()
    .Float("damageInterval", &PeriodDamage::damageInterval)
    .Float("duration", &PeriodDamage::duration);
// Shares the damageInterval key with PeriodDamage but inherits nothing from it, so duration is not
// a key here.
const auto switchArea = ComponentFields<SwitchDamage>("SwitchDamage")
    .Inherits<DamageObject>()
    .Float("damageInterval", &SwitchDamage::damageInterval);
const auto creatureDamage = ComponentFields<CreatureDamage>("CreatureDamage").Inherits<DamageObject>();
const auto bodyDamage = ComponentFields<BodyCreatureDamage>("BodyCreatureDamage").Inherits<DamageObject>();
// The period is called interval on this type, not damageInterval as on the other periodic kinds.
const auto continues = ComponentFields<CreatureContinuesDamage>("CreatureContinuesDamage")
    .Inherits<DamageObject>()
    .Float("interval", &CreatureContinuesDamage::interval);
const auto mutex = ComponentFields<MutexDamage>("MutexDamage").Inherits<DamageObject>();
const auto death = ComponentFields<DeathDamage>("DeathDamage").Inherits<DamageObject>();
const auto endParticle = ComponentFields<DamageEndParticle>("DamageEndParticle")
    .Template("hitParticle", &DamageEndParticle::hitParticle);

// buff is registered as text while damageEntity and emitParticle are registered as templates,
// although the three members are plain strings. buffList and effectList are left out because Init
// rebuilds the first from buff and empties the second. Owner and side also arrive through Init
// rather than from a template.
const auto emitter = ComponentFields<DamageEmitter>("DamageEmitter")
    .Text("buff", &DamageEmitter::buff)
    .Template("damageEntity", &DamageEmitter::damageEntity)
    .Float("damage", &DamageEmitter::damage)
    .Float("critRate", &DamageEmitter::critRate)
    .Float("critMultiple", &DamageEmitter::critMultiple)
    .Template("emitParticle", &DamageEmitter::emitParticle)
    .Ref("soundMod", &DamageEmitter::soundMod);
// isDivisionMode and remainTimes are not template settings; SetDivisionMode sets the two together
// from code. accuracy is a number of degrees, so a larger value means a wider spread, and its
// default of 0 means no random turn.
const auto bulletEmitter = ComponentFields<BulletEmitter>("BulletEmitter")
    .Inherits<DamageEmitter>()
    .Float("speed", &BulletEmitter::speed)
    .Float("range", &BulletEmitter::range)
    .Float("force", &BulletEmitter::force)
    .Float("offset", &BulletEmitter::offset)
    .Bool("isPenetration", &BulletEmitter::isPenetration)
    .Float("accuracy", &BulletEmitter::accuracy);
// angleUnit is not listed because it is derived from bulletCount when the emitter starts: 12
// bullets give a step of 360 / 12 = 30 degrees. A count changed later needs the step worked out
// again.
const auto around = ComponentFields<BulletSetAround>("BulletSetAround")
    .Inherits<BulletEmitter>()
    .Int("bulletCount", &BulletSetAround::bulletCount)
    .Float("rotationZ", &BulletSetAround::rotationZ);
// bulletCount starts at 0 in the class, so a template has to give it for a fan to appear; angle
// already starts at 70.
const auto sector = ComponentFields<BulletSetSector>("BulletSetSector")
    .Inherits<BulletEmitter>()
    .Int("bulletCount", &BulletSetSector::bulletCount)
    .Float("angle", &BulletSetSector::angle);
// intervalWidth is a distance between bullets and starts at 0.5, unlike the interval of the timed
// patterns, which is in seconds.
const auto row = ComponentFields<BulletSetRow>("BulletSetRow")
    .Inherits<BulletEmitter>()
    .Int("bulletCount", &BulletSetRow::bulletCount)
    .Float("rotationZ", &BulletSetRow::rotationZ)
    .Float("intervalWidth", &BulletSetRow::intervalWidth)
    .Bool("isBothSide", &BulletSetRow::isBothSide);
const auto line = ComponentFields<BulletSetLine>("BulletSetLine")
    .Inherits<BulletEmitter>()
    .Int("bulletCount", &BulletSetLine::bulletCount)
    .Float("interval", &BulletSetLine::interval);
// The two counts multiply: bulletLineCount 3 with bulletSectorCount 5 makes three fans of five, 15
// bullets in total. angle applies within a fan, interval between fans.
const auto sectorLine = ComponentFields<BulletSetSectorAndLine>("BulletSetSectorAndLine")
    .Inherits<BulletEmitter>()
    .Int("bulletLineCount", &BulletSetSectorAndLine::bulletLineCount)
    .Float("interval", &BulletSetSectorAndLine::interval)
    .Int("bulletSectorCount", &BulletSetSectorAndLine::bulletSectorCount)
    .Float("angle", &BulletSetSectorAndLine::angle);
// Adds no keys, as the type differs from BulletEmitter only in how it sets up each bullet.
const auto autoTrack = ComponentFields<BulletAutoTrackEmitter>("BulletAutoTrackEmitter").Inherits<BulletEmitter>();
// Built on DamageEmitter, not BulletEmitter, so speed, force, accuracy and isPenetration are not
// keys here. range and offset are its own members despite the shared names, and its offset starts
// at 3 rather than 0. The spelling Thron is part of the type name and the sound key, so templates
// must use it as it stands.
const auto thorn = ComponentFields<ThronEmitter>("ThronEmitter")
    .Inherits<DamageEmitter>()
    .Float("range", &ThronEmitter::range)
    .Float("offset", &ThronEmitter::offset)
    .Float("interval", &ThronEmitter::interval)
    .Ref("thronSoundMod", &ThronEmitter::thronSoundMod)
    .Int("width", &ThronEmitter::width);
// A Bullet that refers to an emitter, so its own flight settings and those of the shots it fires
// live on two separate components. timer is running state and is left out.
const auto emitBullet = ComponentFields<EmitBullet>("EmitBullet")
    .Inherits<Bullet>()
    .Ref("emitter", &EmitBullet::emitter)
    .Bool("isFirstEmit", &EmitBullet::isFirstEmit)
    .Float("emitCoolDown", &EmitBullet::emitCoolDown)
    .Ref("emitSound", &EmitBullet::emitSound);

}  // namespace
}  // namespace game
