// The fields that scene files set on the app's own components, and the
// methods their animators' events call.

#include "app/RangeScene.h"
#include "app/TestScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/sequence/Messages.h"

namespace app {
namespace {

// Ties the text names used in scene data to the C++ members of the app's components. Each constant
// registers one component under a name and chains its fields, each with the member it sets and the
// kind of value it takes, from numbers and text to references and templates. The constants are
// built before main runs, and no code here uses them by name again. A renamed string therefore
// breaks the scenes that use it, while a renamed member does not.
const auto hero = engine::ComponentFields<TestHero>("TestHero")
    .Float("speed", &TestHero::speed)
    .Ref("marker", &TestHero::marker)
    .Ref("gun", &TestHero::gun)
    .Ref("muzzle", &TestHero::muzzle)
    .Ref("skeleton", &TestHero::skeleton);

// Inherits brings in the fields registered for the base class, so a scene can set those on this
// component as well.
const auto heroCreature =
    engine::ComponentFields<TestHeroCreature>("TestHeroCreature").Inherits<game::CreatureObject>();

const auto arena = engine::ComponentFields<TestArena>("TestArena")
    .Ref("hero", &TestArena::hero)
    .Template("monster", &TestArena::monster)
    .Template("guestHero", &TestArena::guestHero)
    .Vec2("monsterSpawn", &TestArena::monsterSpawn)
    .Vec2("guestSpawn", &TestArena::guestSpawn)
    .Float("reviveDelay", &TestArena::reviveDelay);

const auto turret = engine::ComponentFields<TestTurret>("TestTurret")
    .Ref("target", &TestTurret::target)
    .Int("ownerId", &TestTurret::ownerId)
    .Float("first", &TestTurret::first)
    .Float("interval", &TestTurret::interval);

// No fields to set, but the entry still gives the component its name.
const auto pilot = engine::ComponentFields<TestPilot>("TestPilot");

const auto anchor = engine::ComponentFields<BottomAnchor>("BottomAnchor").Float("margin", &BottomAnchor::margin);

const auto shaker = engine::ComponentFields<TestShaker>("TestShaker")
    .Float("first", &TestShaker::first)
    .Float("every", &TestShaker::every);

const auto proximity = engine::ComponentFields<TestProximity>("TestProximity")
    .Ref("target", &TestProximity::target)
    .Float("radius", &TestProximity::radius);

const auto chest = engine::ComponentFields<TestChest>("TestChest")
    .Template("loot", &TestChest::loot)
    .Int("lootCount", &TestChest::lootCount)
    .Ref("sparks", &TestChest::sparks);

const auto rangeKeeper = engine::ComponentFields<RangeKeeper>("RangeKeeper")
    .RefList("dummies", &RangeKeeper::dummies)
    .Float("reviveDelay", &RangeKeeper::reviveDelay)
    .Vec3("spawn1", &RangeKeeper::spawn1)
    .Vec3("spawn2", &RangeKeeper::spawn2)
    .Int("coinGift", &RangeKeeper::coinGift);

// The base's fields come with Inherits; only the two that the pad adds are listed here.
const auto payPad = engine::ComponentFields<RangePayPad>("RangePayPad")
    .Inherits<game::InteractiveObject>()
    .Text("pay", &RangePayPad::pay)
    .Int("amount", &RangePayPad::amount);

const auto cardSpot = engine::ComponentFields<RangeCardSpot>("RangeCardSpot").Text("card", &RangeCardSpot::card);

// These names are matched as text when an animation event calls the chest, so they must stay equal
// to the event names.
const engine::MessageRegistration<TestChest> dropLoot("DropLoot", &TestChest::DropLoot);
const engine::MessageRegistration<TestChest> playSound("PlaySound", &TestChest::PlaySound);

}  // namespace
}  // namespace app
