// The developer tools of the title menu and the run: the hidden test mode
// against a responder of the test's own on 127.0.0.1, the hidden panel's
// ten quick clicks, and the developer test window with its commands.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/FrameFakes.h"
#include "frame/data/Config.h"
#include "frame/services/AchievementManager.h"
#include "frame/services/HBTest.h"
#include "level/LevelManager.h"
#include "loot/LootManager.h"
#include "loot/LootObject.h"
#include "support/HttpResponder.h"
#include "engine/ui/InputField.h"
#include "ui/HBButton.h"
#include "ui/HBTestPanel.h"
#include "ui/RuntimeTestWindow.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using testing_support::HttpResponder;

// The key of the shipped settings, read as the test server reads it.
std::string ShippedKey() {
    // A missing file leaves the stream empty and parse throws; a missing entry throws in get.
    // Either way the test fails here instead of going on with an empty key.
    std::ifstream f(std::string(engine::BuildPaths::ContentDir()) + "/platform/dev_tools.json");
    std::stringstream ss;
    ss << f.rdbuf();
    return nlohmann::json::parse(ss.str())["TEST_KEY"].get<std::string>();
}

// Points a test mode component at a responder in this process, so requests are really sent but
// never leave the machine. The responder answers only when polled, so a test must keep polling
// while it waits.
struct TestModeTest : UIWorldTest {
    TestModeTest() {
        // The mode's switch is static and outlives each test's world, so it is reset here and
        // again in the destructor.
        HBTest::ResetForTests();
        test = world.CreateGameObject("Basement")->AddComponent<HBTest>();
        test->port = std::to_string(responder.port());
        // Short enough that a request nobody answers ends well within the five seconds Settle()
        // allows.
        test->requestTimeout = 0.5;
    }
    ~TestModeTest() override { HBTest::ResetForTests(); }
    // Frames (each polling the responder) until no request runs or a few seconds pass.
    void Settle() {
        // The limit is in real time, because socket traffic doesn't follow the world's frame
        // clock. Settle() returns in either case, so a caller that needs the requests finished
        // checks PendingRequests() afterwards.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (test->PendingRequests() > 0 && std::chrono::steady_clock::now() < until) {
            responder.Poll();
            Frames(1);
        }
    }

    HttpResponder responder;
    HBTest* test = nullptr;
};

TEST_F(TestModeTest, TheSettingsNameThreeLanServersOnPort2333AndATwoLetterKey) {
    // The fixture has overwritten the port and timeout of its own component, so the shipped values
    // are read from a second one.
    auto* shipped = world.CreateGameObject("Other")->AddComponent<HBTest>();
    EXPECT_EQ(HBTest::SharedInstance(), shipped) << "the last one made";
    EXPECT_EQ(shipped->port, "2333");
    ASSERT_EQ(shipped->ipTable.size(), 3u);
    for (const std::string& ip : shipped->ipTable)
        EXPECT_TRUE(ip.starts_with("192.168.") || ip.starts_with("10.") || ip.starts_with("172.")) << ip;
    const std::string key = ShippedKey();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_TRUE(std::islower(key[0]) && std::islower(key[1]));
}

TEST_F(TestModeTest, OnlyTheExactKeyInA2xxReplyTurnsTestModeOn) {
    const std::string key = ShippedKey();
    std::string oneOff = key;
    // A last letter 'a' becomes 'b' and any other becomes 'a', so the copy differs from the key in
    // exactly one character whatever the key is.
    oneOff.back() = char(oneOff.back() == 'a' ? 'b' : 'a');
    struct Case {
        const char* name;
        std::string reply;  // empty: the responder keeps quiet
        bool closed = false;  // nobody listens on the port
        bool on;
    };
    // The loop doesn't reset the mode between rows, so the accepted reply stands last and no
    // refusal is judged with the mode already on.
    const Case cases[] = {
        {"one character off", HttpResponder::Reply(200, oneOff), false, false},
        {"the key and a line end", HttpResponder::Reply(200, key + "\n"), false, false},
        {"a 404 whose body is the key", HttpResponder::Reply(404, key), false, false},
        {"refused", "", true, false},
        {"timed out", "", false, false},
        {"the exact key", HttpResponder::Reply(200, key), false, true},
    };
    engine::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.reply = c.reply;
        // The refused and the timed out rows both have an empty reply; only `closed` tells them
        // apart.
        responder.silent = c.reply.empty();
        if (c.closed) test->port = std::to_string(HttpResponder::ClosedPort());
        test->ConnectedServer("127.0.0.1");
        // Checked before any frame has run: the call itself must start the request.
        EXPECT_EQ(test->PendingRequests(), 1u);
        Settle();
        EXPECT_EQ(test->PendingRequests(), 0u);
        EXPECT_EQ(HBTest::IsEnable, c.on);
        // Undoes the closed port, so the next row reaches the responder again.
        test->port = std::to_string(responder.port());
    }
    // The capture spans all the rows, so neither a refused nor an accepted reply may put the key
    // in the log.
    for (const auto& line : logs.lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

TEST_F(TestModeTest, ATextThatIsNoIPAddressSendsNothing) {
    // One text for each way to be wrong: empty, a name, three parts, five parts, a port added, a
    // leading space, and a part above 255.
    for (const char* text : {"", "localhost", "192.168.1", "1.2.3.4.5", "127.0.0.1:2333", " 127.0.0.1", "256.0.0.1"}) {
        test->ConnectedServer(text);
        EXPECT_EQ(test->PendingRequests(), 0u) << text;
    }
    // A request sent in spite of the pending count would arrive during these polls and be counted.
    for (int i = 0; i < 10; ++i) responder.Poll();
    EXPECT_EQ(responder.requests, 0);
}

TEST_F(TestModeTest, EveryServerIsAskedAtOnceAndADroppedTestAbandonsItsRequests) {
    responder.silent = true;
    // The same address twice still makes two requests, and both come to the one responder.
    test->ipTable = {"127.0.0.1", "127.0.0.1"};
    test->ConnectTargetServer();
    EXPECT_EQ(test->PendingRequests(), 2u);
    // Both waiting loops share this deadline, so the test waits five seconds at most for the
    // requests and the closings together.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (responder.requests < 2 && std::chrono::steady_clock::now() < until) {
        responder.Poll();
        Frames(1);
    }
    EXPECT_EQ(responder.requests, 2);
    // The requests are still unanswered here, so the component goes while both connections are
    // open.
    world.Destroy(&test->gameObject());
    Frames(1);
    EXPECT_EQ(HBTest::SharedInstance(), nullptr);
    while (responder.closed < 2 && std::chrono::steady_clock::now() < until) responder.Poll();
    EXPECT_EQ(responder.closed, 2) << "both connections closed with the component";
    EXPECT_FALSE(HBTest::IsEnable);
}

// --- the hidden panel -------------------------------------------------------------------------

struct HiddenPanelTest : TestModeTest {
    // Finds the panel's hidden entry on the title menu's version text. If the layout lacks that
    // element, `entry` stays null, so each test asserts it before using it or calling
    // PanelShown().
    HiddenPanelTest() {
        home = Keyed("UIHomeMenu");
        auto* version = home->transform().Find("TestPanel/Version");
        entry = version ? version->gameObject().GetComponent<HBTestPanel>() : nullptr;
    }
    // True only if the panel and all its parents are active, so a panel inside a closed menu
    // counts as hidden.
    bool PanelShown() const { return entry->panel->activeInHierarchy(); }
    engine::GameObject* home = nullptr;
    HBTestPanel* entry = nullptr;
};

TEST_F(HiddenPanelTest, TenClicksEachWithinAFifthOfASecondOpenThePanel) {
    ASSERT_NE(entry, nullptr);
    ui->OpenUIWindow("UIHomeMenu");
    Seconds(1);
    EXPECT_EQ(entry->gameObject().GetComponent<engine::UIText>()->text(), std::string("v") + engine::BuildPaths::Version());
    struct Case {
        const char* name;
        std::vector<double> gaps;  // seconds before each click
        bool open;
    };
    // At 60 frames a second a gap of 0.15 s is 9 frames, inside the 12 frames of a fifth of a
    // second; 0.25 s is 15 frames and 0.35 s is 21, both too long.
    const std::vector<double> nine(9, 0.15);
    auto with = [](std::vector<double> v, std::initializer_list<double> more) {
        v.insert(v.end(), more);
        return v;
    };
    // A long gap starts the count again, and the click after it is the first of the new run. In
    // the third row that click and the nine after it make ten, so the panel opens; in the second
    // row the run after the pause is one click long.
    const Case cases[] = {
        {"ten 0.15 s apart", with(nine, {0.15}), true},
        {"nine, a pause, one", with(nine, {0.35}), false},
        {"nine, a pause, ten", with(with(nine, {0.35}), {0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15}), true},
        {"nine only", nine, false},
        {"ten 0.25 s apart", std::vector<double>(10, 0.25), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes a panel the last row opened. The half second then exceeds the allowed gap, so
        // that row's clicks can't count in this one.
        entry->Cancel();
        Seconds(0.5);
        for (double gap : c.gaps) {
            Seconds(gap);
            // Called directly and not through the mouse, so the time between two clicks is exactly
            // the row's gap.
            entry->OnClick();
        }
        EXPECT_EQ(PanelShown(), c.open);
    }
}

TEST_F(HiddenPanelTest, ThePanelTakesTheMenuActionsAndCheckAsksTheTypedAddress) {
    ASSERT_NE(entry, nullptr);
    UsePointer();
    ui->OpenUIWindow("UIHomeMenu");
    Seconds(1);
    // Ten clicks of the mouse on the version text, two frames each.
    PointAt(entry->gameObject());
    for (int i = 0; i < 10; ++i) {
        // Tested before each click, so the panel must still be hidden after nine and open only
        // with the tenth.
        EXPECT_FALSE(PanelShown()) << i;
        Click();
    }
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(engine::EventSystem::Current(world)->currentSelectedGameObject(), &entry->text->gameObject())
        << "the field has the keyboard";
    EXPECT_EQ(ui->TopUI(), entry->panel->GetComponent<UIBase>()) << "the title menu under it takes no actions";
    // Cancel closes without asking.
    Tap(input->keyboard(), SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(ui->TopUI(), home->GetComponent<UIBase>());
    EXPECT_EQ(test->PendingRequests(), 0u);
    // Check sends the typed text.
    for (int i = 0; i < 10; ++i) {
        // Three frames are 0.05 s, well inside the allowed gap.
        entry->OnClick();
        Frames(3);
    }
    // Set before the check button is pressed, since the request starts in that same call.
    responder.reply = HttpResponder::Reply(200, ShippedKey());
    // The address carries no port: the component adds its own, which the fixture set to the
    // responder's.
    entry->text->SetText("127.0.0.1");
    entry->checkButton->OnClick.Invoke();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(test->PendingRequests(), 1u);
    Settle();
    EXPECT_TRUE(HBTest::IsEnable);
}

// --- the developer test window ---------------------------------------------------------------

// The level and loot services, noting what the window asks of them.
struct LevelProbe : LevelManager {
    std::vector<std::pair<LevelCategory, size_t>> jumps;  // the level and how many queued after it
    int bossRooms = 0;
    // Only notes the call and doesn't pass it on, so no level is really changed during the test.
    void JumpLevel(std::vector<LevelCategory> rest, LevelCategory level) override { jumps.emplace_back(level, rest.size()); }
    RoomNode* LoadRoom(RoomCategory type) override {
        // Adds one for a boss room and nothing for other rooms. The call then goes on to the real
        // manager, whose log line the command table expects.
        bossRooms += type == RoomCategory::Boss;
        return LevelManager::LoadRoom(type);
    }
    using LevelManager::LoadRoom;
};
// Notes each id and still makes the item, because the table looks for the loot in the world. The
// using line keeps the base's other overloads visible, which the override would otherwise hide.
struct LootProbe : LootManager {
    std::vector<int> ids;
    engine::GameObject* GenerateItem(int id) override {
        ids.push_back(id);
        return LootManager::GenerateItem(id);
    }
    using LootManager::GenerateItem;
};
// Has the world make the two probes in place of the real level and loot managers.
struct ManagerProbes {
    fakes::ScopedManagerClass<LevelManager> level{"LevelManager", [] { return std::make_unique<LevelProbe>(); }};
    fakes::ScopedManagerClass<LootManager> loot{"LootManager", [] { return std::make_unique<LootProbe>(); }};
};

// ManagerProbes must stay the first base: bases are built in order and destroyed in reverse, so
// the probes are registered before the world makes its managers and withdrawn only after that
// world is gone.
struct DevWindowTest : ManagerProbes, UIWorldTest {
    DevWindowTest() {
        UsePointer();
        session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
        storage = world.CreateGameObject("Storage")->AddComponent<fakes::Storage>();
        ServiceSlot<ISceneStorageManager>::Set(storage);
        data = GameManager::GetManager<DataManager>();
        achievements = GameManager::GetManager<AchievementManager>();
        // Null if the world made some other class than the probe; the command test asserts both
        // pointers before it uses them.
        levels = dynamic_cast<LevelProbe*>(GameManager::GetManager<ILevelManager>());
        loot = dynamic_cast<LootProbe*>(GameManager::GetManager<ILootManager>());
    }
    FakeSession* session = nullptr;
    fakes::Storage* storage = nullptr;
    DataManager* data = nullptr;
    AchievementManager* achievements = nullptr;
    LevelProbe* levels = nullptr;
    LootProbe* loot = nullptr;
};

TEST_F(DevWindowTest, PopTwiceShowsThenHidesTheOneWindowWhichOutlivesSceneLoads) {
    // The search includes inactive objects, so this shows that no window exists until
    // SharedInstance() is first called.
    EXPECT_EQ(world.FindObjectOfType<RuntimeTestWindow>(true), nullptr);
    RuntimeTestWindow* w = RuntimeTestWindow::SharedInstance();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->gameObject().activeSelf()) << "made hidden";
    EXPECT_EQ(RuntimeTestWindow::SharedInstance(), w);
    w->Pop();
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_EQ(ui->TopUI(), w);
    ASSERT_NE(w->createBtn, nullptr);
    EXPECT_EQ(engine::EventSystem::Current(world)->currentSelectedGameObject(), &w->createBtn->gameObject());
    w->Pop();
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(ui->TopUI(), nullptr);
    // An empty scene: whatever is found after the load must have survived it.
    world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
    world.scenes().LoadScene("Next");
    Frames(2);
    // The same pointer as before the load, so the window was kept and not made anew.
    EXPECT_EQ(RuntimeTestWindow::SharedInstance(), w);
    w->Pop();
    EXPECT_TRUE(w->gameObject().activeSelf()) << "shown again after the load";
}

TEST_F(DevWindowTest, EachButtonRunsItsCommandOnHostAndGuestAsTheTableSays) {
    RuntimeTestWindow* w = RuntimeTestWindow::SharedInstance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(levels && loot);
    ASSERT_TRUE(data->config && !data->config->Weapon.empty() && !data->config->Enemy.empty());
    world.CreateGameObject("Player")->SetTag("Player");
    // An unusual place, so that the loot found there later can't merely lie at the origin.
    world.FindWithTag("Player")->transform().SetPosition({3, 2, 0});
    fakes::Creature* hero = fakes::MakeCreature(Faction::Player);
    // The hero in the player slot is the creature whose coins the gold row checks.
    logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(0, Character::player_alpha, hero, 0));
    const std::string weaponKey = data->config->Weapon.back().Key;
    const std::string enemyKey = data->config->Enemy.back().Key;
    w->Pop();

    // One press of one button. `happened` is called after the click and captures by reference, so
    // it compares with the values noted just before that click.
    struct Case {
        const char* button;  // the layout's button
        bool guest;
        std::string lootText;
        std::function<bool()> happened;
        const char* log = "";  // a line it must log
    };
    fakes::Creature* monster = nullptr;
    auto spawnMonster = [&] {
        monster = fakes::MakeCreature(Faction::Monster);
        // The monster is a fake, so the test itself raises the event that tells listeners of its
        // birth.
        EventDispatcher::Instance().Raise(CreatureBornEvent(monster));
    };
    int coins = 0, cores = 0;
    uint32_t progress = 0;
    // The rows run in order on one world and build on each other, so moving one can break those
    // after it. The loot ids show it: the first row notes one, the text that is no number adds
    // none, 999999 makes two although it has no template, and the guest's press leaves it at two.
    const Case cases[] = {
        {"CreateItem", false, "1001", [&] {
             // The whole list is compared, so a second call or another id fails the row.
             if (loot->ids != std::vector<int>{1001}) return false;
             auto* item = world.FindObjectOfType<LootObject>();
             // The loot must lie exactly where the object tagged Player stands.
             return item && item->enabled() && item->transform().position() == engine::Vector3{3, 2, 0};
         }},
        {"CreateItem", false, "", [&] { return loot->ids.size() == 1; }, "is not a whole number"},
        {"CreateItem", false, "999999", [&] { return loot->ids.size() == 2; }, "has no template"},
        {"CreateItem", true, "1001", [&] { return loot->ids.size() == 2; }, "only the host"},
        {"AddGold", false, "", [&] { return hero->Coin() == coins + 100; }},
        {"AddCore", false, "", [&] { return data->Core() == cores + 100; }},
        {"AddCore", true, "", [&] { return data->Core() == cores + 100; }},
        {"KillEnemy", true, "", [&] { return monster->alive; }, "only the host"},
        {"KillEnemy", false, "", [&] { return !monster->alive; }},
        {"SetAchievementProgress", true, "", [&] {
             // The command works on a guest too. Its 50 also gives the reset in the next row
             // something to clear.
             return achievements->GetAchievementProgress(AchievementType::kill_apple_100) == progress + 50;
         }},
        {"ResetAllAchievement", false, "", [&] {
             return achievements->GetAchievementProgress(AchievementType::kill_apple_100) == 0;
         }},
        {"UnlockWeapon", true, "", [&] { return data->IsManualItemUnlock(weaponKey); }},
        {"UnlockEnemy", true, "", [&] { return data->IsManualItemUnlock(enemyKey); }},
        {"UnlockAllAchievement", true, "", [&] {
             // The reset has run by now, so each achievement found here was unlocked after it.
             for (const AchievementDefine& row : data->config->Achievement)
                 if (!achievements->GetAchievement(row.AchievementType)) return false;
             return true;
         }},
        {"ResetUnlock", false, "", [&] { return data->Core() == 0 && !data->IsManualItemUnlock(weaponKey); }},
        {"GameClear", false, "", [&] { return storage->loads.empty(); }, "'EndingRoom' is not built yet"},
        {"GameClear", true, "", [&] { return storage->loads.empty(); }, "only the host"},
        {"JumpLevel1", false, "", [&] {
             // One jump to Forest with four levels queued behind it. The later jump rows expect
             // the list to stay at this one entry, which shows that they were turned down.
             return levels->jumps == std::vector<std::pair<LevelCategory, size_t>>{{LevelCategory::Forest, 4}};
         }},
        {"JumpLevel2", false, "", [&] { return levels->jumps.size() == 1; }, "not built yet"},
        {"JumpLevel5", false, "", [&] { return levels->jumps.size() == 1; }, "not built yet"},
        {"JumpLevel1", true, "", [&] { return levels->jumps.size() == 1; }, "only the host"},
        {"JumpBossRoom", false, "", [&] { return levels->bossRooms == 1; }, "没有地图"},
        {"JumpBossRoom", true, "", [&] { return levels->bossRooms == 1; }, "only the host"},
    };
    engine::Transform* grid = w->transform().Find("Panel/Commands");
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.guest ? " on a guest" : " on the host"));
        // A guest is neither the server nor a single player; both answers are set before the
        // click, as the commands ask for them.
        session->server = !c.guest;
        session->single = !c.guest;
        w->input->SetText(c.lootText);
        // Noted anew for each row, so the checks measure this click alone: with 100 coins here,
        // the gold row must end at 200.
        coins = hero->Coin();
        cores = data->Core();
        progress = achievements->GetAchievementProgress(AchievementType::kill_apple_100);
        // Makes a monster for the first row and after a kill. The guest's kill row must leave it
        // alive, so the host's row that follows acts on the same one.
        if (!monster || !monster->alive) spawnMonster();
        engine::Transform* found = grid->Find(c.button);
        // The create button stands outside the grid and comes from the window's own field. The
        // others are found by name, and a wrong name gives null and stops the test.
        engine::GameObject* b = std::string_view(c.button) == "CreateItem" ? &w->createBtn->gameObject()
                                : found ? &found->gameObject() : nullptr;
        ASSERT_NE(b, nullptr);
        // Opened for each row, so a line logged by an earlier click can't satisfy this one.
        engine::LogCapture logs;
        // Goes through the pointer and not the handler, so a button that is covered or out of
        // place fails its row.
        PointAt(*b);
        Click();
        EXPECT_TRUE(c.happened());
        // An empty text means that the row doesn't check the log, not that nothing may be logged.
        if (*c.log) {
            EXPECT_TRUE(logs.Contains(c.log)) << c.log;
        }
    }
}

}  // namespace
}  // namespace game::ui_test

// --- pictures ---------------------------------------------------------------------------------

namespace game::ui_test {
namespace {

// The sum of the three colour channels without alpha: with channels from 0 to 1, black is 0 and
// white is 3.
float Brightness(engine::Color c) { return c.r + c.g + c.b; }

// Strict comparisons, so rectangles that only touch don't overlap: with x from 0 to 10 and from 10
// to 20, the test 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A pixel of a UI element, a few pixels in from its left edge at mid height.
engine::Color Face(engine::World& world, engine::RenderTarget& target, engine::GameObject& element) {
    // Brings the layout up to date but draws nothing, so the pixel comes from the last Draw(),
    // which the caller must have made. For an element at (100, 40) of 200 by 30 it is the pixel
    // (108, 55).
    engine::UICanvas::ForceUpdateCanvases(world);
    const engine::Rect r = engine::RectTransform::Ensure(element).screenRect();
    return target.PixelAt(int(r.x + 8), int(r.center().y));
}

TEST_F(HiddenPanelTest, DrawnThePanelDimsTheMenuAndShowsTheFieldAndItsButtons) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // The same size as the target, so an element's screen rectangle can be used directly as pixel
    // coordinates.
    world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    ASSERT_NE(entry, nullptr);
    ui->OpenUIWindow("UIHomeMenu");
    Seconds(1);
    engine::GameObject& button = home->transform().Find("Column/SinglePlayer")->gameObject();
    target->Draw(world);
    // Taken before the panel opens, as the measure for the dimming checked below.
    const float menuButton = Brightness(Face(world, *target, button));
    // The version text stands out of the dark strip behind it.
    {
        engine::UICanvas::ForceUpdateCanvases(world);
        const engine::Rect v = engine::RectTransform::Ensure(entry->gameObject()).screenRect();
        float brightest = 0;
        // Letters leave gaps, so the whole middle row is searched for its brightest pixel instead
        // of trusting a single point.
        for (int x = int(v.x); x < int(v.x + v.width); ++x)
            brightest = std::max(brightest, Brightness(target->PixelAt(x, int(v.center().y))));
        EXPECT_GT(brightest, 0.6f) << "the version text is drawn";
    }
    for (int i = 0; i < 10; ++i) {
        entry->OnClick();
        Frames(3);
    }
    entry->text->SetText("127.0.0.1");
    Frames(1);
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/dev_hidden_panel.png"));
    // A button face that summed to 1.5 before must now be below 0.9.
    EXPECT_LT(Brightness(Face(world, *target, button)), menuButton * 0.6f) << "the menu is dimmed";
    engine::GameObject& field = entry->panel->transform().Find("Box/Field")->gameObject();
    const engine::Color fieldFace = Face(world, *target, field);
    const engine::Color check = Face(world, *target, entry->checkButton->gameObject());
    const engine::Color cancel = Face(world, *target, entry->cancelButton->gameObject());
    // Over three channels, 0.3 is an average of 0.1 in each.
    EXPECT_GT(Brightness(check), Brightness(fieldFace) + 0.3f) << "the buttons are lighter than the field";
    EXPECT_GT(Brightness(cancel), Brightness(fieldFace) + 0.3f);
    // The typed text is drawn in the field.
    engine::UICanvas::ForceUpdateCanvases(world);
    const engine::Rect f = engine::RectTransform::Ensure(field).screenRect();
    float brightest = 0;
    // Only the left half of the field is searched, which is where the typed address must show.
    for (int x = int(f.x); x < int(f.x + f.width / 2); ++x)
        brightest = std::max(brightest, Brightness(target->PixelAt(x, int(f.center().y))));
    // Measured against the field's own face, so a field that is merely light can't pass for drawn
    // text.
    EXPECT_GT(brightest, Brightness(fieldFace) + 1.0f) << "the address is drawn";
}

TEST_F(DevWindowTest, DrawnTheWindowShowsItsButtonsWithTheCreateButtonSelected) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    RuntimeTestWindow* w = RuntimeTestWindow::SharedInstance();
    ASSERT_NE(w, nullptr);
    w->Pop();
    w->input->SetText("1001");
    Frames(2);
    target->Draw(world);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/dev_test_window.png"));
    // Selected, the create button is amber; the others keep their slate blue.
    const engine::Color create = Face(world, *target, w->createBtn->gameObject());
    // Amber has far more red than blue. The grid buttons below must show the opposite, which also
    // proves that none of them is drawn as selected.
    EXPECT_GT(create.r, create.b + 0.3f);
    engine::Transform* grid = w->transform().Find("Panel/Commands");
    ASSERT_NE(grid, nullptr);
    // A command added to or taken from the layout changes this count.
    ASSERT_EQ(grid->childCount(), 16u);
    for (size_t i = 0; i < grid->childCount(); ++i) {
        const engine::Color c = Face(world, *target, grid->GetChild(i)->gameObject());
        EXPECT_GT(c.b, c.r + 0.05f) << grid->GetChild(i)->gameObject().name();
    }
    // The buttons stand in four columns of the panel, none over another.
    std::vector<engine::Rect> rects;
    engine::UICanvas::ForceUpdateCanvases(world);
    for (size_t i = 0; i < grid->childCount(); ++i)
        rects.push_back(engine::RectTransform::Ensure(grid->GetChild(i)->gameObject()).screenRect());
    const engine::Rect panel = engine::RectTransform::Ensure(w->transform().Find("Panel")->gameObject()).screenRect();
    for (size_t i = 0; i < rects.size(); ++i) {
        // An edge may lie exactly on the panel's edge, but not beyond it.
        EXPECT_TRUE(rects[i].x >= panel.x && rects[i].x + rects[i].width <= panel.x + panel.width) << i;
        EXPECT_TRUE(rects[i].y >= panel.y && rects[i].y + rects[i].height <= panel.y + panel.height) << i;
        // Starting at i + 1 compares each pair once and no button with itself: 120 pairs for 16
        // buttons.
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << " " << j;
    }
}

}  // namespace
}  // namespace game::ui_test
