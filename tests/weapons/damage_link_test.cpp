// The weapons' own templates fire real damage objects: a gun's bullet and a
// sword's swing leave carrying the weapon's numbers and its holder's side.

#include <gtest/gtest.h>

#include "WeaponTestSupport.h"
#include "damage/Bullet.h"
#include "damage/MeleeDamage.h"
#include "engine/core/Template.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/MeleeWeapon.h"
#include "weapons/RangedWeapon.h"

namespace game::weapon_test {
namespace {

// Loads weapons from their templates, gives each a holder, attacks once and inspects the damage
// objects that appear in the world. FromTemplate joins weapon and holder and runs a frame before
// handing the weapon over; Active then finds what the attack put into play. The holder's ID of 42
// and its Player side are the values the rifle's bullet must report.
struct Holder : engine::Component, IWeaponHolder {
    int ID() const override { return 42; }
    Faction GetFaction() const override { return Faction::Player; }
    engine::GameObject& HolderObject() override { return gameObject(); }
    engine::Transform* AimPivotTransform() override { return &transform(); }
};

struct DamageLinkTest : WeaponWorld {
    template <class W>
    W* FromTemplate(const char* name) {
        engine::GameObject* go = world.Instantiate(*engine::Resources::Load(name));
        auto* w = go->GetComponent<W>();
        auto* holder = world.CreateGameObject("Holder")->AddComponent<Holder>();
        w->owner = engine::MakeRef<IWeaponHolder>(holder);
        // The ID is stored next to the owner reference, so both have to be set.
        w->ownerID = holder->ID();
        Frames(1);
        return w;
    }
    template <class T>
    std::vector<T*> Active() {
        // Objects switched off themselves or through a parent are left out, so a hit that has been
        // deactivated counts as gone, just like a destroyed one.
        std::vector<T*> out;
        for (T* t : world.FindObjectsOfType<T>())
            if (t->gameObject().activeInHierarchy()) out.push_back(t);
        return out;
    }
};

TEST_F(DamageLinkTest, TheRiflesBulletsCarryItsNumbersAlongTheAimAndItsRoundsRunDown) {
    auto* rifle = FromTemplate<RangedWeapon>("Weapon/Rifle");
    ASSERT_TRUE(rifle);
    const float before = rifle->bulletRemains;
    AttackInfo info;
    info.direction = {0, 1};
    rifle->Attack(info);
    const std::vector<Bullet*> shots = Active<Bullet>();
    ASSERT_EQ(shots.size(), 1u);
    const Bullet& b = *shots[0];
    EXPECT_EQ(b.ID(), 42);
    EXPECT_EQ(b.GetFaction(), Faction::Player);
    // The damage may vary by a tenth either way: a weapon damage of 10 would allow 9 to 11.
    EXPECT_GE(b.damage, rifle->damage() * 0.9f);
    EXPECT_LE(b.damage, rifle->damage() * 1.1f);
    EXPECT_FLOAT_EQ(b.speed.Get(), rifle->shotSpeed);
    EXPECT_NEAR(b.range, rifle->range(), rifle->rangeOffset + 1e-4f);
    // A unit heading turned by an angle a from the aim has y = cos a. Up to a right angle 1 - cos
    // a is no larger than sin a, so the sine is a generous bound.
    EXPECT_NEAR(b.Heading().y, 1, std::sin(rifle->accuracy * 0.0175f) + 1e-3f) << "along the aim within the spread";
    EXPECT_EQ(rifle->bulletRemains, before - 1);
    ASSERT_TRUE(rifle->lastFlash());
    EXPECT_TRUE(rifle->lastFlash()->activeSelf()) << "the muzzle flash shows";
}

TEST_F(DamageLinkTest, TheHuntingRifleShootsThroughAndTheSwordSwingsAMeleeArea) {
    auto* hunting = FromTemplate<RangedWeapon>("Weapon/HuntingRifle");
    hunting->Attack(AttackInfo{});
    ASSERT_EQ(Active<Bullet>().size(), 1u);
    EXPECT_TRUE(Active<Bullet>()[0]->isPenetration);

    auto* sword = FromTemplate<MeleeWeapon>("Weapon/Sword");
    AttackInfo info;
    info.direction = {1, 0};
    sword->Attack(info);
    const std::vector<MeleeDamage*> swings = Active<MeleeDamage>();
    ASSERT_EQ(swings.size(), 1u);
    EXPECT_EQ(swings[0]->category, DamageCategory::Melee);
    // The aim is along x, so the swing appears one full range out on that axis.
    EXPECT_NEAR(swings[0]->transform().position().x, sword->range(), 1e-4);
    Frames(30);
    EXPECT_TRUE(Active<MeleeDamage>().empty()) << "a swing leaves play by itself";
}

}  // namespace
}  // namespace game::weapon_test
