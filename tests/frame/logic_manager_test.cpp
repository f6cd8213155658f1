/*
 * Drives LogicManager through whole runs, from idle over preparation, start, pause and death to
 * finish, suspend and restart, and checks what comes out of it. The RunTest fixture swaps the
 * window and level managers for recording ones, holds a fake network session, and collects raised
 * events in an EventLog. A test usually creates player slots, calls a run method or steps frames,
 * then compares the event order, the remote calls sent by the session client and the manager's own
 * state. The final tests cover core conversion, saving on exit, and controller input. RunExit
 * builds its own worlds, because it needs one world to end before the next reads its data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/InputManager.h"
#include "frame/services/BasementScene.h"
#include "frame/DataManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "level/BossRushGameMode.h"
#include "level/LevelManager.h"
#include "loot/LootManager.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using fakes::Creature;

// Writes down which run events were raised, in order.
struct EventLog {
    std::vector<std::string> seen;
    // Stays -1 until the first MonsterReduce arrives, so a real count of 0 can be told apart from
    // no event at all.
    int monstersLeft = -1;
    // A copy of the latest finish event, kept because the degree, characters and team size it
    // carries are checked after the raise has returned.
    GameFinishEvent finish;
    // Listeners are bound to this object's address, so the log has to stay where it was built. The
    // fixture holds it as a plain member for that reason.
    EventLog() {
        auto& d = EventDispatcher::Instance();
        d.AddListener(this, &EventLog::OnPrepair);
        d.AddListener(this, &EventLog::OnStart);
        d.AddListener(this, &EventLog::OnPause);
        d.AddListener(this, &EventLog::OnResume);
        d.AddListener(this, &EventLog::OnEnd);
        d.AddListener(this, &EventLog::OnOver);
        d.AddListener(this, &EventLog::OnSuspend);
        d.AddListener(this, &EventLog::OnFinish);
        d.AddListener(this, &EventLog::OnAllDead);
        d.AddListener(this, &EventLog::OnMapClose);
        d.AddListener(this, &EventLog::OnMonsterReduce);
    }
    void OnPrepair(const GamePrepairEvent&) { seen.push_back("Prepair"); }
    void OnStart(const GameStartEvent&) { seen.push_back("Start"); }
    void OnPause(const GamePauseEvent&) { seen.push_back("Pause"); }
    void OnResume(const GameResumeEvent&) { seen.push_back("Resume"); }
    void OnEnd(const GameEndEvent&) { seen.push_back("End"); }
    void OnOver(const GameOverEvent&) { seen.push_back("Over"); }
    void OnSuspend(const GameSuspendEvent&) { seen.push_back("Suspend"); }
    void OnFinish(const GameFinishEvent& e) {
        seen.push_back("Finish");
        finish = e;
    }
    void OnAllDead(const AllPlayerDeadEvent&) { seen.push_back("AllDead"); }
    void OnMapClose(const MapCloseEvent&) { seen.push_back("MapClose"); }
    void OnMonsterReduce(const MonsterReduceEvent& e) {
        seen.push_back("MonsterReduce");
        monstersLeft = e.count;
    }
    // Each comparison yields 0 or 1, so the sum is the number of matching entries. Use it where
    // other events may lie in between; comparing the whole of seen also fixes the order.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : seen) n += s == name;
        return n;
    }
};

// The window manager's slot, noting the windows asked for.
struct RecordingUI : UIManager {
    // Static, because the manager is built by a factory and the tests hold no pointer to it.
    // Static values outlive a test, so the fixture constructor has to reset them, and a new
    // recording field here needs a reset there too.
    static inline std::vector<std::string> opened;
    static inline bool windowShown = false;
    void OpenUIWindow(const std::string& key) override { opened.push_back(key); }
    bool HasTopUI() const override { return windowShown; }
};
struct RecordingLevel : LevelManager {
    static inline int resets = 0;
    void WaitResetGame() override { ++resets; }
};

using fakes::Storage;

// Member order matters here. The two manager replacements come first, then the session and the
// event log, and only then does the constructor body ask for LogicManager. By that time the
// recording managers are registered and the log is already listening.
struct RunTest : testing_support::WorldTest {
    RunTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        RecordingUI::opened.clear();
        RecordingUI::windowShown = false;
        RecordingLevel::resets = 0;
        // The scenes are empty: the tests need only the load itself, which starts a waiting run
        // and clears the monster list.
        world.scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
        world.scenes().Register("Room", [](engine::World&, const engine::Scene&) {});
        // Both characters get the same fake creature on the player side, so tests with different
        // characters differ only in the character value the slot reports.
        world.templates().Register("Player/player_alpha", [](engine::GameObject& go) {
            go.AddComponent<Creature>()->faction = Faction::Player;
        });
        world.templates().Register("Player/player_emy", [](engine::GameObject& go) {
            go.AddComponent<Creature>()->faction = Faction::Player;
        });
        logic = GameManager::GetManager<LogicManager>();
    }
    // Takes a position in the player list, not a player number. The two part ways after
    // ReplacePlayer, which puts the new slot at the end. A position past the end throws from at().
    // The cast holds because the player templates above add a fakes::Creature.
    Creature* CreatureOf(size_t slot) { return static_cast<Creature*>(logic->GetPlayers().at(slot)->Creature()); }

    // The factory is registered under the name of the real class, so a lookup for UIManager yields
    // the recording one.
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<RecordingUI>(); }};
    fakes::ScopedManagerClass<LevelManager> level{"LevelManager", [] { return std::make_unique<RecordingLevel>(); }};
    fakes::Session session;
    LogicManager* logic = nullptr;
    EventLog events;
};

TEST_F(RunTest, IdlePreparedPlayingAndBackToIdle) {
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->IsGameOver());
    EXPECT_FALSE(logic->IsGamePrepair());

    // No PrepairGame call comes before this, so StartGame has to raise Prepair itself ahead of
    // Start. The argument selects a boss rush.
    logic->StartGame(false);  // prepares first
    EXPECT_EQ(events.seen, (std::vector<std::string>{"Prepair", "Start"}));
    EXPECT_FALSE(logic->IsGameOver());
    EXPECT_TRUE(logic->IsGamePrepair());
    EXPECT_TRUE(logic->IsGameStart());

    events.seen.clear();
    logic->GameEnd();
    // The map closes before the end is announced, and both flags are down afterwards. Listeners
    // may depend on this order, so it is compared exactly.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MapClose", "End"}));
    EXPECT_TRUE(logic->IsGameOver());
    EXPECT_FALSE(logic->IsGamePrepair());
    EXPECT_FALSE(logic->IsGameStart());

    events.seen.clear();
    // Preparing alone already leaves the idle state: IsGameOver turns false although the run has
    // not started. Prepared and started are therefore two separate flags, and game over means that
    // neither holds.
    logic->PrepairGame();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"Prepair"}));
    EXPECT_TRUE(logic->IsGamePrepair());
    EXPECT_FALSE(logic->IsGameStart());
    EXPECT_FALSE(logic->IsGameOver());
}

TEST_F(RunTest, PauseKeysDriveTheTimeScale) {
    logic->CreatePlayer(0, Character::player_alpha);
    // One row is one hold or release of a pause key, and the rows build on each other. Held keys
    // behave as a set: UIPause held twice counts once, so a single release drops it, and UITab
    // alone then keeps time at 0 until it is released as well.
    struct Step {
        bool hold;
        const char* key;
        float timeScale;
        const char* event;  // raised by this step, if any
    };
    const Step steps[] = {
        {true, "UIPause", 0, "Pause"},  // the first key stops time
        {true, "UIPause", 0, nullptr},  // the same key again: nothing new
        {true, "UITab", 0, nullptr},
        {false, "UIPause", 0, nullptr},  // one release, though held twice
        {false, "UITab", 1, "Resume"},   // the last key lets time run
        {false, "UITab", 1, "Resume"},   // a release with no key held still resumes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.hold ? "hold " : "release ") + s.key);
        // Cleared for every step, so that a null event in the table really means the step raised
        // nothing.
        events.seen.clear();
        if (s.hold) logic->PauseGame(s.key);
        else logic->ResumeGame(s.key);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), s.timeScale);
        EXPECT_EQ(events.seen, s.event ? std::vector<std::string>{s.event} : std::vector<std::string>{});
    }
    // Three holds were made on the way, but only the one that went from running to stopped touched
    // the creature.
    EXPECT_EQ(CreatureOf(0)->clearedHighlights, 1);  // only the first pause clears it
}

TEST_F(RunTest, TheRunStartsAfterTheNextSceneLoadOnceEveryConnectionIsReady) {
    session.network->ready = false;
    logic->CreatePlayer(0, Character::player_alpha);
    logic->PrepairGame();
    // Arms a flag and returns. Two conditions must then be met in turn: a scene load, and after it
    // a ready connection. The test holds each one back separately, so a start that skipped either
    // would show up as an early IsGameStart.
    logic->WaitStartGame(true);
    Frames(3);
    EXPECT_FALSE(logic->IsGameStart());  // no scene load yet
    world.scenes().LoadScene("Room");
    Frames(5);
    EXPECT_FALSE(logic->IsGameStart());  // the guest is not ready
    session.network->ready = true;
    Frames(2);
    EXPECT_TRUE(logic->IsGameStart());
    // The true given to WaitStartGame survived the scene load and the wait for the guest.
    EXPECT_TRUE(logic->IsBossRush());
    events.seen.clear();
    world.scenes().LoadScene("Basement");
    Frames(3);
    EXPECT_EQ(events.Count("Start"), 0);  // the flag was used up
}

TEST_F(RunTest, MonstersAreListedAndTwoLocalPlayersFaceSturdierLeadersAndBosses) {
    // The bonus needs both a local team of two and a leader or boss. With 300 health, {2, true,
    // false} gives 400, while {1, true, false} and {2, false, false} stay at 300.
    struct Case {
        int localTeamSize;
        bool leader, boss;
        float expectedMax;
    };
    const Case cases[] = {
        {2, true, false, 400}, {2, false, true, 400}, {2, false, false, 300},
        {1, true, false, 300}, {1, false, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "team " << c.localTeamSize << " leader " << c.leader << " boss " << c.boss);
        logic->localTeamSize = c.localTeamSize;
        Creature* m = fakes::MakeCreature(Faction::Monster, 300);
        // The flags must be set before the born event is raised, since that is when the health is
        // adjusted.
        m->leader = c.leader;
        m->boss = c.boss;
        EventDispatcher::Instance().Raise(CreatureBornEvent(m));
        EXPECT_FLOAT_EQ(m->hpMax, c.expectedMax);
        // Current health rises with the maximum, so a strengthened monster is born at full health.
        EXPECT_FLOAT_EQ(m->hp, c.expectedMax);
    }
    EXPECT_EQ(logic->MonsterCount(), 5u);

    logic->localTeamSize = 2;
    Creature* player = fakes::MakeCreature(Faction::Player, 300);
    // Marked as a boss with a team of two, this creature meets every condition for the bonus
    // except its faction. Unchanged health and an unchanged count show that the faction decides.
    player->boss = true;
    EventDispatcher::Instance().Raise(CreatureBornEvent(player));
    EventDispatcher::Instance().Raise(CreatureDeadEvent(player));
    EXPECT_FLOAT_EQ(player->hpMax, 300);
    EXPECT_EQ(logic->MonsterCount(), 5u);
    EXPECT_EQ(events.Count("MonsterReduce"), 0);  // players are no monsters

    Creature* last = fakes::MakeCreature(Faction::Monster);
    EventDispatcher::Instance().Raise(CreatureBornEvent(last));
    EventDispatcher::Instance().Raise(CreatureDeadEvent(last));
    // The birth makes it six monsters and the death five, so the event carries the count after the
    // removal.
    EXPECT_EQ(events.monstersLeft, 5);

    world.scenes().LoadScene("Room");
    Frames(1);
    EXPECT_EQ(logic->MonsterCount(), 0u);  // every scene load empties the list
}

TEST_F(RunTest, TheLastPlayerDyingEndsTheRunOnceOnTheHost) {
    logic->CreatePlayer(0, Character::player_alpha);
    logic->CreatePlayer(1, Character::player_emy);
    logic->StartGame(false);
    // Only the flag is changed and no death event is raised, so the end of the run has to come
    // from LogicManager looking at its players as frames pass.
    CreatureOf(0)->alive = false;
    Frames(3);
    EXPECT_EQ(events.Count("Over"), 0);  // one still stands
    CreatureOf(1)->alive = false;
    // Cleared before the frames run, so the list starts with AllDead. Five frames pass although
    // the run ends early in them: a check that fired again on a later frame would add a second set
    // of events and another RpcGameOver.
    events.seen.clear();
    Frames(5);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"AllDead", "MapClose", "End", "Over"}));
    EXPECT_EQ(session.client->Count("RpcGameOver"), 1);
    EXPECT_EQ(RecordingUI::opened, (std::vector<std::string>{"UIGameOver"}));
    EXPECT_TRUE(logic->IsGameOver());
}

TEST_F(RunTest, AGuestNeverEndsTheRunItself) {
    // Everything else matches a lost run, a prepared game whose one player is dead, so the missing
    // Over event can only come from not being the server.
    session.network->server = false;
    logic->CreatePlayer(0, Character::player_alpha);
    logic->PrepairGame();
    CreatureOf(0)->alive = false;
    Frames(3);
    EXPECT_EQ(events.Count("Over"), 0);
}

TEST_F(RunTest, FinishReportsTheHardModeDegreeAfterTheModesWereUnloaded) {
    logic->CreatePlayer(0, Character::player_emy);
    logic->CreatePlayer(1, Character::player_alpha);
    logic->StartGame(false);
    // Set after the start, the modes load at once: the upgrade factor is already 1.4 on the next
    // line.
    logic->SetHardModes({GameMode::Deserialize("HeartsMode"), GameMode::Deserialize("FastMode")});
    EXPECT_FLOAT_EQ(GameManager::GetManager<LootManager>()->UpgradeCore, 1.4f);
    EXPECT_TRUE(logic->GetHardModes()[0]->isLoad);
    logic->GameFinish(false);
    EXPECT_EQ(events.Count("Finish"), 1);
    // Two modes give degree 2. GameFinish also unloads them, as the checks below show, so the
    // degree in the event has to hold its value through the unloading.
    EXPECT_EQ(events.finish.hardModeDegree, 2);
    EXPECT_TRUE(events.finish.IsHardMode());
    // The characters follow slot order, emy in slot 0 and alpha in slot 1, not the order of the
    // enum or of names.
    EXPECT_EQ(events.finish.characters, std::optional(std::vector<Character>{Character::player_emy, Character::player_alpha}));
    EXPECT_EQ(events.finish.teamSize, 2);
    EXPECT_EQ(session.client->Count("RpcCoinToCore"), 1);
    EXPECT_FALSE(logic->GetHardModes()[0]->isLoad);  // unloaded, still listed
    EXPECT_FLOAT_EQ(GameManager::GetManager<LootManager>()->UpgradeCore, 1.0f);
}

TEST_F(RunTest, SuspendRunsTheEndStepsTwiceAndGoesBackToTheHub) {
    auto* storage = world.CreateGameObject("SceneStorageManager")->AddComponent<Storage>();
    ServiceSlot<ISceneStorageManager>::Set(storage);
    logic->CreatePlayer(0, Character::player_alpha);
    logic->StartGame(false);
    events.seen.clear();
    logic->GameSuspend();
    // The end steps run once before Suspend and once after it. A listener for MapClose or End must
    // therefore bear being called twice for one run.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MapClose", "End", "Suspend", "MapClose", "End"}));
    EXPECT_TRUE(BasementScene::WillShowIntro());
    EXPECT_EQ(session.client->Count("RpcSetBasementWillShowIntro"), 1);
    EXPECT_EQ(storage->loads, (std::vector<std::string>{"Basement"}));
    EXPECT_TRUE(logic->GetPlayers().empty());  // cleared while the screen was covered
    EXPECT_TRUE(logic->IsGameOver());
}

TEST_F(RunTest, RestartKeepsTheEndedRunUnlessASlotLostItsCreature) {
    // The stand-in store loads without the fade, whose pause would show here.
    ServiceSlot<ISceneStorageManager>::Set(world.CreateGameObject("SceneStorageManager")->AddComponent<Storage>());
    logic->CreatePlayer(0, Character::player_alpha);
    logic->StartGame(false);
    // The run is ended first, so any event after the clear would have to come from RestartGame
    // itself.
    logic->GameEnd();
    events.seen.clear();
    logic->RestartGame();
    EXPECT_TRUE(events.seen.empty());  // no end steps of its own
    EXPECT_TRUE(BasementScene::IsRestart());
    EXPECT_EQ(RecordingLevel::resets, 1);
    EXPECT_FALSE(BasementScene::WillShowIntro());

    // Destroying the creature leaves the slot in the list, now empty. The frame lets the
    // destruction take effect before the slot is looked at again.
    logic->GetPlayers()[0]->DestroyCreature();
    Frames(1);
    logic->RestartGame();
    EXPECT_EQ(events.Count("End"), 1);  // back to the hub instead
    EXPECT_TRUE(BasementScene::WillShowIntro());
    // Still 1 from the first restart: the way back to the hub does not ask the level manager for a
    // reset.
    EXPECT_EQ(RecordingLevel::resets, 1);
}

TEST_F(RunTest, PlayerSlotsAreCreatedReplacedAndReset) {
    engine::GameObject* alpha = logic->CreatePlayer(0, Character::player_alpha, kNoConnection, engine::Vector3{1, 2, 0});
    ASSERT_NE(alpha, nullptr);
    // Keeps a checked reference, because the raw pointer may not be used once ReplacePlayer has
    // destroyed the object. The reference tests false from then on.
    engine::Ref<engine::GameObject> alphaRef(alpha);
    EXPECT_EQ(alpha->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(session.network->spawned.back().second, 0);  // no connection: the host's own
    // The player lives in the persistent scene, so loading another scene does not remove it.
    EXPECT_EQ(alpha->scene(), engine::World::kPersistentScene);
    EXPECT_EQ(CreatureOf(0)->inits, 1);
    EXPECT_EQ(static_cast<fakes::Slot*>(logic->GetPlayers()[0].get())->setups, 1);
    EXPECT_EQ(logic->GetPlayerConnection(CreatureOf(0)), 0);
    // A connection given explicitly is kept as it is, here 3, while the call without one above
    // ended up as 0.
    logic->CreatePlayer(1, Character::player_alpha, 3);
    EXPECT_EQ(logic->GetPlayerConnection(CreatureOf(1)), 3);
    EXPECT_EQ(session.client->Count("AddHBPlayer"), 2);

    // A character change in the hub: same player number and connection.
    logic->ReplacePlayer(*logic->GetPlayers()[0], Character::player_emy, {5, 0, 0});
    ASSERT_EQ(logic->GetPlayers().size(), 2u);
    // The replacement is appended, so player 0 now sits at position 1 and player 1 has moved up to
    // position 0.
    EXPECT_EQ(logic->GetPlayers()[1]->PlayerId(), 0);
    EXPECT_EQ(logic->GetPlayers()[1]->GetCharacter(), Character::player_emy);
    EXPECT_EQ(session.client->Count("RemoveHBPlayer"), 1);
    Frames(1);
    EXPECT_FALSE(alphaRef);

    // A restart rebuilds every slot in order, at the old creatures' places.
    GameObjectOf(CreatureOf(0))->transform().SetPosition({7, 7, 0});
    // Position 0 holds player 1 by now, so the place {7, 7, 0} belongs to that player. The rebuilt
    // list keeps the order 1, 0, which is why the characters below read alpha, then emy.
    logic->ResetPlayer();
    ASSERT_EQ(logic->GetPlayers().size(), 2u);
    EXPECT_EQ(logic->GetPlayers()[0]->PlayerId(), 1);
    EXPECT_EQ(GameObjectOf(CreatureOf(0))->transform().position(), (engine::Vector3{7, 7, 0}));
    EXPECT_EQ(session.client->Count("ClearHBPlayer"), 1);
    EXPECT_EQ(logic->GetCharacters(), (std::vector<Character>{Character::player_alpha, Character::player_emy}));

    logic->ClearPlayer();
    EXPECT_TRUE(logic->GetPlayers().empty());
    EXPECT_TRUE(logic->GetCharacters().empty());
    // With no slots left, a null creature must not match anything and gives the no-connection
    // value.
    EXPECT_EQ(logic->GetPlayerConnection(nullptr), kNoConnection);
}

TEST_F(RunTest, TheSavedMemberCarriesTheModesAndTheCardStore) {
    logic->SetHardModes({GameMode::Deserialize("FastMode"), GameMode::Deserialize("HeartsMode")});
    static_cast<fakes::Inventory*>(logic->GetInventory())->cards = 3;
    const Json saved = logic->Serialize();
    // The whole text is compared, so a renamed key or a changed order of modes fails here. Such a
    // change would also alter the format of stored runs.
    EXPECT_EQ(saved.dump(), R"({"GameModes":["FastMode","HeartsMode"],"Inventory":3})");
    EXPECT_TRUE(logic->IsHeartMode());

    Json withUnknown = saved;
    // An unknown name is logged and skipped without giving up the rest: three names go in and the
    // degree is 2.
    withUnknown["GameModes"].push_back("NoSuchMode");
    engine::LogCapture log;
    auto loaded = LogicManager::Deserialize(withUnknown);
    EXPECT_TRUE(log.Contains("NoSuchMode"));
    ASSERT_EQ(loaded->HardModeDegree(), 2);

    // Empties the live modes first, so the degree of 2 below can only come from LoadData.
    logic->SetHardModes({});
    logic->StartGame(false);  // a restored run starts first, then takes the saved state
    logic->LoadData(*loaded);
    EXPECT_EQ(logic->HardModeDegree(), 2);
    // The modes arrive loaded, not merely listed, because the run was already started when
    // LoadData took them over.
    EXPECT_TRUE(logic->GetHardModes()[1]->isLoad);
    EXPECT_EQ(static_cast<fakes::Inventory*>(logic->GetInventory())->cards, 3);
    EXPECT_TRUE(static_cast<fakes::Inventory*>(logic->GetInventory())->initialised);
}

TEST_F(RunTest, TheBossRushModeLoadsOnlyForABossRushAndEndsWithTheRun) {
    // The mode object exists before a run is started. The same pointer is watched through both
    // runs, so only its loaded flag changes.
    const GameMode* rush = logic->GetBossRushGameMode();
    ASSERT_NE(dynamic_cast<const BossRushGameMode*>(rush), nullptr);
    logic->StartGame(false);
    EXPECT_FALSE(rush->isLoad);
    logic->GameEnd();
    logic->StartGame(true);
    EXPECT_TRUE(rush->isLoad);
    // One call per start: the ordinary run sends it too, although the boss rush mode stays
    // unloaded there.
    EXPECT_EQ(session.client->Count("RpcLoadHardMode"), 2);
    logic->GameEnd();
    EXPECT_FALSE(rush->isLoad);
    EXPECT_FALSE(logic->IsBossRush());
}

TEST_F(RunTest, ReturningFromTheBackgroundOpensThePauseMenuOnlyInAnUnpausedRun) {
    // The argument true means going to the background and false means coming back. Only the return
    // can open the menu, and it needs a prepared run and no held pause key, so each condition is
    // tried alone before both are met.
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);  // the hub, no run prepared
    logic->CreatePlayer(0, Character::player_alpha);
    logic->PrepairGame();
    logic->PauseGame("UITab");
    world.NotifyApplicationPause(false);  // paused
    EXPECT_TRUE(RecordingUI::opened.empty());
    logic->ResumeGame("UITab");
    world.NotifyApplicationPause(false);
    EXPECT_EQ(RecordingUI::opened, (std::vector<std::string>{"UIPause"}));
}

TEST_F(RunTest, AttackWarningsAreShownOnlyWithoutHardModes) {
    GlobalFunction::GetAttackWarningS({}, engine::Quaternion::identity(), -1, 0);
    GlobalFunction::GetAttackWarningL({}, engine::Quaternion::identity(), 3, 0);
    EXPECT_EQ(session.client->sent,
              (std::vector<std::string>{"RpcSpawnWarning FX_AttackWarningS", "RpcSpawnWarning FX_AttackWarningL"}));
    logic->SetHardModes({GameMode::Deserialize("FastMode")});
    // Drops the two warnings recorded above, so the count of zero concerns only the call made
    // under FastMode.
    session.client->sent.clear();
    GlobalFunction::GetAttackWarningS({}, engine::Quaternion::identity(), -1, 0);
    EXPECT_EQ(session.client->Count("RpcSpawnWarning FX_AttackWarningS"), 0);
}

TEST_F(RunTest, WaitForRpcRunsOnceReadyAndOnlyIfItsObjectStillExists) {
    session.network->ready = false;
    auto* kept = world.CreateGameObject("kept")->AddComponent<fakes::Creature>();
    auto* gone = world.CreateGameObject("gone")->AddComponent<fakes::Creature>();
    // The two callbacks add 1 and 10, so the sum tells which ones ran: 11 would mean the destroyed
    // object's callback ran as well, and 2 that the kept one ran twice.
    int ran = 0;
    GlobalFunction::WaitForRpc(kept, [&] { ran += 1; }, false);
    GlobalFunction::WaitForRpc(gone, [&] { ran += 10; }, false);
    Frames(3);
    // Destroyed while its callback is still waiting, and given frames to disappear before the
    // connection becomes ready.
    world.Destroy(&gone->gameObject());
    Frames(2);
    EXPECT_EQ(ran, 0);
    session.network->ready = true;
    Frames(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(RunTest, CoinsBecomeCoresAtTheEndOfARun) {
    auto* data = GameManager::GetManager<DataManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    data->SetCore(10);
    stats->onceGold = 149;  // 149 / 50 = 2
    stats->onceCore = 2;
    LogicManager::CoinToCore();
    // 10 in store, 2 from gold and 2 collected make 14. The division drops the remainder, so 49
    // gold below is worth nothing and the store stays at 14.
    EXPECT_EQ(data->Core(), 14);
    stats->onceGold = 49;
    stats->onceCore = 0;
    LogicManager::CoinToCore();
    EXPECT_EQ(data->Core(), 14);
}

TEST(RunExit, ProgressSinceTheLastSaveSurvivesGoingToTheBackgroundOrQuitting) {
    testing_support::TempDir dir;
    engine::BuildPaths::UseDefaultResourcePaths();
    // Reads the store through a fresh world on the same folder, so the value must come from disk
    // and not from a manager still in memory.
    auto coresAfterRestart = [&] {
        engine::World next(2);
        next.SetDataPath(dir.str());
        engine::WorldScope scope(next);
        return GameManager::GetManager<DataManager>()->Core();
    };
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "background");
        {
            // This world ends with the block, before the second one reads the folder. The scope
            // makes GameManager look up its managers in this world.
            engine::World w(1);
            w.SetDataPath(dir.str());
            engine::WorldScope scope(w);
            auto* data = GameManager::GetManager<DataManager>();
            data->SetCore(data->Core() + 7);  // a gain alone is not saved at once
            if (quit) w.NotifyApplicationQuit();
            else w.NotifyApplicationPause(true);
        }
        // Both rounds share the folder: the first goes from 0 to 7, and the second loads 7 and
        // adds 7 more.
        EXPECT_EQ(coresAfterRestart(), quit ? 14 : 7);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "ROUND_DATA"));  // the run file, empty as it stands
    }
}

TEST_F(RunTest, KeyboardAndMouseStartSwitchedOffForEveryPlayer) {
    auto& input = world.Singleton<engine::InputManager>();
    ASSERT_TRUE(input.isReady());
    for (engine::InputPlayer* p : input.GetPlayers(false)) {
        EXPECT_FALSE(p->GetMap("Default", engine::ControllerType::Keyboard)->enabled);
        EXPECT_FALSE(p->GetMap("Default", engine::ControllerType::Mouse)->enabled);
        EXPECT_TRUE(p->GetMap("Default", engine::ControllerType::Joystick)->enabled);
    }
}

TEST_F(RunTest, MenuAndMapRequestsLeaveOnePerFrameFromTheFirstPlayer) {
    auto& input = world.Singleton<engine::InputManager>();
    engine::Controller& pad0 = input.AddVirtualController();
    engine::Controller& pad1 = input.AddVirtualController();
    GlobalFunction::AddControllerToPlayer(pad0, *input.GetPlayer(0));
    GlobalFunction::AddControllerToPlayer(pad1, *input.GetPlayer(1));
    // The button ids are read from the first pad and used for both, which works because the two
    // virtual pads have the same layout.
    const int start = pad0.FindElement("Start")->id, back = pad0.FindElement("Back")->id;
    // Presses all buttons in one frame and lets them go in the next, then returns a copy of what
    // was sent over both frames. The list is cleared first, so each call stands alone.
    auto release = [&](std::vector<std::pair<engine::Controller*, int>> buttons) {
        session.client->sent.clear();
        for (auto [c, b] : buttons) c->SetButton(b, true);
        Frames(1);
        for (auto [c, b] : buttons) c->SetButton(b, false);
        Frames(1);
        return session.client->sent;
    };
    using Sent = std::vector<std::string>;
    // The player order outranks the button order: player 1 asks for the menu and player 0 for the
    // map, and only the map request goes out. Within one player the menu wins, as the next check
    // shows.
    EXPECT_EQ(release({{&pad1, start}, {&pad0, back}}), Sent{"CmdOpenMap"});  // player 0 first
    EXPECT_EQ(release({{&pad0, back}, {&pad0, start}}), Sent{"CmdOpenMenu"});  // Menu before Map
    EXPECT_EQ(release({{&pad1, back}}), Sent{"CmdOpenMap"});
    RecordingUI::windowShown = true;
    // Two players press at once, so a walk that merely skipped player 0 would still send the map
    // request of player 1.
    EXPECT_EQ(release({{&pad0, start}, {&pad1, back}}), Sent{});  // a window is open: nothing, and the walk stops
}

}  // namespace
}  // namespace game
