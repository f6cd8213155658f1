// The tip scene's window: queued pages in order, each closed by its own
// button at once or by submit after 1 s, types without a page dropped, and
// back to the hub once the queue is empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/UIImage.h"
#include "frame/FrameFakes.h"
#include "ui/HBButton.h"
#include "ui/TipScene.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

class TipSceneTest : public UIWorldTest {
protected:
    TipSceneTest() {
        engine::GameObject* storageGo = world.CreateGameObject("Storage");
        world.DontDestroyOnLoad(storageGo);
        storage = storageGo->AddComponent<fakes::Storage>();
        ServiceSlot<ISceneStorageManager>::Set(storage);
        world.scenes().Register("Basement", [](engine::World&, const engine::Scene&) {});
        TipScene::tips.clear();
    }
    ~TipSceneTest() override { TipScene::tips.clear(); }

    // A window with pages of the given types (each with its close button),
    // woken once set up, as a scene file's window is.
    TipScene* Open(std::vector<TipType> pageTypes) {
        engine::GameObject* root = world.CreateGameObject("Tips");
        root->SetActive(false);
        auto* w = root->AddComponent<TipScene>();
        w->fadeOutBg = engine::MakeRef(world.CreateGameObject("Fade", root)->AddComponent<engine::UIImage>());
        for (TipType t : pageTypes) {
            engine::GameObject* page = world.CreateGameObject("Page" + std::to_string(int(t)), root);
            engine::GameObject* close = world.CreateGameObject("Close", page);
            w->tipConfigs.push_back({t, engine::MakeRef(page), engine::MakeRef(close->AddComponent<HBButton>())});
        }
        root->SetActive(true);
        return w;
    }
    // The types of the pages shown now.
    static std::vector<TipType> Shown(const TipScene& w) {
        std::vector<TipType> out;
        for (const Tip& t : w.tipConfigs)
            if (t.go->activeSelf()) out.push_back(t.type);
        return out;
    }
    fakes::Storage* storage = nullptr;
};

TEST_F(TipSceneTest, AnEmptyQueueGoesBackToTheHubAtOnce) {
    // The real window: three pages, each with its own close button.
    const engine::Template* layout = engine::Resources::Load("UI/TipScene");
    ASSERT_NE(layout, nullptr);
    engine::GameObject* go = world.Instantiate(*layout);
    auto* w = go->GetComponent<TipScene>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tipConfigs.size(), 3u);
    for (const Tip& t : w->tipConfigs) EXPECT_TRUE(t.go && t.button);
    EXPECT_EQ(storage->loads, std::vector<std::string>{"Basement"});
}

TEST_F(TipSceneTest, TwoTypesShowTwoPagesInOrderClosedBySubmitAfterASecond) {
    TipScene::tips = {TipType::BossRushOpen, TipType::HardModeMore};
    TipScene* w = Open({TipType::HardModeOpen, TipType::HardModeMore, TipType::BossRushOpen});
    EXPECT_EQ(Shown(*w), std::vector<TipType>{TipType::BossRushOpen});
    Seconds(0.5);
    w->OnUISubmit();
    Seconds(1);
    EXPECT_EQ(Shown(*w), std::vector<TipType>{TipType::BossRushOpen}) << "too early to close";
    w->OnUISubmit();
    EXPECT_TRUE(w->isFading);
    Seconds(0.7);
    EXPECT_EQ(Shown(*w), std::vector<TipType>{TipType::HardModeMore});
    EXPECT_TRUE(storage->loads.empty());
    // Its own button closes it at once; the last page leads back to the hub.
    w->tipConfigs[1].button->OnClick.Invoke();
    w->tipConfigs[1].button->OnClick.Invoke();  // a second click during the fade changes nothing
    Seconds(0.7);
    EXPECT_EQ(storage->loads, std::vector<std::string>{"Basement"});
    EXPECT_TRUE(TipScene::tips.empty());
}

TEST_F(TipSceneTest, APageClosedEarlyLeavesTheNextOneItsFullSecond) {
    TipScene::tips = {TipType::HardModeOpen, TipType::HardModeMore};
    TipScene* w = Open({TipType::HardModeOpen, TipType::HardModeMore});
    Seconds(0.2);
    w->tipConfigs[0].button->OnClick.Invoke();
    Seconds(0.7);
    ASSERT_EQ(Shown(*w), std::vector<TipType>{TipType::HardModeMore});
    Seconds(0.3);  // the first page's second is over, the second page's not
    w->OnUISubmit();
    EXPECT_FALSE(w->isFading);
}

TEST_F(TipSceneTest, ATypeWithoutAPageIsDropped) {
    TipScene::tips = {TipType::BossRushOpen, TipType::HardModeOpen};
    TipScene* w = Open({TipType::HardModeOpen});
    EXPECT_EQ(Shown(*w), std::vector<TipType>{TipType::HardModeOpen});
    EXPECT_TRUE(TipScene::tips.empty());
}

}  // namespace
}  // namespace game::ui_test
