// The tutorial a newcomer walks through before the first run: from the hub's
// choice through its six rooms, each door opening only when its room's goal
// is met, back to the hub and out to the run; the orders rooms 3 and 4 allow,
// its areas, its lines and the low-quality question.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GuideRun.h"
#include "app/SharedPixels.h"
#include "creatures/GuideBuffs.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/animator/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/services/TutorialStep.h"
#include "engine/ui/UICanvas.h"
#include "hud/InputActionIcon.h"
#include "hud/KeepClearOfHud.h"
#include "hud/UIPlayerHUD.h"
#include "weapons/Weapon.h"
#include "level/LevelMap.h"
#include "level/StartGameTrigger.h"
#include "level/rooms/EnemySpawnLayer.h"
#include "loot/TreasureChest.h"
#include "ui/SettingManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupWindow.h"

namespace {

namespace Pad = engine::JoystickElement;
using engine::Vector3;
using game::BeginnersGuide;

struct Tally {
    int starts = 0;
    void OnStart(game::GameStartEvent&) { ++starts; }
};

class GuideTest : public guide_run::GuideRun {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(EnterTheTutorial()); }

    BeginnersGuide& G() { return *Guide(); }
    // Stands in room k's trigger (or walks there, through the open door) until the room has started.
    void EnterRoom(int k, bool walk = false) {
        ASSERT_TRUE(G().IsDoorOpen(k - 1)) << "door " << k - 1 << " is still shut";
        if (walk) {
            ASSERT_TRUE(WalkLeftUntil([&] { return G().currentRoomIndex == k; })) << "no way into room " << k;
        } else {
            ASSERT_NO_FATAL_FAILURE(StandIn(G().triggers.at(size_t(k - 1))));
        }
        ASSERT_TRUE(RunUntil([&] { return G().currentRoomIndex == k; }, 60)) << "room " << k << " never started";
        EXPECT_FALSE(G().IsDoorOpen(k - 1)) << "the door behind closes";
        EXPECT_FALSE(G().IsDoorOpen(k)) << "the door ahead is shut";
        EXPECT_EQ(G().revivePos->transform().position(), G().revivePositions.at(size_t(k - 1))->transform().position());
    }
    // Struck down in the room, the player gets up at the room's revive point.
    void DieAndRevive(int k) {
        SCOPED_TRACE("a death in room " + std::to_string(k));
        game::PlayerObject* p = Player();
        PutAt(G().revivePos->transform().position() + Vector3{1.5f, 1.5f, 0});
        StrikeDown();
        ASSERT_EQ(Player(), p);
        EXPECT_TRUE(p->IsAlive());
        EXPECT_FLOAT_EQ(p->CurrentHp(), std::min(p->HpMax(), 2 + game::GuideBuffAutoRevive::kHeal));
        const Vector3 at = p->transform().position();
        EXPECT_LT((at - G().revivePositions.at(size_t(k - 1))->transform().position()).magnitude(), 0.3f)
            << at.x << ", " << at.y;
    }
    // Walking on against the shut door ahead leaves the player in the room.
    void HeldByTheDoorAhead(int k) {
        const float door = G().doors[size_t(k)].at(0)->transform().position().x;
        EXPECT_FALSE(WalkLeftUntil([&] { return Player()->transform().position().x < door; }, 90))
            << "door " << k << " let the player through";
    }
    void ClearRoom1() {
        ASSERT_TRUE(RunUntil([&] { return !G().monsterList.empty(); }, 240)) << "room 1's monsters came";
        EXPECT_EQ(Said(), Line(8)) << "the first monster's line";
        ASSERT_TRUE(RunUntil(
            [&] {
                KillMonsters();
                return G().IsDoorOpen(1);
            },
            600));
        EXPECT_EQ(Said(), Line(10));
    }
    void ClearRoom2() {
        ASSERT_NO_FATAL_FAILURE(StandIn(G().exitTrigger2));
        ASSERT_TRUE(RunUntil([&] { return G().IsDoorOpen(2); }, 30));
        EXPECT_EQ(Said(), Line(11));
    }
    // Through the opening and rooms 1 and 2, into room 3.
    void ReachRoom3() {
        ASSERT_TRUE(RunUntil([&] { return G().isStart; }, 120));
        ASSERT_NO_FATAL_FAILURE(EnterRoom(1));
        ASSERT_NO_FATAL_FAILURE(ClearRoom1());
        ASSERT_NO_FATAL_FAILURE(EnterRoom(2));
        ASSERT_NO_FATAL_FAILURE(ClearRoom2());
        ASSERT_NO_FATAL_FAILURE(EnterRoom(3));
    }
    void PickUpTheFloorWeapon() {
        engine::GameObject* weapon = G().layer4->transform().children().at(0)->gameObject().activeSelf()
                                         ? &G().layer4->transform().children().at(0)->gameObject()
                                         : nullptr;
        ASSERT_TRUE(weapon) << "room 4's weapon lies out";
        PutAt(weapon->transform().position() + Vector3{0.4f, 0, 0});
        const size_t before = Player()->weaponList.size();
        for (int i = 0; i < 5 && Player()->weaponList.size() == before; ++i) Tap(Pad::X);
        ASSERT_EQ(Player()->weaponList.size(), before + 1);
    }
};

// The picture of room 1 as it starts: the guide at its spot with its bubble
// above, the attack glyph row showing. Written beside the test for review.
void CheckRoomPicture(engine::World& world, BeginnersGuide& guide) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    target->Draw(world);
    ASSERT_TRUE(target->SavePNG((std::filesystem::path(BINARY_DIR) / "guide_room1.png").string()));
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const engine::Vector2 npc = camera->WorldToScreenPoint(guide.npc->transform().position());
    auto near = [](engine::Color a, engine::Color b, float tol) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    };
    engine::Color lavender, paper;
    ASSERT_TRUE(engine::Color::FromHex("#B59CE0", lavender) && engine::Color::FromHex("#FFFBF0", paper));
    struct Count {
        int n = 0;
        double x = 0, y = 0;
        void Add(int px, int py) { ++n, x += px, y += py; }
    } body, bubble;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const engine::Color c = target->PixelAt(x, y);
            if (near(c, lavender, 0.03f)) body.Add(x, y);
            if (near(c, paper, 0.02f)) bubble.Add(x, y);
        }
    ASSERT_GT(body.n, 400) << "the guide shows";
    EXPECT_NEAR(body.x / body.n, npc.x, 40) << "at its spot";
    ASSERT_GT(bubble.n, 8000) << "its bubble shows";
    EXPECT_NEAR(bubble.x / bubble.n, body.x / body.n, 60) << "the bubble stands over the guide";
    EXPECT_LT(bubble.y / bubble.n, body.y / body.n - 60) << "above it";
}

// Player one's HUD draws in the top-left and bottom-left corners: the pixels
// it adds to the picture lie in the left half. Written beside the test.
void ExpectHudOnTheLeft(engine::World& world, const std::string& name) {
    SCOPED_TRACE("player one's HUD " + name);
    std::vector<game::UIPlayerHUD*> huds = world.FindObjectsOfType<game::UIPlayerHUD>();
    ASSERT_EQ(huds.size(), 1u) << "one player, one HUD";
    auto* canvas = huds[0]->GetComponent<engine::UICanvas>();
    ASSERT_TRUE(canvas);
    shared_pixels::Result r;
    const shared_pixels::Toggle hud = [canvas](bool on) { canvas->SetDrawEnabled(on); }, nothing = [](bool) {};
    if (!shared_pixels::Measure(world, hud, nothing, BINARY_DIR, "guide_hud_" + name, r))
        GTEST_SKIP() << "no offscreen drawing here";
    ASSERT_GT(r.first.n, 3000) << "the HUD draws";
    EXPECT_LT(r.first.x0, 64) << "from the left edge";
    EXPECT_LT(r.first.x1, 640) << "and only in the left half";
}

TEST_F(GuideTest, ANewcomerWalksThroughAllSixRoomsBackToTheHubAndOutToTheFirstRun) {
    BeginnersGuide& g = G();
    ASSERT_EQ(g.dialogues.size(), 17u);
    ASSERT_EQ(g.triggers.size(), 6u);
    ASSERT_EQ(g.revivePositions.size(), 6u);
    ASSERT_EQ(g.npcPositions.size(), 7u);
    EXPECT_EQ(level->CurrentRoom()->sceneName, "Guide");
    for (int d = 1; d < 6; ++d) EXPECT_FALSE(g.IsDoorOpen(d)) << "door " << d;
    EXPECT_TRUE(g.IsDoorOpen(6)) << "the last door is as the scene has it";
    EXPECT_TRUE(Player()->ContainBuff<game::GuideBuffAutoRevive>());

    // The opening: the player stands in the start area after the walk in.
    ASSERT_TRUE(RunUntil([&] { return g.isStart; }, 120));
    EXPECT_TRUE(g.IsDoorOpen(0));
    EXPECT_EQ(Said(), Line(0));

    // Room 1: its monsters come once it starts; clearing them opens door 1.
    ASSERT_NO_FATAL_FAILURE(EnterRoom(1, true));
    EXPECT_TRUE(g.layer1->activeSelf());
    EXPECT_EQ(Said(), Line(1));
    Frames(20);
    {
        SCOPED_TRACE("the room's line has the attack glyph");
        ASSERT_TRUE(g.panelGuideBubble->chats[0]->activeSelf());
        ASSERT_TRUE(g.monsterList.empty()) << "the picture is taken before the monsters come";
        ASSERT_NO_FATAL_FAILURE(CheckRoomPicture(world, g));
    }
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(1));
    ASSERT_NO_FATAL_FAILURE(HeldByTheDoorAhead(1));
    ASSERT_NO_FATAL_FAILURE(ClearRoom1());
    EXPECT_FALSE(g.IsDoorOpen(5)) << "monsters dying outside room 5 leave it shut";

    // Room 2: dodging with fast energy, then the far side.
    const float heal = Player()->energyHealRateMultiple.Get();
    ASSERT_NO_FATAL_FAILURE(EnterRoom(2, true));
    EXPECT_EQ(Said(), Line(2));
    EXPECT_FLOAT_EQ(Player()->energyHealRateMultiple.Get(), heal + 100);
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(2));
    ASSERT_TRUE(WalkLeftUntil([&] { return g.IsDoorOpen(2); })) << "room 2's goal is at its far side";
    EXPECT_EQ(Said(), Line(11));
    engine::GameObject* goalHint = nullptr;
    for (game::TutorialStep* step : world.FindObjectsOfType<game::TutorialStep>())
        if (step->gameObject().name() == "GoalHint") goalHint = step->tipUI.get();
    ASSERT_TRUE(goalHint);
    EXPECT_TRUE(goalHint->activeSelf()) << "the hint shows while the player stands by room 2's goal";

    // Room 3: the skill first while the target stands: line 9 once, then the kill opens it.
    ASSERT_NO_FATAL_FAILURE(EnterRoom(3, true));
    EXPECT_FALSE(goalHint->activeSelf()) << "and goes once the player has left";
    EXPECT_EQ(Said(), Line(3));
    EXPECT_FLOAT_EQ(Player()->energyHealRateMultiple.Get(), heal);
    ASSERT_TRUE(g.layer3Creature && g.layer3Creature->IsAlive());
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(3));
    TapMainSkill();
    EXPECT_EQ(Said(), Line(9));
    g.panelGuideBubble->gameObject().SetActive(false);
    TapMainSkill();
    EXPECT_EQ(Said(), "") << "line 9 comes once";
    EXPECT_FALSE(g.IsDoorOpen(3));
    g.layer3Creature->TryDead(true);
    ASSERT_TRUE(RunUntil([&] { return g.IsDoorOpen(3); }, 10));
    EXPECT_EQ(Said(), Line(12));

    // Room 4: pick the floor weapon up, then switch.
    ASSERT_NO_FATAL_FAILURE(EnterRoom(4, true));
    EXPECT_EQ(Said(), Line(4));
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(4));
    ASSERT_NO_FATAL_FAILURE(PickUpTheFloorWeapon());
    EXPECT_EQ(Said(), Line(5));
    EXPECT_FALSE(g.IsDoorOpen(4));
    Tap(Pad::Y);
    ASSERT_TRUE(RunUntil([&] { return g.IsDoorOpen(4); }, 10));
    EXPECT_EQ(Said(), Line(13));
    EXPECT_FALSE(Player()->ContainBuff<game::GuideBuffPickupWeapon>());

    // Room 5: the spawned enemies, then the chest; door 7 shuts till room 6 is done.
    ASSERT_NO_FATAL_FAILURE(EnterRoom(5, true));
    EXPECT_EQ(Said(), Line(6));
    ASSERT_TRUE(RunUntil([&] { return g.monsterList.size() >= 3; }, 300)) << "the room's enemies came";
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(5));
    ASSERT_TRUE(RunUntil(
        [&] {
            KillMonsters();
            return g.IsDoorOpen(5);
        },
        600));
    EXPECT_EQ(Said(), Line(14));
    EXPECT_FALSE(g.IsDoorOpen(6));
    ASSERT_TRUE(g.chest);
    EXPECT_TRUE(g.chest->activeInHierarchy());
    EXPECT_LT((g.chest->transform().position() - g.chestPoint->transform().position()).magnitude(), 0.1f);

    // Room 6: the map opens door 7.
    ASSERT_NO_FATAL_FAILURE(EnterRoom(6, true));
    EXPECT_EQ(Said(), Line(15));
    ASSERT_NO_FATAL_FAILURE(DieAndRevive(6));
    ASSERT_NO_FATAL_FAILURE(HeldByTheDoorAhead(6));
    Tap(Pad::Back);
    ASSERT_TRUE(RunUntil([&] { return g.IsDoorOpen(6); }, 10));
    Tap(Pad::Back);  // the map closes again
    EXPECT_EQ(Said(), Line(7));

    // Out through the goal, back into the hub, passed.
    game::RoomExit* goal = nullptr;
    for (game::RoomExit* e : level->GetRoomExits())
        if (e->gameObject().name() == "ExitGoal") goal = e;
    ASSERT_TRUE(goal);
    ASSERT_TRUE(WalkLeftUntil([&] { return SceneIn("Basement"); })) << "the goal leads back to the hub";
    EXPECT_TRUE(game::GameManager::GetManager<game::DataManager>()->PassGuide());
    EXPECT_FALSE(Player()->ContainBuff<game::GuideBuffAutoRevive>()) << "fresh players in the hub";
    EXPECT_LT(Player()->transform().position().x, -6) << "walked in by the tutorial door";
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(ExpectHudOnTheLeft(world, "in_the_hub"));

    // The way out of the hub starts the first run in the Forest.
    Tally tally;
    auto sub = game::EventDispatcher::Instance().AddListener(&tally, &Tally::OnStart);
    auto* start = world.FindObjectOfType<game::StartGameTrigger>();
    ASSERT_TRUE(start);
    PutAt(start->transform().position());
    game::RoomExit* bottom = nullptr;
    for (game::RoomExit* e : level->GetRoomExits())
        if (e->exitLocation == game::RoomExitLocation::Bottom) bottom = e;
    ASSERT_TRUE(bottom) << "the hub's stairs are a way out";
    PutAt(bottom->transform().position() + Vector3{0, 1.5f, 0});
    pad->SetAxis(Pad::LeftStickY, -1);
    ASSERT_TRUE(RunUntil([&] { return tally.starts > 0; }, 900)) << "the run never started";
    pad->SetAxis(Pad::LeftStickY, 0);
    EXPECT_EQ(level->LevelType(), game::LevelCategory::Forest);
    ASSERT_TRUE(RunUntil([&] { return SceneIn(level->CurrentRoom()->sceneName); }, 600)) << "the run's first room";
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(ExpectHudOnTheLeft(world, "in_the_run"));

    // Struck down in the run, then Try again: back in the hub with a new hero.
    auto* logic = game::GameManager::GetManager<game::LogicManager>();
    StrikeDown();
    ASSERT_TRUE(RunUntil([&] { return logic->IsGameOver(); }, 600)) << "the game is over";
    logic->RestartGame();
    ASSERT_TRUE(RunUntil([&] { return SceneIn("Basement"); }, 900)) << "Try again leads to the hub";
    Frames(60);
    ASSERT_NO_FATAL_FAILURE(ExpectHudOnTheLeft(world, "after_try_again"));
}

// The guide's bubble high up to the left of the hero would reach under the
// status plate of the HUD; it moves down off the plate instead, so that no
// pixel of the plate and the bubble meet (and without its keeper they do).
TEST_F(GuideTest, TheGuidesBubbleKeepsOffTheHudPlate) {
    BeginnersGuide& g = G();
    ASSERT_TRUE(RunUntil([&] { return g.isStart; }, 120));
    game::PanelChatByBeginnersGuide* bubble = g.panelGuideBubble.get();
    ASSERT_TRUE(bubble);
    auto* keeper = bubble->GetComponent<game::KeepClearOfHud>();
    std::vector<game::UIPlayerHUD*> huds = world.FindObjectsOfType<game::UIPlayerHUD>();
    ASSERT_TRUE(keeper && huds.size() == 1u);
    auto* hudCanvas = huds[0]->GetComponent<engine::UICanvas>();
    auto* bubbleCanvas = bubble->GetComponent<engine::UICanvas>();
    ASSERT_TRUE(hudCanvas && bubbleCanvas);
    const shared_pixels::Toggle hud = [hudCanvas](bool on) { hudCanvas->SetDrawEnabled(on); };
    const shared_pixels::Toggle line = [bubbleCanvas](bool on) { bubbleCanvas->SetDrawEnabled(on); };

    // Where the hero stands so that the bubble's own place is over the plate.
    keeper->SetEnabled(false);
    const Vector3 npc = g.npc->transform().position();
    bool under = false;
    for (Vector3 from : {Vector3{5.5f, -3.5f, 0}, Vector3{4.5f, -3, 0}, Vector3{6.5f, -4, 0}, Vector3{5.5f, -2.5f, 0},
                        Vector3{6.5f, -4.5f, 0}, Vector3{7, -5, 0}, Vector3{6, -5, 0}}) {
        PutAt(npc + from);
        g.RpcShowNpcBody(0, 0, false);
        Frames(70);  // the camera settles, the line is typed
        std::vector<engine::Rect> plates;
        huds[0]->ScreenPlates(plates);
        engine::Rect box;
        ASSERT_TRUE(!plates.empty() && keeper->DrawnBox(box));
        const engine::Rect& status = plates[0];
        under = box.x < status.x + status.width && status.x < box.x + box.width && box.y < status.y + status.height &&
                status.y < box.y + box.height;
        if (under) break;
    }
    ASSERT_TRUE(under) << "no place found where the bubble would reach under the plate";
    shared_pixels::Result fault, kept;
    if (!shared_pixels::Measure(world, hud, line, BINARY_DIR, "guide_bubble_unkept", fault))
        GTEST_SKIP() << "no offscreen drawing here";
    EXPECT_GT(fault.both.n, 0) << "left where it was, the bubble and the plate meet";

    keeper->SetEnabled(true);
    Frames(2);
    ASSERT_TRUE(shared_pixels::Measure(world, hud, line, BINARY_DIR, "guide_bubble_kept", kept));
    EXPECT_GT(kept.second.n, 8000) << "the bubble shows";
    EXPECT_GT(kept.second.n, fault.second.n) << "whole, where it was partly covered";
    EXPECT_EQ(kept.both.n, 0) << "the bubble meets the plate around (" << kept.both.cx() << ", " << kept.both.cy() << ")";
}

// Room 1 teaches moving and shooting: a newcomer who stands still in it,
// reading the line, is not hit for the first seconds, and the pears come
// one after the other, so the player has time to learn before being punished.
TEST_F(GuideTest, RoomOnesPearsLeaveANewcomerTimeToLearn) {
    BeginnersGuide& g = G();
    ASSERT_TRUE(RunUntil([&] { return g.isStart; }, 120));
    ASSERT_NO_FATAL_FAILURE(EnterRoom(1));
    game::PlayerObject* p = Player();
    int firstHit = -1, frame = 0, firstPear = -1, secondPear = -1;
    const auto hurt = p->OnHurt.Connect([&](game::DamageInfo) {
        if (firstHit < 0) firstHit = frame;
    });
    float lowest = p->CurrentHp(), atEight = -1;
    for (; frame < 12 * 60; ++frame) {
        Frames(1);
        const size_t pears = g.monsterList.size();
        if (pears >= 1 && firstPear < 0) firstPear = frame;
        if (pears >= 2 && secondPear < 0) secondPear = frame;
        lowest = std::min(lowest, p->CurrentHp());
        if (frame == 8 * 60) atEight = p->CurrentHp();
    }
    p->OnHurt.Disconnect(hurt);
    std::cout << "room 1: pears at " << firstPear / 60.0 << " s and " << secondPear / 60.0 << " s, first hit at "
              << firstHit / 60.0 << " s, health " << atEight << " of " << p->HpMax() << " at 8 s, lowest " << lowest
              << " in 12 s\n";
    ASSERT_GE(firstPear, 0);
    EXPECT_GE(firstPear, 3 * 60) << "the first pear comes once the room's line is read";
    EXPECT_GE(secondPear - firstPear, 30) << "the pears come one after the other";
    EXPECT_TRUE(firstHit < 0 || firstHit >= 5 * 60) << "no hit in the first five seconds";
    EXPECT_GE(atEight, p->HpMax() / 2) << "half the health or more after eight seconds of standing";
}

// Room 3 with the target killed before the skill waits for the skill; room 4
// with a switch made before the pick-up finishes at the pick-up, both of its
// lines in the same frame; room 5 ends even when its spawn brings nobody.
TEST_F(GuideTest, TheTargetKilledFirstWaitsForTheSkillAndASwitchBeforeThePickUpCounts) {
    ASSERT_NO_FATAL_FAILURE(ReachRoom3());
    BeginnersGuide& g = G();
    g.layer3Creature->TryDead(true);
    Frames(30);
    EXPECT_FALSE(g.IsDoorOpen(3)) << "the skill is still to use";
    TapMainSkill();
    ASSERT_TRUE(g.IsDoorOpen(3));
    EXPECT_FALSE(g.hadSkillEnd) << "no line 9 for a target already down";

    ASSERT_NO_FATAL_FAILURE(EnterRoom(4));
    Tap(Pad::Y);
    EXPECT_FALSE(g.IsDoorOpen(4)) << "nothing picked up yet";
    ASSERT_NO_FATAL_FAILURE(PickUpTheFloorWeapon());
    EXPECT_TRUE(g.hadPickUpEnd);
    EXPECT_TRUE(g.IsDoorOpen(4)) << "the earlier switch counts";
    EXPECT_EQ(Said(), Line(13));

    // Room 5 whose spawn brings nobody (every point switched off): cleared
    // once the spawn is over, not left shut for good.
    for (engine::Transform* point : g.layer5->transform().children()) point->gameObject().SetActive(false);
    ASSERT_NO_FATAL_FAILURE(StandIn(g.triggers.at(4)));
    ASSERT_TRUE(RunUntil([&] { return g.currentRoomIndex == 5 && g.IsDoorOpen(5); }, 300));
    EXPECT_TRUE(g.monsterList.empty());
    EXPECT_EQ(Said(), Line(14));
    ASSERT_TRUE(g.chest);
    EXPECT_FALSE(g.IsDoorOpen(6));
}

// A player who already carries two weapons has picked one up as far as room
// 4 is concerned: the switch line comes in its first frame.
TEST_F(GuideTest, TwoWeaponsInHandCountAsAPickUpAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ReachRoom3());
    BeginnersGuide& g = G();
    TapMainSkill();
    g.layer3Creature->TryDead(true);
    ASSERT_TRUE(RunUntil([&] { return g.IsDoorOpen(3); }, 10));
    const engine::Template* pistol = world.FindTemplate("Weapon/Pistol");
    ASSERT_TRUE(pistol);
    auto* second = world.Instantiate(*pistol)->GetComponent<game::Weapon>();
    ASSERT_TRUE(second);
    if (auto* net = game::INetworkManager::Instance()) net->Spawn(&second->gameObject(), game::kNoConnection);
    Player()->AddWeapon(second);
    ASSERT_EQ(Player()->weaponList.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StandIn(g.triggers.at(3)));
    ASSERT_EQ(g.currentRoomIndex, 4);
    EXPECT_TRUE(g.hadPickUpEnd);
    EXPECT_FALSE(Player()->ContainBuff<game::GuideBuffPickupWeapon>()) << "nothing to wait for";
    EXPECT_EQ(Said(), Line(5));
    Tap(Pad::Y);
    EXPECT_TRUE(g.IsDoorOpen(4));
}

// A line or a spot the scene does not have is logged and skipped; the areas
// count players' bodies only; walking back out at once still marks the
// tutorial passed.
TEST_F(GuideTest, BadLinesAreSkippedAreasCountPlayersAndLeavingAtOnceMarksItPassed) {
    BeginnersGuide& g = G();
    ASSERT_TRUE(RunUntil([&] { return g.isStart; }, 120));
    Frames(70);
    const std::string before = Said();
    {
        engine::LogCapture log;
        g.RpcShowNpcBody(0, 17, true);
        g.RpcShowNpc2Body(0, -1, "Attack", false);
        g.ShowNpc(9);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    }
    EXPECT_EQ(Said(), before);

    game::BeginnersGuideRoomTrigger& far = *g.triggers.at(5);
    EXPECT_FALSE(far.IsReady()) << "the player is in the start area";
    // Eight enemies' hurt boxes (triggers) and a body that is no player's stand in the area.
    const Vector3 at = far.transform().position();
    for (int i = 0; i < 9; ++i) {
        engine::GameObject* go = world.CreateGameObject("Stranger");
        go->SetLayer(engine::Layers::NameToLayer("Enemy"));
        go->transform().SetPosition(at + Vector3{0.1f * float(i), 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.4f, 0.4f});
        box->SetIsTrigger(i < 8);
    }
    Frames(2);
    EXPECT_FALSE(far.IsReady()) << "a body that is no player's does not stand in for one";
    PutAt(at);
    EXPECT_TRUE(far.IsReady()) << "triggers take no player's place";

    PutAt(g.startTrigger->transform().position());
    game::RoomExit* entry = level->GetRoomExits().at(0);
    ASSERT_EQ(entry->gameObject().name(), "ExitEntry");
    PutAt(entry->transform().position() + Vector3{-1.5f, -0.64f, 0});
    pad->SetAxis(Pad::LeftStickX, 1);
    ASSERT_TRUE(RunUntil([&] { return SceneIn("Basement"); }, 600));
    pad->SetAxis(Pad::LeftStickX, 0);
    EXPECT_TRUE(game::GameManager::GetManager<game::DataManager>()->PassGuide());
}

// The low-quality question after the first 4 s: not at a steady 30 frames a
// second, asked at 25 unless both quality settings are already off; yes turns both off.
class GuideFrameRateTest : public testing_support::WorldTest {};

TEST_F(GuideFrameRateTest, TwentyFiveFramesASecondAskForLowQualityThirtyDoNot) {
    engine::BuildPaths::UseDefaultResourcePaths();
    game::GameManager::Managers();
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    ASSERT_TRUE(ui && ui->popupWindow());
    const struct {
        const char* what;
        double fps;
        bool settingsOn, asked;
    } cases[] = {
        {"a steady 30", 30, true, false},
        {"25 with the quality settings on", 25, true, true},
        {"25 with both already off", 25, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game::SettingManager::SetResolution_Mobile(c.settingsOn);
        game::SettingManager::SetFrameRate_Moblie(c.settingsOn);
        ui->popupWindow()->gameObject().SetActive(false);
        engine::GameObject* go = world.CreateGameObject("Guide");
        go->AddComponent<BeginnersGuide>();
        Frames(int(3.9 * c.fps), 1.0 / c.fps);
        EXPECT_FALSE(ui->popupWindow()->gameObject().activeSelf()) << "not before 4 s";
        Frames(int(0.3 * c.fps), 1.0 / c.fps);
        ASSERT_EQ(ui->popupWindow()->gameObject().activeSelf(), c.asked);
        if (c.asked) {
            ui->popupWindow()->OnYes();
            EXPECT_FALSE(game::SettingManager::GetResolution_Moblie());
            EXPECT_FALSE(game::SettingManager::GetFrameRate_Moblie());
        }
        world.Destroy(go);
        Frames(1);
    }
    // No player slots: an area is never ready.
    engine::GameObject* area = world.CreateGameObject("Area");
    area->SetLayer(engine::Layers::NameToLayer("Trigger"));
    area->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* trigger = area->AddComponent<game::BeginnersGuideRoomTrigger>();
    Frames(1);
    EXPECT_FALSE(trigger->IsReady());
}

// A newcomer who walks out to the hub at once and then back in finds the
// first door open again: the tutorial can still be walked.
TEST_F(GuideTest, BackFromTheHubTheFirstDoorOpens) {
    ASSERT_TRUE(RunUntil([&] { return G().isStart; }, 120));
    game::RoomExit* entry = level->GetRoomExits().at(0);
    PutAt(entry->transform().position() + Vector3{-1.5f, -0.64f, 0});
    pad->SetAxis(Pad::LeftStickX, 1);
    ASSERT_TRUE(RunUntil([&] { return SceneIn("Basement"); }, 600));
    pad->SetAxis(Pad::LeftStickX, 0);
    Frames(30);
    ASSERT_TRUE(WalkLeftUntil([&] { return Guide() && SceneIn("Guide"); }, 1200)) << "the hub's left way leads back";
    ASSERT_TRUE(RunUntil([&] { return G().isStart; }, 300));
    Frames(30);
    EXPECT_TRUE(G().IsDoorOpen(0));
    ASSERT_TRUE(WalkLeftUntil([&] { return G().currentRoomIndex == 1; }, 900)) << "no way into room 1";
}

}  // namespace
