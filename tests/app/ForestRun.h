#pragma once
// The binary's start as a test world: a single-player run on a local host,
// begun through the scene "RunStart", with a virtual controller for the
// player; the seed is the test's parameter. It walks the player from room to
// room by the exits, and fights as a person would (ForestFightRun). The
// Forest walk, the Forest fights, the Forest chest and shop, and the boss
// fight build on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/Fighter.h"
#include "autoplay/Screen.h"
#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/physics/Collider2D.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "loot/LootManager.h"
#include "loot/TreasureChest.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"
#include "weapons/RangedWeapon.h"

namespace forest_run {

class ForestRunTest : public testing_support::WorldTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    // Starts the run; the level flow is then on its way to the Forest's start room.
    void StartRun() {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.random().Seed(GetParam());
        pad = &world.Singleton<engine::InputManager>().AddVirtualController();
        world.scenes().LoadScene("RunStart");
        game::GameManager::Managers();
        if (game::KTNetworkManager* net = game::KTNetworkManager::Instance()) net->StartSession({});
        level = game::LevelManager::Get();
    }
    // The pad joins player 1's controllers (once the run has made its player).
    void TakeThePad() { world.Singleton<engine::InputManager>().GetPlayer(0)->AddController(*pad, true); }

    game::PlayerObject* Player() const { return autoplay::FirstPlayer(); }
    // The current room is in and playable (autoplay::RoomIn).
    bool RoomIn() { return autoplay::RoomIn(world); }
    // Runs frames until the current room is in, and then until `more` (if
    // given) agrees. False after 60 s of game time.
    bool WaitForRoom(const std::function<bool()>& more = {}) {
        return RunUntil([&] { return RoomIn() && (!more || more()); }, 3600, true);
    }
    // Runs frames until `done` agrees (asked after each frame, and before the
    // first unless `frameFirst`); false once `frames` have run without it.
    bool RunUntil(const std::function<bool()>& done, int frames = 3600, bool frameFirst = false) {
        if (!frameFirst && done()) return true;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    // Puts the player on the floor 1.5 units inside the doorway on `side` and
    // walks it out with the stick, until the level flow has taken it to another
    // room, which may still be loading (at most 4 s).
    void WalkOut(game::RoomExitLocation side) {
        game::RoomExit* exit = nullptr;
        for (game::RoomExit* e : level->GetRoomExits())
            if (e->exitLocation == side) exit = e;
        ASSERT_TRUE(exit) << "no exit on side " << int(side) << " of " << level->CurrentRoom()->sceneName;
        ASSERT_TRUE(exit->exitCollider);
        const game::RoomNode* before = level->CurrentRoom();
        const engine::Vector3Int in = game::RoomExit::GetInDirection(side);
        const engine::Vector2 doorway = exit->exitCollider->bounds().center();
        Player()->transform().SetPosition(engine::Vector3{doorway.x + in.x * 1.5f, doorway.y + in.y * 1.5f, 0});
        namespace Pad = engine::JoystickElement;
        pad->SetAxis(Pad::LeftStickX, float(-in.x));
        pad->SetAxis(Pad::LeftStickY, float(-in.y));
        RunUntil([&] { return level->CurrentRoom() != before; }, 240);
        pad->SetAxis(Pad::LeftStickX, 0);
        pad->SetAxis(Pad::LeftStickY, 0);
        ASSERT_NE(level->CurrentRoom(), before)
            << "walking out on side " << int(side) << " of " << before->sceneName << " at (" << before->pos.x << ", "
            << before->pos.y << ") led nowhere; the player stands at " << Player()->transform().position().x << ", "
            << Player()->transform().position().y;
    }
    // Walks out toward the neighbouring room `to`; it is then the current room.
    void WalkToward(const game::RoomNode& to) {
        ASSERT_NO_FATAL_FAILURE(WalkOut(SideTowards(to)));
        ASSERT_EQ(level->CurrentRoom(), &to);
    }
    // The chest shown in the current room's loot holder, or none.
    game::TreasureChest* ShownChest() const { return autoplay::ShownChest(); }
    // Taps the use button.
    void TapUse() { Tap(engine::JoystickElement::X); }
    // Taps the pad's Back button: "Map", which opens and closes the tab window.
    void TapMap() { Tap(engine::JoystickElement::Back); }
    // Presses a pad button for two frames and lets it go: a tap.
    void Tap(int button) {
        pad->SetButton(button, true);
        Frames(2);
        pad->SetButton(button, false);
        Frames(1);
    }

    // Runs frames until the loaded room is usable and has no room task. A
    // locked room's enemies are struck down as they come, so it opens once
    // its waves have run (for travel; the fights play their rooms out).
    bool Settle() {
        return WaitForRoom([this] {
            if (!level->IsRoomLocked()) return true;
            if (auto* logic = game::GameManager::GetManager<game::LogicManager>()) logic->KillAllMonsters();
            return false;
        });
    }
    // Walks out on `side` and waits for the next room, settled.
    void Leave(game::RoomExitLocation side) {
        ASSERT_NO_FATAL_FAILURE(WalkOut(side));
        ASSERT_TRUE(Settle());
    }
    // The exit side of the current room towards a neighbouring room.
    game::RoomExitLocation SideTowards(const game::RoomNode& to) const {
        return game::RoomExit::GetLocationByDirection(to.pos - level->CurrentRoom()->pos);
    }
    // Walks to a neighbouring room.
    void Step(const game::RoomNode& to) {
        ASSERT_NO_FATAL_FAILURE(Leave(SideTowards(to)));
        ASSERT_EQ(level->CurrentRoom(), &to);
    }
    // Walks the shortest way through real rooms other than the boss's to the
    // room below the boss room, and returns that room.
    const game::RoomNode* WalkBelowTheBoss() {
        game::LevelMap& map = *level->Map();
        game::RoomNode* boss = map.BossNode();
        if (!boss) return nullptr;
        game::RoomNode* below = map.GetNode(boss->pos - engine::Vector3Int{0, 1, 0});
        if (!below) return nullptr;
        auto path = map.GetShortestPath(*level->CurrentRoom(), *below,
                                        [&](const game::RoomNode& r) { return &r != boss && !r.IsVirtual; });
        if (!path) return nullptr;
        for (size_t i = 1; i < path->size(); ++i) {
            Step(*(*path)[i]);
            if (HasFatalFailure()) return nullptr;
        }
        return below;
    }

    game::LevelManager* level = nullptr;
    engine::Controller* pad = nullptr;
};

// What one enemy did while a fight lasted.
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
struct RoomTally {
    int locks = 0, unlocks = 0, deaths = 0;
    void OnLock(game::LockRoomEvent&) { ++locks; }
    void OnUnlock(game::UnlockRoomEvent&) { ++unlocks; }
    void OnDead(game::CreatureDeadEvent& e) { deaths += e.creature && e.creature->GetFaction() != game::Faction::Player; }
};

// The run with a player that fights as a person would, and a record of the
// fight: every enemy met, the hits the player took, the enemies' shots.
class ForestFightRun : public ForestRunTest {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Starts the run and counts the room's locks and the creatures' deaths.
    void StartCountedRun() {
        StartRun();
        auto& events = game::EventDispatcher::Instance();
        subs[0] = events.AddListener(&tally, &RoomTally::OnLock);
        subs[1] = events.AddListener(&tally, &RoomTally::OnUnlock);
        subs[2] = events.AddListener(&tally, &RoomTally::OnDead);
    }

    std::vector<game::CreatureObject*> LivingEnemies() const { return autoplay::LivingEnemies(); }

    // One frame of the virtual player, fighting as the automatic player
    // does (autoplay::Fighter) with the test's style: `holdFire`,
    // `keepAway` and `evade`.
    void Drive(game::PlayerObject& p, int frame) {
        std::vector<game::Bullet*> shots;
        for (auto [b, age] : enemyShotsFlying) shots.push_back(b);
        autoplay::FightStyle style;
        style.holdFire = holdFire;
        style.keepAway = keepAway;
        style.evade = evade;
        fighter.Drive(p, *pad, frame, LivingEnemies(), shots, style);
    }

    // Fights until no enemy is left and the room has opened, or the bound,
    // or `stopWhen` says so after a frame. Returns the frames it took;
    // records every enemy met and the shots.
    int Fight(const std::function<bool()>& stopWhen = {}, int bound = 120 * 60) {
        game::PlayerObject* p = Player();
        if (!p) return -1;
        const auto hurt = p->OnHurt.Connect([this](game::DamageInfo d) { ++hitsOnPlayer[int(d.category)]; });
        int frame = 0;
        for (; frame < bound; ++frame) {
            if (!p->IsAlive()) break;
            Drive(*p, frame);
            Frames(1, kFrame);
            const engine::Vector3 at = p->transform().position();
            for (game::CreatureObject* e : LivingEnemies()) {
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
            newShots.clear();
            for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>())
                if (b->isActiveAndEnabled() && b->GetFaction() == game::Faction::Monster) {
                    auto it = enemyShotsFlying.find(b);
                    if (it == enemyShotsFlying.end()) newShots.push_back(b);
                    flying[b] = it == enemyShotsFlying.end() ? 1 : it->second + 1;
                }
            enemyShots += int(newShots.size());
            enemyShotsFlying = std::move(flying);
            if (!enemies.empty() && LivingEnemies().empty() && !level->IsRoomLocked()) break;
            if (stopWhen && stopWhen()) break;
        }
        p->OnHurt.Disconnect(hurt);
        pad->SetButton(engine::JoystickElement::RightShoulder, false);
        return frame;
    }

    void ResetRecords() {
        enemies.clear();
        current.clear();
        hitsOnPlayer.clear();
        enemyShots = 0;
        enemyShotsFlying.clear();
        newShots.clear();
        fighter.ForgetShots();
        tally = {};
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

    // The player aims and moves but does not shoot.
    bool holdFire = false;
    // The distances the player keeps from the nearest enemy.
    std::pair<float, float> keepAway{4, 7};
    // Where the player runs instead, when it sees an attack coming; nothing: as above.
    std::function<std::optional<engine::Vector3>(game::PlayerObject&)> evade;

    engine::LogCapture log;
    RoomTally tally;
    game::EventDispatcher::Subscription subs[3];
    std::vector<EnemyRecord> enemies;                   // every enemy met, in order
    std::map<game::CreatureObject*, size_t> current;    // a creature's latest life in `enemies`
    std::map<int, int> hitsOnPlayer;
    std::map<game::Bullet*, int> enemyShotsFlying;  // the frames each has flown
    std::vector<game::Bullet*> newShots;            // the shots that left in the last frame
    int enemyShots = 0;
    autoplay::Fighter fighter;
};

}  // namespace forest_run
