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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ForestRun.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "level/rooms/EnemySpawnGroup.h"
#include "player/PlayerObject.h"
#include "weapons/RangedWeapon.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace Pad = engine::JoystickElement;
using game::CreatureObject;

constexpr double kFrame = 1.0 / 60;
constexpr int kFightBound = 120 * 60;  // frames: two minutes of game time

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

// What one enemy did while the fight lasted.
struct EnemyRecord {
    std::string key;
    float firstDistance = -1;  // to the player when first seen alive
    float nearest = 1e9f;      // the closest it came to the player
    int framesAlive = 0;
    float hp = 0;
    int framesUnhurt = 0;  // since its last hurt (which flashes it white)
    bool hadTarget = false;
    bool died = false;
};

// The room's and the creatures' events, counted.
struct Tally {
    int locks = 0, unlocks = 0, deaths = 0;
    void OnLock(game::LockRoomEvent&) { ++locks; }
    void OnUnlock(game::UnlockRoomEvent&) { ++unlocks; }
    void OnDead(game::CreatureDeadEvent& e) { deaths += e.creature && e.creature->GetFaction() != game::Faction::Player; }
};

class ForestFightTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        auto& events = game::EventDispatcher::Instance();
        subs[0] = events.AddListener(&tally, &Tally::OnLock);
        subs[1] = events.AddListener(&tally, &Tally::OnUnlock);
        subs[2] = events.AddListener(&tally, &Tally::OnDead);
        ASSERT_TRUE(level);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
    }

    std::vector<CreatureObject*> LivingEnemies() const {
        std::vector<CreatureObject*> out;
        if (auto* logic = game::GameManager::GetManager<game::LogicManager>())
            for (const auto& c : logic->MonsterList())
                if (auto* creature = dynamic_cast<CreatureObject*>(c.get()); creature && creature->IsAlive())
                    out.push_back(creature);
        return out;
    }
    int OpenExits() const {
        const int open = engine::Layers::NameToLayer("Trigger");
        int n = 0;
        for (game::RoomExit* e : level->GetRoomExits())
            n += e->IsUsable() && !e->isLockdown && e->gameObject().layer() == open;
        return n;
    }

    // One frame of the virtual player: aim at the nearest living enemy and
    // fire, keep 4 to 7 units away, otherwise sidestep round it, changing
    // side every 1.5 s or when a wall stops it; reload an empty magazine;
    // dodge and heal as a person would.
    void Drive(game::PlayerObject& p, int frame) {
        const Vector3 at = p.transform().position();
        CreatureObject* nearest = nullptr;
        float best = 1e9f;
        for (CreatureObject* e : LivingEnemies()) {
            const float d = (e->Center().position() - at).magnitude();
            if (d < best) best = d, nearest = e;
        }
        if (!nearest) {
            pad->SetButton(Pad::RightShoulder, false);
            pad->SetAxis(Pad::LeftStickX, 0);
            pad->SetAxis(Pad::LeftStickY, 0);
            return;
        }
        Vector3 to = nearest->Center().position() - at;
        to.z = 0;
        const Vector3 aim = to.normalized();
        pad->SetAxis(Pad::RightStickX, aim.x);
        pad->SetAxis(Pad::RightStickY, aim.y);
        pad->SetButton(Pad::RightShoulder, !holdFire);
        if (auto* gun = dynamic_cast<game::RangedWeapon*>(p.CurrentWeapon()); gun && gun->NeedReload())
            pad->SetButton(Pad::B, frame % 20 == 0);

        // A shot about to land is dodged while energy lasts; a player down
        // to half health puts down the healing zone.
        bool incoming = false;
        std::map<game::Bullet*, float> distances;
        for (auto [b, age] : enemyShotsFlying) {
            const float d = (b->transform().position() - p.Center().position()).magnitude();
            if (auto it = shotDistance.find(b); it != shotDistance.end() && d < 1.8f && d < it->second) incoming = true;
            distances[b] = d;
        }
        shotDistance = std::move(distances);
        const bool dodge = incoming && frame >= nextDodge && p.currentEnergy >= 1;
        if (dodge) nextDodge = frame + 30;
        pad->SetButton(Pad::A, dodge);
        const bool heal = p.CurrentHp() <= p.HpMax() / 2 && p.currentSkill && p.currentSkill->CanUse();
        pad->SetAxis(Pad::LeftTrigger, heal && frame % 4 < 2 ? 1.0f : 0.0f);

        if ((at - lastPos).magnitude() < 0.01f && ++stuckFrames > 20) side = -side, stuckFrames = 0;
        if (frame % 90 == 0) side = -side;
        lastPos = at;
        Vector3 move{-aim.y * side, aim.x * side, 0};  // round the enemy
        if (best < 4) move = move * 0.5f - aim;
        else if (best > 7) move = move * 0.5f + aim;
        const Vector3 m = move.normalized();
        pad->SetAxis(Pad::LeftStickX, m.x);
        pad->SetAxis(Pad::LeftStickY, m.y);
    }

    // Fights until no enemy is left and the room has opened, or the bound,
    // or `stopWhen` says so after a frame. Returns the frames it took;
    // records every enemy met and the shots.
    int Fight(const std::function<bool()>& stopWhen = {}) {
        game::PlayerObject* p = Player();
        if (!p) return -1;
        const auto hurt =
            p->OnHurt.Connect([this](game::DamageInfo d) { ++hitsOnPlayer[int(d.category)]; });
        int frame = 0;
        for (; frame < kFightBound; ++frame) {
            if (!p->IsAlive()) break;
            Drive(*p, frame);
            Frames(1, kFrame);
            const Vector3 at = p->transform().position();
            for (CreatureObject* e : LivingEnemies()) {
                // Enemies are pooled: a creature alive again after its death is another enemy.
                auto it = current.find(e);
                if (it == current.end() || enemies[it->second].died) {
                    it = current.insert_or_assign(e, enemies.size()).first;
                    enemies.emplace_back();
                }
                EnemyRecord& r = enemies[it->second];
                const float d = (e->transform().position() - at).magnitude();
                if (r.firstDistance < 0) r.key = e->Key(), r.firstDistance = d;
                r.nearest = std::min(r.nearest, d);
                ++r.framesAlive;
                r.framesUnhurt = e->CurrentHp() < r.hp ? 0 : r.framesUnhurt + 1;
                r.hp = e->CurrentHp();
                r.hadTarget |= bool(e->target);
            }
            for (auto [e, i] : current) enemies[i].died |= !e->IsAlive();
            // Shots are pooled, and an idle one is not found: a shot is a
            // bullet of the enemies' side that was not flying a frame before.
            std::map<game::Bullet*, int> flying;
            for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>())
                if (b->isActiveAndEnabled() && b->GetFaction() == game::Faction::Monster) {
                    auto it = enemyShotsFlying.find(b);
                    enemyShots += it == enemyShotsFlying.end();
                    flying[b] = it == enemyShotsFlying.end() ? 1 : it->second + 1;
                }
            enemyShotsFlying = std::move(flying);
            if (!enemies.empty() && LivingEnemies().empty() && !level->IsRoomLocked()) break;
            if (stopWhen && stopWhen()) break;
        }
        p->OnHurt.Disconnect(hurt);
        pad->SetButton(Pad::RightShoulder, false);
        return frame;
    }

    // The player aims and moves but does not shoot (the picture waits for
    // the enemies' shots, however quickly a seed's fight would end).
    bool holdFire = false;

    void ResetRecords() {
        enemies.clear();
        current.clear();
        hitsOnPlayer.clear();
        enemyShots = 0;
        enemyShotsFlying.clear();
        shotDistance.clear();
        tally = {};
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

    std::string Report() const {
        std::ostringstream o;
        if (game::PlayerObject* p = Player())
            o << "player hp " << p->CurrentHp() << "/" << p->HpMax() << ", shield " << p->CurrentShield();
        o << "; hits on the player by category:";
        for (auto [category, n] : hitsOnPlayer) o << " " << category << "x" << n;
        o << "; enemy shots " << enemyShots << "; enemies:";
        for (const EnemyRecord& r : enemies)
            o << "\n  " << r.key << " first " << r.firstDistance << " nearest " << r.nearest
              << (r.hadTarget ? " saw" : " never saw") << (r.died ? " died" : " alive") << " after "
              << r.framesAlive * kFrame << " s";
        return o.str();
    }

    engine::LogCapture log;
    Tally tally;
    game::EventDispatcher::Subscription subs[3];
    std::vector<EnemyRecord> enemies;             // every enemy met, in order
    std::map<CreatureObject*, size_t> current;    // a creature's latest life in `enemies`
    std::map<int, int> hitsOnPlayer;
    std::map<game::Bullet*, int> enemyShotsFlying;  // the frames each has flown
    std::map<game::Bullet*, float> shotDistance;  // from the player, a frame before
    int nextDodge = 0;
    int enemyShots = 0;
    Vector3 lastPos;
    int stuckFrames = 0;
    float side = 1;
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
    EXPECT_GT(bodyPixels, 100) << "the shot's body shows at " << s.x << ", " << s.y;
    EXPECT_GT(rimPixels, 40) << "the shot's rim shows";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestFightTest, ::testing::Values(3u, 17u, 101u, 2024u));

}  // namespace
