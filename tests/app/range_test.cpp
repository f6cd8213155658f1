// The weapon range as its file builds it, played through its input reader
// with a virtual controller: hold Attack, reload, switch and pick up, with
// the shots, the magazine, the reload's timing and the dummies' health
// checked; and a picture of the range in mid-fire, written for review.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/RangeScene.h"
#include "damage/DamageObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/input/InputManager.h"
#include "engine/render/RenderTarget.h"
#include "frame/GameManager.h"
#include "net/KTNetworkManager.h"
#include "player/HumanoidObject.h"
#include "support/TestSupport.h"
#include "weapons/RangedWeapon.h"

namespace {

using engine::Vector3;
namespace Pad = engine::JoystickElement;

class RangeTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        auto& input = world.Singleton<engine::InputManager>();
        pad = &input.AddVirtualController();
        input.GetPlayer(0)->AddController(*pad, true);
        world.scenes().LoadScene("WeaponRange");
        // As the game runs: a solo host decides the hits.
        game::GameManager::Managers();
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        Frames(2);
        ASSERT_EQ(world.scenes().GetActiveScene().name, "WeaponRange");
        engine::GameObject* go = world.Find("Humanoid");
        ASSERT_TRUE(go);
        h = go->GetComponent<game::HumanoidObject>();
        ASSERT_TRUE(h);
    }
    game::CreatureObject* Dummy(const char* name) {
        engine::GameObject* go = world.Find(name);
        return go ? go->GetComponent<game::CreatureObject>() : nullptr;
    }
    // Puts the humanoid somewhere, at rest, aiming along the right stick.
    void Place(Vector3 at, engine::Vector2 aim) {
        h->transform().SetPosition(at);
        pad->SetAxis(Pad::RightStickX, aim.x);
        pad->SetAxis(Pad::RightStickY, aim.y);
        Frames(2);
        pad->SetAxis(Pad::RightStickX, 0);
        pad->SetAxis(Pad::RightStickY, 0);
        Frames(1);
    }
    void Press(int button) {
        pad->SetButton(button, true);
        Frames(1);
        pad->SetButton(button, false);
        Frames(1);
    }
    game::RangedWeapon* Gun() const { return dynamic_cast<game::RangedWeapon*>(h->CurrentWeapon()); }
    int Shots() const {
        int n = 0;
        for (auto* d : world.FindObjectsOfType<game::DamageObject>()) n += d->gameObject().activeInHierarchy();
        return n;
    }

    engine::Controller* pad = nullptr;
    game::HumanoidObject* h = nullptr;
};

TEST_F(RangeTest, HoldingAttackFiresAtTheIntervalReloadTakesItsTimeSwitchAndPickUpChangeTheHands) {
    ASSERT_EQ(h->weaponList.size(), 2u);
    game::RangedWeapon* pistol = Gun();
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->keyName, "weapon_pistol");
    EXPECT_EQ(h->weaponList[1]->keyName, "weapon_sword");

    // The marker sits 4 out along the stick, stays when it is let go, and the humanoid aims at it.
    Place({1, -0.5f, 0}, {1, 0});
    engine::GameObject* marker = world.Find("Aim");
    EXPECT_NEAR(marker->transform().position().x, 5, 0.2f);
    EXPECT_EQ(h->target.get(), marker);
    EXPECT_GT(h->attackDirection.x, 0.95f);

    game::CreatureObject* dummy = Dummy("Dummy B");  // at (6, -0.5): 5 ahead
    ASSERT_TRUE(dummy);
    EXPECT_FLOAT_EQ(dummy->CurrentHp(), 40);
    const float full = pistol->bulletRemains;
    pad->SetButton(Pad::RightShoulder, true);
    Frames(1);
    EXPECT_EQ(pistol->bulletRemains, full - 1) << "the press fires at once";
    Frames(40);  // 0.67 s held in all: shots at 0, 0.3 and 0.6
    pad->SetButton(Pad::RightShoulder, false);
    Frames(1);
    EXPECT_EQ(pistol->bulletRemains, full - 3);
    Frames(30);  // the bullets reach the dummy, 5 away at 18 a second
    EXPECT_LT(dummy->CurrentHp(), 40);
    EXPECT_GE(dummy->CurrentHp(), 40 - 3 * 11 * 2) << "three hits at most, crits included";
    EXPECT_EQ(Shots(), 0) << "every bullet ended on the dummy";

    // Reload: 1.2 s with the pistol's idle coming back after it.
    Press(Pad::B);
    Frames(60);  // 1 s in
    EXPECT_EQ(pistol->bulletRemains, full - 3);
    Frames(18);
    EXPECT_EQ(pistol->bulletRemains, full);

    Press(Pad::Y);
    EXPECT_EQ(h->CurrentWeapon()->keyName, "weapon_sword");

    // Next to the rifle on the floor: the sword in hand goes down, the rifle comes up.
    game::Weapon* sword = h->CurrentWeapon();
    Place({-4, -3.0f, 0}, {1, 0});
    Press(Pad::X);
    ASSERT_EQ(h->weaponList.size(), 2u);
    EXPECT_EQ(h->CurrentWeapon()->keyName, "weapon_rifle");
    EXPECT_EQ(h->weaponList[1]->keyName, "weapon_pistol");
    EXPECT_FALSE(sword->IsTake);

    // Far from anything on the floor, Interaction picks up nothing.
    Place({3, 3, 0}, {1, 0});
    Press(Pad::X);
    EXPECT_EQ(h->CurrentWeapon()->keyName, "weapon_rifle");
}

TEST_F(RangeTest, ADeadDummyComesBackWholeWhereItStood) {
    game::CreatureObject* dummy = Dummy("Dummy A");
    ASSERT_TRUE(dummy);
    const Vector3 at = dummy->transform().position();
    game::DamageInfo hit;
    hit.damage = 100;
    hit.faction = game::Faction::Player;
    hit.forceVector = {3, 0};
    dummy->OnDamage(hit);
    EXPECT_FALSE(dummy->IsAlive());
    Frames(150);
    EXPECT_FALSE(dummy->IsAlive()) << "not before 3 s";
    Frames(40);
    EXPECT_TRUE(dummy->IsAlive());
    EXPECT_FLOAT_EQ(dummy->CurrentHp(), 40);
    EXPECT_NEAR((dummy->transform().position() - at).magnitude(), 0, 0.05f);
}

TEST_F(RangeTest, APictureInMidFireShowsTheBullets) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    Place({1, -0.5f, 0}, {1, 0});
    pad->SetButton(Pad::RightShoulder, true);
    Frames(21);  // two shots in flight
    target->Draw(world);
    const std::string path = (std::filesystem::path(BINARY_DIR) / "range_mid_fire.png").string();
    EXPECT_TRUE(target->SavePNG(path));
    // The camera frames the humanoid at the middle; the bullets' warm yellow
    // (#FFE890 at their core) lies to its right.
    int warm = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 640; x < 1100; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            warm += c.r > 0.9f && c.g > 0.8f && c.b < 0.7f;
        }
    EXPECT_GT(warm, 10) << "see " << path;
}

}  // namespace
