/*
 * Turns window names into UIManager calls. Names come from the comma-separated list in
 * StartWindow, read once, and from the number keys, polled each frame; both pass through Open,
 * which picks the call that fits. Nothing opens until GameManager has a UIManager, so the list
 * must be filled before the first update that finds one.
 */
#include "app/UIPreviewScene.h"

#include <SDL.h>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "frame/GameManager.h"
#include "frame/StatisticManager.h"
#include "ui/UIManager.h"

namespace app {

std::string& UIPreview::StartWindow() {
    static std::string window;
    return window;
}

void UIPreview::Start() { SeedRunStatistics(); }

void UIPreview::SeedRunStatistics() {
    auto* stats = game::GameManager::GetManager<game::StatisticManager>();
    if (!stats) return;
    stats->oncePlayTime = 754.3f;
    stats->onceKill = 27;
    stats->onceGold = 345;
    stats->onceCore = 2;
}

void UIPreview::Update() {
    if (!game::GameManager::GetManager<game::UIManager>()) return;
    if (!started_) {
        started_ = true;
        // Seeded again because the call in Start does nothing if there was no StatisticManager
        // yet.
        SeedRunStatistics();
        // "A,B" opens A, then B over it.
        std::string_view keys = StartWindow();
        // With "A,,B" the passes see "A", an empty key that is skipped, then "B"; the last pass
        // finds no comma, takes the rest and empties the view. The view points into StartWindow's
        // string, which must not change during the loop.
        while (!keys.empty()) {
            const size_t comma = keys.find(',');
            if (std::string_view key = keys.substr(0, comma); !key.empty()) Open(key);
            keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        }
    }
    engine::Controller& keyboard = world().Singleton<engine::InputManager>().keyboard();
    // SDL numbers the scancodes of 1 to 9 in a row with 0 after 9, so index 0 is key 1 and index 5
    // is key 6.
    for (int i = 0; i < int(std::size(kNumberKeys)); ++i)
        if (keyboard.GetButtonDown(SDL_SCANCODE_1 + i)) Open(kNumberKeys[i]);
}

void UIPreview::Open(std::string_view key) {
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    if (!ui) return;
    engine::Log::Info("Preview: opening {}", key);
    if (key == "UIPopupWindow") {
        ui->OpenPopupWindow("preview_popup_main", "preview_popup_sub",
                            [] { engine::Log::Info("Preview: the popup answered yes"); }, 0);
    } else if (key == "UIMessageWindow") {
        ui->OpenMessageWindow("preview_message_main", "preview_message_sub",
                              [] { engine::Log::Info("Preview: the message window was answered"); });
    } else if (key == "PanelCoreCounter") {
        // Held by a key of the preview, so the gain's colour stays on screen.
        ui->FruitCoreShow("Preview");
        ui->FruitCoreGet();
    } else if (key == "UIGameClear") {
        // The game-clear screen lives in the ending's scene, not under a key.
        if (gameClear_) {
            gameClear_->SetActive(true);
        } else if (const engine::Template* t = world().FindTemplate("UI/UIGameClear")) {
            // The instance is kept, so a second request takes the branch above and does not place
            // another copy.
            gameClear_ = engine::MakeRef(world().Instantiate(*t));
        } else {
            engine::Log::Error("Preview: no template \"UI/UIGameClear\"");
        }
    } else if (key == "UIUnlockAchievementTip") {
        // A toast, not a window: asked for as an achievement would.
        ui->OpenUnlockManualTip("clear_normal_mode");
    } else if (key == "UIUnlockManualTip") {
        // The codex toast of a creature met often enough.
        ui->OpenUnlockManualTip("monster_whatmelonMelee");
    } else {
        ui->OpenUIWindow(std::string(key));
    }
}

namespace {
const auto previewFields = engine::ComponentFields<UIPreview>("UIPreview");
}  // namespace

}  // namespace app
