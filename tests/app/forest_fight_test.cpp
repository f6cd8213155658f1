// Forest fights played to their end: the binary's start (a single-player run
// on a local host) loads the Forest's start room, a Normal room whose
// encounter calls in the Forest's enemies, and a player on a virtual
// controller fights them as a person would: aims at the nearest living enemy
// and fires, keeps its distance, sidesteps, reloads. The enemies must see the
// player, come at it, attack it and die; the room must open again. Then the
// same in the Normal room deepest on the main path, with its waves and extras.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/ForestRun.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/camera/CameraController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIEnemyRadar.h"
#include "hud/UIPlayerHUD.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "level/rooms/EnemySpawnGroup.h"
#include "player/PlayerObject.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using forest_run::EnemyRecord;
using game::CreatureObject;

constexpr int kFightBound = 120 * 60;  // frames: two minutes of game time

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

class ForestFightTest : public forest_run::ForestFightRun {
protected:
    void SetUp() override {
        StartCountedRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
    }

    int OpenExits() const {
        const int open = engine::Layers::NameToLayer("Trigger");
        int n = 0;
        for (game::RoomExit* e : level->GetRoomExits())
            n += e->IsUsable() && !e->isLockdown && e->gameObject().layer() == open;
        return n;
    }

    // Waits for the room's encounter, fights it out and checks what a player
    // would see: the exits close, every enemy comes, notices the player,
    // attacks and dies, the room opens again, and nothing logs an error.
    void FightThroughTheRoom() {
        const std::string scene = level->CurrentRoom()->sceneName;
        for (int i = 0; i < 120 && LivingEnemies().empty(); ++i) Frames(1);
        ASSERT_FALSE(LivingEnemies().empty()) << scene << ": its encounter brought nobody";
        EXPECT_TRUE(level->IsRoomLocked());
        EXPECT_EQ(tally.locks, 1);
        EXPECT_EQ(OpenExits(), 0) << "the exits close for the fight";

        const int frames = Fight();
        const std::string report = Report();
        ASSERT_TRUE(Player()->IsAlive()) << scene << ": the player fell after " << frames * kFrame << " s: " << report;
        ASSERT_LT(frames, kFightBound) << scene << " was not cleared in " << kFightBound * kFrame << " s: " << report;
        // An enemy shot down from afar at once may not have seen anyone; one
        // that lived 3 s in the player's fire has.
        for (const EnemyRecord& r : enemies) {
            if (r.framesAlive >= 180) {
                EXPECT_TRUE(r.hadTarget) << r.key << " never took the player as its target";
            }
            EXPECT_TRUE(r.died) << r.key;
        }
        EXPECT_TRUE(std::any_of(enemies.begin(), enemies.end(),
                                [](const EnemyRecord& r) { return r.nearest < r.firstDistance - 1; }))
            << "no enemy came closer: " << report;
        int hits = 0;
        for (auto [category, n] : hitsOnPlayer) hits += n;
        EXPECT_TRUE(hits > 0 || enemyShots > 0) << "no enemy attacked: " << report;
        EXPECT_EQ(tally.deaths, int(enemies.size()));
        EXPECT_EQ(tally.unlocks, 1);
        EXPECT_FALSE(level->IsRoomLocked());
        EXPECT_GT(OpenExits(), 0) << "an exit opens once the room is cleared";
        for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        std::cout << scene << " cleared in " << frames * kFrame << " s; " << report << "\n";
    }
};

TEST_P(ForestFightTest, TheStartRoomsEnemiesSeeApproachAttackAndDieAndTheRoomOpens) {
    const game::RoomNode* room = level->CurrentRoom();
    ASSERT_EQ(room->type, game::RoomCategory::Normal);
    ASSERT_EQ(room->pos, (engine::Vector3Int{0, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(FightThroughTheRoom());
}

// The Normal room farthest along the main path plays the waves the map gave
// it and, from MainIndex 4 on, extra enemies after each: travelled to
// (as from the map screen) once the start room is clear, and fought out.
TEST_P(ForestFightTest, TheDeepestNormalRoomIsFoughtWaveByWave) {
    ASSERT_NO_FATAL_FAILURE(FightThroughTheRoom());
    game::RoomNode* deep = nullptr;
    for (const auto& r : level->Map()->nodes())
        if (r->type == game::RoomCategory::Normal && !r->IsVirtual && (!deep || r->MainIndex > deep->MainIndex))
            deep = r.get();
    ASSERT_TRUE(deep);
    ASSERT_GT(deep->MainIndex, 1);
    ResetRecords();
    level->LoadRoom(deep, game::RoomExitLocation::None);
    ASSERT_TRUE(WaitForRoom());
    ASSERT_EQ(level->CurrentRoom(), deep);
    auto* group = world.FindObjectOfType<game::EnemySpawnGroup>();
    ASSERT_TRUE(group) << deep->sceneName << " has no encounter";
    ASSERT_NO_FATAL_FAILURE(FightThroughTheRoom());
    EXPECT_EQ(group->spawnIndex, int(group->layerList.size())) << "every wave came";
    EXPECT_LE(int(group->layerList.size()), deep->EnemySpawnNumber);
    std::cout << deep->sceneName << " at MainIndex " << deep->MainIndex << ": " << group->layerList.size()
              << " waves, " << group->additionalNumber << " extra enemies a wave, " << enemies.size() << " met\n";
}

// A picture in the middle of the start room's fight, drawn when a shot of the
// enemies crosses the view with an enemy in it that is not flashing from a
// hit: the enemies' colours and the shot show where the camera puts them. Written beside the test for review.
TEST_P(ForestFightTest, APictureMidFightShowsTheEnemiesAndTheirShot) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    target->Draw(world);
    for (int i = 0; i < 120 && LivingEnemies().empty(); ++i) Frames(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    auto inView = [&](Vector3 p, float margin) {
        const Vector2 s = camera->WorldToScreenPoint(p);
        return s.x > margin && s.x < 1280 - margin && s.y > margin && s.y < 720 - margin;
    };
    Vector3 shot;
    holdFire = true;
    Fight([&] {
        const std::vector<CreatureObject*> living = LivingEnemies();
        const bool enemyInView = std::any_of(living.begin(), living.end(), [&](CreatureObject* e) {
            return enemies[current[e]].framesUnhurt > 20 && inView(e->Center().position(), 60);
        });
        // Past its muzzle flash, a shot flies in its own colours.
        for (auto [b, age] : enemyShotsFlying)
            if (enemyInView && age > 8 && inView(b->transform().position(), 60)) {
                shot = b->transform().position();
                return true;
            }
        return false;
    });
    ASSERT_TRUE(Player()->IsAlive());
    ASSERT_FALSE(LivingEnemies().empty()) << "the fight ended before a shot crossed the view with an enemy in it";
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG((std::filesystem::path(BINARY_DIR) /
                                 ("forest_fight_seed" + std::to_string(GetParam()) + ".png")).string()));

    // The outlines of the Forest enemies' bodies (content/looks/enemy), drawn
    // in plain colour; the enemy shot's magenta body with its dark rim.
    const engine::Color outlines[] = {Hex("#5E0E16"), Hex("#3A1556"),
                                      Hex("#3D6414"), Hex("#8A6A12"),
                                      Hex("#123D18"), Hex("#0F3514")};
    const engine::Color body = Hex("#FF40B0"), rim = Hex("#5A1040");
    auto near = [](engine::Color a, engine::Color b, float tol) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    };
    int enemyPixels = 0, bodyPixels = 0, rimPixels = 0;
    const Vector2 s = camera->WorldToScreenPoint(shot);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            enemyPixels += std::any_of(std::begin(outlines), std::end(outlines),
                                       [&](engine::Color o) { return near(c, o, 0.01f); });
            // Drawn between its last two poses, the shot lies within a step of its place.
            if (std::abs(float(x) - s.x) < 40 && std::abs(float(y) - s.y) < 40) {
                bodyPixels += near(c, body, 0.02f);
                rimPixels += near(c, rim, 0.02f);
            }
        }
    EXPECT_GT(enemyPixels, 300) << "an enemy's outline shows";
    // Framed with the whole fight, the shot's body covers some 80 to 100 pixels.
    EXPECT_GT(bodyPixels, 50) << "the shot's body shows at " << s.x << ", " << s.y;
    EXPECT_GT(rimPixels, 40) << "the shot's rim shows";
}

// A newcomer who stands still in the start room and does nothing: the camera
// frames the room's fight at 1280 by 720, so every enemy that comes stands in
// view (or the radar points at it) while the player lives; the time the
// player lasts and the fight's view are printed for the record.
TEST_P(ForestFightTest, AStandingPlayerSeesTheEnemiesThatShootAtIt) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    target->Draw(world);
    for (int i = 0; i < 120 && LivingEnemies().empty(); ++i) Frames(1, kFrame);
    ASSERT_FALSE(LivingEnemies().empty());
    game::PlayerObject* p = Player();
    // The HUD's top plate: an enemy under it for a quarter of a second or
    // more finds the plate faded.
    const auto* hud = world.FindObjectOfType<game::UIPlayerHUD>();
    ASSERT_TRUE(hud);
    engine::Transform* status = hud->transform().Find("Status");
    ASSERT_TRUE(status);
    const auto* plate = engine::RectTransform::Of(status->gameObject());
    const auto* plateGroup = status->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(plate && plateGroup);
    int underFor = 0, underFrames = 0, coveredAtFull = 0;
    int frame = 0, offView = 0, unmarked = 0, withEnemies = 0;
    float tallest = 0, lowest = 1e9f;
    for (; frame < 90 * 60 && p->IsAlive(); ++frame) {
        Frames(1, kFrame);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        const engine::Rect view = camera->viewRect();
        const std::vector<CreatureObject*> living = LivingEnemies();
        if (living.empty()) continue;
        ++withEnemies;
        tallest = std::max(tallest, view.height);
        lowest = std::min(lowest, view.height);
        const bool out = std::any_of(living.begin(), living.end(), [&](CreatureObject* e) {
            const Vector3 c = e->Center().position();
            return c.x < view.x || c.x > view.x + view.width || c.y < view.y || c.y > view.y + view.height;
        });
        const engine::Rect box = plate->screenRect();
        const bool under = std::any_of(living.begin(), living.end(), [&](CreatureObject* e) {
            const Vector2 at = camera->WorldToScreenPoint(e->Center().position());
            return at.x >= box.x && at.x <= box.x + box.width && at.y >= box.y && at.y <= box.y + box.height;
        });
        underFor = under ? underFor + 1 : 0;
        underFrames += under;
        coveredAtFull += underFor >= 15 && plateGroup->alpha() > 0.5f;
        const auto* radar = world.FindObjectOfType<game::UIEnemyRadar>();
        offView += out;
        unmarked += out && !(radar && radar->isRadarShow);
    }
    constexpr float kTile = 1.28f;
    std::cout << "seed " << GetParam() << ": view " << lowest * 16 / 9 / kTile << "x" << lowest / kTile << " to "
              << tallest * 16 / 9 / kTile << "x" << tallest / kTile << " tiles; a standing player "
              << (p->IsAlive() ? "still stands after " : "fell after ") << frame * kFrame << " s; an enemy out of view in "
              << 100.0 * offView / std::max(withEnemies, 1) << "% of the frames with enemies, unmarked in "
              << 100.0 * unmarked / std::max(withEnemies, 1) << "%, under the top plate in " << underFrames
              << " frames\n";
    EXPECT_LE(tallest / kTile, 16 + 0.05f) << "the fight's view shows at most sixteen tiles' height";
    EXPECT_LE(offView, withEnemies / 10) << "enemies stand in view in a fight";
    EXPECT_EQ(unmarked, 0) << "an enemy out of view is marked at the edge";
    EXPECT_EQ(coveredAtFull, 0) << "the plate fades while an enemy stands under it";
}

// A HUD plate over an enemy fades, and comes back once nothing living is
// under it. The plate is carried over the enemy where it stands, so the
// enemy stays on its floor.
TEST_P(ForestFightTest, AHudPlateFadesWhileAnEnemyStandsUnderIt) {
    if (GetParam() != 3u) GTEST_SKIP() << "one seed shows it";
    for (int i = 0; i < 120 && LivingEnemies().empty(); ++i) Frames(1, kFrame);
    ASSERT_FALSE(LivingEnemies().empty());
    const auto* hud = world.FindObjectOfType<game::UIPlayerHUD>();
    ASSERT_TRUE(hud);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    CreatureObject* enemy = LivingEnemies().front();
    for (const char* name : {"Status", "Bottom"}) {
        SCOPED_TRACE(name);
        engine::Transform* t = hud->transform().Find(name);
        ASSERT_TRUE(t);
        auto* rt = engine::RectTransform::Of(t->gameObject());
        const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>();
        ASSERT_TRUE(rt && group);
        const Vector2 home = rt->anchoredPosition();
        auto moveBy = [&](Vector2 screen) {
            const engine::Rect box = rt->screenRect();
            const float perPoint = rt->rect().width * t->localScale().x / box.width;
            rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2{screen.x * perPoint, -screen.y * perPoint});
        };
        for (int i = 0; i < 20 && enemy->IsAlive(); ++i) {
            const engine::Rect box = rt->screenRect();
            const Vector2 at = camera->WorldToScreenPoint(enemy->Center().position());
            moveBy({at.x - (box.x + box.width / 2), at.y - (box.y + box.height / 2)});
            Frames(1, kFrame);
        }
        ASSERT_TRUE(enemy->IsAlive());
        EXPECT_LT(group->alpha(), 0.5f) << "faded over the enemy";
        // Back home, with nothing under it.
        rt->SetAnchoredPosition(home);
        for (int i = 0; i < 20; ++i) {
            for (CreatureObject* e : LivingEnemies())
                e->transform().SetPosition(Player()->transform().position() + Vector3{0, 2, 0});
            Frames(1, kFrame);
        }
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "back once nothing is under it";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestFightTest, ::testing::Values(3u, 17u, 101u, 2024u));

}  // namespace
