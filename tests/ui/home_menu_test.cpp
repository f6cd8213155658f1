// The title menu from its layout: the column with and without a saved run,
// keyboard and controller play from the opening to the new game, the
// questions before a saved run is replaced or the game quits, and a saved
// run that cannot be read.

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/render/RenderTarget.h"
#include "frame/DataManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/FrameFakes.h"
#include "frame/services/SceneTransition.h"
#include "engine/ui/PointerEvents.h"
#include "ui/UIHomeMenu.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

namespace Pad = engine::JoystickElement;

struct HomeMenuTest : PopupSeam, UIWorldTest {
    HomeMenuTest() {
        engine::Time::SetTimeScale(0);
        data = GameManager::GetManager<DataManager>();
        home = Keyed("UIHomeMenu")->GetComponent<UIHomeMenu>();
        selections = EventDispatcher::Instance().AddListener(this, &HomeMenuTest::OnSelection);
    }
    void OnSelection(const PlayerSelectionStartEvent&) {
        started.push_back(data->IsRoundExist() ? "save kept" : "save gone");
    }
    PopupProbe& popup() { return static_cast<PopupProbe&>(*ui); }
    void Save(Json run) { data->roundData = std::move(run); }
    // Opens the title menu and lets its buttons arrive.
    void OpenSettled() {
        ui->OpenUIWindow("UIHomeMenu");
        Seconds(1);
    }
    std::vector<int> Column() const {
        std::vector<int> out;
        for (const auto& b : home->buttons) out.push_back(b->Index());
        return out;
    }
    static int Key(const char* name) { return SDL_GetScancodeFromName(name); }

    DataManager* data = nullptr;
    UIHomeMenu* home = nullptr;
    EventDispatcher::Subscription selections;
    // One line per game start: whether the saved run was still there.
    std::vector<std::string> started;
};

TEST_F(HomeMenuTest, TheColumnShowsContinueOnlyWithASavedRunAndNeverExit) {
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->allButtons.size(), 5u);
    struct Case {
        bool saved;
        std::vector<int> column;
        std::vector<float> ys;
    };
    const Case cases[] = {
        {false, {1, 2, 3}, {525, 340, 155}},
        {true, {0, 1, 2, 3}, {710, 525, 340, 155}},
        {false, {1, 2, 3}, {525, 340, 155}},  // the save went meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? "saved run" : "no saved run");
        Save(c.saved ? Json{{"IsBossRush", false}} : Json::object());
        OpenSettled();
        EXPECT_EQ(Column(), c.column);
        EXPECT_FALSE(home->allButtons[UIHomeMenu::Exit]->gameObject().activeSelf());
        for (size_t p = 0; p < c.ys.size(); ++p) {
            const auto* rt = home->buttons[p]->GetComponent<engine::RectTransform>();
            EXPECT_FLOAT_EQ(rt->anchoredPosition().y, c.ys[p]);
            EXPECT_FLOAT_EQ(rt->anchoredPosition().x, home->onX);
        }
        // Keys and pads need no first step: the top button is highlighted.
        ASSERT_NE(home->Highlighted(), nullptr);
        EXPECT_EQ(home->Highlighted()->Index(), c.column.front());
        ui->CloseUIWindow("UIHomeMenu");
    }
}

// From the opening to the new game with one device alone: down, up
// and submit start a single-player game, and the menu slides out and hides.
TEST_F(HomeMenuTest, KeyboardOrControllerAloneStartsASinglePlayerGame) {
    engine::Controller& keys = input->keyboard();
    struct Case {
        const char* name;
        std::function<void()> down, up, submit;
    };
    const Case cases[] = {
        {"keyboard", [&] { Tap(keys, Key("Down")); }, [&] { Tap(keys, Key("Up")); }, [&] { Tap(keys, Key("Return")); }},
        {"D-pad and A", [&] { Tap(*pad0, Pad::DPadDown); }, [&] { Tap(*pad0, Pad::DPadUp); },
         [&] { Tap(*pad0, Pad::A); }},
        {"stick and A", [&] { Push(*pad0, Pad::LeftStickY, -1); }, [&] { Push(*pad0, Pad::LeftStickY, 1); },
         [&] { Tap(*pad0, Pad::A); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        logic->localTeamSize = 2;
        ui->OpenUIWindow("UIHomeMenu");
        Seconds(0.2);  // still waiting to slide in: steps do nothing yet
        c.down();
        // Input has started since: the top button is lit, the early step moved nothing.
        ASSERT_NE(home->Highlighted(), nullptr);
        EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::SinglePlayer);
        Seconds(0.6);
        c.down();
        c.up();
        ASSERT_NE(home->Highlighted(), nullptr);
        EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::SinglePlayer);
        c.submit();
        EXPECT_EQ(started, std::vector<std::string>{"save gone"});
        EXPECT_EQ(logic->localTeamSize, 1);
        EXPECT_FALSE(home->Interactable());  // sliding out
        Seconds(0.5);
        EXPECT_FALSE(home->gameObject().activeSelf());
        EXPECT_EQ(ui->TopUI(), nullptr);
    }
    EXPECT_TRUE(popup().asked.empty());
}

TEST_F(HomeMenuTest, ANewGameOverASavedRunAsksFirstAndDeletesTheSaveOnlyAfterStarting) {
    Save(Json{{"IsBossRush", false}});
    OpenSettled();
    home->OnSelect(1);  // single player
    home->OnUISubmit();
    ASSERT_EQ(popup().asked.size(), 1u);
    const PopupProbe::Question& q = popup().asked[0];
    EXPECT_EQ(q.mainTerm, "menu_label_confirmDeleteRound");
    EXPECT_EQ(q.subTerm, "");
    EXPECT_EQ(q.highlightIndex, 0);  // the no button first
    // No: the popup closes without its action; everything stays.
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(data->IsRoundExist());
    EXPECT_TRUE(home->Interactable());
    // Yes: the game starts with the save still there, then the save goes.
    q.yes();
    EXPECT_EQ(started, std::vector<std::string>{"save kept"});
    EXPECT_FALSE(data->IsRoundExist());
}

// Multiplayer asks first over a saved run as a new game does; yes opens the
// mode window above the menu, and the save is gone.
TEST_F(HomeMenuTest, MultiplayerOverASavedRunAsksFirstThenOpensTheModeWindowAboveTheMenu) {
    Save(Json{{"IsBossRush", false}});
    OpenSettled();
    home->OnSelect(2);  // multiplayer
    home->OnUISubmit();
    ASSERT_EQ(popup().asked.size(), 1u);
    EXPECT_EQ(popup().asked[0].mainTerm, "menu_label_confirmDeleteRound");
    EXPECT_EQ(ui->TopUI(), home);
    popup().asked[0].yes();
    EXPECT_FALSE(data->IsRoundExist());
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{Base("UIMultiplayMode"), home}));
    EXPECT_TRUE(started.empty());
}

TEST_F(HomeMenuTest, AnUnreadableSaveTakesContinueOutAndSlidesTheMenuInAgain) {
    Save(Json{{"IsBossRush", false}});  // no run in it to restore
    OpenSettled();
    ASSERT_EQ(Column().front(), UIHomeMenu::Continue);
    engine::LogCapture log;
    home->OnSelect(0);
    home->OnUISubmit();
    EXPECT_GE(log.Count(engine::LogLevel::Error, "存档出错"), 1);
    EXPECT_FALSE(data->IsRoundExist());
    EXPECT_EQ(Column(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(home->Highlighted(), nullptr);
    EXPECT_TRUE(home->gameObject().activeSelf());
    Seconds(1);
    for (const auto& b : home->buttons)
        EXPECT_FLOAT_EQ(b->GetComponent<engine::RectTransform>()->anchoredPosition().x, home->onX);
    EXPECT_TRUE(home->Interactable());
}

TEST_F(HomeMenuTest, CancelAsksToQuitEvenWhileTheButtonsSlideIn) {
    ui->OpenUIWindow("UIHomeMenu");
    Frames(2);
    ASSERT_FALSE(home->Interactable());
    Tap(*pad0, Pad::B);
    ASSERT_EQ(popup().asked.size(), 1u);
    EXPECT_EQ(popup().asked[0].mainTerm, "menu_label_confirmExit");
    EXPECT_EQ(popup().asked[0].subTerm, "");
    EXPECT_EQ(popup().asked[0].highlightIndex, 0);
    EXPECT_FALSE(world.quitRequested());
    popup().asked[0].yes();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(HomeMenuTest, SettingsOpenAboveTheMenuAndATestHideOnlyHidesTheCanvas) {
    OpenSettled();
    home->OnSelect(2);  // settings, the third of three
    home->OnUISubmit();
    EXPECT_EQ(ui->Stack(), (std::vector<UIBase*>{Base("UISetting"), home}));
    ui->CloseUIWindow("UISetting");

    auto* canvas = home->GetComponent<engine::UICanvas>();
    EventDispatcher::Instance().Raise(UITestHideEvent(true));
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(ui->TopUI(), home);
    EventDispatcher::Instance().Raise(UITestHideEvent(false));
    EXPECT_TRUE(canvas->enabled());
}

// A button whose window or scene does not exist yet is greyed, passed over
// by key and pad steps, and on a click or a submit says so beside itself
// instead of doing nothing; it comes alive once what it opens exists.
TEST_F(HomeMenuTest, NotAvailableButtonsAreSkippedAndTellWhyWhenClicked) {
    world.Destroy(Keyed("UIMultiplayMode"));  // the mode window is what multiplayer opens
    Frames(1);
    OpenSettled();
    HBButton* multi = home->allButtons[UIHomeMenu::MultiPlayer].get();
    ASSERT_TRUE(multi->isDisable);
    EXPECT_FALSE(home->allButtons[UIHomeMenu::Setting]->isDisable);  // its window exists here
    EXPECT_FALSE(multi->IsTipShown());
    Tap(input->keyboard(), Key("Down"));
    EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::Setting);
    Tap(input->keyboard(), Key("Up"));
    EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::SinglePlayer);

    engine::PointerEventData click;
    multi->OnPointerEnter(click);
    EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::SinglePlayer);  // entering it highlights nothing
    multi->OnPointerClick(click);
    EXPECT_TRUE(multi->IsTipShown());
    EXPECT_TRUE(popup().asked.empty());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(home->Interactable());
    Seconds(2);
    EXPECT_FALSE(multi->IsTipShown());
    home->OnSelect(1);  // highlighted from outside: a submit only tells again
    home->OnUISubmit();
    EXPECT_TRUE(multi->IsTipShown());
    EXPECT_EQ(world.scenes().GetActiveScene().name, "");
}

// The old dead end: a change to a scene that does not exist, asked for while
// the menu is up. The cover comes back, and the menu still takes keys.
TEST_F(HomeMenuTest, AChangeToAMissingSceneFadesBackAndLeavesTheMenuUsable) {
    OpenSettled();
    SceneTransition* fade = SceneTransition::Instance();
    ASSERT_NE(fade, nullptr);
    engine::LogCapture log;
    fade->LoadScene("NoSuchScene");
    Frames(11);
    EXPECT_EQ(fade->Alpha(), 1);
    Frames(11);
    EXPECT_EQ(fade->Alpha(), 0);
    EXPECT_FALSE(fade->IsFading());
    EXPECT_FALSE(logic->IsPausing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NoSuchScene"), 1);
    EXPECT_EQ(ui->TopUI(), home);
    ASSERT_TRUE(home->Interactable());
    Tap(input->keyboard(), Key("Down"));
    Tap(input->keyboard(), Key("Down"));
    EXPECT_EQ(home->Highlighted()->Index(), UIHomeMenu::Setting);
    Tap(input->keyboard(), Key("Return"));
    EXPECT_EQ(ui->TopUI(), Base("UISetting"));
}

// What a player sees as the keys go down: drawn after each press, the
// highlighted button is the brightest of the column and the highlight
// moves with the presses, from the top button it starts on.
TEST_F(HomeMenuTest, DrawnAfterEachPressTheHighlightMovesDownTheColumn) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    OpenSettled();
    // Brightness of a button's face beside its label.
    auto face = [&](HBButton* b) {
        engine::UICanvas::ForceUpdateCanvases(world);
        const engine::Rect r = engine::RectTransform::Ensure(b->gameObject()).screenRect();
        const engine::Color c = target->PixelAt(int(r.x + 14), int(r.center().y));
        return c.r + c.g + c.b;
    };
    auto brightest = [&] {
        target->Draw(world);
        int best = -1;
        float most = -1;
        for (int p = 0; p < int(home->buttons.size()); ++p)
            if (float f = face(home->buttons[p].get()); f > most) {
                most = f;
                best = p;
            }
        // Every other button is plainly darker.
        for (int p = 0; p < int(home->buttons.size()); ++p)
            if (p != best) {
                EXPECT_LT(face(home->buttons[p].get()), most - 0.15f) << "button " << p;
            }
        return best;
    };
    engine::Controller& keys = input->keyboard();
    EXPECT_EQ(brightest(), 0);
    Tap(keys, Key("Down"));
    EXPECT_EQ(brightest(), 1);
    Tap(keys, Key("Down"));
    EXPECT_EQ(brightest(), 2);
    Tap(keys, Key("Down"));
    EXPECT_EQ(brightest(), 2);
    Tap(keys, Key("Up"));
    EXPECT_EQ(brightest(), 1);
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/home_menu_highlight.png"));
}

}  // namespace
}  // namespace game::ui_test
