// The unlock toasts as the window manager makes them from their layouts, the
// weapon shop's toast and the character station's tip: restarts, both toasts
// at once, real time against game time, missing pictures and the price
// conditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "TipsSpeechSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/l10n/Localization.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/data/Config.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SFXManager.h"
#include "hud/UnlockTips.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

// A weapon's codex picture of a given size (the atlas pictures are the data's).
void AddWeaponPicture(engine::World& w, const std::string& prefab, int width, int height) {
    // Builds the look from a small JSON text. The second argument is its name, the one a later
    // lookup must use, such as "SpriteAtlas/Weapon/Blaster". Only the picture size differs between
    // calls.
    engine::Look look = *engine::ParseLook(
        R"({ "picture": { "size": [)" + std::to_string(width) + ", " + std::to_string(height) +
            R"(], "pivot": [0.5, 0.5], "pixelsPerUnit": 100 }, "shapes": [ { "type": "box", "size": [1, 1] } ] })",
        "SpriteAtlas/Weapon/" + prefab);
    // Must happen before a toast asks for the picture, which is why the fixture does it in its
    // constructor.
    w.Singleton<engine::LookLibrary>().Add(std::move(look));
}

// The image's rectangle, to a hundredth of a canvas unit.
engine::Vector2 SizeOf(const engine::UIImage& image) {
    const auto* rt = engine::RectTransform::Of(image.gameObject());
    // Rounding lets the tests compare with == although the size comes from a scaling: 99.998
    // becomes 100.
    return {std::round(rt->width() * 100) / 100, std::round(rt->height() * 100) / 100};
}

// The two toasts are instances of one class, made by the window manager. The fixture looks them up
// once and holds plain pointers that it does not own.
struct UnlockTipsTest : testing_support::WorldTest {
    UnlockTipsTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        ui = GameManager::GetManager<UIManager>();
        // The object's name tells the two apart: the achievement toast by its exact name, and any
        // other instance is taken as the codex toast.
        for (UIUnlockManualTip* t : world.FindObjectsOfType<UIUnlockManualTip>(true))
            (t->gameObject().name() == "UIUnlockAchievementTip" ? achievementTip : codexTip) = t;
        // One picture is larger than the toast's 150 by 150 place and one smaller, so both
        // shrinking and leaving alone can be tested.
        AddWeaponPicture(world, "Pistol", 300, 200);
        AddWeaponPicture(world, "Blaster", 60, 40);
    }
    // Looks at the whole chain of parents, so a toast under a hidden parent counts as not shown,
    // as does a null one.
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // Steps of 0.1 s with the fraction cut off: 1.5 s is 15 frames.
    void Seconds(float s) { Frames(int(s * 10), 0.1); }

    UIManager* ui = nullptr;
    UIUnlockManualTip* codexTip = nullptr;
    UIUnlockManualTip* achievementTip = nullptr;
};

TEST_F(UnlockTipsTest, ASecondCodexEntryRestartsTheToastWithOnlyItself) {
    ASSERT_TRUE(ui && codexTip && achievementTip);
    ui->OpenUnlockManualTip("weapon_pistol");
    ASSERT_TRUE(Shown(codexTip));
    EXPECT_EQ(codexTip->titleText->term(), "menu_label_creatureUnlockTip");
    // The longer side decides: 150 / 300 = 0.5, so 300 by 200 becomes 150 by 100 and keeps its
    // proportions.
    EXPECT_EQ(SizeOf(*codexTip->itemImage), (engine::Vector2{150, 100})) << "shrunk into 150 by 150";
    Seconds(3);
    ui->OpenUnlockManualTip("weapon_blaster");
    EXPECT_EQ(codexTip->nameText->term(), "weapon_blaster");
    EXPECT_EQ(SizeOf(*codexTip->itemImage), (engine::Vector2{60, 40})) << "a small picture is not enlarged";
    // 6 s after the first entry but 3 s after the second. A timer left over from the first would
    // have closed the toast at 4 s.
    Seconds(3);
    EXPECT_TRUE(Shown(codexTip)) << "the second entry has its own 4 s";
    // Makes 4.5 s since the second entry, past its own 4 s.
    Seconds(1.5f);
    EXPECT_FALSE(Shown(codexTip));
    EXPECT_FALSE(Shown(achievementTip));
}

TEST_F(UnlockTipsTest, AnAchievementAndACodexEntryShowBothToasts) {
    ASSERT_TRUE(codexTip && achievementTip);
    // The same call serves both kinds of key: this one opens the achievement toast, and the codex
    // key after it must not replace that one.
    ui->OpenUnlockManualTip("kill_apple_100");
    ui->OpenUnlockManualTip("weapon_pistol");
    EXPECT_TRUE(Shown(codexTip));
    ASSERT_TRUE(Shown(achievementTip));
    EXPECT_EQ(achievementTip->titleText->term(), "menu_label_achievementUnlockTip");
    // An achievement's name term gets a prefix, while a codex entry uses its key unchanged.
    EXPECT_EQ(achievementTip->nameText->term(), "achievement_title_kill_apple_100");
    EXPECT_EQ(achievementTip->itemImage->look()->name, "Textures/Achievements/kill_apple_100");
    EXPECT_EQ(SizeOf(*achievementTip->itemImage), (engine::Vector2{96, 96})) << "the badge at its own size";
    // Both were opened in the same frame, so one wait past 4 s must close both.
    Seconds(4.2f);
    EXPECT_FALSE(Shown(codexTip));
    EXPECT_FALSE(Shown(achievementTip));
}

TEST_F(UnlockTipsTest, AKeyWithoutAPictureSetsTheTermsButShowsNothing) {
    ASSERT_TRUE(codexTip);
    // Has to exist before the call, or the message would not be caught.
    engine::LogCapture log;
    ui->OpenUnlockManualTip("no_such_entry");
    EXPECT_FALSE(Shown(codexTip));
    // The terms are set even though the toast stays hidden, so a term alone is no proof that
    // something was shown.
    EXPECT_EQ(codexTip->nameText->term(), "no_such_entry");
    // The message says that the picture was not found and names the key.
    EXPECT_TRUE(log.Contains("未找到贴图：no_such_entry"));
}

// Every enemy of the table met often enough shows its toast: its creature's
// look as its picture, fitted into the toast, and its name in both languages.
TEST_F(UnlockTipsTest, EveryEnemyRowsToastShowsItsPictureAndItsName) {
    ASSERT_TRUE(codexTip);
    std::unique_ptr<Config> config = GlobalFunction::GetConfig();
    ASSERT_TRUE(config);
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_FALSE(config->Enemy.empty());
    auto& terms = world.Singleton<engine::Localization>();
    engine::LogCapture log;
    for (const EnemyDefine& row : config->Enemy) {
        SCOPED_TRACE(row.Key);
        // Hides the toast of the row before, so that being shown proves this row opened it.
        codexTip->gameObject().SetActive(false);
        ui->OpenUnlockManualTip(row.Key);
        ASSERT_TRUE(Shown(codexTip));
        ASSERT_NE(codexTip->itemImage->look(), nullptr);
        // rfind with start 0 can only match at the beginning, so 0 means that the name starts with
        // "enemy/".
        EXPECT_EQ(codexTip->itemImage->look()->name.rfind("enemy/", 0), 0u) << codexTip->itemImage->look()->name;
        const engine::Vector2 size = SizeOf(*codexTip->itemImage);
        // The longer side must be over 40 and at most 150, which catches both a picture shrunk to
        // almost nothing and one that was not fitted.
        EXPECT_GT(std::max(size.x, size.y), 40.0f);
        EXPECT_LE(std::max(size.x, size.y), 150.0f);
        for (const char* language : {"English", "Chinese"}) {
            // A name equal to its key counts as missing, just like an empty one.
            const std::string name = terms.GetTranslation(row.Key, language);
            EXPECT_FALSE(name.empty() || name == row.Key) << language;
        }
    }
    // The log covers all rows, so a complaint about any enemy in the loop shows up here.
    EXPECT_FALSE(log.Contains("can't be used"));
    EXPECT_FALSE(log.Contains("No look for the picture"));
}

TEST_F(UnlockTipsTest, TheCodexToastCountsRealTimeTheWeaponToastGameTime) {
    ASSERT_TRUE(codexTip);
    const engine::Template* t = world.FindTemplate("UI/UIUnlockWeaponTip");
    ASSERT_TRUE(t);
    auto* weaponTip = world.Instantiate(*t)->GetComponent<UIUnlockWeaponTip>();
    ASSERT_TRUE(weaponTip && weaponTip->text && weaponTip->image);
    // Hidden first, so that Setup itself has to show it.
    weaponTip->gameObject().SetActive(false);
    SFXManager* sfx = SFXManager::SharedInstance();
    ASSERT_TRUE(sfx);
    const int played = sfx->channel2dList().index();

    // Game time stops while the frames go on, which separates the two clocks: only a toast
    // counting real time can end now.
    engine::Time::SetTimeScale(0);
    ui->OpenUnlockManualTip("weapon_pistol");
    // The key names the pistol but the picture passed in is the blaster's. The size of 60 by 40
    // below therefore proves that the given picture is used, not one looked up by key, which would
    // be 150 by 100 if fitted.
    weaponTip->Setup("weapon_pistol", world.Singleton<engine::LookLibrary>().Find("SpriteAtlas/Weapon/Blaster"));
    EXPECT_EQ(weaponTip->text->text(), "New weapon unlocked: Pistol");
    EXPECT_EQ(SizeOf(*weaponTip->image), (engine::Vector2{60, 40}));
    EXPECT_NE(sfx->channel2dList().index(), played) << "UseMoney";
    Seconds(5);
    EXPECT_FALSE(Shown(codexTip)) << "gone while paused";
    EXPECT_TRUE(Shown(weaponTip)) << "game time stands still";
    engine::Time::SetTimeScale(1);
    // The weapon toast's time starts counting only now: still shown after 3.5 s of game time, gone
    // after 4.5 s, and the 5 s of pause count for nothing.
    Seconds(3.5f);
    EXPECT_TRUE(Shown(weaponTip));
    Seconds(1);
    EXPECT_FALSE(Shown(weaponTip));
}

TEST_F(UnlockTipsTest, TheStationTipShowsOneConditionByPrice) {
    PoolManager* pool = PoolManager::SharedInstance();
    ASSERT_TRUE(pool);
    engine::GameObject* go = pool->GetEntity("PanelUnlockPlayerTip");
    ASSERT_TRUE(go);
    auto* tip = go->GetComponent<PanelUnlockPlayerTip>();
    ASSERT_TRUE(tip && tip->unlock && tip->priceText && tip->skillImage);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.015f) << "scaled by 1.5 once";
    // A positive price shows the cores condition, -1 the three-star one and -2 the six-star one.
    // The unlocked character at price 0 shows none, and no lock either.
    const struct {
        int price;
        bool isUnlock, cores, three, six, locked;
    } cases[] = {
        {30, false, true, false, false, true},
        {0, true, false, false, false, false},
        {-1, false, false, true, false, true},
        {-2, false, false, false, true, true},
    };
    // The same tip is reused without hiding, so each Show must also switch off the condition of
    // the price before.
    for (const auto& c : cases) {
        tip->Show(Character::player_alpha, c.isUnlock, c.price, {2, 3, 0});
        SCOPED_TRACE(c.price);
        EXPECT_EQ(tip->unlockTip1->activeSelf(), c.cores);
        EXPECT_EQ(tip->unlockTip_threeStar->activeSelf(), c.three);
        EXPECT_EQ(tip->unlockTip_sixStar->activeSelf(), c.six);
        EXPECT_EQ(tip->unlock->activeSelf(), c.locked);
        // The number is written for each of these prices, so even -1 and -2 end up in the text as
        // they are.
        EXPECT_EQ(tip->priceText->text(), std::to_string(c.price));
    }
    EXPECT_EQ(tip->featureText->term(), "player_alpha_feature");
    EXPECT_EQ(tip->transform().position(), (engine::Vector3{2, 3, 0}));
    ASSERT_TRUE(tip->skillImage->look());
    // Copied as a string, because it is compared again after the next Show.
    const std::string gadget = tip->skillImage->look()->name;
    EXPECT_EQ(gadget, PanelUnlockPlayerTip::GadgetLookOf(Character::player_alpha));
    EXPECT_FALSE(gadget.empty());
    const engine::Vector2 size = SizeOf(*tip->skillImage);
    // Neither side exceeds 44 and the longer one is over 40, so the picture fills its place
    // without sticking out.
    EXPECT_TRUE(size.x <= 44 && size.y <= 44 && std::max(size.x, size.y) > 40) << "fitted into its place";
    // A character without a template keeps the picture shown last.
    engine::LogCapture quiet;  // nor has it a feature term
    tip->Show(Character::unknown, false, 10, {});
    // The earlier gadget stays, so the lookup finding nothing must not clear the image.
    EXPECT_EQ(tip->skillImage->look()->name, gadget);
    tip->Hide();
    EXPECT_FALSE(go->activeSelf()) << "back in the pool";
}

// Drawn at 1280 by 720 (one canvas unit a pixel), with the data's own pictures.
TEST(UnlockToastPicture, BothToastsShowAtOnceOneAboveTheOther) {
    // Built by hand instead of with the fixture, whose made-up weapon pictures would take the
    // place of the data's own.
    engine::World world(1234);
    // Declared after the world, so it is undone before the world is destroyed.
    engine::WorldScope scope(world);
    testing_support::TempDir dir;
    world.SetDataPath(dir.str());
    engine::BuildPaths::UseDefaultResourcePaths();
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    world.CreateGameObject("Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.1f, 0.3f, 0.15f, 1};
    auto* ui = GameManager::GetManager<UIManager>();
    ASSERT_TRUE(ui);
    // The order matters: the achievement toast opens first and takes the top place, so the codex
    // toast is the one that has to move down.
    ui->OpenUnlockManualTip("kill_boss_cake");
    ui->OpenUnlockManualTip("weapon_pistol");
    // Two short frames let the layout settle and stay far inside the toasts' 4 s.
    world.RunFrames(2, 1.0 / 60);
    target->Draw(world);
    target->SavePNG((std::filesystem::path(BINARY_DIR) / "unlock_toasts.png").string());
    auto count = [&](engine::Rect box, auto test) { return tips_test::CountPixels(*target, box, test); };
    // Matches the camera's background of 0.1, 0.3, 0.15, so a count of zero means that the box is
    // fully covered.
    auto green = [](engine::Color c) { return c.g > 0.25f && c.r < 0.15f && c.b < 0.2f; };
    auto red = [](engine::Color c) { return c.r > 0.65f && c.g < 0.35f && c.b < 0.3f; };  // a defeat badge
    // The achievement toast: 420 by 128 from 16 below the top; the codex toast
    // shown after it, 416 by 166, moved from the top to 8 below the first,
    // with the rifle's picture on its left.
    EXPECT_EQ(count({440, 20, 400, 120}, green), 0) << "the achievement toast's back";
    // The box has 96 * 96 = 9216 pixels, and the badge's red must fill more than 2000 of them.
    EXPECT_GT(count({446, 36, 96, 96}, red), 2000) << "the badge";
    // The second toast starts at 16 + 128 + 8 = 152 and ends at 318; this box from 156 to 314
    // keeps 4 pixels inside.
    EXPECT_EQ(count({436, 156, 408, 158}, green), 0) << "the codex toast's back, clear of the first";
    // The first toast ends at 144 and the second starts at 152, so rows 146 to 149 are open
    // background: 440 * 4 = 1760 pixels.
    EXPECT_GT(count({420, 146, 440, 4}, green), 1000) << "a gap between the two";
    // The area is 1280 * 300 = 384000 pixels, so fewer than 4000 may differ from the background.
    EXPECT_GT(count({0, 400, 1280, 300}, green), 380000) << "nothing else on screen";
}

TEST_F(UnlockTipsTest, EveryAchievementAndWeaponHasItsPictureAndTitle) {
    const auto* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    // Adding or removing an achievement fails here until the number is changed to match the table.
    ASSERT_EQ(data->config->Achievement.size(), 36u);
    engine::LookLibrary& looks = world.Singleton<engine::LookLibrary>();
    for (const AchievementDefine& row : data->config->Achievement) {
        const std::string name = EnumToString(row.AchievementType);
        // The picture is found by the enum value's name, so that name and the picture's name must
        // stay the same.
        EXPECT_TRUE(looks.Find("Textures/Achievements/" + name)) << name;
        for (const char* language : {"English", "Chinese"})
            EXPECT_NE(engine::L10n::Term("achievement_title_" + name, language), "achievement_title_" + name)
                << name << " in " << language;
    }
    // Looked up by key through the data manager, the row's key being all that the call gets.
    for (const WeaponDefine& row : data->config->Weapon) EXPECT_TRUE(data->GetSpriteByKey(row.Key)) << row.Key;
}

}  // namespace
}  // namespace game
