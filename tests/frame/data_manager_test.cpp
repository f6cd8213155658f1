/*
 * Runs DataManager inside a test world with a temporary data folder and checks what it counts,
 * unlocks, looks up and saves. DataManagerTest swaps in a small table set and a window manager
 * that records tips; the tests then raise events or call the manager and compare its answers with
 * the files on disk. RunSaveTest adds player slots, a host session and a room store, all fakes, to
 * save a run and restore it. The order of setup matters: replacement manager classes must be
 * registered before the first GetManager call builds the managers.
 */
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "frame/DataManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/data/MultiPlatformFileIO.h"
#include "frame/LogicManager.h"
#include "frame/ports/ILevelManager.h"
#include "frame/StatisticManager.h"
#include "frame/services/PlatformManager.h"
#include "frame/data/TableWriter.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using Prefs = HalbrookPlayerPrefs;

// Counts the tips the data layer asks the window manager for.
struct ProbeUI : UIManager {
    // Static because the manager set creates the ProbeUI itself and the tests hold no pointer to
    // it. The values therefore outlive a test, and each fixture that uses them resets them in its
    // constructor.
    static inline std::vector<std::string> unlockTips;
    static inline int savingTips = 0;
    void ShowSavingTip() override { ++savingTips; }
    void OpenUnlockManualTip(const std::string& key) override { unlockTips.push_back(key); }
};

// A small table set: a leader, a normal enemy, two weapons, an item sharing a
// key with a weapon, characters of each unlock kind and two talent levels.
std::unique_ptr<Config> TestTables() {
    // Rows go in by table number: 0 players, 1 talents, 2 enemies, 3 items, 4 weapons.
    TableWriter w;
    w.Header();
    auto enemy = [&](int id, const char* key, EnemyCategory cat) {
        EnemyDefine e;
        e.ID = id;
        e.Key = key;
        e.EnemyCategory = cat;
        e.Prefab = key;
        w.Record(2, e);
    };
    enemy(1, "monster_ahppleLeader", EnemyCategory::Leader);
    enemy(2, "monster_ahpple", EnemyCategory::Normal);
    auto weapon = [&](int id, const char* key, float damage) {
        WeaponDefine d;
        d.ID = id;
        d.Key = key;
        d.Damage = damage;
        // Gives the bow a weapon prefab that differs from the item's "bow_item", so a test can
        // tell which table answered for the shared key.
        d.Prefab = std::string(key) + "_prefab";
        w.Record(4, d);
    };
    weapon(10, "weapon_pistol", 10);
    weapon(11, "weapon_bow", 4);
    ItemDefine item;
    item.ID = 20;
    item.Key = "weapon_bow";
    item.Prefab = "bow_item";
    w.Record(3, item);
    // The price also selects the unlock rule: 0 is free, 30 has to be bought, and -1 and -2 depend
    // on finished runs. Characters without a call below have no row at all.
    auto player = [&](Character c, int price) {
        PlayerDefine p;
        p.ID = static_cast<int>(c);
        p.Character = c;
        p.UnlockPrice = price;
        w.Record(0, p);
    };
    player(Character::player_alpha, 0);
    player(Character::player_emy, 30);
    player(Character::player_mirai, -1);
    player(Character::player_lily, -2);
    for (int level : {1, 2}) {
        PlayerTalentDefine t;
        t.Character = Character::player_alpha;
        t.Level = level;
        t.Cost = 10 * level;
        // Puts the level into the text, so level 1 gives "TalentHpUp(1)" and a lookup that picks
        // the wrong row shows.
        t.Buff = "TalentHpUp(" + std::to_string(level) + ")";
        w.Record(1, t);
    }
    return Config::Load(w.bytes());
}

// Members are constructed before the constructor body runs, so `ui` has already registered ProbeUI
// when the first GetManager call builds the managers.
struct DataManagerTest : testing_support::WorldTest {
    DataManagerTest() {
        fakes::RegisterClasses();
        ProbeUI::unlockTips.clear();
        ProbeUI::savingTips = 0;
        data = GameManager::GetManager<DataManager>();
        // Replaces the tables the manager got from its own Init, so the tests don't depend on the
        // game's content.
        data->config = TestTables();
        logic = GameManager::GetManager<LogicManager>();
        EventDispatcher::Instance().AddListener(this, &DataManagerTest::OnUnlock);
    }
    // The dispatcher was given `this`, so the listener has to go before the fixture does. The base
    // class, and with it the world, is still there at this point.
    ~DataManagerTest() override { EventDispatcher::Instance().RemoveListener(this, &DataManagerTest::OnUnlock); }
    void OnUnlock(UnlockItemEvent&) { ++unlockEvents; }
    // Raises only the death event; the creature object stays as it was, so one monster can be
    // killed any number of times. With `killed` false it stands for a creature that was merely
    // removed.
    void Kill(ICreature& c, bool killed = true) { EventDispatcher::Instance().Raise(CreatureDeadBeforeEvent(&c, killed)); }
    fakes::Monster* Monster(const std::string& key) {
        return world.CreateGameObject(key)->AddComponent<fakes::Monster>(key);
    }
    std::filesystem::path P(const std::string& name) const { return dir.path() / name; }

    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<ProbeUI>(); }};
    DataManager* data = nullptr;
    LogicManager* logic = nullptr;
    int unlockEvents = 0;
};

TEST_F(DataManagerTest, ALeaderUnlocksOnItsThirdKillAndRaisesTheEventOnEveryLaterOne) {
    ASSERT_NE(data->config, nullptr);
    fakes::Monster& leader = *Monster("monster_ahppleLeader");
    Kill(leader);
    Kill(leader, /*killed=*/false);  // removed, not killed: not counted
    Kill(leader);
    EXPECT_FALSE(data->IsManualItemUnlock("monster_ahppleLeader"));
    // The third counted kill, as the removal above did not count. It reaches the leader's limit of
    // 3, which brings the tip and the first event.
    Kill(leader);
    EXPECT_EQ(data->GetCreatureDeadCount("monster_ahppleLeader"), 3);
    EXPECT_TRUE(data->IsManualItemUnlock("monster_ahppleLeader"));
    EXPECT_EQ(ProbeUI::unlockTips, std::vector<std::string>{"monster_ahppleLeader"});
    EXPECT_EQ(unlockEvents, 1);
    Kill(leader);
    EXPECT_EQ(ProbeUI::unlockTips.size(), 1u);
    // The fourth kill raises the event again but shows no second tip, so a listener must cope with
    // an entry that is already unlocked.
    EXPECT_EQ(unlockEvents, 2);
    EXPECT_EQ(data->GetManualCreatureUnlockCount(), 1);
}

TEST_F(DataManagerTest, UnlockNeedsTwentyNormalKillsAndNeverComesForUnknownKeys) {
    // The needed count follows from the EnemyCategory in the enemy's table row: 20 for a normal
    // enemy, 3 for a leader.
    EXPECT_EQ(data->GetCreatureUnlockNeedCount("monster_ahpple"), 20);
    EXPECT_EQ(data->GetCreatureUnlockNeedCount("monster_ahppleLeader"), 3);
    fakes::Monster& normal = *Monster("monster_ahpple");
    fakes::Monster& stranger = *Monster("monster_notInTheTable");
    // Stops one short of the limit, so the single kill after the check is what unlocks the entry.
    for (int i = 0; i < 19; ++i) Kill(normal);
    EXPECT_FALSE(data->IsManualItemUnlock("monster_ahpple"));
    Kill(normal);
    EXPECT_TRUE(data->IsManualItemUnlock("monster_ahpple"));
    // Without a table row the kills are still counted, but even 50, well over both limits, unlock
    // nothing.
    for (int i = 0; i < 50; ++i) Kill(stranger);
    EXPECT_EQ(data->GetCreatureDeadCount("monster_notInTheTable"), 50);
    EXPECT_FALSE(data->IsManualItemUnlock("monster_notInTheTable"));
}

TEST_F(DataManagerTest, CoresNeverGoBelowZeroAndASpendIsSavedAtOnce) {
    data->SetCore(40);
    EXPECT_EQ(data->Core(), 40);
    EXPECT_FALSE(std::filesystem::exists(P("PLAYERPREFS"))) << "raising the cores does not save";
    // Going from 40 to 25 is a spend, which is written at once; the rise to 40 before it was not.
    data->SetCore(25);
    auto saved = frame_test::ReadDoc(P("PLAYERPREFS"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(JsonToInt(JsonMember(*saved, "FRUIT_CORE")), 25);
    EXPECT_TRUE(std::filesystem::exists(P("ROUND_DATA"))) << "Save writes the run file with the store";
    // Clamped to 0. As that is below 25 it is a spend too, and the 0 reaches the file.
    data->SetCore(-5);
    EXPECT_EQ(data->Core(), 0);
    EXPECT_EQ(JsonToInt(JsonMember(*frame_test::ReadDoc(P("PLAYERPREFS")), "FRUIT_CORE")), 0);
    // Two spends, each writing PLAYERPREFS and ROUND_DATA, give at least 2 * 2 = 4 tips.
    EXPECT_GE(ProbeUI::savingTips, 4) << "each file written shows the saving tip";
}

// A manager built after the window manager that saves from its Init.
struct SavingPlatform : PlatformManager {
    void Init() override { MultiPlatformFileIO::Save("HARD_MODE", Json::object()); }
};

struct SavingTipTest : testing_support::WorldTest {
    SavingTipTest() { ProbeUI::savingTips = 0; }
    // Both replacements are in place before the test body makes the first GetManager call, which
    // is when SavingPlatform::Init does its save.
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<ProbeUI>(); }};
    fakes::ScopedManagerClass<PlatformManager> platform{"PlatformManager",
                                                        [] { return std::make_unique<SavingPlatform>(); }};
};

TEST_F(SavingTipTest, OnlyASaveFinishedAfterTheBuildShowsTheTip) {
    // Asking for one manager builds the whole set, so the platform manager's Init has run when
    // this returns.
    ASSERT_NE(GameManager::GetManager<UIManager>(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "HARD_MODE"));
    EXPECT_EQ(ProbeUI::savingTips, 0) << "saved while the manager set was being built";
    ASSERT_TRUE(MultiPlatformFileIO::Save("HARD_MODE", Json::object()));
    EXPECT_EQ(ProbeUI::savingTips, 1);
    // DefaultSave writes the file without the announcement that Save adds, so the count stays at
    // 1.
    ASSERT_TRUE(MultiPlatformFileIO::DefaultSave("HARD_MODE", Json::object()));
    EXPECT_EQ(ProbeUI::savingTips, 1) << "the bare write is announced to no one";
    // A data folder below a plain file can never be created.
    frame_test::WriteRaw(dir.path() / "not-a-folder", "x");
    world.SetDataPath((dir.path() / "not-a-folder" / "saves").string());
    EXPECT_FALSE(MultiPlatformFileIO::Save("HARD_MODE", Json::object()));
    EXPECT_EQ(ProbeUI::savingTips, 1) << "a failed save shows no tip";
}

TEST_F(DataManagerTest, BossRushRecordKeepsTheBestRunPerTeamSize) {
    using C = Character;
    ASSERT_TRUE(data->SetBossRushRecord(120, {C::player_alpha}, 2));
    struct Case {
        float time;
        int star;
        // The result expected from SetBossRushRecord: true when the run replaced the stored one.
        bool stored;
    } cases[] = {{100, 2, true}, {50, 1, false}, {100, 2, false}, {120, 2, false}, {500, 3, true}};
    // Stars count first, then the shorter time. Against 120 s with 2 stars, 100 s with 2 wins; 50
    // s with 1 star loses despite its speed; an equal or slower run with 2 stars loses; 500 s with
    // 3 stars wins despite its time. The cases build on each other, so their order matters.
    for (const Case& c : cases)
        EXPECT_EQ(data->SetBossRushRecord(c.time, {C::player_emy}, c.star), c.stored) << c.time << "s " << c.star;

    // Left unset on purpose of the call below: GetBossRushRecord fills them, and for a team size
    // without a record it gives time 0 and no characters.
    float time;
    int star;
    std::vector<Character> chars;
    data->GetBossRushRecord(1, time, chars, star);
    EXPECT_EQ(time, 500);
    EXPECT_EQ(star, 3);
    EXPECT_EQ(chars, std::vector<Character>{C::player_emy});
    // The team of two has a file of its own.
    data->GetBossRushRecord(2, time, chars, star);
    EXPECT_EQ(time, 0);
    EXPECT_TRUE(chars.empty());
    EXPECT_TRUE(data->SetBossRushRecord(900, {C::player_alpha, C::player_lily}, 1));
    auto couple = frame_test::ReadDoc(P("BOSS_RUSH_RECORD_COUPLE"));
    ASSERT_TRUE(couple);
    // Compares the whole text, so member names and their order count too. Characters are stored by
    // enum value, here 0 for player_alpha and 9 for player_lily, and the numbers read back as
    // floating point.
    EXPECT_EQ(couple->dump(), R"({"Characters":[0.0,9.0],"Star":1.0,"Time":900.0})");
}

TEST_F(DataManagerTest, CharacterUnlockFollowsThePriceRules) {
    using C = Character;
    EXPECT_TRUE(data->IsCharacterUnlock(C::player_alpha));    // free
    EXPECT_FALSE(data->IsCharacterUnlock(C::player_ponpon));  // no row
    EXPECT_FALSE(data->IsCharacterUnlock(C::player_emy));     // must be bought
    // Sets the bought flag directly. It is kept in the store under "UNLOCK_CHARACTER_" plus the
    // character's name.
    data->SetCharacterUnlock(C::player_emy);
    EXPECT_TRUE(data->IsCharacterUnlock(C::player_emy));
    EXPECT_TRUE(Prefs::GetBool("UNLOCK_CHARACTER_player_emy"));

    // The argument is the hard-mode degree of the finished run, not an amount: each call adds one
    // to the counter of that degree.
    data->PlusPassGameCount(4);
    EXPECT_FALSE(data->IsCharacterUnlock(C::player_mirai)) << "degree 4 is not exactly 3";
    data->PlusPassGameCount(3);
    EXPECT_TRUE(data->IsCharacterUnlock(C::player_mirai));
    EXPECT_FALSE(data->IsCharacterUnlock(C::player_lily));
    // player_lily, with price -2, stays locked after runs of degree 4 and 3 and opens with this
    // one of degree 6.
    data->PlusPassGameCount(6);
    EXPECT_TRUE(data->IsCharacterUnlock(C::player_lily));
    EXPECT_EQ(Prefs::GetInt("PASS_GAME_3"), 1);
}

TEST_F(DataManagerTest, WeaponDamageByStarRate) {
    ASSERT_FLOAT_EQ(data->GetWeaponDefine("weapon_pistol")->Damage, 10);
    // Each star adds a tenth, so rate 2 gives 10 * 1.2 = 12. Rates outside 0 to 4, such as 7 and
    // -1, get the factor of rate 4.
    for (auto [rate, factor] : {std::pair{0, 1.0f}, {1, 1.1f}, {2, 1.2f}, {3, 1.3f}, {4, 1.4f}, {7, 1.4f}, {-1, 1.4f}})
        EXPECT_FLOAT_EQ(data->GetWeaponDamageByKey("weapon_pistol", rate), 10 * factor) << rate;
    engine::LogCapture log;
    // An unknown weapon gives damage 0 and a log line, so callers get a number in either case.
    EXPECT_EQ(data->GetWeaponDamageByKey("weapon_none", 0), 0);
    EXPECT_TRUE(log.Contains("未找到对应武器：weapon_none"));
}

TEST_F(DataManagerTest, TalentsByCharacterName) {
    // The highest level with a row in the talent table, which TestTables fills for levels 1 and 2.
    EXPECT_EQ(data->MaxTalentLevel("player_alpha"), 2);
    EXPECT_EQ(data->GetTalentCost("player_alpha", 2), 20);
    EXPECT_EQ(data->GetTalentBuff("player_alpha", 1), "TalentHpUp(1)");
    engine::LogCapture log;
    // A missing row is no hard failure: the cost comes back as 0 and the info as an empty text, so
    // neither value alone tells a caller that the level exists.
    EXPECT_EQ(data->GetTalentCost("player_emy", 1), 0);
    EXPECT_EQ(data->GetTalentInfo("player_alpha", 3), "");
    EXPECT_TRUE(log.Contains("Can't find player_emy talent LV.1"));
    // Returns the level reached, starting from 0, and stores it under "PLAYER_TALENT" plus the
    // name.
    EXPECT_EQ(data->UpgradeTalent("player_alpha"), 1);
    EXPECT_EQ(data->UpgradeTalent("player_alpha"), 2);
    EXPECT_EQ(Prefs::GetInt("PLAYER_TALENTplayer_alpha"), 2);
    data->ResetTalent("player_alpha");
    EXPECT_EQ(data->GetTalentLevel("player_alpha"), 0);
}

TEST_F(DataManagerTest, PrefabLookupsLetALaterTableWin) {
    std::vector<std::string> built;
    // The builders are empty because the lookups return the template itself and the test reads
    // only its path.
    world.templates().Register("Weapon/weapon_bow_prefab", [](engine::GameObject&) {});
    // Registered so that the item's template could be found as well; otherwise the weapon would
    // win the shared key merely for lack of a rival.
    world.templates().Register("Item/bow_item", [](engine::GameObject&) {});
    world.templates().Register("Enemy/monster_ahpple", [](engine::GameObject&) {});
    const engine::Template* bow = data->GetPrefabByKey("weapon_bow");
    ASSERT_NE(bow, nullptr);
    // TestTables writes the weapon row before the item row, yet the weapon wins: what decides is
    // the order of the tables, not of the rows in the file.
    EXPECT_EQ(bow->path, "Weapon/weapon_bow_prefab");
    ASSERT_NE(data->GetPrefabByID(2), nullptr);
    EXPECT_EQ(data->GetPrefabByID(2)->path, "Enemy/monster_ahpple");
    ASSERT_NE(data->GetPrefabByID(20), nullptr);
    // IDs 11 and 20 differ, so the item that loses by key can still be reached by its ID.
    EXPECT_EQ(data->GetPrefabByID(20)->path, "Item/bow_item");
    engine::LogCapture log;
    EXPECT_EQ(data->GetPrefabByKey("nothing"), nullptr);
    EXPECT_EQ(data->GetPrefabByID(999), nullptr);
    EXPECT_EQ(data->GetSpriteByKey("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("未找到物体：nothing"));
    EXPECT_TRUE(log.Contains("未找到物体：999"));
    EXPECT_TRUE(log.Contains("未找到贴图：nothing"));
}

TEST_F(DataManagerTest, SaveTimingAndDeletingEverything) {
    data->SetPassGuide(true);
    // The change only marks a save as due; the file appears once the next scene has loaded.
    EXPECT_TRUE(data->isWaitSave);
    EXPECT_FALSE(std::filesystem::exists(P("PLAYERPREFS")));
    world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
    world.scenes().LoadScene("Next");
    // Gives the requested scene load the frames it needs to take place; the waiting save is done
    // along with it.
    Frames(2);
    EXPECT_FALSE(data->isWaitSave);
    EXPECT_TRUE(JsonToBool(JsonMember(*frame_test::ReadDoc(P("PLAYERPREFS")), "GUIDE_PASS")));

    data->roundData = Json{{"IsBossRush", false}};
    EXPECT_TRUE(data->IsRoundExist());
    data->WriteRound();
    EXPECT_EQ(frame_test::ReadDoc(P("ROUND_DATA")), (Json{{"IsBossRush", false}}));
    // A lost run can't be continued: the saved run is dropped in memory and a save becomes due.
    EventDispatcher::Instance().Raise(GameOverEvent());
    EXPECT_FALSE(data->IsRoundExist());
    EXPECT_TRUE(data->isWaitSave);

    data->SetBossRushRecord(10, {Character::player_alpha}, 1);
    data->DeleteAllData();
    // The explicit length keeps the zero bytes; without it the string would end at the first of
    // them.
    const std::string empty("\x02\0\0\0\0", 5);
    // Deleting leaves all five files in place, each overwritten with the same empty content.
    for (const char* f : {"ROUND_DATA", "HARD_MODE", "BOSS_RUSH_RECORD_SOLO", "BOSS_RUSH_RECORD_COUPLE", "PLAYERPREFS"})
        EXPECT_EQ(frame_test::ReadRaw(P(f)), empty) << f;
    EXPECT_FALSE(data->PassGuide());
}

// Uses no fixture because the run file must lie in the data folder before GetManager builds the
// manager, whose Init reads it.
TEST(DataManagerInit, ReadsTheSavedRunAndTheShippedTables) {
    testing_support::TempDir dir;
    frame_test::WriteRaw(dir.path() / "ROUND_DATA", BinaryJson::Encode(Json{{"IsBossRush", true}}));
    engine::World world(1);
    world.SetDataPath(dir.str());
    // Makes this world the current one, which is where GetManager looks. The inner scope further
    // down does the same for the second world, so the last call gets a new DataManager with its
    // own data folder.
    engine::WorldScope scope(world);
    engine::BuildPaths::UseDefaultResourcePaths();
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsRoundExist());
    EXPECT_EQ(data->config->Player.size(), 10u);

    // A run file whose root is not an object is no saved run.
    testing_support::TempDir other;
    frame_test::WriteRaw(other.path() / "ROUND_DATA", BinaryJson::Encode(Json::array({1})));
    engine::World second(2);
    second.SetDataPath(other.str());
    engine::WorldScope scope2(second);
    EXPECT_FALSE(GameManager::GetManager<DataManager>()->IsRoundExist());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A run with real player slots (fake creatures) on a fake host session.
struct RunSaveTest : DataManagerTest {
    RunSaveTest() {
        for (const char* c : {"player_alpha", "player_emy"})
            world.templates().Register(std::string("Player/") + c, [](engine::GameObject& go) {
                // Player(slot) casts to this class, so it must be the creature that every player
                // template used here adds.
                go.AddComponent<fakes::Creature>()->faction = Faction::Player;
            });
        storage = world.CreateGameObject("SceneStorageManager")->AddComponent<fakes::Storage>();
        // Makes the fake store the one that code asking for an ISceneStorageManager gets.
        ServiceSlot<ISceneStorageManager>::Set(storage);
        // Rebuilds a saved player the way the slot record does: a fresh creature and slot.
        HBPlayerRecord::SetReader([this](const Json& record) -> engine::GameObject* {
            // Lets a test make one record fail in the middle of a restore by giving it a "Broken"
            // member.
            if (JsonMember(record, "Broken") == true) throw std::runtime_error("a buff that cannot be rebuilt");
            return logic->CreatePlayer(JsonToInt(JsonMember(record, "PlayerId")),
                                       static_cast<Character>(JsonToInt(JsonMember(record, "CharacterId"))));
        });
    }
    // The reader captured `this`; left set, it would point to a destroyed fixture.
    ~RunSaveTest() override { HBPlayerRecord::SetReader(nullptr); }
    // at() throws for a slot that doesn't exist, so a wrong index ends the test instead of reading
    // past the list.
    fakes::Creature* Player(size_t slot) { return static_cast<fakes::Creature*>(logic->GetPlayers().at(slot)->Creature()); }

    fakes::Session session;
    fakes::Storage* storage = nullptr;
};

TEST_F(RunSaveTest, EveryLivingPlayersCurrentWeaponGetsTheKill) {
    logic->CreatePlayer(0, Character::player_alpha);
    logic->CreatePlayer(1, Character::player_emy);
    Player(0)->weaponKey = "weapon_pistol";
    Player(1)->weaponKey = "weapon_bow";
    fakes::Monster& enemy = *Monster("monster_ahpple");
    Kill(enemy);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_pistol"), 1);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_bow"), 1);

    Player(1)->alive = false;  // a ghost's weapon gets nothing
    Kill(enemy);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_pistol"), 2);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_bow"), 1);

    fakes::Monster& minion = *Monster("monster_ahpple");
    minion.minion = true;  // counts for its own entry only
    Kill(minion);
    EXPECT_EQ(data->GetCreatureDeadCount("monster_ahpple"), 3);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_pistol"), 2);

    // A player's death counts under its key and unlocks nothing.
    Player(0)->key = "player_alpha";
    // 25 kills are more than the 20 a normal enemy needs, so it is the kind of creature that
    // prevents the unlock, not the count.
    for (int i = 0; i < 25; ++i) Kill(*Player(0));
    EXPECT_EQ(data->GetCreatureDeadCount("player_alpha"), 25);
    EXPECT_FALSE(data->IsManualItemUnlock("player_alpha"));
    EXPECT_EQ(data->GetWeaponKillCount("weapon_pistol"), 2);

    // 2 + 18 makes 20 for the pistol, which unlocks it. The bow stays at 1 because its owner is
    // still dead, hence one unlocked weapon.
    for (int i = 0; i < 18; ++i) Kill(enemy);
    EXPECT_EQ(data->GetWeaponKillCount("weapon_pistol"), 20);
    EXPECT_TRUE(data->IsManualItemUnlock("weapon_pistol"));
    EXPECT_EQ(data->GetManualWeaponUnlockCount(), 1);
}

// Breaks one condition at a time: run started, one local player, no guest. Each is put right
// before the next is broken, so a refusal has a single cause.
TEST_F(RunSaveTest, SaveRoundOnlyInAStartedSinglePlayerRun) {
    logic->CreatePlayer(0, Character::player_alpha);
    data->SaveRound();
    EXPECT_FALSE(data->IsRoundExist()) << "no run started";

    logic->StartGame(false);
    logic->localTeamSize = 2;
    data->SaveRound();
    EXPECT_FALSE(data->IsRoundExist()) << "two local players";
    logic->localTeamSize = 1;
    session.network->singlePlayer = false;
    data->SaveRound();
    EXPECT_FALSE(data->IsRoundExist()) << "a guest is connected";

    session.network->singlePlayer = true;
    GameManager::GetManager<StatisticManager>()->onceKill = 7;
    storage->data = Json{{"Forest_1(0, 0)", {{"SceneName", "Forest_1"}}}};
    data->SaveRound();
    ASSERT_TRUE(data->IsRoundExist());
    std::vector<std::string> members;
    // Collects the names in the order they are stored, so the comparison checks the order of the
    // sections as well as their presence.
    for (auto it = data->roundData.begin(); it != data->roundData.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"IsBossRush", "LogicManager", "LevelManager", "LootManager",
                                                 "StatisticManager", "SceneStorageManager", "Players"}));
    EXPECT_EQ(JsonToInt(data->roundData["StatisticManager"]["OnceKill"]), 7);
    EXPECT_EQ(data->roundData["Players"].size(), 1u);

    // The run file holds the rooms stored after the rebuild too: the saved
    // run shares the store's object.
    EXPECT_FALSE(std::filesystem::exists(P("ROUND_DATA"))) << "SaveRound writes no file";
    // Added after SaveRound, yet WriteRound writes two rooms. Copying the store's data in
    // SaveRound would lose rooms stored between the two calls.
    storage->data["Forest_2(1, 0)"] = {{"SceneName", "Forest_2"}};
    data->WriteRound();
    auto written = frame_test::ReadDoc(P("ROUND_DATA"));
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)["SceneStorageManager"].size(), 2u);
}

TEST_F(RunSaveTest, LoadRoundRestoresInOrderAndShowsThePlayersOnceTheRoomHasLoaded) {
    logic->CreatePlayer(0, Character::player_emy);
    logic->StartGame(false);
    auto* stats = GameManager::GetManager<StatisticManager>();
    stats->onceGold = 321;
    stats->bossKeyList = {"monster_treeMom"};
    storage->data = Json{{"Desert_3(2, 1)", {{"SceneName", "Desert_3"}}}};
    data->SaveRound();
    // SaveRound only fills roundData; this call puts it on disk, from where it is read back below.
    data->Save();

    // A new start of the game continues the saved run.
    logic->ClearPlayer();
    logic->GameEnd();
    stats->Reset();
    // Players, statistics and rooms are all emptied first, so whatever the checks find afterwards
    // must come from the file.
    storage->data = Json::object();
    data->roundData = *frame_test::ReadDoc(P("ROUND_DATA"));
    int starts = 0;
    struct StartCounter {
        int* n;
        void On(GameStartEvent&) { ++*n; }
    } counter{&starts};
    // The counter is a local object, so it is removed again right after LoadRound, before it goes
    // out of scope.
    EventDispatcher::Instance().AddListener(&counter, &StartCounter::On);
    ASSERT_TRUE(data->LoadRound());
    EventDispatcher::Instance().RemoveListener(&counter, &StartCounter::On);

    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(logic->IsGameStart());
    EXPECT_EQ(stats->onceGold, 321) << "the statistics are taken over after the start reset them";
    EXPECT_EQ(stats->GetBossKeys(), std::vector<std::string>{"monster_treeMom"});
    EXPECT_EQ(storage->data, (Json{{"Desert_3(2, 1)", {{"SceneName", "Desert_3"}}}}));
    ASSERT_EQ(logic->GetPlayers().size(), 1u);
    EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), Character::player_emy);
    fakes::Creature* player = Player(0);
    // A restored player stays inactive, with its UI hidden, until its room is there;
    // FinishRoomLoad on the fake store stands for that moment.
    EXPECT_FALSE(player->gameObject().activeSelf());
    EXPECT_FALSE(player->uiShown);
    EXPECT_EQ(storage->roomLoads, 1);
    storage->FinishRoomLoad();
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_TRUE(player->uiShown);
}

TEST_F(RunSaveTest, ASavedRunThatCannotBeReadIsDeleted) {
    logic->PrepairGame();  // the hub's map: a level state that reads back
    // The first player record is good and the second throws, so the failure comes when one player
    // already exists and has to be cleared again.
    data->roundData = Json{{"IsBossRush", false},
                           {"LevelManager", GameManager::GetManager<ILevelManager>()->Serialize()},
                           {"Players", Json::array({{{"PlayerId", 0}, {"CharacterId", 0}}, {{"Broken", true}}})}};
    engine::LogCapture log;
    EXPECT_FALSE(data->LoadRound());
    EXPECT_TRUE(log.Contains("存档出错:a buff that cannot be rebuilt"));
    EXPECT_TRUE(logic->GetPlayers().empty()) << "players made before the failure are cleared again";
    EXPECT_FALSE(data->IsRoundExist());
    // The dropped run has to reach the disk too, or the unreadable one would be loaded again at
    // the next start.
    EXPECT_TRUE(data->isWaitSave);
    EXPECT_FALSE(logic->IsGameStart());
    EXPECT_FALSE(data->LoadRound()) << "nothing left to restore";
}

TEST_F(RunSaveTest, FinishingARunCountsItAndEndsTheSavedRun) {
    data->roundData = Json{{"IsBossRush", false}};
    GameFinishEvent normal;
    normal.hardModeDegree = 3;
    EventDispatcher::Instance().Raise(normal);
    EXPECT_TRUE(data->PassGame());
    // Counted under the degree the event carries, here 3. The boss rush below has the same degree,
    // so the count would go to 2 if its flag were ignored.
    EXPECT_EQ(data->GetPassGameCount(3), 1);
    EXPECT_FALSE(data->IsRoundExist());

    GameFinishEvent bossRush;
    bossRush.isBossRush = true;
    bossRush.hardModeDegree = 3;
    EventDispatcher::Instance().Raise(bossRush);
    EXPECT_EQ(data->GetPassGameCount(3), 1) << "a boss rush is not a finished normal run";

    // The host writes the saved run as it stands when a run ends.
    data->roundData = Json{{"IsBossRush", true}};
    // Unlike GameFinishEvent, this event keeps the saved run and writes it to ROUND_DATA at once.
    EventDispatcher::Instance().Raise(GameEndEvent());
    EXPECT_EQ(frame_test::ReadDoc(P("ROUND_DATA")), (Json{{"IsBossRush", true}}));
}

}  // namespace
}  // namespace game
