// The player HUD drawn offscreen at 1280 by 720 (one canvas unit a pixel)
// while bound to a player, and found by colour where its layout puts it.
// The pictures are written next to the test program for review.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../player/PlayerTestSupport.h"
#include "engine/core/Template.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "hud/HudPieces.h"
#include "hud/UIPlayerHUD.h"

namespace game {
namespace {

// The layout's health colours (content/ui/UIPlayerHUD_Mobile.json).
const engine::Color kLowRed{0xE0 / 255.f, 0x3A / 255.f, 0x3A / 255.f, 1};

class HudPicture : public player_test::PlayerWorld {
protected:
    void SetUp() override {
        target = engine::RenderTarget::OpenOffscreen({1280, 720});
        if (!target) GTEST_SKIP() << "no offscreen drawing here";
        GameManager::Managers();
        player = Player({}, 10);
        const engine::Template* t = engine::Resources::Load("UI/UIPlayerHUD_Mobile");
        ASSERT_TRUE(t);
        hud = world.Instantiate(*t)->GetComponent<UIPlayerHUD>();
        ASSERT_TRUE(hud);
        hud->Setup(static_cast<IPlayerObject*>(player));
    }
    // Draws, writes the picture and counts the pixels near a colour in a box.
    int Count(const std::string& picture, engine::Rect box, engine::Color c, float tol = 0.06f) {
        target->Draw(world);
        target->SavePNG((std::filesystem::path(BINARY_DIR) / picture).string());
        int n = 0;
        for (int y = int(box.y); y < int(box.y + box.height); ++y)
            for (int x = int(box.x); x < int(box.x + box.width); ++x) {
                const engine::Color p = target->PixelAt(x, y);
                n += std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
            }
        return n;
    }
    std::unique_ptr<engine::RenderTarget> target;
    PlayerObject* player = nullptr;
    UIPlayerHUD* hud = nullptr;
};

TEST_F(HudPicture, ThreeOfTenHealthIsARedBarANearlyThirdLong) {
    // The player's own state: the HUD's requests and the energy's frame
    // reports resend it.
    player->SetCurrentHp(3);
    player->energyMax = 4;
    player->currentEnergy = 2.5f;
    player->SetCoin(120);
    Frames(70);
    // The bar's place on screen; 3 of 10 fills the left three tenths of it.
    const engine::Rect bar = hud->hpNormalBar->barParent->screenRect();
    const float rowY = bar.y + bar.height / 2, filled = bar.width * 0.3f;
    const int red = Count("hud_health_3_of_10.png", {bar.x + 2, rowY - 4.0f, filled - 4, 8}, kLowRed);
    EXPECT_GT(red, (filled - 4) * 8 * 0.8) << "the filled part is red";
    EXPECT_LT(Count("hud_health_3_of_10.png", {bar.x + filled + 4, rowY - 4.0f, bar.width * 0.6f, 8}, kLowRed), 10)
        << "and ends there";

    // Energy about 2.7 of 4: two full pips, one partly and an empty one, right of the shield row.
    const engine::Color pip{0xA8 / 255.f, 0xE0 / 255.f, 0x50 / 255.f, 1};
    EXPECT_GT(Count("hud_health_3_of_10.png", hud->energyItemPoint->screenRect(), pip, 0.15f), 40)
        << "the energy pips' green";

    // The coins have counted up to 120 in the coin panel's gold.
    EXPECT_EQ(hud->moneyText->text(), "120");
    const engine::Color gold{0xFF / 255.f, 0xE0 / 255.f, 0x80 / 255.f, 1};
    EXPECT_GT(Count("hud_health_3_of_10.png", hud->moneyPanel->screenRect(), gold, 0.12f), 20) << "the coin number";
}

TEST_F(HudPicture, TheHeartsModeShowsTheHeartsInPlaceOfTheBar) {
    player->OnHpUIModeChanged.Raise(HpUIMode::Heart);
    player->OnHPChanged.Raise(3, 5);
    Frames(2);
    const engine::Color heart{0xE0 / 255.f, 0x48 / 255.f, 0x48 / 255.f, 1};
    // Five hearts from the health row's left, 20 layout units apart (at the
    // plate's scale): three red, two empty.
    const engine::Rect row = engine::RectTransform::Of(hud->uiHeart->gameObject())->screenRect();
    const float k = row.width / 300, step = 20 * k;
    const int full = Count("hud_hearts_3_of_5.png", {row.x, row.y + 4 * k, 3 * step, 22 * k}, heart);
    const int empty = Count("hud_hearts_3_of_5.png", {row.x + 3 * step, row.y + 4 * k, 2 * step, 22 * k}, heart);
    EXPECT_GT(full, 3 * 80 * k * k);
    EXPECT_LT(empty, 10);
    EXPECT_LT(Count("hud_hearts_3_of_5.png", {row.x + 5 * k, row.y + row.height / 2 - 4, 76 * k, 8}, kLowRed, 0.02f), 40)
        << "no bar under the hearts";
}

}  // namespace
}  // namespace game
