// The Forest's boss played from the binary's start: a single-player run on a
// local host is walked to the boss room by the exits; the melon tower waits
// through the walk-in and the camera's focus, starts once, sneezes fans of
// bullets, jumps down among the minions it calls and rushes; the player on
// the virtual controller fights it as a person would until it dies. Then the
// room opens, the reward chest shows, the loot level rises, the run lists the
// boss as killed, and the top exit leads to the bridge. Two pictures are
// written beside the test for review: a fan of its bullets, and its weak look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/ForestRun.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/StatisticManager.h"
#include "frame/camera/CameraController.h"
#include "frame/ports/ILootManager.h"
#include "loot/TreasureChest.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::CreatureObject;

constexpr char kBossKey[] = "monster_melonTowser";
constexpr int kAttackBound = 60 * 60;  // frames: every attack within a minute of the start
constexpr int kFightBound = 4 * 60 * 60;

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}
const engine::Color kShot = Hex("#FF40B0");   // the enemy bullet's body (content/looks/bullet)
const engine::Color kDizzy = Hex("#101010");  // the weak skin's dizzy eyes
bool NearColour(engine::Color a, engine::Color b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The frames at which the boss was first seen doing each thing (-1: never).
struct BossRecord {
    int focus = -1;     // the camera's boss focus began
    int opening = -1;   // the boss played "opening"
    int active = -1;    // the room locked: the fight began
    int fan = -1;       // three or more of its shots left in one frame
    int landing = -1;   // it came down from a jump
    int minions = -1;   // enemies besides it came, after a landing
    int rush = -1;      // it dashed, and covered ground doing so
    int weak = -1;      // it showed its weak look
    int dead = -1;
    int fans = 0, landings = 0, rushes = 0, weakSpells = 0, minionsMet = 0;
    std::string Report() const {
        std::ostringstream o;
        o << "focus " << focus << ", opening " << opening << ", active " << active << ", first fan " << fan
          << " (" << fans << "), first landing " << landing << " (" << landings << "), minions " << minions << " ("
          << minionsMet << "), first rush " << rush << " (" << rushes << "), weak " << weak << " (" << weakSpells
          << "), dead " << dead << " (frames at 60 a second)";
        return o.str();
    }
};

class ForestBossTest : public forest_run::ForestFightRun {
protected:
    void SetUp() override {
        StartCountedRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(Settle()) << "the Forest's start room never came";
        TakeThePad();
    }

    CreatureObject* Boss() { return autoplay::BossDodge::Find(world); }
    static std::string Playing(CreatureObject& c) { return autoplay::BossDodge::Playing(c); }
    int ShownChests() const {
        int n = 0;
        for (game::TreasureChest* c : world.FindObjectsOfType<game::TreasureChest>())
            n += c->chestType == game::ChestType::Pro;
        return n;
    }

    // One frame's look at the boss, the camera and the shots, kept in `seen`.
    void Watch(int frame) {
        CreatureObject* boss = Boss();
        dodge.Watch(boss, Player());
        game::CameraController* camera = game::CameraController::Main();
        if (seen.focus < 0 && camera && camera->bossFocusDirector && camera->bossFocusDirector->isPlaying())
            seen.focus = frame;
        if (seen.active < 0 && tally.locks > 0) seen.active = frame;
        if (!boss) return;
        const std::string anim = Playing(*boss);
        if (seen.opening < 0 && anim == "opening") seen.opening = frame;
        // The boss's own shots leave from its emitter, a few units from its centre.
        std::vector<game::Bullet*> fromBoss;
        for (game::Bullet* b : newShots)
            if ((b->transform().position() - boss->Center().position()).magnitude() < 3) fromBoss.push_back(b);
        if (fromBoss.size() >= 3) {
            ++seen.fans;
            lastFan = frame;
            fanShots = fromBoss;
            if (seen.fan < 0) seen.fan = frame;
        }
        if (anim == "fall_down" && lastAnim != anim) {
            ++seen.landings;
            if (seen.landing < 0) seen.landing = frame;
            livingBefore = int(LivingEnemies().size());
            landedAt = frame;
        }
        if (landedAt >= 0 && frame - landedAt < 60 && int(LivingEnemies().size()) > livingBefore) {
            seen.minionsMet += int(LivingEnemies().size()) - livingBefore;
            livingBefore = int(LivingEnemies().size());
            if (seen.minions < 0) seen.minions = frame;
        }
        if (anim == "dash" && lastAnim != anim) rushFrom = boss->transform().position();
        if (anim != "dash" && lastAnim == "dash") {
            if ((boss->transform().position() - rushFrom).magnitude() > 2) {
                ++seen.rushes;
                if (seen.rush < 0) seen.rush = frame;
            }
        }
        const bool weak = boss->skeleton && boss->skeleton->skin() == "towser_weak";
        if (weak && !wasWeak) {
            ++seen.weakSpells;
            if (seen.weak < 0) seen.weak = frame;
        }
        wasWeak = weak;
        if (seen.dead < 0 && !boss->IsAlive()) seen.dead = frame;
        lastAnim = anim;
    }

    // The player's body is drawn: it blinks off and on for a while after a hit.
    bool PlayerShown() {
        game::PlayerObject* p = Player();
        return p && (!p->shadow || p->shadow->activeSelf());
    }
    // Draws the world offscreen and writes it beside the test.
    void Picture(const std::string& what) {
        if (!target) return;
        target->Draw(world);
        const std::string name = "forest_boss_" + what + "_seed" + std::to_string(GetParam()) + ".png";
        EXPECT_TRUE(target->SavePNG((std::filesystem::path(BINARY_DIR) / name).string()));
    }
    bool InView(Vector3 p, float margin) const {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return false;
        const Vector2 s = camera->WorldToScreenPoint(p);
        return s.x > margin && s.x < 1280 - margin && s.y > margin && s.y < 720 - margin;
    }
    // Pixels of the colours within `box` pixels of a world point (the whole
    // picture when `box` is 0).
    int CountPixels(std::initializer_list<engine::Color> colours, float tol, Vector3 at = {}, float box = 0) {
        const Vector2 s = engine::Camera::main()->WorldToScreenPoint(at);
        int n = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                if (box > 0 && (std::abs(float(x) - s.x) > box || std::abs(float(y) - s.y) > box)) continue;
                const engine::Color c = target->PixelAt(x, y);
                n += std::any_of(colours.begin(), colours.end(), [&](engine::Color o) { return NearColour(c, o, tol); });
            }
        return n;
    }

    // The melon tower's own colours (content/looks/enemy/towser): the netted
    // middle melon's outline and net, the head's outline and its leaves
    // (the minions share the bottom melon's greens), within 3 units of its centre.
    int BossPixels(Vector3 centre) {
        return CountPixels({Hex("#7A4A10"), Hex("#C98A2E"), Hex("#4F6A1A"), Hex("#3E9A3A")}, 0.03f, centre,
                           3 * PixelsPerUnit());
    }
    // The shield bubble's pale blue over the grass (blue well above red),
    // within the bubble's own box (1.2 by 1.6 units about the centre; the
    // shield-break ring spreads wider).
    int ShieldPixels(Vector3 centre) {
        const Vector2 s = engine::Camera::main()->WorldToScreenPoint(centre);
        const float bx = 1.4f * PixelsPerUnit(), by = 1.8f * PixelsPerUnit();
        int n = 0;
        for (int y = std::max(0, int(s.y - by)); y < std::min(720, int(s.y + by)); ++y)
            for (int x = std::max(0, int(s.x - bx)); x < std::min(1280, int(s.x + bx)); ++x) {
                const engine::Color c = target->PixelAt(x, y);
                n += c.b - c.r > 0.15f && c.b > 0.6f;
            }
        return n;
    }
    float PixelsPerUnit() const {
        engine::Camera* camera = engine::Camera::main();
        return camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
    }

    int framesUnhurt(CreatureObject* c) {
        auto it = current.find(c);
        return it == current.end() ? 0 : enemies[it->second].framesUnhurt;
    }

    std::unique_ptr<engine::RenderTarget> target;
    BossRecord seen;
    std::string lastAnim;
    Vector3 rushFrom;
    int livingBefore = 0, landedAt = -1, lastFan = -1;
    std::vector<game::Bullet*> fanShots;  // the last fan's, as they left
    autoplay::BossDodge dodge;  // steps aside from its rushes and runs from its landings
    bool wasWeak = false;
};

TEST_P(ForestBossTest, TheMelonTowerIsReachedFoughtAndBeatenAndTheTopExitLeadsToTheBridge) {
    target = engine::RenderTarget::OpenOffscreen({1280, 720});
    evade = [this](game::PlayerObject& p) { return dodge.Evade(p); };
    game::ILootManager* loot = game::GameManager::GetManager<game::ILootManager>();
    ASSERT_TRUE(loot);
    ASSERT_EQ(loot->LootLevel(), 1);

    // To the room below the boss's, and in through its top.
    ASSERT_TRUE(WalkBelowTheBoss());
    const game::RoomNode* bossRoom = level->Map()->BossNode();
    ResetRecords();
    ASSERT_NO_FATAL_FAILURE(WalkOut(SideTowards(*bossRoom)));
    ASSERT_EQ(level->CurrentRoom(), bossRoom);

    // The walk-in and the focus: the boss waits, then starts once.
    int frame = 0;
    for (; frame < 60 * 60 && seen.active < 0; ++frame) {
        Frames(1, kFrame);
        newShots.clear();
        Watch(frame);
    }
    CreatureObject* boss = Boss();
    ASSERT_TRUE(boss) << "the boss room has no boss";
    EXPECT_EQ(boss->Key(), kBossKey);
    ASSERT_GE(seen.active, 0) << "the fight never began: " << seen.Report();
    ASSERT_GE(seen.focus, 0) << "no focus on the boss";
    const float focusLength = float(game::CameraController::Main()->bossFocusDirector->duration()) +
                              boss->AnimationDuration("opening").value_or(0.0f);
    EXPECT_GE(seen.active - seen.focus, int(focusLength / kFrame) - 2) << "the fight began before the focus ended";
    EXPECT_GE(seen.opening, seen.focus) << "the boss opened during the focus";
    EXPECT_EQ(ShownChests(), 0) << "the reward chest waits hidden";
    ASSERT_TRUE(WaitForRoom());

    // The fight, watched frame by frame; the pictures are taken as they come
    // and checked at once: the boss's own colours near it, the shots' magenta
    // along the fan, the shield's pale blue rim while healthy and none while weak.
    bool fanShot = false, weakShot = false;
    int bossFrames = 0, bossOffScreen = 0;  // of the fight, the boss's centre out of the picture
    const int start = frame;
    float hpAtStart = boss->CurrentHp() + boss->CurrentShield();
    int struck = -1;  // the frame the test struck the rest of its health off
    float weaponDamage = 0;
    const int frames = Fight(
        [&] {
            Watch(++frame);
            CreatureObject* b = Boss();
            if (!b || !b->IsAlive()) return false;
            const Vector3 centre = b->Center().position();
            ++bossFrames;
            bossOffScreen += !InView(centre, 0);
            // A fan 10 to 16 frames out, past the muzzle flash, with the boss in
            // view and the player not blinking from a hit.
            const auto flying = std::count_if(fanShots.begin(), fanShots.end(),
                                              [&](game::Bullet* s) { return enemyShotsFlying.count(s) > 0; });
            if (target && !fanShot && lastFan >= 0 && frame - lastFan >= 10 && frame - lastFan <= 16 &&
                flying >= 3 && !wasWeak && framesUnhurt(b) > 20 && InView(centre, 80) && PlayerShown()) {
                fanShot = true;
                Picture("fan");
                EXPECT_GT(BossPixels(centre), 200) << "the boss shows beside its fan";
                EXPECT_GT(ShieldPixels(centre), 100) << "the healthy boss shows its shield";
                EXPECT_GT(CountPixels({kShot}, 0.02f, centre, 300), 3 * 100) << "three shots or more of the fan show";
            }
            // The weak look, once the boss is not flashing from a hit: the
            // player holds its fire for the picture, as for the fan's.
            const std::string anim = Playing(*b);
            const bool sneezing = anim == "sneeze_ready" || anim == "sneeze" || frame - lastFan <= 16;
            holdFire = target && ((wasWeak && !weakShot) || (sneezing && !fanShot));
            if (target && wasWeak && !weakShot && framesUnhurt(b) > 20 && InView(centre, 80) && PlayerShown()) {
                weakShot = true;
                Picture("weak");
                EXPECT_GT(BossPixels(centre), 200) << "the weak boss shows";
                EXPECT_LT(ShieldPixels(centre), 20) << "the weak boss has lost its shield";
                EXPECT_GT(CountPixels({kDizzy}, 0.02f, centre, 120), 10) << "its dizzy eyes";
            }
            // Once it has shown everything, the rest of its health comes off
            // through its damage entry, as the player's shots (the player's
            // start weapon alone would take minutes).
            const bool shown = seen.fan >= 0 && seen.minions >= 0 && seen.rush >= 0 && seen.weak >= 0 &&
                               ((weakShot && fanShot) || !target);
            if (shown && struck < 0) {
                struck = frame;
                weaponDamage = hpAtStart - b->CurrentHp() - b->CurrentShield();
                game::DamageInfo hit;
                hit.ownerID = Player()->ID();
                hit.faction = game::Faction::Player;
                hit.category = game::DamageCategory::Range;
                hit.damage = b->HpMax() * 2;
                for (int i = 0; i < 3 && b->IsAlive(); ++i) b->OnDamage(hit);
                EXPECT_FALSE(b->IsAlive());
            }
            return false;
        },
        kFightBound);
    const std::string report = seen.Report() + "; " + Report();
    std::cout << "the boss fight took " << frames * kFrame << " s; the player's weapon took " << weaponDamage
              << " of " << hpAtStart << " (health and shield) in " << (struck - start) * kFrame << " s; " << report
              << "\n";
    std::cout << "the boss was out of the picture in " << 100.0 * bossOffScreen / std::max(bossFrames, 1)
              << "% of " << bossFrames << " frames\n";
    EXPECT_LE(bossOffScreen, bossFrames / 10) << "the camera keeps the boss in the picture";
    ASSERT_TRUE(Player()->IsAlive()) << "the player fell after " << frames * kFrame << " s: " << report;
    ASSERT_LT(frames, kFightBound) << "the boss was not beaten in " << kFightBound * kFrame << " s: " << report;
    EXPECT_EQ(tally.locks, 1) << "the boss started once";
    for (int first : {seen.fan, seen.landing, seen.minions, seen.rush}) {
        EXPECT_GE(first, 0) << report;
        EXPECT_LT(first - start, kAttackBound) << report;
    }
    EXPECT_GE(seen.weak, 0) << "its shield never broke: " << report;
    EXPECT_GE(seen.dead, 0);

    // The end of the fight: the room opens, the chest shows, the rewards.
    EXPECT_EQ(tally.unlocks, 1);
    EXPECT_FALSE(level->IsRoomLocked());
    EXPECT_EQ(ShownChests(), 1) << "the reward chest";
    EXPECT_EQ(loot->LootLevel(), 2);
    auto* stats = game::GameManager::GetManager<game::StatisticManager>();
    ASSERT_TRUE(stats);
    const std::vector<std::string> keys = stats->GetBossKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), kBossKey), keys.end());
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    if (target) {
        EXPECT_TRUE(fanShot) << "no fan of shots was seen with the boss in view";
        EXPECT_TRUE(weakShot) << "the weak look was never in view";
    }

    ASSERT_TRUE(Settle());
    ASSERT_NO_FATAL_FAILURE(Leave(game::RoomExitLocation::Top));
    EXPECT_EQ(level->CurrentRoom()->type, game::RoomCategory::Rest) << "the bridge";
    EXPECT_EQ(level->levelTypeList.front(), game::LevelCategory::Desert);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestBossTest, ::testing::Values(5u, 7u));

}  // namespace
