// The pause menu from its layout: game time stopped in single player while
// it or a window opened from it is open, music and effects silenced while it
// is open, cancel, the back-to-hub question, and the pause key released
// exactly as it was held.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "frame/DataManager.h"
#include "frame/GlobalFunction.h"
#include "frame/services/BGMManager.h"
#include "frame/services/SFXManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

namespace Pad = engine::JoystickElement;

struct PauseMenuTest : PopupSeam, UIWorldTest {
    PauseMenuTest() : UIWorldTest({"UI/UIPauseMenu"}) {
        menu = Keyed("UIPause")->GetComponent<UIPauseMenu>();
        session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
        SFXManager::SharedInstance();
        BGMManager::SharedInstance();
        Frames(2);  // the stored volumes are applied a frame after the players start
        storedEffects = EffectsDb();
    }
    PopupProbe& popup() { return static_cast<PopupProbe&>(*ui); }
    float Db(const char* group) {
        float db = 1000;
        world.Singleton<engine::AudioSystem>().GetFloat(group, "VOLUME", db);
        return db;
    }
    float EffectsDb() { return Db("Effects"); }
    float MusicDb() { return Db("Music"); }
    bool Silenced() { return EffectsDb() == GlobalFunction::GetDbByRatio(0) && MusicDb() == GlobalFunction::GetDbByRatio(0); }
    void Open() {
        ui->OpenUIWindow("UIPause");
        Seconds(0.7);
    }
    void Tap(int element) {
        pad0->SetButton(element, true);
        Frames(1);
        pad0->SetButton(element, false);
        Frames(1);
    }
    int Hides() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "hide UIPause")); }

    UIPauseMenu* menu = nullptr;
    FakeSession* session = nullptr;  // one player until a test says otherwise
    float storedEffects = 0;
};

TEST_F(PauseMenuTest, FiveButtonsAndExitNeverShows) {
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->allButtons.size(), 6u);
    std::vector<int> column;
    for (const auto& b : menu->buttons) column.push_back(b->Index());
    EXPECT_EQ(column, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(menu->allButtons[UIPauseMenu::Exit]->gameObject().activeSelf());
    EXPECT_TRUE(menu->showButtonSound);
    EXPECT_TRUE(menu->closeClip);
}

// The achievement book has no window yet: its button is greyed and the
// steps from the manual go straight to the settings and back.
TEST_F(PauseMenuTest, AButtonWithoutItsWindowIsGreyedAndPassedOver) {
    Open();
    EXPECT_TRUE(menu->allButtons[UIPauseMenu::Achievement]->isDisable);
    EXPECT_FALSE(menu->allButtons[UIPauseMenu::Manual]->isDisable);
    menu->OnSelect(1);  // the manual
    Seconds(0.3);
    pad0->SetAxis(Pad::LeftStickY, -1);
    Frames(1);
    pad0->SetAxis(Pad::LeftStickY, 0);
    EXPECT_EQ(menu->Highlighted()->Index(), UIPauseMenu::Setting);
    Seconds(0.3);
    pad0->SetAxis(Pad::LeftStickY, 1);
    Frames(1);
    pad0->SetAxis(Pad::LeftStickY, 0);
    EXPECT_EQ(menu->Highlighted()->Index(), UIPauseMenu::Manual);
}

// Single player: time stops with the menu, stays stopped while
// a window opened from it is over it, and runs again when the menu has slid out.
TEST_F(PauseMenuTest, SinglePlayerTimeStopsUntilTheMenuAndItsWindowsClose) {
    Open();
    EXPECT_TRUE(logic->IsPausing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(Silenced());
    menu->OnSelect(1);  // the manual
    menu->OnUISubmit();
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{Base("UIManual"), menu}));
    ui->CloseUIWindow("UIManual");
    EXPECT_TRUE(logic->IsPausing());
    EXPECT_EQ(ui->TopUI(), menu);
    Seconds(0.25);  // the menu takes steps again a little after coming back on top
    Tap(Pad::B);    // resume
    EXPECT_TRUE(logic->IsPausing());  // sliding out
    Seconds(0.6);
    EXPECT_EQ(Hides(), 1);
    EXPECT_FALSE(logic->IsPausing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(EffectsDb(), storedEffects);
}

TEST_F(PauseMenuTest, WithTwoPlayersTimeRunsButThisPeerIsSilenced) {
    session->single = false;
    Open();
    EXPECT_FALSE(logic->IsPausing());
    EXPECT_TRUE(Silenced());
    menu->OnSelect(0);  // resume
    menu->OnUISubmit();
    Seconds(0.6);
    EXPECT_EQ(Hides(), 1);
    EXPECT_FLOAT_EQ(EffectsDb(), storedEffects);
    EXPECT_FALSE(Silenced());
}

TEST_F(PauseMenuTest, CancelTwiceQuicklyResumesOnce) {
    Open();
    Tap(Pad::B);
    EXPECT_FALSE(menu->Interactable());
    Tap(Pad::B);
    Seconds(0.3);
    EXPECT_TRUE(menu->gameObject().activeSelf());  // still on its first slide-out
    Seconds(0.4);
    EXPECT_EQ(Hides(), 1);
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

TEST_F(PauseMenuTest, CancelDuringTheSlideInsFirstWaitDoesNothing) {
    ui->OpenUIWindow("UIPause");
    menu->OnUICancel();  // the frame it opened
    Frames(1);
    Seconds(0.7);
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_TRUE(menu->Interactable());
}

TEST_F(PauseMenuTest, TheBackToHubQuestionNamesTheKeptRunOnlyForOnePlayerWithASave) {
    struct Case {
        bool saved;
        int players;
        const char* sub;
    };
    const Case cases[] = {
        {true, 1, "menu_label_confirmExitSave"},
        {false, 1, ""},
        {true, 2, ""},
        {false, 2, ""},
    };
    auto* data = GameManager::GetManager<DataManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + (c.saved ? " players, saved" : " players"));
        popup().asked.clear();
        data->roundData = c.saved ? Json{{"IsBossRush", false}} : Json::object();
        // Only the slots' count matters here.
        logic->GetPlayers().assign(static_cast<size_t>(c.players), nullptr);
        Open();
        menu->OnSelect(4);
        menu->OnUISubmit();
        ASSERT_EQ(popup().asked.size(), 1u);
        EXPECT_EQ(popup().asked[0].mainTerm, "menu_label_confirmBasement");
        EXPECT_EQ(popup().asked[0].subTerm, c.sub);
        EXPECT_EQ(popup().asked[0].highlightIndex, 0);
        ui->CloseUIWindow("UIPause");
    }
    logic->GetPlayers().clear();
}

TEST_F(PauseMenuTest, YesToTheHubHidesTheMenuAtOnceAndStopsTheMusic) {
    Open();
    menu->OnSelect(4);
    menu->OnUISubmit();
    ASSERT_EQ(popup().asked.size(), 1u);
    popup().asked[0].yes();  // no connection object here: the suspend request is skipped
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_FALSE(logic->IsPausing());
    EXPECT_EQ(BGMManager::SharedInstance()->BGMSource()->clip, nullptr);
}

// The pause key is released by the hide exactly when the show held it,
// whoever joined or left while the menu was open.
TEST_F(PauseMenuTest, APlayerJoiningOrLeavingWhileOpenNeverStrandsThePause) {
    Open();  // single player: paused
    session->single = false;
    ui->CloseUIWindow("UIPause");
    EXPECT_FALSE(logic->IsPausing());

    Open();  // two players: not paused
    EXPECT_FALSE(logic->IsPausing());
    session->single = true;
    logic->PauseGame("UIPopupWindow");  // someone else's pause
    ui->CloseUIWindow("UIPause");
    EXPECT_TRUE(logic->IsPausing());
    logic->ResumeGame("UIPopupWindow");
    EXPECT_FALSE(logic->IsPausing());
}

}  // namespace
}  // namespace game::ui_test
