// The window base's step clocks and pause key, the tab page, and the menu
// button's pointer events, with one mouse click through the event system.

#include "engine/ui/UIImage.h"
#include "ui/HBButton.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

struct UIBaseTest : UIWorldTest {};

TEST_F(UIBaseTest, StepClocksAcceptOneStepPer02SecondsOfRealTime) {
    SetRealTime(10);
    ui->OpenUIWindow("UISetting");
    UIBase* w = Base("UISetting");
    struct Call {
        double at;
        bool isFirst;
        bool accepted;
    };
    const Call calls[] = {
        {10.2, true, false},   // exactly 0.2 s after showing
        {10.3, true, true},    // both clocks in one frame
        {10.3, false, true},
        {10.4, true, false},   // 0.1 s after the last accepted step
        {10.55, true, true},   // 0.25 s after it
        {10.55, false, true},  // the second clock keeps its own stamp (10.3)
    };
    for (const Call& c : calls) {
        SetRealTime(c.at);
        EXPECT_EQ(w->TimeControl(c.isFirst), c.accepted) << c.at << (c.isFirst ? " first" : " second");
    }
}

TEST_F(UIBaseTest, AChildPageStampsItsClocksAndStaysOffTheStack) {
    engine::GameObject* go = world.CreateGameObject("Page");
    go->SetActive(false);
    auto* page = go->AddComponent<UITabBase>();
    page->SetIsChild(true);
    int closed = 0;
    page->OnClose.AddListener([&] { ++closed; });
    SetRealTime(5);
    go->SetActive(true);
    EXPECT_EQ(page->lastStep, 5);
    EXPECT_EQ(page->lastStep2, 5);
    EXPECT_EQ(ui->TopUI(), nullptr);
    EXPECT_TRUE(journal.empty());
    page->Close();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(closed, 1);
}

// A pausing window releases on hide exactly the key its show added, whoever
// joined or left in between.
TEST_F(UIBaseTest, APausingWindowReleasesWhatItsShowAdded) {
    auto* session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
    ServiceSlot<INetworkManager>::Set(session);
    struct Case {
        const char* name;
        bool singleAtShow, singleAtHide;
        bool pausedWhileShown;
    };
    const Case cases[] = {
        {"single player throughout", true, true, true},
        {"a guest joins while it is open", true, false, true},
        {"two players throughout", false, false, false},
        {"the guest leaves while it is open", false, true, false},
    };
    UIBase* popup = ui->popupWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->single = c.singleAtShow;
        popup->gameObject().SetActive(true);
        EXPECT_EQ(logic->IsPausing(), c.pausedWhileShown);
        session->single = c.singleAtHide;
        popup->gameObject().SetActive(false);
        EXPECT_FALSE(logic->IsPausing());
    }
    // Another holder's key stays held when the window had added none.
    session->single = false;
    logic->PauseGame("UIPopupWindow");
    popup->gameObject().SetActive(true);
    popup->gameObject().SetActive(false);
    EXPECT_TRUE(logic->IsPausing());
    logic->ResumeGame("UIPopupWindow");
}

TEST_F(UIBaseTest, ADisabledButtonIgnoresThePointer) {
    auto* button = world.CreateGameObject("Button")->AddComponent<HBButton>();
    int clicks = 0, entries = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    button->OnEnter.AddListener([&] { ++entries; });
    engine::PointerEventData e;
    button->SetDisable(true);
    button->OnPointerClick(e);
    button->OnPointerEnter(e);
    EXPECT_EQ(clicks + entries, 0);
    button->SetDisable(false);
    button->OnPointerClick(e);
    button->OnPointerEnter(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(entries, 1);
    // Without an animator the looks are skipped, the flag still set.
    button->SetHighlighted(true);
    button->Pressed();
    button->Reset();
    EXPECT_FALSE(button->isDisable);
}

// The mouse's left button is no menu submit: a click on a window's button
// runs its action once, and the top window sees no submit.
TEST_F(UIBaseTest, OneClickOnAButtonIsOneAction) {
    UsePointer();
    ui->OpenUIWindow("UISetting");
    engine::GameObject* go = world.CreateGameObject("Button", Keyed("UISetting"));
    engine::RectTransform& rt = engine::RectTransform::Ensure(*go);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({100, -100});
    rt.SetSizeDelta({200, 80});
    go->AddComponent<engine::UIImage>();
    auto* button = go->AddComponent<HBButton>();
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });

    PointAt(*go);
    Click();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    for (const std::string& line : journal) EXPECT_EQ(line.find("submit"), std::string::npos) << line;
}

}  // namespace
}  // namespace game::ui_test
