// The result screens as their layouts build them: the game-over screen (the
// keyed window), the game-clear screen, and what they share (the run's
// figures, the weapon icons, the count-up of coins into cores).

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Controller.h"
#include "engine/render/Look.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GlobalFunction.h"
#include "frame/data/Config.h"
#include "frame/FrameFakes.h"
#include "frame/SoundTestSupport.h"
#include "frame/StatisticManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SFXManager.h"
#include "ui/TipScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "frame/GlobalConstant.h"
#include "frame/services/BGMManager.h"
#include "ui/DeathSpot.h"
#include "ui/UIGameClear.h"
#include "ui/UIGameOver.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using engine::Vector2;

// A world with the statistics of a finished run, fake player slots and the
// count-up's sounds as plain tones.
struct ResultScreenTest : UIWorldTest {
    ResultScreenTest() : UIWorldTest({"UI/UIGameOver"}) {
        fakes::RegisterClasses();
        stats = GameManager::GetManager<StatisticManager>();
        sfx = SFXManager::SharedInstance();
        // These two entries replace the whole table, and the clip names tell the sounds apart in
        // NewUISounds(): tick for a step of the count-up, chime for its last one.
        sfx->globalSFX = {{"CoinToCore", sound_test::Tone("tick"), 1, 1, 1, 1},
                          {"CoinToCoreDone", sound_test::Tone("chime"), 1, 1, 1, 1}};
        // The tips are static and outlive the world, so they are emptied before and after a test;
        // a leftover would spoil the next test's comparison.
        TipScene::tips.clear();
    }
    ~ResultScreenTest() override { TipScene::tips.clear(); }

    // The default time of 754.2 s is 12 minutes and 34.2 seconds, shown as 12:34, and the 27 kills
    // are shown as 027. Tests call this before they show the screen, so that the figures are in
    // place when it reads them.
    void Run(int gold, int core, float playTime = 754.2f, int kill = 27) {
        stats->onceGold = gold;
        stats->onceCore = core;
        stats->oncePlayTime = playTime;
        stats->onceKill = kill;
    }

    // Appends a slot without looking at the ids already there, so the slot order is the call order
    // even when the ids run the other way. The character enum stays player_alpha for every key; a
    // test that cares about a player's look sets the key string. Tests that go through several
    // rounds clear the list themselves.
    fakes::Creature* AddPlayer(int id, std::vector<std::string> weaponLooks, std::string key = "player_alpha") {
        fakes::Creature* c = fakes::MakeCreature(Faction::Player);
        c->key = std::move(key);
        c->weaponLooks = std::move(weaponLooks);
        logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(id, Character::player_alpha, c, id));
        return c;
    }

    // A picture look of that pixel size.
    void AddPicture(const std::string& name, Vector2 size) {
        // The picture keeps the size in pixels, while the box that goes with it measures a
        // hundredth of that: 60 by 180 pixels give a box of 0.6 by 1.8.
        engine::Look look;
        look.name = name;
        engine::Shape box;
        box.kind = engine::ShapeKind::Box;
        box.size = size / 100.f;
        look.shapes.push_back(box);
        look.picture = engine::LookPicture{};
        look.picture->size = size;
        world.Singleton<engine::LookLibrary>().Add(std::move(look));
    }

    // The interface sounds started since the last call, by clip name.
    std::vector<std::string> NewUISounds() {
        // Walks the ring from the first channel not yet reported up to, but not including, the
        // ring's current index, wrapping at its size. It compares positions and does not count
        // sounds, so fewer sounds than the ring has channels may start between two calls; a full
        // lap would look like silence.
        std::vector<std::string> out;
        const engine::ChannelRing& ring = sfx->uiSourceList();
        while (seenUI_ != ring.index()) {
            out.push_back(sound_test::Playing(ring.at(seenUI_)));
            seenUI_ = (seenUI_ + 1) % ring.size();
        }
        return out;
    }

    // Steps frames of `dt` until `seconds` have passed, calling `each` after every frame.
    void For(double seconds, const std::function<void()>& each = {}, double dt = 1.0 / 60.0) {
        // Rounds up to whole frames. The small slack keeps rounding errors in the running sum from
        // adding one: 5.5 + 50/120 - 0.05 s is 352 frames of 1/60 s, and a sum a hair short of
        // that would otherwise run a 353rd.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            Frames(1, dt);
            if (each) each();
        }
    }

    UIGameOver* ShowGameOver() {
        ui->OpenUIWindow("UIGameOver");
        return Keyed("UIGameOver")->GetComponent<UIGameOver>();
    }

    // Every call builds a new screen from the template, unlike the game-over screen, which is
    // opened by its key. To show the same screen a second time, tests switch its object off and
    // on.
    UIGameClear* ShowGameClear() {
        const engine::Template* t = world.FindTemplate("UI/UIGameClear");
        EXPECT_NE(t, nullptr);
        engine::GameObject* go = world.Instantiate(*t);
        return go->GetComponent<UIGameClear>();
    }

    StatisticManager* stats = nullptr;
    SFXManager* sfx = nullptr;

private:
    int seenUI_ = 0;
};

float ScaleX(const engine::Ref<engine::UIText>& t) { return t->transform().localScale().x; }

// For colours reached by a fade, where the last step may leave a rounding error. The tolerance of
// 1e-4 is far below one step of an 8-bit channel, which is about 0.004.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}
bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

// --- the count-up of coins into cores -------------------------------------------

TEST_F(ResultScreenTest, CoinsCountIntoCoresOneStepPerFiftyCoins) {
    // 120 coins make two cores, 3 to 5, with 20 coins left over. A wait is 50 divided by the coins
    // not yet counted: 50/120 = 0.42 s, then 50/70 = 0.71 s. After the 5.5 s of rest the cores
    // come at about 5.92 s and 6.63 s, and the checks below sit on either side of those moments.
    Run(120, 3);
    UIGameClear* screen = ShowGameClear();
    ASSERT_NE(screen, nullptr);
    const RunFigureTexts& t = screen->texts;
    ASSERT_TRUE(t.coinText && t.coreText && t.timeText && t.enemyKillText);
    Frames(1);
    EXPECT_EQ(t.coinText->text(), "120");
    EXPECT_EQ(t.coreText->text(), "003");
    EXPECT_EQ(t.enemyKillText->text(), "027");
    // The first five characters are the minutes and seconds; whatever follows them is left open.
    EXPECT_EQ(t.timeText->text().substr(0, 5), "12:34");
    EXPECT_EQ(t.coinText->color(), CoinToCoreColors::coin);
    EXPECT_EQ(t.coreText->color(), CoinToCoreColors::grey);

    // Nothing moves for 5.5 s; then the first core after 50/120 s, the last
    // after 50/70 s more, punched harder and with its own chime.
    For(5.5 + 50.0 / 120 - 0.05);
    EXPECT_EQ(t.coreText->text(), "003");
    EXPECT_TRUE(NewUISounds().empty());
    float firstPunch = 0;
    // Fine steps: the punch swings ten times in its 0.1 s.
    For(0.2, [&] { firstPunch = std::max(firstPunch, ScaleX(t.coreText)); }, 0.001);
    EXPECT_EQ(t.coreText->text(), "004");
    EXPECT_EQ(NewUISounds(), std::vector<std::string>{"tick"});
    // The screen has been up for about 6.08 s. This wait rounds up to 25 frames and ends near 6.5
    // s, before the last core at about 6.63 s; the 0.3 s of fine steps that follow take in that
    // core and its punch.
    For(50.0 / 70 - 0.3);
    EXPECT_EQ(t.coreText->text(), "004");
    float lastPunch = 0, lastCoinPunch = 0;
    For(0.3, [&] {
        lastPunch = std::max(lastPunch, ScaleX(t.coreText));
        lastCoinPunch = std::max(lastCoinPunch, ScaleX(t.coinText));
    }, 0.001);
    EXPECT_EQ(t.coreText->text(), "005");
    EXPECT_EQ(NewUISounds(), std::vector<std::string>{"chime"});
    EXPECT_GT(firstPunch, 1.02f);
    // The first punch may grow the figure by a tenth at most, while the last one has to pass 1.15,
    // so two swapped punches would fail here.
    EXPECT_LE(firstPunch, 1.1f + 1e-4f);
    EXPECT_GT(lastPunch, 1.15f);
    EXPECT_FLOAT_EQ(lastCoinPunch, 1) << "the coin figure is not punched at the last step";

    For(2);
    EXPECT_EQ(t.coinText->text(), "120") << "the coins stay as the run left them";
    // The emphasis has moved from one figure to the other: the coins started in their own colour
    // and end grey, the cores started grey and end in theirs.
    EXPECT_TRUE(Near(t.coinText->color(), CoinToCoreColors::grey));
    EXPECT_TRUE(Near(t.coreText->color(), CoinToCoreColors::core));
    EXPECT_FLOAT_EQ(ScaleX(t.coreText), 1);
    EXPECT_TRUE(NewUISounds().empty());
}

TEST_F(ResultScreenTest, FewerThanFiftyCoinsCountNothing) {
    Run(49, 2);
    UIGameClear* screen = ShowGameClear();
    // 12 s is well past the 5.5 s of rest, so a count-up that starts late would be caught too. The
    // coin figure also keeps its colour: with no core to give, it does not fade to grey.
    For(12);
    EXPECT_EQ(screen->texts.coinText->text(), "049");
    EXPECT_EQ(screen->texts.coreText->text(), "002");
    EXPECT_EQ(screen->texts.coinText->color(), CoinToCoreColors::coin);
    EXPECT_TRUE(NewUISounds().empty());
}

// The count-up runs on real time: a stopped game does not hold it.
TEST_F(ResultScreenTest, TheCountUpRunsWhileGameTimeIsStopped) {
    Run(500, 0);
    UIGameClear* screen = ShowGameClear();
    // Paused after the showing, so the screen is already up when game time stops.
    logic->PauseGame("UIPause");
    // The first core is due at 5.6 s and the second 50/450 s later, at about 5.71 s. Stopping at
    // 5.65 s catches exactly one.
    For(5.5 + 0.1 + 0.05);
    EXPECT_EQ(screen->texts.coreText->text(), "001") << "500 coins: the first wait is 0.1 s";
    logic->ResumeGame("UIPause");
}

// --- weapon icons -----------------------------------------------------------------

TEST_F(ResultScreenTest, WeaponIconsFollowTheSlotsAndKeepToNinetyHigh) {
    // The height is capped at 90 and the width shrinks with it: 60 by 180 is halved to 30 by 90.
    // The short picture is not stretched from 80 up to 90, and the wide one, exactly 90 high,
    // keeps its width of 120.
    AddPicture("test/tall", {60, 180});
    AddPicture("test/short", {50, 80});
    AddPicture("test/wide", {120, 90});
    AddPlayer(0, {"test/tall", "test/short"});
    AddPlayer(1, {"test/wide"});
    UIGameClear* screen = ShowGameClear();
    auto icons = [&] {
        std::vector<std::pair<std::string, Vector2>> out;
        // The icons are compared in child order: the slots in turn, and within a slot the order of
        // its weaponLooks.
        for (engine::Transform* c : screen->weaponList->transform().children()) {
            auto* image = c->gameObject().GetComponent<engine::UIImage>();
            out.emplace_back(image->lookName(), c->gameObject().GetComponent<engine::RectTransform>()->sizeDelta());
        }
        return out;
    };
    using Icon = std::pair<std::string, Vector2>;
    const std::vector<Icon> expected = {{"test/tall", {30, 90}}, {"test/short", {50, 80}}, {"test/wide", {120, 90}}};
    auto check = [&] {
        auto got = icons();
        // An ASSERT in a lambda returns from the lambda alone. It keeps the loop from reading past
        // a short row, but the test itself goes on.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, expected[i].first);
            EXPECT_TRUE(Near(got[i].second, expected[i].second)) << got[i].first;
        }
    };
    check();
    // A second showing starts from an empty row.
    screen->gameObject().SetActive(false);
    // Showing again fills the row anew; if the old icons stayed, it would hold six instead of
    // three.
    screen->gameObject().SetActive(true);
    Frames(1);
    check();
}

// --- the game-clear screen --------------------------------------------------------

TEST_F(ResultScreenTest, GameClearZoomsInOnGameTime) {
    UIGameClear* screen = ShowGameClear();
    // Read before any frame has run, so this is the scale the zoom starts from. It has to be at
    // full size by 1.05 s.
    EXPECT_FLOAT_EQ(screen->panel->transform().localScale().x, 0.1f);
    For(1.05);
    EXPECT_NEAR(screen->panel->transform().localScale().x, 1, 1e-4);
}

TEST_F(ResultScreenTest, KeysWaitTwoSecondsButTheBackButtonLeavesAtOnce) {
    fakes::Session session;
    // With two players, leaving goes straight to the hub whatever the win count, so a leave can be
    // counted as one CmdBackToBasement.
    session.network->singlePlayer = false;
    UIGameClear* screen = ShowGameClear();
    engine::GameObject& go = screen->gameObject();
    For(1);
    // The first press goes down at 1.0 s and up at 1.2 s, and neither may close the screen. The
    // second comes at about 2.1 s, just past the limit, and has to close it within one frame.
    pad0->SetButton(engine::JoystickElement::A, true);
    For(0.2);
    pad0->SetButton(engine::JoystickElement::A, false);
    For(0.2);  // the release is routed as "UISubmit"
    EXPECT_TRUE(go.activeSelf()) << "keys count only after 2 s";
    For(0.7);
    pad0->SetButton(engine::JoystickElement::A, true);
    Frames(1);
    EXPECT_FALSE(go.activeSelf());
    pad0->SetButton(engine::JoystickElement::A, false);
    For(0.2);
    EXPECT_EQ(session.client->Count("CmdBackToBasement"), 1);

    // A second showing of the same screen: the button is used after 0.1 s, long before keys would
    // count, and the client's total goes from 1 to 2.
    go.SetActive(true);
    For(0.1);
    screen->backButton->onClick.Invoke();
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(session.client->Count("CmdBackToBasement"), 2);
}

TEST_F(ResultScreenTest, BossPosesTakeTurnsEverySixSeconds) {
    UIGameClear* screen = ShowGameClear();
    engine::GameObject& go = screen->gameObject();
    // Hidden while the poses are added, because the screen picks out the poses of the killed
    // bosses when it is shown. They take effect at the next SetActive(true).
    go.SetActive(false);
    auto pose = [&](const char* name) {
        engine::GameObject* p = world.CreateGameObject(name, &go);
        p->SetActive(false);  // as the layout authors them
        screen->bossPoses.push_back({name, engine::MakeRef(p)});
        return p;
    };
    engine::GameObject* a = pose("boss_a");
    engine::GameObject* b = pose("boss_b");
    engine::GameObject* unused = pose("boss_c");

    go.SetActive(true);  // no boss killed in this run
    Frames(1);
    EXPECT_TRUE(screen->spriteObjs.empty());
    EXPECT_FALSE(a->activeSelf() || b->activeSelf() || unused->activeSelf());

    go.SetActive(false);
    // The order of this list sets the order of the turns, so b comes first although a was added
    // first. boss_c is not in it and must stay hidden.
    stats->bossKeyList = {"boss_b", "boss_a"};
    go.SetActive(true);
    Frames(1);
    auto shown = [&] { return std::string(a->activeSelf() ? "a" : "") + (b->activeSelf() ? "b" : "") + (unused->activeSelf() ? "c" : ""); };
    EXPECT_EQ(shown(), "b");
    // With the single frame before it this makes about 5.92 s, still the first turn. Another 0.2 s
    // passes 6 s and brings a; another 6 s passes 12 s and wraps round to b.
    For(5.9);
    EXPECT_EQ(shown(), "b");
    For(0.2);
    EXPECT_EQ(shown(), "a");
    For(6);
    EXPECT_EQ(shown(), "b");
    EXPECT_EQ(screen->spriteObjs.size(), 2u) << "an earlier showing's poses are not cycled again";
}

// Leaving: a first single-player win at degrees 0, 3 and 6 goes through the
// tip scene; every other win, and every two-player win, goes to the hub.
TEST_F(ResultScreenTest, LeavingGoesThroughTheTipSceneAfterSomeFirstWins) {
    fakes::Session session;
    engine::GameObject* storageGo = world.CreateGameObject("Storage");
    world.DontDestroyOnLoad(storageGo);
    // The fake notes the names of the scenes asked for in loads, which is how the test tells the
    // way through the tip scene from the way to the hub.
    auto* storage = storageGo->AddComponent<fakes::Storage>();
    ServiceSlot<ISceneStorageManager>::Set(storage);
    world.scenes().Register("TipScene", [](engine::World&, const engine::Scene&) {});
    auto* data = GameManager::GetManager<DataManager>();
    struct Case {
        const char* name;
        // degree is the number of hard modes switched on. passCount already includes the win being
        // shown, so 1 means a first win.
        int degree, passCount;
        bool singlePlayer;
        std::vector<TipType> tips;  // empty: to the hub
    };
    const Case cases[] = {
        {"first win at 0", 0, 1, true, {TipType::HardModeOpen}},
        {"first win at 3", 3, 1, true, {TipType::HardModeMore, TipType::BossRushOpen}},
        {"second win at 3", 3, 2, true, {}},
        {"first win at 6", 6, 1, true, {TipType::HardModeMore}},
        {"first win at 1", 1, 1, true, {}},
        {"first two-player win at 0", 0, 1, false, {}},
        {"first two-player win at 3", 3, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tips, loads and sent commands would pile up from case to case, and the checks look
        // at whole lists and totals, so all three start empty.
        TipScene::tips.clear();
        storage->loads.clear();
        session.client->sent.clear();
        session.network->singlePlayer = c.singlePlayer;
        std::vector<std::shared_ptr<GameMode>> modes;
        // The number of modes makes the degree, so one kind is enough to fill the list: three of
        // them give degree 3.
        for (int i = 0; i < c.degree; ++i) modes.push_back(std::make_shared<fakes::FastMode>());
        logic->SetHardModes(modes);
        HalbrookPlayerPrefs::SetInt("PASS_GAME_" + std::to_string(c.degree), c.passCount);
        // Confirms that the key written above, PASS_GAME_3 for degree 3, is the one the count is
        // read from. Otherwise the cases that expect no tip could pass without testing anything.
        ASSERT_EQ(data->GetPassGameCount(c.degree), c.passCount);
        AddPlayer(0, {});
        UIGameClear* screen = ShowGameClear();
        screen->Back();
        EXPECT_FALSE(screen->gameObject().activeSelf());
        EXPECT_EQ(TipScene::tips, c.tips);
        if (c.tips.empty()) {
            EXPECT_EQ(session.client->Count("CmdBackToBasement"), 1);
            EXPECT_TRUE(storage->loads.empty());
            // On the way to the hub the screen leaves the slot in place, unlike on the way to the
            // tip scene, so the loop clears the list itself before the next case.
            EXPECT_EQ(logic->GetPlayers().size(), 1u);
        } else {
            EXPECT_EQ(session.client->Count("CmdBackToBasement"), 0);
            EXPECT_EQ(storage->loads, std::vector<std::string>{"TipScene"});
            EXPECT_TRUE(logic->GetPlayers().empty()) << "the players are removed first";
        }
        logic->GetPlayers().clear();
        Frames(2);
    }
}

// --- the game-over screen ---------------------------------------------------------

// The keyed window counts up like the game-clear screen, silences sound
// effects while it is up, starts its music from its show animation, and on
// hide gives the effects back their stored volume, as stored then.
TEST_F(ResultScreenTest, GameOverCountsSilencesAndRestoresTheStoredVolume) {
    Run(120, 3);
    HalbrookPlayerPrefs::SetFloat(std::string(GlobalConstant::SFX_VOLUME), 1);
    UIGameOver* screen = ShowGameOver();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bgm);
    // The effects are at -80 dB as soon as the window is open, before a frame has run.
    EXPECT_FLOAT_EQ(sound_test::MixerDb("Effects"), -80);
    BGMManager* music = BGMManager::SharedInstance();
    For(0.5);
    EXPECT_EQ(sound_test::Playing(music->BGMSource()), screen->bgm->name) << "the show animation starts the music";
    // Together with the 0.5 s before, 7.2 s have passed. The last core, due at about 6.63 s, is
    // in, and the coin figure has had time to turn grey.
    For(6.7);
    EXPECT_EQ(screen->texts.coinText->text(), "120");
    EXPECT_EQ(screen->texts.coreText->text(), "005");
    EXPECT_TRUE(Near(screen->texts.coinText->color(), CoinToCoreColors::grey));

    HalbrookPlayerPrefs::SetFloat(std::string(GlobalConstant::SFX_VOLUME), 0.5f);  // changed while it was up
    ui->CloseUIWindow("UIGameOver");
    // The volume has to be read from the preferences at the hide. One remembered from the showing
    // would bring back 1 instead of 0.5.
    EXPECT_FLOAT_EQ(sound_test::MixerDb("Effects"), GlobalFunction::GetDbByRatio(0.5f));
    EXPECT_EQ(sound_test::Playing(music->BGMSource()), "");
}

// Each dead player lies under the anchor of its player id (the single one
// alone), dressed as its character where the content has it.
TEST_F(ResultScreenTest, DeadPlayersLieUnderTheAnchorsOfTheirIds) {
    struct Player {
        int id;
        const char* key;
    };
    struct Case {
        const char* name;
        std::vector<Player> players;  // in slot order
        std::vector<const char*> anchors;
        std::vector<const char*> bodies;  // the look each one shows
    };
    const char* alpha = "Textures/PlayerDeathAvatar/player_alpha";
    // A lone player takes the Single anchor. With two, id 0 goes to Player1 and id 1 to Player2,
    // while the spots keep the slot order, so Player2 comes first in that case. Id 5 has no anchor
    // of its own and falls back to Player1, where id 0 lies too. A key without a look gets
    // player_alpha's body, and its ghost the default skin.
    const Case cases[] = {
        {"one player", {{0, "player_ponpon"}}, {"Single"}, {"Textures/PlayerDeathAvatar/player_ponpon"}},
        {"two players, by id", {{1, "player_lily"}, {0, "player_emy"}}, {"Player2", "Player1"},
         {"Textures/PlayerDeathAvatar/player_lily", "Textures/PlayerDeathAvatar/player_emy"}},
        {"an id past the anchors", {{0, "player_alpha"}, {5, "player_hunter"}}, {"Player1", "Player1"},
         {alpha, "Textures/PlayerDeathAvatar/player_hunter"}},
        {"a key without a look or skin", {{0, "someone_new"}}, {"Single"}, {alpha}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->GetPlayers().clear();
        for (const Player& p : c.players) AddPlayer(p.id, {}, p.key);
        engine::LogCapture log;  // a missing look is logged
        UIGameOver* screen = ShowGameOver();
        std::vector<DeathSpot*> spots;
        // Empty references and objects without a DeathSpot are passed over. The number of spots is
        // asserted before the loop below, which uses one index for spots and players alike.
        for (const auto& go : screen->onceGOList)
            if (auto* spot = go ? go->GetComponent<DeathSpot>() : nullptr) spots.push_back(spot);
        ASSERT_EQ(spots.size(), c.players.size());
        for (size_t i = 0; i < spots.size(); ++i) {
            SCOPED_TRACE(c.players[i].key);
            EXPECT_EQ(spots[i]->transform().parent()->gameObject().name(), c.anchors[i]);
            EXPECT_EQ(spots[i]->transform().localPosition(), (engine::Vector3{0, 0, 0}));
            EXPECT_EQ(spots[i]->player->lookName(), c.bodies[i]);
            const bool hasSkin = std::string(c.players[i].key) != "someone_new";
            EXPECT_EQ(spots[i]->ghost->skin(), hasSkin ? c.players[i].key : "default");
            // The ghost has to be on this animation right after the showing, with no frame in
            // between.
            auto track = spots[i]->ghost->state()->GetCurrent(0);
            ASSERT_TRUE(track);
            EXPECT_EQ(track->animation()->name, "out_from_body");
        }
        ui->CloseUIWindow("UIGameOver");
        EXPECT_TRUE(screen->onceGOList.empty());
        // The hide itself empties the list, while the anchor's children are checked one frame
        // later. A body left there would lie under the next one.
        Frames(1);
        EXPECT_EQ(screen->singleSpotPosition->transform().childCount(), 0u) << "the next game over starts empty";
    }
}

// Down highlights the top button and A submits it: restart, or one more step
// down and back to the hub; through the host when there is a session, else
// the run logic itself (which, with nobody to restart, goes back to the hub).
TEST_F(ResultScreenTest, ControllerDownAndARestartOrGoBack) {
    engine::GameObject* storageGo = world.CreateGameObject("Storage");
    world.DontDestroyOnLoad(storageGo);
    auto* storage = storageGo->AddComponent<fakes::Storage>();
    ServiceSlot<ISceneStorageManager>::Set(storage);
    world.scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
    namespace Pad = engine::JoystickElement;
    // sent and hubLoads stand for the two ways out, and each case fills one of them. A null skips
    // that check; it does not ask for an empty list.
    struct Case {
        const char* name;
        int downs;
        bool session;
        const char* sent;      // through the session
        const char* hubLoads;  // through the run logic
    };
    const Case cases[] = {
        {"restart through the host", 1, true, "CmdRestart", nullptr},
        {"back to the hub through the host", 2, true, "CmdBackToBasement", nullptr},
        {"restart by the run logic", 1, false, nullptr, "Basement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fakes::Session> session;
        if (c.session) session.emplace();
        storage->loads.clear();
        UIGameOver* screen = ShowGameOver();
        Seconds(0.3);
        Push(*pad0, Pad::LeftStickY, -1);  // too early: the buttons have not come in
        EXPECT_EQ(screen->Highlighted(), nullptr);
        Seconds(0.5);
        for (int i = 0; i < c.downs; ++i) Tap(*pad0, Pad::DPadDown);
        ASSERT_NE(screen->Highlighted(), nullptr);
        // Nothing is highlighted at first, so the first down lands on button 0 and the second on
        // button 1.
        EXPECT_EQ(screen->Highlighted()->Index(), c.downs - 1);
        Tap(*pad0, Pad::A);
        EXPECT_FALSE(screen->gameObject().activeSelf()) << "the buttons hide the screen at once";
        if (c.sent) {
            EXPECT_EQ(session->client->sent, std::vector<std::string>{c.sent});
        }
        if (c.hubLoads) {
            EXPECT_EQ(storage->loads, std::vector<std::string>{c.hubLoads});
        }
        if (session) {
            // The slots are emptied before the object is destroyed, so that they do not go on
            // pointing at it and the last case finds no session.
            ServiceSlot<INetworkManager>::Reset(session->network);
            ServiceSlot<IClientManager>::Reset(session->client);
            world.Destroy(&session->network->gameObject());
        }
        Frames(2);
    }
}

// Every boss of the enemy table has its pose on the game-clear screen.
TEST_F(ResultScreenTest, EveryBossRowHasAPose) {
    std::unique_ptr<Config> config = GlobalFunction::GetConfig();
    ASSERT_TRUE(config);
    UIGameClear* screen = ShowGameClear();
    ASSERT_NE(screen, nullptr);
    // Driven by the enemy table, so a new Boss row fails here until the layout has a pose with the
    // same key. EXPECT lets one run report every row that lacks one.
    for (const EnemyDefine& row : config->Enemy) {
        if (row.EnemyCategory != EnemyCategory::Boss) continue;
        // A matching key is not enough: an entry whose pose reference is empty counts as missing.
        const bool posed = std::any_of(screen->bossPoses.begin(), screen->bossPoses.end(),
                                       [&](const BossPose& p) { return p.key == row.Key && p.pose; });
        EXPECT_TRUE(posed) << row.Key << " has no pose in UI/UIGameClear (Panel/PoseFrame/Poses)";
    }
}

}  // namespace
}  // namespace game::ui_test
