// On-hit cards at work in a Forest fight, played from the binary's start: the
// player's weapon carries a burn card and a freeze card, and the start room's
// enemies burn and freeze as they are shot. The room is cleared in a bound of
// game time without an error logged, and a picture taken while an enemy is
// locked in ice and another (or the same) burns shows both effects by their
// pixels: drawn with and without each effect, the enemy's place differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ForestRun.h"
#include "creatures/BuffDOT.h"
#include "creatures/BuffSpeed.h"
#include "creatures/BuffWeapon.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/GameManager.h"
#include "loot/LootManager.h"
#include "loot/WeaponBuffItem.h"
#include "player/PlayerObject.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::CreatureObject;

// At 60 frames a second this is 7200 frames. Fight takes it as its limit, and the test passes only
// on a strictly smaller count, so a fight that runs into the bound fails.
constexpr int kFightBound = 120 * 60;  // frames: two minutes of game time

// The cards are put in the player's slots during set-up, so every shot of the test's fight is
// fired with both already held.
class ForestBuffFightTest : public forest_run::ForestFightRun {
protected:
    void SetUp() override {
        StartCountedRun();
        ASSERT_TRUE(level);
        ASSERT_TRUE(WaitForRoom()) << "the Forest's start room never came";
        TakeThePad();
        auto* loot = game::GameManager::GetManager<game::LootManager>();
        ASSERT_TRUE(loot);
        int slot = 0;
        for (const char* key : {"weaponbuff_burn", "weaponbuff_freeze"}) {
            engine::GameObject* go = loot->GenerateChestWeaponBuffItem(key);
            ASSERT_TRUE(go) << key;
            auto* item = go->GetComponent<game::WeaponBuffItem>();
            // A missing component and a buff of another class both end as a null card, so the one
            // assertion below catches either.
            auto card = item ? std::dynamic_pointer_cast<game::BuffAddWeaponBuff>(item->weaponBuff) : nullptr;
            ASSERT_TRUE(card) << key;
            // The card is handed over directly, with no walk to it and no tap: burn goes to slot
            // 0, freeze to slot 1.
            Player()->LootBuffWeaponBuff(card, slot++);
            go->SetActive(false);
        }
        Frames(2);
        int held = 0;
        // The list can hold null for an empty slot, so filled entries are counted rather than its
        // size taken.
        for (game::BuffAddWeaponBuff* b : Player()->GetBuffWeaponBuffs()) held += b != nullptr;
        ASSERT_EQ(held, 2) << "both cards sit in their slots";
    }

    // Finds the first effect of that name that is switched on, or null. A hidden effect does not
    // count, which matters to the picture code: it hides effects and must show them again before
    // the next lookup.
    static engine::GameObject* FxOn(const CreatureObject& c, const std::string& key) {
        for (const auto& fx : c.fxs)
            if (fx && fx->name() == key && fx->activeSelf()) return fx.get();
        return nullptr;
    }
};

TEST_P(ForestBuffFightTest, EnemiesBurnAndFreezeAndTheRoomIsCleared) {
    // Waits at most 120 frames, two seconds, and stops as soon as an enemy lives.
    for (int i = 0; i < 120 && LivingEnemies().empty(); ++i) Frames(1);
    ASSERT_FALSE(LivingEnemies().empty()) << "the start room's encounter brought nobody";

    // Where no offscreen target can be opened this is null: the picture and its pixel checks drop
    // out, while the fight's own checks still run.
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (target) target->Draw(world);
    std::set<const CreatureObject*> burned, frozen;
    int burnTicksSeen = 0;
    bool pictured = false;
    int burnPixels = 0, icePixels = 0;
    std::string pictureNote;

    // The callback returns false on every path, so watching and picture-taking never end the fight
    // early.
    const int frames = Fight([&] {
        engine::Camera* camera = engine::Camera::main();
        // Both start at null on each call, so a picture needs a burn and a freeze showing at the
        // same moment, not one after the other.
        CreatureObject* burning = nullptr;
        CreatureObject* iced = nullptr;
        for (CreatureObject* e : LivingEnemies()) {
            if (const auto* burn = e->GetBuff<game::BuffDOTBurn>()) {
                burned.insert(e);
                // Keeps the highest count over all enemies and calls: readings of 1, 3 and 0 leave
                // 3.
                burnTicksSeen = std::max(burnTicksSeen, burn->tickCounter);
                if (FxOn(*e, "FX_Burn")) burning = e;
            }
            if (const auto* freeze = e->GetBuff<game::BuffFreeze>(); freeze && freeze->isFrozon) {
                frozen.insert(e);
                if (FxOn(*e, "FX_Frozon")) iced = e;
            }
        }
        // Stands after the loop above so that burns and freezes are still recorded once the
        // picture is taken.
        if (pictured || !target || !camera || !burning || !iced) return false;
        auto inView = [&](const CreatureObject* e) {
            const Vector2 s = camera->WorldToScreenPoint(e->Center().position());
            // The margins keep the sampled box inside the 1280 by 720 picture: a centre at x 1219
            // reads columns 1169 to 1268, one at y 61 reads rows 1 to 120.
            return s.x > 60 && s.x < 1220 && s.y > 60 && s.y < 660;
        };
        if (!inView(burning) || !inView(iced)) return false;
        // The pixels round an enemy that change when its effect is hidden.
        auto changedBy = [&](CreatureObject* e, engine::GameObject* fx) {
            target->Draw(world);
            const Vector2 s = camera->WorldToScreenPoint(e->Center().position());
            std::vector<engine::Color> with;
            const int x0 = int(s.x) - 50, y0 = int(s.y) - 60;
            for (int y = y0; y < y0 + 120; ++y)
                for (int x = x0; x < x0 + 100; ++x) with.push_back(target->PixelAt(x, y));
            // No frame is played between the two draws, so the effect is the only thing the test
            // changes. It is shown again at once, for the fight and for later lookups.
            fx->SetActive(false);
            target->Draw(world);
            fx->SetActive(true);
            int n = 0, i = 0;
            for (int y = y0; y < y0 + 120; ++y)
                for (int x = x0; x < x0 + 100; ++x, ++i) {
                    const engine::Color c = target->PixelAt(x, y);
                    // Adds 1 when the three channel differences sum to more than 0.1: 0.05 + 0.04
                    // + 0.03 counts, 0.03 in each does not. Index i relies on both loops walking
                    // the box in the same order.
                    n += std::abs(c.r - with[i].r) + std::abs(c.g - with[i].g) + std::abs(c.b - with[i].b) > 0.1f;
                }
            return n;
        };
        // Saved before the measuring, whose last draw leaves an effect out.
        target->Draw(world);
        EXPECT_TRUE(target->SavePNG((std::filesystem::path(BINARY_DIR) /
                                     ("forest_burn_freeze_seed" + std::to_string(GetParam()) + ".png"))
                                        .string()));
        burnPixels = changedBy(burning, FxOn(*burning, "FX_Burn"));
        icePixels = changedBy(iced, FxOn(*iced, "FX_Frozon"));
        pictured = true;
        return false;
    }, kFightBound);

    const std::string report = Report();
    // Checked before the time bound, so a death is reported as a death.
    ASSERT_TRUE(Player()->IsAlive()) << "the player fell after " << frames * kFrame << " s: " << report;
    ASSERT_LT(frames, kFightBound) << "the room was not cleared in " << kFightBound * kFrame << " s: " << report;
    EXPECT_FALSE(burned.empty()) << "no enemy burned";
    EXPECT_GT(burnTicksSeen, 0) << "a burn ticked";
    EXPECT_FALSE(frozen.empty()) << "no enemy froze";
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    if (target) {
        ASSERT_TRUE(pictured) << "no moment with a burning and a frozen enemy in view";
        // Both thresholds are out of the 12000 pixels in the 100 by 120 box.
        EXPECT_GT(burnPixels, 150) << "the flames show round the burning enemy";
        EXPECT_GT(icePixels, 400) << "the ice block shows round the frozen enemy";
    }
    std::cout << "seed " << GetParam() << ": cleared in " << frames * kFrame << " s; " << burned.size()
              << " enemies burned, " << frozen.size() << " frozen; pixels changed by the flames " << burnPixels
              << ", by the ice " << icePixels << "\n";
}

// The seed is part of the picture's file name, so the two runs do not overwrite each other's.
INSTANTIATE_TEST_SUITE_P(Seeds, ForestBuffFightTest, ::testing::Values(3u, 101u));

}  // namespace
