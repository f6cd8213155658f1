#pragma once
// What the game-over and game-clear screens share: the run's figures, the
// icons of the weapons the players held, and the count-up of the run's coins
// into cores.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
class UILayout;
class UIText;
}  // namespace engine

namespace game {

// The run's counts as the statistics keep them.
struct RunFigures {
    float playTime = 0;
    int kill = 0;
    int gold = 0;  // coins picked up
    int core = 0;  // cores picked up
};
RunFigures ReadRunFigures();

// The texts of a result screen's figures; any of them may be missing.
struct RunFigureTexts {
    engine::Ref<engine::UIText> timeText, coinText, coreText, enemyKillText;
};
// The figure texts of a copy of the shared figures layout ("UI/Result/Figures") at `path`.
RunFigureTexts FindRunFigureTexts(const engine::UILayout& layout, const std::string& path);
// Play time in the special time form, coins and kills with three digits at least.
void ShowRunFigures(const RunFigureTexts& texts, const RunFigures& figures);
// "{0:000}": at least three digits.
std::string ThreeDigits(int value);

// An icon's size for a picture of this native size: kept, unless it is taller
// than 90, then scaled down proportionally to 90 high.
engine::Vector2 WeaponIconSize(engine::Vector2 native);
// One icon per weapon held, every player slot in list order, each from the
// icon template under `parent` with the weapon's look at its icon size. The
// icons made, for the screen to destroy when it hides.
std::vector<engine::Ref<engine::GameObject>> MakeWeaponIcons(engine::RectTransform& parent,
                                                             const std::string& iconTemplate);

// The count-up's colours.
struct CoinToCoreColors {
    static constexpr engine::Color coin{255 / 255.f, 185 / 255.f, 73 / 255.f, 1};
    static constexpr engine::Color core{217 / 255.f, 255 / 255.f, 45 / 255.f, 1};
    static constexpr engine::Color grey{73 / 255.f, 73 / 255.f, 73 / 255.f, 1};
};
// Shows the coins in the coin colour and the cores picked up in grey; then,
// from 50 coins on and after 5.5 s, counts one core for every 50 coins, the
// coin colour fading to grey as the core colour comes in, each step punched
// and ticked, the last harder and with its own chime. Real time throughout,
// so it runs while game time is stopped. Run it on the screen's window.
engine::Routine CountCoinsIntoCores(engine::Ref<engine::UIText> coinText, engine::Ref<engine::UIText> coreText,
                                    int coins, int cores);

}  // namespace game
