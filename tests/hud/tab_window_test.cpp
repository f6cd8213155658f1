// The tab window from its layout, with the map and pack pages from their
// own: the absent information page is refused and the selection falls
// back to the first page accepted, seller mode hides the header and stops page switching,
// and every way of closing ends seller mode and lets time run again.

#include <gtest/gtest.h>

#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "hud/UIPack.h"
#include "hud/UITab.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

struct TabWindowTest : UIWorldTest {
    TabWindowTest() {
        session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
        engine::GameObject* go = Keyed("UITab");
        tab = go ? go->GetComponent<UITab>() : nullptr;
    }
    void Open(int page) {
        ui->OpenUIWindow("UITab");
        EventDispatcher::Instance().Raise(UITabSelectEvent(page));
    }
    bool Shown() const { return tab->gameObject().activeSelf(); }
    bool PackShown() const { return tab->uiPack && tab->uiPack->gameObject().activeSelf(); }
    bool HeaderShown() const { return tab->itemGOs.at(0)->activeSelf(); }

    UITab* tab = nullptr;
    FakeSession* session = nullptr;  // a host without a guest
};

TEST_F(TabWindowTest, AnAbsentPageIsRefusedAndTheSelectionFallsBack) {
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->uiList.size(), 3u);
    EXPECT_TRUE(tab->uiList[0]);
    ASSERT_TRUE(tab->uiList[1]);
    EXPECT_FALSE(tab->uiList[2]);
    ASSERT_EQ(tab->items.size(), 3u);

    Open(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(tab->index, 0) << "the first page accepted";
    EXPECT_TRUE(tab->uiMap->gameObject().activeSelf());
    EXPECT_FALSE(PackShown());
    EXPECT_TRUE(tab->items[0]->selectGOs.at(0)->activeSelf());
    EXPECT_FALSE(tab->items[1]->selectGOs.at(0)->activeSelf());
    EXPECT_FALSE(tab->items[0]->lockGO->activeSelf());
    EXPECT_TRUE(tab->items[2]->lockGO->activeSelf());
    EXPECT_FALSE(tab->items[1]->lockGO->activeSelf());

    for (int refused : {-1, 2, 3}) {
        EXPECT_FALSE(tab->SelectIndex(refused)) << refused;
        EXPECT_EQ(tab->index, 0);
    }
    EventDispatcher::Instance().Raise(UITabSelectEvent(-1));
    EXPECT_EQ(tab->index, 0);
    tab->OnUINext(true);
    EXPECT_EQ(tab->index, 1);
    // The next page is absent: the page stays, with no fallback.
    tab->OnUINext(true);
    EXPECT_EQ(tab->index, 1);
    EXPECT_TRUE(PackShown());
    EXPECT_FALSE(tab->uiMap->gameObject().activeSelf());
}

TEST_F(TabWindowTest, OpenPausesASinglePlayerGameAndCancelOnThePackClosesIt) {
    Open(1);
    EXPECT_TRUE(logic->IsPausing());
    EXPECT_EQ(ui->TopUI(), tab);
    tab->uiPack->UICancel(0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(PackShown());
    EXPECT_FALSE(logic->IsPausing());
    EXPECT_EQ(ui->TopUI(), nullptr);
}

TEST_F(TabWindowTest, SellerModeHidesTheHeaderUntilTheWindowCloses) {
    ui->OpenUIWindow("UITab");
    EventDispatcher::Instance().Raise(WeaponIncreaseSetupEvent(nullptr));
    EXPECT_TRUE(tab->isPackSellLock);
    EXPECT_FALSE(HeaderShown());
    EXPECT_TRUE(PackShown());
    EXPECT_TRUE(tab->uiPack->uiPackSellArea == nullptr || tab->uiPack->uiPackSellArea->gameObject().activeSelf());
    tab->OnUINext(true);
    EXPECT_EQ(tab->index, 1);
    EXPECT_TRUE(logic->IsPausing());

    tab->Close();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tab->isPackSellLock);
    EXPECT_TRUE(HeaderShown());
    EXPECT_FALSE(PackShown());
    EXPECT_FALSE(logic->IsPausing());

    Open(1);
    EXPECT_TRUE(HeaderShown());
    EXPECT_FALSE(tab->isPackSellLock);
}

TEST_F(TabWindowTest, TheMapLockFollowsRoomsAndCutscenesAndAPreparedRunLiftsIt) {
    EventDispatcher& events = EventDispatcher::Instance();
    events.Raise(LockRoomEvent());
    events.Raise(CutscenePlayEvent());
    events.Raise(UnlockRoomEvent());
    EXPECT_EQ(tab->isMapLock.list, std::vector<std::string>{"Cutscene"});
    events.Raise(GamePrepairEvent());
    EXPECT_FALSE(tab->isMapLock.Value());
}

}  // namespace
}  // namespace game::ui_test
