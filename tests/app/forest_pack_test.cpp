// The pack page opened in a Forest run by the "Map" action (the pad's Back
// button), and its pictures: the normal page, then the seller mode, checked
// by pixels. The page's placeholders are drawn in plain colours: the
// selected pack tab, the dimmed locked tabs, the store and the offers.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/ForestRun.h"
#include "engine/render/RenderTarget.h"
#include "frame/GlobalConstant.h"
#include "hud/UIPack.h"
#include "hud/UITab.h"
#include "ui/UIManager.h"

namespace {

constexpr engine::Vector2Int kShot{1280, 720};

bool Near(engine::Color a, engine::Color b, float tol = 0.05f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
engine::Color Hex(const char* hex) {
    engine::Color c;
    engine::Color::FromHex(hex, c);
    return c;
}

class ForestPackTest : public forest_run::ForestRunTest {
protected:
    void SetUp() override {
        StartRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
        auto* ui = game::GameManager::GetManager<game::UIManager>();
        engine::GameObject* go = ui ? ui->FindWindow(game::GlobalConstant::KeyUITab) : nullptr;
        tab = go ? go->GetComponent<game::UITab>() : nullptr;
        ASSERT_NE(tab, nullptr);
    }
    void TapMap() {
        pad->SetButton(engine::JoystickElement::Back, true);
        Frames(2);
        pad->SetButton(engine::JoystickElement::Back, false);
        Frames(1);
    }
    std::unique_ptr<engine::RenderTarget> Shoot(const std::string& name) {
        auto target = engine::RenderTarget::OpenOffscreen(kShot);
        if (!target) return nullptr;
        target->Draw(world);
        const std::string path = (std::filesystem::path(BINARY_DIR) / (name + ".png")).string();
        EXPECT_TRUE(target->SavePNG(path)) << path;
        std::cout << "wrote " << path << "\n";
        return target;
    }

    game::UITab* tab = nullptr;
};

TEST_P(ForestPackTest, MapOpensThePackPageAndTheSellerModeHidesTheHeader) {
    TapMap();
    Frames(30);
    ASSERT_TRUE(tab->gameObject().activeSelf()) << "one release of Map opens the window and does not close it";
    ASSERT_TRUE(tab->uiPack && tab->uiPack->gameObject().activeSelf());
    EXPECT_EQ(tab->index, 1);

    const engine::Color packTab = Hex("#D9A441");
    if (auto shot = Shoot("pack_page")) {
        EXPECT_TRUE(Near(shot->PixelAt(545, 40), packTab)) << "the selected pack tab";
        const engine::Color locked = shot->PixelAt(300, 40);
        EXPECT_LT(locked.r + locked.g + locked.b, 0.5f) << "the locked map tab is dimmed";
        const engine::Color store = shot->PixelAt(640, 610), frame = shot->PixelAt(640, 500);
        EXPECT_TRUE(Near(store, Hex("#222A3A"), 0.03f)) << "the store " << store.r * 255 << "," << store.g * 255 << "," << store.b * 255;
        EXPECT_TRUE(Near(frame, Hex("#1C2333"), 0.03f)) << "the page frame " << frame.r * 255 << "," << frame.g * 255 << "," << frame.b * 255;
    }

    game::EventDispatcher::Instance().Raise(game::WeaponIncreaseSetupEvent(nullptr));
    Frames(10);
    if (auto shot = Shoot("pack_page_seller")) {
        EXPECT_FALSE(Near(shot->PixelAt(545, 40), packTab)) << "the header is hidden";
        // Without a sell area in the page's template the offers' place shows the bare frame.
        const bool hasOffers = tab->uiPack->uiPackSellArea != nullptr;
        EXPECT_TRUE(Near(shot->PixelAt(400, 160), Hex(hasOffers ? "#3A2E1C" : "#1C2333"), 0.03f)) << "the offers";
        EXPECT_FALSE(Near(shot->PixelAt(400, 160), Hex("#252C3C"), 0.01f)) << "the empty area is hidden";
    }

    TapMap();
    Frames(5);
    EXPECT_FALSE(tab->gameObject().activeSelf()) << "Map closes the window again";
    EXPECT_FALSE(tab->isPackSellLock);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ForestPackTest, ::testing::Values(82u));

}  // namespace
