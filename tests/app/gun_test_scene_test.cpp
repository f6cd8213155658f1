// The gun bench as its scene file builds it: every ranged weapon of the
// weapon table in its column with nobody holding it, the buttons pressed
// with the mouse (fire: every ready gun attacks with the bench's record;
// idle stops; reload reloads every gun that takes one), the wall catching
// the shots, and a picture of the bench while it fires.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "WorldShot.h"
#include "damage/Bullet.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/input/InputManager.h"
#include "engine/render/RenderTarget.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "net/KTNetworkManager.h"
#include "support/TestSupport.h"
#include "weapons/GunTest.h"
#include "weapons/RangedWeapon.h"
#include "weapons/WeaponBuff.h"

namespace {

using engine::Vector2;

// Keeps every record its weapon attacked with.
struct AttackLog : game::WeaponBuff {
    std::vector<game::AttackInfo>* out = nullptr;
    void OnAttack(game::AttackInfo info) override { out->push_back(info); }
};

class GunBench : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        input = &world.Singleton<engine::InputManager>();
        world.DontDestroyOnLoad(world.Instantiate(*engine::Resources::Load("UI/EventSystem")));
        world.scenes().LoadScene("GunTest");
        game::GameManager::Managers();
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        Frames(2);
        ASSERT_EQ(world.scenes().GetActiveScene().name, "GunTest");
        bench = world.FindObjectOfType<game::GunTest>();
        ASSERT_TRUE(bench);
    }
    // A left click at a point of the 1280 by 720 screen.
    void Click(Vector2 at) {
        input->SetMousePosition(at);
        Frames(1);
        input->mouse().SetButton(engine::MouseElement::LeftButton, true);
        Frames(1);
        input->mouse().SetButton(engine::MouseElement::LeftButton, false);
        Frames(1);
    }
    // The buttons stand at the right edge, 48 high with 16 between them.
    void Idle() { Click({1166, 296}); }
    void Fire() { Click({1166, 360}); }
    void Reload() { Click({1166, 424}); }

    std::vector<game::RangedWeapon*> Guns() const {
        std::vector<game::RangedWeapon*> out;
        for (const auto& g : bench->guns)
            if (g) out.push_back(g.get());
        return out;
    }
    std::map<game::RangedWeapon*, std::vector<game::AttackInfo>> LogAttacks() {
        std::map<game::RangedWeapon*, std::vector<game::AttackInfo>> logs;
        for (game::RangedWeapon* g : Guns()) logs[g];
        for (auto& [g, log] : logs) {
            auto buff = std::make_unique<AttackLog>();
            buff->out = &log;
            g->AddBuff(std::move(buff));
        }
        return logs;
    }
    std::vector<game::Bullet*> LiveBullets() const {
        std::vector<game::Bullet*> out;
        for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>())
            if (b->gameObject().activeInHierarchy()) out.push_back(b);
        return out;
    }

    engine::InputManager* input = nullptr;
    game::GunTest* bench = nullptr;
};

TEST_F(GunBench, EveryRangedWeaponOfTheTableStandsInAColumnFacingRightUnheld) {
    auto* data = game::GameManager::GetManager<game::DataManager>();
    ASSERT_TRUE(data && data->config);
    std::multiset<std::string> ranged;
    for (const game::WeaponDefine& row : data->config->Weapon) {
        const engine::Template* t = data->GetPrefabByKey(row.Key);
        ASSERT_TRUE(t) << row.Key;
        engine::GameObject* probe = world.Instantiate(*t);
        if (probe->GetComponent<game::RangedWeapon>()) ranged.insert(row.Key);
        world.Destroy(probe);
    }
    Frames(1);
    std::multiset<std::string> benched;
    std::set<float> heights;
    for (game::RangedWeapon* g : Guns()) {
        benched.insert(g->keyName);
        heights.insert(g->transform().position().y);
        EXPECT_FLOAT_EQ(g->transform().position().x, -7) << g->keyName;
        EXPECT_NEAR(g->transform().rotation().eulerAngles().z, 0, 1e-3f) << g->keyName;
        EXPECT_FALSE(g->owner) << g->keyName;
        EXPECT_FALSE(g->IsTake) << g->keyName;
    }
    EXPECT_EQ(benched, ranged);
    EXPECT_EQ(heights.size(), benched.size()) << "one gun to a place in the column";
    EXPECT_FALSE(bench->isFired) << "the bench starts idle";
}

TEST_F(GunBench, FireMakesEveryReadyGunAttackWithTheBenchRecordUntilIdle) {
    auto logs = LogAttacks();
    ASSERT_GE(logs.size(), 2u);
    // One gun not ready: its magazine is empty.
    game::RangedWeapon* empty = nullptr;
    for (game::RangedWeapon* g : Guns())
        if (!g->isEnergyAmmo) empty = g;
    ASSERT_TRUE(empty);
    empty->bulletRemains = 0;
    // A gun laid after the start is not the bench's.
    engine::GameObject* late = world.Instantiate(*engine::Resources::Load("Weapon/Pistol"));
    late->transform().SetPosition({-3, 0, 0});
    std::vector<game::AttackInfo> lateLog;
    {
        auto buff = std::make_unique<AttackLog>();
        buff->out = &lateLog;
        late->GetComponent<game::RangedWeapon>()->AddBuff(std::move(buff));
    }

    Fire();
    EXPECT_TRUE(bench->isFired);
    for (auto& [g, log] : logs) {
        if (g == empty) {
            EXPECT_TRUE(log.empty()) << "a gun that cannot attack does not";
            continue;
        }
        ASSERT_FALSE(log.empty()) << g->keyName;
        game::AttackInfo expected;
        expected.ownerID = 0;
        expected.faction = game::Faction::Neutral;
        expected.aimPivot = g->transform().position();
        expected.direction = {1, 0};
        expected.accumulatedLevel = 0;
        expected.critRateAdd = 0;
        EXPECT_EQ(log.front(), expected) << g->keyName;
        // One attack a frame at most, held to the gun's own interval.
        EXPECT_LE(int(log.size()), 2) << g->keyName;
    }
    EXPECT_TRUE(lateLog.empty());
    EXPECT_FALSE(LiveBullets().empty());

    Idle();
    EXPECT_FALSE(bench->isFired);
    std::map<game::RangedWeapon*, size_t> before;
    for (auto& [g, log] : logs) before[g] = log.size();
    Frames(60);
    for (auto& [g, log] : logs) EXPECT_EQ(log.size(), before[g]) << g->keyName << " attacks while idle";
}

TEST_F(GunBench, ReloadRefillsEveryGunThatTakesAReload) {
    Fire();
    Frames(30);
    Idle();
    Frames(30);  // a reload is refused within 0.3 s of a shot
    float longest = 0;
    for (game::RangedWeapon* g : Guns()) {
        if (g->isEnergyAmmo) continue;
        g->bulletRemains = 0;
        longest = std::max(longest, g->ReloadTime());
    }
    Reload();
    EXPECT_FALSE(bench->isFired) << "reload does not fire";
    for (game::RangedWeapon* g : Guns())
        EXPECT_EQ(g->IsReloading(), !g->isEnergyAmmo) << g->keyName;
    Frames(int(longest * 60) + 5);
    for (game::RangedWeapon* g : Guns()) {
        if (g->isEnergyAmmo) continue;
        EXPECT_FALSE(g->IsReloading()) << g->keyName;
        EXPECT_FLOAT_EQ(g->bulletRemains, g->MagazineCapacity()) << g->keyName;
    }
}

// The wall's front half ends the plain shots; a shot that goes through one
// thing goes through it and ends on the back half.
TEST_F(GunBench, TheWallStopsEveryShot) {
    Fire();
    int seen = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        for (game::Bullet* b : LiveBullets()) {
            ++seen;
            EXPECT_LT(b->transform().position().x, 7) << "a shot passed the wall";
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(GunBench, APictureWhileFiringShowsShotsBetweenTheColumnAndTheWall) {
    Fire();
    Frames(20);
    auto target = world_shot::Shoot(world, {1280, 720}, BINARY_DIR, "gun_test_firing");
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    auto count = [&](int x0, int x1, int y0, int y1, auto&& is) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += is(target->PixelAt(x, y));
        return n;
    };
    // The player guns' shots are a warm yellow (#FFE890 at their core).
    auto shot = [](engine::Color c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.7f; };
    // The camera shows 11.2 units from top to bottom: 64 pixels a unit, x -7
    // at 190, the wall from x 5 to 7 at 961 to 1090.
    EXPECT_GT(count(300, 940, 40, 680, shot), 20) << "shots in the air";
    for (int y0 : {40, 480}) EXPECT_EQ(count(1100, 1210, y0, y0 + 200, shot), 0) << "nothing beyond the wall";
    // The three buttons' faces in their grey blue.
    auto face = [](engine::Color c) { return c.b > c.r + 0.05f && c.b > 0.3f && c.b < 0.6f; };
    for (int y : {296, 360, 424}) EXPECT_GT(count(1090, 1250, y - 20, y + 20, face), 200) << y;
}

// The lasting camera controller carries the screenshot key.
TEST_F(GunBench, F1WritesTheMainCamerasPictureToTheDataFolder) {
    const std::filesystem::path file = std::filesystem::path(world.dataPath()) / "Screenshot.png";
    engine::Controller& keys = input->keyboard();
    const int f1 = keys.FindElement("F1")->id;
    keys.SetButton(f1, true);
    Frames(1);
    keys.SetButton(f1, false);
    Frames(1);
    std::ifstream in(file, std::ios::binary);
    std::string png{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(testing_support::PngSize(png), (engine::Vector2Int{1280, 720})) << file;
}

}  // namespace
